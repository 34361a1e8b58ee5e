#pragma once

#include "Datensicherung.h"

#include <QDialog>

class FRMMAIN;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;

// "Datensicherung": saves "Stamm.mdb" as backup volumes on removable media and/or in a folder
// (SicherungsArt 1), or restores it from them (any other mode). The database is closed while
// the window is open; whoever showed it reopens it. The runs themselves are Datensicherung's.
class MDBExport : public QDialog, private Datensicherung::Sicherungsanzeige
{
    Q_OBJECT

public:
    explicit MDBExport(QWidget* parent = nullptr);

    // 1 backup, every other value restore; set by the caller before each showing, 0 once the
    // window has closed.
    int SicherungsArt = 0;

    // Form_Load, then the modal window, unless Form_Load closed it at once.
    int exec() override;
    // True when the last restore put its file in the place of "Stamm.mdb".
    bool Zurueckgeholt() const { return m_zurückgeholt; }

    void cmdok_Click();
    void cmdabbrechen_Click();
    void GetDisk_Click();
    void GetMDBDir_Click();
    // The folder choosers in the place of the drive and folder lists.
    void DirSicher_Click();
    void DirGetSave_Click();

    QFrame* fraDatenSichern = nullptr;
    QLabel* Label1 = nullptr;
    QCheckBox* DiskVerteiler = nullptr;
    QLabel* DiskLabel = nullptr;
    QCheckBox* HDVerteiler = nullptr;
    QLineEdit* DirSicher = nullptr;
    QToolButton* cmdDirSicher = nullptr;
    QLabel* Image1 = nullptr;

    QFrame* fraDatenHolen = nullptr;
    QLabel* Label0 = nullptr;
    QRadioButton* GetDisk = nullptr;
    QRadioButton* GetMDBDir = nullptr;
    QLineEdit* DirGetSave = nullptr;
    QToolButton* cmdDirGetSave = nullptr;
    QLabel* Image0 = nullptr;

    QPushButton* cmdok = nullptr;
    QPushButton* cmdabbrechen = nullptr;
    QLabel* StatusLabel = nullptr;
    QProgressBar* StatusBar = nullptr;

protected:
    // Every way of closing: Form_QueryUnload and Form_Unload.
    void done(int ergebnis) override;

private:
    // False when the window closes at once (backup without "Stamm.mdb").
    bool Form_Load();
    void OrdnerWählen(QLineEdit* feld);

    void Fortschritt(int prozent) override;
    void Status(const QString& text) override;
    void Volumenzahl(int anzahl) override;

    bool m_zurückgeholt = false;
};

// Shows MDBExport modally in the mode (1 backup, 2 restore) above `eltern` (null: the main
// window); true when a restore replaced "Stamm.mdb".
bool MDBExportZeigen(int sicherungsArt, QWidget* eltern = nullptr);

// "Daten&sicherung..." (Ctrl+S): closes the database, shows the backup window, reopens
// "Stamm.mdb" and reloads the main list. A database that does not open then (3049) offers the
// restore (Rückholangebot); refused, asked twice already, or any other error: the start-up's
// error message and the main window closes, which ends the program.
void mnuDExport_Click(FRMMAIN& hauptfenster);

// "Daten &zurückholen..." (Ctrl+H): the same with the restore window, and the schema upgrade
// of the reopened database before the main list is reloaded.
void mnuDImport_Click(FRMMAIN& hauptfenster);
