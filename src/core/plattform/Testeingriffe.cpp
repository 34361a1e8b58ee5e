#include "Testeingriffe.h"

#include <utility>

namespace {
Testeingriffe::Handler handler;
}

namespace Testeingriffe {

Handler Setzen(Handler neu)
{
    return std::exchange(handler, std::move(neu));
}

} // namespace Testeingriffe

void Eingriff(const QString& stelle, const QString& detail)
{
    if (handler)
        handler(stelle, detail);
}
