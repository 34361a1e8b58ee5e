#pragma once

#include "Feldzugriff.h"

#include <QHash>
#include <QStringList>
#include <QVariantList>
#include <memory>

class Datensatzgruppe;

// A copy of a recordset's current row: its fields by name (case-insensitive) after the
// recordset has moved on or closed. Copies of the rows of one recordset share the names.
class Zeilenabbild : public Feldzugriff
{
public:
    // The field names of a recordset with the positions found so far by each spelling, shared
    // by the copies of its rows: a name is searched once, not once per row.
    class Namen
    {
    public:
        explicit Namen(QStringList namen) : m_namen(std::move(namen)) {}
        const QStringList& Liste() const { return m_namen; }
        // The field's index, -1 when there is no such field.
        int Index(const QString& feld) const;

    private:
        QStringList m_namen;
        mutable QHash<QString, int> m_gefunden;
    };

    // The current row of `rs`; `namen` from NamenVon(rs), shared by the copies of its rows.
    Zeilenabbild(const Datensatzgruppe& rs, std::shared_ptr<const Namen> namen);

    static std::shared_ptr<const Namen> NamenVon(const Datensatzgruppe& rs);

    // The field's index, -1 when the row has no such field.
    int Index(const QString& feld) const { return m_namen->Index(feld); }
    static int Index(const QStringList& namen, const QString& feld);

    // An unknown field (or index -1) throws 3265, like a recordset.
    QVariant Wert(const QString& feld) const override;
    QVariant Wert(int index) const { return m_werte.at(Pflichtindex(index)); }
    // Changes the copy only.
    void Setzen(const QString& feld, const QVariant& wert);
    void Setzen(int index, const QVariant& wert);

private:
    static int Pflichtindex(int index);

    std::shared_ptr<const Namen> m_namen;
    QVariantList m_werte;
};
