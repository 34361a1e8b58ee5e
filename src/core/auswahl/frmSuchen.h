#pragma once

#include "Suchabfragen.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The program's one pick dialog: a fancier, a pigeon or a release site out of a list.
//
// A caller makes one on the stack for each pick, sets `Tag` to the mode, for "Z", "O" and
// "OVID" adds the lines (ZeilenHinzufügen), may resize the dialog and move its controls (it
// lays out nothing again), empties the slot it will read and calls exec(). Afterwards:
//   "Z"    AktZüchterID = the line's ID (-1 cancelled), FRMMAIN.Tag = the fancier text;
//   "T"    SuchErgebnisID = the pigeon's ID (-1 cancelled), FRMMAIN.Tag = the whole line;
//   "ST"   as "T";
//   "O"    FRMMAIN.Tag = the line's ID in decimal (untouched when cancelled);
//   "OVID" OrtTagSetzen gets the line's ID in decimal (not called when cancelled).
// Cancelling sets AktZüchterID (mode "Z") or SuchErgebnisID (every other mode) to -1 and
// never touches a tag. FRMMAIN.Tag is the registered main window's tag (Hauptfenster.h).
class frmSuchen : public QDialog
{
    Q_OBJECT

public:
    explicit frmSuchen(QWidget* parent = nullptr);

    // The mode: "Z", "T", "ST", "O" or "OVID"; any other text shows no mode.
    QString Tag;
    // Mode "T", the age restriction: "" every pigeon of the fancier AktZüchterID, "J" only
    // this year's young birds, any other text (the caller uses "H") only older birds.
    QString ListeTag;
    // Mode "ST": only this year's young birds (the main window's young-birds option).
    bool NurJungtauben = false;
    // Mode "T": what cmdNeu runs, the main window's new-record command; without it cmdNeu
    // is disabled.
    std::function<void()> NeuBefehl;
    // Mode "OVID": the release-site dialog's own tag, written on OK.
    std::function<void(const QString& id)> OrtTagSetzen;

    // Lines of the caller's list (modes "Z", "O", "OVID") with their records' IDs, at the end;
    // thousands at once are added in one go.
    void ZeilenHinzufügen(const QList<Suchzeile>& zeilen);
    void ZeileHinzufügen(const QString& text, qint32 id);

    QLabel* Label = nullptr;
    QLineEdit* SuchText = nullptr;
    // One line per record, its ID as item data (Qt::UserRole).
    QListWidget* Liste = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdAbbrechen = nullptr;
    QPushButton* cmdNeu = nullptr;
    QPushButton* cmdAlle = nullptr;
    // A legend under the list; hidden unless a caller shows it.
    QLabel* lblzerti = nullptr;

    // Centres the dialog and shows the mode's caption and prompt (and in mode "T" its two
    // further buttons); runs each time the dialog becomes the active window.
    void Form_Activate();
    // Positions the list or queries the pigeons for the search text.
    void SuchText_Change();
    void cmdOK_Click();
    void cmdNeu_Click();
    void cmdAlle_Click();
    // Cancel: also Escape, cmdAbbrechen and the close box.
    void reject() override;

protected:
    bool event(QEvent* ereignis) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    // The first line containing `text` (within its first `breite` characters, all for -1),
    // without regard to case, becomes the selected line.
    void Positionieren(const QString& text, qsizetype breite);
    void TaubenSuchen(const QString& text);
    bool Taubenmodus() const;
};
