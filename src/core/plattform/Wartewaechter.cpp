#include "Wartewaechter.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <utility>

namespace {

std::function<bool()>& Abfrage()
{
    static std::function<bool()> abfrage;
    return abfrage;
}

Wartewaechter::Verstoß& Handler()
{
    static Wartewaechter::Verstoß verstoß;
    return verstoß;
}

} // namespace

namespace Wartewaechter {

void TransaktionsabfrageSetzen(std::function<bool()> abfrage)
{
    Abfrage() = std::move(abfrage);
}

bool TransaktionOffen()
{
    return Abfrage() && Abfrage()();
}

Verstoß Setzen(Verstoß verstoß)
{
    return std::exchange(Handler(), std::move(verstoß));
}

void EreignisschleifenBewachen()
{
    // "awake" comes at the start of every processEvents of the dispatcher, whatever its kind
    // (glib or not) and whether it then blocks or not; a nested exec passes through it too.
    auto* verteiler = QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread());
    if (verteiler)
        QObject::connect(verteiler, &QAbstractEventDispatcher::awake, verteiler,
                         [] { WartenPrüfen(QStringLiteral("Ereignisschleife")); });
}

} // namespace Wartewaechter

void WartenPrüfen(const QString& wo)
{
    // Without a handler (the program) the database is not even asked.
    if (Handler() && Wartewaechter::TransaktionOffen())
        Handler()(wo);
}
