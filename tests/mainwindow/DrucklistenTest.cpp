/*
 * Drives the printing entries of the main window by key presses and compares what reaches a test
 * printer with the expected fanciers and ring numbers. A test first opens a view and chooses or
 * marks rows, then calls Extras; the printer's hook stores the pages of each finished document in
 * dokumente, and Inhalt cuts them down to the lines that matter. AktZüchterID is shared with the
 * program: the tests read it after printing and set it beforehand where a leftover fancier must
 * not count. A footer dialog has to be announced before the entry that opens it.
 */
#include "Abwarten.h"
#include "Datenbank.h"
#include "Dialogfuehrer.h"
#include "FRMMAIN.h"
#include "Globale.h"
#include "Ringliste.h"
#include "Testdrucker.h"
#include "Testverein.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

// The ring list and the correction list from the main window's menu "&Extras", by their
// access keys.

namespace {

class Drucklisten : public Fenstertest
{
protected:
    void SetUp() override
    {
        Fenstertest::SetUp();
        // Runs on the printer's calls and copies the pages when a document ends, so each finished
        // document adds one entry, in the order of printing.
        drucker.eingriff = [this](const QString& aufruf) {
            if (aufruf == QLatin1String("DokumentBeenden"))
                dokumente << drucker.blätter;
        };
    }

    // Opens "&Extras" with Alt+E and picks the entry by its access key; for "Rin&gliste
    // drucken" (G) the second key picks the entry of its sub-menu.
    void Extras(Qt::Key taste, std::optional<Qt::Key> untertaste = std::nullopt)
    {
        QTest::keyClick(fenster.get(), Qt::Key_E, Qt::AltModifier);
        Wahl(fenster->mnuExtras, taste);
        if (untertaste)
            Wahl(fenster->mnuRingliste, *untertaste);
    }

    // Presses the access key once the menu is the open one.
    static void Wahl(QMenu* menü, Qt::Key taste)
    {
        // The key is sent only once this menu is the active popup; a sub-menu must have opened
        // before its own key can reach it. If it does not open, the failure is recorded and the
        // key is not sent.
        ASSERT_TRUE(
            AbwartenBis([menü] { return QApplication::activePopupWidget() == menü; }, true));
        QTest::keyClick(menü, taste);
    }

    // Confirms the footer dialog as it comes.
    void FußzeilenBestätigen()
    {
        // Call it before Extras: the step has to be waiting when the dialog appears.
        führer.Erwarten(QStringLiteral("frmPrintzeile"), [](QWidget* w) {
            Steuerelement<QPushButton>(w, QStringLiteral("cmdok"))->click();
        });
    }

    // The fancier number line and the ring numbers of the left column of a printed list.
    static QStringList Inhalt(const QList<QStringList>& blätter)
    {
        // Needs a leading space, so it is matched against the untrimmed line. From "  1. 06013 26
        // 45" it captures the 14 characters "06013 26    45", padding included; a right-hand
        // column is left out.
        static const QRegularExpression reihe(QStringLiteral("^ +\\d+\\. (.{14})"));
        QStringList inhalt;
        // Reads the first page only; a document without pages gives an empty list.
        for (const QString& zeile : blätter.value(0)) {
            const QString text = zeile.trimmed();
            // 15 characters are exactly "ZÜCHTERNR.: 012"; whatever follows on the line is
            // dropped.
            if (text.startsWith(QStringLiteral("ZÜCHTERNR.")))
                inhalt << text.left(15);
            else if (const QRegularExpressionMatch treffer = reihe.match(zeile); treffer.hasMatch())
                inhalt << treffer.captured(1);
        }
        return inhalt;
    }

    Testdruckerschutz druck;
    // Refers into druck and must stay declared after it, as members are initialised in the order
    // of declaration.
    Testdrucker& drucker = *druck.drucker;
    Dialogfuehrer führer;
    // Documents, each a list of pages, each a list of lines.
    QList<QList<QStringList>> dokumente;
};

// All of müller's pigeons in the order they are printed, the padding inside the ring numbers
// included.
const QStringList müllersTauben{"ZÜCHTERNR.: 012", "06013 26    45", "06013 21   123",
                                "NL 05  1234567"};

// The row is chosen in the club view first and the pigeon view opened afterwards, so the first
// print must take over that fancier. The cases then print straight from a row.
TEST_F(Drucklisten, the_ring_list_entries_print_the_fancier_of_the_pigeon_view_or_of_the_row)
{
    fenster->mnuVZ->trigger();
    Wählen(QStringLiteral("03 012"));
    fenster->mnuTauben->trigger();
    Extras(Qt::Key_G, Qt::Key_T); // "Alle &Tauben"
    EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->letzterText().toStdString();
    ASSERT_EQ(dokumente.size(), 1);
    EXPECT_EQ(Inhalt(dokumente[0]), müllersTauben);

    struct Fall
    {
        const char* zeile;
        Qt::Key taste;
        qint32 züchter;
        QStringList inhalt;
    };
    // J prints weber's ring of year 26; A leaves out müller's "06013 26    45", which T printed
    // above.
    const Fall fälle[] = {
        {"07 001", Qt::Key_J, weber, {"ZÜCHTERNR.: 001", "06013 26     7"}},
        {"03 012", Qt::Key_A, müller, {"ZÜCHTERNR.: 012", "06013 21   123", "NL 05  1234567"}},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.zeile);
        // Without this the earlier documents would count towards the size checked below.
        dokumente.clear();
        fenster->mnuVZ->trigger();
        Wählen(QString::fromLatin1(fall.zeile));
        Extras(Qt::Key_G, fall.taste);
        ASSERT_EQ(dokumente.size(), 1);
        EXPECT_EQ(Inhalt(dokumente[0]), fall.inhalt);
        EXPECT_EQ(AktZüchterID, fall.züchter);
    }
}

// The row chosen belongs to weber, the call names müller: the argument decides, not the view.
TEST_F(Drucklisten, a_device_path_prints_its_fancier_while_the_clubs_view_shows_another)
{
    fenster->mnuVZ->trigger();
    Wählen(QStringLiteral("07 001"));
    Ringliste::Drucken(*Datenbank, müller, Zweispaltenliste::Taubenauswahl::AlleTauben);
    ASSERT_EQ(dokumente.size(), 1);
    EXPECT_EQ(Inhalt(dokumente[0]), müllersTauben);
}

// Follows the entry's enabled state from row to row and view to view, without printing.
TEST_F(Drucklisten, the_ring_list_is_offered_in_the_pigeon_view_and_on_a_fanciers_row)
{
    QAction* ringliste = fenster->mnuRingliste->menuAction();
    fenster->mnuVZ->trigger();
    EXPECT_FALSE(ringliste->isEnabled());
    struct Fall
    {
        const char* zeile;
        bool an;
    };
    // Club headings switch the entry off, fanciers' rows switch it on, and that includes the
    // foreign fancier "012 34 07 008", whom the correction list passes over.
    for (const Fall& fall : {Fall{"Verein 3", false}, Fall{"03 012", true}, Fall{"FREMDE", false},
                             Fall{"012 34 07 008", true}}) {
        SCOPED_TRACE(fall.zeile);
        Wählen(QString::fromUtf8(fall.zeile));
        EXPECT_EQ(ringliste->isEnabled(), fall.an);
    }
    fenster->mnuO->trigger();
    EXPECT_FALSE(ringliste->isEnabled());
    Ansicht(QStringLiteral("T"));
    EXPECT_TRUE(ringliste->isEnabled());
}

// Of the four marked rows the club heading and the foreign fancier print nothing, which leaves two
// documents. The current fancier afterwards is weber, the last one printed.
TEST_F(Drucklisten, the_correction_list_prints_the_marked_fanciers_of_the_own_clubs)
{
    fenster->mnuVZ->trigger();
    Markieren({QStringLiteral("Verein 3"), QStringLiteral("03 012"),
               QStringLiteral("012 34 07 008"), QStringLiteral("07 001")});
    FußzeilenBestätigen();
    Extras(Qt::Key_U);

    // Zero open steps shows that the footer dialog really came and was confirmed.
    EXPECT_EQ(führer.offeneSchritte(), 0);
    EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->letzterText().toStdString();
    ASSERT_EQ(dokumente.size(), 2);
    EXPECT_EQ(Inhalt(dokumente[0]), müllersTauben);
    EXPECT_EQ(Inhalt(dokumente[1]), QStringList({"ZÜCHTERNR.: 001", "06013 26     7"}));
    EXPECT_EQ(AktZüchterID, weber);
}

TEST_F(Drucklisten, without_a_mark_the_current_fanciers_row_is_marked_and_printed)
{
    fenster->mnuVZ->trigger();
    fenster->mnuJungtauben->trigger();
    Wählen(QStringLiteral("03 012"));
    // Removes the mark but keeps the current row, the state this test is about; the next line
    // makes sure of it.
    fenster->Liste->clearSelection();
    ASSERT_FALSE(fenster->Liste->currentItem()->isSelected());
    FußzeilenBestätigen();
    Extras(Qt::Key_U);

    EXPECT_TRUE(fenster->Liste->currentItem()->isSelected());
    ASSERT_EQ(dokumente.size(), 1);
    // Only the ring of year 26 out of müller's three, because the young pigeons were chosen above.
    EXPECT_EQ(Inhalt(dokumente[0]), QStringList({"ZÜCHTERNR.: 012", "06013 26    45"}));
}

TEST_F(Drucklisten, club_rows_foreign_fanciers_and_other_views_mark_nobody)
{
    struct Fall
    {
        const char* ansicht;
        QStringList markiert;
    };
    const Fall fälle[] = {
        {"VZ", {"Verein 3", "Verein 7"}},
        {"VZ", {"FREMDE", "012 34 07 008"}},
        {"T", {"D", "NL"}},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.markiert.join(u',').toStdString());
        dialoge->meldungen.clear();
        // A current fancier is set on purpose: he must not be printed in place of the missing
        // marks.
        AktZüchterID = müller;
        Ansicht(QString::fromLatin1(fall.ansicht));
        Markieren(fall.markiert);
        Extras(Qt::Key_U);
        ASSERT_EQ(dialoge->meldungen.size(), 1);
        EXPECT_EQ(dialoge->meldungen[0].text,
                  QStringLiteral("Es wurde(n) kein(e) Züchter zum Drucken markiert!"));
    }
    // Checked after the loop and so for all three cases: neither a dialog nor a call to the
    // printer may have happened.
    EXPECT_TRUE(führer.gesehen.isEmpty());
    EXPECT_TRUE(drucker.protokoll.isEmpty());
}

} // namespace
