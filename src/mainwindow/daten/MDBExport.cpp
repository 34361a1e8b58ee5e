/*
 * Shows the dialog that backs up the database to disks or a folder or brings it back, and runs the
 * two menu commands around it. SicherungsArt must be set before exec: Form_Load reads it to choose
 * the visible frame, cmdok_Click to choose the work, and done sets it back to 0. The copying is
 * left to Datensicherung, which is handed the dialog itself for its feedback. The menu commands
 * release the global Datenbank first, show the dialog and then open the database again and reload
 * the list. Whether a restore succeeded travels through m_zurückgeholt, not through the dialog's
 * result code.
 */
#include "MDBExport.h"

#include "Bedienhelfer.h"
#include "Bedienzeichen.h"
#include "Dateioperationen.h"
#include "Dateitests.h"
#include "Datenbank.h"
#include "Datenbankumbau.h"
#include "FRMMAIN.h"
#include "Fehleranzeige.h"
#include "Hauptfenster.h"
#include "MsgBox.h"
#include "Programmordner.h"
#include "Rueckholangebot.h"
#include "Steuerelemente.h"
#include "Wechsellaufwerk.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The mode travels as a plain int through MDBExportZeigen into SicherungsArt. Form_Load and
// cmdok_Click compare with Sichern only, so any other value is handled as a restore.
constexpr int Sichern = 1;
constexpr int Zurückholen = 2;

// The picture comes from the widget style's standard icons, so no image file has to be supplied.
QLabel* bild(QWidget* eltern, const char* name, QStyle::StandardPixmap art)
{
    auto* label = Steuerelement(new QLabel(eltern), name);
    label->setPixmap(eltern->style()->standardIcon(art).pixmap(48, 48));
    return label;
}

// A folder line with its chooser button.
QHBoxLayout* ordnerzeile(QLineEdit* feld, QToolButton* knopf)
{
    feld->setMinimumWidth(320);
    knopf->setText(QStringLiteral("..."));
    auto* zeile = new QHBoxLayout;
    zeile->addWidget(feld, 1);
    zeile->addWidget(knopf);
    return zeile;
}

QString sicherungsordner()
{
    return Programmordner::VorhandeneDatei(QStringLiteral("Sicher"));
}

} // namespace

MDBExport::MDBExport(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MDBExport"));
    setWindowTitle(QStringLiteral("Datensicherung"));

    // Both frames are always built, whatever the mode; Form_Load later shows one and hides the
    // other.
    fraDatenSichern = Steuerelement(new QFrame(this), "fraDatenSichern");
    fraDatenSichern->setFrameShape(QFrame::StyledPanel);
    Label1 =
        Steuerelement(new QLabel(QStringLiteral("Wie wollen Sie die Datensicherung durchführen?"),
                                 fraDatenSichern),
                      "Label1");
    DiskVerteiler = Steuerelement(
        new QCheckBox(QStringLiteral("Direkt auf Disketten sichern"), fraDatenSichern),
        "DiskVerteiler");
    DiskLabel = Steuerelement(new QLabel(fraDatenSichern), "DiskLabel");
    HDVerteiler = Steuerelement(new QCheckBox(QStringLiteral("In Ordner sichern"), fraDatenSichern),
                                "HDVerteiler");
    DirSicher = Steuerelement(new QLineEdit(fraDatenSichern), "DirSicher");
    cmdDirSicher = Steuerelement(new QToolButton(fraDatenSichern), "cmdDirSicher");
    Image1 = bild(fraDatenSichern, "Image1", QStyle::SP_DriveFDIcon);
    // The picture fills column 0 over rows 0 to 3, and the controls stand below each other in
    // column 1.
    auto* sichern = new QGridLayout(fraDatenSichern);
    sichern->addWidget(Image1, 0, 0, 4, 1, Qt::AlignTop);
    sichern->addWidget(Label1, 0, 1);
    sichern->addWidget(DiskVerteiler, 1, 1);
    sichern->addWidget(DiskLabel, 2, 1);
    sichern->addWidget(HDVerteiler, 3, 1);
    sichern->addLayout(ordnerzeile(DirSicher, cmdDirSicher), 4, 1);

    fraDatenHolen = Steuerelement(new QFrame(this), "fraDatenHolen");
    fraDatenHolen->setFrameShape(QFrame::StyledPanel);
    Label0 = Steuerelement(
        new QLabel(QStringLiteral("Von wo wollen Sie die Daten zurückholen?"), fraDatenHolen),
        "Label0");
    GetDisk = Steuerelement(new QRadioButton(QStringLiteral("Von Diskette(n)"), fraDatenHolen),
                            "GetDisk");
    GetMDBDir = Steuerelement(new QRadioButton(QStringLiteral("Aus dem Ordner"), fraDatenHolen),
                              "GetMDBDir");
    DirGetSave = Steuerelement(new QLineEdit(fraDatenHolen), "DirGetSave");
    cmdDirGetSave = Steuerelement(new QToolButton(fraDatenHolen), "cmdDirGetSave");
    Image0 = bild(fraDatenHolen, "Image0", QStyle::SP_DialogOpenButton);
    auto* holen = new QGridLayout(fraDatenHolen);
    holen->addWidget(Image0, 0, 0, 4, 1, Qt::AlignTop);
    holen->addWidget(Label0, 0, 1);
    holen->addWidget(GetDisk, 1, 1);
    holen->addWidget(GetMDBDir, 2, 1);
    holen->addLayout(ordnerzeile(DirGetSave, cmdDirGetSave), 3, 1);

    cmdok = Steuerelement(new QPushButton(QStringLiteral("OK"), this), "cmdok");
    // Makes Enter start the run.
    cmdok->setDefault(true);
    cmdabbrechen =
        Steuerelement(new QPushButton(QStringLiteral("Abbrechen"), this), "cmdabbrechen");
    StatusLabel = Steuerelement(new QLabel(this), "StatusLabel");
    StatusBar = Steuerelement(new QProgressBar(this), "StatusBar");
    StatusBar->setRange(0, 100);
    StatusBar->setValue(0);

    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(fraDatenSichern);
    spalte->addWidget(fraDatenHolen);
    spalte->addWidget(StatusLabel);
    spalte->addWidget(StatusBar);
    spalte->addLayout(Knopfzeile({cmdok, cmdabbrechen}));

    connect(cmdok, &QPushButton::clicked, this, &MDBExport::cmdok_Click);
    connect(cmdabbrechen, &QPushButton::clicked, this, &MDBExport::cmdabbrechen_Click);
    connect(GetDisk, &QRadioButton::clicked, this, &MDBExport::GetDisk_Click);
    connect(GetMDBDir, &QRadioButton::clicked, this, &MDBExport::GetMDBDir_Click);
    connect(cmdDirSicher, &QToolButton::clicked, this, &MDBExport::DirSicher_Click);
    connect(cmdDirGetSave, &QToolButton::clicked, this, &MDBExport::DirGetSave_Click);
}

// Form_Load runs before the event loop. If it refuses, done is still called although the window
// never appeared, because the cleanup there must happen in this case too.
int MDBExport::exec()
{
    if (!Form_Load()) {
        done(QDialog::Rejected);
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

bool MDBExport::Form_Load()
{
    // Cleared on each start, so a result from an earlier run cannot be reported again.
    m_zurückgeholt = false;
    StatusLabel->clear();
    StatusBar->setValue(0);
    const bool sichern = SicherungsArt == Sichern;
    fraDatenSichern->setVisible(sichern);
    fraDatenHolen->setVisible(!sichern);
    if (sichern) {
        // These are check boxes, not radio buttons, so disks and folder can both be chosen for one
        // backup; disks are only the preset.
        DiskVerteiler->setChecked(true);
        HDVerteiler->setChecked(false);
        const QString stamm = Programmordner::Datenbankdatei();
        // Only a backup needs an existing database file. A restore skips this test and so can
        // start without one.
        if (!DateiExistiert(stamm)) {
            MsgBox(QStringLiteral("Die benötigten Daten sind nicht vorhanden."),
                   vbOKOnly | vbExclamation);
            return false;
        }
        // The first disk count is worked out from the size of the database file alone, before any
        // disk or folder has been chosen.
        Volumenzahl(Datensicherung::DiskettenAnzahl(QFileInfo(stamm).size()).anzahl);
    } else {
        // MDBExportZeigen may be called without the release that the menu commands do first, so
        // the restore lets go of the database itself.
        Datenbank.reset();
        GetDisk->setChecked(true);
        // setChecked does not emit clicked, so the handler is called by hand to grey out the
        // folder line.
        GetDisk_Click();
    }
    // The default backup folder; the restore looks there first too.
    const QString ordner = sicherungsordner();
    // A folder that cannot be made is only logged here: a backup into it, or a restore from
    // it, says why.
    try {
        OrdnerAnlegen(ordner);
    } catch (const Fehler& fehler) {
        FehlerProtokollieren(fehler);
    }
    // Both fields get the path even when the folder could not be made, as the catch above only
    // logs.
    DirSicher->setText(ordner);
    DirGetSave->setText(ordner);
    adjustSize();
    FormZentrieren(this);
    return true;
}

void MDBExport::cmdok_Click()
{
    // A run waits in message boxes and for a second at its end: no second click meanwhile.
    cmdok->setEnabled(false);
    cmdabbrechen->setEnabled(false);
    // Only a backup that ends with something other than Beendet keeps the dialog open for another
    // try. A restore closes it whatever its result, and so does an exception, once it has been
    // shown.
    bool schließen = true;
    try {
        if (SicherungsArt == Sichern) {
            Datensicherung::Sicherungswahl wahl{DiskVerteiler->isChecked(),
                                                HDVerteiler->isChecked(), DirSicher->text()};
            const auto ausgang = Datensicherung::DatenSichern(wahl, WechsellaufwerkHolen(), *this);
            // DatenSichern gets `wahl` as a changeable object, so the boxes are set again from it
            // and show the choice as it stands after the run. This matters when the dialog stays
            // open.
            DiskVerteiler->setChecked(wahl.aufDisketten);
            HDVerteiler->setChecked(wahl.inOrdner);
            schließen = ausgang == Datensicherung::Sicherungsausgang::Beendet;
        } else {
            // A NeuStamm.mdb left from before must not be mixed up with this run's. If there is
            // none, remove merely returns false and the restore goes on.
            QFile::remove(Programmordner::VorhandeneDatei(QStringLiteral("NeuStamm.mdb")));
            Datensicherung::SicherungskopieEntfernen();
            // If this throws, the assignment does not take place and m_zurückgeholt keeps the
            // false from Form_Load.
            m_zurückgeholt = Datensicherung::DatenZurueckholen(
                {GetMDBDir->isChecked(), DirGetSave->text()}, WechsellaufwerkHolen(), *this);
        }
    } catch (const std::exception& fehler) {
        Fehler_anzeigen(fehler, QStringLiteral("cmdok_Click"));
    }
    // Placed after the catch so that the buttons come back after a reported exception as well; a
    // dialog that stays open would otherwise be stuck.
    cmdok->setEnabled(true);
    cmdabbrechen->setEnabled(true);
    if (schließen)
        accept();
}

void MDBExport::cmdabbrechen_Click()
{
    reject();
}

// With disks as the source the folder line has no use, so the field and its chooser are both
// locked. GetMDBDir_Click is the counterpart.
void MDBExport::GetDisk_Click()
{
    DirGetSave->setEnabled(false);
    cmdDirGetSave->setEnabled(false);
}

void MDBExport::GetMDBDir_Click()
{
    DirGetSave->setEnabled(true);
    cmdDirGetSave->setEnabled(true);
}

void MDBExport::DirSicher_Click()
{
    OrdnerWählen(DirSicher);
}

void MDBExport::DirGetSave_Click()
{
    OrdnerWählen(DirGetSave);
}

// Serves both folder fields. The chooser gets the field's present text as its folder, and an empty
// answer leaves that text as it was.
void MDBExport::OrdnerWählen(QLineEdit* feld)
{
    Dateiwahl wahl;
    wahl.verzeichnis = true;
    wahl.titel = QStringLiteral("Ordner wählen");
    wahl.ordner = feld->text();
    const QString ordner = DateiWählen(wahl);
    if (!ordner.isEmpty())
        feld->setText(ordner);
}

// OK, Cancel, closing the window and a refused start all end here, which makes it the one place
// for cleanup. As the mode is 0 afterwards, it has to be set again before another exec.
void MDBExport::done(int ergebnis)
{
    Mauszeiger(0);
    SicherungsArt = 0;
    Datensicherung::SicherungskopieEntfernen();
    QDialog::done(ergebnis);
}

// Expects a percentage, matching the bar's range of 0 to 100.
void MDBExport::Fortschritt(int prozent)
{
    StatusBar->setValue(prozent);
}

void MDBExport::Status(const QString& text)
{
    StatusLabel->setText(text);
}

// The singular is used for exactly 1; a count of 3 gives "- 3 Disketten werden benötigt", and 0
// takes the plural too.
void MDBExport::Volumenzahl(int anzahl)
{
    DiskLabel->setText(anzahl == 1 ? QStringLiteral("- 1 Diskette wird benötigt")
                                   : QStringLiteral("- %1 Disketten werden benötigt").arg(anzahl));
}

bool MDBExportZeigen(int sicherungsArt, QWidget* eltern)
{
    // Without a parent the main window is used. If there is none, or it is not a widget, the cast
    // yields null and the dialog opens without a parent.
    if (!eltern)
        eltern = dynamic_cast<QWidget*>(HauptfensterHolen());
    MDBExport fenster(eltern);
    fenster.SicherungsArt = sicherungsArt;
    fenster.exec();
    // The result of exec is not used, since the dialog also accepts after a restore that failed.
    // The flag outlives done, which does not touch it.
    return fenster.Zurueckgeholt();
}

namespace {

// The menu commands' common steps; `art` is the window's mode.
void sicherungsbefehl(FRMMAIN& hauptfenster, int art)
{
    // Released before the dialog opens, so that the backup or restore does not run while the
    // program holds the database through this object.
    Datenbank.reset();
    MDBExportZeigen(art, &hauptfenster);
    Rückholangebot::Aufruf aufruf;
    // The offered repeat always opens the window in restore mode, even if the command began as a
    // backup, and releases the database again beforehand.
    aufruf.zurückholen = [&] {
        Datenbank.reset();
        MDBExportZeigen(Zurückholen, &hauptfenster);
    };
    aufruf.beendet = [&] { return hauptfenster.Geschlossen(); };
    aufruf.meldungNachNein = true;
    // The steps depend on their order: the database is opened, after a restore command converted,
    // and only then read into the list.
    const bool geöffnet = Rückholangebot::Ausführen(
        [&] {
            StammdatenbankÖffnen();
            if (art != Sichern)
                DatenbankKonvertieren(OffeneDatenbank());
            hauptfenster.Liste_laden();
            return true;
        },
        aufruf);
    // Without an opened database the main window is closed, unless that has already happened in
    // the meantime.
    if (!geöffnet && !hauptfenster.Geschlossen())
        hauptfenster.close();
}

} // namespace

void mnuDExport_Click(FRMMAIN& hauptfenster)
{
    sicherungsbefehl(hauptfenster, Sichern);
}

void mnuDImport_Click(FRMMAIN& hauptfenster)
{
    sicherungsbefehl(hauptfenster, Zurückholen);
}
