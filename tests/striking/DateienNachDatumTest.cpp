/*
 * Checks the listing of a folder by modification time and the sort by character codes. The fixture
 * lays out one small folder whose names, times and places each set a trap for the listing, and a
 * table of folders and patterns is then run against it. The sort is tested without files, on fixed
 * lists and against std::sort.
 */
#include "Testumgebung.h"
#include "modKlubabschlag.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <algorithm>

namespace {

using namespace modKlubabschlag;

class DateienNachDatum : public Testumgebung
{
protected:
    // A file of the folder "Clubabschlag" modified at `zeit` (local time, "hh:mm:ss" on 1 June
    // 2026, a fraction of a second allowed: "10:00:00.900").
    void Anlegen(const QString& name, const char* zeit)
    {
        const QString pfad = Datei(QStringLiteral("Clubabschlag/") + name);
        DateiSchreiben(pfad, "x");
        QFile datei(pfad);
        // Opened for reading as well, because WriteOnly alone would empty the file; setFileTime
        // needs it open.
        ASSERT_TRUE(datei.open(QIODevice::ReadWrite));
        const QDateTime geändert(QDate(2026, 6, 1),
                                 QTime::fromString(QString::fromUtf8(zeit), Qt::ISODateWithMs));
        ASSERT_TRUE(geändert.isValid());
        ASSERT_TRUE(datei.setFileTime(geändert, QFileDevice::FileModificationTime));
    }

    void SetUp() override
    {
        Testumgebung::SetUp();
        ASSERT_TRUE(QDir().mkpath(Datei(QStringLiteral("Clubabschlag/org"))));
        // The higher number is the older file, so an order by name would show up as wrong.
        Anlegen(QStringLiteral("W0101002.d00"), "10:00:02");
        Anlegen(QStringLiteral("W0101001.d00"), "10:00:03");
        // One second, three names: by character codes, upper case first.
        Anlegen(QStringLiteral("a.d00"), "10:00:01.100");
        // The latest of the three by its fraction, yet expected first: times count by whole
        // seconds, and within one second "B" (66) comes before "_" (95) and "a" (97).
        Anlegen(QStringLiteral("B.D00"), "10:00:01.900");
        Anlegen(QStringLiteral("_.d00"), "10:00:01");
        Anlegen(QStringLiteral("liesmich"), "09:00:00");
        // The hidden file and the one in the subfolder are older than the rest, so if listed by
        // mistake they would come first.
        Anlegen(QStringLiteral(".versteckt.d00"), "08:00:00");
        Anlegen(QStringLiteral("org/B01.txt"), "07:00:00");
    }
};

TEST_F(DateienNachDatum, lists_the_matching_plain_files_oldest_first)
{
    struct Fall
    {
        const char* ordner;
        const char* muster;
        // Nothing: no file matches.
        std::optional<QStringList> namen;
    };
    const QStringList alle{"B.D00", "_.d00", "a.d00", "W0101002.d00", "W0101001.d00"};
    // The folder may lack its final slash, the pattern ignores case, and an empty or blank pattern
    // takes every visible file. A missing folder gives nothing, just like a pattern without a
    // match.
    const Fall fälle[] = {
        {"Clubabschlag/", "*.d00", alle},
        {"Clubabschlag", "*.D00", alle},
        {"Clubabschlag/", "", QStringList{"liesmich"} + alle},
        {"Clubabschlag/", "   ", QStringList{"liesmich"} + alle},
        {"Clubabschlag/", "W*", QStringList{"W0101002.d00", "W0101001.d00"}},
        {"Clubabschlag/", "*.txt", std::nullopt},
        {"Clubabschlag/org/", "*.txt", QStringList{"B01.txt"}},
        {"fehlt/", "*.d00", std::nullopt},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(std::string(fall.ordner) + " " + fall.muster);
        EXPECT_EQ(Dateien_nach_Datum(Datei(QString::fromUtf8(fall.ordner)),
                                     QString::fromUtf8(fall.muster)),
                  fall.namen);
    }
}

TEST(QuickSort, sorts_the_range_given_by_character_codes_and_leaves_the_rest)
{
    QStringList liste{"b", "B", "a", "A", "_", "ab", "b"};
    QuickSort(liste);
    EXPECT_EQ(liste, QStringList({"A", "B", "_", "a", "ab", "b", "b"}));

    QStringList teil{"z", "c", "b", "a", "y"};
    // Both bounds are indexes and belong to the range: c, b, a at 1 to 3 are sorted, while z and y
    // stay although they are out of order.
    QuickSort(teil, 1, 3);
    EXPECT_EQ(teil, QStringList({"z", "a", "b", "c", "y"}));
    // Without an upper bound the range runs to the end of the list; z in front still stays.
    QuickSort(teil, 3);
    EXPECT_EQ(teil, QStringList({"z", "a", "b", "c", "y"}));

    QStringList leer;
    QuickSort(leer);
    EXPECT_TRUE(leer.isEmpty());

    // Lists of every length up to 40 with many equal entries: as a plain sort orders them.
    QRandomGenerator zufall(54);
    for (int länge = 1; länge <= 40; ++länge) {
        QStringList zahlen;
        // Length 40 draws from the 21 values 0 to 20, so at least 19 entries repeat another. They
        // are compared as text, "10" before "2", and the fixed seed makes every run draw the same
        // lists.
        for (int i = 0; i < länge; ++i)
            zahlen.append(QString::number(zufall.bounded(länge / 2 + 1)));
        QStringList erwartet = zahlen;
        std::sort(erwartet.begin(), erwartet.end());
        QuickSort(zahlen);
        EXPECT_EQ(zahlen, erwartet) << länge;
    }
}

} // namespace
