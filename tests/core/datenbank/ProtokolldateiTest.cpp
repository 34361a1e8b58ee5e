#include "Protokolldatei.h"
#include "Abbruch.h"
#include "Datenbank.h"
#include "DatenbankTestumgebung.h"
#include "Datenbankverbindung.h"

#include <QtEndian>
#include <cstring>
#include <functional>

// What taking in a killed run's log would lose, read from the log and its index alone.

namespace {

using Protokolldatei::Verlust;

// SQLite's checksum of the log: 32-bit words in pairs, in the byte order the log's magic
// number names (`eigen`: the index's, in the machine's own order).
void Prüfsumme(const char* bytes, qsizetype länge, bool groß, bool eigen, quint32& s1, quint32& s2)
{
    for (qsizetype i = 0; i + 8 <= länge; i += 8) {
        const auto wort = [&](qsizetype stelle) {
            return eigen  ? qFromUnaligned<quint32>(bytes + stelle)
                   : groß ? qFromBigEndian<quint32>(bytes + stelle)
                          : qFromLittleEndian<quint32>(bytes + stelle);
        };
        s1 += wort(i) + s2;
        s2 += wort(i + 4) + s1;
    }
}

// A killed run of another program: ten clubs, each its own commit, that a checkpoint wrote into
// the file, then ten more; the log and its index as the kill left them.
class Protokollprüfung : public DatenbankTestumgebung
{
protected:
    void SetUp() override
    {
        DatenbankTestumgebung::SetUp();
        Datenbank.reset();
        QStringList erste, zweite;
        for (int verein = 1; verein <= 20; ++verein)
            (verein <= 10 ? erste : zweite)
                .append(QStringLiteral("INSERT INTO Vereine (VNr) VALUES (%1)").arg(verein));
        TeilweiseEingeschrieben(Datenbankdatei(), erste, zweite);
        log = Dateiinhalt(Datenbankdatei() + "-wal");
        index = Dateiinhalt(Datenbankdatei() + "-shm");
        ASSERT_GE(index.size(), 100);
        geschrieben = qFromUnaligned<quint32>(index.constData() + 96);
        ASSERT_GE(geschrieben, 10u);
        ASSERT_GT(Rahmenzahl(), geschrieben + 5);
    }

    qsizetype Rahmenlänge() const { return 24 + qFromBigEndian<quint32>(log.constData() + 8); }
    qsizetype Rahmenzahl() const { return (log.size() - 32) / Rahmenlänge(); }
    // Where frame n (from 1) begins.
    qsizetype Rahmen(qsizetype n) const { return 32 + (n - 1) * Rahmenlänge(); }

    // A new salt in the header with the checksum that fits it; its old one.
    QByteArray NeuesSalz()
    {
        const QByteArray alt = log.mid(16, 8);
        for (int i = 16; i < 24; ++i)
            log[i] = static_cast<char>(log[i] ^ 0x5a);
        quint32 s1 = 0, s2 = 0;
        Prüfsumme(log.constData(), 24, qFromBigEndian<quint32>(log.constData()) & 1, false, s1, s2);
        qToBigEndian(s1, log.data() + 24);
        qToBigEndian(s2, log.data() + 28);
        return alt;
    }

    // The index of a log begun afresh with the header's salt, before any frame of it counted.
    void IndexBegonnen()
    {
        char* kopf = index.data();
        std::memcpy(kopf + 32, log.constData() + 16, 8);
        qToUnaligned<quint32>(0, kopf + 16); // the last commit frame
        quint32 s1 = 0, s2 = 0;
        Prüfsumme(kopf, 40, false, true, s1, s2);
        qToUnaligned(s1, kopf + 40);
        qToUnaligned(s2, kopf + 44);
        std::memcpy(kopf + 48, kopf, 48);
        qToUnaligned<quint32>(0, kopf + 96); // frames written into the file
    }

    // The index as of a run in which no checkpoint wrote a frame into the file.
    void KeinerEingeschrieben() { qToUnaligned<quint32>(0, index.data() + 96); }

    // One bit of the salt that the last frame (a commit) carries.
    void LetztesSalzÄndern()
    {
        const qsizetype stelle = Rahmen(Rahmenzahl()) + 8;
        log[stelle] = static_cast<char>(log[stelle] ^ 0x01);
    }

    QByteArray log;
    QByteArray index;
    quint32 geschrieben = 0;
};

TEST_F(Protokollprüfung, tells_what_taking_in_the_log_would_lose)
{
    const struct
    {
        const char* name;
        std::function<void()> verändern;
        Verlust verlust;
        bool leer = false; // SQLite reads nothing of it: it is no log
    } fälle[] = {
        {"as the kill left it", [] {}, Verlust::Keiner},
        // One changed byte anywhere in the header: SQLite takes in nothing of the log.
        {"the magic number", [&] { log[0] = static_cast<char>(log[0] ^ 0x10); }, Verlust::Kopf},
        {"the byte order", [&] { log[3] = static_cast<char>(log[3] ^ 0x01); }, Verlust::Kopf},
        {"the version", [&] { log[6] = static_cast<char>(log[6] ^ 0x01); }, Verlust::Kopf},
        {"the page size", [&] { log[10] = static_cast<char>(log[10] ^ 0x01); }, Verlust::Kopf},
        {"the checkpoint count", [&] { log[13] = static_cast<char>(log[13] ^ 0x01); },
         Verlust::Kopf},
        {"the first salt", [&] { log[17] = static_cast<char>(log[17] ^ 0x01); }, Verlust::Kopf},
        {"the second salt", [&] { log[21] = static_cast<char>(log[21] ^ 0x01); }, Verlust::Kopf},
        {"the checksum", [&] { log[27] = static_cast<char>(log[27] ^ 0x01); }, Verlust::Kopf},
        // A salt that no frame carries, and the index counts frames of another.
        {"a salt written anew, the index of the frames'", [&] { NeuesSalz(); }, Verlust::Kopf},
        // A log begun afresh over one written into the file, killed before its first frame:
        // the index carries the header's salt.
        {"a log begun afresh",
         [&] {
             NeuesSalz();
             IndexBegonnen();
         },
         Verlust::Keiner, true},
        // A log killed at its first writes, its index begun with it.
        {"empty",
         [&] {
             IndexBegonnen();
             log.clear();
         },
         Verlust::Keiner, true},
        {"its header alone",
         [&] {
             IndexBegonnen();
             log.truncate(32);
         },
         Verlust::Keiner, true},
        {"its header and the header of its first frame",
         [&] {
             IndexBegonnen();
             log.truncate(32 + 24);
         },
         Verlust::Keiner, true},
        {"a changed byte among the frames in the file",
         [&] {
             const qsizetype stelle = Rahmen(geschrieben / 2) + 24 + 100;
             log[stelle] = static_cast<char>(log[stelle] ^ 0x01);
         },
         Verlust::Eingeschrieben},
        {"a changed byte behind them",
         [&] {
             const qsizetype stelle = Rahmen(geschrieben + 2) + 24 + 100;
             log[stelle] = static_cast<char>(log[stelle] ^ 0x01);
         },
         Verlust::Beschädigt},
        {"cut short among the frames in the file", [&] { log.truncate(Rahmen(geschrieben / 2)); },
         Verlust::Eingeschrieben},
        {"cut short behind them", [&] { log.truncate(Rahmen(geschrieben + 2)); }, Verlust::Gekürzt},
        {"cut short within its first frame", [&] { log.truncate(Rahmen(1) + 100); },
         Verlust::Eingeschrieben},
        // The index counts committed frames of the log that none of it holds any more.
        {"cut to its header, none of it in the file",
         [&] {
             KeinerEingeschrieben();
             log.truncate(32);
         },
         Verlust::Gekürzt},
        {"cut within its first frame, none of it in the file",
         [&] {
             KeinerEingeschrieben();
             log.truncate(Rahmen(1) + 100);
         },
         Verlust::Gekürzt},
        {"cut within its header", [&] { log.truncate(20); }, Verlust::Gekürzt},
        // A whole frame that continues the chain of checksums, with a changed salt: damage, not
        // a frame of an earlier pass, and the last commit behind it.
        {"the salt of the last frame changed", [&] { LetztesSalzÄndern(); }, Verlust::Beschädigt},
        {"the salt of the last frame changed, no index beside it",
         [&] {
             LetztesSalzÄndern();
             index.clear();
         },
         Verlust::Beschädigt},
        // The index's count of the frames in the file has no checksum; SQLite does not trust it.
        {"a sound log beside an index whose count of frames in the file changed",
         [&] { qToUnaligned<quint32>(0xdeadbeef, index.data() + 96); }, Verlust::Keiner},
    };
    const QByteArray ursprung = log;
    const QByteArray ursprungIndex = index;
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        log = ursprung;
        index = ursprungIndex;
        fall.verändern();
        DateiSchreiben(Datenbankdatei() + "-wal", log);
        DateiSchreiben(Datenbankdatei() + "-shm", index);

        EXPECT_EQ(Protokolldatei::Prüfen(Datenbankdatei()), fall.verlust);
        EXPECT_EQ(Protokolldatei::Leer(Datenbankdatei()), fall.leer);
    }
}

// The program's own run killed with three commits in its log, the first of which wrote page 1
// (the run's mark): whether a checkpoint has begun to write the log into the file is told by
// the file's page 1 alone.
TEST_F(DatenbankTestumgebung, a_checkpoint_begun_is_told_by_the_files_page_1)
{
    Datenbank.reset();
    {
        Datenbankverbindung(Datenbankdatei()).VorausprotokollFühren();
    }
    AbgebrochenSchreiben(Datenbankdatei(), Abbruchweise::Programm,
                         {"INSERT INTO Vereine (VNr) VALUES (1)",
                          "INSERT INTO Vereine (VNr) VALUES (2)",
                          "INSERT INTO Vereine (VNr) VALUES (3)"});
    const QString wal = Datenbankdatei() + "-wal";
    const QByteArray alt = Dateiinhalt(Datenbankdatei());
    const QByteArray log = Dateiinhalt(wal);
    // The file with the log taken in, as a whole checkpoint leaves it.
    const QString voll = Datei("Voll.mdb");
    DateiSchreiben(voll, alt);
    DateiSchreiben(voll + "-wal", log);
    {
        Datenbankverbindung(voll).Einzelwert("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    const QByteArray geschrieben = Dateiinhalt(voll);
    const qsizetype seite = qFromBigEndian<quint32>(log.constData() + 8);
    ASSERT_NE(geschrieben.left(seite), alt.left(seite));
    const struct
    {
        const char* name;
        QByteArray datei;
        QByteArray log;
        bool begonnen;
    } fälle[] = {
        {"as the kill left them", alt, log, false},
        {"page 1 written", geschrieben.left(seite) + alt.mid(seite), log, true},
        {"every page written", geschrieben, log, true},
        // SQLite stops before the first frame, which holds the run's mark on page 1.
        {"page 1 written, the log's first frame changed", geschrieben,
         log.left(32 + 24 + 100) + char(log[32 + 24 + 100] ^ 0x01) + log.mid(32 + 24 + 101), false},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        DateiSchreiben(Datenbankdatei(), fall.datei);
        DateiSchreiben(wal, fall.log);

        EXPECT_EQ(Protokolldatei::ÜbernahmeBegonnen(Datenbankdatei()), fall.begonnen);
    }
}

} // namespace
