#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Reads a URL over HTTP(S) and waits for the whole answer, running a local event loop (user
// input is held back meanwhile). The time-out in milliseconds goes through Zeitdienst::Dauer.
// Returns the body of a successful answer (status 2xx, possibly empty); every failure (no
// network, refused, time-out, HTTP error status, broken answer) gives std::nullopt. Only
// "http:" and "https:" addresses are requested: any other ("file:", "qrc:", "data:") is no
// answer, and nothing is opened for it. Never throws.
std::optional<QByteArray> UrlLesen(const QString& url, int timeoutMs);

// The answer of UrlAbrufen: the HTTP status and body of any answer that came, error statuses
// included; no status when none came (no network, refused, a broken answer, the time-out).
struct Urlantwort
{
    std::optional<int> status;
    QByteArray inhalt;
    // The time-out passed before the answer was complete.
    bool zeitüberschreitung = false;

    // A status 2xx came.
    bool Erfolg() const { return status && *status >= 200 && *status <= 299; }
};

// The same request as UrlLesen, telling an error status (404) from no answer. Never throws.
Urlantwort UrlAbrufen(const QString& url, int timeoutMs);
