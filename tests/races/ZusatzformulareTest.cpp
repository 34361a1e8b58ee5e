/*
 * Checks the fixed-width additional record of a race, the online form that fills it, the medal
 * dialog and the progress bar. Satz95 is checked on its own with plain structs first; the form
 * tests then type into the boxes, press the take-over button and read the same kind of record from
 * the globals ZusatzinfoSatz and ZusatzinfoSatz2. The fixture resets both globals and stores a
 * single RV row before each form test, since the form loads its boxes from that row.
 */
#include "Datenbank.h"
#include "Dialogfuehrer.h"
#include "Globale.h"
#include "Reiseplantestumgebung.h"
#include "Zusatzinfo.h"
#include "frmLoadBar.h"
#include "frmQuaxoOnline.h"
#include "frmflugmed.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using Zusatzinfo::Flugangaben;
using Zusatzinfo::Satz95;

TEST(Satz95, builds_the_fixed_width_record_of_either_race)
{
    struct Fall
    {
        const char* was;
        Flugangaben flug;
        QString regvNr;
        qint64 rvNr;
        bool zweiter;
        QString satz;
    };
    // Traced into the first record: "25" gives 0025, "600" gives 0600, "2,00" gives 02, "10,0"
    // gives 100, "0,50" gives 050 and "1,00" gives 100. With 95A in front and 012 and 04 behind,
    // that makes 27 characters.
    const Flugangaben geladen{false, "25", "600", "2,00", "10,0", "0,50", "1,00", {}};
    Flugangaben fg = geladen;
    fg.fgFlug = true;
    fg.prozent = "33,5";
    fg.teilnehmer = {"123 / 45", " / 7"};
    Flugangaben getippt = geladen;
    getippt.listenteilung = "3";
    getippt.verrechnung = "";
    // For the second race the decimals go: "10,00" gives 10, "0,50" rounds up to 01 and "1,49"
    // down to 01. The flag fgFlug is false here and the letter is still F, because the second race
    // takes the kind the first does not have.
    Flugangaben zweiter{false, "25", "600", "2,00", "10,00", "0,50", "1,49", {"9 / 12"}};
    const QList<Fall> fälle{
        {"no participant: 27 characters", geladen, "012", 4, false, "95A002506000210005010001204"},
        {"FG, percentage with a comma, participants", fg, "012", 4, false,
         "95F033506000210005010001204"
         "12345"
         "7"},
        {"list division without a comma, empty allowance", getippt, "012", 4, false,
         "95A00250310005010001204"},
        {"second race: the other kind, points in two digits", zweiter, "012", 4, true,
         "95F0025060002"
         "10"
         "01"
         "01"
         "01204"
         "912"},
        {"long values are not cut",
         {false, "12345", "60000", "123,0", "1234", "5", "6", {}},
         "1234",
         123,
         false,
         "95A1234560000123234005006"
         "1234"
         "123"},
    };
    for (const Fall& f : fälle) {
        SCOPED_TRACE(f.was);
        EXPECT_EQ(Satz95(f.flug, f.regvNr, f.rvNr, f.zweiter), f.satz);
    }
}

namespace {

class Zusatzformulare : public Reiseplantestumgebung
{
protected:
    void SetUp() override
    {
        Reiseplantestumgebung::SetUp();
        Datenbank->Ausführen("DELETE FROM RV");
        Datenbank->Ausführen(
            "INSERT INTO RV (KVNr, RVNr, Name, Listenteilung, PunkteproTeil, Zusatzpunkte, "
            "Abstufung, Zeitverrechnung, ProzentPreise) VALUES (12, 4, 'RV', 2, 10, 0.5, 1, "
            "600, 25)");
        // One global starts empty and the other with a marker, so a test can tell a record that
        // was left alone from one that was written empty.
        ZusatzinfoSatz.clear();
        ZusatzinfoSatz2 = QStringLiteral("vorher");
    }

    // Typing goes through the box's input filter, which setText would bypass. The first key
    // replaces the selected old text; with no keys the old text stays.
    static void Tippen(QLineEdit* feld, const QString& tasten)
    {
        feld->setFocus();
        feld->selectAll();
        QTest::keyClicks(feld, tasten);
    }
};

} // namespace

TEST_F(Zusatzformulare, the_online_form_loads_both_sets_and_builds_the_first_record)
{
    frmQuaxoOnline d;
    d.show();
    const auto& f = d.flug1;
    // Both sets come from the same RV row but are formatted differently: 10 points read "10,0" in
    // the first and "10,00" in the second, and 12 reads "012" and "12".
    EXPECT_EQ(f.Listenteilung->text(), "2,00");
    EXPECT_EQ(f.PunktTeil->text(), "10,0");
    EXPECT_EQ(d.flug2.PunktTeil->text(), "10,00");
    EXPECT_EQ(f.Zusatzpunkte->text(), "0,50");
    EXPECT_EQ(f.Verrechnung->text(), "600");
    EXPECT_EQ(f.Prozent_Preis->text(), "25");
    EXPECT_EQ(f.lblRegvNr->text(), "012");
    EXPECT_EQ(d.flug2.lblRegvNr->text(), "12");
    EXPECT_FALSE(d.frmflug2->isEnabled());

    // The percentage takes digits and one comma, a point typed as a comma.
    Tippen(f.Prozent_Preis, "3a3.5,");
    // Of "3a3.5," the a is dropped, the point becomes the comma, and the comma at the end is
    // refused as a second one.
    EXPECT_EQ(f.Prozent_Preis->text(), "33,5");
    // Participants: "0" and an empty number add nothing, the focus returns to the number.
    Tippen(f.txtRegNr, " 1x23");
    EXPECT_EQ(f.txtRegNr->text(), "123");
    for (const QString nummer : {"45", "0", "", "7"}) {
        Tippen(f.txtRVNr, nummer);
        // Tippen with no keys would leave the "0" of the round before.
        if (nummer.isEmpty())
            f.txtRVNr->clear();
        QTest::mouseClick(f.cmdRVein, Qt::LeftButton);
        EXPECT_EQ(d.focusWidget(), f.txtRVNr);
        EXPECT_EQ(f.txtRVNr->selectedText(), f.txtRVNr->text());
    }
    ASSERT_EQ(f.lstRVen->count(), 2);
    EXPECT_EQ(f.lstRVen->item(0)->text(), "123 / 45");
    // Removing with no line selected does nothing; a selected line goes.
    f.lstRVen->clearSelection();
    QTest::mouseClick(f.cmdRVListLoeschen, Qt::LeftButton);
    EXPECT_EQ(f.lstRVen->count(), 2);
    // Removes "123 / 7", so that the record below ends in 12345 alone.
    f.lstRVen->item(1)->setSelected(true);
    QTest::mouseClick(f.cmdRVListLoeschen, Qt::LeftButton);
    EXPECT_EQ(f.lstRVen->count(), 1);

    QTest::mouseClick(d.optflugart[1], Qt::LeftButton);
    EXPECT_EQ(d.lblFGRegv->text(), "FG Flug");
    EXPECT_FALSE(d.frmflug2->isEnabled());
    QTest::mouseClick(d.cmduebernehmen, Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(ZusatzinfoSatz, "95F033506000210005010001204"
                              "12345");
    EXPECT_EQ(ZusatzinfoSatz2, "vorher");
}

TEST_F(Zusatzformulare, the_second_race_is_built_when_ticked)
{
    frmQuaxoOnline d;
    d.show();
    QTest::mouseClick(d.chk2Flug, Qt::LeftButton);
    Tippen(d.flug2.txtRegNr, "9");
    Tippen(d.flug2.txtRVNr, "12");
    QTest::mouseClick(d.flug2.cmdRVein, Qt::LeftButton);
    QTest::mouseClick(d.cmduebernehmen, Qt::LeftButton);
    EXPECT_EQ(ZusatzinfoSatz, "95A002506000210005010001204");
    EXPECT_EQ(ZusatzinfoSatz2, "95F0025060002100101"
                               "01204"
                               "912");
}

TEST_F(Zusatzformulare, the_medal_choice_sets_the_class_of_the_current_entry)
{
    // The number of presses of Down from "Keine", and the class expected. FlugMedaille starts at
    // 9, so that class 0 must really be written.
    for (const auto& [tasten, klasse] : {std::pair{0, 0}, std::pair{3, 3}}) {
        FlugMedaille = 9;
        frmflugmed d;
        Dialogfuehrer führer;
        führer.Erwarten("frmflugmed", [&](QWidget*) {
            EXPECT_EQ(d.lstMed->currentItem()->text(), "Keine");
            for (int i = 0; i < tasten; ++i)
                QTest::keyClick(d.lstMed, Qt::Key_Down);
            QTest::mouseClick(d.Command1, Qt::LeftButton);
        });
        d.exec();
        EXPECT_EQ(FlugMedaille, klasse);
    }
}

TEST(frmLoadBar, new_bar_step_and_value)
{
    frmLoadBar balken;
    balken.LBNew();
    EXPECT_TRUE(balken.isVisible());
    EXPECT_EQ(balken.lblWhite->text(), "0%");
    EXPECT_EQ(balken.lblBlue->text(), "0%");
    EXPECT_EQ(balken.Füllbreite(), 10);
    // No step set: Baring changes nothing, ValBaring empties the bar.
    balken.Baring();
    EXPECT_EQ(balken.Füllbreite(), 10);
    balken.ValBaring(250, 4);
    EXPECT_EQ(balken.Prozent(), 8);
    EXPECT_EQ(balken.lblBlue->text(), "8%");
    EXPECT_EQ(balken.Füllbreite(), 0);
    balken.SchrittSetzen(2);
    // Adds the step to the value in force: 8 + 2 = 10. ValBaring below replaces the value instead,
    // so it may go back to 3.
    balken.Baring();
    EXPECT_EQ(balken.lblWhite->text(), "10%");
    EXPECT_EQ(balken.Füllbreite(), 100);
    balken.ValBaring(350, 1);
    EXPECT_EQ(balken.Prozent(), 3);
    EXPECT_EQ(balken.Füllbreite(), 300);
}
