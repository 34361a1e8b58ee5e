#pragma once

#include <QString>
#include <memory>

class Plovaverbindung;

// The dialogs that the device commands open (Geraetebefehl, Geheimzahl), reached through this
// interface so that the commands run without widgets where another implementation is set.
class Gerätedialoge
{
public:
    virtual ~Gerätedialoge() = default;
    // The direct-mode connection dialog (frmWaitForBG) on the link: its BGVerbunden.
    virtual bool Direktverbinden(Plovaverbindung& verbindung) = 0;
    // The PIN dialog (frmGeheimzahl) under the owner text: afterwards the main window's tag
    // holds the new PIN, or "" when the user cancelled.
    virtual void GeheimzahlErfragen(const QString& besitzer) = 0;
};

// The implementation set last; the program's windows while none is set.
Gerätedialoge& GerätedialogeHolen();
// Sets the implementation; null returns to the windows.
void GerätedialogeSetzen(std::shared_ptr<Gerätedialoge> dialoge);
