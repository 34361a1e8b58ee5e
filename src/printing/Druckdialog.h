#pragma once

#include <memory>

class Drucker;

// What the print dialog offers and what the user chose in it.
struct Druckwahl
{
    // Offered: the page bounds and whether a page range can be chosen at all (not for a single
    // page). The dialog offers no selection and no printing to a file.
    int ersteSeite = 1;
    int letzteSeite = 1;
    bool seitenbereichWählbar = true;

    // Chosen: a page range (von to bis, both counted from 1) or all pages, and the copies.
    bool seitenbereich = false;
    int von = 1;
    int bis = 1;
    int kopien = 1;
};

// The system's print dialog; the program installs the Qt one, tests a scripted one.
class Druckdialog
{
public:
    virtual ~Druckdialog() = default;
    // The printing form: page range and copies. The printer chosen there becomes the one
    // `drucker` prints on. False when the user cancelled.
    virtual bool Drucken(Drucker& drucker, Druckwahl& wahl) = 0;
    // The set-up form: the printer and its paper for all later printing. False when cancelled.
    virtual bool Einrichten(Drucker& drucker) = 0;
};

// The installed dialog, else the Qt one.
Druckdialog& DruckdialogHolen();
// Installs the dialog and returns the one it replaces; null goes back to the Qt one.
std::shared_ptr<Druckdialog> DruckdialogSetzen(std::shared_ptr<Druckdialog> dialog);
