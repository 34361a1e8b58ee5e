#pragma once

#include <QString>
#include <QStringList>

class Datenbankverbindung;

// The further base-device serial numbers of a fancier (table `BGSN`); no widget here.

// The fancier's numbers in the order in which their rows were added.
QStringList SeriennummernLaden(Datenbankverbindung& db, qint32 züchterID);

// The check of "Hinzufügen": a typed number is added when it has eight characters or more,
// counted before trimming (the box takes ten at most); a shorter one is passed over without a
// message.
bool SeriennummerZulässig(const QString& eingabe);

// Adds the typed number, trimmed, to the fancier's numbers.
void SeriennummerHinzufügen(Datenbankverbindung& db, qint32 züchterID, const QString& eingabe);

// Removes every row of the fancier with this number; another fancier's same number stays.
void SeriennummerEntfernen(Datenbankverbindung& db, qint32 züchterID, const QString& nummer);
