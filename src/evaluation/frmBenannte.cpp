/*
 * Edits the nomination limits: a switch and a maximum per kind, plus one maximum per medal class.
 * The table Zeilen fixes the rows and their standard values, while names, titles and keys come
 * from Benennungsarten() and the medal functions. Each control's object name is its ini key, and
 * m_felder maps that key back to the control, so Laden and Speichern can move any section, the
 * live one or a template, through the same controls. Edits stay in the controls until OK or the
 * template's save button writes them.
 */
#include "frmBenannte.h"

#include "Einstellungsschluessel.h"
#include "FuehrendeZahl.h"
#include "Globale.h"
#include "RundenGerade.h"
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
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace {

// An index into Zeilen, not a bit: the row at index 3 has bit 7.
constexpr int MED = 3; // the row of the medal nominations

// One row of the dialog. The position in Zeilen is the place on the screen and in the arrays Check
// and Max; bit links the row to its kind, so the two orders may differ.
struct Zeile
{
    int bit; // the kind's bit in a pigeon's nominations
    bool standardAn;
    std::optional<const char*> standardMax; // nothing: the standard leaves the box as it is
};

// The rows from top to bottom.
constexpr std::array<Zeile, 8> Zeilen{{
    {0, true, "8"},
    {1, true, "8"},
    {2, true, "4"},
    {7, false, "10"},
    {3, true, "8"},
    {4, false, std::nullopt},
    {5, false, std::nullopt},
    {6, false, std::nullopt},
}};

// The standard medal maxima of Bronze, Silber, Gold, Sportuhr.
constexpr std::array<const char*, 4> StandardMedaillen{"10", "8", "6", "4"};

const QString Nullmeldung =
    QStringLiteral("Wert für maximale Anzahl der Benennungnen darf nicht Null sein!\n"
                   "Deaktivieren Sie die Kontrolle oder tragen Sie einen Wert ein,\n"
                   "der ungleich Null ist.");

// Every bit used in Zeilen must occur in Benennungsarten(), because the search result is
// dereferenced directly. The returned reference points into that list.
const Benennungsart& Art(int bit)
{
    return *std::find_if(Benennungsarten().begin(), Benennungsarten().end(),
                         [bit](const Benennungsart& art) { return art.bit == bit; });
}

// A box key's number as its two-character box shows it: a number above 99 as 99, one below 0
// as 0 (only a file edited by hand holds either).
QString Grenzanzeige(const QString& gespeichert)
{
    // Clamped after rounding, so the text always fits two characters: 120 shows as 99, -3 as 0, 8
    // as 8.
    return QString::number(std::clamp(RundenGerade(FührendeZahl(gespeichert)), 0.0, 99.0));
}

} // namespace

frmBenannte::frmBenannte(QWidget* parent) : Datenmaske(parent, Abbruch::ÜbergabeBehalten)
{
    setObjectName(QStringLiteral("frmBenannte"));
    setWindowTitle(QStringLiteral("Benennungsparameter"));

    auto* kontrolle =
        new QGroupBox(QStringLiteral("Kontrolle für die maximale Anzahl der Vorbenennungen"), this);
    auto* raster = new QGridLayout;
    // Counts apart from i because the medal row takes two grid rows: row 3 holds its switch and
    // maximum, row 4 the class boxes, and the kind with i = 4 lands in grid row 5.
    int rasterzeile = 0;
    for (size_t i = 0; i < Zeilen.size(); ++i) {
        const Benennungsart& art = Art(Zeilen[i].bit);
        Check[i] = new QCheckBox(art.titel, kontrolle);
        Check[i]->setObjectName(art.schalter);
        // The object name doubles as the ini key. A kind without a limit key of its own takes the
        // one for medal class 0.
        Max[i] = Ziffernfeld(kontrolle, art.grenze.isEmpty() ? Medaillengrenze(0) : art.grenze, 2);
        Ziffernbreite(Max[i]);
        raster->addWidget(Check[i], rasterzeile, 0);
        raster->addWidget(Max[i], rasterzeile, 1);
        raster->addWidget(new QLabel(art.codes, kontrolle), rasterzeile, 2);
        ++rasterzeile;
        if (i == MED) {
            auto* klassen = new QHBoxLayout;
            // Class 0 has no box here, so box k belongs to class k + 1.
            for (int k = 0; k < 4; ++k) {
                Medaillenklassen[k] = Textfeld(kontrolle, Medaillengrenze(k + 1), 2);
                Feldbreite(Medaillenklassen[k], QStringLiteral("00"));
                klassen->addWidget(Medaillenklassen[k]);
                klassen->addWidget(
                    new QLabel(QStringLiteral("( ") + Medaillenklasse(k + 1) + QStringLiteral(" )"),
                               kontrolle));
            }
            klassen->addStretch();
            raster->addLayout(klassen, rasterzeile++, 1, 1, 2);
        }
    }
    for (size_t i = 0; i < Zeilen.size(); ++i) {
        // The lambda below copies this list, so the connection still has its controls after the
        // loop step ends.
        QList<QWidget*> felder{Max[i]};
        if (i == MED)
            felder.append({Medaillenklassen.begin(), Medaillenklassen.end()});
        // Set by a click or by the program alike.
        const auto freigeben = [felder](bool an) {
            for (QWidget* feld : felder)
                feld->setEnabled(an);
        };
        connect(Check[i], &QCheckBox::toggled, this, freigeben);
        // toggled fires only on a change. A switch that starts off and is loaded as off sends
        // nothing, so its boxes must be disabled here.
        freigeben(false);
    }

    auto* vorlage = new QGroupBox(QStringLiteral(" Vorlage "), kontrolle);
    medaillie = Steuerelement(new QComboBox(vorlage), "medaillie");
    // Filled in class order from 0, so the combo box index is the class number wherever it is
    // read.
    for (int klasse = 0; klasse <= 4; ++klasse)
        medaillie->addItem(Medaillenklasse(klasse));
    cmdVorlageSave = Knopf(vorlage, QStringLiteral("Speichern"), QStringLiteral("cmdVorlageSave"));
    cmdVorlageLoad = Knopf(vorlage, QStringLiteral("Laden"), QStringLiteral("cmdVorlageLoad"));
    auto* vorlageZeile = new QHBoxLayout(vorlage);
    vorlageZeile->addWidget(new QLabel(QStringLiteral("Medaillien Flug:"), vorlage));
    vorlageZeile->addWidget(medaillie);
    vorlageZeile->addWidget(cmdVorlageSave);
    vorlageZeile->addWidget(cmdVorlageLoad);
    vorlageZeile->addStretch();

    cmdZurücksetzen =
        Knopf(kontrolle, QStringLiteral("&Alle zurücksetzen"), QStringLiteral("cmdZurücksetzen"));
    cmdStandard = Knopf(kontrolle, QStringLiteral("&Standardwerte wiederherstellen"),
                        QStringLiteral("cmdStandard"));
    auto* kontrolleSpalte = new QVBoxLayout(kontrolle);
    kontrolleSpalte->addLayout(raster);
    kontrolleSpalte->addWidget(vorlage);
    kontrolleSpalte->addLayout(Knopfzeile({cmdZurücksetzen, cmdStandard}));

    cmdok = Knopf(this, QStringLiteral("&OK"), QStringLiteral("cmdok"));
    cmdabbrechen = Knopf(this, QStringLiteral("Abbrechen"), QStringLiteral("cmdabbrechen"));
    auto* außen = new QVBoxLayout(this);
    außen->addWidget(kontrolle);
    außen->addLayout(Knopfzeile({cmdok, cmdabbrechen}));
    außen->setSizeConstraint(QLayout::SetFixedSize);

    connect(medaillie, &QComboBox::currentIndexChanged, this,
            [this](int index) { cmdVorlageSave->setEnabled(index != 0); });
    connect(cmdVorlageSave, &QPushButton::clicked, this, &frmBenannte::cmdVorlageSave_Click);
    connect(cmdVorlageLoad, &QPushButton::clicked, this, &frmBenannte::cmdVorlageLoad_Click);
    connect(cmdZurücksetzen, &QPushButton::clicked, this, &frmBenannte::cmdZurücksetzen_Click);
    connect(cmdStandard, &QPushButton::clicked, this, &frmBenannte::cmdStandard_Click);
    connect(cmdok, &QPushButton::clicked, this, &frmBenannte::cmdok_Click);
    connect(cmdabbrechen, &QPushButton::clicked, this, &frmBenannte::reject);

    // Filling m_felder belongs before the call of Laden below, which finds its controls through
    // it.
    QList<QWidget*> reihenfolge;
    for (size_t i = 0; i < Zeilen.size(); ++i) {
        reihenfolge << Check[i] << Max[i];
        m_felder.insert(Check[i]->objectName(), Check[i]);
        m_felder.insert(Max[i]->objectName(), Max[i]);
    }
    reihenfolge << cmdZurücksetzen << cmdStandard << cmdok << cmdabbrechen;
    // The medal-class boxes come after the buttons in the tab order, although they stand in the
    // middle of the dialog.
    for (QLineEdit* feld : Medaillenklassen) {
        reihenfolge << feld;
        m_felder.insert(feld->objectName(), feld);
    }
    reihenfolge << medaillie << cmdVorlageSave << cmdVorlageLoad;
    TabreihenfolgeSetzen(reihenfolge);

    Laden(BenennungenAbschnitt);
    medaillie->setCurrentIndex(0);
    // Index 0 is already current, so setting it again sends no currentIndexChanged and the button
    // has to be disabled by hand.
    cmdVorlageSave->setEnabled(false);
}

void frmBenannte::Laden(const QString& abschnitt)
{
    // The section is fetched once, and all keys are then read from that result.
    const Iniabschnitt ini = ProgrammIni.Abschnitte({abschnitt}).constFirst();
    for (const Einstellungsschluessel& schlüssel : Benennungsschluessel()) {
        // Every name in Benennungsschluessel() needs an entry in m_felder, and whatever is no
        // check box is taken to be a line edit. A new key therefore needs a control with the same
        // object name.
        QWidget* feld = m_felder.value(schlüssel.name);
        const QString gespeichert = ini.StringValue(schlüssel.name);
        if (auto* kästchen = qobject_cast<QCheckBox*>(feld))
            kästchen->setChecked(SchalterAn(gespeichert));
        else
            static_cast<QLineEdit*>(feld)->setText(Grenzanzeige(gespeichert));
    }
}

// Collects all entries first and hands them over in one call. Boxes disabled by their switch are
// written too, so their numbers survive being switched off.
void frmBenannte::Speichern(const QString& abschnitt)
{
    QList<Inieintrag> einträge;
    for (const Einstellungsschluessel& schlüssel : Benennungsschluessel())
        einträge.append(
            {abschnitt, schlüssel.name, Einstellungswert(m_felder.value(schlüssel.name))});
    ProgrammIni.Schreiben(einträge);
}

void frmBenannte::cmdok_Click()
{
    // Only rows switched on are checked, so an unticked row may keep 0. In the medal row the check
    // covers the overall maximum, not the four class boxes.
    for (size_t i = 0; i < Zeilen.size(); ++i)
        if (Check[i]->isChecked() && FührendeZahl(Max[i]->text()) == 0) {
            Prüfungsfehler(Max[i], Nullmeldung);
            return;
        }
    Speichern(BenennungenAbschnitt);
    // Set after the write, so an exception from Speichern leaves both FlugMedaille and the open
    // dialog as they were.
    FlugMedaille = static_cast<quint8>(medaillie->currentIndex());
    accept();
}

void frmBenannte::cmdStandard_Click()
{
    // Changes the controls only. The medal row is switched off yet still gets 10 and the class
    // values 10, 8, 6 and 4, while the last three rows are switched off and keep their numbers.
    for (size_t i = 0; i < Zeilen.size(); ++i) {
        Check[i]->setChecked(Zeilen[i].standardAn);
        if (Zeilen[i].standardMax)
            Max[i]->setText(QString::fromLatin1(*Zeilen[i].standardMax));
        if (i == MED)
            for (size_t k = 0; k < Medaillenklassen.size(); ++k)
                Medaillenklassen[k]->setText(QString::fromLatin1(StandardMedaillen[k]));
    }
}

void frmBenannte::cmdZurücksetzen_Click()
{
    // The maxima stay in their boxes, which the toggled connection disables.
    for (QCheckBox* kästchen : Check)
        kästchen->setChecked(false);
}

void frmBenannte::cmdVorlageLoad_Click()
{
    const int klasse = medaillie->currentIndex();
    // Replaces whatever is in the controls, unsaved edits included, but writes nothing; the loaded
    // template takes effect only through OK.
    Laden(klasse == 0 ? BenennungenAbschnitt : Benennungsvorlage(klasse));
}

void frmBenannte::cmdVorlageSave_Click()
{
    const QString vorlage = Benennungsvorlage(medaillie->currentIndex());
    // An empty name means there is no template to write to. The zero check of OK is not made here,
    // so a template can hold a ticked row with 0.
    if (!vorlage.isEmpty())
        Speichern(vorlage);
}

bool frmBenannte::eventFilter(QObject* objekt, QEvent* ereignis)
{
    // The medal-class boxes keep the cursor where the click puts it: no selection on entry.
    if (ereignis->type() == QEvent::FocusIn &&
        std::find(Medaillenklassen.begin(), Medaillenklassen.end(), objekt) !=
            Medaillenklassen.end())
        return QDialog::eventFilter(objekt, ereignis);
    // Every other event takes the base class's handling, which the branch above skips by going
    // straight to QDialog.
    return Datenmaske::eventFilter(objekt, ereignis);
}

void BenennungsparameterBearbeiten()
{
    // A new dialog each time, so its constructor reads the stored settings afresh.
    frmBenannte dialog;
    dialog.exec();
}
