#include "Zeilenabbild.h"

#include "Datensatzgruppe.h"
#include "Fehler.h"

Zeilenabbild::Zeilenabbild(const Datensatzgruppe& rs, std::shared_ptr<const QStringList> namen)
    : m_namen(std::move(namen))
{
    m_werte.reserve(m_namen->size());
    for (int i = 0; i < m_namen->size(); ++i)
        m_werte.append(rs.Wert(i));
}

std::shared_ptr<const QStringList> Zeilenabbild::Namen(const Datensatzgruppe& rs)
{
    return std::make_shared<const QStringList>(rs.Feldnamen());
}

int Zeilenabbild::Index(const QStringList& namen, const QString& feld)
{
    for (int i = 0; i < namen.size(); ++i)
        if (namen.at(i).compare(feld, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int Zeilenabbild::Pflichtindex(const QString& feld) const
{
    const int index = Index(feld);
    if (index < 0)
        throw Fehler(Fehlernummer::FeldNichtGefunden,
                     QStringLiteral("Element in dieser Auflistung nicht gefunden."));
    return index;
}

QVariant Zeilenabbild::Wert(const QString& feld) const
{
    return m_werte.at(Pflichtindex(feld));
}

void Zeilenabbild::Setzen(const QString& feld, const QVariant& wert)
{
    m_werte[Pflichtindex(feld)] = wert;
}
