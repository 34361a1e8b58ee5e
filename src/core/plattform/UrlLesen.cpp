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
    const QUrl adresse(url);
    if (!adresse.isValid() || adresse.isRelative())
        return std::nullopt;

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
        return std::nullopt;
    }
    if (antwort->error() != QNetworkReply::NoError)
        return std::nullopt;
    // Schemes without a status (file:, data:) are no answer of an update server either.
    const QVariant status = antwort->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || status.toInt() < 200 || status.toInt() > 299)
        return std::nullopt;
    return antwort->readAll();
}
