/*
 * Decides which command a button or list key starts, from the view code alone or, for keys, with
 * the list's state as well. Nothing here runs a command or keeps state: callers get a Befehl back.
 * The button table in Schaltflächen serves both the display and Schaltflächenbefehl, so caption
 * and command can't drift apart. Keys follow their own rules in Tastenbefehl, so a changed button
 * command doesn't reach the key that matches it.
 */
#include "Listenbedienung.h"

namespace {

using Leiste = std::array<std::optional<Schaltfläche>, 6>;

Schaltfläche knopf(const char* text, Schaltbild bild, Befehl befehl)
{
    return {QString::fromUtf8(text), bild, befehl};
}

using B = Schaltbild;

} // namespace

std::optional<Leiste> Schaltflächen(const QString& ansicht)
{
    using enum Befehl;
    // Shared by views "VZ", "T", "O", "FZ" and "FT"; "F" puts another caption on the same command,
    // "FF" has a command of its own.
    const auto bearbeiten = knopf("&Bearbeiten", B::Ändern, Bearbeiten);
    // The position in the array is the button index that Schaltflächenbefehl looks up, so
    // reordering entries changes what a click does. Index 2 is Bearbeiten here but Löschen in the
    // other views.
    if (ansicht == QLatin1String("VZ"))
        return Leiste{knopf("Neuer &Verein", B::NeuVerein, Neu),
                      knopf("Neuer &Züchter", B::NeuZüchter, NeuZüchter),
                      bearbeiten,
                      knopf("&Löschen", B::Löschen, Löschen),
                      std::nullopt,
                      std::nullopt};
    if (ansicht == QLatin1String("T"))
        return Leiste{knopf("&Neu (Einfg)", B::Neu, Neu),
                      bearbeiten,
                      knopf("&Löschen (Entf)", B::Löschen, Löschen),
                      knopf("Su&chen...(*)", B::Suchen, Taubensuche),
                      knopf("&Zuordnen (+)", B::Zuordnen, RingZuordnen),
                      knopf("&Ring löschen (-)", B::RingLöschen, RingLöschen)};
    if (ansicht == QLatin1String("O"))
        return Leiste{knopf("&Neu", B::Neu, Neu),
                      bearbeiten,
                      knopf("&Löschen", B::Löschen, Löschen),
                      knopf("&Vermessung", B::Vermessung, Schlagvermessung),
                      knopf("Verbands&orte...", B::Import, VerbandsorteÜbernehmen),
                      std::nullopt};
    if (ansicht == QLatin1String("F"))
        return Leiste{knopf("&Neu", B::Neu, Neu),
                      knopf("P&arameter", B::Ändern, Bearbeiten),
                      knopf("&Löschen", B::Löschen, Löschen),
                      std::nullopt,
                      std::nullopt,
                      std::nullopt};
    if (ansicht == QLatin1String("FZ") || ansicht == QLatin1String("FT"))
        return Leiste{knopf("&Hinzufügen (+)", B::Neu,
                            ansicht == QLatin1String("FZ") ? ZüchterHinzufügen : TaubeHinzufügen),
                      bearbeiten,
                      knopf("&Löschen (-)", B::Löschen, Löschen),
                      std::nullopt,
                      std::nullopt,
                      std::nullopt};
    if (ansicht == QLatin1String("FF"))
        return Leiste{knopf("&Neu", B::Neu, FlugleiterNeu),
                      knopf("&Bearbeiten", B::Ändern, FlugleiterBearbeiten),
                      knopf("&Löschen", B::Löschen, FlugleiterLöschen),
                      std::nullopt,
                      std::nullopt,
                      std::nullopt};
    // An unknown code gives no bar at all, which differs from a bar whose six entries are all
    // hidden.
    return std::nullopt;
}

Befehl Schaltflächenbefehl(const QString& ansicht, int index)
{
    const std::optional<Leiste> leiste = Schaltflächen(ansicht);
    // The order matters: the bar must exist and the index lie within its six entries before the
    // entry is read. In view "F", index 3 passes the first tests and ends at the hidden entry, so
    // the result is Keiner.
    if (!leiste || index < 0 || index > 5 || !(*leiste)[index])
        return Befehl::Keiner;
    return (*leiste)[index]->befehl;
}

Befehl Tastenbefehl(const QString& ansicht, Listentaste taste, const Listenzustand& zustand)
{
    using enum Befehl;
    const bool vz = ansicht == QLatin1String("VZ");
    const bool t = ansicht == QLatin1String("T");
    const bool fz = ansicht == QLatin1String("FZ");
    const bool ft = ansicht == QLatin1String("FT");
    const bool ortOderFlug = ansicht == QLatin1String("O") || ansicht == QLatin1String("F");
    // View "FF" is left out, and no branch below names it, so every key gives Keiner there.
    const bool bearbeitbar = vz || t || ortOderFlug || fz || ft;
    switch (taste) {
    case Listentaste::Enter:
        // Enter is the one key that asks for a current row.
        return bearbeitbar && zustand.aktuelleZeile ? Bearbeiten : Keiner;
    case Listentaste::Einfügen:
        if (t || ortOderFlug || fz)
            return Neu;
        return ft ? TaubeHinzufügen : Keiner;
    case Listentaste::PlusZiffernblock:
        // The plus key depends on the view: it opens the pigeons in "VZ" once they are enabled,
        // and in "T" a press during a running ring assignment starts no second one.
        if (vz)
            return zustand.taubenFreigegeben ? Tauben : Keiner;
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
    case Listentaste::Rücktaste:
        if (t)
            return Vereine;
        if (fz)
            return Reiseplan;
        return ft ? Flugzüchter : Keiner;
    case Listentaste::MalZiffernblock:
        return t ? Taubensuche : Keiner;
    // Listed although they start nothing: without a default label, the compiler can warn when a
    // new Listentaste has no case.
    case Listentaste::F3:
    case Listentaste::F4:
        return Keiner;
    }
    return Keiner;
}
