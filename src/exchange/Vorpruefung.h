#pragma once

#include "Austauschdatei.h"
#include "Satzbeschreibung.h"

#include <QString>
#include <functional>
#include <optional>

// A fault found across the lines of a file: the line (index into the lines) and what is wrong
// in its columns.
struct Dateifehler
{
    qsizetype zeile;
    Satzfehler fehler;
};

// How a reader takes the lines of a file.
struct Lesarten
{
    // The record each line (as Importzeilen gives them) is read as: Freizeile for a line that
    // its reader passes over unread or takes with a rule of its own, nothing for a line whose
    // first characters are no record type of the file where it stands.
    QList<const Satzbeschreibung*> sätze;
    // The fancier record that opens a block as the file's last line, where the W file's reader
    // reads on past the end: its line.
    std::optional<qsizetype> offenesEnde;
};

// What the check before an import knows of one kind of exchange file.
struct Dateiart
{
    // Ends the refusal "Die Datei <name> ist keine <bezeichnung>." ("Auflaßortdatei").
    QString bezeichnung;
    // True for a line (as its reader takes it) that has the written shape of one of its records.
    std::function<bool(const QByteArray& zeile)> istSatz;
    // How its reader takes the lines (as Importzeilen gives them).
    std::function<Lesarten(const QList<QByteArray>& zeilen)> lesarten;
    // The reader trims each line of blanks at both ends and counts columns on what is left
    // (S, T, A, R); else it reads the line as it stands (W).
    bool getrimmt = true;
    // A line of another length than a form of its record (Satzbeschreibung::Form) is one the
    // reader passes over with "Falsche Satzlänge!" (A, R), two records joined on it too. A file
    // without a line of the record's length is refused whole: no kind of its own (`istSatz`).
    bool andereLänge = false;
    // What is wrong across the lines (as their reader takes them), nothing when they agree.
    std::function<std::optional<Dateifehler>(const QList<QByteArrayView>& zeilen,
                                             const QList<qsizetype>& nummern)>
        zusammen = {};
};

// The record of each line by its first characters alone (as its reader takes it: trimmed
// where the kind of file trims).
std::function<Lesarten(const QList<QByteArray>&)>
JeZeile(const Satzbeschreibung* (*satz)(QByteArrayView zeile), bool getrimmt = true);

// Checks a whole file before its import asks or changes anything; the refusal's reason
// ("ist keine Textdatei.", "ist in UTF-8 oder UTF-16 gespeichert; ...", "ist keine
// <bezeichnung>." (or, where the reader tells its record by the line's length and a line holds
// two records or more, each in a form of its own, "hat in Zeile 3 zwei Sätze in einer Zeile: der
// zweite beginnt in Spalte 64."), "ist unvollständig: die letzte Zeile ist abgeschnitten." for a
// last line without line end that is shorter than every form its writers end a record with; for
// the first line that is no form of its record "ist im falschen Zeichensatz geschrieben (Zeile
// 3, Spalte 12).", "hat in Zeile 3 die falsche Satzlänge: 56 statt 53 oder 59 Zeichen." (with
// "Nach Spalte 59 geht die Zeile ohne Leerzeichen weiter." for a line that goes on right after
// its record), "hat in Zeile 3, Spalte 27 bis 34, keine Zahl: '...'.", "hat in Zeile 3, Spalte
// 9, einen Tabulator.", "hat in Zeile 3, Spalte 1, keine Satzart: '...'."; then what is wrong
// across the lines: "ist unvollständig: sie endet in Zeile 3 mit einem Züchtersatz, dem kein
// weiterer Satz folgt." for a W file whose reader would read on past its end, and the kind's
// own; lines and columns as an editor counts them), nothing when the file may be read. Empty
// lines, and lines of blanks, are left to the readers, which give them their own messages.
// `inhalt` is the file's bytes, `zeilen` the lines its import reads (Importzeilen).
std::optional<QString> Vorprüfung(const QByteArray& inhalt, const Dateizeilen& zeilen,
                                  const Dateiart& art);

// The refusal as the user sees it: "Die Datei " + name + " " + reason, a line break and
// "Die Datenbank bleibt unverändert.".
QString Ablehnungstext(const QString& dateiname, const QString& grund);
