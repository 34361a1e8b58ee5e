/*
 * Keeps the values of one recordset row by position and finds them by name through a list of names
 * shared among the row copies. The search result for a name is remembered in that shared list, so
 * later rows skip the search.
 */
#include "Zeilenabbild.h"

#include "Datensatzgruppe.h"
#include "Fehler.h"

int Zeilenabbild::Namen::Index(const QString& feld) const
{
    const auto bekannt = m_gefunden.constFind(feld);
    if (bekannt != m_gefunden.cend())
        return *bekannt;
    const int index = Zeilenabbild::Index(m_namen, feld);
    // A miss is stored too, as -1. The hash distinguishes case, so "Rang" and "RANG" get an entry
    // each with the same index.
    m_gefunden.insert(feld, index);
    return index;
}

Zeilenabbild::Zeilenabbild(const Datensatzgruppe& rs, std::shared_ptr<const Namen> namen)
    : m_namen(std::move(namen))
{
    const qsizetype anzahl = m_namen->Liste().size();
    m_werte.reserve(anzahl);
    // Values are stored in the order of the names, so `namen` must come from the same recordset.
    for (int i = 0; i < anzahl; ++i)
        m_werte.append(rs.Wert(i));
}

std::shared_ptr<const Zeilenabbild::Namen> Zeilenabbild::NamenVon(const Datensatzgruppe& rs)
{
    return std::make_shared<const Namen>(rs.Feldnamen());
}

int Zeilenabbild::Index(const QStringList& namen, const QString& feld)
{
    for (int i = 0; i < namen.size(); ++i)
        if (namen.at(i).compare(feld, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int Zeilenabbild::Pflichtindex(int index)
{
    if (index < 0)
        throw Fehler(Fehlernummer::FeldNichtGefunden,
                     QStringLiteral("Element in dieser Auflistung nicht gefunden."));
    return index;
}

QVariant Zeilenabbild::Wert(const QString& feld) const
{
    return Wert(Index(feld));
}

void Zeilenabbild::Setzen(const QString& feld, const QVariant& wert)
{
    Setzen(Index(feld), wert);
}

void Zeilenabbild::Setzen(int index, const QVariant& wert)
{
    m_werte[Pflichtindex(index)] = wert;
}
