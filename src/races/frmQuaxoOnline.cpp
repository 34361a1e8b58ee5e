/*
 * Lets the user enter the parameters and participants of one race, and optionally of a second, and
 * turns them into text records. The constructor builds both sets of boxes with one helper and
 * connects them to shared static handlers; only then are they filled from a single row of the
 * table RV. On take-over each set of boxes is gathered into one value structure, from which
 * Zusatzinfo::Satz95 makes the record stored in ZusatzinfoSatz or ZusatzinfoSatz2. The dialog
 * accepts after that, so a caller finds the records there once it has closed.
 */
#include "frmQuaxoOnline.h"

#include "Datenbank.h"
#include "Datensatzgruppe.h"
#include "Globale.h"
#include "Kommazahl.h"
#include "Steuerelemente.h"
#include "Texthelfer.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The boxes of one race; `zwei` is "2" for the second race, whose participant boxes are named
// txtRegNr2 and txtRVNr2, those of the first txtRegNR and txtRVNr.
frmQuaxoOnline::Flugfelder Felder(QWidget* eltern, QFormLayout* parameter, QGroupBox* teilnehmer,
                                  const QString& zwei)
{
    frmQuaxoOnline::Flugfelder f;
    // The suffix is appended here, so "Abstufung" becomes "Abstufung2" for the second race. The
    // lambda holds references to the arguments and must not outlive this function.
    const auto feld = [&](const QString& name, int länge) {
        return Textfeld(eltern, name + zwei, länge);
    };
    f.Prozent_Preis = feld(QStringLiteral("Prozent_Preis"), 5);
    f.Verrechnung = feld(QStringLiteral("Verrechnung"), 4);
    f.Listenteilung = feld(QStringLiteral("Listenteilung"), 0);
    f.PunktTeil = feld(QStringLiteral("PunktTeil"), zwei.isEmpty() ? 4 : 0);
    f.Zusatzpunkte = feld(QStringLiteral("Zusatzpunkte"), 0);
    f.Abstufung = feld(QStringLiteral("Abstufung"), 0);
    parameter->addRow(QStringLiteral("Prozent"), f.Prozent_Preis);
    parameter->addRow(QStringLiteral("Zeitverrechnung  meter/min"), f.Verrechnung);
    parameter->addRow(QStringLiteral("Listenteilung"), f.Listenteilung);
    parameter->addRow(QStringLiteral("Punkte pro Teil"), f.PunktTeil);
    parameter->addRow(QStringLiteral("Zusatzpunkte"), f.Zusatzpunkte);
    parameter->addRow(QStringLiteral("Abstufung"), f.Abstufung);

    f.lblRegvNr =
        Steuerelement(new QLabel(teilnehmer), qPrintable(QStringLiteral("lblRegvNr") + zwei));
    f.txtRegNr = Textfeld(teilnehmer,
                          zwei.isEmpty() ? QStringLiteral("txtRegNR") : QStringLiteral("txtRegNr2"),
                          zwei.isEmpty() ? 3 : 0);
    f.txtRVNr = Ziffernfeld(teilnehmer, QStringLiteral("txtRVNr") + zwei, 2);
    f.cmdRVein =
        Knopf(teilnehmer, QStringLiteral("RV einfügen  >>"), QStringLiteral("cmdRVein") + zwei);
    f.cmdRVListLoeschen = Knopf(teilnehmer, QStringLiteral("<<  RV löschen"),
                                QStringLiteral("cmdRVListLoeschen") + zwei);
    f.lstRVen =
        Steuerelement(new QListWidget(teilnehmer), qPrintable(QStringLiteral("lstRVen") + zwei));
    auto* nummer = new QHBoxLayout;
    nummer->addWidget(f.lblRegvNr);
    nummer->addWidget(f.txtRegNr);
    nummer->addWidget(new QLabel(QStringLiteral("/"), teilnehmer));
    nummer->addWidget(f.txtRVNr);
    auto* knöpfe = new QVBoxLayout;
    knöpfe->addLayout(nummer);
    knöpfe->addWidget(f.cmdRVein);
    knöpfe->addWidget(f.cmdRVListLoeschen);
    knöpfe->addStretch();
    // Constructed with the group box, this layout becomes the box's own and adopts the nested ones
    // added below. The box must therefore arrive without a layout.
    auto* zeile = new QHBoxLayout(teilnehmer);
    zeile->addLayout(knöpfe);
    zeile->addWidget(f.lstRVen);
    return f;
}

// A value through the format "0.00" or "0.0": empty when it has none.
QString Zahlformat(const QVariant& wert, int stellen)
{
    // NULL and zero are kept apart: a stored 0 is still formatted and shown, only a missing value
    // leaves the box empty.
    return wert.isNull() ? QString() : Dezimal(wert.toDouble(), stellen);
}

// A value as plain text: empty when it has none.
QString Klartext(const QVariant& wert)
{
    return wert.isNull() ? QString() : Zahltext(wert);
}

} // namespace

frmQuaxoOnline::frmQuaxoOnline(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmQuaxoOnline"));
    setWindowTitle(QStringLiteral("Quaxo Online Zusatzinformation"));
    setSizeGripEnabled(true);

    Text8 = Textfeld(this, QStringLiteral("Text8"));
    auto* kopf = new QFormLayout;
    kopf->addRow(QStringLiteral("Reklamations - Sachbearbeiter"), Text8);

    auto* Frame1 = Steuerelement(new QGroupBox(this), "Frame1");
    // Both buttons share Frame1 as parent, which makes them exclude each other. With neither
    // chosen Angaben() passes false, the same as for "RegV Flug".
    optflugart[0] =
        Steuerelement(new QRadioButton(QStringLiteral("RegV Flug"), Frame1), "optflugart0");
    optflugart[1] =
        Steuerelement(new QRadioButton(QStringLiteral("FG Flug"), Frame1), "optflugart1");
    auto* parameter1 = new QFormLayout;
    auto* Frame2 =
        Steuerelement(new QGroupBox(QStringLiteral("teilnehmende RVen"), Frame1), "Frame2");
    flug1 = Felder(Frame1, parameter1, Frame2, QString());
    NurDezimal(flug1.Prozent_Preis);
    NurZiffern(flug1.txtRegNr, 3);
    auto* arten = new QHBoxLayout;
    arten->addWidget(optflugart[0]);
    arten->addWidget(optflugart[1]);
    auto* ersterFlug = new QVBoxLayout(Frame1);
    ersterFlug->addLayout(arten);
    ersterFlug->addLayout(parameter1);
    ersterFlug->addWidget(Frame2);

    chk2Flug = Steuerelement(
        new QCheckBox(QStringLiteral("Weiteren Flug an diesem Wochenende"), this), "chk2Flug");
    frmflug2 = Steuerelement(new QGroupBox(this), "frmflug2");
    lblFGRegv =
        Steuerelement(new QLabel(QStringLiteral("FG oder RegV Flug"), frmflug2), "lblFGRegv");
    auto* parameter2 = new QFormLayout;
    // The participants of the second race stay open to entry; only its parameters are fixed.
    auto* Frame4 =
        Steuerelement(new QGroupBox(QStringLiteral("teilnehmende RVen"), this), "Frame4");
    // The parameter boxes get frmflug2 as parent, the participant boxes Frame4, which hangs on the
    // dialog itself. Disabling frmflug2 below therefore reaches the former and leaves the latter
    // open.
    flug2 = Felder(frmflug2, parameter2, Frame4, QStringLiteral("2"));
    auto* zweiterFlug = new QVBoxLayout(frmflug2);
    zweiterFlug->addWidget(lblFGRegv);
    zweiterFlug->addLayout(parameter2);
    // A disabled parent disables its children, but their texts can still be set and read:
    // Form_Load() fills these boxes and Angaben() reads them as it does those of the first race.
    frmflug2->setEnabled(false);

    cmduebernehmen = Knopf(this, QStringLiteral("Übernehmen"), QStringLiteral("cmduebernehmen"));

    auto* spalten = new QHBoxLayout;
    auto* rechts = new QVBoxLayout;
    rechts->addWidget(chk2Flug);
    rechts->addWidget(frmflug2);
    rechts->addWidget(Frame4);
    spalten->addWidget(Frame1);
    spalten->addLayout(rechts);
    auto* fenster = new QVBoxLayout(this);
    fenster->addLayout(kopf);
    fenster->addLayout(spalten);
    fenster->addLayout(Knopfzeile({cmduebernehmen}));

    // The second race's caption follows the kind clicked for the first. The index is captured by
    // value because the loop variable is gone when the click arrives.
    for (int art = 0; art < 2; ++art)
        connect(optflugart[art], &QRadioButton::clicked, this,
                [this, art] { lblFGRegv->setText(optflugart[art]->text()); });
    // The handlers are static and know their race only by this pointer. It is captured by value
    // and points to a member of the dialog, so it stays valid as long as the connection, which
    // ends with the dialog.
    for (const Flugfelder* f : {&flug1, &flug2}) {
        connect(f->cmdRVein, &QPushButton::clicked, this, [f] { RVein(*f); });
        connect(f->cmdRVListLoeschen, &QPushButton::clicked, this, [f] { RVListLoeschen(*f); });
    }
    connect(cmduebernehmen, &QPushButton::clicked, this, &frmQuaxoOnline::cmduebernehmen_Click);

    // Comes last because it writes into the boxes of both races, which must exist by then.
    Form_Load();
}

// Presets both races from the one row the query yields. There is no ORDER BY, so with several rows
// the database decides which one that is. With an empty table nothing is filled in and m_rvNr
// keeps its 0.
void frmQuaxoOnline::Form_Load()
{
    Datensatzgruppe rs = Datenbank->Abfrage(
        QStringLiteral("SELECT Listenteilung, PunkteproTeil, Zusatzpunkte, Abstufung, KVNr, "
                       "Zeitverrechnung, ProzentPreise, RVNr FROM RV LIMIT 1"));
    if (rs.Ende())
        return;
    const QVariant kvNr = rs.Wert("KVNr");
    for (const Flugfelder* f : {&flug1, &flug2}) {
        f->Listenteilung->setText(Zahlformat(rs.Wert("Listenteilung"), 2));
        // The first race shows its points per part with one decimal, the second with two.
        f->PunktTeil->setText(Zahlformat(rs.Wert("PunkteproTeil"), f == &flug1 ? 1 : 2));
        f->Zusatzpunkte->setText(Zahlformat(rs.Wert("Zusatzpunkte"), 2));
        f->Abstufung->setText(Zahlformat(rs.Wert("Abstufung"), 2));
        f->Verrechnung->setText(Klartext(rs.Wert("Zeitverrechnung")));
        f->Prozent_Preis->setText(Klartext(rs.Wert("ProzentPreise")));
    }
    // The same number is shown in two ways: three digits are asked for here, none for the second
    // race. The test for NULL comes first because the conversion would turn a missing number into
    // 0.
    flug1.lblRegvNr->setText(kvNr.isNull() ? QString() : MitNullen(kvNr.toLongLong(), 3));
    flug2.lblRegvNr->setText(NullZuLeer(kvNr));
    // Kept for the records built on take-over; NULL converts to 0, the value the member starts
    // with.
    m_rvNr = rs.Wert("RVNr").toLongLong();
}

// Adds the typed number to the race's own list, unless the box is empty or holds just "0". The
// focus returns to the box with its text selected in either case, so that the next number typed
// replaces the last one.
void frmQuaxoOnline::RVein(const Flugfelder& f)
{
    const QString rvNr = f.txtRVNr->text();
    if (!rvNr.isEmpty() && rvNr != QLatin1String("0"))
        f.lstRVen->addItem(Zusatzinfo::Teilnehmereintrag(f.txtRegNr->text(), rvNr));
    f.txtRVNr->setFocus();
    f.txtRVNr->selectAll();
}

void frmQuaxoOnline::RVListLoeschen(const Flugfelder& f)
{
    // selectedItems() returns a list of its own, so deleting does not disturb the loop. The
    // destructor of an item also takes it out of the list widget.
    for (QListWidgetItem* zeile : f.lstRVen->selectedItems())
        delete zeile;
}

// The values are assigned by position, so their order must match the fields of Flugangaben; two
// swapped texts would still compile. The kind of race comes from the one pair of option buttons,
// for the second race too.
Zusatzinfo::Flugangaben frmQuaxoOnline::Angaben(const Flugfelder& f) const
{
    Zusatzinfo::Flugangaben angaben{optflugart[1]->isChecked(), f.Prozent_Preis->text(),
                                    f.Verrechnung->text(),      f.Listenteilung->text(),
                                    f.PunktTeil->text(),        f.Zusatzpunkte->text(),
                                    f.Abstufung->text(),        {}};
    // Participants go over in the order of the list, as the finished texts RVein() put there.
    for (int i = 0; i < f.lstRVen->count(); ++i)
        angaben.teilnehmer.append(f.lstRVen->item(i)->text());
    return angaben;
}

void frmQuaxoOnline::cmduebernehmen_Click()
{
    // Both records name the regional number as the first race shows it.
    const QString regvNr = flug1.lblRegvNr->text();
    // The last argument tells Satz95 whether it builds the record of the second race. The first
    // record is built on each take-over, the second only with the check box ticked.
    ZusatzinfoSatz = Zusatzinfo::Satz95(Angaben(flug1), regvNr, m_rvNr, false);
    if (chk2Flug->isChecked())
        ZusatzinfoSatz2 = Zusatzinfo::Satz95(Angaben(flug2), regvNr, m_rvNr, true);
    accept();
}
