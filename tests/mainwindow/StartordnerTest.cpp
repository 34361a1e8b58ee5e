#include "Datenbank.h"
#include "Datenbankdatei.h"
#include "Fehler.h"
#include "Installation.h"
#include "Programmordner.h"
#include "Stammdateien.h"
#include "Startlauf.h"
#include "Starttestumgebung.h"
#include "Testeingriffe.h"
#include "frmintro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <algorithm>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

// The program folder at the start: a new one is installed only under the start's lock, and a
// failed installation takes away only what that start made.

namespace {

const QString Bereits = QStringLiteral("Das Programm ist bereits gestartet!");

class Startordner : public Starttestumgebung
{
protected:
    QStringList Einträge(const QString& ordner) const
    {
        return QDir(ordner).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // The intro comes; the first start's notice, where it shows, is confirmed as a clerk does.
    void IntroBestätigen()
    {
        führer.Erwarten(QStringLiteral("frmintro"), [](QWidget* w) {
            auto* intro = static_cast<frmintro*>(w);
            if (intro->cmdHnwsAO2021->isVisible())
                intro->cmdHnwsAO2021->click();
        });
    }

    // Whether the database of the folder, as SQLite reads it with what lies beside it, holds
    // the association record: read on a copy outside the folder, so that the files there stay
    // as they are.
    bool VereinigungAngelegt(const QString& ordner) const
    {
        const QString stamm = ordner + QStringLiteral("/Stamm.mdb");
        if (!QFileInfo::exists(stamm))
            return false;
        const QString kopie = Datei(QStringLiteral("Gelesen.mdb"));
        Datenbankdatei::Kopieren(stamm, kopie);
        bool angelegt = false;
        {
            Datenbankverbindung db(kopie);
            angelegt = db.Einzelwert(QStringLiteral("SELECT count(*) FROM RV")).toInt() > 0;
        }
        for (const QString& datei : Stammdateien::Begleitdateien(kopie) + QStringList{kopie})
            QFile::remove(datei);
        return angelegt;
    }
};

// The magic number at the start of a journal that SQLite plays back (its records are on the
// disk).
const QByteArray Journalmagie = QByteArray::fromHex("d9d505f920a163d7");

// Where the system's resolution of a name lands, by device and inode.
std::optional<std::pair<dev_t, ino_t>> Stelle(const QString& pfad)
{
    struct stat angaben = {};
    if (::stat(QFile::encodeName(pfad).constData(), &angaben) != 0)
        return std::nullopt;
    return std::pair(angaben.st_dev, angaben.st_ino);
}

// Two starts on a new folder, the first held inside its installation with the new database
// just made and open: the second is refused before it makes or changes anything; the first
// installs, runs and ends, and the folder and its database stay whole throughout.
TEST_F(Startordner, two_starts_on_a_new_folder_install_it_once_and_refuse_the_second)
{
    const QString neu = Datei(QStringLiteral("Neu/Programm"));
    const QString stamm = neu + QStringLiteral("/Stamm.mdb");
    LaufendesProgramm erster(neu, QStringLiteral("Installation angelegt"));
    ASSERT_TRUE(erster.Angehalten());
    const QMap<QString, QString> vorher = Dateiangaben(neu);
    EXPECT_EQ(vorher.keys(), QStringList({"Brevolux.lock", "Stamm.mdb.neu"}));

    const Startlauf zweiter = StartlaufAusführen(neu);

    EXPECT_EQ(zweiter.weiter, false);
    EXPECT_EQ(zweiter.meldungen, QStringList{Bereits});
    EXPECT_EQ(Dateiangaben(neu), vorher);
    erster.Weiter();
    ASSERT_TRUE(erster.Läuft());
    EXPECT_EQ(erster.Meldungen(), QStringList());
    {
        // Beside the running program, through SQLite.
        Datenbankverbindung db(stamm);
        EXPECT_EQ(db.Einzelwert(QStringLiteral("PRAGMA integrity_check")), QVariant("ok"));
        EXPECT_EQ(db.Einzelwert(QStringLiteral("SELECT count(*) FROM RV")), QVariant(1));
    }
    erster.Beenden();
    EXPECT_FALSE(QFileInfo::exists(neu + QStringLiteral("/Brevolux.lock")));
    Datenbankverbindung db(stamm);
    EXPECT_EQ(db.Einzelwert(QStringLiteral("PRAGMA integrity_check")), QVariant("ok"));
    EXPECT_EQ(db.Einzelwert(QStringLiteral("SELECT count(*) FROM Vereine WHERE VNr=100")),
              QVariant(1));
}

// A start killed in the middle of its installation leaves no "Stamm.mdb" that is not whole: the
// next start takes what it left for the installation's own work, installs anew and runs.
TEST_F(Startordner, a_start_killed_in_its_installation_is_followed_by_a_whole_installation)
{
    const QString neu = Datei(QStringLiteral("Neu"));
    {
        LaufendesProgramm getötet(neu, QStringLiteral("Installation angelegt"));
        ASSERT_TRUE(getötet.Angehalten());
        getötet.Töten();
    }
    EXPECT_FALSE(QFileInfo::exists(neu + QStringLiteral("/Stamm.mdb")));

    LaufendesProgramm nächster(neu);

    ASSERT_TRUE(nächster.Läuft());
    EXPECT_EQ(nächster.Meldungen(), QStringList());
    nächster.Beenden();
    EXPECT_FALSE(QFileInfo::exists(neu + QStringLiteral("/Stamm.mdb.neu")));
    Datenbankverbindung db(neu + QStringLiteral("/Stamm.mdb"));
    EXPECT_EQ(db.Einzelwert(QStringLiteral("PRAGMA integrity_check")), QVariant("ok"));
    EXPECT_EQ(db.Einzelwert(QStringLiteral("SELECT count(*) FROM RV")), QVariant(1));
}

// A folder that holds nothing but a lock file no running program holds is a new installation.
TEST_F(Startordner, a_folder_with_nothing_but_a_lock_file_left_behind_is_installed)
{
    const QString leer = Datei(QStringLiteral("Leer"));
    ASSERT_TRUE(QDir().mkpath(leer));
    DateiSchreiben(leer + QStringLiteral("/Brevolux.lock"), "4242\n");
    Programmordner::Setzen(leer);
    führer.Erwarten(QStringLiteral("frmintro"), [](QWidget* w) {
        static_cast<frmintro*>(w)->cmdHnwsAO2021->click(); // the first start's notice
    });

    EXPECT_TRUE(Starten());

    EXPECT_EQ(dialoge->texte(), QStringList());
    ASSERT_TRUE(Datenbank);
    EXPECT_EQ(Datenbank->Einzelwert(QStringLiteral("SELECT count(*) FROM RV")), QVariant(1));
    EXPECT_EQ(protokoll(), QStringList({"DatenbankKonvertieren", "frmRV", "frmKommunikation"}));
}

// The installation fails with its new database open: the start names the failure and ends,
// and takes away what it made, no more: the database file, its lock file, and a folder it
// made when nothing else has come into it meanwhile.
TEST_F(Startordner, a_failed_installation_takes_away_only_what_the_start_made)
{
    const struct
    {
        const char* name;
        bool ordnerDa;      // the folder exists, empty, before the start
        const char* hinzu;  // a file another program puts into the folder meanwhile
        QStringList danach; // the folder's entries afterwards; none: no folder
        bool ordnerDanach;
    } fälle[] = {
        {"a new folder", false, nullptr, {}, false},
        {"a new folder another program writes into", false, "Notizen.txt", {"Notizen.txt"}, true},
        {"an empty folder", true, nullptr, {}, true},
    };
    const Fehler störung(Fehlernummer::Datenträgerfehler,
                         QStringLiteral("Die Datei kann nicht geschrieben werden."));
    const QString neu = Datei(QStringLiteral("Neu"));
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        const QString ordner = neu + "/" + QString::fromUtf8(fall.name);
        if (fall.ordnerDa) {
            ASSERT_TRUE(QDir().mkpath(ordner));
        }
        Programmordner::Setzen(ordner);
        Testeingriffe::Setzen([&](const QString& stelle, const QString& datei) {
            if (stelle != QStringLiteral("Installation angelegt"))
                return;
            EXPECT_EQ(datei, ordner + QStringLiteral("/Stamm.mdb.neu"));
            if (fall.hinzu)
                DateiSchreiben(ordner + "/" + QString::fromUtf8(fall.hinzu), "fremd");
            throw störung;
        });
        Neustart();
        dialoge->meldungen.clear();

        EXPECT_FALSE(Starten());

        EXPECT_EQ(dialoge->texte(),
                  QStringList{QStringLiteral("Fehler 3043 ist beim Programmstart aufgetreten!\n"
                                             "Die Datei kann nicht geschrieben werden.")});
        EXPECT_FALSE(Datenbank);
        EXPECT_FALSE(hauptfenster->isVisible());
        EXPECT_EQ(QFileInfo(ordner).isDir(), fall.ordnerDanach);
        EXPECT_EQ(Einträge(ordner), fall.danach);
        EXPECT_TRUE(QFileInfo(neu).isDir());
    }
}

// A first start on a new folder killed before each sync of a file there, or of the folder (the
// installation's, the first change of the installed file, its switch into the log, whose journal
// SQLite plays back from the journal's second sync on, the first commits into the log, the
// settings, the close): the next start takes what the kill left as the program's own, without a
// word and without a copy set aside, finds the database sound, and reaches its main window as a
// first start (the association and communication dialogs) where the association record was not
// stored yet, else as a later start.
TEST_F(Startordner, a_first_start_killed_before_any_sync_is_followed_by_a_start_without_a_word)
{
    const QString neu = Datei(QStringLiteral("Neu"));
    Programmordner::Setzen(neu);
    QStringList stellen; // the file whose sync each kill came before
    int mitJournal = 0;  // kills that left a journal SQLite plays back
    for (int schritt = 1;; ++schritt) {
        SCOPED_TRACE(schritt);
        ASSERT_TRUE(QDir(neu).removeRecursively());
        const Startlauf lauf =
            StartlaufAusführen(neu, schritt, false, Abbruchstelle::Festschreiben);
        if (!lauf.getötet) {
            EXPECT_EQ(lauf.weiter, true);
            EXPECT_EQ(lauf.meldungen, QStringList());
            break;
        }
        SCOPED_TRACE(lauf.festgeschrieben.toStdString());
        stellen.append(lauf.festgeschrieben);
        EXPECT_EQ(lauf.meldungen, QStringList());
        if (Dateiinhalt(neu + QStringLiteral("/Stamm.mdb-journal")).startsWith(Journalmagie))
            ++mitJournal;
        const bool ersterStart = !VereinigungAngelegt(neu);
        Neustart();
        dialoge->meldungen.clear();
        protokoll().clear();
        IntroBestätigen();

        ASSERT_TRUE(Starten());

        EXPECT_TRUE(hauptfenster->isVisible());
        EXPECT_EQ(dialoge->texte(), QStringList());
        EXPECT_TRUE(protokoll().contains(QStringLiteral("DatenbankKonvertieren")));
        EXPECT_EQ(protokoll().contains(QStringLiteral("frmKommunikation")), ersterStart)
            << protokoll().join(QStringLiteral(", ")).toStdString();
        Neustart();
        for (const QString& name : Einträge(neu))
            EXPECT_FALSE(name.startsWith(QStringLiteral("Stamm.mdb")) &&
                         name != QStringLiteral("Stamm.mdb"))
                << name.toStdString();
        Datenbankverbindung db(neu + QStringLiteral("/Stamm.mdb"));
        EXPECT_EQ(db.Einzelwert(QStringLiteral("PRAGMA integrity_check")), QVariant("ok"));
        EXPECT_EQ(db.Einzelwert(QStringLiteral("SELECT count(*) FROM RV")), QVariant(1));
    }
    // The syncs of a change in SQLite's rollback mode, in its order: the journal's records, the
    // folder that holds the new journal, the journal's header, the file. Those of the
    // installation's file, then those of the installed file's first change.
    const QStringList änderung = {QStringLiteral("-journal"), QStringLiteral("."),
                                  QStringLiteral("-journal"), QString()};
    for (const QString& datei : {QStringLiteral("Stamm.mdb.neu"), QStringLiteral("Stamm.mdb")}) {
        SCOPED_TRACE(datei.toStdString());
        QStringList folge;
        for (const QString& endung : änderung)
            folge.append(endung == QStringLiteral(".") ? endung : datei + endung);
        EXPECT_NE(std::search(stellen.begin(), stellen.end(), folge.begin(), folge.end()),
                  stellen.end())
            << stellen.join(QStringLiteral(", ")).toStdString();
    }
    EXPECT_GE(mitJournal, 2);
    EXPECT_GE(stellen.count(QStringLiteral("Stamm.mdb-wal")), 3);
}

// The journal of another new folder's first change, whose kill left it for SQLite to play back,
// beside the file that the installation has just made: its mark is the other file's, and the
// start does not take it in. It goes aside byte for byte with the message that says so, and the
// start goes on as a first start, with no copy of the file set aside.
TEST_F(Startordner, the_journal_of_another_new_folders_first_start_is_not_taken_in)
{
    const QString anderer = Datei(QStringLiteral("Anderer"));
    QByteArray journal;
    for (int schritt = 1; journal.isEmpty() && schritt < 100; ++schritt) {
        ASSERT_TRUE(QDir(anderer).removeRecursively());
        ASSERT_TRUE(
            StartlaufAusführen(anderer, schritt, false, Abbruchstelle::Festschreiben).getötet);
        const QByteArray liegt = Dateiinhalt(anderer + QStringLiteral("/Stamm.mdb-journal"));
        if (liegt.startsWith(Journalmagie))
            journal = liegt;
    }
    ASSERT_FALSE(journal.isEmpty());
    const QString neu = Datei(QStringLiteral("Neu"));
    const QString stamm = neu + QStringLiteral("/Stamm.mdb");
    ASSERT_TRUE(Installation::ProgrammordnerAnlegen(neu));
    DateiSchreiben(stamm + QStringLiteral("-journal"), journal);
    Programmordner::Setzen(neu);
    IntroBestätigen();

    ASSERT_TRUE(Starten());

    EXPECT_EQ(dialoge->texte(),
              QStringList{QStringLiteral("Neben der Datenbank \"%1\" lag ein Journal "
                                         "(Stamm.mdb-journal), das nicht zu ihr gehört: Nach "
                                         "seinem Kennzeichen wurde es nicht mit dieser Datenbank "
                                         "geschrieben; die Datenbank selbst ist in Ordnung.\nDas "
                                         "Programm hat es nicht übernommen und die Datenbank so "
                                         "gelassen, wie sie war. Nach dieser Meldung liegt es als "
                                         "Stamm.mdb-journal.fremd im selben Ordner.")
                              .arg(QDir::toNativeSeparators(stamm))});
    EXPECT_EQ(protokoll(), QStringList({"DatenbankKonvertieren", "frmRV", "frmKommunikation"}));
    Neustart();
    EXPECT_EQ(Dateiinhalt(stamm + QStringLiteral("-journal.fremd")), journal);
    EXPECT_FALSE(QFileInfo::exists(stamm + QStringLiteral(".vor-Journal")));
    Datenbankverbindung db(stamm);
    EXPECT_EQ(db.Einzelwert(QStringLiteral("PRAGMA integrity_check")), QVariant("ok"));
}

// An installed folder n/deep/x, named "n/lnk/../x" with n/lnk a link to n/deep/inner: the
// system follows the link first and takes ".." from n/deep/inner, so the name is n/deep/x, where
// its text alone says n/x. Beside a copy of the program running on n/deep/x such a start is
// refused before it makes anything; alone it starts on n/deep/x with its data, without the
// dialogs of a first start. No folder n/x comes into being.
TEST_F(Startordner, an_installed_folder_named_through_a_link_and_dot_dot_is_that_folder)
{
    Ausführen("INSERT INTO RV (KVNr,RVNr,Name) VALUES (1,2,'RV Rhein')");
    ini.StringValue(QStringLiteral("Reise"), QStringLiteral("Richtung"), QStringLiteral("S"));
    const QString n = Datei(QStringLiteral("n"));
    const QString echt = n + QStringLiteral("/deep/x");
    ASSERT_TRUE(QDir().mkpath(n + QStringLiteral("/deep/inner")));
    ASSERT_TRUE(QDir().mkpath(echt));
    for (const char* datei : {"Stamm.mdb", "Brevolux.ini"})
        ASSERT_TRUE(QFile::copy(Datei(QString::fromLatin1(datei)),
                                echt + QLatin1Char('/') + QString::fromLatin1(datei)));
    ASSERT_EQ(::symlink("deep/inner", QFile::encodeName(n + QStringLiteral("/lnk")).constData()),
              0);
    const QString verweis = n + QStringLiteral("/lnk/../x");
    ASSERT_TRUE(Stelle(echt));
    ASSERT_EQ(Stelle(verweis), Stelle(echt)) << "the system does not resolve the name so";
    const QString nx = n + QStringLiteral("/x");

    {
        LaufendesProgramm anderes(echt);
        ASSERT_TRUE(anderes.Läuft());
        const QMap<QString, QString> vorher = Dateiangaben(echt);

        // A start that got through would run as the first start of a new folder.
        LaufendesProgramm zweiter(verweis);

        EXPECT_FALSE(zweiter.Läuft());
        EXPECT_EQ(zweiter.Meldungen(), QStringList{Bereits});
        EXPECT_FALSE(QFileInfo::exists(nx));
        EXPECT_EQ(Dateiangaben(echt), vorher);
        anderes.Beenden();
    }

    Programmordner::Setzen(verweis);
    IntroErwarten();

    EXPECT_TRUE(Starten());

    EXPECT_EQ(dialoge->texte(), QStringList());
    EXPECT_EQ(protokoll(), QStringList{"DatenbankKonvertieren"});
    EXPECT_EQ(Stelle(Programmordner::Pfad()), Stelle(echt));
    ASSERT_TRUE(Datenbank);
    EXPECT_EQ(Datenbank->Einzelwert(QStringLiteral("SELECT Name FROM RV")), QVariant("RV Rhein"));
    EXPECT_FALSE(QFileInfo::exists(nx));
}

} // namespace
