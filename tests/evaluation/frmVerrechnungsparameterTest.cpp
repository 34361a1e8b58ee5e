/*
 * Drives the dialog frmVerrechnungsparameter against a test database with one row in RV and checks
 * what it displays, which keys its boxes take, and what OK, Enter and the ways of cancelling do.
 * SetUp writes the row, Öffnen builds a dialog that reads it, a test then changes boxes directly,
 * and Zeile reads the row back as text to show whether anything was stored. Messages are collected
 * in dialoge->meldungen, where the tests look them up. The row has no NZeitbis, so a test that
 * wants OK to succeed must fill that box first.
 */
#include "frmVerrechnungsparameter.h"
#include "Abwarten.h"
#include "Datenbank.h"
#include "DatenbankTestumgebung.h"
#include "Datenbankhilfen.h"
#include "Testhauptfenster.h"
#include "Testverband.h"
#include "Wertungsflug.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using Box = QLineEdit* frmVerrechnungsparameter::*;

// The number after "=" is 6000 divided by Zeitverrechnung, the seconds for 100 m at that many
// metres per minute: 6000 / 750 = 8.
const QString zeitverrechnungAb =
    QStringLiteral("Zeitverrechnung ab               , jeweils 100m=");
// The label's text when the stored value is 0 or null and no quotient can be formed. The run of
// blanks before the comma differs from zeitverrechnungAb, so a comparison tells this text from a
// computed "8 Sek.".
const QString entwurf = QStringLiteral("Zeitverrechnung ab              , jeweils 100m=8 Sek.");

// Fixture for the dialog tests. GoogleTest builds a new one for each test, so a row changed by one
// test does not reach the next.
class Verrechnungsparameter : public StammdatenTestumgebung
{
protected:
    void SetUp() override
    {
        // Must run first: the insert below already uses the database.
        StammdatenTestumgebung::SetUp();
        // Fractions such as 12.5 and 33.3 and the seconds in 21:30:15 make a wrong format visible.
        // NZeitbis stays null to show how a missing time is displayed, which also means that OK
        // refuses the row as it stands.
        Testverband(*Datenbank)
            .Einfügen(QStringLiteral("RV"), {{"KVNr", 12},
                                             {"RVNr", 3},
                                             {"Listenteilung", 12.5},
                                             {"PunkteproTeil", 3},
                                             {"Zusatzpunkte", 0.25},
                                             {"Abstufung", 1},
                                             {"Zeitverrechnung", 750},
                                             {"ProzentPreise", 33.3},
                                             {"Uhrenkontrolle", 120},
                                             {"Uhrendifferung", 5},
                                             {"NZeitvon", QTime(21, 30, 15)},
                                             {"NZeitbis", QVariant()}});
    }

    // The ten fields as stored, times as the database holds them.
    static QString Zeile()
    {
        // Fields are separated by "|" and rows by "/", so a second row in RV would break the
        // comparisons too. The casts return the stored text of the times instead of a converted
        // value.
        return Zeilen(*Datenbank,
                      QStringLiteral("SELECT Listenteilung, PunkteproTeil, Zusatzpunkte, "
                                     "Abstufung, Zeitverrechnung, ProzentPreise, Uhrenkontrolle, "
                                     "Uhrendifferung, CAST(NZeitvon AS TEXT), "
                                     "CAST(NZeitbis AS TEXT) FROM RV"))
            .join(u'/');
    }

    // Shown and active, so that focus changes reach the boxes as the user makes them.
    static std::unique_ptr<frmVerrechnungsparameter> Öffnen()
    {
        auto dialog = std::make_unique<frmVerrechnungsparameter>();
        // EXPECT and not ASSERT, because an ASSERT can only be used in a function that returns
        // void.
        EXPECT_TRUE(AktivZeigen(dialog.get()));
        return dialog;
    }

    // Valid boxes, so that a case changes only what it tests.
    static void Gültig(frmVerrechnungsparameter& d)
    {
        // NZeitbis is the one box that the stored row leaves empty and OK insists on. Call this
        // before the inputs of a case, or it overwrites what the case puts into NZeitbis.
        d.NZeitbis->setText(QStringLiteral("06:00"));
    }

    // Lives as long as the fixture, so it is there before a dialog opens and after it closes; the
    // cancel test reads its tag at the end.
    Testhauptfenster hauptfenster;
};

TEST_F(Verrechnungsparameter, opening_shows_the_stored_row_in_its_formats)
{
    auto d = Öffnen();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Parameter der Preisverrechnung"));
    // Each text carries the name of its box, so a failed comparison shows which box is wrong, and
    // the order of the list is checked along with it.
    QStringList texte;
    for (const QLineEdit* feld :
         {d->Listenteilung, d->Punkte_pro_Teil, d->Zusatzpunkte, d->Abstufung, d->Verrechnung,
          d->Prozent_Preise, d->Uhrenkontrolle, d->Uhrendifferung, d->NZeitvon, d->NZeitbis})
        texte << feld->objectName() + QLatin1Char('=') + feld->text();
    // Listenteilung, Punkte_pro_Teil, Zusatzpunkte, Abstufung and Prozent_Preise get two decimals
    // and a comma, so 12.5 becomes 12,50 and 1 becomes 1,00. The other numbers stay whole, times
    // show their seconds, and the null NZeitbis gives an empty box rather than 00:00:00.
    EXPECT_EQ(texte, QStringList({"Listenteilung=12,50", "Punkte_pro_Teil=3,00",
                                  "Zusatzpunkte=0,25", "Abstufung=1,00", "Verrechnung=750",
                                  "Prozent_Preise=33,30", "Uhrenkontrolle=120", "Uhrendifferung=5",
                                  "NZeitvon=21:30:15", "NZeitbis="}));
    QStringList labels;
    for (const QLabel* label : d->Label)
        labels << label->objectName() + QLatin1Char('=') + label->text();
    // Label(4) is the computed one: 6000 / 750 gives 8. The blanks inside the other texts are part
    // of the comparison.
    EXPECT_EQ(labels, QStringList({"Label(0)=Listenteilung", "Label(1)=Punkte pro Teil",
                                   "Label(2)=Zusatzpunkte", "Label(3)=Abstufung",
                                   "Label(4)=" + zeitverrechnungAb + "8 Sek.",
                                   "Label(5)=Anzahl der Preise                   Prozent",
                                   "Label(6)=Uhrenkontrolle +/-                  Sekunden",
                                   "Label(7)=Uhrendifferung    -                  Sekunden",
                                   "Label(8)=Neutrale Zeit von                        bis"}));
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

TEST_F(Verrechnungsparameter,
       the_label_gives_whole_seconds_on_opening_and_two_decimals_after_leaving)
{
    struct Fall
    {
        QVariant gespeichert;
        QString geöffnet, verlassen;
    };
    // The first text is expected after opening, the second after the box has been left. Both come
    // from the same quotient: 6000 / 700 = 8.571 gives 9 on opening and 8,57 on leaving. Ties
    // round to the even number, so 7.5 goes up to 8 but 2.5 goes down to 2. With 0 and null the
    // label keeps its first text both times.
    const QList<Fall> fälle{
        {750, zeitverrechnungAb + "8 Sek.", zeitverrechnungAb + "8,00 Sek."},
        {800, zeitverrechnungAb + "8 Sek.", zeitverrechnungAb + "7,50 Sek."},  // 7.5 to even
        {2400, zeitverrechnungAb + "2 Sek.", zeitverrechnungAb + "2,50 Sek."}, // 2.5 to even
        {700, zeitverrechnungAb + "9 Sek.", zeitverrechnungAb + "8,57 Sek."},
        {0, entwurf, entwurf},
        {QVariant(), entwurf, entwurf},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.gespeichert.toString().toStdString());
        // The value has to be in the row before Öffnen, since the dialog takes it from there.
        Datenbank->Ausführen(QStringLiteral("UPDATE RV SET Zeitverrechnung=?"), {fall.gespeichert});
        auto d = Öffnen();
        EXPECT_EQ(d->Label[4]->text(), fall.geöffnet);
        // The box must have the focus before it can lose it; moving on to Prozent_Preise is what
        // triggers the new label text, without any change to the value.
        d->Verrechnung->setFocus();
        d->Prozent_Preise->setFocus();
        EXPECT_EQ(d->Label[4]->text(), fall.verlassen);
    }

    // An emptied box leaves the label as it was; OK then names the empty box.
    Datenbank->Ausführen(QStringLiteral("UPDATE RV SET Zeitverrechnung=750"));
    auto d = Öffnen();
    d->Verrechnung->setFocus();
    d->Verrechnung->clear();
    d->Prozent_Preise->setFocus();
    EXPECT_EQ(d->Label[4]->text(), zeitverrechnungAb + "8 Sek.");
    // NZeitbis is empty here as well, because Gültig was not called. The message is still the one
    // for Zeitverrechnung, since that check comes before the times.
    d->cmdok->click();
    EXPECT_EQ(dialoge->letzterText(),
              QStringLiteral("Wert für die Zeitverrechnung darf nicht Null sein !!!"));
}

TEST_F(Verrechnungsparameter, the_boxes_take_only_their_keys)
{
    struct Fall
    {
        // A pointer to a member names a box without needing a dialog, so the table can be built
        // before one is opened.
        Box feld;
        QString vorher, tasten, nachher;
    };
    // "\b" is Backspace.
    const QList<Fall> fälle{
        {&frmVerrechnungsparameter::Abstufung, "", "1.5", "1,5"},
        {&frmVerrechnungsparameter::Abstufung, "", "1,5,.2", "1,52"},
        {&frmVerrechnungsparameter::Abstufung, "", "a1 b-2+", "12"},
        {&frmVerrechnungsparameter::Abstufung, "2,00", ".5", "2,005"},
        {&frmVerrechnungsparameter::Abstufung, "", "1,5\b\b.7", "1,7"},
        {&frmVerrechnungsparameter::Listenteilung, "", "3.", "3,"},
        {&frmVerrechnungsparameter::Prozent_Preise, "", ".25", ",25"},
        {&frmVerrechnungsparameter::Verrechnung, "", "12a,345", "1234"},
        {&frmVerrechnungsparameter::Uhrenkontrolle, "", "9.9", "99"},
        {&frmVerrechnungsparameter::Uhrendifferung, "", "-1 2\b3", "13"},
        {&frmVerrechnungsparameter::NZeitvon, "", "22:0a0.5", "22:005"},
        {&frmVerrechnungsparameter::NZeitbis, "", "6 :00,", "6:00"},
    };
    // One dialog serves all cases: nothing is saved, and each case sets its own starting text.
    auto d = Öffnen();
    for (const Fall& fall : fälle) {
        QLineEdit* feld = (*d).*fall.feld;
        SCOPED_TRACE((feld->objectName() + QLatin1Char(' ') + fall.tasten).toStdString());
        feld->setFocus();
        // setText drops a selection and puts the cursor at the end, so the keys are appended to
        // the starting text. With "2,00" the typed "." is dropped because a comma is already
        // there, and the 5 gives "2,005".
        feld->setText(fall.vorher);
        for (const QChar taste : fall.tasten) {
            if (taste == QLatin1Char('\b'))
                QTest::keyClick(feld, Qt::Key_Backspace);
            else
                QTest::keyClicks(feld, QString(taste));
        }
        // In the decimal boxes "." turns into a comma and a second separator is ignored; once
        // Backspace has removed the comma, a new one is accepted. Verrechnung takes digits only
        // and stops at four: "12a,345" would be 12345 but ends as "1234". The time boxes also take
        // ":", but neither "." nor a blank.
        EXPECT_EQ(feld->text(), fall.nachher);
    }
}

TEST_F(Verrechnungsparameter, enter_walks_the_tab_order_selecting_each_box_and_presses_no_button)
{
    auto d = Öffnen();
    // With valid boxes a cmdok pressed by mistake would close the dialog, which the check of
    // isVisible at the end would notice.
    Gültig(*d);
    d->Listenteilung->setFocus();
    QStringList weg{d->focusWidget()->objectName()};
    // Eleven steps from the first box: the tenth reaches cmdok, and the eleventh is Return on
    // cmdok itself, which must move on to cmdabbrechen instead of confirming.
    for (int i = 0; i < 11; ++i) {
        QTest::keyClick(d->focusWidget(), Qt::Key_Return);
        QApplication::processEvents(); // the selection follows the entry
        QWidget* jetzt = d->focusWidget();
        weg << jetzt->objectName();
        // The path ends on two buttons, which have no text to select.
        if (auto* feld = qobject_cast<QLineEdit*>(jetzt)) {
            EXPECT_EQ(feld->selectedText(), feld->text()) << feld->objectName().toStdString();
        }
    }
    EXPECT_EQ(weg, QStringList({"Listenteilung", "Punkte_pro_Teil", "Zusatzpunkte", "Abstufung",
                                "Verrechnung", "Prozent_Preise", "Uhrenkontrolle", "Uhrendifferung",
                                "NZeitvon", "NZeitbis", "cmdok", "cmdabbrechen"}));
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

TEST_F(Verrechnungsparameter, ok_checks_in_order_names_the_first_failure_and_stores_nothing)
{
    struct Fall
    {
        const char* name;
        // Applied in order on top of the valid boxes; boxes not listed keep their stored values.
        QList<QPair<Box, QString>> eingaben;
        QString meldung;
        Box feld;
        // What the refused box holds after the message. Verrechnung is emptied even if "0" was
        // typed, Uhrendifferung goes back to "0", and a time box keeps the typed text.
        QString angezeigt;
    };
    using F = frmVerrechnungsparameter;
    const QString null = QStringLiteral("Wert für die Zeitverrechnung darf nicht Null sein !!!");
    const QString differung = QStringLiteral("Uhrendifferung darf nicht Null sein !!!");
    const QString zeit = QStringLiteral("Falsches Zeit-format$ !!!");
    // "both zero" breaks two rules at once and so fixes the order: Zeitverrechnung is reported,
    // Uhrendifferung is not. A time needs a colon, hours up to 23 and minutes up to 59, which is
    // why "2200", "24:00" and "6:60" fail.
    const QList<Fall> fälle{
        {"both zero",
         {{&F::Verrechnung, "0"}, {&F::Uhrendifferung, "0"}},
         null,
         &F::Verrechnung,
         ""},
        {"empty", {{&F::Verrechnung, ""}}, null, &F::Verrechnung, ""},
        {"differung empty", {{&F::Uhrendifferung, ""}}, differung, &F::Uhrendifferung, "0"},
        {"differung 00", {{&F::Uhrendifferung, "00"}}, differung, &F::Uhrendifferung, "0"},
        {"colon alone", {{&F::NZeitvon, ":"}}, zeit, &F::NZeitvon, ":"},
        {"hour 24", {{&F::NZeitvon, "24:00"}}, zeit, &F::NZeitvon, "24:00"},
        {"digits only", {{&F::NZeitvon, "2200"}}, zeit, &F::NZeitvon, "2200"},
        {"von empty", {{&F::NZeitvon, ""}}, zeit, &F::NZeitvon, ""},
        {"bis empty", {{&F::NZeitbis, ""}}, zeit, &F::NZeitbis, ""},
        {"minute 60", {{&F::NZeitbis, "6:60"}}, zeit, &F::NZeitbis, "6:60"},
        {"three colons", {{&F::NZeitbis, "6:00:00:00"}}, zeit, &F::NZeitbis, "6:00:00:00"},
    };
    const QString vorher = Zeile();
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // Emptied for each case, so that the count of one below speaks for this case alone.
        dialoge->meldungen.clear();
        auto d = Öffnen();
        Gültig(*d);
        for (const auto& [feld, text] : fall.eingaben)
            ((*d).*feld)->setText(text);
        d->cmdok->click();
        // ASSERT, because the next lines read meldungen[0], which must exist.
        ASSERT_EQ(dialoge->meldungen.size(), 1);
        EXPECT_EQ(dialoge->meldungen[0].text, fall.meldung);
        EXPECT_EQ(dialoge->meldungen[0].titel, QStringLiteral("Eingabefehler"));
        EXPECT_EQ(dialoge->meldungen[0].stil, vbOKOnly | vbExclamation);
        EXPECT_EQ(d->focusWidget(), (*d).*fall.feld);
        EXPECT_EQ(((*d).*fall.feld)->text(), fall.angezeigt);
        EXPECT_TRUE(d->isVisible());
    }
    // NZeitbis was filled in the cases that do not empty it, so even a partial save would show up
    // here.
    EXPECT_EQ(Zeile(), vorher);
}

TEST_F(Verrechnungsparameter,
       ok_stores_the_boxes_an_empty_one_keeps_its_field_and_times_as_the_night_rule_reads_them)
{
    {
        auto d = Öffnen();
        d->Listenteilung->setText(QStringLiteral("2,5"));
        d->Punkte_pro_Teil->setText(QStringLiteral("4"));
        d->Zusatzpunkte->clear();
        // A number may begin with its comma: ",75" is stored as 0.75.
        d->Abstufung->setText(QStringLiteral(",75"));
        d->Verrechnung->setText(QStringLiteral("1200"));
        // Zero is a value and is stored; only the emptied boxes, Zusatzpunkte and Uhrenkontrolle,
        // leave their fields at 0.25 and 120.
        d->Prozent_Preise->setText(QStringLiteral("0"));
        d->Uhrenkontrolle->clear();
        d->Uhrendifferung->setText(QStringLiteral("7"));
        d->NZeitvon->setText(QStringLiteral("22:00"));
        // One digit for the hour and one for the minute are enough: "5:7" is stored as 05:07:00.
        d->NZeitbis->setText(QStringLiteral("5:7"));
        d->cmdok->click();
        EXPECT_EQ(d->result(), QDialog::Accepted);
        EXPECT_FALSE(d->isVisible());
    }
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
    // Times are stored with the date 1899-12-30, day zero of the OLE date format, so they are pure
    // times of day.
    EXPECT_EQ(Zeile(), QStringLiteral("2.5|4|0.25|0.75|1200|0|120|7|"
                                      "1899-12-30 22:00:00|1899-12-30 05:07:00"));
    Datensatzgruppe rv = Datenbank->Abfrage(QStringLiteral("SELECT NZeitvon, NZeitbis FROM RV"));
    // The night runs past midnight: 2 hours from 22:00 to 24:00 plus 5:07 make 7:07, or 25620
    // seconds. This ties the stored form to the function that reads it.
    EXPECT_EQ(Nachtlänge(rv.Wert("NZeitvon"), rv.Wert("NZeitbis")), 7 * 3600 + 7 * 60);

    // A second dialog shows that the saved values come back from the database in the display
    // formats, including the field that was left empty.
    auto d = Öffnen();
    EXPECT_EQ(d->NZeitvon->text(), QStringLiteral("22:00:00"));
    EXPECT_EQ(d->NZeitbis->text(), QStringLiteral("05:07:00"));
    EXPECT_EQ(d->Prozent_Preise->text(), QStringLiteral("0,00"));
    EXPECT_EQ(d->Zusatzpunkte->text(), QStringLiteral("0,25"));
}

TEST_F(Verrechnungsparameter, a_failed_save_shows_its_error_stores_nothing_and_stays_open)
{
    struct Fall
    {
        const char* name;
        std::function<void(frmVerrechnungsparameter&)> vorher;
        QString meldung;
    };
    // A lone comma can be typed and passes the checks of OK, but is no number, so the save ends
    // with error 13. In the second case the boxes are valid and the UPDATE on RV itself fails.
    const QList<Fall> fälle{
        {"no number",
         [](frmVerrechnungsparameter& d) { d.Listenteilung->setText(QStringLiteral(",")); },
         QStringLiteral("Fehler 13 ist in der Prozedur 'cmdOK_click' aufgetreten!\n"
                        "Typen unverträglich")},
        {"database",
         [](frmVerrechnungsparameter&) { Störung(*Datenbank, QStringLiteral("UPDATE ON RV")); },
         QStringLiteral("Fehler 3000 ist in der Prozedur 'cmdOK_click' aufgetreten!\n"
                        "Die Datenbank konnte den Vorgang nicht ausführen.")},
    };
    const QString vorher = Zeile();
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        dialoge->meldungen.clear();
        auto d = Öffnen();
        Gültig(*d);
        // A valid change beside the failing part: if the save wrote field by field, the 9 would
        // appear in the row.
        d->Abstufung->setText(QStringLiteral("9"));
        // Runs after Öffnen, so the dialog has read its row before the disturbance is set up. This
        // vorher is the case's function; the string of the same name holds the row.
        fall.vorher(*d);
        d->cmdok->click();
        ASSERT_EQ(dialoge->meldungen.size(), 1);
        EXPECT_EQ(dialoge->meldungen[0].text, fall.meldung);
        EXPECT_EQ(dialoge->meldungen[0].stil, vbOKOnly | vbExclamation);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(Zeile(), vorher);
    }
}

TEST_F(Verrechnungsparameter, cancel_esc_and_the_close_box_store_nothing_and_leave_the_tag)
{
    // Any value that the dialog would not set by itself will do; it must still be there at the
    // end.
    hauptfenster.tag = QStringLiteral("RL");
    const QString vorher = Zeile();
    // Escape goes to a box and not to the dialog, as it does when a user presses it while typing;
    // it has to get through to the dialog from there.
    const std::function<void(frmVerrechnungsparameter&)> wege[] = {
        [](frmVerrechnungsparameter& d) { d.cmdabbrechen->click(); },
        [](frmVerrechnungsparameter& d) { QTest::keyClick(d.Verrechnung, Qt::Key_Escape); },
        [](frmVerrechnungsparameter& d) { d.close(); },
    };
    for (const auto& weg : wege) {
        auto d = Öffnen();
        // Valid boxes and changed values together mean that a way out which saved by mistake would
        // succeed and change the row.
        Gültig(*d);
        d->Verrechnung->setFocus();
        d->Verrechnung->setText(QStringLiteral("900"));
        d->Abstufung->setText(QStringLiteral("5"));
        weg(*d);
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(d->result(), QDialog::Rejected);
    }
    EXPECT_EQ(Zeile(), vorher);
    EXPECT_EQ(hauptfenster.tag, QStringLiteral("RL"));
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

} // namespace
