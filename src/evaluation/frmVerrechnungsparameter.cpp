/*
 * Edits ten evaluation parameters held in one row of the table RV. The constructor builds two
 * groups of boxes and loads the row into them; from then on the boxes alone hold the values until
 * OK is pressed. OK runs `Prüfen` and then `Speichern`, in that order, because the save relies on
 * the times having been checked. While the user types, the event filter drops characters that do
 * not belong in a time and refreshes the Zeitverrechnung caption when its box is left.
 */
#include "frmVerrechnungsparameter.h"

#include "Datenbank.h"
#include "Datumsformat.h"
#include "Datumzeiteingabe.h"
#include "Fehler.h"
#include "Fehleranzeige.h"
#include "FuehrendeZahl.h"
#include "Kommazahl.h"
#include "Steuerelemente.h"
#include "Texthelfer.h"
#include "Verrechnungseingabe.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Verrechnungseingabe;

namespace {

const QString eingabefehler = QStringLiteral("Eingabefehler");
const QString zeitformat = QStringLiteral("Falsches Zeit-format$ !!!");

QLabel* Beschriftung(QWidget* eltern, int index, const QString& text)
{
    auto* label = new QLabel(text, eltern);
    label->setObjectName(QStringLiteral("Label(%1)").arg(index));
    return label;
}

// "0.00": two decimals with the decimal comma; an empty field an empty box.
QString ZweiStellen(const QVariant& wert)
{
    return wert.isNull() ? QString() : Dezimal(wert.toDouble(), 2);
}

// The stored value as plain text; a single-precision field with its seven significant digits.
QString Klartext(const QVariant& wert, bool einfach)
{
    // A single-precision value widened to double shows digits that were never entered: 0.1 becomes
    // 0.10000000149011612. Narrowing it to float again before the text is made removes them.
    // Fields of other types go through unchanged.
    if (wert.isNull() || !einfach)
        return NullZuLeer(wert);
    return NullZuLeer(QVariant(static_cast<float>(wert.toDouble())));
}

// "hh:nn:ss"; an empty field an empty box.
QString Uhrzeit(const QVariant& wert)
{
    return wert.isNull() ? QString() : DatumFormatieren(wert.toDateTime(), u"hh:nn:ss");
}

} // namespace

frmVerrechnungsparameter::frmVerrechnungsparameter(QWidget* parent)
    : Datenmaske(parent, Abbruch::ÜbergabeBehalten)
{
    setObjectName(QStringLiteral("frmVerrechnungsparameter"));
    setWindowTitle(QStringLiteral("Parameter der Preisverrechnung"));

    auto* punkte = new QGroupBox(QStringLiteral("Punkteparameter"), this);
    auto* punkteFelder = new QGridLayout(punkte);
    const char* const punkteNamen[] = {"Listenteilung", "Punkte_pro_Teil", "Zusatzpunkte",
                                       "Abstufung"};
    const char* const punkteTexte[] = {"Listenteilung", "Punkte pro Teil", "Zusatzpunkte",
                                       "Abstufung"};
    // Holds the addresses of the member pointers, so that the loop can fill the members
    // themselves. Names, captions and boxes are matched by index alone: the three lists must keep
    // the same order, and the index is also the label number and the grid row.
    QLineEdit** punkteBoxen[] = {&Listenteilung, &Punkte_pro_Teil, &Zusatzpunkte, &Abstufung};
    for (int i = 0; i < 4; ++i) {
        Label[i] = Beschriftung(punkte, i, QString::fromUtf8(punkteTexte[i]));
        *punkteBoxen[i] = Textfeld(punkte, QString::fromUtf8(punkteNamen[i]));
        punkteFelder->addWidget(Label[i], i, 0);
        punkteFelder->addWidget(*punkteBoxen[i], i, 1);
    }
    // Row 4 is the empty one below the four fields in rows 0 to 3. It takes up the spare height,
    // so the fields stay together at the top when the other group is taller.
    punkteFelder->setRowStretch(4, 1);

    auto* rangliste = new QGroupBox(QStringLiteral("Ranglistenparameter"), this);
    Verrechnung = Ziffernfeld(rangliste, QStringLiteral("Verrechnung"), 4);
    Prozent_Preise = Textfeld(rangliste, QStringLiteral("Prozent_Preise"));
    Uhrenkontrolle = Ziffernfeld(rangliste, QStringLiteral("Uhrenkontrolle"), 4);
    Uhrendifferung = Ziffernfeld(rangliste, QStringLiteral("Uhrendifferung"), 4);
    NZeitvon = Textfeld(rangliste, QStringLiteral("NZeitvon"));
    NZeitbis = Textfeld(rangliste, QStringLiteral("NZeitbis"));
    // The runs of blanks in these captions stand where the boxes belong in the sentence;
    // `Lückenzeile` below brings each caption and its boxes together. The last caption has two
    // boxes, one for each end of the time span.
    Label[4] = Beschriftung(
        rangliste, 4, QStringLiteral("Zeitverrechnung ab              , jeweils 100m=8 Sek."));
    Label[5] =
        Beschriftung(rangliste, 5, QStringLiteral("Anzahl der Preise                   Prozent"));
    Label[6] =
        Beschriftung(rangliste, 6, QStringLiteral("Uhrenkontrolle +/-                  Sekunden"));
    Label[7] =
        Beschriftung(rangliste, 7, QStringLiteral("Uhrendifferung    -                  Sekunden"));
    Label[8] =
        Beschriftung(rangliste, 8, QStringLiteral("Neutrale Zeit von                        bis"));
    auto* ranglisteZeilen = new QVBoxLayout(rangliste);
    const QString zeit = QStringLiteral("00:00:000");
    // Room for the longer texts the Zeitverrechnung label takes on.
    ranglisteZeilen->addWidget(Lückenzeile(rangliste, Label[4], {Verrechnung}, zeit,
                                           Label[4]->text() + QStringLiteral("000000")));
    ranglisteZeilen->addWidget(Lückenzeile(rangliste, Label[5], {Prozent_Preise}, zeit));
    ranglisteZeilen->addWidget(Lückenzeile(rangliste, Label[6], {Uhrenkontrolle}, zeit));
    ranglisteZeilen->addWidget(Lückenzeile(rangliste, Label[7], {Uhrendifferung}, zeit));
    ranglisteZeilen->addWidget(Lückenzeile(rangliste, Label[8], {NZeitvon, NZeitbis}, zeit));

    for (QLineEdit* feld :
         {Listenteilung, Punkte_pro_Teil, Zusatzpunkte, Abstufung, Prozent_Preise})
        NurDezimal(feld);
    // Membership in this set is what puts a box under the time rule in `TasteFiltern`.
    // `Verrechnung` is not in it and gets the event filter below for its caption, which is
    // refreshed on leaving.
    m_zeitfelder = {NZeitvon, NZeitbis};
    // The key rules and the label on leaving act before the dialog is shown, too.
    for (QLineEdit* feld : {Verrechnung, NZeitvon, NZeitbis})
        feld->installEventFilter(this);

    cmdok = Knopf(this, QStringLiteral("&OK"), QStringLiteral("cmdok"));
    cmdabbrechen = Knopf(this, QStringLiteral("Abbrechen"), QStringLiteral("cmdabbrechen"));
    connect(cmdok, &QPushButton::clicked, this, &frmVerrechnungsparameter::cmdok_Click);
    connect(cmdabbrechen, &QPushButton::clicked, this, &frmVerrechnungsparameter::reject);

    auto* rahmen = new QHBoxLayout;
    rahmen->addWidget(punkte);
    rahmen->addWidget(rangliste);
    auto* außen = new QVBoxLayout(this);
    außen->addLayout(rahmen);
    außen->addLayout(Knopfzeile({cmdok, cmdabbrechen}));
    außen->setSizeConstraint(QLayout::SetFixedSize);

    TabreihenfolgeSetzen({Listenteilung, Punkte_pro_Teil, Zusatzpunkte, Abstufung, Verrechnung,
                          Prozent_Preise, Uhrenkontrolle, Uhrendifferung, NZeitvon, NZeitbis, cmdok,
                          cmdabbrechen});
    // Has to come after the building of the controls, since it sets the boxes and also replaces
    // the text of `Label[4]`.
    Form_Load();
}

void frmVerrechnungsparameter::Form_Load()
{
    try {
        // Only the first row delivered is used, here as in `Speichern`, which runs the same query.
        // Some columns are spelled differently from their boxes: `Verrechnung` belongs to
        // Zeitverrechnung, `Punkte_pro_Teil` to PunkteproTeil and `Prozent_Preise` to
        // ProzentPreise.
        Datensatzgruppe rs = OffeneDatenbank().Abfrage(QStringLiteral("SELECT * FROM RV"));
        if (rs.Ende())
            return; // no association record yet: empty boxes, and OK reports the missing row
        Listenteilung->setText(ZweiStellen(rs.Wert("Listenteilung")));
        Punkte_pro_Teil->setText(ZweiStellen(rs.Wert("PunkteproTeil")));
        Zusatzpunkte->setText(ZweiStellen(rs.Wert("Zusatzpunkte")));
        Abstufung->setText(ZweiStellen(rs.Wert("Abstufung")));
        Verrechnung->setText(Klartext(rs.Wert("Zeitverrechnung"), true));
        // Works from the text just put into the box, so caption and box show the same value.
        // Without a result the caption keeps the wording given in the constructor.
        if (const std::optional<QString> text = Zeitverrechnungstext(Verrechnung->text(), true))
            Label[4]->setText(*text);
        Prozent_Preise->setText(ZweiStellen(rs.Wert("ProzentPreise")));
        Uhrenkontrolle->setText(Klartext(rs.Wert("Uhrenkontrolle"), false));
        Uhrendifferung->setText(Klartext(rs.Wert("Uhrendifferung"), true));
        NZeitvon->setText(Uhrzeit(rs.Wert("NZeitvon")));
        NZeitbis->setText(Uhrzeit(rs.Wert("NZeitbis")));
    } catch (const std::exception& fehler) {
        // An error halfway leaves the boxes filled so far as they are and the rest empty; the
        // dialog still opens.
        Fehler_anzeigen(fehler, QStringLiteral("Form_Load"));
    }
}

void frmVerrechnungsparameter::Verrechnung_LostFocus()
{
    // No result means that the caption stays as it was, so it can go on showing the previous
    // value.
    if (const std::optional<QString> text = Zeitverrechnungstext(Verrechnung->text(), false))
        Label[4]->setText(*text);
}

void frmVerrechnungsparameter::cmdok_Click()
{
    // A failed check has already shown its message, so there is nothing more to do than keep the
    // dialog open.
    if (!Prüfen())
        return;
    try {
        Speichern();
    } catch (const std::exception& fehler) {
        Fehler_anzeigen(fehler, QStringLiteral("cmdOK_click"));
        // Returning before `accept()` keeps the entries on screen, so the user can correct them
        // and press OK again.
        return;
    }
    accept();
}

bool frmVerrechnungsparameter::Prüfen()
{
    // The checks stop at the first failure, so the user gets one message at a time. Here the entry
    // is removed before the message appears.
    if (FührendeZahl(Verrechnung->text()) == 0) {
        Verrechnung->clear();
        return Prüfungsfehler(
            Verrechnung, QStringLiteral("Wert für die Zeitverrechnung darf nicht Null sein !!!"),
            eingabefehler);
    }
    if (FührendeZahl(Uhrendifferung->text()) == 0) {
        // Unlike `Verrechnung`, this box is set to "0" and not emptied. That value fails the same
        // check again, so OK goes no further until another number is entered.
        Uhrendifferung->setText(QStringLiteral("0"));
        return Prüfungsfehler(Uhrendifferung,
                              QStringLiteral("Uhrendifferung darf nicht Null sein !!!"),
                              eingabefehler);
    }
    // Both times must be readable, because `Speichern` takes the value out of the optional without
    // testing it.
    if (!Datumzeiteingabe::ZeitLesen(NZeitvon->text()))
        return Prüfungsfehler(NZeitvon, zeitformat, eingabefehler);
    if (!Datumzeiteingabe::ZeitLesen(NZeitbis->text()))
        return Prüfungsfehler(NZeitbis, zeitformat, eingabefehler);
    return true;
}

void frmVerrechnungsparameter::Speichern()
{
    // Every box is read before the row is touched: a text that is no number stores nothing.
    QList<QPair<const char*, QVariant>> werte;
    // An empty box adds no entry, so its column is not set and the row keeps the old value.
    // Clearing a box therefore does not clear the field. With only "Abstufung" emptied, for
    // example, nine of the ten columns are set.
    const auto kommazahl = [&werte](const QLineEdit* feld, const char* name) {
        if (!feld->text().isEmpty())
            werte.append({name, static_cast<double>(KommazahlLesen(feld->text()))});
    };
    kommazahl(Listenteilung, "Listenteilung");
    kommazahl(Punkte_pro_Teil, "PunkteproTeil");
    kommazahl(Zusatzpunkte, "Zusatzpunkte");
    kommazahl(Abstufung, "Abstufung");
    kommazahl(Verrechnung, "Zeitverrechnung");
    kommazahl(Prozent_Preise, "ProzentPreise");
    // Read with `FührendeZahl` where the other number boxes use `KommazahlLesen`. An empty box is
    // left out here as well.
    if (!Uhrenkontrolle->text().isEmpty())
        werte.append({"Uhrenkontrolle", FührendeZahl(Uhrenkontrolle->text())});
    kommazahl(Uhrendifferung, "Uhrendifferung");
    // A time of day alone, stored on the engine's day zero as the night rule reads it.
    werte.append({"NZeitvon", *Datumzeiteingabe::ZeitLesen(NZeitvon->text())});
    werte.append({"NZeitbis", *Datumzeiteingabe::ZeitLesen(NZeitbis->text())});

    // The row is opened for changing only now, when all values have been collected in `werte`.
    Datensatzgruppe rs =
        OffeneDatenbank().Abfrage(QStringLiteral("SELECT * FROM RV"), {}, Zugriff::Ändern);
    // The dialog changes an existing row and does not create one. With RV empty the error goes up
    // to `cmdok_Click`, which shows it and leaves the dialog open.
    if (rs.Ende())
        throw Fehler(Fehlernummer::KeinAktuellerDatensatz);
    // The order matters: the row is put into edit mode, then the fields are set, and `Speichern`
    // on the record set writes them together.
    rs.Bearbeiten();
    for (const auto& [feld, wert] : werte)
        rs.Setzen(feld, wert);
    rs.Speichern();
}

bool frmVerrechnungsparameter::TasteFiltern(QLineEdit* feld, const QString& text)
{
    // Editing keys, Enter, Esc and shortcuts carry no printable character and keep their use.
    if (text.size() != 1 || !text[0].isPrint())
        return false;
    // This sees typed characters only. Text pasted into a time box does not come through here one
    // character at a time, which is one reason why `Prüfen` reads both times again on OK.
    return m_zeitfelder.contains(feld) && !Zeittaste(text[0]);
}

bool frmVerrechnungsparameter::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (ereignis->type() == QEvent::KeyPress) {
        auto* feld = qobject_cast<QLineEdit*>(objekt);
        // Returning true ends the event here, so the box never receives the character. The cast
        // gives null for a watched object that is not a line edit, and its keys go on to the base
        // class.
        if (feld && TasteFiltern(feld, static_cast<QKeyEvent*>(ereignis)->text()))
            return true;
    } else if (ereignis->type() == QEvent::FocusOut && objekt == Verrechnung &&
               EchterFokuswechsel(static_cast<QFocusEvent*>(ereignis))) {
        // The event is not consumed: it still goes to the base class below, and the box handles
        // its own loss of focus.
        Verrechnung_LostFocus();
    }
    return Datenmaske::eventFilter(objekt, ereignis);
}

void VerrechnungsparameterBearbeiten()
{
    frmVerrechnungsparameter dialog;
    dialog.exec();
}
