// The ace-point evaluation from the main window's menu, offscreen: the settings, the flight
// picker and the three lists in the preview, driven as a clerk drives them.

#include "Datenbank.h"
#include "Datenbankhilfen.h"
#include "Dialogfuehrer.h"
#include "FRMMAIN.h"
#include "Globale.h"
#include "Seitennavigator.h"
#include "Testdrucker.h"
#include "Testverein.h"
#include "frmOrtFlug.h"
#include "frmVorschau.h"

#include <QAction>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

class Aspunktauswertung : public Fenstertest
{
protected:
    // The base class goes first, since the statements below already use the database it opens.
    void SetUp() override
    {
        Fenstertest::SetUp();
        // Race 1 as evaluated, and race 4 with Müller's hen.
        const struct
        {
            // The values separate the two columns. Weber's bird has 75 ace points but null Punkte,
            // which the list prints as "--" while still counting one prize. The bird with 0 in
            // both columns also prints "--" but counts none.
            qint32 taube;
            QVariant aspunkte;
            QVariant punkte;
        } werte[] = {{taubeD123, 100.0, 40.0},
                     {taubeNL, 50.0, 30.0},
                     {taubeD45, 0.0, 0.0},
                     {taubeWeber, 75.0, QVariant()}};
        for (const auto& w : werte)
            Datenbank->Ausführen(QStringLiteral("UPDATE Taubenflugdaten SET Aspunkte=?, Punkte=? "
                                                "WHERE Flugnummer=1 AND TaubenID=?"),
                                 {w.aspunkte, w.punkte, w.taube});
        // A second race for the same hen gives her a sum to check: 100 + 80 = 180 ace points from
        // two prizes.
        Testverband v(*Datenbank);
        v.ZüchterImFlug(4, müller, 1);
        v.TaubeImFlug(4, müller, taubeD123, {{"Aspunkte", 80.0}, {"Punkte", 35.0}});
        // An older ace-point list and a fancier sheet.
        for (const char* kopf : {"ASListe", "03 012 Müller, Hans"})
            v.Einfügen(QStringLiteral("Züchterzettel"),
                       {{"Kopf1", QString::fromUtf8(kopf)}, {"Zettel", QStringLiteral("alt")}});
    }

    // Sorting by rowid gives the order of insertion, so a test can tell a page that was kept from
    // one that was deleted and written again.
    QStringList Köpfe()
    {
        return Zeilen(*Datenbank, QStringLiteral("SELECT Kopf1 FROM Züchterzettel ORDER BY rowid"));
    }
    // The ace-point pages' lines from the title's race line on, the rule under the heading
    // left out.
    QStringList Listenzeilen()
    {
        QStringList zeilen;
        for (const QString& seite :
             Zeilen(*Datenbank, QStringLiteral("SELECT Zettel FROM Züchterzettel WHERE "
                                               "Kopf1='ASListe' ORDER BY rowid"))) {
            // The page ends in CR LF. Cutting these two characters off first keeps split from
            // adding an empty last line.
            QStringList z = seite.chopped(2).split(QStringLiteral("\r\n"));
            // The rule is removed while the indices still count from the top of the page. After
            // mid(2) the race line is element 0, the heading element 2 and the first entry element
            // 3.
            z.removeAt(5);
            zeilen += z.mid(2);
        }
        return zeilen;
    }

    // Settings: `anzahl` typed into the box and "Übernehmen".
    static Dialogfuehrer::Schritt Übernehmen(const QString& anzahl)
    {
        // The text is captured by value because the step runs later, when the dialog opens and the
        // caller's argument may be gone.
        return [anzahl](QWidget* w) {
            auto* box = Steuerelement<QLineEdit>(w, QStringLiteral("txtAnzTauben"));
            box->setFocus();
            // Selecting everything first makes the typed number replace the box's content instead
            // of being added to it.
            box->selectAll();
            QTest::keyClicks(box, anzahl);
            Steuerelement<QPushButton>(w, QStringLiteral("cmdok"))->click();
        };
    }
    // Picker: the items at these positions clicked (race 1, preselected, toggles), then `ende`.
    static Dialogfuehrer::Schritt Klicken(const QList<int>& positionen,
                                          const std::function<void(frmOrtFlug&)>& ende)
    {
        // Both arguments are copied into the step, which outlives this call. The clicks go to the
        // viewport because visualItemRect gives its rectangle in viewport coordinates.
        return [positionen, ende](QWidget* w) {
            auto& picker = *static_cast<frmOrtFlug*>(w);
            QListWidget* liste = picker.Reiseplan;
            for (int position : positionen)
                QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                                  liste->visualItemRect(liste->item(position)).center());
            ende(picker);
        };
    }
    // Confirms by the Alt+O shortcut, so the keyboard path is covered as well.
    static void Ok(frmOrtFlug& picker) { QTest::keyClick(&picker, Qt::Key_O, Qt::AltModifier); }

    Dialogfuehrer führer;
};

TEST_F(Aspunktauswertung, settings_picker_and_three_previews_in_turn_and_a_list_prints)
{
    EXPECT_TRUE(fenster->mnuAspunktBerechnung->isEnabled());
    Testdruckerschutz druck;
    // Answers the print dialog in advance for the one list that is printed.
    druck.dialog->antworten.enqueue(Druckwahl{});
    QStringList gezeigt;
    QList<QStringList> listen;
    // Runs once for each preview and reads the pages while that preview is open. It can't wait
    // until the end, because only the last list is still in the table by then.
    const auto zeigen = [&](QWidget* w) {
        auto* vorschau = static_cast<frmVorschau*>(w);
        gezeigt << vorschau->windowTitle() + u'|' + vorschau->Data->Text() + u'|' + fenster->Tag();
        listen << Listenzeilen();
        // The list has just been appended, so size 1 means the first preview, and only that one is
        // printed.
        if (listen.size() == 1)
            vorschau->cmdDrucken->click();
        vorschau->cmdSchließen->click();
    };
    // The steps are queued before the trigger, because the command runs through all its dialogs
    // before it returns. One pigeon per fancier is the setting used here.
    führer.Erwarten(QStringLiteral("frmAslistedet"), Übernehmen(QStringLiteral("1")));
    // Position 3 is race 4. Race 1 is preselected and must not be clicked, since a click would
    // deselect it.
    führer.Erwarten(QStringLiteral("frmOrtFlug"), Klicken({3}, Ok)); // races 1 and 4
    for (int i = 0; i < 3; ++i)
        führer.Erwarten(QStringLiteral("frmVorschau"), zeigen);

    fenster->mnuAspunktBerechnung->trigger();

    EXPECT_EQ(führer.offeneSchritte(), 0);
    EXPECT_TRUE(dialoge->meldungen.isEmpty()) << qPrintable(dialoge->letzterText());
    EXPECT_EQ(gezeigt, QStringList(3, QStringLiteral("AS Liste| Seite 1 von 1|AS")));
    const QString flüge = QStringLiteral("Flüge       : 1 Reims, 4 Reims, ");
    ASSERT_EQ(listen.size(), 3);
    // The pigeon list ignores the limit of one per fancier and shows all four birds, including the
    // one without points. The hen's 180,00 comes from 40 and 35 Punkte races, shown in race order.
    EXPECT_EQ(
        listen[0],
        QStringList({flüge, "", "RANG TAUBE            ZÜCHTERNAME                 ASP.    PR. ",
                     "   1 D 6013 21   123w 03/012 Müller, Hans          180,00   2  40 35",
                     "   2 D 6013 26     7 07/001 Weber                 075,00   1  --",
                     "   3 NL 05   1234567m 03/012 Müller, Hans          050,00   1  30",
                     "   4 D 6013 26    45 03/012 Müller, Hans          000,00   0  --"}));
    // Here the limit applies: Müller is credited with 123w alone, so his total stays 180,00 and
    // the 50 points of his NL bird are left out.
    EXPECT_EQ(listen[1], QStringList({flüge, "", "RANG ZÜCHTER                     ASP.    Tauben ",
                                      "   1 03/012 Müller, Hans          180,00 123w",
                                      "   2 07/001 Weber                 075,00 7"}));
    // The prize count also covers only the credited pigeon: Müller has 2 from 123w, not 3 with the
    // NL bird's prize.
    EXPECT_EQ(listen[2],
              QStringList({flüge, "", "RANG ZÜCHTER                      PR. ASP.   Tauben ",
                           "   1 03/012 Müller, Hans           2  180,00 123w",
                           "   2 07/001 Weber                  1  075,00 7"}));
    // The first list on paper: its lines under an empty one.
    ASSERT_EQ(druck.drucker->blätter.size(), 1);
    const QStringList& blatt = druck.drucker->blätter[0];
    EXPECT_EQ(blatt.value(0), QString());
    EXPECT_EQ(blatt.value(3), flüge);
    EXPECT_EQ(blatt.value(7), listen[0][3]);

    EXPECT_EQ(fenster->Tag(), QString());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // Only the fancier list by prizes stays.
    EXPECT_EQ(Köpfe(),
              QStringList({QStringLiteral("03 012 Müller, Hans"), QStringLiteral("ASListe")}));
    EXPECT_EQ(Listenzeilen(), listen[2]);
    // Without the sheet the fancier-sheet viewer finds none: the list's page is no sheet.
    Datenbank->Ausführen(QStringLiteral("DELETE FROM Züchterzettel WHERE Kopf1<>'ASListe'"));
    fenster->mnuZZ->trigger();
    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_EQ(dialoge->meldungen[0].text,
              QStringLiteral("Es wurden noch keine Züchterzettel erstellt!"));
}

// Without a chosen race the old ace-point pages go, and nothing is built or shown; the
// settings' close box goes on to the picker all the same.
TEST_F(Aspunktauswertung, no_race_chosen_deletes_the_ace_point_pages_and_shows_nothing)
{
    // The third way clicks position 0, which switches the preselected race 1 off, and then
    // confirms an empty selection.
    const QList<std::pair<const char*, Dialogfuehrer::Schritt>> wege{
        {"cancel button", Klicken({}, [](frmOrtFlug& p) { p.cmdAbbrechen->click(); })},
        {"Esc", Klicken({}, [](frmOrtFlug& p) { QTest::keyClick(p.Reiseplan, Qt::Key_Escape); })},
        {"nothing selected", Klicken({0}, Ok)},
    };
    for (const auto& [name, schritt] : wege) {
        SCOPED_TRACE(name);
        // Each round needs a page of its own to delete, as the round before removed the last one.
        // The lower-case heading shows that the deletion ignores case.
        Testverband(*Datenbank)
            .Einfügen(QStringLiteral("Züchterzettel"), {{"Kopf1", QStringLiteral("asliste")}});
        führer.Erwarten(QStringLiteral("frmAslistedet"),
                        [](QWidget* w) { static_cast<QDialog*>(w)->close(); });
        führer.Erwarten(QStringLiteral("frmOrtFlug"), schritt);

        fenster->mnuAspunktBerechnung->trigger();

        EXPECT_EQ(führer.offeneSchritte(), 0);
        EXPECT_TRUE(dialoge->meldungen.isEmpty());
        EXPECT_EQ(Köpfe(), QStringList({QStringLiteral("03 012 Müller, Hans")}));
        EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("tmpASAuswertung")), 0);
    }
    // Two windows, settings and picker, in each of three rounds.
    EXPECT_EQ(führer.gesehen.size(), 6);
}

TEST_F(Aspunktauswertung, an_empty_race_schedule_opens_nothing)
{
    // Flüge is emptied last, after the tables holding data that belongs to a race.
    for (const char* tabelle : {"Taubenflugdaten", "Uhren", "Züchterflugdaten", "Flüge"})
        Datenbank->Ausführen(QStringLiteral("DELETE FROM ") + QString::fromUtf8(tabelle));
    // The list was filled before the deletion, so the view is opened again to read the empty
    // table.
    Ansicht(QStringLiteral("F"));
    ASSERT_EQ(fenster->Liste->count(), 0);
    ASSERT_TRUE(fenster->mnuAspunktBerechnung->isEnabled());

    fenster->mnuAspunktBerechnung->trigger();

    EXPECT_TRUE(führer.gesehen.isEmpty());
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
    // Unlike a picker left without a race, an empty schedule ends the command before it deletes
    // the old pages.
    EXPECT_EQ(Köpfe(),
              QStringList({QStringLiteral("ASListe"), QStringLiteral("03 012 Müller, Hans")}));
}

// A race whose site went while the picker was open: the message, and no list.
TEST_F(Aspunktauswertung, chosen_races_without_their_site_give_the_message)
{
    führer.Erwarten(QStringLiteral("frmAslistedet"), Übernehmen(QStringLiteral("5")));
    // No item is clicked, so the preselected race 1 stays chosen. The update runs inside the step,
    // after the picker has been filled and before it is confirmed.
    führer.Erwarten(QStringLiteral("frmOrtFlug"), Klicken({}, [](frmOrtFlug& p) {
                        Datenbank->Ausführen(
                            QStringLiteral("UPDATE Flüge SET OrtID=999 WHERE Nummer=1"));
                        Ok(p);
                    }));

    fenster->mnuAspunktBerechnung->trigger();

    EXPECT_EQ(führer.offeneSchritte(), 0);
    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_EQ(dialoge->meldungen[0].text,
              QStringLiteral("Fehler beim Abfragen der gewählten Flüge"));
    EXPECT_EQ(dialoge->meldungen[0].stil, vbOKOnly | vbCritical);
    // The old ace-point page is gone even though no new list could be built.
    EXPECT_EQ(Köpfe(), QStringList({QStringLiteral("03 012 Müller, Hans")}));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(Aspunktauswertung, offered_in_the_race_schedule_only)
{
    for (const char* ansicht : {"VZ", "T", "O", "FF"}) {
        Ansicht(QString::fromLatin1(ansicht));
        EXPECT_FALSE(fenster->mnuAspunktBerechnung->isEnabled()) << ansicht;
    }
    // Returning to the race schedule last shows that the command is enabled again and not just
    // switched off for good.
    Ansicht(QStringLiteral("F"));
    EXPECT_TRUE(fenster->mnuAspunktBerechnung->isEnabled());
}

} // namespace
