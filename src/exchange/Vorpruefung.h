#pragma once

#include "Austauschdatei.h"

#include <QString>
#include <functional>
#include <limits>
#include <optional>
#include <utility>

// The lengths from `von` to `bis` characters (both included) of a record; `bis` OhneGrenze for
// a record of free length from `von` on.
struct Längenbereich
{
    int von;
    int bis;
};
inline constexpr int OhneGrenze = std::numeric_limits<int>::max();

// What the check before an import knows of one kind of exchange file.
struct Dateiart
{
    // Ends the refusal "Die Datei <name> ist keine <bezeichnung>." ("Auflaßortdatei").
    QString bezeichnung;
    // True for a line (trimmed of blanks) that has the written shape of one of its records.
    std::function<bool(const QByteArray& zeile)> istSatz;
    // True for a last line without line end (blanks in front removed) that was cut.
    std::function<bool(QByteArrayView zeile)> abgeschnitten;
    // The OEM fields of a trimmed line as (first byte, count), 0-based; every other byte is
    // ANSI. Not set: the whole file is ANSI.
    std::function<QList<std::pair<int, int>>(const QByteArray& zeile)> oemFelder;
    // The number fields that the import reads from a trimmed line; none for a line it does not
    // read as a record. Not set: the import's own rules judge its numbers.
    std::function<QList<Feld>(const QByteArray& zeile)> zahlenfelder;
    // The lengths that a record of the trimmed line's type has where its writers put it; none
    // for a line of any length. Not set: any length may stand.
    std::function<QList<Längenbereich>(const QByteArray& zeile)> satzlängen = {};
    // The fields of electronic rings: hexadecimal digits with blanks only around them, or
    // blanks alone. Not set: none.
    std::function<QList<Feld>(const QByteArray& zeile)> ringfelder = {};
    // Blanks may stand anywhere in a number field, its reader skipping them (or reading them as
    // zeros); else only around its digits, as the writers pad.
    bool leerInZahlen = false;
};

// Checks a whole file before its import asks or changes anything; the refusal's reason
// ("ist keine Textdatei.", "ist in UTF-8 oder UTF-16 gespeichert; ...", "ist keine
// <bezeichnung>.", "ist im falschen Zeichensatz geschrieben.", "ist unvollständig: ...",
// "hat in Zeile 3 die falsche Satzlänge: 56 statt 53 oder 59 Zeichen.", "hat in Zeile 3,
// Spalte 27 bis 34, keine Zahl: ...", "hat in Zeile 3, Spalte 20 bis 29, keinen elektronischen
// Ring: ..."; lines and columns as an editor counts them), nothing when the file may be read.
// `inhalt` is the file's bytes, `zeilen` the lines its import reads (Importzeilen).
std::optional<QString> Vorprüfung(const QByteArray& inhalt, const Dateizeilen& zeilen,
                                  const Dateiart& art);

// The refusal as the user sees it: "Die Datei " + name + " " + reason, a line break and
// "Die Datenbank bleibt unverändert.".
QString Ablehnungstext(const QString& dateiname, const QString& grund);
