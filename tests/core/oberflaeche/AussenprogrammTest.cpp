/*
 * Checks how an outside program or document is started from a path. Executables run directly with
 * their arguments, other files go to the desktop, and what cannot be started yields false. The
 * fixture replaces the desktop opener with a recorder, so no real application opens and the tests
 * can see whether that route was taken. Startzeuge supplies programs that record how they were
 * called.
 */
#include "Aussenprogramm.h"
#include "Startzeuge.h"
#include "Testumgebung.h"

#include <QDir>
#include <QUrl>

namespace {

class Aussenprogramm : public Testumgebung
{
protected:
    void SetUp() override
    {
        Testumgebung::SetUp();
        // The recorder writes into this fixture object, so each test installs its own. Its answer
        // comes from desktopNimmt, which lets a test play a desktop that refuses.
        Außenprogramm::ÖffnerSetzen([this](const QUrl& datei) {
            geöffnet.append(datei);
            return desktopNimmt;
        });
    }

    // A file that is not executable.
    QString Textdatei(const QString& name)
    {
        const QString pfad = Datei(name);
        DateiSchreiben(pfad, "Anleitung\n");
        return pfad;
    }

    QList<QUrl> geöffnet;
    bool desktopNimmt = true;
};

TEST_F(Aussenprogramm, an_executable_gets_each_argument_as_it_is_and_the_working_folder)
{
    const QList<QStringList> fälle{
        {},
        {QStringLiteral("ab"), QStringLiteral("12")},
        // A shell would split, expand or run these.
        {QStringLiteral("mit Leerzeichen"), QStringLiteral("$HOME"), QStringLiteral("a;touch b"),
         QStringLiteral("\"zitat\""), QStringLiteral("*"), QString()},
    };
    // Each case gets a program file of its own, so the record of an earlier call cannot be taken
    // for the current one.
    int nummer = 0;
    for (const QStringList& argumente : fälle) {
        SCOPED_TRACE(argumente.join(QLatin1Char('|')).toStdString());
        const QString programm =
            Datei(QStringLiteral("Ordner mit Leerzeichen/programm%1.exe").arg(++nummer));
        ASSERT_TRUE(Startzeuge::Anlegen(programm));

        EXPECT_TRUE(Außenprogramm::Starten(programm, argumente));

        // The record begins with the working folder, followed by the arguments one by one.
        // Comparing lists, not joined text, shows that "mit Leerzeichen" stayed one argument and
        // that the empty last one was not lost.
        EXPECT_EQ(Startzeuge::Aufruf(programm), QStringList{QDir::currentPath()} + argumente);
    }
    EXPECT_TRUE(geöffnet.isEmpty());
}

TEST_F(Aussenprogramm, a_file_that_is_not_executable_is_opened_through_the_desktop)
{
    const QString anleitung = Textdatei(QStringLiteral("Update Anleitung.txt"));

    EXPECT_TRUE(Außenprogramm::Starten(anleitung, {QStringLiteral("nicht weitergegeben")}));
    // The return value follows the desktop's answer. Both calls reach the opener, hence two equal
    // entries below.
    desktopNimmt = false;
    EXPECT_FALSE(Außenprogramm::Starten(anleitung));

    EXPECT_EQ(geöffnet, QList<QUrl>(2, QUrl::fromLocalFile(anleitung)));
}

TEST_F(Aussenprogramm, what_names_no_startable_file_starts_and_opens_nothing)
{
    const QString unlesbar = Datei(QStringLiteral("kaputt.exe"));
    ASSERT_TRUE(Startzeuge::UnstartbaresAnlegen(unlesbar));
    QDir().mkpath(Datei(QStringLiteral("Ordner")));

    // Four ways to fail: an empty path, a missing file, a folder, and a program file that cannot
    // be run. None of them may fall back to the desktop.
    for (const QString& pfad : {QString(), Datei(QStringLiteral("fehlt.exe")),
                                Datei(QStringLiteral("Ordner")), unlesbar}) {
        SCOPED_TRACE(pfad.toStdString());
        EXPECT_FALSE(Außenprogramm::Starten(pfad));
    }
    EXPECT_TRUE(geöffnet.isEmpty());
}

TEST_F(Aussenprogramm, a_bare_name_is_never_looked_up_on_the_search_path)
{
    const QString name = QStringLiteral("brevolux-startzeuge-auf-dem-suchpfad");
    const QString aufDemPfad = Datei(QStringLiteral("bin/") + name);
    ASSERT_TRUE(Startzeuge::Anlegen(aufDemPfad));
    const QByteArray suchpfad = qgetenv("PATH");
    // The folder goes in front of the existing search path, so a lookup by name would find the
    // program.
    qputenv("PATH", QFile::encodeName(Datei(QStringLiteral("bin"))) + ':' + suchpfad);

    const bool gestartet = Außenprogramm::Starten(name);

    // The search path is restored before the checks, so that later tests in this process see the
    // old one whatever the result.
    qputenv("PATH", suchpfad);
    EXPECT_FALSE(gestartet);
    EXPECT_TRUE(geöffnet.isEmpty());
}

} // namespace
