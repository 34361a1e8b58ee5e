/*
 * Doubles for the printer and the print dialog: calls land in lists that a test reads back, while
 * scripted answers and a hook steer the outcome. The hook runs before a call changes sheets or
 * log, so a hook that throws leaves both as they were. The guard installs the pair when built and
 * passes null when destroyed.
 */
#include "Testdrucker.h"

#include <gtest/gtest.h>
#include <utility>

bool Testdrucker::SchriftVorhanden(const QString& name) const
{
    // Festbreitschrift answers from the flag; another name counts as present only while it is the
    // current font.
    return name == Festbreitschrift ? courierNew : name == schrift;
}

void Testdrucker::SchriftSetzen(const QString& name, double neuePunkte, bool neuFett)
{
    Eingreifen(QStringLiteral("SchriftSetzen"));
    schrift = name;
    punkte = neuePunkte;
    fett = neuFett;
    protokoll << QStringLiteral("Schrift %1 %2%3")
                     .arg(name)
                     .arg(punkte)
                     .arg(fett ? QStringLiteral(" fett") : QString());
}

void Testdrucker::KopienSetzen(int anzahl)
{
    Eingreifen(QStringLiteral("KopienSetzen"));
    kopien = anzahl;
    protokoll << QStringLiteral("Kopien %1").arg(anzahl);
}

void Testdrucker::Beginnen()
{
    Eingreifen(QStringLiteral("Beginnen"));
    if (läuft)
        return;
    läuft = true;
    // A job starts with one empty sheet, so Drucken has a last sheet to append to before the first
    // NeueSeite.
    blätter = {QStringList()};
    protokoll << QStringLiteral("Beginnen");
}

void Testdrucker::Drucken(const QString& text)
{
    Eingreifen(QStringLiteral("Drucken"));
    if (!läuft)
        Beginnen();
    // Texts go to the sheet and not into protokoll; "a\r\nb" adds two lines.
    blätter.last() << text.split(QStringLiteral("\r\n"));
}

void Testdrucker::NeueSeite()
{
    Eingreifen(QStringLiteral("NeueSeite"));
    if (!läuft)
        Beginnen();
    blätter << QStringList();
    protokoll << QStringLiteral("NeueSeite");
}

void Testdrucker::DokumentBeenden()
{
    // A job whose end fails is over all the same, as a Qt painter's is.
    const bool lief = std::exchange(läuft, false);
    Eingreifen(QStringLiteral("DokumentBeenden"));
    if (lief)
        protokoll << QStringLiteral("DokumentBeenden");
}

void Testdrucker::Eingreifen(const QString& aufruf)
{
    if (eingriff)
        eingriff(aufruf);
}

bool Testdruckdialog::Drucken(Drucker&, Druckwahl& wahl)
{
    angebote << wahl;
    if (antworten.isEmpty()) {
        ADD_FAILURE() << "print dialog shown without a scripted answer";
        return false;
    }
    const std::optional<Druckwahl> antwort = antworten.dequeue();
    if (!antwort)
        return false;
    // Only range and copies are handed back; the other fields of wahl stay as the caller offered
    // them.
    wahl.seitenbereich = antwort->seitenbereich;
    wahl.von = antwort->von;
    wahl.bis = antwort->bis;
    wahl.kopien = antwort->kopien;
    return true;
}

bool Testdruckdialog::Einrichten(Drucker&)
{
    ++einrichtungen;
    if (beimEinrichten)
        beimEinrichten();
    return einrichtenAntwort;
}

Testdruckerschutz::Testdruckerschutz()
    : drucker(std::make_shared<Testdrucker>()), dialog(std::make_shared<Testdruckdialog>())
{
    DruckerSetzen(drucker);
    DruckdialogSetzen(dialog);
}

Testdruckerschutz::~Testdruckerschutz()
{
    DruckerSetzen(nullptr);
    DruckdialogSetzen(nullptr);
}
