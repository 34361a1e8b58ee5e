#pragma once

#include "Bedienzeichen.h"
#include "Leseanzeige.h"
#include "Lesesitzung.h"

#include <QSet>
#include <QString>
#include <optional>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

// What the two reading windows share of their controls: the list of fanciers, the link
// pictures, the mode button, and the session's view of a window.

// The reading windows' list of fanciers ("SELECT * FROM Züchter ORDER BY VNr,ZNr"): one line
// each, his `ID` as item data. A fancier of club 100 " KKK RR FF NNN ", any other the club and
// his number ("VV NNN "), 8 blanks in front in the collecting window and 1 in the real-time
// window; then the name in 25 characters (cut or filled with blanks) and the read marker "--".
enum class Listenform { Sammelfenster, Echtzeitfenster };
void ZüchterlisteFüllen(QListWidget* liste, Listenform form);
// Marks the fanciers in `gelesen` "Ja" and selects the line of `aktuell` (else the first).
void ZüchterMarkieren(QListWidget* liste, const QSet<qint32>& gelesen, qint32 aktuell);

// The link pictures and the close button of a reading window as a session stands.
struct Verbindungsbilder
{
    QLabel* ein;
    QLabel* aus;
    QLabel* bg;
    QLabel* terminal;
    QPushButton* schließen;
};

// The mode button of a reading window: its mode text ("Club" or "Esa") is the property "Tag",
// its icon the picture of that mode.
Lesemodus ModusLesen(const QPushButton* knopf);
// The text of a mode on the button: "Club" or "Esa".
QString Modustext(Lesemodus modus);
// The mode button as a window loads: "Club" and shown with club striking, else "Esa" and hidden.
void LesemodusLaden(QPushButton* knopf, bool klubabschlag);
// A click on the mode button: the other mode, to be switched to; true when the click counted,
// which no click does while a switch runs (`umschaltungLaeuft`).
bool LesemodusWechseln(QPushButton* knopf, bool umschaltungLaeuft);

// The clerk's request to stop a running session: the status "Mögliche Verbindungen werden
// getrennt..." and the busy pointer, which lasts until the session has stopped (Erledigt) or the
// window goes.
class Anhalteanfrage
{
public:
    void Stellen(Leseanzeige& anzeige);
    void Erledigt() { m_zeiger.reset(); }

private:
    std::optional<Sanduhr> m_zeiger;
};

// What both reading windows show the same way as a reader's display: the status text, the
// window taking input, the link pictures and the close button, the repaint. The window names
// its controls once they are made.
class Lesefensteranzeige : public Leseanzeige
{
public:
    struct Anzeigeteile
    {
        QWidget* fenster;
        QLabel* status;
        Verbindungsbilder bilder;
    };
    void AnzeigeteileSetzen(const Anzeigeteile& teile) { m_teile = teile; }

    void StatusSetzen(const QString& text) override;
    void FreigebenSetzen(bool frei) override;
    void VerbindungZeigen(Verbindung verbindung) override;
    void SchließenFreigeben() override;
    void Neuzeichnen() override;

private:
    Anzeigeteile m_teile{};
};

// The session's view of a reading window in what both windows share: the window as the
// display, its mode button and flags, and the terminal-version box. Each window adds what it does
// on a stop, after a device, with the club-striking program's files and when it goes.
class Lesefensterrahmen : public Lesesitzung::Fenster
{
public:
    struct Teile
    {
        Leseanzeige* anzeige;
        QPushButton* modusknopf;
        QCheckBox* ältereTerminalversion;
        bool* modusGewechselt;
        bool* umschaltungLaeuft;
    };
    explicit Lesefensterrahmen(const Teile& teile) : m_teile(teile) {}

    Leseanzeige& Anzeige() override { return *m_teile.anzeige; }
    Lesemodus Modus() const override;
    bool ModusknopfFrei() const override;
    void ModusbildSetzen(bool eigeneLeitung) override;
    bool ModusGewechselt() const override { return *m_teile.modusGewechselt; }
    void UmschaltungErledigt() override { *m_teile.modusGewechselt = false; }
    void UmschaltungLaeuftSetzen(bool läuft) override { *m_teile.umschaltungLaeuft = läuft; }
    bool ÄltereTerminalversion() const override;

private:
    Teile m_teile;
};
