#pragma once

#include "Fehler.h"
#include "Feldzugriff.h"

#include <QList>
#include <QPair>

// A row with fixed fields for tests; a field it does not have fails like a recordset's
// ("Element in dieser Auflistung nicht gefunden", 3265).
class Testzeile : public Feldzugriff
{
public:
    Testzeile(std::initializer_list<QPair<QString, QVariant>> felder) : m_felder(felder) {}

    QVariant Wert(const QString& feldname) const override
    {
        for (const auto& [name, wert] : m_felder) {
            if (name.compare(feldname, Qt::CaseInsensitive) == 0)
                return wert;
        }
        throw Fehler(3265, QStringLiteral("Element in dieser Auflistung nicht gefunden."));
    }

private:
    QList<QPair<QString, QVariant>> m_felder;
};
