/*
 * Starts the program with different contents of Versionen.ini and checks the device versions it
 * leaves there. Versions below the minimum, absent or unreadable are raised to it, newer ones stay
 * as written, and a file that cannot be read costs one message but not the start.
 */
#include "Globale.h"
#include "Mindestversion.h"
#include "Starttestumgebung.h"

#include <QDir>
#include <QFile>

namespace {

using MindestversionBeimStart = Starttestumgebung;

TEST_F(MindestversionBeimStart, the_start_raises_old_device_versions_and_keeps_newer_ones)
{
    // The minimums are 5.04 for BG and 1.5 for ZV. In "newer and older" 6.01 stays, while 1.45
    // becomes 1.5: the part after the point counts as a decimal fraction, not as 45 against 5.
    const struct
    {
        const char* name;
        QByteArray inhalt; // of "Versionen.ini"; empty: no file
        const char* bg;
        const char* zv;
    } fälle[] = {
        {"missing file", {}, "5.04", "1.5"},
        {"other section only", "[Sonst]\r\nBG=6.0\r\n", "5.04", "1.5"},
        {"newer and older", "[Handgeraete]\r\nBG=6.01\r\nZV=1.45\r\n", "6.01", "1.5"},
        {"older and newer", "[Handgeraete]\r\nBG=4.50\r\nZV=2.0\r\n", "5.04", "2.0"},
        {"unreadable and long values", "[Handgeraete]\r\nBG=5.x\r\nZV=99999.123456\r\n", "5.04",
         "99999.123456"},
        {"garbage", QByteArray("\x00\xff[Handg\r\n==\r\nBG\r\n", 17), "5.04", "1.5"},
    };
    Inifile versionen;
    versionen.File(Datei(QStringLiteral("Versionen.ini")));
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // Without this the file of the previous round would remain, and the first case needs no
        // file at all.
        QFile::remove(versionen.File());
        if (!fall.inhalt.isEmpty()) {
            // The QFile closes at the end of this block, so the bytes are written out before the
            // start reads them.
            QFile datei(versionen.File());
            ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
            datei.write(fall.inhalt);
        }
        IntroErwarten();

        ASSERT_TRUE(Starten());

        EXPECT_EQ(versionen.StringValue(Mindestversion::Abschnitt, "BG"), fall.bg);
        EXPECT_EQ(versionen.StringValue(Mindestversion::Abschnitt, "ZV"), fall.zv);
        Neustart();
    }
}

TEST_F(MindestversionBeimStart, a_versions_file_that_cannot_be_read_does_not_stop_the_start)
{
    // A folder under the file's name cannot be read as a file whatever rights the user has.
    ASSERT_TRUE(QDir(ordner.path()).mkdir(QStringLiteral("Versionen.ini")));
    IntroErwarten();

    EXPECT_TRUE(Starten());

    // Told once, naming the file and what is lost.
    EXPECT_EQ(dialoge->texte(),
              QStringList{QStringLiteral("Die Einstellungsdatei \"%1\" ist keine gewöhnliche "
                                         "Datei, sondern ein Ordner. Das Programm liest und "
                                         "beschreibt sie nicht.\nDie Mindestversionen der Geräte "
                                         "darin werden nicht gelesen und nicht gespeichert.")
                              .arg(Datei("Versionen.ini"))});
    EXPECT_EQ(hauptfenster->ListeTag, QStringLiteral("F"));
}

} // namespace
