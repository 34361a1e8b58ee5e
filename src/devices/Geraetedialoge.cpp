/*
 * Keeps one replaceable dialog object in a shared slot and falls back to the built-in windows
 * while that slot is empty.
 */
#include "Geraetedialoge.h"

#include "frmGeheimzahl.h"
#include "frmWaitForBG.h"

namespace {

class Fensterdialoge : public Gerätedialoge
{
public:
    bool Direktverbinden(Plovaverbindung& verbindung) override
    {
        return frmWaitForBG::Verbinden(verbindung);
    }
    void GeheimzahlErfragen(const QString& besitzer) override { frmGeheimzahl::Zeigen(besitzer); }
};

std::shared_ptr<Gerätedialoge>& Gesetzt()
{
    static std::shared_ptr<Gerätedialoge> dialoge;
    return dialoge;
}

} // namespace

// The reference carries no ownership: a later GerätedialogeSetzen can destroy the object behind
// it.
Gerätedialoge& GerätedialogeHolen()
{
    static Fensterdialoge fenster;
    if (const auto& gesetzt = Gesetzt())
        return *gesetzt;
    return fenster;
}

void GerätedialogeSetzen(std::shared_ptr<Gerätedialoge> dialoge)
{
    Gesetzt() = std::move(dialoge);
}
