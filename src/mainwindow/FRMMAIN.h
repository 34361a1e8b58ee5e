#pragma once

#include "Hauptfenster.h"
#include "Listenbedienung.h"
#include "Loeschbefehle.h"
#include "SerielleSchnittstelle.h"

#include <QIcon>
#include <QMainWindow>
#include <QSet>
#include <array>
#include <functional>
#include <memory>

class Aslisteneinstellungen;
class frmEZLesen;
class frmLesen;
class QAction;
class QComboBox;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;

// The main window: the main list in its views with the button bar under it, the menus with
// every command of the program, the progress bar and the status line; its load handler runs
// the start-up and closing it ends the program.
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
    // "PLOVA-Support": starts the remote-support tool (Hilfsprogramme::Fernwartung) and does not
    // wait for it; a missing or failing tool gives a message.
    void mnuSupportExe_Click();
    // The Zarvex clock's update instructions (updateinfozv), modal on this window; returns when
    // they are closed. No command calls it.
    void UpdateInfoZeigen();
    // Starts the Zarvex clock's download tool (Hilfsprogramme::ZarvexDownload) as "PLOVA-Support"
    // starts its tool. No command calls it.
    void DownloadToolStarten();

    void Lauf(int prozent, const QString& text = {}) override;
    void Liste_laden() override;
    QString Tag() const override { return m_tag; }
    void TagSetzen(const QString& tag) override { m_tag = tag; }
    std::optional<qint32> AktuellerSchlüssel() const override;
    QList<qint32> MarkierteSchlüssel() const override;
    QString AktuelleZeile() const override;
    QString StatusText() const override;
    void StatusTextSetzen(const QString& text) override;
    bool Freigegeben() const override { return isEnabled(); }
    void FreigegebenSetzen(bool freigegeben) override { setEnabled(freigegeben); }
    void LaufbalkeTextSetzen(const QString& text) override;
    void LaufbalkeFüllartSetzen(int füllart) override;
    void LaufbalkeProzentanzeigeSetzen(bool zeigen) override;
    void LaufbalkeProzentSetzen(int prozent) override;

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
    // "Nur &Jungtauben bearbeiten": the check mark turned, stored in the ini; the pigeon view
    // reloads.
    void mnuJungtauben_Click();
    // "RV-&Stammdaten" of the import menu: the association file read; the list reloads.
    void mnuImportS_Click();
    // "&Taubendaten" of the import menu: the pigeon file read; the list reloads.
    void mnuImportT_Click();
    // "&Auflaßorte" of the import menu: the release-site file read; the list reloads when it
    // shows the release sites.
    void mnuImportA_Click();
    // "Reiseplan" of the import menu: the race schedule replaced by the file's; the list
    // reloads in every view.
    void mnuImpReiseplan_Click();
    // "&Flugdaten / &Exportieren": in the race schedule the current row's race (else a
    // notice), in the views "FZ" and "FT" the race they show, exported as flight-data files.
    void mnuExportW_Click();
    // "&Flugdaten / &Importieren": in the race schedule the current row's race (else a notice,
    // before the file dialog), in other views the current race; a flight-data file W chosen and
    // imported into it (ImportW), then the list reloads with that race selected. Errors show
    // under 'mnuFImport'.
    void mnuImportW_Click();
    // "Fernabschlagimport": the remote-strike window, modal, told whether the list shows the
    // race schedule and which race it has selected.
    void mnuImpFernabschlag_Click();
    // "Tauben zusammenführen" (view "T"): the marked pigeons to another fancier (frmTAZU);
    // nothing without a marked row.
    void mnutbzusammenführen_Click();

    // The buttons' captions and pictures for the view, and the menu entries that depend on it.
    void Schaltflächen_setzen();
    // Button `index` (0 to 5) of the view; the list takes the focus afterwards.
    void Cmd_Click(int index);
    // The list's current row changed: the entries and buttons that depend on the row.
    void Liste_Click();
    void Liste_DblClick();
    // Handle the list's keys and mouse presses; true when the key is consumed.
    bool Liste_KeyDown(QKeyEvent* taste);
    bool Liste_KeyUp(QKeyEvent* taste);
    void Liste_MouseDown();

    // New record of the view's kind through its data dialog; in view "VZ" a club (`verein`)
    // or a fancier. The list is reloaded with the saved record selected.
    void Neu(bool verein = true);
    // After a window of its own has closed and at the end of the start: the list's current row
    // is the one it highlights (the marked row; none when no row is marked), the list has the
    // focus, and the main window becomes active unless another shown window of the program is,
    // so that keys act on what the clerk sees.
    void ListeFokussieren();
    // Edits the record of the current row through its data dialog.
    void Bearbeiten();
    // View "FZ": a fancier picked from the master data joins the current race, then his
    // flight-data dialog; the list is reloaded with him selected.
    void ZüchterHinzufügen();
    // View "FT": a picked pigeon of the current fancier joins the current race, within the
    // pigeons he set and the race type's age rule, then its flight-data dialog.
    void TaubeHinzufügen();
    // View "T": the picked pigeon's row becomes the current one and is marked.
    void Taubensuche();
    // Deletes the marked rows or the current row of the view, after its question.
    void mnuLöschen();

    // Removes the electronic ring of the marked pigeons of view "T" (of the current one when
    // fewer than two are marked); the lines are rewritten in place, no reload.
    void RingLöschen();
    // "Ringinformation &lesen": reads the block of the ring on the antenna and says what it
    // holds.
    void mnuRingLesen_Click();
    // "&Ring beschreiben": writes the identification of fancier AktZüchterID into the ring on
    // the antenna after reading what it holds; in view "T" the list is reloaded with the same
    // line selected.
    void mnuRingBeschreiben_Click();
    // Assigns the ring that the control unit read to the pigeon of the current line of view
    // "T", with the ring's information checked or written as the settings say; other holders
    // are asked about. Refuses a second start while one runs (ZuordnungLaeuft).
    void Ring_zuordnen();
    // The hidden key of view "T": erases the block of the ring on the antenna.
    void RingAufAntenneLöschen();
    // "Alle Flüge Zurücksetzen": the flight data of every race gone, the release dates moved
    // into this year. Only on the whole race schedule marked.
    void mnuAlleFluegeZurücksetzen_Click();
    // "Alle Tauben &löschen": every pigeon, or every young bird with the young-birds option.
    void mnuAlleTaubenLöschen_Click();
    // "Taubenstammdaten aktualisieren (Flug 99 auslesen)": the pigeons of each fancier in race
    // 99 that are not basketed there are deleted.
    void mnuFlug99_Click();
    // "&Unberingte Tauben löschen": the current fancier's pigeons without an electronic ring.
    void mnuUnberingteLöschen_Click();
    // "Flug &zurücksetzen": the flight data of one race.
    void mnuZurücksetzen_Click();
    // "Flug &berechnen": evaluates the race chosen in the race schedule (in another view, and
    // from the real-time reading window, AktFlugnummer) and shows the prize list, then the
    // fancier summary and, when wanted, the fancier sheets. From the real-time reading window
    // it asks nothing and ends after the prize list.
    void mnuBerechnen_Click();
    // "&Verrechnung": the evaluation parameters dialog, modal.
    void mnuVerrechnungsparameter_Click();
    // "&Einsatzlisten drucken", `Index` 0 "&Alle Tauben", 1 "&Jungtauben": the basketing list
    // of the fancier of the current row in view "VZ" (who becomes AktZüchterID), elsewhere of
    // AktZüchterID.
    void mnuEinsatzlisteDrucken_Click(int Index);
    // "Rin&gliste drucken", entry `index` (0 all pigeons, 1 old birds and yearlings, 2 young
    // birds): the ring list of the fancier of the current row in view "VZ" (who becomes
    // AktZüchterID), elsewhere of AktZüchterID.
    void mnuRinglisteDrucken_Click(int index);
    // "Korrekt&urliste drucken": the correction lists of the marked fanciers of the own clubs
    // in view "VZ" (the current row is marked when none is), the young birds only while
    // mnuJungtauben is ticked; in other views none is marked.
    void mnuKorrekturliste_Click();
    // "AS-Punkt Auswertung" (view "F"): the ace-list settings, the flight picker with several
    // races, then the pigeon list, the fancier list by ace points and the fancier list by
    // prizes over the chosen races, each in the preview before the next is built. Nothing on
    // an empty race schedule; a cancel in the picker deletes the ace-point pages only.
    void mnuAspunktBerechnung_Click();
    // "&Tabelle rekonstruieren" (F3, view "VZ"): the fancier and his pigeons rebuilt from the
    // connected TauRIS terminal or, when none answers, control unit; the list then shows him.
    void mnuRekonstruieren_Click();
    // "&Züchterdaten schreiben (PLOVA)": the fancier of the current row into the connected
    // control unit; nothing without a current row.
    void mnuZüchterdaten_Click();
    // "Tabelle &schreiben" (F6): the assignment table of the fancier of the current row of
    // view "VZ" into the connected TauRIS terminal (the marked fanciers) or, when none
    // answers, into his control unit; a foreign fancier is refused unless Kestrum.
    void mnuSchreiben_Click();
    // "Züchterdaten + Tabelle schreiben" (Ctrl+F5, only with Kestrum): the fancier's data
    // without the owner question, then his table once all four fields went in.
    void mnuZTSchreiben_Click();
    // "Einsatzliste (Clubabschlag)": starts the club-striking program for the user's own work
    // (mode "Normal"). Its waits serve events: a second start meanwhile is refused.
    void mnuEinsatzClub_Click();
    // "Ge&heimzahl ändern (PLOVA)": a new PIN for the connected control unit.
    void mnuGeheimzahl_Click();
    // "Reiseplan&orte schreiben (PLOVA)" (view "F"): the sites of the marked races into the
    // connected control unit or clock (Reiseplanorte::OrteSchreiben).
    void mnuOrteSchreiben_Click();
    // "Reiseplanorte löschen (PLOVA)" (view "F"): the sites the device holds deleted.
    void mnuOrteLöschen_Click();
    // "&Geräte auslesen": refused on an empty race schedule in view "F"; the flight details
    // (with the position of the one selected race in view "F"), then the real-time window or
    // the collecting window as `Echtzeit` says, with the young-birds option as it stands; the
    // list reloaded afterwards unless it shows the race schedule.
    void mnuLesen_Click();

    // The program's one serial control, registered for the lower layers (CommHolen) for the
    // window's lifetime.
    SerielleSchnittstelle Comm;
    // A ring assignment is running.
    bool ZuordnungLaeuft = false;

    // The main list: one row of fixed-width text per record, its key as item data (Qt::UserRole).
    QListWidget* Liste = nullptr;
    // The main list's tag: the code of the view it shows ("F" the race schedule).
    QString ListeTag;
    QFrame* Ramen = nullptr;
    // Around the list; its caption names the view.
    QGroupBox* Frame = nullptr;
    // Column headings of the view and of the nomination sums.
    QLabel* Überschrift = nullptr;
    QLabel* OptionalÜberschrift = nullptr;
    QComboBox* cmbOptional = nullptr;
    QProgressBar* Laufbalke = nullptr;
    QLabel* StatusBar = nullptr;
    // The button bar under the list.
    std::array<QPushButton*, 6> Cmd{};

    QMenu* mnuStammdaten = nullptr;
    QAction* mnuVZ = nullptr;
    QAction* mnuTauben = nullptr;
    QAction* mnuO = nullptr;
    QMenu* mnuImport = nullptr;
    QAction* mnuImportS = nullptr;
    QAction* mnuImportT = nullptr;
    QAction* mnuImportA = nullptr;
    QAction* mnuImpReiseplan = nullptr;
    QAction* mnuVorte = nullptr;
    QMenu* mnuExport = nullptr;
    QAction* mnuExportS = nullptr;
    QAction* mnuExportT = nullptr;
    QAction* mnuExportA = nullptr;
    QAction* mnuExpReiseplan = nullptr;
    QAction* mnuUnberingteLöschen = nullptr;
    // Ticked: the lists and commands take only this year's young birds.
    QAction* mnuJungtauben = nullptr;
    QAction* mnutbzusammenführen = nullptr;
    QAction* mnuFlug99 = nullptr;
    QAction* mnuAlleTaubenLöschen = nullptr;
    QAction* mnuReorg = nullptr;
    QAction* mnuDExport = nullptr;
    QAction* mnuDImport = nullptr;
    QAction* mnuBeenden = nullptr;

    QMenu* mnuKommunikation = nullptr;
    QAction* mnuRekonstruieren = nullptr;
    QAction* mnuZüchterdaten = nullptr;
    QAction* mnuZTSchreiben = nullptr;
    QAction* mnuSchreiben = nullptr;
    QAction* mnuLesen = nullptr;
    QAction* mnuGeheimzahl = nullptr;
    QAction* mnuOrteSchreiben = nullptr;
    QAction* mnuOrteLöschen = nullptr;
    QAction* mnuRingBeschreiben = nullptr;
    QAction* mnuRingLesen = nullptr;

    QMenu* mnuFlugdaten = nullptr;
    QAction* mnuReiseplan = nullptr;
    QAction* mnuFlugleiter = nullptr;
    QAction* mnuFZ = nullptr;
    QAction* mnuFT = nullptr;
    QAction* mnuBerechnen = nullptr;
    QAction* mnuZurücksetzen = nullptr;
    QAction* mnuAlleFluegeZurücksetzen = nullptr;
    QAction* mnuImportW = nullptr;
    QAction* mnuExportW = nullptr;
    QAction* mnuImpFernabschlag = nullptr;
    QAction* mnuEinsatzClub = nullptr;

    QMenu* mnuAnsicht = nullptr;

    QMenu* mnuExtras = nullptr;
    QMenu* mnuRingliste = nullptr;
    std::array<QAction*, 3> mnuRinglisteDrucken{};
    QMenu* mnuEinsatzlisten = nullptr;
    std::array<QAction*, 2> mnuEinsatzlisteDrucken{};
    QAction* mnuKorrekturliste = nullptr;
    QAction* mnuZüchterliste = nullptr;
    QAction* mnuZüchterkoordinatenDrucken = nullptr;
    QAction* mnuReiseplanDrucken = nullptr;
    QAction* mnuAuflaßorteDrucken = nullptr;
    QAction* mnuVorschau = nullptr;
    QAction* mnuZL = nullptr;
    QAction* mnuZZ = nullptr;
    QAction* mnuDrucker = nullptr;
    QAction* mnuReparieren = nullptr;
    QAction* mnuExportList = nullptr;
    QAction* mnuAspunktBerechnung = nullptr;

    QMenu* mnuOptionen = nullptr;
    QAction* mnuComParameter = nullptr;
    QAction* mnuVerrechnungsparameter = nullptr;
    QAction* mnuBenennungsparameter = nullptr;
    QAction* mnuGeldspielsätze = nullptr;
    QAction* mnuRV = nullptr;

    QMenu* mnuInfo = nullptr;
    QAction* mnuÜber = nullptr;
    QAction* mnuSupportExe = nullptr;

    // The online check (mode 1 program version, 2 release-site list): 0 newer on the server,
    // 1 not newer, 2 no usable answer. A usable answer replaces OnlineStand. updateServer is
    // [Brevolux] UpdateServer ("" = none: no check, result 2), lupdao is [Brevolux] LUPDAO.
    int NeueVersionVorhanden(int modus, const QString& updateServer, long lupdao);
    // What the update server reported at the last usable check.
    QString OnlineStand;

    // False for a menu entry whose command is not part of the program yet: such an entry
    // stays disabled whatever the view.
    bool HatBefehl(const QAction* eintrag) const { return !m_ohneBefehl.contains(eintrag); }
    // False for a command of the buttons and keys that is not part of the program yet in the
    // current view (its dialog is missing); its buttons stay disabled.
    bool Verfügbar(Befehl befehl) const;

protected:
    void closeEvent(QCloseEvent* ereignis) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void SteuerelementeAnlegen();
    void MenüsAnlegen();
    void StammdatenmenüAnlegen();
    void KommunikationsmenüAnlegen();
    void FlugdatenmenüAnlegen();
    void ExtrasmenüAnlegen();
    void OptionenUndInfoAnlegen();
    // A menu entry with the object name that tests find it by; its command runs under the error
    // trap of the handler "<name>_Click". Without `befehl` its command is not part of the
    // program yet, and the entry stays disabled.
    QAction* Eintrag(QMenu* menü, const char* name, const QString& text,
                     const std::function<void()>& befehl, const QKeySequence& kürzel = {});
    QAction* Eintrag(QMenu* menü, const char* name, const QString& text,
                     const QKeySequence& kürzel = {});
    QMenu* Untermenü(QMenu* menü, const char* name, const QString& text);
    // Enables the entry when `an` and its command exists.
    void Freigeben(QAction* eintrag, bool an);
    void SchaltflächeFreigeben(int index, bool an);
    void Ausführen(Befehl befehl);
    // What the delete commands read of the list.
    Listenauszug Auszug() const;
    // The race to evaluate: in the race schedule the current row's race into AktFlugnummer,
    // without one a notice and false; elsewhere, and from the real-time window, AktFlugnummer.
    bool BerechnungsflugWählen();
    // Applies what a delete leaves: the selection key and the reload.
    void Löschfolgen(const Löschfolge& folge);
    void Flugleiterlöschen();
    // [Brevolux] Kestrum "1": the combined write command is offered in view "VZ".
    static bool Kestrum();
    // In the race schedule: the current row's race becomes AktFlugnummer; without a current
    // row the notice `hinweis` and false.
    bool FlugWählen(const QString& hinweis = QStringLiteral("Wählen Sie erst einen Flug aus."));
    // The same race without making it current: nothing after the notice.
    std::optional<quint8> GewählterFlug(const QString& hinweis);
    // The fancier of a list printed for one fancier: in view "VZ" the current row's, who becomes
    // AktZüchterID (false without a current row); elsewhere AktZüchterID.
    bool ListenzüchterWählen();
    // Switches the list to another view and reloads it.
    void AnsichtZeigen(const QString& ansicht);
    // Closes every other visible window, modal ones included, so that their exec() returns.
    void AndereFensterSchließen();
    // Gives the progress bar its value and shows or hides its percentage, without painting it
    // at once.
    void BalkenSetzen(int wert, bool mitProzent);
    // Shows the bar's text and fill as caption, fill and percentage display say.
    void BalkenZeigen();

    QString m_tag;
    QSet<const QAction*> m_ohneBefehl;
    // The ace-list settings dialog, kept for the program's run.
    std::unique_ptr<Aslisteneinstellungen> m_aslisteneinstellungen;
    // The collecting and the real-time reading window, one object each for the program's run.
    std::unique_ptr<frmLesen> m_lesen;
    std::unique_ptr<frmEZLesen> m_ezLesen;
    // Buttons 2 and 3 as the last change of the current row left them: off on the foreign
    // fanciers' heading and blank rows of view "VZ".
    bool m_zeilenknöpfe = true;
    // Form_Load is running its start-up.
    bool m_startLäuft = false;
    // The menu's start of the club-striking program is running.
    bool m_clubprogrammStartLäuft = false;
    bool m_geschlossen = false;
    // The caption shown before a progress run began.
    QString m_statusTag;
    // The buttons' icons, by Schaltbild.
    QList<QIcon> m_bilder;
    // When Lauf last painted the bar (Zeitdienst::Takt).
    std::optional<qint64> m_gemalt;
    // The progress bar's caption, fill (0 none, 1 from the left) and percentage display.
    QString m_balkentext;
    int m_füllart = 1;
    bool m_prozentanzeige = false;
};
