/*
 * Edits one release site: the constructor builds the boxes and loads the current row of the main
 * list, or leaves them empty for a new site. OK collects the boxes into an Ortseingabe, has it
 * checked and stored, and hands the stored ID on through the Übergabe of Datenmaske. A site can
 * also be filled in from the federation's list, either by the button here or by a caller before
 * exec(); both use VerbandsortEintragen, which changes the boxes only. Nothing is stored until OK.
 */
#include "frmOrt.h"

#include "Bedienzeichen.h"
#include "Datenbank.h"
#include "Fehleranzeige.h"
#include "Fehlernummern.h"
#include "Hauptfenster.h"
#include "Hauptlistenspalten.h"
#include "Koordinatenfeld.h"
#include "MsgBox.h"
#include "Steuerelemente.h"
#include "Verbandsortauswahl.h"
#include "Verbandsortliste.h"
#include "frmSuchen.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Shared start of two messages, the plain refusal and the one announcing the update of the
// federation number. The line break at its end lets the second one go on below.
const QString doppelt =
    QStringLiteral("Ein Auflaßort mit den gleichen Koordinaten ist bereits vorhanden!\n");

} // namespace

frmOrt::frmOrt(QWidget* parent) : Datenmaske(parent)
{
    setObjectName(QStringLiteral("frmOrt"));
    Ortsname = Textfeld(this, QStringLiteral("Ortsname"), 20);
    Platz = Textfeld(this, QStringLiteral("Platz"), 20);
    txtVID = Textfeld(this, QStringLiteral("txtVID"), 20);
    // Cannot be typed into: the number comes from the stored row or from a picked federation site,
    // and is read back with the other boxes on OK.
    txtVID->setEnabled(false);
    cmdVerbandsOrte =
        Knopf(this, QStringLiteral("Verbandsorte"), QStringLiteral("cmdVerbandsOrte"));
    auto* vidzeile = new QHBoxLayout;
    vidzeile->addWidget(txtVID);
    vidzeile->addWidget(cmdVerbandsOrte);
    auto* felder = new QFormLayout;
    felder->addRow(QStringLiteral("&Name:"), Ortsname);
    felder->addRow(QStringLiteral("&Platz:"), Platz);
    felder->addRow(QStringLiteral("ID:"), vidzeile);

    auto* koordinaten = new QGroupBox(QStringLiteral("Koordinaten"), this);
    Vorzeichen = Textfeld(koordinaten, QStringLiteral("Vorzeichen"), 1);
    // The question mark also allows an empty box, which is how an eastern longitude is shown after
    // loading.
    Vorzeichen->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[+-]?")), Vorzeichen));
    QFont fest(QStringLiteral("Courier New"));
    fest.setStyleHint(QFont::TypeWriter);
    Vorzeichen->setFont(fest);
    Feldbreite(Vorzeichen, QStringLiteral("-"));
    Länge = new Koordinatenfeld(koordinaten);
    Länge->setObjectName(QStringLiteral("Länge"));
    Breite = new Koordinatenfeld(koordinaten);
    Breite->setObjectName(QStringLiteral("Breite"));
    auto* längenzeile = new QHBoxLayout;
    längenzeile->addWidget(Vorzeichen);
    längenzeile->addWidget(Länge);
    auto* koordinatenfelder = new QFormLayout(koordinaten);
    // A row of two boxes gets no buddy from the layout: Alt+L goes to its first, the sign.
    auto* längenlabel = new QLabel(QStringLiteral("&Länge:"), koordinaten);
    längenlabel->setBuddy(Vorzeichen);
    koordinatenfelder->addRow(längenlabel, längenzeile);
    koordinatenfelder->addRow(QStringLiteral("&Breite:"), Breite);

    cmdOK = Knopf(this, QStringLiteral("&OK"), QStringLiteral("cmdOK"));
    cmdAbbrechen = Knopf(this, QStringLiteral("Abbrechen"), QStringLiteral("cmdAbbrechen"));
    connect(cmdOK, &QPushButton::clicked, this, &frmOrt::cmdOK_Click);
    connect(cmdAbbrechen, &QPushButton::clicked, this, &frmOrt::reject);
    connect(cmdVerbandsOrte, &QPushButton::clicked, this, &frmOrt::cmdVerbandsOrte_Click);
    QVBoxLayout* knöpfe = Knopfspalte({cmdOK, cmdAbbrechen});

    auto* links = new QVBoxLayout;
    links->addLayout(felder);
    links->addWidget(koordinaten);
    auto* außen = new QHBoxLayout(this);
    außen->addLayout(links);
    außen->addLayout(knöpfe);

    TabreihenfolgeSetzen(
        {Ortsname, Platz, Vorzeichen, Länge, Breite, cmdOK, cmdAbbrechen, cmdVerbandsOrte});

    // Has to stay last, since it fills boxes created above. It runs inside the constructor, where
    // the dialog cannot be called off, so a missing site is only noted in m_nichtGefunden and
    // exec() acts on it.
    Form_Load();
}

int frmOrt::exec()
{
    // The site was reported missing while loading: the dialog closes itself, the tag as it is.
    if (m_nichtGefunden)
        return QDialog::Rejected;
    return Datenmaske::exec();
}

void frmOrt::Form_Load()
{
    if (NeuerDatensatz()) {
        setWindowTitle(QStringLiteral("Neuen Auflaßort anlegen"));
        return;
    }
    setWindowTitle(QStringLiteral("Parameter des Auflaßortes ändern"));
    // A field that cannot be shown stays empty; a refused read is told (Versuchen).
    Versuchen([this] {
        // Without a current row the query looks for ID 0 and, unless a site has that ID, ends in
        // the not-found branch.
        Datensatzgruppe rs = OffeneDatenbank().Abfrage(
            QStringLiteral("SELECT * FROM Orte WHERE ID=?"), {Listenschlüssel().value_or(0)});
        if (rs.Ende()) {
            NichtGefundenMelden(QStringLiteral("Auflaßort"),
                                Hauptlistenspalten::Ortsname.Text(Hauptlistenzeile()));
            m_nichtGefunden = true;
            return;
        }
        Ortsname->setText(rs.Wert("Name").toString());
        Platz->setText(rs.Wert("Platz").toString());
        txtVID->setText(rs.Wert("VID").toString());
        const QVariant länge = rs.Wert("Länge");
        // A null coordinate leaves its boxes empty instead of showing zeros as if 0 had been
        // stored.
        if (!länge.isNull()) {
            Länge->Laden(länge.toInt());
            // The sign has a box of its own. A stored -7301530, in the form DDMMSSss, is
            // 7°30'15,30" west and puts "-" there.
            if (länge.toInt() < 0)
                Vorzeichen->setText(QStringLiteral("-"));
        }
        const QVariant breite = rs.Wert("Breite");
        if (!breite.isNull())
            Breite->Laden(breite.toInt());
    });
}

Ortseingabe frmOrt::Eingabe() const
{
    // The values are matched to the members of Ortseingabe by position. As these are texts, two of
    // them swapped would still compile.
    return {Ortsname->text(),   Platz->text(),    txtVID->text(),
            Vorzeichen->text(), Länge->Ziffern(), Breite->Ziffern()};
}

// Turns the field named by OrtPrüfen into the widget that Prüfungsfehler is given, which keeps the
// check itself free of widgets.
QWidget* frmOrt::Prüffeld(Ortsfeld feld) const
{
    switch (feld) {
    case Ortsfeld::Ortsname:
        return Ortsname;
    case Ortsfeld::Länge:
        return Länge;
    case Ortsfeld::Breite:
        return Breite;
    }
    return nullptr;
}

void frmOrt::cmdOK_Click()
{
    // OK can be triggered from the keyboard while the cursor is still in a coordinate box. Both
    // boxes therefore run their leaving step here, before Eingabe() reads their digits.
    Länge->Verlassen();
    Breite->Verlassen();
    const Ortseingabe eingabe = Eingabe();
    if (const std::optional<Ortsprüfung> prüfung = OrtPrüfen(eingabe)) {
        Prüfungsfehler(Prüffeld(prüfung->feld), prüfung->meldung);
        return;
    }
    try {
        // OrtSpeichern runs first as the inner call, so if it throws, neither the hand-over value
        // is set nor the dialog accepted. The caller can then take a non-empty value as the ID of
        // a stored site.
        ÜbergabeSetzen(
            QString::number(OrtSpeichern(OffeneDatenbank(), Speicherschlüssel(), eingabe)));
        accept();
    } catch (const Fehler& fehler) {
        // A duplicate key is handled in its own way only if the input carries a federation number,
        // as there is then something to pass to the site already stored. Other failures are
        // reported with the plain text. The dialog stays open in both cases.
        if (fehler.Nummer() == Fehlernummer::DoppelterSchlüssel && MitVerbandsnummer(eingabe))
            DoppelteKoordinaten(eingabe);
        else
            SpeicherfehlerMelden(fehler, doppelt);
    }
}

// Called when the site was refused as a duplicate: it announces the update and then attempts it. A
// failure is shown in a second message. The dialog is not accepted here, so no ID is handed over.
void frmOrt::DoppelteKoordinaten(const Ortseingabe& eingabe)
{
    MsgBox(doppelt + QStringLiteral("Verbandsortenummer wird aktualisiert!"),
           vbOKOnly | vbExclamation);
    try {
        VerbandsnummerÜbertragen(OffeneDatenbank(), eingabe);
    } catch (const Fehler& fehler) {
        Fehler_anzeigen(fehler, QStringLiteral("cmdOK_click"));
    }
}

// Offers the certified sites only, unlike VerbandsorteÜbernehmen, which lists all of them.
void frmOrt::cmdVerbandsOrte_Click()
{
    try {
        Datenbankverbindung& db = OffeneDatenbank();
        Verbandsortliste liste;
        {
            // The recordset lives in this inner block so that it is gone before the modal dialog
            // opens; only the finished lines are kept.
            Datensatzgruppe orte = VerbandsorteAbfragen(db, true);
            if (orte.Ende()) {
                Mauszeiger(0);
                MsgBox(QStringLiteral("Es sind keine Orte zum Importieren verfügbar."),
                       vbOKOnly | vbInformation);
                return;
            }
            liste = Verbandsortzeilen(orte);
        }
        frmSuchen suchen(this);
        suchen.ZeilenHinzufügen(liste.zeilen);
        // Tag serves for a moment as the channel for the answer. It is saved here and emptied
        // before exec(), and the callback writes the picked ID into it. Still empty afterwards
        // means that nothing was picked.
        const QString gemerkt = Tag;
        Mauszeiger(0);
        suchen.Tag = QStringLiteral("OVID");
        suchen.OrtTagSetzen = [this](const QString& id) { Tag = id; };
        VerbandsortauswahlAnordnen(suchen);
        Tag.clear();
        suchen.exec();
        const QString gewählt = Tag;
        // The tag is the dialog's own again, whatever the reading below does.
        Tag = gemerkt;
        if (gewählt.isEmpty())
            return;
        // If the site is no longer there, the boxes keep what they held.
        if (const std::optional<Verbandsort> ort = VerbandsortLesen(db, gewählt.toInt()))
            VerbandsortEintragen(*ort);
    } catch (const Fehler& fehler) {
        Fehler_anzeigen(fehler, QStringLiteral("cmdVerbandsOrte_Click"));
    }
}

void frmOrt::VerbandsortEintragen(const Verbandsort& ort)
{
    Ortsname->setText(ort.name);
    Platz->setText(ort.platz);
    txtVID->setText(ort.verbandsID);
    Länge->Laden(ort.länge);
    // Set in both cases, as the box may still hold the "-" of the site shown before. Picking an
    // eastern site after a western one would otherwise keep the wrong sign.
    Vorzeichen->setText(ort.länge < 0 ? QStringLiteral("-") : QString());
    Breite->Laden(ort.breite);
}

void OrtBearbeiten()
{
    // The result of exec() is not used; a stored site is known by the value cmdOK_Click hands
    // over.
    frmOrt dialog;
    dialog.exec();
}
