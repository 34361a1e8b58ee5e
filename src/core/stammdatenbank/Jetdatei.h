#pragma once

#include <QByteArrayView>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

// The field names of a table and its rows' values in field order.
struct Tabelleninhalt
{
    QStringList felder;
    std::vector<QVariantList> zeilen;
};

// Reads the user table `name` (any case) of a Jet 4 file (also its later "ACE" editions) given
// whole in `datei`; std::nullopt when the file holds no such table. Values: Byte, Integer and
// Long as int, Currency, Single and Double as double, Boolean as bool, Date/Time as QDateTime,
// Text as QString; Null and the types it does not read (Memo, OLE, binary, GUID, decimal) as a
// null QVariant.
//
// Trusts no count, length, offset or page number of the file: anything that does not hold up
// (a page, row or value outside the file, its page or its row, a chain of pages that loops,
// fewer or more rows than the table counts) throws Fehler 3049, and so does a Jet 3 file.
std::optional<Tabelleninhalt> JettabelleLesen(QByteArrayView datei, const QString& name);
