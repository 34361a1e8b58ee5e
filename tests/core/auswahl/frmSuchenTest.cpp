/*
 * Drives the selection dialog frmSuchen through its modes with key presses and clicks and checks
 * what a choice or a cancel leaves behind. The mode is the dialog's Tag, set before it is shown.
 * Zeigen runs one step while the dialog is modal, and the step copies what can only be seen then
 * into locals for the checks after exec(). Results come back through AktZüchterID, SuchErgebnisID,
 * the main window's tag or the OrtTagSetzen callback. The tests supply the lines for "Z", "O" and
 * "OVID" themselves; in "T" and "ST" the dialog lists pigeons from the database.
 */
#include "frmSuchen.h"
#include "Datenbank.h"
#include "DatenbankTestumgebung.h"
#include "Dialogfuehrer.h"
#include "Globale.h"
#include "Listeninhalt.h"
#include "Testhauptfenster.h"
#include "Testverband.h"
#include "Zeitdienst.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

// Fills a five-digit number up to 20 characters, so that the name begins at the 21st.
const QString fünfzehn(15, QLatin1Char(' '));

// A fancier with pigeons of several years and numbers (today is 15 June 2026), and another
// fancier whose pigeons must never show.
class Suchdialog : public StammdatenTestumgebung
{
protected:
    // The base class goes first, since the rows below need its open database. The clock is fixed
    // because the tests count on year 26 being the current one: young pigeons are those of 26, old
    // ones those before.
    void SetUp() override
    {
        StammdatenTestumgebung::SetUp();
        Zeitdienst::JetztSetzen(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
        Testverband v(*Datenbank);
        v.Verein(3, QStringLiteral("Adler"));
        züchter = v.Züchter(3, 12, QStringLiteral("Müller"));
        const qint32 anderer = v.Züchter(3, 4, QStringLiteral("Schmidt"));
        // The only pigeon with a sex and a ring, so its line shows all the columns; the others
        // show how a line ends without them.
        t1 = v.Taube(züchter, QStringLiteral("D"), 26, 6013, 1,
                     {{"Geschlecht", "w"}, {"ERing", "1A2B3C4D5E"}});
        t12 = v.Taube(züchter, QStringLiteral("D"), 21, 6013, 12);
        t123 = v.Taube(züchter, QStringLiteral("D"), 25, 6013, 123);
        // This number, the next one and 123 all end in 0123 when filled up to four digits, which
        // the search mode relies on. The region 0 also shows how an empty column is printed.
        t10123 = v.Taube(züchter, QStringLiteral("NL"), 26, 0, 10123);
        t1230123 = v.Taube(züchter, QStringLiteral("B"), 24, 12, 1230123);
        t1234 = v.Taube(züchter, QStringLiteral("D"), 26, 6013, 1234);
        // The same running numbers 12 and 123 as above: a query that forgot the fancier would list
        // one line too many.
        v.Taube(anderer, QStringLiteral("D"), 26, 6014, 12);
        v.Taube(anderer, QStringLiteral("D"), 26, 6014, 123);

        // Known values in each place a result can go, so that a test also sees when the dialog
        // wrote where it should not.
        AktZüchterID = züchter;
        SuchErgebnisID = 99;
        hauptfenster.tag = QStringLiteral("vorher");
    }

    // Shows the dialog modally with one step on it; returns exec()'s result.
    int Zeigen(frmSuchen& dialog, const std::function<void()>& schritt)
    {
        // The step is registered before exec(), which blocks until the dialog closes. Each step
        // here therefore ends with a key or click that is meant to close it.
        Dialogfuehrer führer;
        führer.Erwarten(QStringLiteral("frmSuchen"), [&](QWidget*) { schritt(); });
        return dialog.exec();
    }

    // The selected line's ID, -1 for none.
    static qint32 Gewählt(const QListWidget* liste)
    {
        // Goes by the selection and not by the current row, since a list can have a current row
        // with nothing selected.
        const auto gewählt = liste->selectedItems();
        return gewählt.isEmpty() ? -1 : gewählt.first()->data(Qt::UserRole).toInt();
    }

    Testhauptfenster hauptfenster;
    qint32 züchter = 0;
    qint32 t1 = 0, t12 = 0, t123 = 0, t10123 = 0, t1230123 = 0, t1234 = 0;
};

// Modes, captions and cancelling.

struct Modusfall
{
    const char* tag;
    const char* titel;
    const char* frage;
    // Whether cmdNeu and cmdAlle are to be seen; only "T" shows them.
    bool knöpfeTaube;
    // How the user cancels: 0 Escape, 1 the cancel button, 2 the close box.
    int abbruch;
};

TEST_F(Suchdialog, each_mode_shows_its_caption_and_cancelling_leaves_minus_one_and_the_tags)
{
    const Modusfall fälle[] = {
        {"Z", "Züchter auswählen", "Name / Nummer:", false, 0},
        {"T", "Taube auswählen / suchen", "Laufende Nummer:", true, 1},
        {"ST", "Taube suchen", "Laufende Nummer:", false, 2},
        {"O", "Ort auswählen", "Ortsname:", false, 0},
        {"OVID", "Ort auswählen", "Ortsname:", false, 1},
        {"X", "", "", false, 2}, // no mode: nothing set
    };
    for (const Modusfall& fall : fälle) {
        SCOPED_TRACE(fall.tag);
        // Set anew for each mode, because a cancelled "Z" leaves -1 in AktZüchterID and the other
        // modes leave it in SuchErgebnisID; the next case would start from that.
        AktZüchterID = züchter;
        SuchErgebnisID = 99;
        QStringList ortTag;
        frmSuchen dialog;
        dialog.Tag = QString::fromLatin1(fall.tag);
        dialog.OrtTagSetzen = [&](const QString& id) { ortTag << id; };
        // These checks have to run inside the step: isVisible() is false for every child once the
        // dialog is closed.
        const int ergebnis = Zeigen(dialog, [&] {
            EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(fall.titel));
            EXPECT_EQ(dialog.Label->text(), QString::fromUtf8(fall.frage));
            EXPECT_EQ(dialog.cmdNeu->isVisible(), fall.knöpfeTaube);
            EXPECT_EQ(dialog.cmdAlle->isVisible(), fall.knöpfeTaube);
            EXPECT_FALSE(dialog.lblzerti->isVisible());
            EXPECT_EQ(dialog.focusWidget(), dialog.SuchText);
            const QRect fläche = dialog.screen()->geometry();
            EXPECT_EQ(dialog.frameGeometry().left(),
                      (fläche.width() - dialog.frameGeometry().width()) / 2);
            if (fall.abbruch == 0)
                QTest::keyClick(dialog.SuchText, Qt::Key_Escape);
            else if (fall.abbruch == 1)
                dialog.cmdAbbrechen->click();
            else
                dialog.close();
        });
        EXPECT_EQ(ergebnis, QDialog::Rejected);
        // Only "Z" reports its cancel in AktZüchterID. All other modes, also the unknown "X",
        // report it in SuchErgebnisID and leave the current fancier alone.
        const bool z = dialog.Tag == QLatin1String("Z");
        EXPECT_EQ(AktZüchterID, z ? -1 : züchter);
        EXPECT_EQ(SuchErgebnisID, z ? 99 : -1);
        EXPECT_EQ(hauptfenster.tag, QStringLiteral("vorher"));
        EXPECT_TRUE(ortTag.isEmpty());
    }
}

// Mode "Z": the caller's fancier lines.

class Züchterwahl : public Suchdialog
{
protected:
    void Füllen(frmSuchen& dialog)
    {
        dialog.Tag = QStringLiteral("Z");
        dialog.ZeileHinzufügen(QStringLiteral("03004") + fünfzehn + QStringLiteral("Schmidt"), 1);
        dialog.ZeileHinzufügen(QStringLiteral("03012") + fünfzehn + QStringLiteral("MÜLLER, Hans"),
                               2);
        dialog.ZeileHinzufügen(QStringLiteral("07001") + fünfzehn + QStringLiteral("Weber"), 3);
        // Ten digits and ten blanks make 20 characters again, so the name stands in the same
        // column as in the lines with five digits.
        dialog.ZeileHinzufügen(QStringLiteral("0123407008") + QString(10, QLatin1Char(' ')) +
                                   QStringLiteral("Jänssen 12"),
                               4);
    }
};

TEST_F(Züchterwahl, typed_text_selects_the_first_line_containing_it_in_any_case)
{
    frmSuchen dialog;
    Füllen(dialog);
    QList<qint32> gewählt;
    const int ergebnis = Zeigen(dialog, [&] {
        // umlauts cannot be typed through QTest: set as a paste would
        for (const char* text : {"müller", "HANS", "0700", "gibt es nicht", "12", "JÄNS", "1 2"}) {
            // "0700" is in the third line's 07001 and in the fourth's 0123407008, and the earlier
            // line wins. "gibt es nicht" keeps 3 selected, and "1 2" keeps 4: the blank counts, so
            // it does not match "Jänssen 12".
            dialog.SuchText->setText(QString::fromUtf8(text));
            gewählt << Gewählt(dialog.Liste);
        }
        QTest::keyClick(dialog.SuchText, Qt::Key_Return); // Enter presses OK
    });

    // "12" is in the second line's number before the fourth line's name; no match keeps the
    // selection
    EXPECT_EQ(gewählt, QList<qint32>({2, 2, 3, 3, 2, 4, 4}));
    EXPECT_EQ(ergebnis, QDialog::Accepted);
    EXPECT_EQ(AktZüchterID, 4);
    // The number comes back in groups, ten digits as 3-2-2-3: 0123407008 becomes "012 34 07 008".
    // Five blanks then replace the padding before the name.
    EXPECT_EQ(hauptfenster.tag, QStringLiteral("012 34 07 008     Jänssen 12"));
    EXPECT_EQ(SuchErgebnisID, 99);
}

TEST_F(Züchterwahl, an_own_fancier_comes_back_as_club_and_number)
{
    frmSuchen dialog;
    Füllen(dialog);
    Zeigen(dialog, [&] {
        QTest::keyClicks(dialog.SuchText, "web");
        dialog.cmdOK->click();
    });

    EXPECT_EQ(AktZüchterID, 3);
    // Five digits are grouped as 2-3, so 07001 becomes "07 001".
    EXPECT_EQ(hauptfenster.tag, QStringLiteral("07 001     Weber"));
}

TEST_F(Züchterwahl, ok_without_a_selected_line_asks_for_one_and_stays_open)
{
    frmSuchen dialog;
    dialog.Tag = QStringLiteral("Z");
    dialog.ZeileHinzufügen(QStringLiteral("07001") + fünfzehn + QStringLiteral("Weber"), 3);
    bool offen = false;
    Zeigen(dialog, [&] {
        dialog.cmdOK->click(); // a single fancier line is not picked by itself
        offen = dialog.isVisible();
        dialog.Liste->setCurrentRow(0);
        dialog.cmdOK->click();
    });

    EXPECT_TRUE(offen);
    // Exactly one message: the first OK raised it, the second had a selected row and closed the
    // dialog.
    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_EQ(dialoge->meldungen[0].text, QStringLiteral("Es wurde keine Auswahl getroffen!"));
    EXPECT_EQ(dialoge->meldungen[0].stil, vbOKOnly | vbExclamation);
    EXPECT_EQ(AktZüchterID, 3);
}

TEST_F(Suchdialog, ok_on_an_empty_list_does_nothing)
{
    frmSuchen dialog;
    dialog.Tag = QStringLiteral("O");
    bool offen = false;
    Zeigen(dialog, [&] {
        // Unlike a list with lines but no selection, an empty one brings no message, and the
        // dialog stays until it is cancelled.
        dialog.cmdOK->click();
        offen = dialog.isVisible();
        dialog.cmdAbbrechen->click();
    });

    EXPECT_TRUE(offen);
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

// Modes "O" and "OVID": the caller's site lines, the name in the first 20 characters.

void Orte(frmSuchen& dialog, const QString& tag)
{
    dialog.Tag = tag;
    dialog.ZeileHinzufügen(
        QStringLiteral("* 0042 Reims               Champagne                  04°02'12,3\""), 17);
    dialog.ZeileHinzufügen(
        QStringLiteral("* 0043 Épernay             Reims-Ost                  04°00'00,0\""), 18);
    dialog.ZeileHinzufügen(
        QStringLiteral("  0000 Bordeaux            Gironde                   -00°34'00,0\""), 19);
}

TEST_F(Suchdialog, the_site_modes_look_only_at_the_first_20_characters)
{
    frmSuchen dialog;
    Orte(dialog, QStringLiteral("O"));
    QList<qint32> gewählt;
    Zeigen(dialog, [&] {
        for (const char* text : {"gironde", "bord", "reims-ost", "ÉPER", "0042"}) {
            dialog.SuchText->setText(QString::fromUtf8(text));
            gewählt << Gewählt(dialog.Liste);
        }
        dialog.cmdOK->click();
    });

    // "gironde" stands only behind the 20th character, so nothing is selected yet. "bord" finds
    // 19, "reims-ost" is again too far right and keeps 19, "ÉPER" finds 18, and "0042" finds 17 by
    // its number.
    EXPECT_EQ(gewählt, QList<qint32>({-1, 19, 19, 18, 17}));
    // A site goes to the main window as its ID in text form, not as the text of its line as a
    // fancier does.
    EXPECT_EQ(hauptfenster.tag, QStringLiteral("17"));
    EXPECT_EQ(SuchErgebnisID, 99);
}

TEST_F(Suchdialog, a_double_click_picks_a_site_for_the_release_site_dialog)
{
    frmSuchen dialog;
    Orte(dialog, QStringLiteral("OVID"));
    QStringList ortTag;
    dialog.OrtTagSetzen = [&](const QString& id) { ortTag << id; };
    dialog.lblzerti->setText(QStringLiteral("*2 Zertifizierte Auflassorte Deutschland"));
    // Shown by the caller before exec(); the dialog must not hide it again while it sets up its
    // mode.
    dialog.lblzerti->show();
    bool legende = false;
    const int ergebnis = Zeigen(dialog, [&] {
        legende = dialog.lblzerti->isVisible();
        // visualItemRect() counts in the viewport's coordinates, so the clicks go to the viewport
        // and not to the list itself. Row 2 is the line with ID 19.
        const QRect ort = dialog.Liste->visualItemRect(dialog.Liste->item(2));
        QTest::mouseClick(dialog.Liste->viewport(), Qt::LeftButton, {}, ort.center());
        QTest::mouseDClick(dialog.Liste->viewport(), Qt::LeftButton, {}, ort.center());
    });

    EXPECT_EQ(ergebnis, QDialog::Accepted);
    EXPECT_TRUE(legende);
    // In "OVID" the ID goes to the callback alone, once, and the main window keeps its tag.
    EXPECT_EQ(ortTag, QStringList{QStringLiteral("19")});
    EXPECT_EQ(hauptfenster.tag, QStringLiteral("vorher"));
}

// Mode "T": the dialog queries the current fancier's pigeons.

TEST_F(Suchdialog, pigeon_mode_lists_the_pigeons_with_the_typed_running_number)
{
    frmSuchen dialog;
    dialog.Tag = QStringLiteral("T");
    QList<QList<qint32>> listen;
    QString suchtext;
    const int ergebnis = Zeigen(dialog, [&] {
        // The number must match as a whole: "1" lists t1 only, though 12, 123 and 1234 begin with
        // it too.
        QTest::keyClicks(dialog.SuchText, "1");
        listen << IDs(dialog.Liste);
        QTest::keyClicks(dialog.SuchText, "2x"); // the letter is refused
        suchtext = dialog.SuchText->text();
        listen << IDs(dialog.Liste);
        QTest::keyClick(dialog.SuchText, Qt::Key_Backspace);
        QTest::keyClick(dialog.SuchText, Qt::Key_Backspace);
        listen << IDs(dialog.Liste);
        // setText() goes past the check that refuses typed letters, so the dialog itself has to
        // treat such a text as no number and list nothing.
        dialog.SuchText->setText(QStringLiteral("12 OR 1=1")); // pasted, no number
        listen << IDs(dialog.Liste);
        dialog.SuchText->setText(QStringLiteral("12"));
        EXPECT_EQ(Gewählt(dialog.Liste), -1);
        dialog.cmdOK->click(); // the only line is picked without a selection
    });

    EXPECT_EQ(listen, QList<QList<qint32>>({{t1}, {t12}, {}, {}}));
    EXPECT_EQ(suchtext, QStringLiteral("12"));
    EXPECT_EQ(ergebnis, QDialog::Accepted);
    EXPECT_EQ(SuchErgebnisID, t12);
    // no sex and no ring: seven blanks after the number
    EXPECT_EQ(hauptfenster.tag, QStringLiteral("D   6013   21        12       "));
    EXPECT_EQ(AktZüchterID, züchter);
}

TEST_F(Suchdialog, numpad_multiply_lists_what_the_age_restriction_allows_sorted)
{
    // Sorted by country and then running number, not by year: B, the four D pigeons 1, 12, 123,
    // 1234 of the years 26, 21, 25, 26, then NL. "J" leaves those of year 26, "H" the older ones.
    const QList<QPair<QString, QList<qint32>>> fälle{
        {QString(), {QList<qint32>{t1230123, t1, t12, t123, t1234, t10123}}},
        {QStringLiteral("J"), {QList<qint32>{t1, t1234, t10123}}},
        {QStringLiteral("H"), {QList<qint32>{t1230123, t12, t123}}},
    };
    for (const auto& [listeTag, erwartet] : fälle) {
        SCOPED_TRACE(listeTag.toStdString());
        frmSuchen dialog;
        dialog.Tag = QStringLiteral("T");
        dialog.ListeTag = listeTag;
        QList<qint32> ids;
        // Starts as a text the dialog never shows, so that the empty text expected below must
        // really have been read from it.
        QString suchtext = QStringLiteral("?");
        QStringList zeilen;
        Zeigen(dialog, [&] {
            QTest::keyClicks(dialog.SuchText, "12");
            // The key goes to the list and not to the text box; it must empty the typed "12" and
            // list everything allowed.
            QTest::keyClick(dialog.Liste, Qt::Key_Asterisk, Qt::KeypadModifier);
            ids = IDs(dialog.Liste);
            suchtext = dialog.SuchText->text();
            zeilen = Zeilen(dialog.Liste);
            dialog.cmdAbbrechen->click();
        });
        EXPECT_EQ(ids, erwartet);
        EXPECT_EQ(suchtext, QString());
        if (listeTag == QLatin1String("J")) {
            // The running number is set right in ten characters: nine blanks before 1, six before
            // 1234, five before 10123. Region 0 leaves its four characters blank, hence the wide
            // gap after NL.
            EXPECT_EQ(zeilen, QStringList({"D   6013   26         1   w   1A2B3C4D5E",
                                           "D   6013   26      1234       ",
                                           "NL         26     10123       "}));
        }
    }
}

TEST_F(Suchdialog, insert_runs_the_new_command_and_the_new_pigeon_is_then_typed)
{
    frmSuchen dialog;
    dialog.Tag = QStringLiteral("T");
    int neu = 0;
    qint32 neueTaube = 0;
    dialog.NeuBefehl = [&] {
        ++neu;
        neueTaube = Testverband(*Datenbank).Taube(züchter, QStringLiteral("D"), 26, 6013, 555);
    };
    QList<qint32> danach;
    Zeigen(dialog, [&] {
        QTest::keyClicks(dialog.SuchText, "1");
        // The focus is moved away first, so that its return to the text box after Insert can be
        // seen.
        dialog.Liste->setFocus();
        QTest::keyClick(dialog.Liste, Qt::Key_Insert);
        EXPECT_EQ(dialog.focusWidget(), dialog.SuchText);
        danach = IDs(dialog.Liste); // not queried again
        dialog.SuchText->clear();
        // Only typing queries again and finds the pigeon that the new command stored. It is then
        // the only line, so OK takes it without a selection.
        QTest::keyClicks(dialog.SuchText, "555");
        dialog.cmdOK->click();
    });

    EXPECT_EQ(neu, 1);
    EXPECT_EQ(danach, QList<qint32>{t1});
    EXPECT_EQ(SuchErgebnisID, neueTaube);
}

TEST_F(Suchdialog, without_a_new_command_its_button_is_disabled)
{
    frmSuchen dialog;
    dialog.Tag = QStringLiteral("T");
    bool frei = true;
    Zeigen(dialog, [&] {
        frei = dialog.cmdNeu->isEnabled();
        // The key must not get round the disabled button: with no command set, the dialog just
        // stays open for the cancel.
        QTest::keyClick(dialog.SuchText, Qt::Key_Insert);
        dialog.cmdAbbrechen->click();
    });
    EXPECT_FALSE(frei);
}

// Mode "ST": the pigeon search of the pigeon view.

TEST_F(Suchdialog, search_mode_finds_running_numbers_by_their_last_four_digits)
{
    for (const bool jung : {false, true}) {
        SCOPED_TRACE(jung);
        frmSuchen dialog;
        dialog.Tag = QStringLiteral("ST");
        dialog.NurJungtauben = jung;
        QList<qint32> gefunden, geleert;
        Zeigen(dialog, [&] {
            // The letter is refused, which leaves "0123". It finds 123, 10123 and 1230123, since
            // all three end in 0123 when written with at least four digits; 12 and 1234 do not.
            QTest::keyClicks(dialog.SuchText, "0a123");
            gefunden = IDs(dialog.Liste);
            dialog.SuchText->clear();
            geleert = IDs(dialog.Liste);
            QTest::keyClick(dialog.Liste, Qt::Key_Asterisk, Qt::KeypadModifier);
            dialog.cmdAbbrechen->click();
        });
        // Of the three hits only 10123 is from year 26; 123 is from 25 and 1230123 from 24.
        // Without the restriction they come in the order B, D, NL.
        const QList<qint32> erwartet =
            jung ? QList<qint32>{t10123} : QList<qint32>{t1230123, t123, t10123};
        EXPECT_EQ(gefunden, erwartet);
        EXPECT_EQ(geleert, erwartet); // an empty text leaves the last result
    }
}

} // namespace
