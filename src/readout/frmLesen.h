#pragma once

#include "Leseanzeige.h"
#include "Uhrvergleich.h"

#include <QDialog>
#include <QSet>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

// "Geräte auslesen...", the collecting reading window: reads control units and terminals one
// after another into the staging tables, shows what it has, and on "&Übernehmen" assigns the
// staged data to races, takes them over and shows the protocol, which can be saved.
//
// One object for the program run: its members (the clock reference of the read-out log among
// them) keep their values from one opening to the next. Öffnen loads it and shows it modally;
// the session starts once per loading, from the first activation, and runs inside the
// window's event loop. The buttons only set the members; the session reads them at its
// checkpoints.
class frmLesen : public QDialog, public Leseanzeige
{
    Q_OBJECT

public:
    explicit frmLesen(QWidget* parent = nullptr);
    ~frmLesen() override;

    // What the reading command hands down: only young birds are handled (`mnuJungtauben`).
    struct Vorgaben
    {
        bool jungtauben = false;
    };

    // Loads the window (Form_Load) and, unless the pending-data question was cancelled, shows
    // it modally until it is unloaded.
    void Öffnen(const Vorgaben& vorgaben);

    // The window's handlers, under their names.
    // False when the window unloads itself (the pending-data question cancelled).
    bool Form_Load();
    void Form_Activate();
    void cmdClubEsa_Click();
    void cmdSchließen_Click();
    void cmdSpeichern_Click();
    void Zaehler_anzeigen();

    // ---- Leseanzeige ----
    void StatusSetzen(const QString& text) override;
    void AnzeigeSetzen(const QString& text) override;
    void BalkenZeigen(bool zeigen) override;
    void BalkenSetzen(int prozent) override;
    void FreigebenSetzen(bool frei) override;
    void VerbindungZeigen(Verbindung verbindung) override;
    void SchließenFreigeben() override;
    void ZaehlerAnzeigen() override { Zaehler_anzeigen(); }
    void Neuzeichnen() override;

    // ---- controls ----
    // "Status" (the status and the progress panel) and "Bereits ausgelesen" (list, counters).
    std::array<QGroupBox*, 2> Frame{};
    QLabel* StatusBar = nullptr;
    QWidget* Anzeige = nullptr;
    QLabel* AnzeigeText = nullptr;
    QProgressBar* AnzeigeBalken = nullptr;
    QListWidget* Liste = nullptr; // one line per fancier, his `ID` as item data
    QLabel* GesamtZüchter = nullptr;
    QLabel* TaubenGesetzt = nullptr;
    QLabel* TaubenKonstatiert = nullptr;
    QListWidget* Protokoll = nullptr;
    QPushButton* cmdSpeichern = nullptr;
    QPushButton* cmdSchließen = nullptr;
    // The mode button; its mode text ("Club" or "Esa") is the property "Tag".
    QPushButton* cmdClubEsa = nullptr;
    QCheckBox* chkTauris = nullptr;
    QLabel* Computer = nullptr;
    QLabel* Ein = nullptr;
    QLabel* Aus = nullptr;
    QLabel* BG = nullptr;
    QLabel* Terminal = nullptr;

    // ---- members the session and the buttons share ----
    bool KlubabschlagAktiv = false;
    bool LesenAbbrechen = false;
    bool LesenBeenden = false;
    bool ModusGewechselt = false;
    bool UmschaltungLaeuft = false;

    // The mode text of cmdClubEsa.
    QString Modus() const;

protected:
    void showEvent(QShowEvent* ereignis) override;
    void hideEvent(QHideEvent* ereignis) override;
    // Esc presses "S&chließen"; the window has no close box and closes only through its
    // buttons, its load and its session.
    void reject() override;
    void closeEvent(QCloseEvent* ereignis) override;

private:
    // The session: the device phase, then the flights phase on "&Übernehmen".
    void Geraete_auslesen(bool direktmodus);
    bool Geraetephase(bool direktmodus);
    // One cycle's own link: false when the window was unloaded (a port that does not open).
    bool ZweigA(bool direktmodus);
    void TerminalAbfragen();
    void Flugphase();
    void Protokollansicht();
    void PlovaDaten_uebernehmen(const QString& argument);
    void TaurisDaten_uebernehmen(const QString& argument);
    // A pause of more than `millisekunden`, serving events; it ends early on a stop request.
    void Pause(int millisekunden);
    bool Angehalten() const { return LesenAbbrechen || LesenBeenden; }
    void Entladen();
    // The club-striking branches B to D of one cycle: false when the window was unloaded.
    bool KlubabschlagZweige(bool direktmodus);
    void ProtokollSpeichern();

    Vorgaben m_vorgaben;
    Uhrreferenz m_uhrreferenz;
    bool m_aktiviert = false;
    bool m_entladen = false;
    // The link's progress goes to this window's panel.
    Empfangsanmeldung m_empfang{*this};
};

// The reading windows' list of fanciers ("SELECT * FROM Züchter ORDER BY VNr,ZNr"): one line
// each, his `ID` as item data. A fancier of club 100 " KKK RR FF NNN ", any other the club and
// his number ("VV NNN "), 8 blanks in front in the collecting window and 1 in the real-time
// window; then the name in 25 characters (cut or filled with blanks) and the read marker "--".
enum class Listenform { Sammelfenster, Echtzeitfenster };
void ZüchterlisteFüllen(QListWidget* liste, Listenform form);
// Marks the fanciers in `gelesen` "Ja" and selects the current fancier's line (else the first).
void ZüchterMarkieren(QListWidget* liste, const QSet<qint32>& gelesen);

// The link pictures and the close button of a reading window as a session stands.
struct Verbindungsbilder
{
    QLabel* ein;
    QLabel* aus;
    QLabel* bg;
    QLabel* terminal;
    QPushButton* schließen;
};
void VerbindungsbilderZeigen(const Verbindungsbilder& bilder, Leseanzeige::Verbindung verbindung);

// The mode button of a reading window: its mode text ("Club" or "Esa") is the property "Tag",
// its icon the picture of that mode.
QString Lesemodus(const QPushButton* knopf);
void LesemodusSetzen(QPushButton* knopf, const QString& modus);
// The icon alone: the picture of the own link (true) or of the club-striking program.
void LesemodusbildSetzen(QPushButton* knopf, bool eigeneLeitung);
// A click on the mode button: the other mode, to be switched to (`modusGewechselt`); no click
// counts while a switch runs.
void LesemodusWechseln(QPushButton* knopf, bool umschaltungLaeuft, bool& modusGewechselt);
