#include "Begleitdateien.h"
#include "Datenbank.h"
#include "Datenbankdatei.h"
#include "Datenbankhilfen.h"

#include <QFile>

// A log is taken in when its marks continue those of the file alone: the program's own after a
// kill at any moment, and no log of another state of the file.

namespace {

// The rows that the file with its log holds: a copy of both opened elsewhere.
QStringList Mitsamt(const QString& datei, const QString& probe, const QString& sql)
{
    Datenbankdatei::Kopieren(datei, probe);
    Datenbankverbindung db(probe);
    return Zeilen(db, sql);
}

const QString Namen = "SELECT Name FROM Züchter ORDER BY ID";

// A run killed while a checkpoint wrote its log into the file, page by page from the first:
// the file alone already holds the run's mark, and the log is still the file's own.
TEST_F(Begleitdateien, the_programs_own_log_after_a_checkpoint_done_in_part_is_taken_in_silently)
{
    Markieren(Datenbankdatei());
    AbgebrochenSchreiben(Datenbankdatei(), Abbruchweise::Programm,
                         {"UPDATE Züchter SET Name=Name || ' neu'",
                          "DELETE FROM Tauben WHERE LfdNr % 2 = 0",
                          "INSERT INTO Vereine (VNr,Name) VALUES (2,'Zwei')"});
    const QByteArray alt = Dateiinhalt(Datenbankdatei());
    const QByteArray protokoll = Dateiinhalt(Datenbankdatei() + "-wal");
    const QString voll = Datei("Anderer/Voll.mdb");
    const QStringList erwartet = Mitsamt(Datenbankdatei(), voll, Namen);
    const QByteArray geschrieben = Dateiinhalt(voll);
    const qint64 seiten = geschrieben.size() / 4096;
    ASSERT_GT(seiten, 3);

    for (const qint64 bis : {qint64(1), seiten / 2, seiten - 1}) {
        SCOPED_TRACE(bis);
        DateiSchreiben(Datenbankdatei(), geschrieben.left(bis * 4096) + alt.mid(bis * 4096));
        DateiSchreiben(Datenbankdatei() + "-wal", protokoll);
        QFile::remove(Datenbankdatei() + "-shm");
        ASSERT_EQ(Datenbankdatei::Kopfmarken(Datenbankdatei())->marke, Marken(voll).marke);
        dialoge->meldungen.clear();
        IntroErwarten();

        ASSERT_TRUE(Starten());

        EXPECT_EQ(dialoge->texte(), QStringList());
        ASSERT_TRUE(Datenbank);
        EXPECT_EQ(Zeilen(*Datenbank, Namen), erwartet);
        EXPECT_EQ(Anzahl(*Datenbank, "Tauben"), 300);
        Datenbank.reset();
        Neustart();
    }
}

// A run long enough for its log to be written into the file and begun again: the log then
// continues the file as the checkpoint left it, and not the file as the run found it. A copy of
// the database made before the run, brought back beside that log, is not its file.
TEST_F(Begleitdateien,
       a_log_begun_again_belongs_to_the_file_its_checkpoint_left_and_to_no_older_copy)
{
    Markieren(Datenbankdatei());
    const QByteArray älter = Dateiinhalt(Datenbankdatei());
    const qint32 marke = Datenbankdatei::Kopfmarken(Datenbankdatei())->marke;
    QStringList sql;
    for (int runde = 0; runde < 4; ++runde)
        for (int id = 1; id <= 600; id += 2)
            sql.append(QStringLiteral("UPDATE Tauben SET ERing='%1' WHERE ID=%2")
                           .arg(runde * 1000 + id, 10, 10, QLatin1Char('0'))
                           .arg(id));
    AbgebrochenSchreiben(Datenbankdatei(), Abbruchweise::Programm, sql);
    // A log of the run went into the file, which holds a mark of the run now.
    ASSERT_NE(Datenbankdatei::Kopfmarken(Datenbankdatei())->marke, marke);
    const QByteArray protokoll = Dateiinhalt(Datenbankdatei() + "-wal");
    const QString ringe = "SELECT ERing FROM Tauben ORDER BY ID";
    const QStringList erwartet = Mitsamt(Datenbankdatei(), Datei("Anderer/Voll.mdb"), ringe);
    IntroErwarten();

    ASSERT_TRUE(Starten());

    EXPECT_EQ(dialoge->texte(), QStringList());
    ASSERT_TRUE(Datenbank);
    EXPECT_EQ(Zeilen(*Datenbank, ringe), erwartet);
    Datenbank.reset();
    Neustart();

    // The older copy with that log.
    DateiSchreiben(Datenbankdatei(), älter);
    DateiSchreiben(Datenbankdatei() + "-wal", protokoll);
    IntroErwarten();

    ASSERT_TRUE(Starten());

    EXPECT_EQ(dialoge->texte(),
              QStringList{Fremdmeldung("ein Protokoll (Stamm.mdb-wal)", AndererKennzeichen,
                                       {"Stamm.mdb-wal.fremd"})});
    EXPECT_EQ(merk->beiMeldung, QList<QByteArray>{älter});
    ASSERT_TRUE(Datenbank);
    EXPECT_EQ(Anzahl(*Datenbank, "Tauben", "ERing<>'FFFFFFFFFF' AND ERing IS NOT NULL"), 0);
    EXPECT_EQ(Dateiinhalt(Datenbankdatei() + "-wal.fremd"), protokoll);
}

} // namespace
