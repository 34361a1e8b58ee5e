#include "TaurisSchreiben.h"
#include "Testumgebung.h"

#include <gtest/gtest.h>

namespace {

TEST(EintragPrüfen, refuses_numbers_beyond_the_frame_and_names_beyond_plain_characters)
{
    const struct
    {
        Terminalzüchter züchter;
        Eintragsfehler erwartet;
    } fälle[] = {
        {{999, 99, 99, 99, "Hans Meier 2"}, Eintragsfehler::Keiner},
        {{0, 0, 0, 0, ""}, Eintragsfehler::Keiner},
        {{1000, 5, 7, 23, "A"}, Eintragsfehler::Nummern},
        {{12, 100, 7, 23, "A"}, Eintragsfehler::Nummern},
        {{12, 5, 100, 23, "A"}, Eintragsfehler::Nummern}, // a fancier of the pseudo club
        {{12, 5, 7, 100, "A"}, Eintragsfehler::Nummern},
        {{-1, 5, 7, 23, "A"}, Eintragsfehler::Nummern},
        {{12, 5, 7, -3, "A"}, Eintragsfehler::Nummern},
        {{12, 5, 7, 23, "Müller"}, Eintragsfehler::Name},
        {{12, 5, 7, 23, "A~ !"}, Eintragsfehler::Keiner},
        {{12, 5, 7, 23, "Tab\there"}, Eintragsfehler::Name},
        {{1000, 5, 7, 23, "Müller"}, Eintragsfehler::Nummern},
    };
    for (const auto& f : fälle) {
        SCOPED_TRACE(f.züchter.name.toStdString() + " " + std::to_string(f.züchter.kv));
        EXPECT_EQ(EintragPrüfen(f.züchter), f.erwartet);
    }
}

TEST(Schreibrahmen, lays_out_the_fancier_his_codes_and_the_clock)
{
    const QByteArray satz1 = Hexbytes("81 67 05 00 5E C7 6D 18 01 20 00 00 00 00 00");
    const QByteArray satz2 = Hexbytes("21 00 00 00 5E C7 6D 98 00 20 01 02 03 04 05");
    // Sunday 5 May 2024, 23:58:07.
    const QDateTime jetzt(QDate(2024, 5, 5), QTime(23, 58, 7));
    EXPECT_EQ(Schreibrahmen({999, 5, 7, 23, "Hans"}, {satz1, satz2}, jetzt).toHex(' '),
              (QByteArray(">1") + Hexbytes("00 39 03 E7 05 07 17") + "Hans                " +
               Hexbytes("00 02") + satz1 + satz2 + ">" + Hexbytes("05 05 18 07 17 3A 07"))
                  .toHex(' '));
    // No pigeons: length 27, 39 bytes; a long name cut to 20 characters.
    EXPECT_EQ(Schreibrahmen({300, 1, 2, 3, "Schlaggemeinschaft Ober"}, {},
                            QDateTime(QDate(2031, 1, 6), QTime(0, 0, 1)))
                  .toHex(' '),
              (QByteArray(">1") + Hexbytes("00 1B 01 2C 01 02 03") + "Schlaggemeinschaft O" +
               Hexbytes("00 00") + ">" + Hexbytes("06 01 1F 01 00 00 01"))
                  .toHex(' '));
}

} // namespace
