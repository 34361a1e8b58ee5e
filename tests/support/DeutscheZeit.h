#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <ctime>

// Runs its scope in German local time, where clocks skip an hour on the last Sunday of March
// and repeat one on the last Sunday of October: values that pass through local time show it.
class DeutscheZeit
{
public:
    DeutscheZeit() : m_gesetzt(qEnvironmentVariableIsSet("TZ")), m_vorher(qgetenv("TZ"))
    {
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }
    ~DeutscheZeit()
    {
        if (m_gesetzt)
            qputenv("TZ", m_vorher);
        else
            qunsetenv("TZ");
        tzset();
    }
    DeutscheZeit(const DeutscheZeit&) = delete;
    DeutscheZeit& operator=(const DeutscheZeit&) = delete;

private:
    bool m_gesetzt;
    QByteArray m_vorher;
};
