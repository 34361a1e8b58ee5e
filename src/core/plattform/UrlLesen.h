#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Reads a URL over HTTP(S) and waits for the whole answer, running a local event loop (user
// input is held back meanwhile). The time-out in milliseconds goes through Zeitdienst::Dauer.
// Returns the body of a successful answer (status 2xx, possibly empty); every failure (no
// network, refused, time-out, HTTP error status, broken answer) gives std::nullopt. Never throws.
std::optional<QByteArray> UrlLesen(const QString& url, int timeoutMs);
