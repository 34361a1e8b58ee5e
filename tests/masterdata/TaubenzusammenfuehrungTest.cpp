/*
 * Drives frmTAZU, the dialog that hands the marked pigeons of one fancier to another, against a
 * test database. Each test has the pigeon IDs in hauptfenster.markiert before it creates the
 * dialog, then picks a receiver with Wählen() or leaves the choice open, and clicks a button. The
 * outcome is read back from the tables through Tauben() and Markiert(), and from
 * hauptfenster.neuGeladen, which gets one entry per list reload. SetUp() marks two pigeons and
 * makes Müller the current fancier, so a test sets the marks again just for a case of its own.
 */
#include "Datenbank.h"
#include "DatenbankTestumgebung.h"
#include "Globale.h"
#include "Listeninhalt.h"
#include "Testverband.h"
#include "Verbandsortumgebung.h"
#include "frmTAZU.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

// Müller (club 3) with three pigeons, two of them marked in the main list, the first one in
// race 1; Weber and Schulz (club 7) to receive them; Janssen, a foreign fancier.
class Taubenzusammenführung : public StammdatenTestumgebung
{
protected:
    void SetUp() override
    {
        StammdatenTestumgebung::SetUp();
        Testverband v(*Datenbank);
        v.Verein(3, QStringLiteral("Adler"));
        v.Verein(7, QStringLiteral("Zukunft"));
        v.Verein(100, QStringLiteral("Fremde"));
        // Müller and Weber share KV 12 and RV 34, so their order in the dialog is settled by the
        // club number, 3 before 7.
        müller = v.Züchter(3, 12, QStringLiteral("Müller"), {{"KV", 12}, {"RV", 34}});
        weber = v.Züchter(7, 1, QStringLiteral("Weber"), {{"KV", 12}, {"RV", 34}});
        schulz = v.Züchter(7, 5, QStringLiteral("Schulz"), {{"KV", 1}, {"RV", 2}});
        // With KV 0 and RV 0 Janssen would head the list if he were offered, so the expected rows
        // would show it at once.
        janssen = v.Züchter(100, 8, QStringLiteral("Janssen"),
                            {{"KV", 0}, {"RV", 0}, {"FremdVerein", 7}});
        eins = v.Taube(müller, QStringLiteral("D"), 24, 6013, 101,
                       {{"Geschlecht", "w"}, {"ERing", "1A2B3C4D5E"}});
        zwei = v.Taube(müller, QStringLiteral("D"), 24, 6013, 102);
        drei = v.Taube(müller, QStringLiteral("NL"), 25, 0, 103, {{"ERing", "FFFFFFFFFF"}});
        v.Flug(1, v.Ort(QStringLiteral("Reims"), 4020000, 49150000), QDateTime());
        v.ZüchterImFlug(1, müller, 2);
        v.TaubeImFlug(1, müller, eins, {{"Uhrnummer", 1}});
        AktZüchterID = müller;
        hauptfenster.markiert = {eins, drei};
    }

    void TearDown() override
    {
        // AktZüchterID is a global, so Müller's ID would otherwise reach the next test.
        AktZüchterID = 0;
        StammdatenTestumgebung::TearDown();
    }

    // Each pigeon as "LfdNr:owner:ERing", by running number.
    static QStringList Tauben()
    {
        // The join drops a pigeon whose ZüchterID fits no fancier, so a lost owner shows up as a
        // missing entry. A Null ERing becomes empty text, as in "102:Müller:".
        QStringList tauben;
        Datensatzgruppe rs = Datenbank->Abfrage(
            QStringLiteral("SELECT LfdNr, Züchter.Name AS Halter, ERing FROM Tauben, Züchter "
                           "WHERE Züchter.ID = ZüchterID ORDER BY LfdNr"));
        for (; !rs.Ende(); rs.ZumNächsten())
            tauben << QStringLiteral("%1:%2:%3")
                          .arg(rs.Wert("LfdNr").toString(), rs.Wert("Halter").toString(),
                               rs.Wert("ERing").toString());
        return tauben;
    }

    // The fanciers whose ring lists are to be printed.
    static QStringList Markiert()
    {
        QStringList namen;
        Datensatzgruppe rs = Datenbank->Abfrage(
            QStringLiteral("SELECT Name FROM Züchter WHERE ZuordPrint<>0 ORDER BY Name"));
        for (; !rs.Ende(); rs.ZumNächsten())
            namen << rs.Wert("Name").toString();
        return namen;
    }

    // Matches the end of the row text, since the numbers stand in front of the name. The last
    // match wins, and a name that is not listed leaves the selection as it was.
    static void Wählen(frmTAZU& dialog, const QString& name)
    {
        for (int i = 0; i < dialog.lstz->count(); ++i) {
            if (dialog.lstz->item(i)->text().endsWith(name))
                dialog.lstz->setCurrentRow(i);
        }
    }

    Ladeaufzeichnung hauptfenster;
    qint32 müller = 0, weber = 0, schulz = 0, janssen = 0;
    qint32 eins = 0, zwei = 0, drei = 0;
};

const QStringList vorher{"101:Müller:1A2B3C4D5E", "102:Müller:", "103:Müller:FFFFFFFFFF"};

TEST_F(Taubenzusammenführung, the_dialog_counts_the_marked_pigeons_and_offers_the_own_fanciers)
{
    for (const auto& [markiert, text] :
         {std::pair{QList<qint32>{eins}, "1 Taube zusammenführen:"},
          std::pair{QList<qint32>{eins, zwei, drei}, "3 Tauben zusammenführen:"}}) {
        // Set before the dialog is built, because the caption is checked without any further call.
        hauptfenster.markiert = markiert;
        frmTAZU dialog;
        EXPECT_EQ(dialog.lbltaubenanzahl->text(), QString::fromUtf8(text));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Tauben Zusammenführen"));
        // ordered by KV, RV, VNr, ZNr; the giver among them, the foreign fancier not
        EXPECT_EQ(Zeilen(dialog.lstz), QStringList({"001/02 07/005 Schulz", "012/34 03/012 Müller",
                                                    "012/34 07/001 Weber"}));
        EXPECT_EQ(IDs(dialog.lstz), QList<qint32>({schulz, müller, weber}));
        // No row is preselected, so a click on the button without a choice is possible; a later
        // test covers it.
        EXPECT_TRUE(dialog.lstz->selectedItems().isEmpty());
    }
}

TEST_F(Taubenzusammenführung, the_marked_pigeons_go_to_the_chosen_fancier_and_both_get_the_mark)
{
    frmTAZU dialog;
    dialog.show();
    Wählen(dialog, QStringLiteral("Weber"));

    dialog.cmdzsf->click();

    // 102 was not marked and stays; the moved pigeons keep their ERing.
    EXPECT_EQ(Tauben(),
              QStringList({"101:Weber:1A2B3C4D5E", "102:Müller:", "103:Weber:FFFFFFFFFF"}));
    EXPECT_EQ(Markiert(), QStringList({"Müller", "Weber"}));
    // The flight data stay with the giver.
    EXPECT_EQ(Datenbank
                  ->Einzelwert(QStringLiteral("SELECT ZüchterID FROM Taubenflugdaten WHERE "
                                              "TaubenID=? AND Uhrnummer=1"),
                               {eins})
                  .toInt(),
              müller);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(hauptfenster.neuGeladen.size(), 1);
    EXPECT_TRUE(dialoge->texte().isEmpty());
}

TEST_F(Taubenzusammenführung, the_giver_himself_keeps_his_pigeons_and_gets_the_mark)
{
    hauptfenster.markiert = {eins, 4711}; // a pigeon deleted meanwhile is skipped
    frmTAZU dialog;
    dialog.show();
    Wählen(dialog, QStringLiteral("Müller"));

    dialog.cmdzsf->click();

    EXPECT_EQ(Tauben(), vorher);
    // Giver and receiver are the same row here, so one name is expected instead of two.
    EXPECT_EQ(Markiert(), QStringList{"Müller"});
    EXPECT_EQ(hauptfenster.neuGeladen.size(), 1);
}

TEST_F(Taubenzusammenführung, without_a_chosen_fancier_or_when_cancelled_nothing_changes)
{
    frmTAZU dialog;
    dialog.show();

    dialog.cmdzsf->click();
    EXPECT_TRUE(dialog.isVisible());

    // A receiver is chosen before cancelling, so the test shows that the choice alone writes
    // nothing.
    Wählen(dialog, QStringLiteral("Weber"));
    dialog.Command1->click();

    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(Tauben(), vorher);
    EXPECT_TRUE(Markiert().isEmpty());
    EXPECT_TRUE(hauptfenster.neuGeladen.isEmpty());
}

TEST_F(Taubenzusammenführung, a_failure_midway_is_reported_and_undoes_the_whole_merge)
{
    // The trigger refuses pigeon 103 but lets 101 through. RAISE(ABORT) takes back just the
    // statement that hit it, so a change made to 101 by an earlier statement disappears only when
    // the whole merge is rolled back.
    Datenbank->Ausführen(QStringLiteral("CREATE TRIGGER Sperre BEFORE UPDATE ON Tauben WHEN "
                                        "NEW.LfdNr = 103 BEGIN SELECT RAISE(ABORT, 'gesperrt'); "
                                        "END"));
    frmTAZU dialog;
    dialog.show();
    Wählen(dialog, QStringLiteral("Weber"));

    dialog.cmdzsf->click();

    EXPECT_EQ(Tauben(), vorher);
    EXPECT_TRUE(Markiert().isEmpty());
    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_TRUE(dialoge->meldungen[0].text.contains(
        QStringLiteral(" ist in der Prozedur 'cmdzsf_Click' aufgetreten!\n")));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(hauptfenster.neuGeladen.isEmpty());
}

} // namespace
