/*
 * Adds or edits one race manager, or lets the user pick one, in a single dialog steered by the
 * text in Tag. The constructor builds every control, and Form_Activate() then hides, shows and
 * fills them for the mode. OK leads either to the pick, which overwrites Tag with the result, or
 * through the checks to Speichern(). The mode is read from Tag afresh at each question, so in pick
 * mode it lasts only until the result is written. The two functions at the end run the dialog for
 * its callers.
 */
#include "frmfleiter.h"

#include "Datenbank.h"
#include "Fehler.h"
#include "Fehleranzeige.h"
#include "Fehlerfalle.h"
#include "Fehlernummern.h"
#include "Flugleiter.h"
#include "Hauptfenster.h"
#include "MsgBox.h"
#include "Steuerelemente.h"
#include "Zeitdienst.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Both words share Tag with the real result. A number of the form NNN-YYYY can equal neither, so
// FlugleiterWählen() can sort them out by comparison.
const QString auswahl = QStringLiteral("auswahl");
const QString abgebrochen = QStringLiteral("!Abbrechen!");

QLabel* Beschriftung(QWidget* eltern, const QString& text, const char* name)
{
    return Steuerelement(new QLabel(text, eltern), name);
}

void ListeNeuLaden()
{
    // Without a main window there is no list to reload, and the call does nothing.
    if (Hauptfenster* fenster = HauptfensterHolen())
        fenster->Liste_laden();
}

} // namespace

frmfleiter::frmfleiter(const QString& tag, QWidget* parent) : Datenmaske(parent), Tag(tag)
{
    setObjectName(QStringLiteral("frmfleiter"));
    setWindowTitle(QStringLiteral("Flugleiter"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    lblFLinfo =
        Beschriftung(this, QStringLiteral("Bitte wählen Sie den Flugleiter aus:"), "lblFLinfo");
    cmbfg = Steuerelement(new QComboBox(this), "cmbfg");
    lblNummer = Beschriftung(this, QStringLiteral("Nummer:"), "lblNummer");
    txtnummer = Ziffernfeld(this, QStringLiteral("txtnummer"), 3);
    lblstrich = Beschriftung(this, QStringLiteral("-"), "lblstrich");
    txtLjahr = Ziffernfeld(this, QStringLiteral("txtLjahr"), 4);
    lblname = Beschriftung(this, QStringLiteral("Name:"), "lblname");
    txtname = Textfeld(this, QStringLiteral("txtname"), 20);
    cmdOK = Knopf(this, QStringLiteral("OK"), QStringLiteral("cmdOK"));
    cmdAbbrechen = Knopf(this, QStringLiteral("Abbrechen"), QStringLiteral("cmdAbbrechen"));
    connect(cmdOK, &QPushButton::clicked, this, &frmfleiter::cmdOK_Click);
    connect(cmdAbbrechen, &QPushButton::clicked, this, &frmfleiter::reject);

    auto* felder = new QGridLayout;
    felder->addWidget(lblFLinfo, 0, 0, 1, 4);
    felder->addWidget(cmbfg, 1, 0, 1, 4);
    felder->addWidget(lblNummer, 2, 0);
    felder->addWidget(txtnummer, 2, 1);
    felder->addWidget(lblstrich, 2, 2);
    felder->addWidget(txtLjahr, 2, 3);
    felder->addWidget(lblname, 3, 0);
    felder->addWidget(txtname, 3, 1, 1, 3);
    auto* außen = new QVBoxLayout(this);
    außen->setSizeConstraint(QLayout::SetFixedSize);
    außen->addLayout(felder);
    außen->addLayout(Knopfzeile({cmdOK, cmdAbbrechen}));
    TabreihenfolgeSetzen({txtnummer, txtLjahr, txtname, cmdOK, cmdAbbrechen, cmbfg});

    // Needs Tag and all controls in place, hence the last step. The m_id it leaves behind decides
    // in exec() whether the dialog opens at all.
    Form_Activate();
}

bool frmfleiter::Auswahlmodus() const
{
    return Tag == auswahl;
}

bool frmfleiter::Neumodus() const
{
    return Tag == QLatin1String("new");
}

void frmfleiter::Form_Activate()
{
    for (QWidget* w : std::initializer_list<QWidget*>{lblFLinfo, cmbfg})
        w->setVisible(Auswahlmodus());
    if (Neumodus()) {
        txtnummer->setFocus();
        return;
    }
    MitFehlerfalle(QStringLiteral("Form_Activate"), [this] {
        Datenbankverbindung& db = OffeneDatenbank();
        if (!Auswahlmodus()) {
            bool zahl = false;
            // A tag that is no number is treated like an ID without a row: m_id stays empty.
            const qint32 id = Tag.toInt(&zahl);
            const std::optional<Flugleiter::Eintrag> eintrag =
                zahl ? Flugleiter::Laden(db, id) : std::nullopt;
            if (!eintrag)
                return;
            m_id = id;
            // The number is split at its ends: "007-2024" gives "007" and "2024", and lblstrich
            // stands for the hyphen between them.
            txtnummer->setText(eintrag->nummer.left(3));
            txtLjahr->setText(eintrag->nummer.right(4));
            txtname->setText(eintrag->name);
            txtnummer->setFocus();
            return;
        }
        // Everything typed is hidden first and partly shown again below if the list stays empty.
        // Auswahl_übernehmen() later tells the two cases apart by whether txtnummer is hidden.
        for (QWidget* w : {lblNummer, lblstrich, lblname})
            w->hide();
        for (QWidget* w : std::initializer_list<QWidget*>{txtnummer, txtLjahr, txtname})
            w->hide();
        for (const Flugleiter::Eintrag& eintrag : Flugleiter::Alle(db))
            cmbfg->addItem(Flugleiter::Auswahltext(eintrag), eintrag.id);
        if (cmbfg->count() > 0) {
            cmbfg->setCurrentIndex(0);
            cmbfg->setFocus();
            return;
        }
        // No race manager stored: the number and year are typed instead.
        cmbfg->hide();
        lblFLinfo->hide();
        // The name stays hidden, since a pick hands back only the number.
        for (QWidget* w :
             std::initializer_list<QWidget*>{lblNummer, txtnummer, lblstrich, txtLjahr})
            w->show();
        txtnummer->setFocus();
    });
}

// The constructor cannot close a dialog that is not yet shown, so a row that could not be loaded
// is dealt with here: an ID mode with an empty m_id reloads the list and ends as rejected.
int frmfleiter::exec()
{
    if (!Auswahlmodus() && !Neumodus() && !m_id) {
        ListeNeuLaden();
        return QDialog::Rejected;
    }
    return Datenmaske::exec();
}

// Runs when the number box loses the focus, and directly from the pick's OK.
void frmfleiter::txtnummer_LostFocus()
{
    txtnummer->setText(Flugleiter::NummerfeldText(txtnummer->text()));
}

bool frmfleiter::JahrPrüfen()
{
    // The date is fetched once, so that the check and its message speak of the same day even
    // around midnight.
    const QDate heute = Zeitdienst::Heute();
    if (Flugleiter::JahrGültig(txtLjahr->text(), heute))
        return true;
    MsgBox(Flugleiter::Jahresmeldung(heute), vbOKOnly | vbInformation);
    txtLjahr->setFocus();
    return false;
}

void frmfleiter::cmdOK_Click()
{
    if (Auswahlmodus()) {
        Auswahl_übernehmen();
        return;
    }
    // The year is checked first, so with several wrong boxes its message is the one shown. Blanks
    // alone count as empty in the number and the name.
    if (!JahrPrüfen())
        return;
    if (txtnummer->text().trimmed().isEmpty() || txtname->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Bitte füllen Sie die Felder aus!"), vbOKOnly);
        return;
    }
    Speichern();
}

void frmfleiter::Auswahl_übernehmen()
{
    // isVisibleTo() asks whether the box itself was hidden, regardless of whether the dialog is on
    // screen. In pick mode a visible box means that no race manager was stored.
    if (txtnummer->isVisibleTo(this)) {
        // As a click on OK leaves the number box: a blank or 0 is never handed back.
        txtnummer_LostFocus();
        if (!JahrPrüfen())
            return;
        // Tag is written only after the year has passed: a failed check leaves the dialog open and
        // still in pick mode.
        Tag = Flugleiter::Zertifizierungsnummer(txtnummer->text(), txtLjahr->text());
        accept();
        return;
    }
    MitFehlerfalle(QStringLiteral("cmdOK_Click"), [this] {
        // Only a picked entry counts: without one the tag stays "auswahl".
        if (cmbfg->currentIndex() < 0)
            return;
        // The row is read again by its ID. If it has been deleted meanwhile, Tag stays as it is
        // and the caller gets no number.
        if (const auto eintrag = Flugleiter::Laden(OffeneDatenbank(), cmbfg->currentData().toInt()))
            Tag = eintrag->nummer;
    });
    // Also reached without a picked entry or after a reported error; Tag, not the dialog's result,
    // tells the caller what happened.
    accept();
}

void frmfleiter::Speichern()
{
    try {
        Datenbankverbindung& db = OffeneDatenbank();
        const QString nummer =
            Flugleiter::Zertifizierungsnummer(txtnummer->text(), txtLjahr->text());
        // Edit mode saves under the ID loaded at the start. New mode looks the number up: a hit is
        // overwritten after "Yes", any other answer returns to the open dialog, and no hit leaves
        // the ID empty for a new row.
        std::optional<qint32> id = m_id;
        if (Neumodus()) {
            id = Flugleiter::MitNummer(db, nummer);
            if (id && MsgBox(QStringLiteral("Zertifizierungsnummer bereits vorhanden!\n"
                                            "Wollen Sie die Information ersetzen?"),
                             vbYesNo | vbCritical) != vbYes)
                return;
        }
        Flugleiter::Speichern(db, id, nummer, txtname->text());
        Schließen();
    } catch (const Fehler& fehler) {
        // A race manager deleted meanwhile has nothing left to edit.
        if (fehler.Nummer() == Fehlernummer::KeinAktuellerDatensatz)
            Schließen();
        else
            Fehler_anzeigen(fehler, QStringLiteral("cmdOK_Click"));
    }
}

void frmfleiter::Schließen()
{
    accept();
    ListeNeuLaden();
}

void frmfleiter::reject()
{
    // Only the pick reports its outcome through Tag; in the other modes it keeps the value given
    // on entry.
    if (Auswahlmodus())
        Tag = abgebrochen;
    QDialog::reject();
}

bool frmfleiter::eventFilter(QObject* objekt, QEvent* ereignis)
{
    // The type is tested before the cast, which is valid only for focus events. The event is
    // passed on to the base class in any case.
    if (ereignis->type() == QEvent::FocusOut && objekt == txtnummer &&
        EchterFokuswechsel(static_cast<QFocusEvent*>(ereignis)))
        txtnummer_LostFocus();
    return Datenmaske::eventFilter(objekt, ereignis);
}

void FlugleiterBearbeiten(const QString& tag)
{
    frmfleiter dialog(tag);
    dialog.exec();
}

std::optional<QString> FlugleiterWählen(QWidget* parent)
{
    frmfleiter dialog(auswahl, parent);
    dialog.exec();
    // exec() also returns Accepted when nothing was chosen, so its result is ignored and Tag
    // decides. A stored number that is blank counts as no choice too.
    if (dialog.Tag == auswahl || dialog.Tag == abgebrochen || dialog.Tag.trimmed().isEmpty())
        return std::nullopt;
    return dialog.Tag;
}
