/*
 * Shows one pigeon's row of `Taubenflugdaten` in a modal dialog and writes it back once the checks
 * pass. The constructor builds the boxes, sets the tab order and loads last, because the load
 * writes into the boxes. OK collects the box texts unread, gives them to Prüfen with the release
 * moment, the night window and the fancier's clocks, and hands the resulting row to Speichern. The
 * main window's tag links the dialog to its opener: it marks a new pigeon on the way in and
 * carries the pigeon's ID after a save.
 */
#include "frmFT.h"

#include "Bedienzeichen.h"
#include "Datenbank.h"
#include "Datumzeitfeld.h"
#include "Fehler.h"
#include "Fehleranzeige.h"
#include "FuehrendeZahl.h"
#include "Globale.h"
#include "Hauptfenster.h"
#include "Hauptlistenspalten.h"
#include "MsgBox.h"
#include "Steuerelemente.h"
#include "Texthelfer.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

using namespace Taubenflugdaten;

namespace {

const QString titel = QStringLiteral("Flugdaten der Taube");

// A width given in twips, in pixels at 96 dpi.
int Breite(int twips)
{
    // An inch has 1440 twips, so a pixel at 96 dpi is 15 of them: the button width 1275 becomes 85
    // pixels, its height 375 becomes 25. The division drops a remainder.
    return twips / 15;
}

// The design width of the dialog's small boxes, in twips.
constexpr int schmal = 375;

QGroupBox* Gruppe(const QString& titel, QWidget* parent)
{
    auto* rahmen = new QGroupBox(titel, parent);
    // Bold caption only: style-sheet fonts do not pass to the children.
    rahmen->setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; }"));
    return rahmen;
}

// A digit box of the dialog's one narrow width, or wider where its digits need it.
QLineEdit* Schmal(QLineEdit* feld)
{
    Ziffernbreite(feld, schmal);
    return feld;
}

QCheckBox* Kästchen(const QString& name, const QString& text, QWidget* parent)
{
    auto* kästchen = new QCheckBox(text, parent);
    kästchen->setObjectName(name);
    return kästchen;
}

bool Ziffernblock(const QKeyEvent* taste)
{
    // The modifier tells the keypad's plus and digits from the same characters on the main block,
    // which stay ordinary typing.
    return taste->modifiers() & Qt::KeypadModifier;
}

} // namespace

frmFT::frmFT(QWidget* parent) : Datenmaske(parent)
{
    setObjectName(QStringLiteral("frmFT"));
    setWindowTitle(titel);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* allgemein = Gruppe(QStringLiteral("Allgemein"), this);
    Uhrnummer = Schmal(Ziffernfeld(allgemein, QStringLiteral("Uhrnummer"), 1));
    KonstTag = Schmal(Ziffernfeld(allgemein, QStringLiteral("KonstTag"), 3));
    // The validator the box came with is kept for the time it is not edited. The second one takes
    // nothing or a single digit; eventFilter swaps the two as the focus comes and goes.
    m_tagRuhe = KonstTag->validator();
    m_tagEingabe =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]?")), KonstTag);
    Zeit = new Zeitfeld(allgemein, Datumzeiteingabe::Zeitform::Sekunden);
    Zeit->setObjectName(QStringLiteral("Zeit"));
    Feldbreite(Zeit,
               Datumzeiteingabe::ZeitText(QTime(23, 59, 59), Datumzeiteingabe::Zeitform::Sekunden),
               735);
    auto* zeile1 = new QHBoxLayout(allgemein);
    zeile1->addWidget(new QLabel(QStringLiteral("Uhrnummer:"), allgemein));
    zeile1->addWidget(Uhrnummer);
    zeile1->addStretch();
    zeile1->addWidget(new QLabel(QStringLiteral("Ankunft:"), allgemein));
    zeile1->addWidget(KonstTag);
    zeile1->addWidget(Zeit);

    auto* benennungen = Gruppe(QStringLiteral("Benennungen"), this);
    VB = Kästchen(QStringLiteral("VB"), QStringLiteral("VB"), benennungen);
    WP = Kästchen(QStringLiteral("WP"), QStringLiteral("WP"), benennungen);
    PP = Kästchen(QStringLiteral("PP"), QStringLiteral("PP"), benennungen);
    A = Kästchen(QStringLiteral("A"), QStringLiteral("A"), benennungen);
    B = Kästchen(QStringLiteral("B"), QStringLiteral("B"), benennungen);
    C = Kästchen(QStringLiteral("C"), QStringLiteral("C"), benennungen);
    D = Kästchen(QStringLiteral("D"), QStringLiteral("D"), benennungen);
    Med = Kästchen(QStringLiteral("Med"), QStringLiteral("Medaille"), benennungen);
    AktionSK = Schmal(Ziffernfeld(benennungen, QStringLiteral("AktionSK"), 2));
    Sonderserie = Schmal(Ziffernfeld(benennungen, QStringLiteral("Sonderserie"), 2));
    auto* marken = new QGridLayout(benennungen);
    // Med is left out here: it stands in the second row with the two number boxes, and that row
    // spans the seven columns of this one.
    const std::array<QCheckBox*, 7> reihe{VB, WP, PP, A, B, C, D};
    for (int i = 0; i < static_cast<int>(reihe.size()); ++i)
        marken->addWidget(reihe[i], 0, i);
    auto* zeile2 = new QHBoxLayout;
    zeile2->addWidget(Med);
    zeile2->addStretch();
    zeile2->addWidget(new QLabel(QStringLiteral("AS:"), benennungen));
    zeile2->addWidget(AktionSK);
    zeile2->addStretch();
    zeile2->addWidget(new QLabel(QStringLiteral("Sonderserie:"), benennungen));
    zeile2->addWidget(Sonderserie);
    marken->addLayout(zeile2, 1, 0, 1, static_cast<int>(reihe.size()));

    auto* geldspiele = Gruppe(QStringLiteral("Geldspiele"), this);
    auto* gitter = new QGridLayout(geldspiele);
    gitter->addWidget(
        new QLabel(QStringLiteral("Klasse     Poul      Sieg      Toto     Serie A  Serie B"),
                   geldspiele),
        0, 1, 1, static_cast<int>(Einsatzspalten.size()));
    // Row 0 holds the headings and column 0 the game numbers, so a box sits one row and one column
    // beyond its indexes. The label counts games from 1, the object name from 0: the third game's
    // `Poul` box is Einsatz[2][1], named "Poul2", in row 3 and column 2.
    for (int spiel = 0; spiel < Spiele; ++spiel) {
        gitter->addWidget(new QLabel(QString::number(spiel + 1), geldspiele), spiel + 1, 0);
        for (int spalte = 0; spalte < static_cast<int>(Einsatzspalten.size()); ++spalte) {
            const QString name = QString::fromLatin1(Einsatzspalten[spalte]);
            // Serie A and B take two digits, the others one.
            Einsatz[spiel][spalte] = Schmal(Ziffernfeld(geldspiele, name + QString::number(spiel),
                                                        name.startsWith(u"Serie") ? 2 : 1));
            gitter->addWidget(Einsatz[spiel][spalte], spiel + 1, spalte + 1);
        }
    }

    cmdOK = Knopf(this, QStringLiteral("&OK (+)"), QStringLiteral("cmdOK"));
    cmdAbbrechen = Knopf(this, QStringLiteral("Abbrechen"), QStringLiteral("cmdAbbrechen"));
    for (QPushButton* knopf : {cmdOK, cmdAbbrechen})
        knopf->setFixedSize(Breite(1275), Breite(375));
    connect(cmdOK, &QPushButton::clicked, this, &frmFT::cmdOK_Click);
    connect(cmdAbbrechen, &QPushButton::clicked, this, &frmFT::reject);
    // textChanged also fires for a setText that changes the text, so a clock number written by the
    // load switches the day and time boxes just as typing does.
    connect(Uhrnummer, &QLineEdit::textChanged, this, &frmFT::Uhrnummer_Change);

    auto* rahmen = new QVBoxLayout;
    rahmen->addWidget(allgemein);
    rahmen->addWidget(benennungen);
    rahmen->addWidget(geldspiele);
    QVBoxLayout* knöpfe = Knopfspalte({cmdOK, cmdAbbrechen});
    auto* außen = new QHBoxLayout(this);
    außen->setSizeConstraint(QLayout::SetFixedSize);
    außen->addLayout(rahmen);
    außen->addLayout(knöpfe);

    QList<QWidget*> reihenfolge{Uhrnummer, KonstTag, Zeit};
    for (QCheckBox* kästchen : Benennungsfelder())
        reihenfolge << kästchen;
    reihenfolge << AktionSK << Sonderserie;
    for (const auto& spiel : Einsatz) {
        for (QLineEdit* feld : spiel)
            reihenfolge << feld;
    }
    reihenfolge << cmdOK << cmdAbbrechen;
    TabreihenfolgeSetzen(reihenfolge);

    Form_Load();
}

// Index i here belongs to Benennungsbits[i]. Loading and collecting both pair box and bit by
// position, so changing the order on one side alone would store ticks under the wrong nominations.
std::array<QCheckBox*, Benennungsbits.size()> frmFT::Benennungsfelder() const
{
    return {VB, WP, PP, A, B, C, D, Med};
}

// Looks the row up by the pigeon's key from the main list and the global race number. Without a
// row the user is told and the boxes stay as built. A Fehler is shown and ends here as well, so
// the constructor still completes.
void frmFT::Form_Load()
{
    const QString zeile = Hauptlistenspalten::TaubeImFlug.Text(Hauptlistenzeile());
    setWindowTitle(titel + QStringLiteral(":  ") + zeile);
    try {
        // The join adds the race's release moment to the pigeon's row; Anzeigen needs it to turn
        // the stored arrival into a day number. The values follow the question marks: pigeon
        // first, then race.
        const Datensatzgruppe rs = OffeneDatenbank().Abfrage(
            QStringLiteral("SELECT Taubenflugdaten.*, Flüge.Auflaß FROM Taubenflugdaten INNER "
                           "JOIN Flüge ON Taubenflugdaten.Flugnummer=Flüge.Nummer "
                           "WHERE TaubenID=? AND Flugnummer=?"),
            {Listenschlüssel().value_or(0), AktFlugnummer});
        if (rs.Ende()) {
            NichtGefundenMelden(QStringLiteral("Taube"), zeile);
            return;
        }
        Anzeigen(rs);
    } catch (const Fehler& fehler) {
        Fehler_anzeigen(fehler, QStringLiteral("Form_Load"));
    }
}

void frmFT::Anzeigen(const Datensatzgruppe& rs)
{
    // The order below matters: the day comes from release and arrival, the presets of a new pigeon
    // may then replace it, and the clock number decides last what is enabled. An arrival without a
    // valid release moment leaves the day box untouched.
    m_auflaß = rs.Wert("Auflaß").toDateTime();
    const QVariant ankunft = rs.Wert("Ankunft");
    if (ankunft.isNull()) {
        KonstTag->setText(QStringLiteral("1"));
    } else if (m_auflaß.isValid()) {
        // Only the two dates go in, the times of day play no part. When no day comes back, the
        // user is warned and the box is emptied.
        const std::optional<int> tag = Konstatiertag(m_auflaß.date(), ankunft.toDateTime().date());
        if (tag) {
            KonstTag->setText(QString::number(*tag));
        } else {
            MsgBox(QStringLiteral("Ankunftzeit liegt vor Auflaßzeit!\nPrüfen Sie evtl. das "
                                  "Auflaßdatum im Reiseplan nach."),
                   vbOKOnly | vbExclamation);
            KonstTag->clear();
        }
    }

    // This must be asked before the tag is emptied, because the tag is what marks the pigeon as
    // new. The 9 set below replaces the day worked out above.
    if (NeuerDatensatz()) {
        ÜbergabeSetzen(QString());
        Uhrnummer->setText(QStringLiteral("1"));
        KonstTag->setEnabled(true);
        KonstTag->setText(QStringLiteral("9"));
        Zeit->setText(QStringLiteral("23:00:00"));
    } else {
        if (!ankunft.isNull())
            Zeit->setText(Datumzeiteingabe::ZeitText(ankunft.toDateTime().time(),
                                                     Datumzeiteingabe::Zeitform::Sekunden));
        // A clock number never written shows as an empty box, like a pigeon not clocked.
        Uhrnummer->setText(NullZuLeer(rs.Wert("Uhrnummer")));
    }
    // Called directly because textChanged stays silent when a text does not change: an empty clock
    // number put into the still empty box would leave the day and time boxes in their initial
    // state.
    Uhrnummer_Change();

    // A null reads as 0 and ticks nothing. Otherwise each box shows whether its own bit is set in
    // the stored number.
    const int benennungen = rs.Wert("Benennungen").toInt();
    const auto felder = Benennungsfelder();
    for (size_t i = 0; i < felder.size(); ++i)
        felder[i]->setChecked(benennungen & Benennungsbits[i]);
    AktionSK->setText(Feldtext(rs.Wert("AktionSK")));
    Sonderserie->setText(Feldtext(rs.Wert("Sonderserie")));
    for (int spiel = 0; spiel < Spiele; ++spiel) {
        for (size_t spalte = 0; spalte < Einsatzspalten.size(); ++spalte)
            Einsatz[spiel][spalte]->setText(Feldtext(rs.Wert(Einsatzfeld(spiel, spalte))));
    }
}

void frmFT::Uhrnummer_Change()
{
    // Switching the boxes off leaves their texts in place, so Eingabe still passes on a day and
    // time that can no longer be edited.
    const bool an = static_cast<int>(FührendeZahl(Uhrnummer->text())) != 0;
    KonstTag->setEnabled(an);
    Zeit->setEnabled(an);
}

Taubenflugdaten::Eingabe frmFT::Eingabe() const
{
    // The type needs its namespace here, since inside the class the plain name means this method.
    Taubenflugdaten::Eingabe eingabe;
    eingabe.uhrnummer = Uhrnummer->text();
    eingabe.konstTag = KonstTag->text();
    eingabe.zeit = Zeit->text();
    const auto felder = Benennungsfelder();
    for (size_t i = 0; i < felder.size(); ++i)
        eingabe.benannt[i] = felder[i]->isChecked();
    eingabe.aktionSK = AktionSK->text();
    eingabe.sonderserie = Sonderserie->text();
    for (int spiel = 0; spiel < Spiele; ++spiel) {
        for (size_t spalte = 0; spalte < Einsatzspalten.size(); ++spalte)
            eingabe.einsätze[spiel][spalte] = Einsatz[spiel][spalte]->text();
    }
    return eingabe;
}

// Turns the field named by the checks, which know no widgets, into the box to focus. Null comes
// back only for a value outside the three cases.
QWidget* frmFT::Feld(Taubenflugdaten::Feld feld) const
{
    switch (feld) {
    case Taubenflugdaten::Feld::Uhrnummer:
        return Uhrnummer;
    case Taubenflugdaten::Feld::KonstTag:
        return KonstTag;
    case Taubenflugdaten::Feld::Zeit:
        return Zeit;
    }
    return nullptr;
}

void frmFT::cmdOK_Click()
{
    // The numpad "+" leaves the focus in the time box: its digits first become a time.
    if (Zeit->hasFocus())
        Zeit->Verlassen();
    const qint32 taube = Listenschlüssel().value_or(0);
    try {
        Datenbankverbindung& db = OffeneDatenbank();
        // What the input is measured against: the release moment kept from the load, and the night
        // window and clock sets read anew at each OK.
        Rahmen rahmen;
        rahmen.auflaß = m_auflaß;
        rahmen.nacht = NachtfensterLesen(db);
        rahmen.uhren = Uhren(db, AktFlugnummer, AktZüchterID);
        const std::variant<Fehlschlag, Zeile> ergebnis = Prüfen(Eingabe(), rahmen);
        if (const auto* fehlschlag = std::get_if<Fehlschlag>(&ergebnis)) {
            // The 0 goes into the box before the failure is reported, so the box already shows it
            // by then.
            if (fehlschlag->tagAufNull)
                KonstTag->setText(QStringLiteral("0"));
            // A disabled box does not take the focus: it stays where it was.
            Prüfungsfehler(Feld(fehlschlag->feld), fehlschlag->meldung);
            return;
        }
        // Reached only when Prüfen returned a row. The tag and accept follow after the save, so a
        // Fehler leaves the tag as it was and the dialog open with its input.
        Speichern(db, AktFlugnummer, taube, std::get<Zeile>(ergebnis));
    } catch (const Fehler& fehler) {
        Fehler_anzeigen(fehler, QStringLiteral("cmdOK_click"));
        return;
    }
    ÜbergabeSetzen(QString::number(taube));
    accept();
}

void frmFT::showEvent(QShowEvent* ereignis)
{
    Datenmaske::showEvent(ereignis);
    Mauszeiger(0); // the caller set the busy pointer before opening
}

// Sees the events of the watched objects before they do. Returning true ends the event here; what
// is not handled goes on to the base class, the focus events included.
bool frmFT::eventFilter(QObject* objekt, QEvent* ereignis)
{
    switch (ereignis->type()) {
    case QEvent::KeyRelease: {
        const auto* taste = static_cast<QKeyEvent*>(ereignis);
        if (taste->key() == Qt::Key_Plus && Ziffernblock(taste)) {
            // A key held down sends repeated releases. They are swallowed without saving, so
            // holding plus does not start one save after another.
            if (!taste->isAutoRepeat())
                cmdOK_Click();
            return true;
        }
        break;
    }
    case QEvent::KeyPress: {
        const auto* taste = static_cast<QKeyEvent*>(ereignis);
        if (!Ziffernblock(taste))
            break;
        if (taste->key() == Qt::Key_Plus)
            return true; // its release saves; it is never typed
        const auto felder = Benennungsfelder();
        auto* kästchen = qobject_cast<QCheckBox*>(objekt);
        // On a nomination box a keypad digit works as a switch: 0 clears the tick, 1 to 9 set it.
        // Keypad digits on other objects pass through and can be typed.
        if (kästchen && std::find(felder.begin(), felder.end(), kästchen) != felder.end() &&
            taste->key() >= Qt::Key_0 && taste->key() <= Qt::Key_9) {
            kästchen->setChecked(taste->key() != Qt::Key_0);
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        // A longer day shown by the load stays whole; only typing is limited.
        if (objekt == KonstTag && Betritt(objekt, static_cast<QFocusEvent*>(ereignis)))
            KonstTag->setValidator(m_tagEingabe);
        break;
    case QEvent::FocusOut:
        if (objekt == KonstTag && EchterFokuswechsel(static_cast<QFocusEvent*>(ereignis)))
            KonstTag->setValidator(m_tagRuhe);
        break;
    default:
        break;
    }
    return Datenmaske::eventFilter(objekt, ereignis);
}

void TaubenflugdatenBearbeiten()
{
    // The constructor has already loaded the data when exec shows the dialog. The result of exec
    // is not used; the outcome is left in the main window's tag.
    frmFT dialog;
    dialog.exec();
}
