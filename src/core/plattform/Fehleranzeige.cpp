#include "Fehleranzeige.h"

#include "MsgBox.h"

static void anzeigen(long nummer, const QString& beschreibung, const QString& prozedur)
{
    const QString wo = prozedur.isEmpty()
                           ? QStringLiteral(" ist aufgetreten!")
                           : QStringLiteral(" ist in der Prozedur '%1' aufgetreten!").arg(prozedur);
    MsgBox(QStringLiteral("Fehler %1%2\n%3").arg(nummer).arg(wo, beschreibung), vbExclamation);
}

void Fehler_anzeigen(const Fehler& fehler, const QString& prozedur)
{
    anzeigen(fehler.Nummer(), fehler.Beschreibung(), prozedur);
}

void Fehler_anzeigen(const std::exception& fehler, const QString& prozedur)
{
    if (const auto* f = dynamic_cast<const Fehler*>(&fehler))
        return Fehler_anzeigen(*f, prozedur);
    anzeigen(0, QString::fromUtf8(fehler.what()), prozedur);
}
