#include "Wartewaechter.h"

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

} // namespace Wartewaechter

void WartenPrüfen(const QString& wo)
{
    // Without a handler (the program) the database is not even asked.
    if (Handler() && Abfrage() && Abfrage()())
        Handler()(wo);
}
