/*
 * Pins down how ini files are read and written, down to the exact bytes left on disk. A test puts
 * bytes into a file in the test folder, calls an Inifile on it, then compares the values returned
 * or the whole file. StringValue and LongValue read with two arguments and write with three;
 * Abschnitte and Schreiben do the same for several sections or values at once. Later tests replace
 * the plain file with links, devices or a protected folder and check the messages collected in
 * dialoge, which are cleared before each case. The last two also call
 * Einstellungsdatei::Zurücksetzen, so that a message given once per run can come again.
 */
#include "Inifile.h"
#include "Einstellungsdatei.h"
#include "Fehler.h"
#include "MsgBox.h"
#include "Schreibschutz.h"
#include "Testumgebung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Returns the raw bytes, so that line ends and CP1252 characters can be compared exactly. A file
// that cannot be opened gives "<fehlt>", which keeps a missing file apart from an empty one.
QByteArray Lesen(const QString& pfad)
{
    QFile datei(pfad);
    return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray("<fehlt>");
}

// Gives each test an Inifile already set to "Brevolux.ini". Only the name is set here: a test that
// needs the file to exist writes it first.
class InifileTest : public Testumgebung
{
protected:
    void SetUp() override
    {
        Testumgebung::SetUp();
        pfad = Datei(QStringLiteral("Brevolux.ini"));
        ini.File(pfad);
    }

    QString pfad;
    Inifile ini;
};

// One text after "Wert=" and the number LongValue must make of it. The name becomes part of the
// test's name, where GoogleTest takes only ASCII letters, digits and underscores, and it must be
// unique in the list.
struct LongFall
{
    const char* name;
    QString text;
    qint32 erwartet;
};

class LongValueLesen : public InifileTest, public ::testing::WithParamInterface<LongFall>
{
};

// The text passes through the file, so trimming and unquoting happen before the number is read:
// "\"15\"" gives 15. Blanks inside the number are skipped ("4 2" is 42), and reading stops at the
// first character that does not fit, so "1,5" gives 1. Halves go to the even neighbour: 12.5 to
// 12, 13.5 to 14, and 25E-1, which is 2.5, to 2.
TEST_P(LongValueLesen, takes_the_leading_number_rounded_half_to_even)
{
    DateiSchreiben(pfad, "[Reise]\r\nWert=" + GetParam().text.toLatin1() + "\r\n");

    EXPECT_EQ(ini.LongValue(QStringLiteral("Reise"), QStringLiteral("Wert")), GetParam().erwartet);
}

// The smallest value is written as -2147483647 - 1 because 2147483648 by itself does not fit in a
// 32-bit int. The lambda at the end names each test after its case instead of its index.
INSTANTIATE_TEST_SUITE_P(
    Fälle, LongValueLesen,
    ::testing::Values(
        LongFall{"zwoelf_komma_fuenf", "12.5", 12}, LongFall{"dreizehn_komma_fuenf", "13.5", 14},
        LongFall{"minus_zwei_komma_fuenf", "-2.5", -2}, LongFall{"blanks_rundherum", " 42 ", 42},
        LongFall{"blanks_in_der_zahl", "4 2", 42}, LongFall{"buchstaben_danach", "7abc", 7},
        LongFall{"exponent", "1e3", 1000}, LongFall{"negativer_exponent", "25E-1", 2},
        LongFall{"hexadezimal", "&H1F", 31}, LongFall{"oktal", "&O17", 15},
        LongFall{"dezimalkomma", "1,5", 1}, LongFall{"nur_nachkommastellen", ".6", 1},
        LongFall{"wahr", "True", 0}, LongFall{"leer", "", 0},
        LongFall{"in_anfuehrungszeichen", "\"15\"", 15}, LongFall{"minus_fuenf", "-5", -5},
        LongFall{"groesster", "2147483647", 2147483647},
        LongFall{"kleinster", "-2147483648", -2147483647 - 1}),
    [](const auto& info) { return std::string(info.param.name); });

class LongValueÜberlauf : public InifileTest, public ::testing::WithParamInterface<const char*>
{
};

// The range is checked after rounding: 2147483647.5 lies halfway and goes to the even 2147483648,
// one past the largest value. &H80000000 is that same number and must raise the error too, not
// wrap round to a negative one.
TEST_P(LongValueÜberlauf, outside_32_bits_raises_error_6)
{
    DateiSchreiben(pfad, QByteArray("[Reise]\r\nWert=") + GetParam() + "\r\n");

    try {
        ini.LongValue(QStringLiteral("Reise"), QStringLiteral("Wert"));
        // FAIL() records the failure and returns from the test, so it does not end up in the catch
        // below. An exception of another type is not caught here, and GoogleTest reports it as a
        // failure.
        FAIL() << "no overflow";
    } catch (const Fehler& f) {
        EXPECT_EQ(f.Nummer(), 6);
    }
}

INSTANTIATE_TEST_SUITE_P(Fälle, LongValueÜberlauf,
                         ::testing::Values("2147483648", "-2147483649", "2147483647.5", "1e400",
                                           "&H80000000", "99999999999999999999"));

// A missing file, section or key is no error for the reader, and reading must not create the file.
// QString() compares equal to an empty string, so these checks do not tell a null result from an
// empty one.
TEST_F(InifileTest, missing_file_section_or_key_read_as_empty_and_zero)
{
    EXPECT_EQ(ini.StringValue(QStringLiteral("Reise"), QStringLiteral("Richtung")), QString());
    EXPECT_EQ(ini.LongValue(QStringLiteral("Reise"), QStringLiteral("Richtung")), 0);
    EXPECT_FALSE(QFile::exists(pfad));

    DateiSchreiben(pfad, "[Reise]\r\nRichtung=\r\n");
    EXPECT_EQ(ini.StringValue(QStringLiteral("Reise"), QStringLiteral("Richtung")), QString());
    EXPECT_EQ(ini.LongValue(QStringLiteral("Reise"), QStringLiteral("Richtung")), 0);
    EXPECT_EQ(ini.StringValue(QStringLiteral("Reise"), QStringLiteral("Fehlt")), QString());
    EXPECT_EQ(ini.StringValue(QStringLiteral("Andere"), QStringLiteral("Richtung")), QString());
}

TEST_F(InifileTest, writing_into_a_missing_file_creates_it_in_cp1252)
{
    // The three names hold characters outside ASCII, so a file written as UTF-8 would have two
    // bytes where one is expected: ü is FC and ß is DF in CP1252.
    ini.StringValue(QStringLiteral("Züchter"), QStringLiteral("Straße"), QStringLiteral("Müller"));

    // The literals are split after an escape because \x takes in every hex digit that follows:
    // "\xFCc" would be read as one overlong number.
    EXPECT_EQ(Lesen(pfad), QByteArray("[Z\xFC"
                                      "chter]\r\nStra\xDF"
                                      "e=M\xFC"
                                      "ller\r\n"));
    // Names match without regard to case, umlauts included, but ß is not the same as SS: "STRASSE"
    // finds nothing, "STRAßE" finds the key.
    EXPECT_EQ(ini.StringValue(QStringLiteral("ZÜCHTER"), QStringLiteral("STRASSE")), QString());
    EXPECT_EQ(ini.StringValue(QStringLiteral("ZÜCHTER"), QStringLiteral("STRAßE")),
              QStringLiteral("Müller"));
}

TEST_F(InifileTest, existing_key_is_replaced_in_place_and_other_bytes_stay)
{
    // A file as another program left it: comments, LF and CRLF lines, a byte CP1252 leaves
    // undefined, blanks around names.
    DateiSchreiben(pfad, "; Einstellungen\r\n"
                         "[Brevolux]\r\n"
                         "Started=True\r\n"
                         "Name=\x81\n"
                         "\r\n"
                         "[ Reise ]\r\n"
                         "  richtung = Nord \r\n"
                         "Tage=2\r\n");

    // Section and key are asked for in another spelling than the file has, and the file has blanks
    // inside the brackets and around the key; both must still be found.
    ini.StringValue(QStringLiteral("REISE"), QStringLiteral("Richtung"), QStringLiteral("Süd"));

    // Only the one line is rebuilt. It keeps the key as the file spells it, "richtung", but loses
    // its indent and the blanks around "=". The header "[ Reise ]", the lone LF and the byte 81
    // stay as they were.
    EXPECT_EQ(Lesen(pfad), QByteArray("; Einstellungen\r\n"
                                      "[Brevolux]\r\n"
                                      "Started=True\r\n"
                                      "Name=\x81\n"
                                      "\r\n"
                                      "[ Reise ]\r\n"
                                      "richtung=S\xFC"
                                      "d\r\n"
                                      "Tage=2\r\n"));
}

// The end of a section is its last line that is not blank, so LUPDAO goes in before the blank line
// that sets off [Reise]. The file ends without a line break, which has to be added before
// "Richtung" or both keys would share a line. A new section follows directly, with no blank line
// before it.
TEST_F(InifileTest, new_key_goes_to_the_end_of_its_section_and_new_section_to_the_end)
{
    DateiSchreiben(pfad, "[Brevolux]\r\nStarted=True\r\n\r\n[Reise]\r\nTage=2");

    ini.StringValue(QStringLiteral("brevolux"), QStringLiteral("LUPDAO"), QStringLiteral("1"));
    ini.StringValue(QStringLiteral("Reise"), QStringLiteral("Richtung"), QStringLiteral("Süd"));
    ini.LongValue(QStringLiteral("Geldspiel1"), QStringLiteral("Poul"), -5);

    EXPECT_EQ(Lesen(pfad), QByteArray("[Brevolux]\r\nStarted=True\r\nLUPDAO=1\r\n\r\n"
                                      "[Reise]\r\nTage=2\r\nRichtung=S\xFC"
                                      "d\r\n"
                                      "[Geldspiel1]\r\nPoul=-5\r\n"));
    EXPECT_EQ(ini.LongValue(QStringLiteral("Geldspiel1"), QStringLiteral("Poul")), -5);
}

// One pair of equal quotes, double or single, is taken off, and blanks inside it survive. A quote
// without its partner, a mixed pair and quotes in the middle stay part of the value. The key ends
// at the first "=", so "Gleich=a=b" gives "a=b". Of the 300 characters in "Lang", 254 come back.
TEST_F(InifileTest, values_are_trimmed_unquoted_and_cut_to_254_characters)
{
    const QString lang(300, QLatin1Char('x'));
    DateiSchreiben(pfad, "[A]\r\n"
                         "Doppelt=\"  mit Blanks  \"\r\n"
                         "Einfach='x'\r\n"
                         "Halb=\"x\r\n"
                         "Gemischt=\"x'\r\n"
                         "Innen=a \"b\" c\r\n"
                         "Gleich=a=b\r\n"
                         "Lang=" +
                             lang.toLatin1() + "\r\n");

    const auto wert = [&](const char* schlüssel) {
        return ini.StringValue(QStringLiteral("A"), QString::fromLatin1(schlüssel));
    };
    EXPECT_EQ(wert("Doppelt"), QStringLiteral("  mit Blanks  "));
    EXPECT_EQ(wert("Einfach"), QStringLiteral("x"));
    EXPECT_EQ(wert("Halb"), QStringLiteral("\"x"));
    EXPECT_EQ(wert("Gemischt"), QStringLiteral("\"x'"));
    EXPECT_EQ(wert("Innen"), QStringLiteral("a \"b\" c"));
    EXPECT_EQ(wert("Gleich"), QStringLiteral("a=b"));
    EXPECT_EQ(wert("Lang"), lang.left(254));
}

TEST_F(InifileTest, values_written_read_back_alike)
{
    // None of these values has blanks or quotes at its ends, since reading strips those and they
    // would not come back alike.
    const QStringList werte = {QStringLiteral(""), QStringLiteral("Grüße aus Köln"),
                               QStringLiteral("a=b"), QStringLiteral("C:\\Programme\\x.exe")};
    for (const QString& w : werte) {
        SCOPED_TRACE(w.toStdString());
        // Each round writes the same key, so every value replaces the one before and only the last
        // is left in the file.
        ini.StringValue(QStringLiteral("Ansicht"), QStringLiteral("Wert"), w);
        EXPECT_EQ(ini.StringValue(QStringLiteral("Ansicht"), QStringLiteral("Wert")), w);
    }
    // The empty value keeps the key: one entry, not removed.
    EXPECT_EQ(Lesen(pfad), QByteArray("[Ansicht]\r\nWert=C:\\Programme\\x.exe\r\n"));
}

// Each CR and each LF in a value becomes one blank, so CR LF leaves two. Written as they are, the
// breaks in the first value would start a second [B] in the middle of the file, and its Y would
// come before the real one.
TEST_F(InifileTest, a_value_never_adds_lines_or_sections)
{
    DateiSchreiben(pfad, "[A]\r\nX=1\r\n[B]\r\nY=2\r\n");

    ini.StringValue(QStringLiteral("A"), QStringLiteral("X"), QStringLiteral("a\r\n[B]\nY=böse\r"));
    ini.StringValue(QStringLiteral("A"), QStringLiteral("Neu"), QStringLiteral("\n[C]"));

    EXPECT_EQ(Lesen(pfad), QByteArray("[A]\r\nX=a  [B] Y=b\xF6se \r\nNeu= [C]\r\n[B]\r\nY=2\r\n"));
    EXPECT_EQ(ini.StringValue(QStringLiteral("B"), QStringLiteral("Y")), QStringLiteral("2"));
}

// New lines take the line end already used in the file, even where the last line has none:
// "[A]\nX=1" goes on with LF. A file without a single line break, such as "[A]", gets CRLF. The
// second write, to the new section [B], must follow the same rule.
TEST_F(InifileTest, new_lines_end_as_the_files_lines_do)
{
    const std::pair<QByteArray, QByteArray> fälle[] = {
        {"[A]\nX=1\n", "[A]\nX=1\nY=2\n[B]\nZ=3\n"},
        {"[A]\nX=1", "[A]\nX=1\nY=2\n[B]\nZ=3\n"},
        {"[A]\r\nX=1", "[A]\r\nX=1\r\nY=2\r\n[B]\r\nZ=3\r\n"},
        {"[A]", "[A]\r\nY=2\r\n[B]\r\nZ=3\r\n"},
    };
    for (const auto& [vorher, nachher] : fälle) {
        SCOPED_TRACE(vorher.toStdString());
        DateiSchreiben(pfad, vorher);
        ini.LongValue(QStringLiteral("A"), QStringLiteral("Y"), 2);
        ini.LongValue(QStringLiteral("B"), QStringLiteral("Z"), 3);
        EXPECT_EQ(Lesen(pfad), nachher);
    }
}

// The two objects write and read in turn, so neither may answer from a copy of its own that the
// other's write has made stale.
TEST_F(InifileTest, a_second_object_on_the_same_file_sees_every_write)
{
    Inifile zweites;
    zweites.File(pfad);

    ini.LongValue(QStringLiteral("Handgeraete"), QStringLiteral("BG"), 312);
    EXPECT_EQ(zweites.LongValue(QStringLiteral("handgeraete"), QStringLiteral("bg")), 312);
    zweites.LongValue(QStringLiteral("Handgeraete"), QStringLiteral("BG"), 400);
    EXPECT_EQ(ini.LongValue(QStringLiteral("Handgeraete"), QStringLiteral("BG")), 400);
    EXPECT_EQ(ini.File(), pfad);
    // An object that was never given a file has an empty name.
    EXPECT_EQ(Inifile().File(), QString());
}

TEST_F(InifileTest, clear_section_removes_the_section_with_its_keys)
{
    // Two sections have the same name but for case, and a third only begins with it. Both of the
    // first go, along with the blank line after the first one's key; [BenennungenGold] must stay.
    DateiSchreiben(
        pfad, "[Benennungen]\r\nV=1\r\n\r\n[BenennungenGold]\r\nV=2\r\n[benennungen]\r\nW=3\r\n");

    ini.ClearSection(QStringLiteral("Benennungen"));
    // Clearing a section that is not there leaves the file unchanged.
    ini.ClearSection(QStringLiteral("Fehlt"));

    EXPECT_EQ(Lesen(pfad), QByteArray("[BenennungenGold]\r\nV=2\r\n"));
    EXPECT_EQ(ini.StringValue(QStringLiteral("Benennungen"), QStringLiteral("W")), QString());
}

} // namespace

TEST_F(InifileTest, sections_read_at_once_match_and_read_values_as_single_keys_do)
{
    // "VBMax" stands twice, differing only in case: the first entry counts, so the value is 8 and
    // not 9. "Sieg für Alle" is a key with blanks in it, and "2,5" read as a number stops at the
    // comma.
    DateiSchreiben(pfad, "[Benennungen]\r\n"
                         "VBMax = 8 \r\n"
                         "vbmax=9\r\n"
                         "Text='zitiert'\r\n"
                         "[geldspiel1]\r\n"
                         "Sieg f\xfcr Alle=1\r\n"
                         "Zahl=2,5\r\n");
    const QList<Iniabschnitt> abschnitte = ini.Abschnitte(
        {QStringLiteral("Geldspiel1"), QStringLiteral("Fehlt"), QStringLiteral("BENENNUNGEN")});
    // The result has one entry for each name asked for, in the order asked and not that of the
    // file. A section that is missing keeps its place as an empty one, so the indexes of
    // abschnitte and namen stay in step. ASSERT stops here before a wrong size is indexed.
    ASSERT_EQ(abschnitte.size(), 3);
    const QStringList schlüssel{QStringLiteral("VBMax"), QStringLiteral("Text"),
                                QStringLiteral("Sieg für Alle"), QStringLiteral("Zahl"),
                                QStringLiteral("Fehlt")};
    const QStringList namen{QStringLiteral("Geldspiel1"), QStringLiteral("Fehlt"),
                            QStringLiteral("BENENNUNGEN")};
    // Every section is paired with every key, 15 pairs in all, most of which lead to nothing;
    // missing entries must read alike both ways too.
    for (qsizetype a = 0; a < namen.size(); ++a)
        for (const QString& s : schlüssel) {
            EXPECT_EQ(abschnitte[a].StringValue(s), ini.StringValue(namen[a], s))
                << qPrintable(namen[a] + QLatin1Char('/') + s);
            EXPECT_EQ(abschnitte[a].LongValue(s), ini.LongValue(namen[a], s))
                << qPrintable(namen[a] + QLatin1Char('/') + s);
        }
    // The loop would also pass if both ways were wrong in the same manner, so these three values
    // are checked against fixed numbers.
    EXPECT_EQ(abschnitte[2].LongValue(QStringLiteral("vbmax")), 8);
    EXPECT_EQ(abschnitte[0].LongValue(QStringLiteral("Sieg für Alle")), 1);
    EXPECT_EQ(abschnitte[0].LongValue(QStringLiteral("Zahl")), 2);
}

TEST_F(InifileTest, several_values_written_at_once_leave_the_file_as_one_by_one)
{
    const QByteArray anfang = "[Brevolux]\r\nStarted=True\r\n\r\n[Reise]\r\nTage=2";
    // The entries cover an existing key in other case, a new section, a line break inside a value,
    // and one key twice. Order matters: the later "2,00" must win over "1,50", and the third entry
    // goes back to a section that stands earlier in the file.
    const QList<Inieintrag> einträge{
        {QStringLiteral("reise"), QStringLiteral("TAGE"), QStringLiteral("3")},
        {QStringLiteral("Geldspiel1"), QStringLiteral("Poul"), QStringLiteral("1,50")},
        {QStringLiteral("Brevolux"), QStringLiteral("Neu"), QStringLiteral("a\nb")},
        {QStringLiteral("Geldspiel1"), QStringLiteral("Poul"), QStringLiteral("2,00")},
        {QStringLiteral("Geldspiel1"), QStringLiteral("Sieg für Alle"), QStringLiteral("1")},
    };
    // Both ways start from the same bytes. The file left by the single writes is the yardstick for
    // Schreiben, so a change to how single values are written carries over to this test by itself.
    DateiSchreiben(pfad, anfang);
    for (const Inieintrag& e : einträge)
        ini.StringValue(e.abschnitt, e.schlüssel, e.wert);
    const QByteArray einzeln = Lesen(pfad);

    DateiSchreiben(pfad, anfang);
    ini.Schreiben(einträge);
    EXPECT_EQ(Lesen(pfad), einzeln);
    EXPECT_EQ(ini.StringValue(QStringLiteral("Geldspiel1"), QStringLiteral("Poul")), "2,00");
}

// A save writes the file the name leads to (a link stays a link, to a file there or not yet)
// through its passing file "….neu" beside it, and takes up what a save killed before its rename
// left there. A name there that is no such file (a second name of another file, a link) is only
// taken away: what it leads to keeps its bytes, and nothing is made where it leads. The file
// keeps its permissions; the clerk reads nothing.
TEST_F(InifileTest, a_save_goes_where_the_name_leads_and_takes_up_what_a_killed_save_left)
{
    const QByteArray liste = "Liste des Kassierers";
    // The link stores its target as given, so a relative target counts from the folder the link is
    // in. An ASSERT inside a lambda leaves only the lambda; the test itself goes on.
    const auto verweis = [](const QString& ziel, const QString& name) {
        ASSERT_TRUE(QFile::link(ziel, name));
    };
    // Makes a hard link: both names then stand for the same bytes, so opening the passing file's
    // name for writing would overwrite the other file.
    const auto zweiterName = [](const QString& datei, const QString& name) {
        ASSERT_EQ(::link(QFile::encodeName(datei).constData(), QFile::encodeName(name).constData()),
                  0);
    };
    // Each in a folder of its own `hier`, which holds "liste.txt" and the folder "Geteilt".
    const struct
    {
        const char* name;
        std::function<void(const QString& hier)> anrichten;
        const char* ziel; // the file written, in `hier`
    } fälle[] = {
        {"a save killed before its rename",
         [&](const QString& hier) {
             DateiSchreiben(hier + "/Brevolux.ini", "[Brevolux]\r\nStarted=False\r\n");
             // Rights of 0640 differ from what a new file gets under the usual umask, so a save
             // that replaced the file without carrying its rights over would be noticed.
             ASSERT_TRUE(QFile::setPermissions(
                 hier + "/Brevolux.ini", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
             // The leftover breaks off in the middle of a key. If the save added to it instead of
             // starting afresh, "Star" would end up in the file.
             DateiSchreiben(hier + "/Brevolux.ini.neu", "[Brevolux]\r\nStar");
         },
         "Brevolux.ini"},
        {"a second name of another file in the passing file's place",
         [&](const QString& hier) { zweiterName(hier + "/liste.txt", hier + "/Brevolux.ini.neu"); },
         "Brevolux.ini"},
        {"a link to another file in the passing file's place",
         [&](const QString& hier) { verweis("liste.txt", hier + "/Brevolux.ini.neu"); },
         "Brevolux.ini"},
        {"a link leading nowhere in the passing file's place",
         [&](const QString& hier) { verweis("Geteilt/fremd.txt", hier + "/Brevolux.ini.neu"); },
         "Brevolux.ini"},
        {"a link to a shared file, with what a killed save left beside that",
         [&](const QString& hier) {
             // The passing file belongs beside the file written, in "Geteilt", and not beside the
             // link, so the leftover is placed there.
             DateiSchreiben(hier + "/Geteilt/gemeinsam.ini", "[Reise]\r\nTage=2\r\n");
             DateiSchreiben(hier + "/Geteilt/gemeinsam.ini.neu", "[Reise]");
             verweis("Geteilt/gemeinsam.ini", hier + "/Brevolux.ini");
         },
         "Geteilt/gemeinsam.ini"},
        {"a chain of links to a file not there yet",
         [&](const QString& hier) {
             // The first link is relative and the second absolute. Both must be followed to the
             // end, where the save creates neu.ini.
             verweis("Zwischen.ini", hier + "/Brevolux.ini");
             verweis(hier + "/Geteilt/neu.ini", hier + "/Zwischen.ini");
         },
         "Geteilt/neu.ini"},
    };
    int nummer = 0;
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // A folder for each case keeps links and leftovers of one from reaching the next.
        const QString hier = Datei(QStringLiteral("Fall%1").arg(++nummer));
        ASSERT_TRUE(QDir().mkpath(hier + "/Geteilt"));
        DateiSchreiben(hier + "/liste.txt", liste);
        fall.anrichten(hier);
        const QString datei = hier + "/Brevolux.ini";
        const QString ziel = hier + "/" + fall.ziel;
        const bool verwiesen = QFileInfo(datei).isSymLink();
        // Stays empty if the target does not exist yet; the comparison of rights below is then
        // skipped, as there is nothing to keep.
        const QFileDevice::Permissions rechte =
            QFileInfo::exists(ziel) ? QFileInfo(ziel).permissions() : QFileDevice::Permissions();
        Inifile gespeichert;
        gespeichert.File(datei);
        dialoge->meldungen.clear();

        gespeichert.StringValue("Brevolux", "Started", "True");

        EXPECT_EQ(gespeichert.StringValue("Brevolux", "Started"), "True");
        // Checks only that the section is in the file, because the shared file also holds [Reise]
        // from before.
        EXPECT_TRUE(Lesen(ziel).contains("[Brevolux]\r\nStarted=True\r\n")) << Lesen(ziel).data();
        EXPECT_EQ(QFileInfo(datei).isSymLink(), verwiesen);
        if (rechte) {
            EXPECT_EQ(QFileInfo(ziel).permissions(), rechte);
        }
        EXPECT_EQ(Lesen(hier + "/liste.txt"), liste);
        EXPECT_FALSE(QFileInfo::exists(hier + "/Geteilt/fremd.txt"));
        QStringList übrig;
        // QDir::System is needed so that a link leading nowhere is listed as well; without it,
        // such a link left in the passing file's place would go unnoticed. Both folders are
        // searched, since the passing file lies beside whichever file is written.
        for (const QString& unten : {hier, hier + "/Geteilt"})
            übrig += QDir(unten).entryList({"*.neu"}, QDir::AllEntries | QDir::System);
        EXPECT_EQ(übrig, QStringList());
        EXPECT_EQ(dialoge->texte(), QStringList());
    }
}

namespace {

// What the clerk reads after a reason when "Brevolux.ini" could not be read.
const QString OhneEinstellungen = QStringLiteral(
    "\nDas Programm arbeitet ohne seine Einstellungen weiter, und was Sie einstellen, wird nicht "
    "gespeichert. Auch der Startvermerk \"Started\" wird nicht geschrieben: Bricht ein Start ab, "
    "repariert der nächste Start die Datenbank nicht.");

// Builds the whole message the clerk should read; datenbank chooses the wording in two places, %3
// and %4. All four parts go into one call of arg, which fills them in a single pass, so a "%1"
// within a path would not be replaced again.
QString Verweis(const QString& ini, const char* datei, bool datenbank)
{
    return QStringLiteral("Die Einstellungsdatei \"%1\" führt über einen Verweis oder einen "
                          "zweiten Namen zur Datei \"%2\" %3. Das Programm liest und beschreibt "
                          "sie nicht, denn das könnte %4 zerstören.")
        .arg(ini, datei, datenbank ? "der Datenbank" : "dieses Programms",
             datenbank ? "die Datenbank" : "diese Datei");
}

QString KeineDatei(const QString& ini, const char* was)
{
    return QStringLiteral("Die Einstellungsdatei \"%1\" ist keine gewöhnliche Datei, sondern %2. "
                          "Das Programm liest und beschreibt sie nicht.")
        .arg(ini, was);
}

// lstat describes the link itself and not what it leads to, so a link replaced by a file shows up
// in the comparison. The word struct is needed in the return type because a function named stat
// hides the type.
struct stat Angaben(const QString& pfad)
{
    struct stat angaben = {};
    ::lstat(QFile::encodeName(pfad).constData(), &angaben);
    return angaben;
}

} // namespace

// "Brevolux.ini" that is no file of its own: a link or a second name of the database, of its
// index or of the other ini, a device, a pipe, a folder, a file too big. None is opened: what
// it leads to keeps its bytes and stays what it was, the value reads as missing and is not
// written, and the clerk reads once why, and what is lost. One of the largest size is read.
TEST_F(InifileTest, a_file_that_is_no_settings_file_is_neither_read_nor_written_and_told_once)
{
    const QString stamm = Datei("Stamm.mdb");
    // The length is given because the text contains a zero byte, at which it would otherwise end:
    // 15 characters, the zero and "Daten" make 21.
    const QByteArray datenbank("SQLite format 3\0Daten", 21);
    const QByteArray versionen = "[Handgeraete]\r\nBG=5.04\r\n";
    // Fills the file up to exactly the largest size with a comment line. The first 29 bytes hold
    // the section, the key and the ";", so 1048547 times "x" brings it to 1048576. One more "x"
    // makes the case that is too big.
    const QByteArray größter = [] {
        QByteArray bytes = "[Brevolux]\r\nStarted=Vorher\r\n;";
        bytes += QByteArray(Einstellungsdatei::Höchstgröße - bytes.size(), 'x');
        return bytes;
    }();
    const auto verweis = [this](const QString& ziel) { ASSERT_TRUE(QFile::link(ziel, pfad)); };
    // Some of these do harm as soon as they are opened: /dev/zero never comes to an end, and
    // opening a pipe for reading waits until someone writes to it. The link to the index leads to
    // a file that does not exist, which a write through it would create.
    const struct
    {
        const char* name;
        std::function<void()> anlegen;
        QString grund; // "": read and written
    } fälle[] = {
        {"a link to the database", [&] { verweis(stamm); }, Verweis(pfad, "Stamm.mdb", true)},
        {"a link to the index not there yet", [&] { verweis(stamm + "-shm"); },
         Verweis(pfad, "Stamm.mdb-shm", true)},
        {"a second name of the database",
         [&] {
             ASSERT_EQ(
                 ::link(QFile::encodeName(stamm).constData(), QFile::encodeName(pfad).constData()),
                 0);
         },
         Verweis(pfad, "Stamm.mdb", true)},
        {"a link to the other ini", [&] { verweis(Datei("Versionen.ini")); },
         Verweis(pfad, "Versionen.ini", false)},
        {"a device", [&] { verweis("/dev/zero"); }, KeineDatei(pfad, "ein Gerät")},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(pfad).constData(), 0600), 0); },
         KeineDatei(pfad, "eine Pipe")},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkdir(pfad)); }, KeineDatei(pfad, "ein Ordner")},
        {"one byte too big", [&] { DateiSchreiben(pfad, größter + "x"); },
         QStringLiteral("Die Einstellungsdatei \"%1\" ist mit 1048577 Bytes zu groß für eine "
                        "Einstellungsdatei (höchstens 1048576 Bytes). Das Programm liest und "
                        "beschreibt sie nicht.")
             .arg(pfad)},
        {"the largest file", [&] { DateiSchreiben(pfad, größter); }, {}},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // Takes away what the last case left under this name. remove deletes a file, a pipe or the
        // link itself, not its target, but no folder; rmdir takes care of that one. The database
        // is written again before anlegen, because a second name can only be given to a file that
        // exists.
        QFile::remove(pfad);
        QDir().rmdir(pfad);
        QFile::remove(stamm + "-shm");
        DateiSchreiben(stamm, datenbank);
        DateiSchreiben(Datei("Versionen.ini"), versionen);
        fall.anlegen();
        const struct stat vorher = Angaben(pfad);
        dialoge->meldungen.clear();
        // Stands for a new run of the program. The message comes once per run, so without this the
        // later cases could stay silent.
        Einstellungsdatei::Zurücksetzen();

        const QString gelesen = ini.StringValue("Brevolux", "Started");
        ini.StringValue("Brevolux", "Started", "False");

        EXPECT_EQ(Dateiinhalt(stamm), datenbank);
        EXPECT_FALSE(QFileInfo::exists(stamm + "-shm"));
        EXPECT_EQ(Dateiinhalt(Datei("Versionen.ini")), versionen);
        // Only the largest file gets here. The write succeeds and changes its size, so the
        // comparisons further down do not apply to it.
        if (fall.grund.isEmpty()) {
            EXPECT_EQ(gelesen, "Vorher");
            EXPECT_EQ(ini.StringValue("Brevolux", "Started"), "False");
            EXPECT_TRUE(dialoge->meldungen.isEmpty());
            continue;
        }
        EXPECT_EQ(gelesen, QString());
        EXPECT_EQ(ini.StringValue("Brevolux", "Started"), QString());
        // The file was used three times by now, to read, to write and to read again, yet exactly
        // one message may have come.
        EXPECT_EQ(dialoge->texte(), QStringList{fall.grund + OhneEinstellungen});
        ASSERT_FALSE(dialoge->meldungen.isEmpty());
        EXPECT_EQ(dialoge->meldungen[0].stil, vbOKOnly | vbExclamation);
        const struct stat nachher = Angaben(pfad);
        // The same inode shows that nothing was renamed into its place. The mode includes the kind
        // of file, so a pipe must still be a pipe and a folder a folder.
        EXPECT_EQ(nachher.st_ino, vorher.st_ino);
        EXPECT_EQ(nachher.st_mode, vorher.st_mode);
        EXPECT_EQ(nachher.st_size, vorher.st_size);
    }
}

// A file that can be read but not written (its folder write-protected): the values read stay,
// no change is kept, and the clerk reads once that and why; a new run tells him again.
TEST_F(InifileTest, a_file_that_cannot_be_written_keeps_what_it_read_and_is_told_once_per_run)
{
    const QByteArray inhalt = "[Brevolux]\r\nStarted=True\r\n";
    DateiSchreiben(pfad, inhalt);
    const Schreibschutz schutz(ordner.path());
    // Folder rights do not hold back root, for one. Where the protection has no effect the writes
    // would succeed and the rest would prove nothing, so the test stops here.
    ASSERT_TRUE(schutz.Wirksam());

    for (int lauf = 1; lauf <= 2; ++lauf) {
        SCOPED_TRACE(lauf);
        Einstellungsdatei::Zurücksetzen();
        dialoge->meldungen.clear();

        ini.StringValue("Brevolux", "Started", "False");
        // A second write that fails, this time with several values and one in a section the file
        // does not have. Together with the single write above it may lead to one message only.
        ini.Schreiben({{"Reise", "Richtung", "S"}, {"Brevolux", "Started", "False"}});

        // The refused value must not live on in memory: a read after the failed write still gives
        // what the file holds.
        EXPECT_EQ(ini.StringValue("Brevolux", "Started"), "True");
        EXPECT_EQ(Dateiinhalt(pfad), inhalt);
        ASSERT_EQ(dialoge->meldungen.size(), 1);
        // Only the beginning and the end are compared; the reason between the brackets is left
        // open.
        const QString text = dialoge->meldungen[0].text;
        EXPECT_TRUE(text.startsWith(
            QStringLiteral("Die Einstellungsdatei \"%1\" kann nicht geschrieben werden (")
                .arg(pfad)))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith(
            QStringLiteral(").\nDas Programm arbeitet mit den gelesenen Einstellungen weiter, aber "
                           "was Sie einstellen, wird nicht gespeichert. Auch der Startvermerk "
                           "\"Started\" wird nicht geschrieben: Bricht ein Start ab, repariert der "
                           "nächste Start die Datenbank nicht.")))
            << text.toStdString();
    }
}
