#include "UrlLesen.h"

#include "Zeitdienst.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <memory>

std::optional<QByteArray> UrlLesen(const QString& url, int timeoutMs)
{
    Urlantwort antwort = UrlAbrufen(url, timeoutMs);
    if (!antwort.Erfolg())
        return std::nullopt;
    return std::move(antwort.inhalt);
}

Urlantwort UrlAbrufen(const QString& url, int timeoutMs)
{
    const QUrl adresse(url);
    if (!adresse.isValid() || adresse.isRelative())
        return {};
    // Only a server answers: Qt would open a "file:" or "qrc:" address itself as a file, and a
    // descriptor of this process closed on the database gives up its locks there.
    const QString schema = adresse.scheme();
    if (schema.compare(QLatin1String("http"), Qt::CaseInsensitive) != 0 &&
        schema.compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        return {};

    QNetworkAccessManager zugang;
    QNetworkRequest anfrage(adresse);
    std::unique_ptr<QNetworkReply> antwort(zugang.get(anfrage));

    QEventLoop schleife;
    QTimer wecker;
    wecker.setSingleShot(true);
    bool abgelaufen = false;
    QObject::connect(&wecker, &QTimer::timeout, &schleife, [&] {
        abgelaufen = true;
        schleife.quit();
    });
    QObject::connect(antwort.get(), &QNetworkReply::finished, &schleife, &QEventLoop::quit);
    wecker.start(Zeitdienst::Dauer(timeoutMs));
    if (!antwort->isFinished())
        schleife.exec(QEventLoop::ExcludeUserInputEvents);

    if (abgelaufen && !antwort->isFinished()) {
        antwort->abort();
        return {std::nullopt, {}, true};
    }
    // An error status is an answer of the server, with its body.
    const QVariant status = antwort->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return {};
    const QNetworkReply::NetworkError fehler = antwort->error();
    const bool http = fehler == QNetworkReply::NoError ||
                      (fehler >= QNetworkReply::ContentAccessDenied &&
                       fehler <= QNetworkReply::UnknownContentError) ||
                      (fehler >= QNetworkReply::InternalServerError &&
                       fehler <= QNetworkReply::UnknownServerError);
    if (!http)
        return {};
    return {status.toInt(), antwort->readAll(), false};
}
