/*
 * Checks how arrival records from a device are merged into stored rows and saved. Zusammenführen
 * compares a new record with the stored row and returns only the fields to change; Gewinnt decides
 * between two arrivals, and Platzhalter supplies an arrival for records without a time. The first
 * tests call these functions without a database. The fixture tests build a raw reply, have
 * FlugdatenLesen split it and pass the pieces to Speichern, then read the table PlovaDaten back.
 */
#include "Flugdatensaetze.h"
#include "Datenbank.h"
#include "DatenbankTestumgebung.h"
#include "Datenbankhilfen.h"

using namespace Flugdatensaetze;
using Plovaantworten::Flugdatensatz;

namespace {

// Empty stakes are 34 zeros: the 24 characters of stakes and the 10 of nominations in one field.
const QByteArray LeereWettdaten(34, '0');

// A record of ring 00A1B2C3 with stakes "1" and nominations "2" (so that they differ from
// every stored value below).
Flugdatensatz Satz(char status, const char* uhrzeit = "101010", const char* tag = "18")
{
    return {"00A1B2C3", uhrzeit, tag, QByteArray(24, '1'), "0007", QByteArray(10, '2'), status};
}

// The changes as a short text: A arrival (with the time), E stakes, T transponder, S status.
std::string Text(const Änderung& ä)
{
    std::string text;
    // Day and time have to be set together, as the day is read here without a check of its own.
    if (ä.uhrzeit)
        text += "A" + ä.tag->toStdString() + ":" + ä.uhrzeit->toStdString() + " ";
    if (ä.wettdaten)
        text += "E ";
    if (ä.transponder)
        text += "T ";
    // The status is written as it is, so a blank one shows as "S " at the end. Without the S part
    // the stored status stays.
    if (ä.status)
        text += std::string("S") + *ä.status;
    return text;
}

const Ankunft Platz{"235959", "27"};

} // namespace

// The new arrival, 10:10:10, is earlier than the stored 12:12:12 of the same day and so can win.
// An empty expectation means that the row stays untouched. V replaces every listed status, and the
// blank and $ give way to every other known one. Between ! and # only the arrival and transponder
// change. The unknown X changes nothing on either side.
TEST(Flugdatensaetze, merges_every_pair_of_new_and_stored_status_by_the_table)
{
    // Stored: an arrival later the same day, stakes that are not empty.
    struct Fall
    {
        char neu;
        char alt;
        const char* erwartet;
    };
    const Fall fälle[] = {
        {'*', '*', "A18:101010 T "},
        {'*', '!', ""},
        {'*', '#', ""},
        {'*', 'V', ""},
        {'*', ' ', "A18:101010 E T S*"},
        {'*', '$', "A18:101010 E T S*"},
        {'V', '*', "A18:101010 E T SV"},
        {'V', '!', "A18:101010 E T SV"},
        {'V', '#', "A18:101010 E T SV"},
        {'V', 'V', "A18:101010 E T SV"},
        {'V', ' ', "A18:101010 E T SV"},
        {'V', '$', "A18:101010 E T SV"},
        {' ', ' ', "A18:101010 T S "},
        {' ', '$', "A18:101010 T S "},
        {'$', ' ', "A18:101010 E T S$"},
        {'$', '$', "A18:101010 E T S$"},
        {' ', '*', ""},
        {' ', '!', ""},
        {'$', '#', ""},
        {'$', 'V', ""},
        {'!', '!', "A18:101010 T "},
        {'!', '#', "A18:101010 T "},
        {'#', '!', "A18:101010 T "},
        {'#', '#', "A18:101010 T "},
        {'!', '*', "A18:101010 T S!"}, // stored stakes not empty: kept
        {'#', '*', "A18:101010 T S#"},
        {'!', ' ', "A18:101010 E T S!"},
        {'#', '$', "A18:101010 E T S#"},
        {'!', 'V', ""},
        {'#', 'V', ""},
        {'X', '*', ""},
        {'*', 'X', ""},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(std::string("new '") + fall.neu + "' over stored '" + fall.alt + "'");
        // 33 zeros and a 5 make 34 characters that are not all zero, so these stakes count as
        // filled.
        const Zeile alt{"121212", "18", QByteArray(33, '0') + '5', fall.alt};
        EXPECT_EQ(Text(Zusammenführen(Satz(fall.neu), alt, "TTTTTTTT", Platz)), fall.erwartet);
    }
}

// The same kind of table with all-zero stored stakes. Filling them does not depend on the arrival:
// * over ! leaves time, transponder and status alone and still yields E.
TEST(Flugdatensaetze, fills_only_empty_stakes_where_the_table_keeps_the_row)
{
    struct Fall
    {
        char neu;
        char alt;
        const char* erwartet;
    };
    const Fall fälle[] = {
        {'*', '*', "A18:101010 E T "},
        {'*', '!', "E "},
        {'*', 'V', "E "},
        {'!', '!', "A18:101010 E T "},
        {'!', '*', "A18:101010 E T S!"},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(std::string("new '") + fall.neu + "' over stored '" + fall.alt + "'");
        const Zeile alt{"121212", "18", LeereWettdaten, fall.alt};
        EXPECT_EQ(Text(Zusammenführen(Satz(fall.neu), alt, "TTTTTTTT", Platz)), fall.erwartet);
    }
}

// On the same day the earlier time wins and an equal one does not; otherwise the later day wins
// whatever the time, so 08:00:00 on the 19th beats 12:12:12 on the 18th.
TEST(Flugdatensaetze, ranks_clocked_arrivals_earlier_within_a_day_and_later_across_days)
{
    struct Fall
    {
        const char* neuTag;
        const char* neuZeit;
        const char* altTag;
        const char* altZeit;
        bool gewinnt;
    };
    const Fall fälle[] = {
        {"18", "101010", "18", "121212", true},  {"18", "121212", "18", "101010", false},
        {"18", "101010", "18", "101010", false}, {"19", "080000", "18", "121212", true},
        {"17", "235959", "18", "000001", false},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(std::string(fall.neuTag) + " " + fall.neuZeit);
        EXPECT_EQ(Gewinnt({fall.neuZeit, fall.neuTag}, {fall.altZeit, fall.altTag}), fall.gewinnt);
        // With ! over # the merge has to follow Gewinnt: arrival and transponder change together
        // or not at all, and the status stays # in both cases.
        const Änderung ä = Zusammenführen(Satz('!', fall.neuZeit, fall.neuTag),
                                          {fall.altZeit, fall.altTag, QByteArray(34, '5'), '#'},
                                          "TTTTTTTT", Platz);
        EXPECT_EQ(ä.uhrzeit.has_value(), fall.gewinnt);
        EXPECT_EQ(ä.transponder.has_value(), fall.gewinnt);
        EXPECT_FALSE(ä.status);
    }
}

// Time 000000 on day 00 means no arrival. The placeholder replaces the stored one, but no T
// appears, so the stored transponder stays. With platzhalter off the stored arrival stays too.
TEST(Flugdatensaetze, a_V_record_without_time_takes_the_placeholder_and_keeps_the_transponder)
{
    const Änderung ä = Zusammenführen(Satz('V', "000000", "00"),
                                      {"121212", "18", LeereWettdaten, '!'}, "TTTTTTTT", Platz);
    EXPECT_EQ(Text(ä), "A27:235959 E SV");
    Variante ohne;
    ohne.platzhalter = false;
    EXPECT_EQ(Text(Zusammenführen(Satz('V', "000000", "00"), {"121212", "18", LeereWettdaten, '!'},
                                  "TTTTTTTT", Platz, ohne)),
              "E SV");
}

// The days run over the end of the month: 25 June + 9 is 4 July, 25 May + 9 is 3 June because May
// has 31 days, and 31 December + 9 is 9 January.
TEST(Flugdatensaetze, the_placeholder_is_the_time_of_day_and_the_day_nine_days_on)
{
    EXPECT_EQ(Platzhalter(QDateTime(QDate(2024, 6, 25), QTime(7, 8, 9))).tag, "04");
    EXPECT_EQ(Platzhalter(QDateTime(QDate(2024, 6, 25), QTime(7, 8, 9))).uhrzeit, "070809");
    EXPECT_EQ(Platzhalter(QDateTime(QDate(2024, 5, 25), QTime(0, 0, 0))).tag, "03");
    EXPECT_EQ(Platzhalter(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59))).tag, "09");
}

class FlugdatenSpeichern : public StammdatenTestumgebung
{
protected:
    // The underscore keeps the name apart from the free function Zeilen, which a member of the
    // same name would hide in this call.
    QStringList Zeilen_()
    {
        return Zeilen(*Datenbank, QStringLiteral("SELECT ZüchterID,Ring,Uhrzeit,Tag,OrtsID,"
                                                 "Status,transponder FROM PlovaDaten ORDER BY "
                                                 "ZüchterID,Ring"));
    }
    // Builds a reply as the parser takes it: a leading 0, the pieces separated by tabs, and
    // character 4 at the end. The list needs at least one piece, or chop would remove the 0
    // instead of the last tab.
    QList<Plovaantworten::Flugdatenstück> Stücke(std::initializer_list<QByteArray> texte)
    {
        QByteArray antwort = "0";
        for (const QByteArray& text : texte)
            antwort += text + '\t';
        antwort.chop(1);
        return Plovaantworten::FlugdatenLesen(antwort + '\x04');
    }
    // A whole record has 8 + 6 + 2 + 24 + 4 + 14 + 10 + 1 = 69 characters, given a ring of 8. The
    // stakes are all zero, so they count as empty.
    static QByteArray Record(const char* ring, const char* zeit, const char* tag, char status)
    {
        return QByteArray(ring) + zeit + tag + QByteArray(24, '0') + "0009" + QByteArray(14, ' ') +
               QByteArray(10, '0') + status;
    }
    QStringList beschädigt;
    const QDateTime jetzt{QDate(2024, 5, 25), QTime(14, 3, 7)};
};

// Pieces of 68, 0 and 70 characters are reported and skipped, and the count returned covers the
// two whole ones. The record without a time gets the placeholder from jetzt, 14:03:07 on day 03.
// With false as the first option the place and the transponder are not stored.
TEST_F(FlugdatenSpeichern, stores_long_and_short_rows_and_skips_damaged_pieces)
{
    const auto melden = [this](const QByteArray& stück) {
        beschädigt << QString::fromLatin1(stück);
    };
    const QByteArray ring1 = Record("00000001", "101010", "25", '!');
    const QByteArray ring2 = Record("00000002", "000000", "00", '*');
    EXPECT_EQ(Speichern(*Datenbank, 7,
                        Stücke({ring1, ring1.left(68), QByteArray(), ring2 + 'x', ring2}),
                        {true, "ABCDEF01"}, jetzt, melden),
              2);
    EXPECT_EQ(beschädigt.size(), 3);
    EXPECT_EQ(Speichern(*Datenbank, 8, Stücke({ring2}), {false, "ABCDEF01"}, jetzt, melden), 1);
    EXPECT_EQ(Zeilen_(), (QStringList{"7|00000001FF|101010|25|0009|!|ABCDEF01",
                                      "7|00000002FF|140307|03|0009|*|ABCDEF01",
                                      "8|00000002FF|140307|03|Null|*|"}));
}

// The second record meets the row that the first one has just made: 09:00:00 beats 10:10:10 and !
// replaces *, so one row remains. The quotes in ring and transponder must come back unchanged.
TEST_F(FlugdatenSpeichern, the_same_ring_twice_in_one_reply_merges_and_a_quote_is_only_data)
{
    const QByteArray ring = Record("0'000001", "101010", "25", '*');
    Speichern(*Datenbank, 7, Stücke({ring, Record("0'000001", "090000", "25", '!')}),
              {true, "AB'DEF01"}, jetzt, [](const QByteArray&) {});
    EXPECT_EQ(Zeilen_(), QStringList{"7|0'000001FF|090000|25|0009|!|AB'DEF01"});
}

// 09:50:00 would beat the 10:10:10 of the first reply but loses to 09:00:00. The row keeps the
// ring as first written, with the small a.
TEST_F(FlugdatenSpeichern, a_later_reply_merges_into_the_stored_row_whatever_the_letter_case)
{
    const auto speichern = [this](std::initializer_list<QByteArray> texte) {
        Speichern(*Datenbank, 7, Stücke(texte), {true, "ABCDEF01"}, jetzt,
                  [](const QByteArray&) {});
    };
    speichern({Record("0000000a", "101010", "25", '!')});
    // The second record ranks against the row as the first one left it.
    speichern({Record("0000000A", "090000", "25", '!'), Record("0000000A", "095000", "25", '!')});
    EXPECT_EQ(Zeilen_(), QStringList{"7|0000000aFF|090000|25|0009|!|ABCDEF01"});
}

// The fault strikes at the second record, when the first could already be stored. Speichern has to
// pass the error on and leave the table empty, so a reply is stored whole or not at all.
TEST_F(FlugdatenSpeichern, a_database_failure_leaves_none_of_the_reply)
{
    Störung(*Datenbank, QStringLiteral("INSERT ON PlovaDaten WHEN NEW.Ring='00000002FF'"));
    EXPECT_EQ(FehlerBei([&] {
                  Speichern(*Datenbank, 7,
                            Stücke({Record("00000001", "101010", "25", '!'),
                                    Record("00000002", "101010", "25", '!')}),
                            {true, "ABCDEF01"}, jetzt, [](const QByteArray&) {});
              }),
              3000);
    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("PlovaDaten")), 0);
}
