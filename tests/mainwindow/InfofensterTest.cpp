/*
 * Checks the wording, timers, closing and file handling of four small information windows. Many
 * checks only build a window and read its widgets without showing it. Windows that run modally get
 * their steps from a Dialogfuehrer, registered before exec() blocks, which act on the window from
 * inside its event loop. The intro's stored setting is replaced by callbacks on an in-memory
 * record and the opening of the link by a recording function. The device text is read while its
 * window is built, so those tests write the file first.
 */
#include "Abwarten.h"
#include "Dialogfuehrer.h"
#include "Testumgebung.h"
#include "Zeitdienst.h"
#include "frmAbout.h"
#include "frmintro.h"
#include "frmupdate.h"
#include "updateinfozv.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

using Infofenster = Testumgebung;

// --- frmupdate ---

TEST_F(Infofenster, the_update_window_words_what_the_server_holds)
{
    frmupdate fenster;
    EXPECT_EQ(fenster.windowTitle(), QStringLiteral("Softwareinformation"));
    EXPECT_EQ(fenster.cmdSchliessen->text(), QStringLiteral("schließen"));
    EXPECT_EQ(fenster.lbllink->text(), QStringLiteral("www.brevolux.de"));

    // The first argument picks the message: 1 speaks of the software and shows the version text
    // unchanged after "Online: ".
    fenster.StandEintragen(1, QStringLiteral("2.24 Rev. 1"));
    EXPECT_EQ(fenster.lblAppData->text(),
              QStringLiteral("Sie verwenden einen älteren Softwarestand!"));
    EXPECT_EQ(fenster.lblversion->text(), QStringLiteral("Online: 2.24 Rev. 1"));

    // With 2 the message is about the Verbandsorte and the eight digits are taken as year, month,
    // day: 20210315 becomes 15.03.2021.
    fenster.StandEintragen(2, QStringLiteral("20210315"));
    EXPECT_EQ(fenster.lblAppData->text(),
              QStringLiteral("Sie verwenden einen älteren Stand der Verbandsorte! Neue Datei wird "
                             "heruntergeladen"));
    EXPECT_EQ(fenster.lblversion->text(), QStringLiteral("Online: 15.03.2021"));
}

TEST_F(Infofenster, a_click_on_the_link_opens_the_address_unless_it_is_empty)
{
    frmupdate fenster;
    QList<QUrl> geöffnet;
    // Replacing the function keeps the test from starting a browser and records each address that
    // would have been opened.
    fenster.AdresseÖffnen = [&](const QUrl& adresse) {
        geöffnet.append(adresse);
        return false; // a failure only beeps
    };
    fenster.show();

    fenster.lbllink->setText(QStringLiteral(" www.example.org "));
    QTest::mouseClick(fenster.lbllink, Qt::LeftButton);
    // Text of blanks alone counts as empty, so this second click must add nothing to the list.
    fenster.lbllink->setText(QStringLiteral("   "));
    QTest::mouseClick(fenster.lbllink, Qt::LeftButton);

    EXPECT_EQ(geöffnet, QList<QUrl>({QUrl(QStringLiteral("http://www.example.org"))}));
}

TEST_F(Infofenster, the_update_window_closes_with_its_button)
{
    frmupdate fenster;
    Dialogfuehrer führer;
    // The step has to be registered before exec(), which returns only once the window is closed.
    führer.Erwarten(QStringLiteral("frmupdate"), [](QWidget* w) {
        Steuerelement<QPushButton>(w, QStringLiteral("cmdSchliessen"))->click();
    });

    fenster.exec();

    // No step left over shows that the window really appeared and the click was made.
    EXPECT_EQ(führer.offeneSchritte(), 0);
}

// --- frmintro ---

struct Introeinstellung
{
    long wert = 0;
    // Keeps every write in order, so a test can tell "nothing stored" from "a value stored".
    QList<long> geschrieben;

    frmintro::Lesen lesen()
    {
        // The callbacks hold a pointer to this object, so it must outlive the frmintro using it;
        // the tests declare it first for that reason.
        return [this] { return wert; };
    }
    frmintro::Schreiben schreiben()
    {
        return [this](long w) { geschrieben.append(w); };
    }
};

TEST_F(Infofenster, the_intro_notice_names_the_download_page)
{
    Introeinstellung ini;
    frmintro fenster(ini.lesen(), ini.schreiben());

    EXPECT_EQ(fenster.frmHinweis->title(), QStringLiteral(" Verbandsorte "));
    EXPECT_EQ(
        fenster.lblHinweisText->text(),
        QStringLiteral(
            "Die Verbandsorte benötigen ab Saison 2021 eine Auflass Ort ID, updaten Sie Ihre "
            "Verbandsorte und aktualisieren Sie Ihren Reiseplan. Updates der Verbandsorte können "
            "über den Menüpunkt \"Stammdaten > Importieren > Verbandsorte\" importiert werden, bei "
            "bestehender Internetverbindung wird die Datei automatisch geladen. Für den manuellen "
            "Import bitte die Datei(Auflassorte Update) unter www.brevolux.de/download "
            "herunterladen."));
    EXPECT_EQ(fenster.SSCheck1->text(),
              QStringLiteral("Ich habe diese Info verstanden, bitte nicht mehr anzeigen."));
}

TEST_F(Infofenster, a_confirmed_notice_lets_the_intro_close_itself_at_once)
{
    // A stored 1 means the notice was already confirmed; the list of writes starts empty.
    Introeinstellung ini{1, {}};
    frmintro fenster(ini.lesen(), ini.schreiben());

    // isHidden() is asked because the window is not shown yet, and isVisible() would be false for
    // every child, hidden on purpose or not.
    EXPECT_TRUE(fenster.frmHinweis->isHidden());
    EXPECT_TRUE(fenster.Timer1->isActive());
    EXPECT_EQ(fenster.Timer1->interval(), 50);

    Dialogfuehrer führer;
    führer.Erwarten(QStringLiteral("frmintro"), [](QWidget*) {}); // nobody touches it
    EXPECT_EQ(fenster.exec(), QDialog::Accepted);
    // A notice confirmed earlier is only read; closing must not store it again.
    EXPECT_TRUE(ini.geschrieben.isEmpty());
}

TEST_F(Infofenster, the_intro_waits_for_OK_and_stores_the_tick_only)
{
    for (const bool haken : {true, false}) {
        SCOPED_TRACE(haken ? "ticked" : "not ticked");
        Introeinstellung ini;
        frmintro fenster(ini.lesen(), ini.schreiben());
        EXPECT_FALSE(fenster.frmHinweis->isHidden());
        EXPECT_FALSE(fenster.Timer1->isActive());

        Dialogfuehrer führer;
        bool nächsterAbschnitt = false;
        führer.Erwarten(QStringLiteral("frmintro"), [&](QWidget* w) {
            auto* f = static_cast<frmintro*>(w);
            EXPECT_FALSE(f->Timer1->isActive()); // still waiting for the user
            f->SSCheck1->setChecked(haken);
            f->cmdHnwsAO2021->click();
            // Taken right after the click, inside the step: once events run again, the 50 ms timer
            // closes the window.
            nächsterAbschnitt =
                f->frmHinweis->isHidden() && f->Timer1->isActive() && f->Timer1->interval() == 50;
        });
        EXPECT_EQ(fenster.exec(), QDialog::Accepted);

        EXPECT_TRUE(nächsterAbschnitt);
        // With the tick a single 1 is written; without it nothing is, so the stored 0 stays and
        // the notice would show again.
        EXPECT_EQ(ini.geschrieben, haken ? QList<long>{1} : QList<long>{});
    }
}

TEST_F(Infofenster, escape_does_not_close_the_intro_while_its_notice_waits_for_OK)
{
    Introeinstellung ini;
    frmintro fenster(ini.lesen(), ini.schreiben());
    Dialogfuehrer führer;
    bool offenNachEscape = false;
    führer.Erwarten(QStringLiteral("frmintro"), [&](QWidget* w) {
        auto* f = static_cast<frmintro*>(w);
        QTest::keyClick(f, Qt::Key_Escape);
        // Escape goes to the button as well as the window, since a key press reaches the focused
        // widget first and passes to its parent only if ignored.
        QTest::keyClick(f->cmdHnwsAO2021, Qt::Key_Escape);
        offenNachEscape = f->isVisible() && !f->frmHinweis->isHidden();
        f->cmdHnwsAO2021->click();
    });

    EXPECT_EQ(fenster.exec(), QDialog::Accepted); // closed by its timer after OK, not rejected

    EXPECT_TRUE(offenNachEscape);
}

// --- updateinfozv ---

struct Schrittbild
{
    QString text;
    bool shp1, shp2, shp3;
    // Lets EXPECT_EQ compare the text and all three flags in one go.
    bool operator==(const Schrittbild&) const = default;
};

Schrittbild Bild(const updateinfozv& f)
{
    return {f.lblinfop->text(), !f.Shp1->isHidden(), !f.shp2->isHidden(), !f.shp3->isHidden()};
}

TEST_F(Infofenster, the_update_instructions_cycle_through_four_steps)
{
    const QString texte[4] = {
        QStringLiteral("1. Verbinden Sie das Zarvex mit dem PC.\nBefestigen Sie hierfür das LG PC "
                       "Kabel am unterem Port des Zarvex."),
        QStringLiteral("2. Halten Sie die Stern-Tast (*) gedrückt."),
        QStringLiteral("3. Bei gedrückter Stern-Taste (*) den Strom Adapter in das Zarvex "
                       "stecken.\nDas ZV gibt ein Hinweis Ton. Hier nach könnnen Sie das halten "
                       "der Stern-Taste (*) beenden."),
        QStringLiteral("4. Wählen Sie im Brevolux-Menü 'Zarvex' den Unterpunkt 'Update'.")};
    // The fourth step shows none of the shapes, and the fifth entry repeats the first to prove
    // that the cycle wraps around.
    const Schrittbild erwartet[] = {{texte[0], true, false, false},
                                    {texte[1], false, true, false},
                                    {texte[2], false, false, true},
                                    {texte[3], false, false, false},
                                    {texte[0], true, false, false}};
    updateinfozv fenster;
    EXPECT_EQ(fenster.windowTitle(), QStringLiteral("Update Informationen Zarvex"));
    EXPECT_EQ(fenster.Label1->text(), QStringLiteral("Update Informationen  Zarvex"));
    EXPECT_EQ(Bild(fenster), (Schrittbild{QString(), false, false, false}));
    // The short first interval brings up step one soon; the first tick then changes it to 95.
    EXPECT_EQ(fenster.Timer1->interval(), 10);

    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // The handler is called directly and no events run in this loop, so the timer adds no
        // ticks of its own.
        fenster.Timer1_Timer();
        EXPECT_EQ(Bild(fenster), erwartet[i]);
        EXPECT_EQ(fenster.Timer1->interval(), 95);
    }
}

TEST_F(Infofenster, the_update_instructions_run_by_their_timer_until_closed)
{
    updateinfozv fenster;
    fenster.show();

    ASSERT_TRUE(AbwartenBis([&] { return !fenster.lblinfop->text().isEmpty(); }, true));
    EXPECT_TRUE(fenster.lblinfop->text().startsWith(QStringLiteral("1. ")));
    fenster.cmdend->click();
    EXPECT_FALSE(fenster.isVisible());
}

TEST_F(Infofenster, the_device_info_file_is_shown_whole_after_an_empty_line)
{
    {
        // This window is built before the file exists and must come up with an empty text.
        updateinfozv ohneDatei;
        EXPECT_EQ(ohneDatei.txtzvinfo->toPlainText(), QString());
    }
    ASSERT_TRUE(QDir(ordner.path()).mkpath(QStringLiteral("Zarvex")));
    QFile datei(Datei(QStringLiteral("Zarvex/info.txt")));
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    // The byte DC is "Ü" in Latin-1. The literal is split after it because the following "b" is a
    // hex digit and would be taken into the escape.
    datei.write("Firmware 1.6\r\n\xDC"
                "bertragung starten\r\nEnde\r\n");
    // Closing writes out the buffered bytes before the window reads the file.
    datei.close();

    updateinfozv fenster;

    // Each CR LF becomes one line break, a blank line goes in front, and the break after "Ende" is
    // dropped.
    EXPECT_EQ(fenster.txtzvinfo->toPlainText(),
              QStringLiteral("\nFirmware 1.6\nÜbertragung starten\nEnde"));
}

TEST_F(Infofenster, the_device_info_file_is_found_whatever_the_case_of_folder_and_name)
{
    // On a case-sensitive file system this is a different path from Zarvex/info.txt, so an exact
    // lookup would miss it.
    ASSERT_TRUE(QDir(ordner.path()).mkpath(QStringLiteral("ZARVEX")));
    QFile datei(Datei(QStringLiteral("ZARVEX/Info.TXT")));
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    datei.write("Firmware 1.6\r\n");
    datei.close();

    updateinfozv fenster;

    EXPECT_EQ(fenster.txtzvinfo->toPlainText(), QStringLiteral("\nFirmware 1.6"));
}

TEST_F(Infofenster, the_info_text_hands_its_focus_on_to_the_close_button)
{
    updateinfozv fenster;
    // A widget gets the keyboard focus only in an active window, so the test stops here if
    // activation fails.
    ASSERT_TRUE(AktivZeigen(&fenster));

    fenster.txtzvinfo->setFocus();

    // The focus may move on only after further events, hence the wait.
    EXPECT_TRUE(AbwartenBis([&] { return fenster.cmdend->hasFocus(); }, true));
}

// --- frmAbout ---

TEST_F(Infofenster, the_about_text_shows_version_and_the_real_platform)
{
    // The second number is padded to two digits, so {2, 5, 7} reads 2.05, and the third follows
    // "Abbild:".
    EXPECT_EQ(frmAbout::Versionstext({2, 5, 7}),
              QStringLiteral("Brevolux®, Version 2.05, 64-Bit\nAbbild: 7 \n") +
                  QStringLiteral("Verwaltung und Auswertung für Reisevereinigungen\nfür Linux"));
    // A two-digit second number stays as it is, and a third number of 0 is still printed.
    EXPECT_TRUE(frmAbout::Versionstext({12, 10, 0})
                    .startsWith(QStringLiteral("Brevolux®, Version 12.10, 64-Bit\nAbbild: 0 \n")));

    frmAbout fenster;
    EXPECT_EQ(fenster.windowTitle(), QStringLiteral("über Brevolux"));
    EXPECT_EQ(fenster.Label1->text(), frmAbout::Versionstext(Programmversion()));
    Dialogfuehrer führer;
    führer.Erwarten(QStringLiteral("frmAbout"), [](QWidget* w) {
        Steuerelement<QPushButton>(w, QStringLiteral("cmdok"))->click();
    });
    fenster.exec();
}

} // namespace
