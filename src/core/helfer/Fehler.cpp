#include "Fehler.h"

Fehler::Fehler(long nummer) : Fehler(nummer, Fehlertext(nummer)) {}

Fehler::Fehler(long nummer, QString beschreibung)
    : m_nummer(nummer), m_beschreibung(std::move(beschreibung)),
      m_utf8(QStringLiteral("%1: %2").arg(nummer).arg(m_beschreibung).toUtf8())
{
}
