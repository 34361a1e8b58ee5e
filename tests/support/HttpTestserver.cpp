/*
 * Serves prepared answers on the loopback address, driven by socket signals in the thread of the
 * object. Each new connection is tied to lesen, which gathers bytes until the header ends, notes
 * the path and passes it to beantworten. That looks up the behaviour at the moment of the request,
 * so a path can be set up or changed while the server runs. What belongs to one connection, the
 * bytes so far and whether it was answered, is kept in properties of its socket.
 */
#include "HttpTestserver.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>

HttpTestserver::HttpTestserver()
{
    connect(&m_server, &QTcpServer::newConnection, this, &HttpTestserver::neueVerbindung);
    // Port 0 lets the system choose a free port, which Port() then reports.
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        ADD_FAILURE() << "test server cannot listen: " << m_server.errorString().toStdString();
}

QString HttpTestserver::Adresse() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(Port());
}

void HttpTestserver::Antworten(const QString& pfad, int status, const QByteArray& inhalt)
{
    m_pfade.insert(pfad, {Art::Antwort, status, inhalt, 0});
}

void HttpTestserver::LangsamAntworten(const QString& pfad, int verzögerungMs, int status,
                                      const QByteArray& inhalt)
{
    m_pfade.insert(pfad, {Art::Langsam, status, inhalt, verzögerungMs});
}

void HttpTestserver::UnsinnAntworten(const QString& pfad)
{
    m_pfade.insert(pfad, {Art::Unsinn, 0, {}, 0});
}

void HttpTestserver::OhneAntwortSchließen(const QString& pfad)
{
    m_pfade.insert(pfad, {Art::Trennen, 0, {}, 0});
}

quint16 HttpTestserver::FreierPort()
{
    QTcpServer kurz;
    kurz.listen(QHostAddress::LocalHost, 0);
    return kurz.serverPort(); // free again once kurz is gone
}

void HttpTestserver::neueVerbindung()
{
    // One signal can stand for several waiting connections, so all are taken until none is left.
    while (QTcpSocket* verbindung = m_server.nextPendingConnection()) {
        verbindung->setParent(this);
        connect(verbindung, &QTcpSocket::readyRead, this,
                [this, verbindung] { lesen(verbindung); });
        connect(verbindung, &QTcpSocket::disconnected, verbindung, &QObject::deleteLater);
    }
}

void HttpTestserver::lesen(QTcpSocket* verbindung)
{
    // The request is complete once its header has ended; a GET carries no body.
    QByteArray bisher = verbindung->property("anfrage").toByteArray() + verbindung->readAll();
    // A header may arrive in pieces: after "GET /na" the property keeps these bytes until "me
    // HTTP/1.1" and the empty line follow.
    verbindung->setProperty("anfrage", bisher);
    // Bytes that come after the answer was started are ignored, so one connection adds at most one
    // entry to anfragen.
    if (!bisher.contains("\r\n\r\n") || verbindung->property("beantwortet").toBool())
        return;
    verbindung->setProperty("beantwortet", true);
    // "GET /name HTTP/1.1" splits into three parts, and the second is the path. A line without a
    // space gives an empty path.
    const QList<QByteArray> ersteZeile = bisher.left(bisher.indexOf("\r\n")).split(' ');
    const QString pfad = ersteZeile.size() >= 2 ? QString::fromLatin1(ersteZeile[1]) : QString();
    anfragen.append(pfad);
    beantworten(verbindung, pfad);
}

void HttpTestserver::beantworten(QTcpSocket* verbindung, const QString& pfad)
{
    const auto it = m_pfade.constFind(pfad);
    if (it == m_pfade.constEnd()) {
        senden(verbindung, 404, "Not Found");
        return;
    }
    // The copy lets the delayed answer below keep its status and body even if the table changes
    // meanwhile.
    const Verhalten v = *it;
    switch (v.art) {
    case Art::Antwort:
        senden(verbindung, v.status, v.inhalt);
        break;
    case Art::Langsam: {
        // The client may hang up during the delay. The socket then deletes itself and the pointer
        // becomes null; the state check covers the time between the disconnect and the deletion.
        QPointer<QTcpSocket> ziel = verbindung;
        QTimer::singleShot(v.verzögerungMs, this, [ziel, v] {
            if (ziel && ziel->state() == QAbstractSocket::ConnectedState)
                senden(ziel, v.status, v.inhalt);
        });
        break;
    }
    case Art::Unsinn: {
        static const char unsinn[] = "\x01\xfe garbage \x7f\r\n\r\n\x00\x13 no status line";
        // The size comes from the array, since the bytes contain a zero at which a string function
        // would stop; the 1 taken off is the closing zero of the literal.
        verbindung->write(unsinn, sizeof unsinn - 1);
        verbindung->disconnectFromHost();
        break;
    }
    case Art::Trennen:
        // abort() drops the connection at once, while disconnectFromHost() in the other cases
        // first sends what is still to be written.
        verbindung->abort();
        verbindung->deleteLater();
        break;
    }
}

void HttpTestserver::senden(QTcpSocket* verbindung, int status, const QByteArray& inhalt)
{
    QByteArray kopf = "HTTP/1.1 " + QByteArray::number(status) + " Status\r\n";
    kopf += "Content-Type: text/plain\r\n";
    kopf += "Content-Length: " + QByteArray::number(inhalt.size()) + "\r\n";
    kopf += "Connection: close\r\n\r\n";
    verbindung->write(kopf + inhalt);
    verbindung->disconnectFromHost();
}
