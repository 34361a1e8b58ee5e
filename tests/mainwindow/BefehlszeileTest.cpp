/*
 * Checks how the command line is read, first through the parsing function and then by starting the
 * real program. The table gives arguments with the folder, exit code and beginning of the output
 * they must produce. An unset exit code means that the program is to start normally, 0 marks help
 * or version, and 2 a refusal. The process test repeats the ending cases without a display and
 * checks that nothing is created on disk.
 */
#include "Befehlszeile.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Aufruf
{
    const char* name;
    QStringList argumente; // after the program's path
    const char* ordner;
    // Unset when the program should go on and start; otherwise the code it ends with.
    std::optional<int> ende;
    const char* ausgabeAnfang;
};

// startsWith, also for an empty beginning of an empty text.
bool Beginnt(const QString& text, const char* anfang)
{
    // left() returns the whole text when it is shorter than the beginning, so a cut-off output
    // fails the comparison.
    const QString a = QString::fromUtf8(anfang);
    return text.left(a.size()) == a;
}

void PrintTo(const Aufruf& fall, std::ostream* aus)
{
    *aus << fall.name;
}

class Befehlszeilen : public ::testing::TestWithParam<Aufruf>
{
};

TEST_P(Befehlszeilen, are_read_into_folder_or_an_end_with_its_text)
{
    const Aufruf& fall = GetParam();

    // The first entry stands for the program's own path, as in argv, and must not be taken as an
    // argument.
    const Befehlszeile befehl =
        BefehlszeileLesen(QStringList{QStringLiteral("/usr/bin/brevolux")} + fall.argumente);

    EXPECT_EQ(befehl.ordner, QString::fromUtf8(fall.ordner));
    EXPECT_EQ(befehl.ende, fall.ende);
    EXPECT_TRUE(Beginnt(befehl.ausgabe, fall.ausgabeAnfang)) << befehl.ausgabe.toStdString();
    // An unset optional never equals 2, so the cases that start normally skip this check.
    if (fall.ende == 2) { // the reason, then the usage
        EXPECT_TRUE(
            befehl.ausgabe.contains(QStringLiteral("\n\nAufruf: brevolux [--ordner ORDNER]")));
    }
}

// Just the first line of the usage, since outputs are compared by their beginning.
const char* const Hilfe = "Aufruf: brevolux [--ordner ORDNER]\n";
const char* const OrdnerFehlt = "brevolux: Der Option --ordner fehlt der Ordner.\n";

// Arguments are read from left to right and the first one that ends the program decides: "-x
// --help" is refused with 2, not answered with help. When an ending is reached, an earlier folder
// is dropped, so "--ordner /a --help" gives an empty folder.
INSTANTIATE_TEST_SUITE_P(
    Fälle, Befehlszeilen,
    ::testing::Values(
        Aufruf{"nothing", {}, "", std::nullopt, ""},
        Aufruf{"folder", {"--ordner", "/tmp/rv"}, "/tmp/rv", std::nullopt, ""},
        Aufruf{"folder_with_equals", {"--ordner=/tmp/rv daten"}, "/tmp/rv daten", std::nullopt, ""},
        Aufruf{"folder_relative", {"--ordner", "rv"}, "rv", std::nullopt, ""},
        Aufruf{"last_folder_counts", {"--ordner", "/a", "--ordner=/b"}, "/b", std::nullopt, ""},
        Aufruf{"help", {"--help"}, "", 0, Hilfe}, Aufruf{"help_short", {"-h"}, "", 0, Hilfe},
        Aufruf{"help_after_folder", {"--ordner", "/a", "--help"}, "", 0, Hilfe},
        Aufruf{"version", {"--version"}, "", 0, "Brevolux, Version "},
        Aufruf{"unknown_option",
               {"--unbekannt"},
               "",
               2,
               "brevolux: Unbekannte Option \"--unbekannt\".\n"},
        Aufruf{"unknown_before_help",
               {"-x", "--help"},
               "",
               2,
               "brevolux: Unbekannte Option \"-x\".\n"},
        Aufruf{"qt_option",
               {"-platform", "offscreen"},
               "",
               2,
               "brevolux: Unbekannte Option \"-platform\".\n"},
        Aufruf{"argument", {"daten"}, "", 2, "brevolux: Unerwartetes Argument \"daten\".\n"},
        Aufruf{"folder_missing", {"--ordner"}, "", 2, OrdnerFehlt},
        Aufruf{"folder_empty", {"--ordner="}, "", 2, OrdnerFehlt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Befehlszeile, the_version_is_the_programs_three_numbers)
{
    const Befehlszeile befehl = BefehlszeileLesen({QStringLiteral("brevolux"), "--version"});

    // The pattern is anchored at both ends, so the output must be this one line, with three
    // numbers and no suffix.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Brevolux, Version \\d+\\.\\d+\\.\\d+\\n$"))
                    .match(befehl.ausgabe)
                    .hasMatch())
        << befehl.ausgabe.toStdString();
}

// The program itself: help, version and refusal need no display and leave no program folder.
TEST(Programmaufruf, answers_help_version_and_unknown_options_without_a_display)
{
    QTemporaryDir heim;
    ASSERT_TRUE(heim.isValid());
    const QString programmordner = heim.filePath(QStringLiteral("Programm"));
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    // A Qt GUI application can't start without a platform to draw on. QT_QPA_PLATFORM goes too,
    // because a test run may set it to offscreen and hide the dependence on a display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        umgebung.remove(QString::fromLatin1(name));
    // All places where the program could put its data point into the temporary folder, so anything
    // it creates can be found below and the user's home stays untouched.
    umgebung.insert(QStringLiteral("HOME"), heim.path());
    umgebung.insert(QStringLiteral("XDG_DATA_HOME"), heim.filePath(QStringLiteral("daten")));
    umgebung.insert(QStringLiteral("BREVOLUX_ORDNER"), programmordner);
    const struct
    {
        QStringList argumente;
        int code;
        const char* stdoutAnfang;
        const char* stderrAnfang;
    } fälle[] = {
        {{"--help"}, 0, Hilfe, ""},
        {{"--version"}, 0, "Brevolux, Version ", ""},
        {{"--ordner=" + programmordner, "--farbe"}, 2, "", "brevolux: Unbekannte Option"},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.argumente.join(QLatin1Char(' ')).toStdString());
        QProcess programm;
        programm.setProcessEnvironment(umgebung);
        // The path of the built program comes from a macro set by the build.
        programm.start(QStringLiteral(BREVOLUX_PROGRAMM), fall.argumente);
        ASSERT_TRUE(programm.waitForFinished(60000));

        EXPECT_EQ(programm.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(programm.exitCode(), fall.code);
        const QString aus = QString::fromLocal8Bit(programm.readAllStandardOutput());
        const QString fehler = QString::fromLocal8Bit(programm.readAllStandardError());
        EXPECT_TRUE(Beginnt(aus, fall.stdoutAnfang)) << aus.toStdString();
        // Exactly one stream is used: standard output when the code is 0, standard error when it
        // is not.
        EXPECT_EQ(aus.isEmpty(), fall.code != 0);
        EXPECT_TRUE(Beginnt(fehler, fall.stderrAnfang)) << fehler.toStdString();
        EXPECT_EQ(fehler.isEmpty(), fall.code == 0);
        // This holds for the third case as well, although it names the folder with --ordner before
        // the unknown option.
        EXPECT_FALSE(QDir(programmordner).exists());
        EXPECT_FALSE(QDir(heim.filePath(QStringLiteral("daten"))).exists());
    }
}

} // namespace
