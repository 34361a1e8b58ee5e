#include "Prozesse.h"
#include "Abwarten.h"
#include "Clubabschlagzeuge.h"
#include "Startskript.h"
#include "Testumgebung.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <unistd.h>

namespace {

class Prozessliste : public Testumgebung
{
protected:
    // The entry of the process, if listed.
    static std::optional<Prozesse::Prozess> Eintrag(quint32 id)
    {
        const auto liste = Prozesse::Liste();
        if (!liste)
            return std::nullopt;
        for (const Prozesse::Prozess& p : *liste) {
            if (p.id == id)
                return p;
        }
        return std::nullopt;
    }

    Clubabschlagzeuge zeuge{ordner.filePath(QStringLiteral("bin/zeuge"))};
};

TEST_F(Prozessliste, names_the_program_file_and_the_first_argument_of_processes_from_the_folder)
{
    ASSERT_TRUE(zeuge.Angelegt());
    qint64 direkt = 0;
    ASSERT_TRUE(QProcess::startDetached(zeuge.Pfad(), {QStringLiteral("-x")}, {}, &direkt));
    ASSERT_TRUE(zeuge.Aufruf());
    // Under an emulation layer the first argument is the Windows path of the program.
    qint64 emuliert = 0;
    ASSERT_TRUE(QProcess::startDetached(
        QStringLiteral("/bin/bash"),
        {QStringLiteral("-c"), QStringLiteral("exec -a \"$1\" \"$0\""), zeuge.Pfad(),
         QStringLiteral("C:\\Program Files\\PLOVA CLUB-Abschlag\\PLOVAClubabschlag.exe")},
        {}, &emuliert));
    ASSERT_TRUE(AbwartenBis([&] {
        const auto e = Eintrag(static_cast<quint32>(emuliert));
        return e && e->erstesArgument != QLatin1String("bash");
    }));

    const auto liste = Prozesse::Liste();
    ASSERT_TRUE(liste);
    ASSERT_EQ(liste->size(), 2); // the test itself runs from elsewhere
    EXPECT_LT(liste->at(0).id, liste->at(1).id);
    const auto d = Eintrag(static_cast<quint32>(direkt));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->programmdatei, QStringLiteral("zeuge"));
    EXPECT_EQ(d->erstesArgument, QStringLiteral("zeuge"));
    const auto e = Eintrag(static_cast<quint32>(emuliert));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->programmdatei, QStringLiteral("zeuge"));
    EXPECT_EQ(e->erstesArgument, QStringLiteral("PLOVAClubabschlag.exe"));

    // A folder that does not exist holds no program.
    Prozesse::EingrenzenAuf(ordner.filePath(QStringLiteral("fehlt")));
    const auto keine = Prozesse::Liste();
    ASSERT_TRUE(keine);
    EXPECT_TRUE(keine->isEmpty());
    Prozesse::EingrenzenAuf(QString());
    const auto selbst = Eintrag(static_cast<quint32>(QCoreApplication::applicationPid()));
    ASSERT_TRUE(selbst);
    EXPECT_EQ(selbst->programmdatei, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}

// A script shows as the shell that runs it: the script is named beside the shell, and lying in
// the folder it lets the shell be listed.
TEST_F(Prozessliste, names_the_script_that_an_interpreter_runs)
{
    ASSERT_TRUE(zeuge.Angelegt());
    Startskript skript(ordner.filePath(QStringLiteral("skripte/start.sh")), zeuge.Pfad());
    ASSERT_TRUE(skript.Angelegt());
    struct Fall
    {
        const char* name;
        QString programm;
        QStringList argumente;
        const char* erstesArgument;
        const char* skript;
    };
    const Fall fälle[] = {
        {"run by its first line", skript.Pfad(), {}, "sh", "start.sh"},
        {"an option before it", QStringLiteral("/bin/sh"), {"-e", skript.Pfad()}, "sh", "start.sh"},
        {"through env", QStringLiteral("/usr/bin/env"), {"sh", skript.Pfad()}, nullptr, "start.sh"},
        {"no interpreter", zeuge.Pfad(), {"start.sh"}, "zeuge", ""},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        qint64 id = 0;
        ASSERT_TRUE(QProcess::startDetached(fall.programm, fall.argumente, {}, &id));
        std::optional<Prozesse::Prozess> eintrag;
        // A program runs once it has recorded its start; a held script as soon as it is listed.
        if (fall.programm == zeuge.Pfad()) {
            ASSERT_TRUE(zeuge.Aufruf());
        }
        ASSERT_TRUE(AbwartenBis([&] {
            eintrag = Eintrag(static_cast<quint32>(id));
            return eintrag && eintrag->skript == QLatin1String(fall.skript) &&
                   (!fall.erstesArgument || eintrag->erstesArgument == fall.erstesArgument);
        })) << (eintrag ? eintrag->erstesArgument + u'|' + eintrag->skript : QString("-"))
                   .toStdString();
        Prozesse::Beenden(static_cast<quint32>(id));
        EXPECT_TRUE(AbwartenBis([&] { return !Eintrag(static_cast<quint32>(id)); }));
    }
}

TEST_F(Prozessliste, an_ended_process_leaves_the_list)
{
    ASSERT_TRUE(zeuge.Angelegt());
    qint64 id = 0;
    ASSERT_TRUE(QProcess::startDetached(zeuge.Pfad(), {}, {}, &id));
    ASSERT_TRUE(zeuge.Aufruf());
    ASSERT_TRUE(Eintrag(static_cast<quint32>(id)));

    Prozesse::Beenden(static_cast<quint32>(id));

    EXPECT_TRUE(AbwartenBis([&] { return !Eintrag(static_cast<quint32>(id)); }));
}

// Id 0 would reach the caller's whole process group; the child runs in a group of its own, so
// that a fault ends only it.
TEST(ProzesseBeenden, id_0_ends_nothing)
{
    EXPECT_EXIT(
        {
            ::setpgid(0, 0);
            Prozesse::Beenden(0);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
