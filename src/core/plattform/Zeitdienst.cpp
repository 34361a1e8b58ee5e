#include "Zeitdienst.h"

#include "Fehler.h"
#include "Wanduhr.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cmath>

namespace {
std::optional<QDateTime> festesJetzt;
std::optional<qint64> festerTakt;
double wartefaktor = 1.0;
std::function<void(Zeitdienst::Wartart, int)> wartebeobachter;

void Melden(Zeitdienst::Wartart art, int millisekunden)
{
    if (wartebeobachter)
        wartebeobachter(art, millisekunden);
}
} // namespace

namespace Zeitdienst {

QDateTime Jetzt()
{
    return Wanduhr::Wert(festesJetzt ? *festesJetzt : QDateTime::currentDateTime());
}

QDate Heute()
{
    return Jetzt().date();
}

void JetztSetzen(std::optional<QDateTime> jetzt)
{
    festesJetzt = std::move(jetzt);
}

qint64 Takt()
{
    if (festerTakt)
        return *festerTakt;
    static const QElapsedTimer uhr = [] {
        QElapsedTimer gestartet;
        gestartet.start();
        return gestartet;
    }();
    return uhr.elapsed();
}

void TaktSetzen(std::optional<qint64> millisekunden)
{
    festerTakt = millisekunden;
}

void WartefaktorSetzen(double faktor)
{
    wartefaktor = faktor;
}

int Dauer(int millisekunden)
{
    if (millisekunden <= 0)
        return 0;
    return std::max(1, static_cast<int>(std::lround(millisekunden * wartefaktor)));
}

void WartenBeobachten(std::function<void(Wartart art, int millisekunden)> beobachter)
{
    wartebeobachter = std::move(beobachter);
}

Frist::Frist(int millisekunden) : m_dauer(Dauer(millisekunden))
{
    Melden(Wartart::Frist, millisekunden);
    m_uhr.start();
}

bool Frist::Abgelaufen() const
{
    return m_uhr.elapsed() > m_dauer;
}

} // namespace Zeitdienst

void Warten(int millisekunden, bool mitEreignissen)
{
    if (millisekunden > 32767)
        throw Fehler(Fehlernummer::Überlauf);
    Melden(Zeitdienst::Wartart::Pause, millisekunden);
    const int dauer = Zeitdienst::Dauer(millisekunden);
    if (!mitEreignissen) {
        QThread::msleep(static_cast<unsigned long>(dauer));
        return;
    }
    QElapsedTimer uhr;
    uhr.start();
    while (uhr.elapsed() < dauer) {
        QCoreApplication::processEvents(QEventLoop::AllEvents,
                                        static_cast<int>(dauer - uhr.elapsed()));
        QThread::msleep(1);
    }
}
