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
    // True for a last line without line end (trimmed) that is shorter than its record.
    std::function<bool(const QByteArray& zeile)> abgeschnitten;
    // The OEM fields of a trimmed line as (first byte, count), 0-based; every other byte is
    // ANSI. Not set: the whole file is ANSI.
    std::function<QList<std::pair<int, int>>(const QByteArray& zeile)> oemFelder;
};

// Checks a whole file before its import asks or changes anything; the refusal's reason
// ("ist keine Textdatei.", "ist in UTF-8 oder UTF-16 gespeichert; ...", "ist im falschen
// Zeichensatz geschrieben.", "ist keine <bezeichnung>.", "ist unvollständig: ..."), nothing
// when the file may be read. `inhalt` is the file's bytes, `zeilen` its lines.
std::optional<QString> Vorprüfung(const QByteArray& inhalt, const Dateizeilen& zeilen,
                                  const Dateiart& art);

// The refusal as the user sees it: "Die Datei " + name + " " + reason, a line break and
// "Die Datenbank bleibt unverändert.".
QString Ablehnungstext(const QString& dateiname, const QString& grund);

// True when the byte range holds only digits and blanks and at least one digit (a number field
// of a record's written shape).
bool Zahlenfeld(const QByteArray& zeile, int von, int bis);
