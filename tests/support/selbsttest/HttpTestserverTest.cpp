/*
 * Tests the local HTTP server with a client on a bare socket, so that status line, headers and
 * body are compared byte for byte and broken answers can be seen as well. Each request opens its
 * own connection and runs an event loop until the server closes it, an error comes or ten seconds
 * have passed.
 */
#include "HttpTestserver.h"

#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// What a client gets for a GET of the path: every byte until the server closes, or "refused"
// when the connection fails.
QByteArray abrufen(quint16 port, const QByteArray& pfad)
{
    QTcpSocket verbindung;
    QByteArray empfangen;
    bool abgewiesen = false;
    QEventLoop schleife;
    QObject::connect(&verbindung, &QTcpSocket::connected, [&] {
        verbindung.write("GET " + pfad + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    });
    QObject::connect(&verbindung, &QTcpSocket::readyRead,
                     [&] { empfangen += verbindung.readAll(); });
    QObject::connect(&verbindung, &QTcpSocket::disconnected, &schleife, &QEventLoop::quit);
    QObject::connect(&verbindung, &QTcpSocket::errorOccurred,
                     [&](QAbstractSocket::SocketError fehler) {
                         // The server's closing of the connection also arrives as an error
                         // (RemoteHostClosedError); only a refused connection may replace the
                         // bytes received.
                         abgewiesen = fehler == QAbstractSocket::ConnectionRefusedError;
                         schleife.quit();
                     });
    // A bound against a hanging test only.
    QTimer::singleShot(10000, &schleife, &QEventLoop::quit);
    verbindung.connectToHost("127.0.0.1", port);
    schleife.exec();
    // Picks up what was still in the socket's buffer when the loop ended.
    return abgewiesen ? "refused" : empfangen + verbindung.readAll();
}

TEST(HttpTestserver, answers_each_path_as_told_and_records_the_requests)
{
    HttpTestserver server;
    server.Antworten("/version.txt", 200, "2.24_1");
    server.Antworten("/leer", 500, {});
    server.LangsamAntworten("/langsam", 20, 200, "spaet");
    server.UnsinnAntworten("/unsinn");
    server.OhneAntwortSchließen("/zu");

    const struct
    {
        const char* pfad;
        // The nonsense answer holds a NUL byte, so it is built with its length of 33; without it
        // the text would end at the NUL.
        QByteArray antwort;
    } fälle[] = {
        {"/version.txt", "HTTP/1.1 200 Status\r\nContent-Type: text/plain\r\nContent-Length: "
                         "6\r\nConnection: close\r\n\r\n2.24_1"},
        {"/leer", "HTTP/1.1 500 Status\r\nContent-Type: text/plain\r\nContent-Length: "
                  "0\r\nConnection: close\r\n\r\n"},
        {"/langsam", "HTTP/1.1 200 Status\r\nContent-Type: text/plain\r\nContent-Length: "
                     "5\r\nConnection: close\r\n\r\nspaet"},
        {"/unbekannt", "HTTP/1.1 404 Status\r\nContent-Type: text/plain\r\nContent-Length: "
                       "9\r\nConnection: close\r\n\r\nNot Found"},
        {"/unsinn", QByteArray("\x01\xfe garbage \x7f\r\n\r\n\x00\x13 no status line", 33)},
        {"/zu", ""},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.pfad);
        EXPECT_EQ(abrufen(server.Port(), fall.pfad), fall.antwort);
    }

    // Paths without a prepared answer and those closed without one are recorded too, in the order
    // they came.
    EXPECT_EQ(server.anfragen,
              QStringList({"/version.txt", "/leer", "/langsam", "/unbekannt", "/unsinn", "/zu"}));
    EXPECT_EQ(server.Adresse(), QStringLiteral("http://127.0.0.1:%1/").arg(server.Port()));
}

TEST(HttpTestserver, a_free_port_refuses_connections)
{
    // Nothing listens on the port handed out, so the connection fails at once instead of timing
    // out.
    EXPECT_EQ(abrufen(HttpTestserver::FreierPort(), "/"), "refused");
}

} // namespace
