/*
 * Builds the small club and race that the take-over tests run against, and plays the part of the
 * window that gets questioned. SetUp fills the database through verband; a test then stages rows,
 * runs uebernehmen and compares the stored rows, which flugsätze, züchterflugsätze and uhren
 * return as text. Rahmenfenster takes its answers from queues that a test fills before the run.
 */
#include "Uebernahmeumgebung.h"

#include "Datenbank.h"
#include "Datenbankhilfen.h"
#include "Drucker.h"
#include "Globale.h"
#include "Wanduhr.h"
#include "Zeitdienst.h"

#include <gtest/gtest.h>

void Rahmenfenster::Meldung(const QString& text, int)
{
    rahmen << text;
}

bool Rahmenfenster::Geheimzahlfrage(const QString&, const QString& text)
{
    rahmen << text;
    // ADD_FAILURE marks the test as failed without ending it, so an answer must still be returned,
    // and dequeue needs a non-empty queue.
    if (geheimzahlantworten.isEmpty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return false;
    }
    return geheimzahlantworten.dequeue();
}

Fehlerantwort Rahmenfenster::Fehlerfrage(const QString& text, bool dreiAntworten)
{
    rahmen << text;
    // The hook runs before the queue is looked at, so it may still add the answer to this very
    // question.
    if (vorFehlerantwort)
        vorFehlerantwort();
    // A question without three answers gets Abbrechen and leaves the queue untouched.
    if (!dreiAntworten)
        return Fehlerantwort::Abbrechen;
    if (fehlerantworten.isEmpty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return Fehlerantwort::Abbrechen;
    }
    return fehlerantworten.dequeue();
}

bool Rahmenfenster::DruckerBereit(Drucker& drucker)
{
    if (drucker.AnzahlDrucker() > 0)
        return true;
    rahmen << QStringLiteral("Im System ist kein Drucker installiert!");
    return false;
}

void Uebernahmeumgebung::SetUp()
{
    // The base fixture goes first because the helpers below are built on *Datenbank.
    StammdatenTestumgebung::SetUp();
    Zeitdienst::JetztSetzen(QDateTime(QDate(2026, 5, 16), QTime(20, 0)));
    verband = std::make_unique<Testverband>(*Datenbank);
    auslesung = std::make_unique<Testauslesung>(*Datenbank);
    verband->Verein(1, QStringLiteral("Eins"));
    const char* namen[] = {"Adler", "Bussard", "Condor"};
    // The order of appending is what züchter and taube index by: taube(3, 2) reads entry (3 - 1) *
    // 2 + 2 - 1 = 5, the last of six.
    for (int n = 1; n <= 3; ++n) {
        m_züchter << verband->Züchter(1, n, QString::fromUtf8(namen[n - 1]));
        for (int k = 1; k <= 2; ++k)
            m_tauben << verband->Taube(m_züchter.last(), QStringLiteral("D"), 24, 6013, n * 10 + k,
                                       {{"ERing", ring(n, k)}, {"Geschlecht", k == 2 ? "w" : ""}});
    }
    const qint32 ort = verband->Ort(QStringLiteral("Ort"), 5012345, 51123400);
    verband->Flug(1, ort, QDateTime(QDate(2026, 5, 14), QTime(7, 30)), {{"Medaille", 2}});
    // Both ends are times of day on the day TagNull; Qt::UTC keeps the host's time zone from
    // shifting them.
    verband->Einfügen(QStringLiteral("RV"),
                      {{"Name", "RV"},
                       {"NZeitvon", QDateTime(Wanduhr::TagNull, QTime(21, 0), Qt::UTC)},
                       {"NZeitbis", QDateTime(Wanduhr::TagNull, QTime(5, 0), Qt::UTC)}});
    AktFlugnummer = 1;
}

QString Uebernahmeumgebung::ring(int n, int k)
{
    // For example, ring(2, 1) gives "20000010FF".
    return QString::number(n) + QStringLiteral("00000") + QString::number(k) +
           QStringLiteral("0FF");
}

Testauslesung::Plovazeile Uebernahmeumgebung::zeile(int n, int k, const QString& status)
{
    Testauslesung::Plovazeile z;
    z.züchter = züchter(n);
    z.ring = ring(n, k);
    z.status = status;
    return z;
}

QStringList Uebernahmeumgebung::flugsätze()
{
    return Zeilen(*Datenbank, "SELECT TaubenID, ZüchterID, Ankunft, Uhrnummer, Benennungen, "
                              "AktionSK FROM Taubenflugdaten WHERE Flugnummer=1 ORDER BY TaubenID");
}

QStringList Uebernahmeumgebung::züchterflugsätze()
{
    return Zeilen(*Datenbank, "SELECT ZüchterID, TGesetzt FROM Züchterflugdaten WHERE "
                              "Flugnummer=1 ORDER BY ZüchterID");
}

QStringList Uebernahmeumgebung::uhren()
{
    return Zeilen(*Datenbank, "SELECT ZüchterID, Uhrnummer, Gestellt, Kontrolle, Kontrollschlag, "
                              "transponder FROM Uhren WHERE Flugnummer=1 ORDER BY ZüchterID, "
                              "Uhrnummer");
}

void Uebernahmeumgebung::uebernehmen(const Uebernahme::Variante& variante, const QString& argument,
                                     std::optional<qint32> filter)
{
    // The run always reports to the member fenster, so a test that needs a Rahmenfenster calls
    // Uebernahme::Uebernehmen itself.
    Uebernahme::Uebernehmen(*Datenbank, variante, argument, fenster, filter);
}

// Staged rows, fanciers, pigeons and fenster.anzeige survive, so the next case can change the
// staged rows in place and run again.
void Uebernahmeumgebung::nächsterFall()
{
    Datenbank->Ausführen("DELETE FROM Taubenflugdaten");
    Datenbank->Ausführen("DELETE FROM Uhren");
    Datenbank->Ausführen("DELETE FROM Züchterflugdaten");
    fenster.protokoll.clear();
    dialoge->meldungen.clear();
}

QStringList Block(const QString& züchter, const QStringList& zeilen, int tauben, int konstatiert)
{
    return QStringList{QStringLiteral("Flugdaten des Züchters: ") + züchter} + zeilen +
           QStringList{QStringLiteral("Übernommen: %1 Tauben, davon %2 konstatiert.")
                           .arg(tauben)
                           .arg(konstatiert),
                       QString(130, QLatin1Char('-'))};
}
