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

} // namespace Zeitdienst

void Warten(int millisekunden, bool mitEreignissen)
{
    if (millisekunden > 32767)
        throw Fehler(Fehlernummer::Überlauf);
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
