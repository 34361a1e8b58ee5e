#include "Dateigrenze.h"
#include "Datenbank.h"
#include "DatenbankTestumgebung.h"
#include "Datenbankdatei.h"
#include "Datenbankhilfen.h"
#include "Fremdprogramm.h"
#include "Kleindatentraeger.h"
#include "Sqlitedateien.h"
#include "Startpruefung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <functional>
#include <memory>
#include <sqlite3.h>

// The program's log beside the database while other programs have the file open too.

namespace {

class Vorausprotokoll : public DatenbankTestumgebung
{
};

// The database file with its log as they lie at this moment, with nothing closed: what a power
// failure leaves on the disk. Copied to `abbild` and its "-wal".
void Abbilden(const QString& datei, const QString& abbild)
{
    for (const QString endung : {"", "-wal"})
        DurchSqliteKopieren(datei + endung, abbild + endung);
}

// Puts the copy in the place of the file and what lay beside it.
void Zurücklegen(const QString& abbild, const QString& datei)
{
    for (const QString endung : {"", "-wal", "-shm", "-journal"})
        QFile::remove(datei + endung);
    for (const QString endung : {"", "-wal"})
        ASSERT_TRUE(QFile::rename(abbild + endung, datei + endung));
}

// However many openings a reader of another program saw through, and whatever it still held of
// the log, the power failure leaves a log whose marks continue the file's: the next start takes
// it in without a word, with every club entered. The reader's snapshot keeps the log from going
// into the file, so a new mark waits until it can.
TEST_F(Vorausprotokoll, the_own_log_is_taken_in_after_a_power_failure_whatever_a_reader_held)
{
    Datenbank.reset();
    const QByteArray leer = Dateiinhalt(Datenbankdatei());
    const QString abbild = Datei("Abbild.mdb");
    const struct
    {
        const char* name;
        int leserNach; // clubs entered before the reader begins
    } fälle[] = {
        // The reader has the file in log mode before the program opens it.
        {"a reader from before the first opening", 0},
        {"a reader from the middle of the first run", 5},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        DateiSchreiben(Datenbankdatei(), leer);
        std::unique_ptr<Fremdprogramm> leser;
        for (int verein = 1; verein <= 40; ++verein) {
            if (verein - 1 == fall.leserNach) {
                leser = std::make_unique<Fremdprogramm>(Datenbankdatei());
                EXPECT_EQ(leser->Ausführen("PRAGMA journal_mode=WAL"), "wal\nok");
                EXPECT_EQ(leser->Ausführen("BEGIN"), "ok");
                EXPECT_EQ(leser->Ausführen("SELECT count(*) FROM Vereine"),
                          QStringLiteral("%1\nok").arg(fall.leserNach));
            }
            // Three openings: the file closed and opened again while the reader holds it.
            if (verein == 1 || verein == 15 || verein == 28)
                StammdatenbankÖffnen();
            Datenbank->Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (?, ?)",
                                 {verein, QStringLiteral("Verein %1").arg(verein)});
            if (verein == 14 || verein == 27)
                Datenbank.reset();
        }
        ASSERT_TRUE(QFile::exists(Datenbankdatei() + "-wal"));
        Abbilden(Datenbankdatei(), abbild);
        EXPECT_EQ(leser->Ausführen("COMMIT"), "ok");
        EXPECT_TRUE(leser->Beenden());
        Datenbank.reset();
        Zurücklegen(abbild, Datenbankdatei());
        dialoge->meldungen.clear();

        Startprüfung::Prüfen();

        EXPECT_EQ(dialoge->texte(), QStringList());
        EXPECT_FALSE(QFile::exists(Datenbankdatei() + "-wal" + Startprüfung::Fremdendung));
        Datenbankverbindung db(Datenbankdatei());
        EXPECT_EQ(Anzahl(db, "Vereine"), 40);
        EXPECT_EQ(db.Einzelwert("SELECT Name FROM Vereine WHERE VNr=40"), QVariant("Verein 40"));
    }
}

// A log that grew past its bound during another program's read stays due for the file. When
// writing it into the file, or the mark that begins the next log, fails for another reason
// than a reader, the change after it is refused with that failure and not made; once the cause
// is gone, the next change first writes the log into the file and the new mark, then itself.
TEST_F(Vorausprotokoll, a_failing_checkpoint_or_mark_refuses_the_change_and_is_tried_again)
{
    Datenbank.reset();
    const QString voll = Datei("Voll");
    Kleindatenträger platte(voll, 24 * 1024 * 1024);
    ASSERT_EQ(platte.Fehler(), QString());
    const QString datei = voll + "/Stamm.mdb";
    std::unique_ptr<Datenbankverbindung> offen;
    std::unique_ptr<Fremdprogramm> anderes;
    std::unique_ptr<Dateigrenze> grenze;
    const struct
    {
        const char* name;
        std::function<void()> stören;
        long fehler;
        std::function<void()> beheben;
    } fälle[] = {
        // Room for the change in the log, none for the log in the file.
        {"a disk too full for the log to go into the file",
         [&] {
             platte.Füllen(64 * 1024);
             EXPECT_EQ(anderes->Ausführen("COMMIT"), "ok");
         },
         Fehlernummer::DatenträgerVoll, [&] { ASSERT_TRUE(QFile::remove(voll + "/Füllung")); }},
        // Room for the change in the log, which is no bigger than the limit; the file would
        // grow beyond it.
        {"a write into the file refused",
         [&] {
             EXPECT_EQ(anderes->Ausführen("COMMIT"), "ok");
             ASSERT_GT(QFileInfo(datei).size(), 128 * 1024);
             grenze = std::make_unique<Dateigrenze>(QFileInfo(datei + "-wal").size() + 64 * 1024);
         },
         Fehlernummer::Datenträgerfehler, [&] { grenze.reset(); }},
        // The other program writes when the mark is due; the program is told not to wait.
        {"another program writing when the mark is due",
         [&] {
             EXPECT_EQ(anderes->Ausführen("COMMIT"), "ok");
             EXPECT_EQ(anderes->Ausführen("BEGIN IMMEDIATE"), "ok");
             sqlite3_busy_timeout(offen->Handle(), 0);
         },
         Fehlernummer::Gesperrt, [&] { EXPECT_EQ(anderes->Ausführen("COMMIT"), "ok"); }},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        ASSERT_TRUE(QFile::copy(Datenbankdatei(), datei));
        offen = std::make_unique<Datenbankverbindung>(datei);
        offen->VorausprotokollFühren();
        anderes = std::make_unique<Fremdprogramm>(datei);
        EXPECT_EQ(anderes->Ausführen("BEGIN"), "ok");
        EXPECT_EQ(anderes->Ausführen("SELECT count(*) FROM Preisliste"), "0\nok");
        {
            Transaktion import(*offen);
            for (int zeile = 0; zeile < 1200; ++zeile)
                offen->Ausführen("INSERT INTO Preisliste (Eintrag) VALUES (?)",
                                 {QString(3500, QLatin1Char('a' + zeile % 26))});
            import.Bestätigen();
        }
        const Laufmarken vorher = offen->Marken();
        fall.stören();

        EXPECT_EQ(FehlerBei([&] { offen->Ausführen("INSERT INTO Vereine (VNr) VALUES (1)"); }),
                  fall.fehler);
        EXPECT_EQ(Anzahl(*offen, "Vereine"), 0);
        EXPECT_EQ(offen->Marken().marke, vorher.marke);

        fall.beheben();
        offen->Ausführen("INSERT INTO Vereine (VNr) VALUES (2)");

        const Laufmarken nachher = offen->Marken();
        EXPECT_NE(nachher.marke, vorher.marke);
        EXPECT_EQ(nachher.vormarke, vorher.marke);
        EXPECT_EQ(OffeneKopfmarken(datei).marke, vorher.marke);
        EXPECT_TRUE(anderes->Beenden());
        offen.reset();
        EXPECT_FALSE(QFile::exists(datei + "-wal"));
        {
            Datenbankverbindung db(datei);
            EXPECT_EQ(Zeilen(db, "SELECT VNr FROM Vereine"), QStringList{"2"});
            EXPECT_EQ(Anzahl(db, "Preisliste"), 1200);
            EXPECT_EQ(db.Marken().marke, nachher.marke);
        }
        for (const QString& name : QDir(voll).entryList(QDir::Files))
            ASSERT_TRUE(QFile::remove(voll + "/" + name));
    }
}

// The program closing its database while another program still has it open: the file keeps its
// log for that program, which goes on reading and writing without an error; when it closes last,
// the file holds every change of both.
TEST_F(Vorausprotokoll, closing_while_another_program_has_the_file_open_loses_nothing)
{
    Datenbank.reset();
    const QByteArray leer = Dateiinhalt(Datenbankdatei());
    const struct
    {
        const char* name;
        QStringList vorher; // what the other program does before the program closes
        QStringList nachher;
    } fälle[] = {
        {"open after a read",
         {"SELECT count(*) FROM Vereine"},
         {"INSERT INTO Vereine (VNr) VALUES (2)"}},
        {"in a read transaction",
         {"BEGIN", "SELECT count(*) FROM Vereine"},
         {"COMMIT", "INSERT INTO Vereine (VNr) VALUES (2)"}},
        {"in a write transaction",
         {"BEGIN IMMEDIATE", "INSERT INTO Vereine (VNr) VALUES (2)"},
         {"COMMIT"}},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        DateiSchreiben(Datenbankdatei(), leer);
        StammdatenbankÖffnen();
        Datenbank->Ausführen("INSERT INTO Vereine (VNr) VALUES (1)");
        Fremdprogramm anderes(Datenbankdatei());
        for (const QString& sql : fall.vorher)
            EXPECT_TRUE(anderes.Ausführen(sql).endsWith("ok")) << sql.toStdString();

        Datenbank.reset();

        EXPECT_TRUE(QFile::exists(Datenbankdatei() + "-wal"));
        for (const QString& sql : fall.nachher)
            EXPECT_EQ(anderes.Ausführen(sql), "ok") << sql.toStdString();
        EXPECT_EQ(anderes.Ausführen("SELECT VNr FROM Vereine ORDER BY VNr"), "1\n2\nok");
        EXPECT_TRUE(anderes.Beenden());
        EXPECT_FALSE(QFile::exists(Datenbankdatei() + "-wal"));
        Startprüfung::Prüfen();
        EXPECT_EQ(dialoge->texte(), QStringList());
        StammdatenbankÖffnen();
        EXPECT_EQ(Zeilen(*Datenbank, "SELECT VNr FROM Vereine ORDER BY VNr"),
                  (QStringList{"1", "2"}));
        Datenbank.reset();
    }
}

// A transaction that only reads takes no write lock: another program (without a busy wait)
// writes while it is open, and it goes on reading the state it began with. A change inside it,
// also through a transaction to write begun inside it, is refused and leaves it as it was. A
// transaction to write, by contrast, holds the lock from its beginning.
TEST_F(Vorausprotokoll, a_transaction_that_only_reads_lets_another_program_write)
{
    Datenbank->VorausprotokollFühren();
    Datenbank->Ausführen("INSERT INTO Vereine (VNr) VALUES (1)");
    Fremdprogramm anderes(Datenbankdatei());
    const auto vereine = [] { return Zeilen(*Datenbank, "SELECT VNr FROM Vereine ORDER BY VNr"); };
    {
        Transaktion lesen(*Datenbank, Transaktionsart::Lesen);
        EXPECT_EQ(vereine(), QStringList{"1"});
        EXPECT_EQ(anderes.Ausführen("INSERT INTO Vereine (VNr) VALUES (2)"), "ok");
        EXPECT_EQ(vereine(), QStringList{"1"});
        EXPECT_EQ(FehlerBei([] { Datenbank->Ausführen("INSERT INTO Vereine (VNr) VALUES (3)"); }),
                  Fehlernummer::Datenbankfehler);
        EXPECT_EQ(FehlerBei([] { Transaktion schreiben(*Datenbank); }),
                  Fehlernummer::Datenbankfehler);
        {
            Transaktion innen(*Datenbank, Transaktionsart::Lesen);
            EXPECT_EQ(vereine(), QStringList{"1"});
        }
        EXPECT_EQ(Datenbank->Transaktionstiefe(), 1);
        lesen.Bestätigen();
    }
    EXPECT_EQ(vereine(), (QStringList{"1", "2"}));
    {
        Transaktion schreiben(*Datenbank);
        EXPECT_TRUE(
            anderes.Ausführen("INSERT INTO Vereine (VNr) VALUES (4)").startsWith("fehler 5 "));
        schreiben.Bestätigen();
    }
    EXPECT_EQ(anderes.Ausführen("INSERT INTO Vereine (VNr) VALUES (4)"), "ok");
    EXPECT_EQ(vereine(), (QStringList{"1", "2", "4"}));
    EXPECT_TRUE(anderes.Beenden());
}

// Reading the files through SQLite's file layer gives up none of the process's locks; the log's
// index, whose locks SQLite keeps apart from that layer, is refused under any name.
TEST_F(Vorausprotokoll, reading_through_sqlite_gives_up_no_lock_and_refuses_the_index)
{
    StammdatenbankÖffnen();
    Datenbank->Ausführen("INSERT INTO Vereine (VNr) VALUES (1)");
    const QString index = Datenbankdatei() + "-shm";
    ASSERT_TRUE(QFile::link(index, Datei("Verweis")));
    const struct
    {
        QString datei;
        bool lesbar;
    } fälle[] = {{Datenbankdatei(), true},
                 {Datenbankdatei() + "-wal", true},
                 {index, false},
                 {Datei("Verweis"), false}};
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.datei.toStdString());
        qint64 bytes = 0;
        try {
            Datenbankdatei::DurchSqliteLesen(
                fall.datei, [&bytes](const QByteArray& stück) { bytes += stück.size(); });
            EXPECT_TRUE(fall.lesbar);
            EXPECT_GT(bytes, 0);
        } catch (const Fehler& fehler) {
            EXPECT_FALSE(fall.lesbar);
            EXPECT_EQ(fehler.Nummer(), Fehlernummer::NichtUnterstützt);
        }
        EXPECT_TRUE(EigeneSperre(Datenbankdatei()));
        EXPECT_TRUE(EigeneSperre(index));
    }
    Datenbank->Ausführen("INSERT INTO Vereine (VNr) VALUES (2)");
    EXPECT_EQ(Zeilen(*Datenbank, "SELECT VNr FROM Vereine ORDER BY VNr"), (QStringList{"1", "2"}));
}

// A process gives up all its locks on a file when it closes any descriptor of that file: another
// program that connects then finds the log's index unused and starts it afresh, cut short under
// the program's mapping of it, and the program's next commit died of SIGBUS. The commit is
// refused instead, with the reason for the clerk, and undone, and so is every later change of
// that run; everything committed before stays. (The test's own descriptor of the file is the
// fault here.)
TEST_F(Vorausprotokoll, a_commit_after_the_process_lost_its_locks_is_refused_and_loses_nothing)
{
    Datenbank.reset();
    const QByteArray leer = Dateiinhalt(Datenbankdatei());
    const auto meldung = [](const QString& datei) {
        return QStringLiteral("Die Änderung wurde nicht gespeichert: Das Programm hat seine "
                              "Sperre auf die Datei \"%1\" verloren, so dass ein anderes "
                              "Programm die Datenbank unter ihm neu einrichten könnte. Beenden "
                              "Sie das Programm und starten Sie es neu; alles bis hierher "
                              "Gespeicherte bleibt erhalten.")
            .arg(datei);
    };
    for (const QString endung : {"-shm", ""}) {
        SCOPED_TRACE(endung.toStdString());
        DateiSchreiben(Datenbankdatei(), leer);
        StammdatenbankÖffnen();
        Datenbank->Ausführen("INSERT INTO Vereine (VNr) VALUES (1)");
        {
            Transaktion transaktion(*Datenbank);
            Datenbank->Ausführen("INSERT INTO Vereine (VNr) VALUES (2)");
            {
                QFile datei(Datenbankdatei() + endung);
                ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
            }
            Fremdprogramm anderes(Datenbankdatei());
            EXPECT_EQ(anderes.Ausführen("SELECT count(*) FROM Vereine"), "1\nok");

            try {
                transaktion.Bestätigen();
                ADD_FAILURE() << "committed without the locks";
            } catch (const Fehler& fehler) {
                EXPECT_EQ(fehler.Beschreibung(), meldung("Stamm.mdb" + endung));
            }
            EXPECT_EQ(Datenbank->Transaktionstiefe(), 0);
            EXPECT_THROW(Datenbank->Ausführen("INSERT INTO Vereine (VNr) VALUES (3)"), Fehler);
            EXPECT_THROW(Transaktion{*Datenbank}, Fehler);
            EXPECT_EQ(anderes.Ausführen("SELECT count(*) FROM Vereine"), "1\nok");
            EXPECT_TRUE(anderes.Beenden());
        }
        Datenbank.reset();
        EXPECT_TRUE(Datenbankdatei::Intakt(Datenbankdatei()));
        // The next start holds its locks again.
        StammdatenbankÖffnen();
        Datenbank->Ausführen("INSERT INTO Vereine (VNr) VALUES (4)");
        EXPECT_EQ(Zeilen(*Datenbank, "SELECT VNr FROM Vereine ORDER BY VNr"),
                  (QStringList{"1", "4"}));
        Datenbank.reset();
    }
}

} // namespace
