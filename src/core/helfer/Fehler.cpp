#include "Fehler.h"

#include <QDebug>

Fehler::Fehler(long nummer) : Fehler(nummer, Fehlertext(nummer)) {}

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
    return fehler.Nummer() == Fehlernummer::SperreVerloren ||
           fehler.Nummer() == Fehlernummer::Gesperrt;
}

void AbweisungsanzeigeSetzen(void (*anzeige)(const Fehler&))
{
    abweisungsanzeige = anzeige;
}

void FehlerProtokollierenAbweisungZeigen(const Fehler& fehler)
{
    qWarning().noquote() << QStringLiteral("Fehler %1 übergangen: %2")
                                .arg(fehler.Nummer())
                                .arg(fehler.Beschreibung());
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
