#pragma once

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
