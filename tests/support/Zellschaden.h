#pragma once

#include "Datenbankverbindung.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

// A table of the clerk's own beside the program's, "Ballast" (ID INTEGER PRIMARY KEY, Daten
// BLOB), and the damage a failing disk does to the cell pointers of one of its leaf pages (the
// directory of two-byte offsets after the page's header of 8 bytes, one for each row on it).

// Creates the table in the database with `zeilen` rows of 300 bytes each, the same bytes in
// every run; returns them by key.
QMap<qint64, QByteArray> BallastAnlegen(Datenbankverbindung& db, int zeilen = 600);

// The rows of "Ballast" in the database, by key.
QMap<qint64, QByteArray> BallastLesen(Datenbankverbindung& db);

// A leaf page of a table: its number, and how many rows it holds (SQLite's dbstat).
struct Blatt
{
    qint64 seite = 0;
    int zeilen = 0;
};

// The leaf pages of the table in the closed file, in the order of their keys.
QList<Blatt> Blätter(const QString& datei, const QString& tabelle);

// Sets cell pointer `zelle` of the leaf page `seite` (not page 1) of the closed file to the
// offset `ziel` in the page.
void ZellzeigerSetzen(const QString& datei, qint64 seite, int zelle, quint16 ziel);

// Spoils every cell pointer of the leaf page `seite` (not page 1) of the closed file, each
// XOR 0x5a5a: all point outside the page.
void ZellzeigerVerdrehen(const QString& datei, qint64 seite);

// The ways a failing disk spoils a leaf page of a table (not page 1) of the closed file.
enum class Blattschaden {
    UmEins,   // every cell pointer one byte further on
    UmDrei,   // every cell pointer three bytes further on
    Zufällig, // every cell pointer at random, the same for the same `zufall`
    Zellzahl, // the page's count of cells raised by 1 to 20
};

void BlattVerderben(const QString& datei, qint64 seite, Blattschaden schaden, quint32 zufall = 1);

// Gives the table `tabelle` of the closed file the root page `seite` in its definition, as a
// damaged schema row does.
void WurzelSetzen(const QString& datei, const QString& tabelle, qint64 seite);

// Changes the country of the pigeon whose ring information begins with `kennung` (its club and
// number of two bytes each, its year one) from "D" to "E" in the bytes of its row alone, its
// indexes keeping "D": damage that SQLite's check of pages does not see, only its check of the
// rows against the indexes. Fails the test where the row does not lie so.
void LandImSatzÄndern(QByteArray& datei, const QByteArray& kennung);
