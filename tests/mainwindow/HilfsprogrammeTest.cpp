#include "Abwarten.h"
#include "Aussenprogramm.h"
#include "Dialogfuehrer.h"
#include "FRMMAIN.h"
#include "Globale.h"
#include "Startzeuge.h"
#include "Testumgebung.h"
#include "updateinfozv.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QUrl>

namespace {

// The main window over a fresh program folder with its ini; files that are not programs go to a
// recorded desktop.
class Hilfsprogramme : public Testumgebung
{
protected:
    void SetUp() override
    {
        // The base comes first, as it provides the folder that Datei() points into. The ini is set
        // before the window is built, so the window already finds the fresh one.
        Testumgebung::SetUp();
        ProgrammIni.File(Datei(QStringLiteral("Brevolux.ini")));
        // Takes the place of the desktop: the file is noted and reported as opened, so no outside
        // program comes up during a test.
        Außenprogramm::ÖffnerSetzen([this](const QUrl& datei) {
            geöffnet.append(datei);
            return true;
        });
        fenster = std::make_unique<FRMMAIN>();
    }
    void TearDown() override
    {
        // The window goes before the base clears up, since it was built on the base's environment.
        fenster.reset();
        Testumgebung::TearDown();
    }

    // What the stand-in records when the program starts it from the program folder: the
    // program's working folder and no argument.
    static QStringList OhneArgumente() { return {QDir::currentPath()}; }

    static QString Meldung(const QString& werkzeug, const QString& was, const QString& pfad,
                           const QString& schlüssel)
    {
        // Builds the whole text, so a test compares every word. The key is part of it: a missing
        // support tool names "SupportProgramm", a missing download tool "ZarvexDownloadProgramm".
        return werkzeug + QLatin1Char(' ') + was + QStringLiteral(":\n") + pfad +
               QStringLiteral("\n\nDen Pfad des Programms legt der Eintrag \"") + schlüssel +
               QStringLiteral("\" im Abschnitt [Brevolux] der Datei \"Brevolux.ini\" fest.");
    }

    std::unique_ptr<FRMMAIN> fenster;
    QList<QUrl> geöffnet;
};

struct Fall
{
    // Becomes part of the test's name, so it has to be unique and consist of letters, digits and
    // underscores.
    const char* name;
    // Runs the operation: "PLOVA-Support" or the download tool.
    void (FRMMAIN::*befehl)();
    const char* schlüssel;
    // The key's value; nullptr: no key.
    const char* einstellung;
    // Where the stand-in lies, in the program folder (an absolute path as given); "": nowhere.
    const char* zeuge;
    // The path a message names, in the program folder; "": the stand-in starts, no message.
    const char* gesucht;
};

// The ini keys of the two tools; the test also tells by them which tool a message has to name.
const char* const Support = "SupportProgramm";
const char* const Download = "ZarvexDownloadProgramm";

// "@" stands for the program folder.
QString ImOrdner(const char* pfad, const QString& ordner)
{
    // A text without "@" passes unchanged, so "" stays empty and a relative path stays relative.
    return QString::fromUtf8(pfad).replace(QLatin1Char('@'), ordner);
}

class Werkzeugstart : public Hilfsprogramme, public ::testing::WithParamInterface<Fall>
{
};

TEST_P(Werkzeugstart, starts_its_tool_without_arguments_or_names_the_missing_one)
{
    const Fall& fall = GetParam();
    const QString programmordner = ordner.path();
    // Without a value the key is not written at all, which leaves the tool at its default path.
    if (fall.einstellung)
        ProgrammIni.StringValue(QStringLiteral("Brevolux"), QString::fromUtf8(fall.schlüssel),
                                ImOrdner(fall.einstellung, programmordner));
    const QString zeuge = ImOrdner(fall.zeuge, programmordner);
    if (!zeuge.isEmpty()) {
        ASSERT_TRUE(Startzeuge::Anlegen(zeuge));
    }

    ((*fenster).*fall.befehl)();

    const QString gesucht = ImOrdner(fall.gesucht, programmordner);
    if (gesucht.isEmpty()) {
        EXPECT_EQ(Startzeuge::Aufruf(zeuge), OhneArgumente());
        EXPECT_TRUE(dialoge->meldungen.isEmpty());
    } else {
        // Stops the test if there is no message, because first() below must not be called on an
        // empty list.
        ASSERT_EQ(dialoge->meldungen.size(), 1);
        const bool support = QString::fromUtf8(fall.schlüssel) == QLatin1String(Support);
        EXPECT_EQ(dialoge->letzterText(),
                  Meldung(support ? QStringLiteral("Das Fernwartungsprogramm")
                                  : QStringLiteral("Das Download-Programm des Zarvex"),
                          QStringLiteral("wurde nicht gefunden"), gesucht,
                          QString::fromUtf8(fall.schlüssel)));
        EXPECT_EQ(dialoge->meldungen.first().symbol(), vbExclamation);
        if (!zeuge.isEmpty()) { // the stand-in beside it was not started
            EXPECT_EQ(Startzeuge::Aufruf(zeuge, 0), std::nullopt);
        }
    }
    // Holds for both outcomes: neither a started nor a missing tool may be handed to the desktop.
    EXPECT_TRUE(geöffnet.isEmpty());
}

// The cases fix the lookup: the default name is found in any letter case, blanks inside a path are
// kept, blanks around it are dropped, and a relative path counts from the program folder. So "
// Werkzeuge/fernhilfe " leads to "@/Werkzeuge/fernhilfe". A setting that leads nowhere is reported
// with its own path, even though the default tool is present.
INSTANTIATE_TEST_SUITE_P(
    Hilfsprogramme, Werkzeugstart,
    ::testing::Values(Fall{"support_default", &FRMMAIN::mnuSupportExe_Click, Support, nullptr,
                           "@/TeamViewerQS.exe", ""},
                      Fall{"support_default_in_another_case", &FRMMAIN::mnuSupportExe_Click,
                           Support, nullptr, "@/teamviewerqs.EXE", ""},
                      Fall{"support_path_with_blanks", &FRMMAIN::mnuSupportExe_Click, Support,
                           "@/Fern wartung/Hilfe holen", "@/Fern wartung/Hilfe holen", ""},
                      Fall{"support_relative_path_in_the_program_folder",
                           &FRMMAIN::mnuSupportExe_Click, Support, " Werkzeuge/fernhilfe ",
                           "@/Werkzeuge/fernhilfe", ""},
                      Fall{"support_missing", &FRMMAIN::mnuSupportExe_Click, Support, nullptr, "",
                           "@/TeamViewerQS.exe"},
                      // The setting is what the office chose: the default is not tried instead.
                      Fall{"support_setting_naming_nothing", &FRMMAIN::mnuSupportExe_Click, Support,
                           "@/fehlt/fernhilfe", "@/TeamViewerQS.exe", "@/fehlt/fernhilfe"},
                      Fall{"download_default", &FRMMAIN::DownloadToolStarten, Download, nullptr,
                           "@/Zarvex/Updrill.exe", ""},
                      Fall{"download_default_in_another_case", &FRMMAIN::DownloadToolStarten,
                           Download, nullptr, "@/ZARVEX/updrill.exe", ""},
                      Fall{"download_configured", &FRMMAIN::DownloadToolStarten, Download,
                           "@/Zarvex Werkzeug/laden", "@/Zarvex Werkzeug/laden", ""},
                      Fall{"download_missing", &FRMMAIN::DownloadToolStarten, Download, nullptr, "",
                           "@/Zarvex/Updrill.exe"},
                      // Each tool its own key.
                      Fall{"download_missing_beside_the_support_tool",
                           &FRMMAIN::DownloadToolStarten, Download, nullptr, "@/TeamViewerQS.exe",
                           "@/Zarvex/Updrill.exe"}),
    [](const ::testing::TestParamInfo<Fall>& info) { return std::string(info.param.name); });

TEST_F(Hilfsprogramme, a_tool_that_does_not_start_is_named_and_one_that_is_no_program_is_opened)
{
    const QString kaputt = Datei(QStringLiteral("TeamViewerQS.exe"));
    ASSERT_TRUE(Startzeuge::UnstartbaresAnlegen(kaputt));
    // A file without the execute permission, as a tool copied from elsewhere may be.
    const QString anleitung = Datei(QStringLiteral("Zarvex/Updrill.exe"));
    // The fresh program folder has no such sub-folder yet, so it is made before the file is
    // written.
    QDir().mkpath(Datei(QStringLiteral("Zarvex")));
    DateiSchreiben(anleitung, "Anleitung\n");

    fenster->mnuSupportExe_Click();
    fenster->DownloadToolStarten();

    // Comparing whole lists also shows the reverse: the opened file caused no message, and the
    // broken one was not passed to the desktop.
    EXPECT_EQ(dialoge->texte(), QStringList{Meldung(QStringLiteral("Das Fernwartungsprogramm"),
                                                    QStringLiteral("konnte nicht gestartet werden"),
                                                    kaputt, QStringLiteral("SupportProgramm"))});
    EXPECT_EQ(geöffnet, QList<QUrl>{QUrl::fromLocalFile(anleitung)});
}

TEST_F(Hilfsprogramme, a_tool_of_the_same_name_on_the_search_path_is_never_started)
{
    const QString aufDemPfad = Datei(QStringLiteral("bin/TeamViewerQS.exe"));
    ASSERT_TRUE(Startzeuge::Anlegen(aufDemPfad));
    const QByteArray suchpfad = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(Datei(QStringLiteral("bin"))) + ':' + suchpfad);
    const QString imOrdner = Datei(QStringLiteral("TeamViewerQS.exe"));

    // Without a key and with the bare name as the key: the program folder only.
    fenster->mnuSupportExe_Click();
    ProgrammIni.StringValue(QStringLiteral("Brevolux"), QStringLiteral("SupportProgramm"),
                            QStringLiteral("TeamViewerQS.exe"));
    fenster->mnuSupportExe_Click();
    ASSERT_TRUE(Startzeuge::Anlegen(imOrdner));
    fenster->mnuSupportExe_Click();

    // The variable belongs to the whole process, so the old value is put back before the results
    // are checked.
    qputenv("PATH", suchpfad);
    // One message for the call without a key and one for the bare name; the third call finds the
    // tool in the program folder and adds none.
    EXPECT_EQ(dialoge->meldungen.size(), 2);
    EXPECT_EQ(Startzeuge::Aufruf(imOrdner), OhneArgumente());
    // Started before the one in the program folder, it would have written by now.
    EXPECT_EQ(Startzeuge::Aufruf(aufDemPfad, 0), std::nullopt);
}

TEST_F(Hilfsprogramme, the_update_instructions_are_modal_on_the_main_window_until_closed)
{
    bool warOffen = false;
    Dialogfuehrer führer;
    // The step is laid down beforehand because UpdateInfoZeigen() returns only after the window is
    // closed; the step checks the window while it is open and then closes it. If it never ran,
    // warOffen would still be false.
    führer.Erwarten(QStringLiteral("updateinfozv"), [&](QWidget* w) {
        warOffen = w->isModal() && w->parentWidget() == fenster.get();
        Steuerelement<QPushButton>(w, QStringLiteral("cmdend"))->click();
    });

    fenster->UpdateInfoZeigen();

    EXPECT_TRUE(warOffen);
    EXPECT_EQ(führer.offeneSchritte(), 0);
    // Once closed, the window must not linger as a child of the main window, or each call would
    // leave another one behind.
    EXPECT_TRUE(fenster->findChildren<updateinfozv*>().isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(Hilfsprogramme, plova_support_in_the_info_menu_starts_the_tool)
{
    const QString zeuge = Datei(QStringLiteral("TeamViewerQS.exe"));
    ASSERT_TRUE(Startzeuge::Anlegen(zeuge));
    ASSERT_TRUE(AktivZeigen(fenster.get()));

    // Alt+I opens "&Info"; the entry is clicked where the menu shows it.
    QTest::keyClick(fenster.get(), Qt::Key_I, Qt::AltModifier);
    // The menu may open with a delay, so the test waits for a popup before it takes hold of one.
    ASSERT_TRUE(AbwartenBis([] { return QApplication::activePopupWidget() != nullptr; }, true));
    auto* menü = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // The cast gives null for a popup that is not a menu; this check then ends the test before the
    // pointer is used.
    ASSERT_EQ(menü, fenster->mnuInfo);
    // The click goes to the middle of the entry in the menu's own coordinates, so it also proves
    // that the entry is connected to the command the other tests call directly.
    QTest::mouseClick(menü, Qt::LeftButton, {},
                      menü->actionGeometry(fenster->mnuSupportExe).center());

    EXPECT_EQ(Startzeuge::Aufruf(zeuge), OhneArgumente());
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

} // namespace
