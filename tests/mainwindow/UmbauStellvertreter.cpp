/*
 * Stands in for the schema upgrade and the repair commands, so that tests can observe when they
 * are called without any database being rebuilt. The hooks and the record are shared by the whole
 * process, so a test must reset them or inherit those of the one before.
 */
#include "UmbauStellvertreter.h"

#include "Datenbankpflege.h"
#include "Datenbankumbau.h"

namespace UmbauStellvertreter {

std::function<void()> BeimKonvertieren;
std::function<void()> BeimReparieren;

QStringList& Aufrufe()
{
    static QStringList aufrufe;
    return aufrufe;
}

void Zuruecksetzen()
{
    Aufrufe().clear();
    BeimKonvertieren = {};
    BeimReparieren = {};
}

} // namespace UmbauStellvertreter

namespace {
void Aufzeichnen(const QString& name, const std::function<void()>& aktion)
{
    // Recorded before the action runs, so a call whose action throws is still in the list.
    UmbauStellvertreter::Aufrufe().append(name);
    // Calling an empty std::function would throw std::bad_function_call.
    if (aktion)
        aktion();
}
} // namespace

void DatenbankKonvertieren()
{
    Aufzeichnen(QStringLiteral("DatenbankKonvertieren"), UmbauStellvertreter::BeimKonvertieren);
}

void mnuReparieren_Click()
{
    Aufzeichnen(QStringLiteral("mnuReparieren_Click"), UmbauStellvertreter::BeimReparieren);
}

void mnuReorg_Click()
{
    Aufzeichnen(QStringLiteral("mnuReorg_Click"), {});
}
