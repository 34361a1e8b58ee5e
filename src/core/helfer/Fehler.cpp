/*
 * Carries run-time errors to the log and, for refused changes, to the clerk. The paths that can
 * show a refusal meet in FehlerProtokollierenAbweisungZeigen, which logs first and then calls the
 * registered display; until AbweisungsanzeigeSetzen has registered one, a refusal is only logged.
 */
#include "Fehler.h"

#include <QDebug>

Fehler::Fehler(long nummer) : Fehler(nummer, Fehlertext(nummer)) {}

// m_utf8 is built from the member because the parameter has been moved from by then; this relies
// on m_beschreibung being declared before m_utf8.
Fehler::Fehler(long nummer, QString beschreibung)
    : m_nummer(nummer), m_beschreibung(std::move(beschreibung)),
      m_utf8(QStringLiteral("%1: %2").arg(nummer).arg(m_beschreibung).toUtf8())
{
}

namespace {

void (*abweisungsanzeige)(const Fehler&) = nullptr;

} // namespace

bool ÄnderungAbgewiesen(const Fehler& fehler)
{
    switch (fehler.Nummer()) {
    case Fehlernummer::SperreVerloren:
    case Fehlernummer::Gesperrt:
    case Fehlernummer::DatenträgerVoll:
    case Fehlernummer::Datenträgerfehler:
        return true;
    default:
        return false;
    }
}

void AbweisungsanzeigeSetzen(void (*anzeige)(const Fehler&))
{
    abweisungsanzeige = anzeige;
}

void FehlerProtokollieren(const Fehler& fehler)
{
    qWarning().noquote() << QStringLiteral("Fehler %1 übergangen: %2")
                                .arg(fehler.Nummer())
                                .arg(fehler.Beschreibung());
}

void FehlerProtokollierenAbweisungZeigen(const Fehler& fehler)
{
    FehlerProtokollieren(fehler);
    if (abweisungsanzeige && ÄnderungAbgewiesen(fehler))
        abweisungsanzeige(fehler);
}

void AusnahmeProtokollierenAbweisungZeigen(const std::exception& ausnahme)
{
    if (const auto* fehler = dynamic_cast<const Fehler*>(&ausnahme)) {
        FehlerProtokollierenAbweisungZeigen(*fehler);
        return;
    }
    qWarning().noquote()
        << QStringLiteral("Unerwarteter Fehler: %1").arg(QString::fromUtf8(ausnahme.what()));
}

void Übergangsschritte::Übergehen(const Fehler& fehler)
{
    if (m_abgewiesen || !ÄnderungAbgewiesen(fehler)) {
        FehlerProtokollieren(fehler);
        return;
    }
    // Set before the display runs, so that a step run on this object from within it cannot open a
    // second box. Of the failures 3022, 61 and 3218 in turn, only 61 is shown.
    m_abgewiesen = true;
    FehlerProtokollierenAbweisungZeigen(fehler);
}
