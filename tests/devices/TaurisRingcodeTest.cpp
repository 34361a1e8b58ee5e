/*
 * Checks the conversion between a pigeon row and the 15-byte record of the terminal in both
 * directions. The country groups come first, then encoding against bytes worked out by hand, then
 * decoding of fixed bytes, and at the end encoding followed by decoding over many combinations.
 * The two directions fail differently: TaurisRingKodieren returns false and shows a message box,
 * while the decoder just returns false. The decoder also reads its output parameter, whose ring
 * field can switch off the reading of the ring.
 */
#include "TaurisRingcode.h"
#include "Fehler.h"
#include "Testumgebung.h"
#include "Testzeile.h"

#include <gtest/gtest.h>

namespace {

// Takes variants so that a case can leave a value out with an empty QVariant or pass a text where
// a number belongs.
Testzeile Taube(const QVariant& land, const QVariant& jahrgang, const QVariant& verband,
                const QVariant& lfdNr, const QVariant& geschlecht, const QVariant& eRing)
{
    return Testzeile{{"Land", land},   {"Jahrgang", jahrgang},     {"Verband", verband},
                     {"LfdNr", lfdNr}, {"Geschlecht", geschlecht}, {"ERing", eRing}};
}

TEST(LandCode, gives_the_group_of_the_trimmed_code_compared_exactly)
{
    // 0 means no group. Blanks around the code do not matter, but letter case does, and a code
    // must match in full: D gives 1, while d and DE give 0, and SL gives 0 although SLO gives 3.
    const std::pair<const char*, int> fälle[] = {
        {"D", 1},   {"X", 1},   {"A", 1},  {" D ", 1}, {"ML", 3},  {"MT", 3}, {"SLO", 3},
        {"SHU", 5}, {"WHU", 5}, {"BH", 6}, {"E", 6},   {"ESP", 6}, {"P", 6},  {"PT", 6},
        {"RO", 6},  {"SRB", 6}, {"YU", 6}, {"GR", 8},  {"TR", 8},  {"NL", 0}, {"BIH", 0},
        {"DK", 0},  {"", 0},    {"d", 0},  {"Gr", 0},  {"DE", 0},  {"SL", 0}};
    for (const auto& [land, gruppe] : fälle) {
        SCOPED_TRACE(land);
        EXPECT_EQ(LandCode(QString::fromLatin1(land)), gruppe);
    }
}

// One row of the packing table. The expected bytes must be upper-case hex with single blanks, the
// form into which the comparison brings the result.
struct Kodierfall
{
    const char* name;
    Testzeile taube;
    const char* erwartet;
};

// Each row worked out by hand from the bit layout.
TEST(Zuordnungssatz, packs_every_field_bit_by_bit)
{
    // The ring can be read off directly: its five bytes close the record, so 0123456789 ends it
    // with 01 23 45 67 89, while FFFFFFFFFF, no ring, is stored as five zero bytes. Blanks around
    // the sex do not matter, and a missing sex packs like an empty one.
    const Kodierfall fälle[] = {
        {"worked example: hen D 24 0123 4567, no ring",
         Taube("D", 24, 123, 4567, "w", "FFFFFFFFFF"),
         "81 67 05 00 5E C7 6D 18 01 20 00 00 00 00 00"},
        {"running number 1, a cock", Taube("D", 24, 123, 1, "", "FFFFFFFFFF"),
         "21 00 00 00 5E C7 6D 98 00 20 00 00 00 00 00"},
        {"seven digits, federation 0 as four zero digits, NL leaves letter 3 blank, a ring",
         Taube("NL", 0, 0, 1234567, "w", "0123456789"),
         "80 67 45 23 DB B6 6D 00 01 73 01 23 45 67 89"},
        {"three letters of group 0, federation 9999, year 99",
         Taube("BIH", 99, 9999, 7, "", "FFFFFFFFFF"),
         "80 00 00 00 24 49 92 E3 50 12 00 00 00 00 00"},
        {"group 3, a lower-case ring", Taube("SLO", 5, 7, 89, "", "abcdef0123"),
         "A3 09 00 00 E2 B6 6D 85 1E 9B AB CD EF 01 23"},
        {"lower-case d: group 0, letters like D", Taube("d", 24, 123, 4567, " w ", "FFFFFFFFFF"),
         "80 67 05 00 5E C7 6D 18 01 20 00 00 00 00 00"},
        {"a missing sex counts as no hen", Taube("D", 24, 123, 1, QVariant(), "FFFFFFFFFF"),
         "21 00 00 00 5E C7 6D 98 00 20 00 00 00 00 00"},
        {"a fifth federation digit is not stored", Taube("D", 24, 12345, 1, "", "FFFFFFFFFF"),
         "21 00 00 00 9F D7 71 98 00 20 00 00 00 00 00"},
        {"an empty country: group 0, no letters", Taube("", 24, 123, 1, "", "FFFFFFFFFF"),
         "20 00 00 00 5E C7 6D 98 00 00 00 00 00 00 00"},
    };
    for (const auto& f : fälle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(Zuordnungssatz(f.taube).toHex(' ').toUpper(), QByteArray(f.erwartet));
    }
}

// The encoder reports through message boxes, which the environment collects in dialoge.
class TaurisRingKodierenTest : public Testumgebung
{
};

TEST_F(TaurisRingKodierenTest, a_running_number_over_seven_digits_is_refused_with_the_ring)
{
    QByteArray satz;
    // The limit is tried from both sides: 10000000 has eight digits and is refused, 9999999 with
    // seven is packed further down.
    EXPECT_FALSE(TaurisRingKodieren(satz, Taube("D", 24, 123, 10000000, "", "FFFFFFFFFF")));
    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_EQ(dialoge->meldungen[0].text,
              QStringLiteral("Bei der Taube 00123 24 10000000 darf die laufende Nummer maximal 7 "
                             "Stellen lang sein!\nÄndern Sie die Nummer und wiederholen Sie dann "
                             "den Vorgang!"));
    EXPECT_EQ(dialoge->meldungen[0].symbol(), vbExclamation);

    // Empties the list, so that the check for no message covers the second call alone.
    dialoge->meldungen.clear();
    EXPECT_TRUE(TaurisRingKodieren(satz, Taube("D", 24, 123, 9999999, "", "FFFFFFFFFF")));
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
    EXPECT_EQ(satz.toHex(' ').toUpper(), "A1 AA AA AA 5E C7 6D 98 00 20 00 00 00 00 00");
}

TEST_F(TaurisRingKodierenTest, any_other_failure_names_its_number_and_description)
{
    const std::pair<const char*, Testzeile> fälle[] = {
        {"a negative federation number", Taube("D", 24, -5, 1, "", "FFFFFFFFFF")},
        {"a negative running number", Taube("D", 24, 123, -12, "", "FFFFFFFFFF")},
        {"a running number that is no number", Taube("D", 24, 123, "12a", "", "FFFFFFFFFF")},
        {"a ring of eight characters", Taube("D", 24, 123, 1, "", "12345678")},
        {"a ring that is no hexadecimal", Taube("D", 24, 123, 1, "", "GGGGGGGGGG")},
        {"a missing running number", Taube("D", 24, 123, QVariant(), "", "FFFFFFFFFF")},
        {"a missing year", Taube("D", QVariant(), 123, 1, "", "FFFFFFFFFF")},
        {"a missing ring", Taube("D", 24, 123, 1, "", QVariant())},
    };
    // Belongs to the cases by position, so a new case needs its number at the same index. 13, the
    // type mismatch, stands for a value that is there but not accepted, also a negative number or
    // a ring of the wrong length; 94 stands for a missing value. A missing sex is no error: the
    // packing table has it as a cock.
    const long nummern[] = {13, 13, 13, 13, 13, 94, 94, 94};
    for (int i = 0; i < int(std::size(fälle)); ++i) {
        SCOPED_TRACE(fälle[i].first);
        dialoge->meldungen.clear();
        QByteArray satz;
        EXPECT_FALSE(TaurisRingKodieren(satz, fälle[i].second));
        ASSERT_EQ(dialoge->meldungen.size(), 1);
        EXPECT_EQ(dialoge->meldungen[0].text,
                  QStringLiteral("Beim Vorbereiten der Zuordnungstabelle ist Fehler %1 "
                                 "aufgetreten!\n%2\nVorgang wird abgebrochen!")
                      .arg(nummern[i])
                      .arg(Fehlertext(nummern[i])));
        EXPECT_EQ(dialoge->meldungen[0].symbol(), vbExclamation);
    }
}

TEST(TaurisRingDekodieren, gives_the_fields_back_as_the_terminal_holds_them)
{
    Terminalring ring;
    ASSERT_TRUE(
        TaurisRingDekodieren(Hexbytes("81 67 05 00 5E C7 6D 18 01 20 00 00 00 00 00"), ring));
    EXPECT_EQ(ring.land, QStringLiteral("D  "));
    EXPECT_EQ(ring.jahrgang, 24);
    EXPECT_EQ(ring.verband, 123);
    EXPECT_EQ(ring.lfdNr, 4567);
    EXPECT_EQ(ring.geschlecht, QStringLiteral("w"));
    EXPECT_EQ(ring.eRing, QStringLiteral("FFFFFFFFFF"));

    // Federation 0 as four zero digits, a ring, a cock; a whole read-out record is allowed.
    ring = {};
    // The 15 bytes and 24 of filler make 39; the filler must not show in any field.
    QByteArray satz = Hexbytes("80 67 45 23 DB B6 6D 80 00 73 01 23 45 67 89");
    satz.append(24, '\x7F');
    ASSERT_TRUE(TaurisRingDekodieren(satz, ring));
    EXPECT_EQ(ring.land, QStringLiteral("NL "));
    EXPECT_EQ(ring.verband, 0);
    EXPECT_EQ(ring.lfdNr, 1234567);
    EXPECT_EQ(ring.geschlecht, QString());
    EXPECT_EQ(ring.eRing, QStringLiteral("0123456789"));

    // Byte 10 alone is not looked at for "no ring"; empty federation fields give 0 digits.
    ring = {};
    // Bytes 11 to 14 decide: when they are zero, even AB in byte 10 reads as no ring. The ring
    // 00000000FF therefore survives the round trip below, but AB00000000 would not.
    ASSERT_TRUE(
        TaurisRingDekodieren(Hexbytes("21 00 00 00 00 00 00 98 00 20 AB 00 00 00 00"), ring));
    EXPECT_EQ(ring.eRing, QStringLiteral("FFFFFFFFFF"));
    EXPECT_EQ(ring.verband, 0);
    EXPECT_EQ(ring.lfdNr, 1);
}

TEST(TaurisRingDekodieren, leaves_the_ring_alone_on_request)
{
    Terminalring ring;
    // The request travels in the output parameter, so it must be set before the call and again
    // after each reset. The decoder leaves that value as it is and still fills the other fields.
    ring.eRing = NichtAuswerten;
    ASSERT_TRUE(
        TaurisRingDekodieren(Hexbytes("80 67 45 23 DB B6 6D 00 01 73 01 23 45 67 89"), ring));
    EXPECT_EQ(ring.eRing, NichtAuswerten);
    EXPECT_EQ(ring.lfdNr, 1234567);
    // The ring fields need ten bytes only.
    ring = {};
    ring.eRing = NichtAuswerten;
    EXPECT_TRUE(TaurisRingDekodieren(Hexbytes("80 67 45 23 DB B6 6D 00 01 73"), ring));
}

TEST(TaurisRingDekodieren, refuses_what_does_not_convert_without_a_message)
{
    // Ten bytes are the least without the ring and fifteen with it, hence the cases with nine and
    // fourteen. The ring field starts empty here, not as NichtAuswerten, so the ring is wanted
    // throughout. Unused places before a running number are fine, as in number 1 above, but a gap
    // between two digits is refused.
    const std::pair<const char*, const char*> fälle[] = {
        {"nine bytes", "81 67 05 00 5E C7 6D 18 01"},
        {"fourteen bytes and the ring wanted", "81 67 05 00 5E C7 6D 18 01 20 00 00 00 00"},
        {"no running-number digit at all", "01 00 00 00 5E C7 6D 18 01 20 00 00 00 00 00"},
        {"a blank between running-number digits", "21 20 00 00 5E C7 6D 18 01 20 00 00 00 00 00"},
        {"a federation field below 27", "81 67 05 00 45 C7 6D 18 01 20 00 00 00 00 00"},
        {"a federation over 32767", "81 67 05 00 FF FF FF 18 01 20 00 00 00 00 00"},
        {"a running number over the Long range", "FF FF FF FF 5E C7 6D 18 01 20 00 00 00 00 00"},
    };
    for (const auto& [name, bytes] : fälle) {
        SCOPED_TRACE(name);
        Terminalring ring;
        EXPECT_FALSE(TaurisRingDekodieren(Hexbytes(bytes), ring));
    }
}

TEST(TaurisRingcode, a_round_trip_gives_every_field_back)
{
    // The lists hold the edges: the empty country, years 0 and 99, 9999 as the largest federation
    // of four digits and 9999999 as the largest running number of seven. Together they give 10 * 4
    // * 4 * 4 = 640 rows.
    const char* länder[] = {"D", "A", "ML", "SHU", "BH", "GR", "NL", "BIH", "DK", ""};
    const int jahrgänge[] = {0, 1, 24, 99};
    const int verbände[] = {0, 7, 123, 9999};
    const int nummern[] = {0, 1, 4567, 9999999};
    const char* ringe[] = {"FFFFFFFFFF", "0123456789", "00000000FF"};
    int fall = 0;
    for (const char* land : länder) {
        for (int jahrgang : jahrgänge) {
            for (int verband : verbände) {
                for (int lfdNr : nummern) {
                    ++fall;
                    // Sex and ring take turns with the counter instead of adding two more loops.
                    // As the innermost list has four numbers, 0 and 4567 come as hens and 1 and
                    // 9999999 as cocks, while each number meets all three rings in turn. A change
                    // in the length of that list changes this pairing.
                    const QString geschlecht = fall % 2 ? QStringLiteral("w") : QString();
                    const QString eRing = QString::fromLatin1(ringe[fall % 3]);
                    SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4 %5 %6")
                                     .arg(land)
                                     .arg(jahrgang)
                                     .arg(verband)
                                     .arg(lfdNr)
                                     .arg(geschlecht, eRing)
                                     .toStdString());
                    Terminalring ring;
                    ASSERT_TRUE(TaurisRingDekodieren(
                        Zuordnungssatz(Taube(land, jahrgang, verband, lfdNr, geschlecht, eRing)),
                        ring));
                    // The decoder pads the country to three characters, so D is expected with two
                    // blanks after it and the empty country as three blanks.
                    EXPECT_EQ(ring.land, QString::fromLatin1(land).leftJustified(3));
                    EXPECT_EQ(ring.jahrgang, jahrgang);
                    EXPECT_EQ(ring.verband, verband);
                    EXPECT_EQ(ring.lfdNr, lfdNr);
                    EXPECT_EQ(ring.geschlecht, geschlecht);
                    EXPECT_EQ(ring.eRing, eRing);
                }
            }
        }
    }
}

} // namespace
