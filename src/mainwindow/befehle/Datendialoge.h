#pragma once

#include "Datenbank.h"
#include "Schlagvermessung.h"
#include "frmFT.h"
#include "frmFZ.h"
#include "frmFlug.h"
#include "frmOrt.h"
#include "frmTaube.h"
#include "frmVerein.h"
#include "frmZuechter.h"
#include "frmfleiter.h"

#include <QString>
#include <functional>

// The data dialogs of the master-data and race parts that the main window's new and edit
// commands open, one hook each. Each shows its dialog modally and keeps the hand-over through
// the main window's tag: "Neu" on entry creates, "" edits the record of the list's current row;
// after saving the tag holds the saved record's selection key, after cancelling "". A hook
// stays empty until its part plugs the dialog in; a command whose dialog is missing is not
// offered (its button stays disabled).
struct Datendialoge
{
    std::function<void()> frmVerein = VereinBearbeiten;
    std::function<void()> frmZüchter = ZüchterBearbeiten;
    std::function<void()> frmTaube = TaubeBearbeiten;
    std::function<void()> frmOrt = OrtBearbeiten;
    std::function<void()> frmFlug = FlugBearbeiten;
    // Adding a fancier or a pigeon to a race opens these with "Neu"; without one the record is
    // still added and its dialog skipped.
    std::function<void()> frmFZ = ZüchterflugdatenBearbeiten;
    std::function<void()> frmFT = TaubenflugdatenBearbeiten;
    // The race managers' dialog with its own tag: "new" or the manager's ID; it saves and
    // reloads the main list itself.
    std::function<void(const QString& tag)> frmfleiter = FlugleiterBearbeiten;
    // Measures the loft distances of every fancier to the site with this ID again.
    std::function<bool(qint32 ortID)> SchlagvermessungOrt = [](qint32 ortID) {
        return ::SchlagvermessungOrt(OffeneDatenbank(), ortID);
    };
};

inline Datendialoge Datendialog;
