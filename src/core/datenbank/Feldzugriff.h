#pragma once

#include "Fehler.h"

#include <QString>
#include <QVariant>

// A row whose fields are read by name (case-insensitive); a recordset positioned on a row is
// one. A missing value (database Null) is a null QVariant.
class Feldzugriff
{
public:
    virtual ~Feldzugriff() = default;
    virtual QVariant Wert(const QString& feldname) const = 0;
};

// The value of a field that must have one; throws Fehler 94 (invalid use of Null) for Null.
inline QVariant Pflichtwert(const Feldzugriff& zeile, const char* feldname)
{
    const QVariant wert = zeile.Wert(QString::fromLatin1(feldname));
    if (wert.isNull())
        throw Fehler(Fehlernummer::NullUnzulässig);
    return wert;
}

// The value as a whole number; throws Fehler 13 (type mismatch) when it is none.
inline qint64 Ganzzahlwert(const QVariant& wert)
{
    bool zahl = false;
    const qint64 n = wert.toLongLong(&zahl);
    if (!zahl)
        throw Fehler(Fehlernummer::TypenUnverträglich);
    return n;
}
