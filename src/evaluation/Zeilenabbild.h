#pragma once

#include "Feldzugriff.h"

#include <QStringList>
#include <QVariantList>
#include <memory>

class Datensatzgruppe;

// A copy of a recordset's current row: its fields by name (case-insensitive) after the
// recordset has moved on or closed. Copies of the rows of one recordset share the names.
class Zeilenabbild : public Feldzugriff
{
public:
    // The current row of `rs`; `namen` from Namen(rs), shared by the copies of its rows.
    Zeilenabbild(const Datensatzgruppe& rs, std::shared_ptr<const QStringList> namen);

    static std::shared_ptr<const QStringList> Namen(const Datensatzgruppe& rs);

    // The field's index, -1 when the row has no such field.
    int Index(const QString& feld) const { return Index(*m_namen, feld); }
    static int Index(const QStringList& namen, const QString& feld);

    // An unknown field throws 3265, like a recordset.
    QVariant Wert(const QString& feld) const override;
    QVariant Wert(int index) const { return m_werte.at(index); }
    // Changes the copy only.
    void Setzen(const QString& feld, const QVariant& wert);

private:
    int Pflichtindex(const QString& feld) const;

    std::shared_ptr<const QStringList> m_namen;
    QVariantList m_werte;
};
