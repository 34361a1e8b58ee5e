#pragma once

#include <QString>
#include <array>
#include <optional>

// What the main window's buttons and list keys start, by view.

// The commands a button or key of the main list starts.
enum class Befehl {
    Keiner,
    Neu,        // Neu without argument: a new club in view "VZ", else the view's new record
    NeuZüchter, // Neu(false)
    Bearbeiten,
    Löschen, // mnuLöschen
    FlugleiterNeu,
    FlugleiterBearbeiten,
    FlugleiterLöschen,
    Taubensuche,
    RingZuordnen,
    RingLöschen,
    Schlagvermessung,
    VerbandsorteÜbernehmen,
    ZüchterHinzufügen,
    TaubeHinzufügen,
    Tauben,      // mnuTauben_Click
    Vereine,     // mnuVZ_Click
    Reiseplan,   // mnuReiseplan_Click
    Flugzüchter, // mnuFZ_Click
};

// The pictures of the buttons.
enum class Schaltbild {
    NeuVerein,
    NeuZüchter,
    Ändern,
    Löschen,
    Neu,
    Suchen,
    Zuordnen,
    RingLöschen,
    Vermessung,
    Import
};

struct Schaltfläche
{
    QString text;
    Schaltbild bild;
    Befehl befehl;
};

// The six buttons of a view: caption, picture and command, nothing for a hidden one.
// std::nullopt for a view code that leaves the buttons as they are.
std::optional<std::array<std::optional<Schaltfläche>, 6>> Schaltflächen(const QString& ansicht);

// What button `index` (0 to 5) starts in the view; Keiner for a hidden button or another code.
Befehl Schaltflächenbefehl(const QString& ansicht, int index);

// The list's keys.
enum class Listentaste {
    Enter,
    Rücktaste,
    Einfügen,
    Entfernen,
    F3,
    F4,
    PlusZiffernblock,
    MinusZiffernblock,
    MalZiffernblock
};

// What the list has when a key is pressed.
struct Listenzustand
{
    bool aktuelleZeile = false;     // the list has a current row
    bool taubenFreigegeben = false; // mnuTauben is enabled
    bool zuordnungLäuft = false;    // a ring assignment runs
};

// What a key starts in the view; Keiner when it starts nothing (the key is still consumed).
Befehl Tastenbefehl(const QString& ansicht, Listentaste taste, const Listenzustand& zustand);
