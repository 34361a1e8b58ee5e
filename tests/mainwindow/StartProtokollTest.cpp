#include "Begleitdateien.h"
#include "Datenbank.h"
#include "Datenbankhilfen.h"

#include <QDir>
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
};

class EigenesProtokoll : public Begleitdateien, public ::testing::WithParamInterface<Protokollfall>
{
};

TEST_P(EigenesProtokoll, is_taken_in_as_far_as_it_reads_and_kept_when_it_held_more)
{
    const Protokollfall& fall = GetParam();
    if (fall.weise == Abbruchweise::Programm)
        Markieren(Datenbankdatei());
    AbgebrochenSchreiben(Datenbankdatei(), fall.weise, fall.sql);
    const QString wal = Datenbankdatei() + "-wal";
    QByteArray log = Dateiinhalt(wal);
    ASSERT_GT(RahmenLesen(log).size(), 6);
    if (fall.verändern) {
        fall.verändern(log);
        DateiSchreiben(wal, log);
    }
    IntroErwarten();

    ASSERT_TRUE(Starten());

    const QString kopie = QString::fromUtf8(fall.meldung).isEmpty() ? QString() : wal + ".defekt";
    EXPECT_EQ(dialoge->texte(),
              kopie.isEmpty()
                  ? QStringList()
                  : QStringList{QStringLiteral("Das Protokoll \"Stamm.mdb-wal\" neben der "
                                               "Datenbank \"%1\" ist %2 Sie konnten nicht in die "
                                               "Datenbank übernommen werden, nur die Änderungen "
                                               "davor.\nDas Protokoll liegt unverändert als "
                                               "\"Stamm.mdb-wal.defekt\" im selben Ordner. Prüfen "
                                               "Sie, ob zuletzt eingegebene Daten fehlen.")
                                    .arg(QDir::toNativeSeparators(Datenbankdatei()),
                                         QString::fromUtf8(fall.meldung))});
    ASSERT_TRUE(Datenbank);
    EXPECT_EQ(Zeilen(*Datenbank, "SELECT Name FROM Vereine ORDER BY VNr"), fall.vereine);
    EXPECT_EQ(Anzahl(*Datenbank, "Tauben"), fall.tauben);
    Datenbank.reset();
    QStringList dateien{"Brevolux.ini", "Stamm.mdb", "Versionen.ini"};
    if (!kopie.isEmpty()) {
        EXPECT_EQ(Dateiinhalt(kopie), log);
        dateien.insert(2, "Stamm.mdb-wal.defekt");
    }
    EXPECT_EQ(ordnerinhalt(), dateien);
}

const char* const Beschädigt = "beschädigt: Hinter einer Stelle, die sich nicht lesen lässt, "
                               "liegen noch abgeschlossene Änderungen.";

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
            "unvollständig: Ihm fehlen abgeschlossene Änderungen, die sein Index noch "
            "verzeichnet.",
            {"Eins", "Zwei", "Drei", "Fremde"},
            300},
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
