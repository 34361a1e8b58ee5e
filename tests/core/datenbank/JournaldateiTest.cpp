#include "Journaldatei.h"
#include "Abbruch.h"
#include "Datenbank.h"
#include "DatenbankTestumgebung.h"

#include <QFile>
#include <QtEndian>
#include <functional>
#include <sqlite3.h>

// Whether SQLite would write anything of a journal into the file beside it, read from the
// journal's bytes, and what SQLite itself does with it: the journal of a run killed in the
// middle of a change, and what a kill at other moments of SQLite's writing (or another program)
// leaves instead.

namespace {

void Zahl(QByteArray& bytes, qsizetype stelle, quint32 wert)
{
    qToBigEndian(wert, bytes.data() + stelle);
}

quint32 Zahl(const QByteArray& bytes, qsizetype stelle)
{
    return qFromBigEndian<quint32>(bytes.constData() + stelle);
}

struct Journalfall
{
    const char* name;
    // Changes the journal and the file as the kill left them.
    std::function<void(QByteArray& journal, QByteArray& datei)> ändern;
    bool wirksam;
};

class Journalwirkung : public DatenbankTestumgebung,
                       public ::testing::WithParamInterface<Journalfall>
{
};

// The size in bytes of the file before the change, by the journal's header.
qsizetype Vorher(const QByteArray& journal)
{
    return qsizetype(Zahl(journal, 16)) * Zahl(journal, 24);
}

// The first segment alone, of one record whose checksum fails; the file `seiten` pages longer
// than before the change.
void OhneSatz(QByteArray& journal, QByteArray& datei, int seiten)
{
    const qsizetype seite = Zahl(journal, 24);
    const qsizetype satz = Zahl(journal, 20);
    Zahl(journal, 8, 1);
    journal.truncate(satz + 4 + seite + 4);
    journal[satz + 4 + seite - 200] = static_cast<char>(journal[satz + 4 + seite - 200] ^ 0x01);
    datei.resize(Vorher(journal) + seiten * seite);
}

// The journal cut to `länge` bytes, its header naming a sector of `sektor` bytes; the file a
// page longer than before the change.
void Gekürzt(QByteArray& journal, QByteArray& datei, quint32 sektor, qsizetype länge)
{
    Zahl(journal, 20, sektor);
    journal.truncate(länge);
    datei.resize(Vorher(journal) + Zahl(journal, 24));
}

// Whether SQLite itself changes a copy of the file when it reads it with a copy of the journal
// beside it (which plays a hot journal back).
bool VonSqliteGeändert(const QString& datei, const QString& probe)
{
    DateiSchreiben(probe, Dateiinhalt(datei));
    DateiSchreiben(probe + "-journal", Dateiinhalt(datei + "-journal"));
    const QByteArray vorher = Dateiinhalt(probe);
    sqlite3* db = nullptr;
    EXPECT_EQ(
        sqlite3_open_v2(QFile::encodeName(probe).constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
        SQLITE_OK);
    sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return Dateiinhalt(probe) != vorher;
}

TEST_P(Journalwirkung, is_judged_as_sqlite_plays_it_back)
{
    Datenbank->Ausführen("CREATE TABLE Ballast (Text TEXT)");
    Datenbank->Ausführen("INSERT INTO Ballast WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT "
                         "i+1 FROM n WHERE i < 400) SELECT printf('%0500d', i) FROM n");
    Datenbank.reset();
    AbgebrochenSchreiben(Datenbankdatei(), Abbruchweise::Journal,
                         {"UPDATE Ballast SET Text = upper(Text) || 'x'"});
    const QString datei = Datenbankdatei();
    QByteArray journal = Dateiinhalt(datei + "-journal");
    QByteArray inhalt = Dateiinhalt(datei);
    ASSERT_GT(Zahl(journal, 8), 0u);
    GetParam().ändern(journal, inhalt);
    DateiSchreiben(datei + "-journal", journal);
    DateiSchreiben(datei, inhalt);

    EXPECT_EQ(Journaldatei::Wirksam(datei + "-journal", datei), GetParam().wirksam);
    EXPECT_EQ(VonSqliteGeändert(datei, Datei("Probe.mdb")), GetParam().wirksam);
}

INSTANTIATE_TEST_SUITE_P(
    Journaldatei, Journalwirkung,
    ::testing::Values(
        Journalfall{"as_the_kill_left_it", [](QByteArray&, QByteArray&) {}, true},
        // SQLite writes the magic number and the count only after the records.
        Journalfall{
            "before_its_header_was_finished",
            [](QByteArray& journal, QByteArray&) { journal.replace(0, 12, QByteArray(12, '\0')); },
            false},
        Journalfall{"empty", [](QByteArray& journal, QByteArray&) { journal.clear(); }, false},
        Journalfall{"cut_within_its_header",
                    [](QByteArray& journal, QByteArray&) { journal.truncate(100); }, false},
        Journalfall{"with_a_sector_size_sqlite_does_not_accept",
                    [](QByteArray& journal, QByteArray&) { Zahl(journal, 20, 48); }, false},
        // The first byte not 0: hot to SQLite, which reads no header and plays nothing back.
        Journalfall{"of_bytes_that_are_no_journal",
                    [](QByteArray& journal, QByteArray&) { journal.fill('\x5a'); }, false},
        Journalfall{"without_a_record_beside_the_file_as_long_as_before",
                    [](QByteArray& journal, QByteArray& datei) { OhneSatz(journal, datei, 0); },
                    false},
        // The playback cuts the file to its length before the change, or lengthens it.
        Journalfall{"without_a_record_beside_a_longer_file",
                    [](QByteArray& journal, QByteArray& datei) { OhneSatz(journal, datei, 1); },
                    true},
        Journalfall{"without_a_record_beside_a_file_a_page_shorter",
                    [](QByteArray& journal, QByteArray& datei) { OhneSatz(journal, datei, -1); },
                    true},
        Journalfall{"beside_an_empty_file", [](QByteArray&, QByteArray& datei) { datei.clear(); },
                    false},
        // Shorter than the sector its header names: SQLite measures the first header by its
        // own sector (512 bytes), reads no record, and gives the file its length before.
        Journalfall{
            "shorter_than_the_sector_its_header_names",
            [](QByteArray& journal, QByteArray& datei) { Gekürzt(journal, datei, 4096, 1000); },
            true},
        Journalfall{
            "of_sqlites_own_sector_alone",
            [](QByteArray& journal, QByteArray& datei) { Gekürzt(journal, datei, 4096, 512); },
            true},
        Journalfall{
            "a_byte_shorter_than_sqlites_own_sector",
            [](QByteArray& journal, QByteArray& datei) { Gekürzt(journal, datei, 4096, 511); },
            false},
        Journalfall{
            "shorter_than_sqlites_own_sector_naming_a_smaller_one",
            [](QByteArray& journal, QByteArray& datei) { Gekürzt(journal, datei, 32, 100); },
            false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
