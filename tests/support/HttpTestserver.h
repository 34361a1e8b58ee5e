#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTcpServer>

class QTcpSocket;

// A small HTTP server on 127.0.0.1 in the test's own thread, on a free port. It answers while
// the event loop runs (UrlLesen runs one while it waits). Each path gets its behaviour; an
// unknown path gets 404. Every connection is closed after its answer.
class HttpTestserver : public QObject
{
    Q_OBJECT

public:
    HttpTestserver();

    // "http://127.0.0.1:<port>/"
    QString Adresse() const;
    quint16 Port() const { return m_server.serverPort(); }

    // Answers the path ("/name") with the status and body.
    void Antworten(const QString& pfad, int status, const QByteArray& inhalt);
    // Answers only after the delay in real milliseconds (not scaled by the wait factor).
    void LangsamAntworten(const QString& pfad, int verzögerungMs, int status,
                          const QByteArray& inhalt);
    // Sends bytes that are no HTTP answer, then closes.
    void UnsinnAntworten(const QString& pfad);
    // Closes the connection without answering.
    void OhneAntwortSchließen(const QString& pfad);

    // Paths requested so far, in order.
    QStringList anfragen;

    // A port on 127.0.0.1 where nothing listens (connections are refused).
    static quint16 FreierPort();

private:
    enum class Art { Antwort, Langsam, Unsinn, Trennen };
    struct Verhalten
    {
        Art art = Art::Antwort;
        int status = 200;
        QByteArray inhalt;
        int verzögerungMs = 0;
    };

    void neueVerbindung();
    void lesen(QTcpSocket* verbindung);
    void beantworten(QTcpSocket* verbindung, const QString& pfad);
    static void senden(QTcpSocket* verbindung, int status, const QByteArray& inhalt);

    QTcpServer m_server;
    QHash<QString, Verhalten> m_pfade;
};
