/*
 * Shows the stored communication settings in a modal dialog and writes them back on OK. The
 * constructor builds the widgets, connects the signals and only then calls Form_Load, so the
 * couplings between the boxes already act while the stored values are set. cmdok_Click gathers the
 * widgets into a new Werte and saves it. Loading and saving walk Optionsfelder and
 * Kommunikation::Optionen by the same index, so the two must stay in step.
 */
#include "frmKommunikation.h"

#include "Bedienhelfer.h"
#include "Fehlerfalle.h"
#include "Kommunikationsparameter.h"
#include "MsgBox.h"
#include "Steuerelemente.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

frmKommunikation::frmKommunikation(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmKommunikation"));
    setWindowTitle(QStringLiteral("Kommunikationsparameter"));
    setModal(true);

    cmdok = Knopf(this, QStringLiteral("OK"), QStringLiteral("cmdok"));
    cmdok->setDefault(true);
    cmdabbrechen = Knopf(this, QStringLiteral("Abbrechen"), QStringLiteral("cmdabbrechen"));

    auto* rahmen = new QVBoxLayout;
    rahmen->addWidget(AnschlüsseAufbauen());
    rahmen->addWidget(AngabenAufbauen());
    auto* außen = new QHBoxLayout(this);
    // Ties the dialog to the size its layout asks for; the user cannot resize it.
    außen->setSizeConstraint(QLayout::SetFixedSize);
    außen->addLayout(rahmen);
    außen->addLayout(Knopfspalte({cmdok, cmdabbrechen}));

    // Wraps a member handler in an error trap under the given name, for the two handlers that go
    // beyond the dialog's own widgets.
    const auto falle = [this](const char* name, void (frmKommunikation::*handler)()) {
        return Fehlerfalle(QString::fromLatin1(name), [this, handler] { (this->*handler)(); });
    };
    connect(cmdok, &QPushButton::clicked, this, &frmKommunikation::cmdok_Click);
    connect(cmdabbrechen, &QPushButton::clicked, this, &frmKommunikation::cmdabbrechen_Click);
    // The couplings and the club switch follow every change, the loading's too; the real-time
    // write and the club-program rule only what the user does.
    connect(chkClub, &QCheckBox::toggled, this, &frmKommunikation::chkClub_Click);
    connect(chkRinginfoZuord, &QCheckBox::toggled, this, &frmKommunikation::chkRinginfoZuord_Click);
    connect(RinginfoKontrolle, &QCheckBox::toggled, this,
            &frmKommunikation::RinginfoKontrolle_Click);
    // setChecked does not emit clicked, and setCurrentIndex does not emit activated. Using these
    // two signals keeps Form_Load from setting off the immediate write and the club-program rule.
    connect(chkEchtzeit, &QCheckBox::clicked, this,
            falle("chkEchtzeit_Click", &frmKommunikation::chkEchtzeit_Click));
    connect(ClubaCom, &QComboBox::activated, this,
            falle("ClubaCom_Click", &frmKommunikation::ClubaCom_Click));
    // QLineEdit has no signal for gaining the focus, so eventFilter watches for it.
    TimeoutLimit->installEventFilter(this);

    Form_Load();
}

QGroupBox* frmKommunikation::AnschlüsseAufbauen()
{
    fraAnschlüsse =
        Steuerelement(new QGroupBox(QStringLiteral("Anschlüsse"), this), "fraAnschlüsse");
    QWidget* f = fraAnschlüsse;
    PlovaCom = Steuerelement(new QComboBox(f), "PlovaCom");
    chkClub = Steuerelement(new QCheckBox(f), "chkClub");
    ClubaCom = Steuerelement(new QComboBox(f), "ClubaCom");
    chkCA_FU = Steuerelement(new QCheckBox(f), "chkCA_FU");
    TaurisCom = Steuerelement(new QComboBox(f), "TaurisCom");
    UnikonCom = Steuerelement(new QComboBox(f), "UnikonCom");
    auto* unikon = new QLabel(QStringLiteral("Unikon:"), f);
    for (QWidget* verborgen : {static_cast<QWidget*>(unikon), static_cast<QWidget*>(UnikonCom)}) {
        verborgen->hide();
        verborgen->setEnabled(false);
    }

    auto* gitter = new QGridLayout(f);
    gitter->addWidget(new QLabel(QStringLiteral("PLOVA:"), f), 0, 0);
    gitter->addWidget(PlovaCom, 0, 2);
    gitter->addWidget(new QLabel(QStringLiteral("Clubabschlag:"), f), 1, 0);
    gitter->addWidget(chkClub, 1, 1);
    gitter->addWidget(ClubaCom, 1, 2);
    gitter->addWidget(chkCA_FU, 2, 1);
    gitter->addWidget(new QLabel(QStringLiteral("mit Funkuhr"), f), 2, 2);
    gitter->addWidget(new QLabel(QStringLiteral("TauRIS:"), f), 3, 0);
    gitter->addWidget(TaurisCom, 3, 2);
    gitter->addWidget(unikon, 4, 0);
    gitter->addWidget(UnikonCom, 4, 2);
    return fraAnschlüsse;
}

QGroupBox* frmKommunikation::AngabenAufbauen()
{
    fraAngaben = Steuerelement(new QGroupBox(QStringLiteral("Zusätzliche Angaben zu PLOVA"), this),
                               "fraAngaben");
    QWidget* f = fraAngaben;
    // The labels contain umlauts and therefore need fromUtf8; reading them as Latin-1 would garble
    // them.
    const auto schalter = [f](const char* text, const char* name) {
        return Steuerelement(new QCheckBox(QString::fromUtf8(text), f), name);
    };
    TimeoutLimit = Ziffernfeld(f, QStringLiteral("TimeoutLimit"), 3);
    auto* timeout =
        new QLabel(QStringLiteral("Timeout bei Kommunikation:               Sekunden"), f);
    CheckDirekt = schalter("Direkte Kommunikation zum Bediengerät", "CheckDirekt");
    CheckMUX = schalter("Duale Schnittstellenkarte verwenden", "CheckMUX");
    RinginfoKontrolle = schalter("Überprüfung der Züchterkennung (Ringinfo)", "RinginfoKontrolle");
    RinginfoKontrolle->setStyleSheet(QStringLiteral("QCheckBox { color: red; }"));
    chkEchtzeit = schalter("Geräteauslesen in Echtzeitverarbeitung", "chkEchtzeit");
    chkRinginfoZuord = schalter("Ringinformation schreiben beim Zuordnen", "chkRinginfoZuord");
    chkDataSicom = schalter("Abfrage Datenübertragung nach W Datei Export", "chkDataSicom");
    // Both boxes are hidden but stay in Optionsfelder, so their stored values are loaded and
    // written back unchanged instead of being lost on OK.
    CheckMUX->hide();
    chkDataSicom->hide();

    auto* zeilen = new QVBoxLayout(f);
    zeilen->addWidget(Lückenzeile(f, timeout, {TimeoutLimit}, QStringLiteral("000")));
    for (QWidget* w :
         {CheckDirekt, CheckMUX, RinginfoKontrolle, chkEchtzeit, chkRinginfoZuord, chkDataSicom})
        zeilen->addWidget(w);
    return fraAngaben;
}

void frmKommunikation::Form_Load()
{
    using namespace Kommunikationsparameter;
    // The same list fills the boxes and is given to Laden, so the indices it returns fit the
    // entries. Ports 1 and 3 give "COM1" and "COM3", with 1 and 3 as item data.
    const QList<int> ports = Ports();
    for (int n : ports) {
        for (QComboBox* liste : {PlovaCom, TaurisCom, ClubaCom, UnikonCom})
            liste->addItem(QStringLiteral("COM") + QString::number(n), n);
    }
    // Added after the ports and without item data, so it is the last entry of these two lists;
    // ClubaCom_Click relies on that position.
    TaurisCom->addItem(KeinGerätText);
    ClubaCom->addItem(KeinGerätText);

    const Kommunikation::Werte werte = Kommunikation::Lesen();
    const Auswahl auswahl = Laden(ports, werte);
    // Set from code: the club-program rule runs on the user's picks only.
    PlovaCom->setCurrentIndex(auswahl.plova);
    ClubaCom->setCurrentIndex(auswahl.club);
    chkCA_FU->setChecked(werte.klubabschlagFunkuhr);
    TaurisCom->setCurrentIndex(auswahl.tauris);
    chkClub->setChecked(werte.klubabschlag);
    // Called directly because setChecked emits toggled only on a change: the box starts unchecked,
    // and a stored "off" would otherwise leave the club controls enabled.
    chkClub_Click();
    UnikonCom->setCurrentIndex(auswahl.unikon);
    TimeoutLimit->setText(auswahl.timeout);
    // In this order, with the couplings: a stored writing of ring information checks the fancier
    // check too.
    for (size_t i = 0; i < Kommunikation::Optionen.size(); ++i)
        Optionsfelder()[i]->setChecked(werte.*Kommunikation::Optionen[i]);
}

void frmKommunikation::showEvent(QShowEvent* ereignis)
{
    QDialog::showEvent(ereignis);
    FormZentrieren(this);
}

bool frmKommunikation::eventFilter(QObject* objekt, QEvent* ereignis)
{
    // Only looks at the event and passes it on to the base class, so the box still handles its
    // focus as usual.
    if (objekt == TimeoutLimit && ereignis->type() == QEvent::FocusIn)
        TimeoutLimit_GotFocus();
    return QDialog::eventFilter(objekt, ereignis);
}

void frmKommunikation::TimeoutLimit_GotFocus()
{
    // At once for keys typed right away, and again after a click has placed the cursor.
    TextMarkieren(TimeoutLimit);
    // Runs when control is back in the event loop, after the mouse press that brought the focus.
    // With TimeoutLimit as context, the call is dropped if the box is destroyed first.
    QTimer::singleShot(0, TimeoutLimit, [this] { TextMarkieren(TimeoutLimit); });
}

void frmKommunikation::cmdok_Click()
{
    using namespace Kommunikationsparameter;
    // Checked before anything is collected, so a refused time-out leaves every stored setting as
    // it was.
    const std::optional<qint32> timeout = Timeout(TimeoutLimit->text());
    if (!timeout) {
        TimeoutLimit->setText(QStringLiteral("0"));
        MsgBox(TimeoutMeldung, vbOKOnly | vbExclamation, TimeoutTitel);
        TimeoutLimit->setFocus();
        TextMarkieren(TimeoutLimit);
        return;
    }
    // If saving throws, accept is not reached and the dialog stays open with the user's entries.
    MitFehlerfalle(QStringLiteral("cmdOK_click"), [&] {
        // Starts from the defaults and not from the loaded values: a field added to Werte but not
        // set here reaches Speichern with its default.
        Kommunikation::Werte werte;
        // The port number comes from the item data, not from the position. Without a selection the
        // data is invalid and converts to 0.
        werte.plovaCOM = PlovaCom->currentData().toInt();
        // The club and TauRIS lists also offer the entry without a port, so their choice goes
        // through GewählteZahl and is stored as text.
        werte.clubaCOM = Kommunikation::Porttext(GewählteZahl(ClubaCom));
        werte.klubabschlag = chkClub->isChecked();
        werte.klubabschlagFunkuhr = chkCA_FU->isChecked();
        werte.taurisCOM = Kommunikation::Porttext(GewählteZahl(TaurisCom));
        // Stored as a position counted from 1: the first entry gives 1, and no selection (index
        // -1) gives 0.
        werte.unikonCOM = UnikonCom->currentIndex() + 1;
        werte.plovaTimeout = *timeout;
        for (size_t i = 0; i < Kommunikation::Optionen.size(); ++i)
            werte.*Kommunikation::Optionen[i] = Optionsfelder()[i]->isChecked();
        Speichern(werte);
        accept();
    });
}

void frmKommunikation::cmdabbrechen_Click()
{
    reject();
}

void frmKommunikation::chkClub_Click()
{
    // Disabling keeps the values, and cmdok_Click reads both controls whether or not they are
    // enabled, so the club port survives switching club striking off.
    ClubaCom->setEnabled(chkClub->isChecked());
    chkCA_FU->setEnabled(chkClub->isChecked());
}

void frmKommunikation::chkEchtzeit_Click()
{
    Kommunikationsparameter::EchtzeitSpeichern(chkEchtzeit->isChecked());
}

void frmKommunikation::chkRinginfoZuord_Click()
{
    // Together with RinginfoKontrolle_Click this rules out one combination: writing on with the
    // check off. The two cannot call each other endlessly, since each acts on one direction only
    // and setChecked emits nothing without a change.
    if (chkRinginfoZuord->isChecked())
        RinginfoKontrolle->setChecked(true);
}

void frmKommunikation::RinginfoKontrolle_Click()
{
    // Checking this box leaves the writing box alone, so the check can be used without the
    // writing.
    if (!RinginfoKontrolle->isChecked())
        chkRinginfoZuord->setChecked(false);
}

void frmKommunikation::ClubaCom_Click()
{
    // The last entry is the one without a device. When the rule does not keep the pick, the list
    // falls back to that entry; setting it from code emits no activated, so the rule does not run
    // again.
    const bool keinGerät = ClubaCom->currentIndex() == ClubaCom->count() - 1;
    if (!Kommunikationsparameter::ClubeintragBehalten(keinGerät))
        ClubaCom->setCurrentIndex(ClubaCom->count() - 1);
}

void KommunikationBearbeiten()
{
    // The result of exec is ignored because the dialog has already saved its settings itself.
    frmKommunikation dialog;
    dialog.exec();
}
