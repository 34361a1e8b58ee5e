/*
 * Two process-wide handlers, empty until set, receive what the named points report; each setter
 * swaps its handler and hands back the old one, so that a test can restore it.
 */
#include "Testeingriffe.h"

#include <utility>

namespace {
Testeingriffe::Handler handler;
Testeingriffe::Werthandler werthandler;
} // namespace

namespace Testeingriffe {

Handler Setzen(Handler neu)
{
    return std::exchange(handler, std::move(neu));
}

Werthandler WertSetzen(Werthandler neu)
{
    return std::exchange(werthandler, std::move(neu));
}

} // namespace Testeingriffe

void Eingriff(const QString& stelle, const QString& detail)
{
    if (handler)
        handler(stelle, detail);
}

qint64 Eingriffswert(const QString& stelle, const QString& detail, qint64 wert)
{
    return werthandler ? werthandler(stelle, detail, wert) : wert;
}
