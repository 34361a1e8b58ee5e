/*
 * Builds one message text from a caught exception and puts it in a box with the exclamation icon.
 * Both overloads give the same text, since the number comes from a run-time cast.
 */
#include "Fehleranzeige.h"

#include "MsgBox.h"

QString Fehlertext(const std::exception& fehler, const QString& prozedur)
{
    const auto* f = dynamic_cast<const Fehler*>(&fehler);
    const QString wo = prozedur.isEmpty()
                           ? QStringLiteral(" ist aufgetreten!")
                           : QStringLiteral(" ist in der Prozedur '%1' aufgetreten!").arg(prozedur);
    // Both texts go in with one arg call, so "%3" inside a procedure name is not replaced by the
    // description.
    return QStringLiteral("Fehler %1%2\n%3")
        .arg(f ? f->Nummer() : 0)
        .arg(wo, f ? f->Beschreibung() : QString::fromUtf8(fehler.what()));
}

void Fehler_anzeigen(const Fehler& fehler, const QString& prozedur)
{
    MsgBox(Fehlertext(fehler, prozedur), vbExclamation);
}

void Fehler_anzeigen(const std::exception& fehler, const QString& prozedur)
{
    MsgBox(Fehlertext(fehler, prozedur), vbExclamation);
}
