#pragma once

#include "Uebernahmefenster.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

class QListWidget;
class QPushButton;
class QWidget;

// The protocol list of the windows that collect read-outs and take them over at the end (the
// collecting reading window and the two-line reader): what the take-over writes into it, the
// protocol view that follows the take-over, and the protocol saved into a file.
namespace Uebernahmeprotokoll {

// The take-over's and the save's view of such a window: lines go to its protocol list; the
// window gives its status text, its progress bar and the layout in which it saves. Messages
// and questions are message boxes (Meldungsfenster).
class Fenster : public Meldungsfenster
{
public:
    explicit Fenster(QListWidget& liste) : m_liste(liste) {}

    void Protokoll(const QString& zeile) override;
    void AnzeigeEin() override { BalkenZeigen(true); }
    void AnzeigeProzent(int prozent) override { BalkenSetzen(prozent); }
    void AnzeigeAus() override
    {
        BalkenSetzen(0);
        BalkenZeigen(false);
    }

    // The protocol's lines, in list order.
    QStringList Zeilen() const;
    // The layout while the protocol is saved: the list hidden, the status frame shown, drawn.
    virtual void Speicheransicht() = 0;

protected:
    virtual void BalkenZeigen(bool zeigen) = 0;
    virtual void BalkenSetzen(int prozent) = 0;

private:
    QListWidget& m_liste;
};

// After the take-over: "&Protokoll speichern" on `speichern`, "&Fertig" on `schließen`, the
// `verbergen` controls (the status frames) hidden and the list brought to the front and shown.
// Both buttons then act on the protocol, as they tell by the list being visible.
void Ansicht(QListWidget& liste, QPushButton& speichern, QPushButton& schließen,
             std::initializer_list<QWidget*> verbergen);

// Saves the protocol: the save dialog under `titel` (DateiWählen), then the window's saving
// layout with "Protokoll wird gespeichert...", the busy pointer and the bar while the lines are
// appended (Anhängen). A failure shows "Fehler <n> ist aufgetreten!" (Fehler_anzeigen). True
// when the file was written; a cancelled dialog writes nothing and says nothing. The pointer
// is normal afterwards on every way; the window unloads itself after it in every case.
bool Speichern(Fenster& fenster, const QString& titel);

// The save dialog: "Protokoll-Dateien (*.log)", the name "P" with today's day and month
// ("P0905.log" on 9 May); the protocol is appended, so an existing file raises no question. The
// chosen path, or "" when cancelled.
QString DateiWählen(const QString& titel);

// Appends the lines to the file (created when missing) in CP1252, each with CR LF; reports the
// percentage before each line. Throws Fehler 75 when the file cannot be written.
void Anhängen(const QString& pfad, const QStringList& zeilen,
              const std::function<void(int prozent)>& fortschritt);

} // namespace Uebernahmeprotokoll
