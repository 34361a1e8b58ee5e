/*
 * Holds the rules of the main list as plain tables and conditions, without touching a window. From
 * the view's code come the six buttons with text and picture, the command behind a button and the
 * command behind a key. Schaltflächen and Schaltflächenbefehl are tied by position: place i in one
 * must mean the same as place i in the other, so a button can only be moved in both.
 */
#include "Listenbedienung.h"

namespace {

using Leiste = std::array<std::optional<Schaltfläche>, 6>;

// The labels hold umlauts, so the bytes are read as UTF-8.
Schaltfläche knopf(const char* text, Schaltbild bild)
{
    return {QString::fromUtf8(text), bild};
}

using B = Schaltbild;

} // namespace

// An empty place means that the view has no such button; an empty result means that the view
// itself is unknown, and the caller then leaves its buttons alone.
std::optional<Leiste> Schaltflächen(const QString& ansicht)
{
    // Shared by the views whose edit button has the usual text; F uses the same picture with a
    // text of its own.
    const auto bearbeiten = knopf("&Bearbeiten", B::Ändern);
    if (ansicht == QLatin1String("VZ"))
        return Leiste{knopf("Neuer &Verein", B::NeuVerein),
                      knopf("Neuer &Züchter", B::NeuZüchter),
                      bearbeiten,
                      knopf("&Löschen", B::Löschen),
                      std::nullopt,
                      std::nullopt};
    if (ansicht == QLatin1String("T"))
        return Leiste{
            knopf("&Neu (Einfg)", B::Neu),        bearbeiten,
            knopf("&Löschen (Entf)", B::Löschen), knopf("Su&chen...(*)", B::Suchen),
            knopf("&Zuordnen (+)", B::Zuordnen),  knopf("&Ring löschen (-)", B::RingLöschen)};
    if (ansicht == QLatin1String("O"))
        return Leiste{knopf("&Neu", B::Neu),
                      bearbeiten,
                      knopf("&Löschen", B::Löschen),
                      knopf("&Vermessung", B::Vermessung),
                      knopf("Verbands&orte...", B::Import),
                      std::nullopt};
    if (ansicht == QLatin1String("F"))
        return Leiste{knopf("&Neu", B::Neu),
                      knopf("P&arameter", B::Ändern),
                      knopf("&Löschen", B::Löschen),
                      std::nullopt,
                      std::nullopt,
                      std::nullopt};
    if (ansicht == QLatin1String("FZ") || ansicht == QLatin1String("FT"))
        return Leiste{knopf("&Hinzufügen (+)", B::Neu),
                      bearbeiten,
                      knopf("&Löschen (-)", B::Löschen),
                      std::nullopt,
                      std::nullopt,
                      std::nullopt};
    if (ansicht == QLatin1String("FF"))
        return Leiste{knopf("&Neu", B::Neu), bearbeiten,   knopf("&Löschen", B::Löschen),
                      std::nullopt,          std::nullopt, std::nullopt};
    return std::nullopt;
}

// Turns a click into a command. Button 4 in T gives RingZuordnen; button 4 in VZ gives Keiner,
// matching the empty place there.
Befehl Schaltflächenbefehl(const QString& ansicht, int index)
{
    using enum Befehl;
    struct Zeile
    {
        const char* ansicht;
        std::array<Befehl, 6> befehle;
    };
    static const Zeile tabelle[] = {
        {"VZ", {Neu, NeuZüchter, Bearbeiten, Löschen, Keiner, Keiner}},
        {"T", {Neu, Bearbeiten, Löschen, Taubensuche, RingZuordnen, RingLöschen}},
        {"O", {Neu, Bearbeiten, Löschen, Schlagvermessung, VerbandsorteÜbernehmen, Keiner}},
        {"F", {Neu, Bearbeiten, Löschen, Keiner, Keiner, Keiner}},
        {"FZ", {ZüchterHinzufügen, Bearbeiten, Löschen, Keiner, Keiner, Keiner}},
        {"FT", {TaubeHinzufügen, Bearbeiten, Löschen, Keiner, Keiner, Keiner}},
        {"FF", {FlugleiterNeu, FlugleiterBearbeiten, FlugleiterLöschen, Keiner, Keiner, Keiner}},
    };
    // Guards the array access below; an index outside 0 to 5 is answered like an unused button.
    if (index < 0 || index > 5)
        return Keiner;
    for (const Zeile& zeile : tabelle) {
        if (ansicht == QLatin1String(zeile.ansicht))
            return zeile.befehle[index];
    }
    return Keiner;
}

// The view FF sets none of the flags below, so it has no key commands and is served by its buttons
// alone.
Befehl Tastenbefehl(const QString& ansicht, Listentaste taste, const Listenzustand& zustand)
{
    using enum Befehl;
    const bool vz = ansicht == QLatin1String("VZ");
    const bool t = ansicht == QLatin1String("T");
    const bool fz = ansicht == QLatin1String("FZ");
    const bool ft = ansicht == QLatin1String("FT");
    const bool ortOderFlug = ansicht == QLatin1String("O") || ansicht == QLatin1String("F");
    const bool bearbeitbar = vz || t || ortOderFlug || fz || ft;
    switch (taste) {
    case Listentaste::Enter:
        // Enter needs a current row. Löschen further down is given without that test, so whoever
        // carries it out has to cope with an empty list.
        return bearbeitbar && zustand.aktuelleZeile ? Bearbeiten : Keiner;
    case Listentaste::Einfügen:
        if (t || ortOderFlug || fz)
            return Neu;
        return ft ? TaubeHinzufügen : Keiner;
    case Listentaste::PlusZiffernblock:
        // The plus key has three meanings: from the clubs to the pigeons, assigning a ring in T,
        // and adding an entry in FZ or FT.
        if (vz)
            return zustand.taubenFreigegeben ? Tauben : Keiner;
        // While an assignment is already running, another press must not start a second one.
        if (t)
            return zustand.zuordnungLäuft ? Keiner : RingZuordnen;
        if (fz)
            return Neu;
        return ft ? TaubeHinzufügen : Keiner;
    case Listentaste::Entfernen:
        return bearbeitbar ? Löschen : Keiner;
    case Listentaste::MinusZiffernblock:
        if (t)
            return RingLöschen;
        return fz || ft ? Löschen : Keiner;
    // Goes one step back: from the pigeons to the clubs, from a flight's fanciers to the race
    // schedule, from its pigeons to the fanciers.
    case Listentaste::Rücktaste:
        if (t)
            return Vereine;
        if (fz)
            return Reiseplan;
        return ft ? Flugzüchter : Keiner;
    case Listentaste::MalZiffernblock:
        return t ? Taubensuche : Keiner;
    // No list command in any view; the main menu uses these two keys as shortcuts.
    case Listentaste::F3:
    case Listentaste::F4:
        return Keiner;
    }
    // Reached only by a value that none of the cases names.
    return Keiner;
}
