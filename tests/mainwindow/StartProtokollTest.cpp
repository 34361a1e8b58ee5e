#include "Begleitdateien.h"
#include "Datenbank.h"
#include "Datenbankhilfen.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

// The program's own log after a kill, taken in as far as SQLite reads it: what it cannot read
// of what was committed is kept, byte for byte, and the clerk told.

namespace {

// Each statement its own transaction, after the one of the run's mark.
const QStringList Änderungen = {
    "INSERT INTO Vereine (VNr,Name) VALUES (2,'Zwei')",
    "UPDATE Züchter SET Name=Name || ' neu' WHERE ID <= 30",
    "INSERT INTO Vereine (VNr,Name) VALUES (3,'Drei')",
    "DELETE FROM Tauben WHERE LfdNr % 2 = 0",
    "INSERT INTO Vereine (VNr,Name) VALUES (4,'Vier')",
};

struct Protokollfall
{
    const char* name;
    Abbruchweise weise;
    QStringList sql;
    // Changes the log the kill left; empty: as it is.
    std::function<void(QByteArray& log)> verändern;
    const char* meldung; // what the clerk reads of the log, "" when nothing
    QStringList vereine; // the clubs afterwards
    int tauben;
    bool ohneIndex = false; // the log's index ("-shm") is gone
    // "Stamm.mdb" a link to the file beside which the log lies, where the copy is kept.
    Verweis verweis = Verweis::Keiner;
};

class EigenesProtokoll : public Begleitdateien, public ::testing::WithParamInterface<Protokollfall>
{
};

TEST_P(EigenesProtokoll, is_taken_in_as_far_as_it_reads_and_kept_when_it_held_more)
{
    const Protokollfall& fall = GetParam();
    Verweisen(fall.verweis);
    if (fall.weise == Abbruchweise::Programm)
        Markieren(Datenbankdatei());
    AbgebrochenSchreiben(Datenbankdatei(), fall.weise, fall.sql);
    const QString name = QFileInfo(Sqlitedatei()).fileName();
    const QString wal = Sqlitedatei() + "-wal";
    QByteArray log = Dateiinhalt(wal);
    ASSERT_GT(RahmenLesen(log).size(), 6);
    if (fall.verändern) {
        fall.verändern(log);
        DateiSchreiben(wal, log);
    }
    if (fall.ohneIndex) {
        ASSERT_TRUE(QFile::remove(Sqlitedatei() + "-shm"));
    }
    IntroErwarten();

    ASSERT_TRUE(Starten());

    const QString kopie = QString::fromUtf8(fall.meldung).isEmpty() ? QString() : wal + ".defekt";
    EXPECT_EQ(dialoge->texte(),
              kopie.isEmpty()
                  ? QStringList()
                  : QStringList{QStringLiteral("Das Protokoll \"%3-wal\" neben der "
                                               "Datenbank \"%1\" ist %2 Sie konnten nicht in die "
                                               "Datenbank übernommen werden, nur die Änderungen "
                                               "davor.\nDas Protokoll liegt unverändert als "
                                               "\"%3-wal.defekt\" im selben Ordner. Prüfen "
                                               "Sie, ob zuletzt eingegebene Daten fehlen.")
                                    .arg(QDir::toNativeSeparators(Sqlitedatei()),
                                         QString::fromUtf8(fall.meldung), name)});
    ASSERT_TRUE(Datenbank);
    EXPECT_EQ(Zeilen(*Datenbank, "SELECT Name FROM Vereine ORDER BY VNr"), fall.vereine);
    EXPECT_EQ(Anzahl(*Datenbank, "Tauben"), fall.tauben);
    Datenbank.reset();
    QStringList dateien{"Brevolux.ini", "Stamm.mdb", "Versionen.ini"};
    QStringList dort{name};
    if (!kopie.isEmpty()) {
        EXPECT_EQ(Dateiinhalt(kopie), log);
        dort.append(name + "-wal.defekt");
    }
    if (fall.verweis == Verweis::Keiner) {
        dateien += dort.mid(1);
        dateien.sort();
    } else {
        EXPECT_EQ(sqliteordnerinhalt(), dort);
    }
    EXPECT_EQ(ordnerinhalt(), dateien);
}

const char* const Beschädigt = "beschädigt: Hinter einer Stelle, die sich nicht lesen lässt, "
                               "liegen noch abgeschlossene Änderungen.";
const char* const Unvollständig = "unvollständig: Ihm fehlen abgeschlossene Änderungen, die sein "
                                  "Index noch verzeichnet.";

// One bit of the salt in the header of the log's last frame, the commit of the last change: the
// frame is whole and its checksum continues the log's, yet SQLite stops before it.
void LetztesSalzÄndern(QByteArray& log)
{
    const qsizetype stelle = RahmenLesen(log).last().stelle + 8;
    log[stelle] = static_cast<char>(log[stelle] ^ 0x01);
}

INSTANTIATE_TEST_SUITE_P(
    Programmstart, EigenesProtokoll,
    ::testing::Values(
        // One byte changed in the page of the first frame of "Drei".
        Protokollfall{"with_a_changed_byte_before_committed_changes",
                      Abbruchweise::Programm,
                      Änderungen,
                      [](QByteArray& log) { RahmenVerändern(log, 3); },
                      Beschädigt,
                      {"Eins", "Zwei", "Fremde"},
                      600},
        // The last change's last frame cut off; the log's index still counts it.
        Protokollfall{
            "cut_short_by_its_last_frame",
            Abbruchweise::Programm,
            Änderungen,
            [](QByteArray& log) { log.chop(log.size() - RahmenLesen(log).last().stelle); },
            Unvollständig,
            {"Eins", "Zwei", "Drei", "Fremde"},
            300},
        // Cut to its header, or within its first frame: empty to SQLite, while its index counts
        // every change.
        Protokollfall{"cut_to_its_header",
                      Abbruchweise::Programm,
                      Änderungen,
                      [](QByteArray& log) { log.truncate(32); },
                      Unvollständig,
                      {"Eins", "Fremde"},
                      600},
        Protokollfall{"cut_within_its_first_frame",
                      Abbruchweise::Programm,
                      Änderungen,
                      [](QByteArray& log) { log.truncate(32 + 24 + 100); },
                      Unvollständig,
                      {"Eins", "Fremde"},
                      600},
        Protokollfall{"with_a_changed_salt_in_its_last_frame",
                      Abbruchweise::Programm,
                      Änderungen,
                      LetztesSalzÄndern,
                      Beschädigt,
                      {"Eins", "Zwei", "Drei", "Fremde"},
                      300},
        Protokollfall{"with_a_changed_salt_in_its_last_frame_and_no_index",
                      Abbruchweise::Programm,
                      Änderungen,
                      LetztesSalzÄndern,
                      Beschädigt,
                      {"Eins", "Zwei", "Drei", "Fremde"},
                      300,
                      true},
        // A kill in the middle of a change that had written pages into the log already.
        Protokollfall{"ending_in_an_unfinished_change",
                      Abbruchweise::Programm,
                      Änderungen + QStringList{"PRAGMA cache_size=2", "BEGIN",
                                               "UPDATE Tauben SET RingInfo = 'Ring ' || ID"},
                      {},
                      "",
                      {"Eins", "Zwei", "Drei", "Vier", "Fremde"},
                      300},
        // SQLite's own checkpoint wrote the log into the file, and the next change began it
        // again from its start: the frames of the earlier pass behind it carry another salt.
        Protokollfall{"with_a_changed_byte_before_committed_changes_beside_the_file_an_absolute_"
                      "link_leads_to",
                      Abbruchweise::Programm,
                      Änderungen,
                      [](QByteArray& log) { RahmenVerändern(log, 3); },
                      Beschädigt,
                      {"Eins", "Zwei", "Fremde"},
                      600,
                      false,
                      Verweis::Absolut},
        Protokollfall{"cut_to_its_header_beside_the_file_a_relative_link_leads_to",
                      Abbruchweise::Programm,
                      Änderungen,
                      [](QByteArray& log) { log.truncate(32); },
                      Unvollständig,
                      {"Eins", "Fremde"},
                      600,
                      false,
                      Verweis::Relativ},
        Protokollfall{"begun_again_over_an_earlier_pass",
                      Abbruchweise::FremdesProgramm,
                      {"UPDATE Tauben SET RingInfo = 'Ring ' || ID",
                       "DELETE FROM Tauben WHERE LfdNr % 2 = 0", "PRAGMA wal_checkpoint",
                       "INSERT INTO Vereine (VNr,Name) VALUES (2,'Zwei')"},
                      {},
                      "",
                      {"Eins", "Zwei", "Fremde"},
                      300}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// A log of which nothing may go into the file: its header does not read, or it is damaged
// among the frames that a checkpoint had written into the file already (where SQLite would
// write the older frames before the damage over newer pages). The log is kept byte for byte,
// nothing of it reaches the file, and the clerk reads up to when the file holds the changes.
struct Verwerfungsfall
{
    const char* name;
    // Leaves a killed run's log beside "Stamm.mdb" and changes a byte of it.
    std::function<void(const QString& datenbank)> abbrechen;
    const char* warum;
    QStringList vereine; // the clubs afterwards: those of the file alone
};

class NichtsÜbernommen : public Begleitdateien,
                         public ::testing::WithParamInterface<Verwerfungsfall>
{
};

void ZeitSetzen(const QString& datei, const QDateTime& zeit)
{
    QFile offen(datei);
    ASSERT_TRUE(offen.open(QIODevice::ReadWrite));
    ASSERT_TRUE(offen.setFileTime(zeit, QFileDevice::FileModificationTime));
}

TEST_P(NichtsÜbernommen, keeps_the_log_takes_nothing_of_it_and_tells_up_to_when_the_file_holds)
{
    const Verwerfungsfall& fall = GetParam();
    fall.abbrechen(Datenbankdatei());
    const QString wal = Datenbankdatei() + "-wal";
    const QByteArray log = Dateiinhalt(wal);
    ZeitSetzen(Datenbankdatei(), QDateTime(QDate(2024, 5, 18), QTime(14, 32)));
    ZeitSetzen(wal, QDateTime(QDate(2024, 5, 18), QTime(15, 10, 30)));
    IntroErwarten();

    ASSERT_TRUE(Starten());

    EXPECT_EQ(dialoge->texte(),
              QStringList{QStringLiteral("Das Protokoll \"Stamm.mdb-wal\" neben der Datenbank "
                                         "\"%1\" ist %2 Die Datenbank enthält die Änderungen, "
                                         "die bis zum 18.05.2024 14:32 in sie geschrieben "
                                         "wurden; die danach gespeicherten, zuletzt am "
                                         "18.05.2024 15:10, fehlen ihr.\nDas Protokoll liegt "
                                         "unverändert als \"Stamm.mdb-wal.defekt\" im selben "
                                         "Ordner. Prüfen Sie, ob zuletzt eingegebene Daten "
                                         "fehlen.")
                              .arg(QDir::toNativeSeparators(Datenbankdatei()),
                                   QString::fromUtf8(fall.warum))});
    ASSERT_TRUE(Datenbank);
    EXPECT_EQ(Zeilen(*Datenbank, "SELECT Name FROM Vereine ORDER BY VNr"), fall.vereine);
    EXPECT_EQ(Datenbank->Einzelwert("PRAGMA integrity_check"), QVariant("ok"));
    Datenbank.reset();
    EXPECT_EQ(Dateiinhalt(wal + ".defekt"), log);
    EXPECT_EQ(ordnerinhalt(),
              QStringList({"Brevolux.ini", "Stamm.mdb", "Stamm.mdb-wal.defekt", "Versionen.ini"}));
}

// The program's own run: 20 clubs, each its own commit, none of them in the file yet.
void ZwanzigVereine(const QString& datenbank, int kopfbyte)
{
    Markieren(datenbank);
    QStringList sql;
    for (int verein = 2; verein <= 21; ++verein)
        sql.append(QStringLiteral("INSERT INTO Vereine (VNr,Name) VALUES (%1,'V%1')").arg(verein));
    AbgebrochenSchreiben(datenbank, Abbruchweise::Programm, sql);
    QByteArray log = Dateiinhalt(datenbank + "-wal");
    log[kopfbyte] = static_cast<char>(log[kopfbyte] ^ 0x01);
    DateiSchreiben(datenbank + "-wal", log);
}

const char* const Kopf = "beschädigt: Sein Kopf lässt sich nicht lesen, und so konnte keine der "
                         "Änderungen darin übernommen werden.";

QStringList Vereine(int bis)
{
    QStringList namen{"Eins"};
    for (int verein = 2; verein <= bis; ++verein)
        namen.append(QStringLiteral("V%1").arg(verein));
    return namen << "Fremde";
}

INSTANTIATE_TEST_SUITE_P(
    Programmstart, NichtsÜbernommen,
    ::testing::Values(
        Verwerfungsfall{"the_magic_number", [](const QString& d) { ZwanzigVereine(d, 0); }, Kopf,
                        Vereine(1)},
        Verwerfungsfall{"the_page_size", [](const QString& d) { ZwanzigVereine(d, 10); }, Kopf,
                        Vereine(1)},
        Verwerfungsfall{"a_salt", [](const QString& d) { ZwanzigVereine(d, 17); }, Kopf,
                        Vereine(1)},
        Verwerfungsfall{"the_checksum", [](const QString& d) { ZwanzigVereine(d, 29); }, Kopf,
                        Vereine(1)},
        // Another program's run: clubs 2 to 11 in the file by a checkpoint, 12 to 21 behind
        // them in the log; a changed byte in the page of the third frame.
        Verwerfungsfall{"damaged_among_the_frames_in_the_file",
                        [](const QString& d) {
                            QStringList erste, zweite;
                            for (int verein = 2; verein <= 21; ++verein)
                                (verein <= 11 ? erste : zweite)
                                    .append(QStringLiteral("INSERT INTO Vereine (VNr,Name) "
                                                           "VALUES (%1,'V%1')")
                                                .arg(verein));
                            TeilweiseEingeschrieben(d, erste, zweite);
                            QByteArray log = Dateiinhalt(d + "-wal");
                            const QList<Rahmen> rahmen = RahmenLesen(log);
                            const qsizetype stelle = rahmen[2].stelle + 24 + 100;
                            log[stelle] = static_cast<char>(log[stelle] ^ 0x01);
                            DateiSchreiben(d + "-wal", log);
                        },
                        "an einer Stelle beschädigt, die schon in die Datenbank geschrieben "
                        "war. Damit ältere Stände nicht über neuere geschrieben werden, hat das "
                        "Programm nichts aus ihm übernommen.",
                        Vereine(11)}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
