#pragma once

#include "Hauptfenster.h"
#include "SerielleSchnittstelle.h"

#include <QMainWindow>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QProgressBar;

// The main window: owns the main list, the progress bar and the status line; its load handler
// runs the start-up and closing it ends the program.
class FRMMAIN : public QMainWindow, public Hauptfenster
{
    Q_OBJECT

public:
    explicit FRMMAIN(QWidget* parent = nullptr);
    ~FRMMAIN() override;

    // Runs the start-up (Programmstart.h). False when the program ends at once: the caller then
    // returns without the event loop. Closing the window while it runs ends the start-up after
    // its running step; the shutdown follows then, and the result is false.
    bool Form_Load();
    // The shutdown, whatever closes the window: closes Datenbank, gives up the instance lock,
    // closes every other window and ends the event loop. Never cancels.
    void Form_QueryUnload();
    // True once the window was closed (close box or "&Beenden").
    bool Geschlossen() const { return m_geschlossen; }
    // "&Beenden": closes the main window, which runs the shutdown.
    void mnuBeenden_Click();
    // "über Brevolux": the about window, modal.
    void mnuÜber_Click();

    void Lauf(int prozent, const QString& text = {}) override;
    void Liste_laden() override;
    QString Tag() const override { return m_tag; }
    void TagSetzen(const QString& tag) override { m_tag = tag; }
    QString StatusText() const override;
    void StatusTextSetzen(const QString& text) override;

    // The program's one serial control, registered for the lower layers (CommHolen) for the
    // window's lifetime.
    SerielleSchnittstelle Comm;

    // The main list's views: each sets the view code and reloads; where the user comes back
    // from a view below, the reload selects the row he came from.
    void mnuVZ_Click();
    // Only in view "VZ", on a fancier's row.
    void mnuTauben_Click();
    void mnuO_Click();
    void mnuReiseplan_Click();
    void mnuFlugleiter_Click();
    // In view "F" on the current race (else a notice), elsewhere the current race again.
    void mnuFZ_Click();
    // On the current fancier's row of view "FZ".
    void mnuFT_Click();
    // A choice in cmbOptional: the nomination sums of view "FZ" on (item 0) or off.
    void cmbOptional_Click();

    // The main list: one row of fixed-width text per record, its key as item data (Qt::UserRole).
    QListWidget* Liste = nullptr;
    // The main list's tag: the code of the view it shows ("F" the race schedule).
    QString ListeTag;
    // Around the list; its caption names the view.
    QGroupBox* Frame = nullptr;
    // Column headings of the view and of the nomination sums.
    QLabel* Überschrift = nullptr;
    QLabel* OptionalÜberschrift = nullptr;
    QComboBox* cmbOptional = nullptr;
    QProgressBar* Laufbalke = nullptr;
    QLabel* StatusBar = nullptr;

    QMenu* mnuStammdaten = nullptr;
    QAction* mnuVZ = nullptr;
    QAction* mnuTauben = nullptr;
    QAction* mnuO = nullptr;
    // "Nur &Jungtauben bearbeiten": ticked, the lists and commands take only young birds.
    QAction* mnuJungtauben = nullptr;
    QAction* mnuReorg = nullptr;
    QAction* mnuBeenden = nullptr;
    QMenu* mnuFlugdaten = nullptr;
    QAction* mnuReiseplan = nullptr;
    QAction* mnuFlugleiter = nullptr;
    QAction* mnuFZ = nullptr;
    QAction* mnuFT = nullptr;
    QMenu* mnuExtras = nullptr;
    QAction* mnuReparieren = nullptr;
    QMenu* mnuInfo = nullptr;
    QAction* mnuÜber = nullptr;

    // The online check (mode 1 program version, 2 release-site list): 0 newer on the server,
    // 1 not newer, 2 no usable answer. A usable answer replaces OnlineStand. updateServer is
    // [Brevolux] UpdateServer ("" = none: no check, result 2), lupdao is [Brevolux] LUPDAO.
    int NeueVersionVorhanden(int modus, const QString& updateServer, long lupdao);
    // What the update server reported at the last usable check.
    QString OnlineStand;

protected:
    void closeEvent(QCloseEvent* ereignis) override;

private:
    void SteuerelementeAnlegen();
    void MenüsAnlegen();
    // Switches the list to another view and reloads it.
    void AnsichtZeigen(const QString& ansicht);
    // The key of the list's current row; false when the list has no current row.
    bool AktuellerSchlüssel(qint32& schlüssel) const;
    // Closes every other visible window, modal ones included, so that their exec() returns.
    void AndereFensterSchließen();

    QString m_tag;
    // Form_Load is running its start-up.
    bool m_startLäuft = false;
    bool m_geschlossen = false;
    // The caption shown before a progress run began.
    QString m_statusTag;
};
