#pragma once

#include "Datenbank.h"
#include "Datenbankpflege.h"
#include "Datenbankumbau.h"
#include "MDBExport.h"
#include "Verbandsorte.h"
#include "frmKommunikation.h"
#include "frmRV.h"

#include <functional>

// The dialogs and commands of other parts of the program that the start-up calls, one hook
// each, so that tests can record their order. The dialog defaults stand until those parts plug
// their windows in.
struct Startaufrufe
{
    // The repair before the database is opened, after a start that broke off.
    std::function<void()> mnuReparieren_Click = StartReparatur;
    // The schema upgrade of the open database.
    std::function<void()> DatenbankKonvertieren = [] {
        ::DatenbankKonvertieren(OffeneDatenbank());
    };
    // The association dialog frmRV, modal; saving it stores [Reise] Richtung.
    std::function<void()> frmRV = RVBearbeiten;
    // The communication settings dialog frmKommunikation, modal.
    std::function<void()> frmKommunikation = KommunikationBearbeiten;
    // The backup window MDBExport in restore mode (SicherungsArt 2), modal. Called with no
    // database open; afterwards "Stamm.mdb" exists again (restored) or not. True when the
    // restore put a file in the place of "Stamm.mdb".
    std::function<bool()> MDBExport = [] { return MDBExportZeigen(2); };
    // mnuVorte_Click: downloads or lets the user choose the federation release-site file and
    // imports it; true when the new list was imported.
    std::function<bool()> mnuVorte_Click = ::mnuVorte_Click;
};

// The hooks the start-up calls.
inline Startaufrufe Startaufruf;
