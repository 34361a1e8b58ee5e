/*
 * Supplies the program's "now", its steady clocks and its waits, from state at file level that the
 * setters override. Takt and Wartetakt both start from one elapsed timer: Takt passes its reading
 * on unless a value is fixed, while Wartetakt adds up only the steps it accepts. Stoppuhr, and
 * through it Frist and Warten, subtracts two readings of that sum, so an elapsed time depends on
 * how the peers stood at each reading. Ruhen runs on a Qt timer instead. Waits are reported to the
 * observer before their length is scaled.
 */
#include "Zeitdienst.h"

#include "Fehler.h"
#include "Wanduhr.h"
#include "Wartewaechter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <vector>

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

qint64 Echtzeit()
{
    // Starts at the first call, so a reading has meaning only as a difference to another one.
    static const QElapsedTimer uhr = [] {
        QElapsedTimer gestartet;
        gestartet.start();
        return gestartet;
    }();
    return uhr.elapsed();
}

// Plain pointers, entered by the constructor and erased by the destructor; the class cannot be
// copied, so an entry stays valid as long as its object lives.
std::vector<const Zeitdienst::Gegenstelle*> gegenstellen;
// Changes with every peer registered or gone: a reading across that counts nothing.
qint64 anmeldungen = 0;

struct Wartetaktstand
{
    qint64 echtzeit = 0;
    qint64 gezählt = 0;
    Zeitdienst::Gegenstelle::Stand stand;
    qint64 anmeldungen = 0;
};
Wartetaktstand wartetakt;

Zeitdienst::Gegenstelle::Stand GegenstellenStand()
{
    Zeitdienst::Gegenstelle::Stand gesamt;
    for (const Zeitdienst::Gegenstelle* gegenstelle : gegenstellen) {
        const Zeitdienst::Gegenstelle::Stand stand = gegenstelle->Ansehen();
        gesamt.schuldet = gesamt.schuldet || stand.schuldet;
        // Each count only grows: the sum changes whenever one does.
        gesamt.bewegung += stand.bewegung;
    }
    return gesamt;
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
    return festerTakt ? *festerTakt : Echtzeit();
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
    // Rounding alone could lose a short wait: 20 ms at a factor of 0.01 gives 0.2, rounds to 0 and
    // is raised to 1.
    return std::max(1, static_cast<int>(std::lround(millisekunden * wartefaktor)));
}

void WartenBeobachten(std::function<void(Wartart art, int millisekunden)> beobachter)
{
    wartebeobachter = std::move(beobachter);
}

Gegenstelle::Gegenstelle(std::function<Stand()> stand) : m_stand(std::move(stand))
{
    gegenstellen.push_back(this);
    ++anmeldungen;
}

Gegenstelle::~Gegenstelle()
{
    std::erase(gegenstellen, this);
    ++anmeldungen;
}

qint64 Wartetakt()
{
    const qint64 echtzeit = Echtzeit();
    const Gegenstelle::Stand stand = GegenstellenStand();
    Wartetaktstand& vorher = wartetakt;
    // With 80 ms since the last reading: no peer counts all 80, an idle peer counts min(80, 50) =
    // 50, and a peer that owed something at either reading, or was sent something in between,
    // counts 0.
    qint64 schritt = echtzeit - vorher.echtzeit;
    if (anmeldungen != vorher.anmeldungen)
        schritt = 0;
    else if (!gegenstellen.empty())
        schritt = stand.schuldet || vorher.stand.schuldet || stand.bewegung != vorher.stand.bewegung
                      ? 0
                      : std::min(schritt, Taktlücke);
    // The real time is stored even where the step was cut, so the next reading does not make up
    // for the part left out.
    vorher = {echtzeit, vorher.gezählt + schritt, stand, anmeldungen};
    return vorher.gezählt;
}

Frist::Frist(int millisekunden) : m_dauer(Dauer(millisekunden))
{
    Melden(Wartart::Frist, millisekunden);
    // The member already started itself before the observer was called; starting it again keeps
    // the observer's time out of the limit.
    m_uhr.Starten();
}

void Ruhen(int millisekunden)
{
    WartenPrüfen(QStringLiteral("Warten mit Ereignissen"));
    Melden(Wartart::Pause, millisekunden);
    QEventLoop schleife;
    QTimer::singleShot(Dauer(millisekunden), &schleife, &QEventLoop::quit);
    schleife.exec();
}

} // namespace Zeitdienst

void Warten(int millisekunden, bool mitEreignissen)
{
    // Thrown before the report, so the observer never hears of a refused wait; the limit applies
    // to the length as asked, not as scaled.
    if (millisekunden > 32767)
        throw Fehler(Fehlernummer::Überlauf);
    if (mitEreignissen && millisekunden > 0)
        WartenPrüfen(QStringLiteral("Warten mit Ereignissen"));
    Melden(Zeitdienst::Wartart::Pause, millisekunden);
    const int dauer = Zeitdienst::Dauer(millisekunden);
    const Zeitdienst::Stoppuhr uhr;
    // The rest comes from the wait clock, not from the time slept: while a peer owes something
    // that clock stands still, and the loop goes on for longer than `dauer` of real time.
    for (qint64 rest = dauer; rest > 0; rest = dauer - uhr.Vergangen()) {
        if (mitEreignissen) {
            // processEvents returns as soon as nothing is pending; the sleep after it keeps the
            // loop from spinning.
            QCoreApplication::processEvents(QEventLoop::AllEvents, static_cast<int>(rest));
            QThread::msleep(1);
        } else {
            // In short steps, so that the wait clock is read between them.
            QThread::msleep(static_cast<unsigned long>(std::min(rest, Zeitdienst::Taktlücke)));
        }
    }
}
