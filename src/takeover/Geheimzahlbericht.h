#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class Drucker;

// A clocking that the device reports as made under a changed PIN: what the question, the
// one-page report and the protocol line name.
struct Geheimzahlfund
{
    QString züchter;      // ZuechterNummerText with the name
    QString ring;         // the pigeon's ring number text
    QString eRingKurz;    // question and protocol line: a unit's 8 ring characters, a
                          // terminal pigeon's `ERing`
    QString eRingBericht; // the report: a unit's whole staged ring ("FF" included), `ERing`
    QString ankunft;      // the device's arrival as shown (AnkunftAnzeigen), before the night rule
};

// The question's text: "Züchter: …", "Bei der Taube … mit dem Ring …", "wurde eine geänderte
// Geheimzahl festgestellt!", "Ankunft: …", an empty line, "Wollen Sie diese Information
// drucken?".
QString Geheimzahlfrage(const Geheimzahlfund& fund);

// The protocol line "Fehler: Taube … mit Ring … hat eine geänderte Geheimzahl !!!".
QString Geheimzahlzeile(const Geheimzahlfund& fund);

// The report's seventeen lines: two empty, the program line (Programm::Kennung), "Ausdruck vom:
// dd.mm.yyyy, hh:nn Uhr" of `jetzt`, empty, "ABWEICHENDE GEHEIMZAHL" and 22 "=", empty, the race,
// fancier and pigeon, empty, the three finding lines, empty, the arrival. With `eingerückt`
// every text line stands behind four blanks.
QStringList Geheimzahlbericht(const Geheimzahlfund& fund, int flug, const QDateTime& jetzt,
                              bool eingerückt);

// Prints the lines in the printer's current font as one document of its own. A failure ends
// the job it left open (AuftragNachAusfallBeenden) before it is passed on.
void BerichtDrucken(Drucker& drucker, const QStringList& zeilen);
