#pragma once

#include "Austauschdatei.h"

#include <QString>
#include <functional>
#include <optional>
#include <utility>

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
    std::function<QList<Zahlfeld>(const QByteArray& zeile)> zahlenfelder;
    // The length that a record of the trimmed line's form has; every line must have it. Not
    // set: any length may stand.
    std::function<int(const QByteArray& zeile)> satzlänge = {};
};

// Checks a whole file before its import asks or changes anything; the refusal's reason
// ("ist keine Textdatei.", "ist in UTF-8 oder UTF-16 gespeichert; ...", "ist keine
// <bezeichnung>.", "ist im falschen Zeichensatz geschrieben.", "ist unvollständig: ...",
// "hat in Zeile 3 die falsche Satzlänge: ...", "hat in Zeile 3, Spalte 27 bis 34, keine Zahl:
// ..."; lines and columns as an editor counts them), nothing when the file may be read.
// `inhalt` is the file's bytes, `zeilen` the lines its import reads (Importzeilen).
std::optional<QString> Vorprüfung(const QByteArray& inhalt, const Dateizeilen& zeilen,
                                  const Dateiart& art);

// The refusal as the user sees it: "Die Datei " + name + " " + reason, a line break and
// "Die Datenbank bleibt unverändert.".
QString Ablehnungstext(const QString& dateiname, const QString& grund);
