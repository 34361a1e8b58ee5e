/*
 * Decides from the text of one ini setting whether the real-time window is used.
 */
#include "Lesebefehl.h"

#include "Globale.h"
#include "Kommunikationseinstellungen.h"
#include "Portzuordnung.h"

namespace Lesebefehl {

bool EchtzeitGewählt(const QString& wert)
{
    const QString text = wert.trimmed();
    if (text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool zahl = false;
    const double wertZahl = text.toDouble(&zahl);
    // "0" and "0.0" give false and "-1" true; "ja" fails to convert, so zahl is false and the
    // result is true.
    return !zahl || wertZahl != 0;
}

bool EchtzeitGewählt()
{
    return EchtzeitGewählt(ProgrammIni.StringValue(
        Portzuordnung::Abschnitt, Kommunikation::Name(Kommunikation::Schlüssel::Echtzeit)));
}

} // namespace Lesebefehl
