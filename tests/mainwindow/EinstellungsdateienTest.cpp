#include "Abbruchlauf.h"
#include "Datenbank.h"
#include "Einstellungsdatei.h"
#include "Globale.h"
#include "Sqlitedateien.h"
#include "Stammdateien.h"
#include "Startsperre.h"
#include "Starttestumgebung.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QUrl>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// The program's own settings files and the addresses of its settings at a start: whatever a
// settings file is or leads to, the start goes on, tells the clerk once, and the database keeps
// its inode, its rows and this process's locks.

namespace {

struct stat Angaben(const QString& pfad)
{
    struct stat angaben = {};
    EXPECT_EQ(::lstat(QFile::encodeName(pfad).constData(), &angaben), 0) << pfad.toStdString();
    return angaben;
}

// Caps the process's data at what it holds and 512 MB more while it lives: a read without end
// fails at once instead of filling the machine's memory.
class Speichergrenze
{
public:
    Speichergrenze()
    {
        ::getrlimit(RLIMIT_DATA, &m_vorher);
        qint64 belegt = 0;
        for (const QByteArray& zeile : Dateiinhalt("/proc/self/status").split('\n'))
            if (zeile.startsWith("VmData:"))
                belegt = zeile.mid(7).trimmed().split(' ').first().toLongLong() * 1024;
        rlimit grenze = m_vorher;
        grenze.rlim_cur = std::min<rlim_t>(belegt + (512 << 20), m_vorher.rlim_max);
        EXPECT_GT(belegt, 0);
        EXPECT_EQ(::setrlimit(RLIMIT_DATA, &grenze), 0);
    }
    ~Speichergrenze() { ::setrlimit(RLIMIT_DATA, &m_vorher); }
    Speichergrenze(const Speichergrenze&) = delete;
    Speichergrenze& operator=(const Speichergrenze&) = delete;

private:
    rlimit m_vorher = {};
};

class Einstellungsdateien : public Starttestumgebung
{
protected:
    void SetUp() override
    {
        Starttestumgebung::SetUp();
        Ausführen("INSERT INTO RV (KVNr,RVNr,Name) VALUES (1,2,'RV Rhein')");
        Ausführen("INSERT INTO Vereine (VNr,Name) VALUES (3,'Drei'), (4,'Vier')");
        ini.StringValue(QStringLiteral("Reise"), QStringLiteral("Richtung"), QStringLiteral("S"));
        DateiSchreiben(Datei("Versionen.ini"), "[Handgeraete]\r\nBG=5.04\r\nZV=1.5\r\n");
    }

    // The intro, its notice confirmed where the program ini could not be read.
    void IntroBestätigen()
    {
        führer.Erwarten(QStringLiteral("frmintro"), [](QWidget* intro) {
            auto* ok = Steuerelement<QPushButton>(intro, "cmdHnwsAO2021");
            if (ok->isVisible())
                ok->click();
        });
    }

    // A start, a change and the close: the start goes on and tells `meldungen` alone, this
    // process keeps its locks throughout, and the database has its inode and every row.
    void StartenÄndernSchließen(const QStringList& meldungen)
    {
        const QString stamm = Datenbankdatei();
        const ino_t inode = Angaben(stamm).st_ino;
        IntroBestätigen();

        ASSERT_TRUE(Starten());

        EXPECT_EQ(dialoge->texte(), meldungen);
        EXPECT_TRUE(EigeneSperre(stamm + "-shm"));
        Datenbank->Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (9, 'Neun')");
        EXPECT_TRUE(EigeneSperre(stamm + "-shm"));
        EXPECT_EQ(dialoge->texte(), meldungen);
        Neustart();
        EXPECT_FALSE(Datenbank);
        EXPECT_EQ(Angaben(stamm).st_ino, inode);
        EXPECT_EQ(Abfragen("SELECT group_concat(VNr) FROM (SELECT VNr FROM Vereine ORDER BY VNr)"),
                  "3,4,9,100");
    }
};

// What the clerk reads after the reason when the file could not be read.
QString Folgen(const QString& ini)
{
    if (ini == QLatin1String("Versionen.ini"))
        return QStringLiteral(
            "\nDie Mindestversionen der Geräte darin werden nicht gelesen und nicht gespeichert.");
    return QStringLiteral(
        "\nDas Programm arbeitet ohne seine Einstellungen weiter, und was Sie einstellen, wird "
        "nicht gespeichert. Auch der Startvermerk \"Started\" wird nicht geschrieben: Bricht ein "
        "Start ab, repariert der nächste Start die Datenbank nicht.");
}

enum class Form { Verweis, FesterVerweis, Gerät, Pipe, Ordner };

struct Inifall
{
    const char* name;
    const char* ini;
    Form form;
    const char* ziel; // in the program folder, for the links
};

void PrintTo(const Inifall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

class Inidatei : public Einstellungsdateien, public ::testing::WithParamInterface<Inifall>
{
};

// Each ini as a link or a second name of the database or its index, as a device, a pipe or a
// folder: neither is opened, the clerk reads once why and what is lost, and a start, a change
// and the close leave the database whole, its locks held; the ini stays what it was.
TEST_P(Inidatei, is_refused_once_and_the_database_keeps_its_file_rows_and_locks)
{
    const Inifall& fall = GetParam();
    const QString ini = Datei(fall.ini);
    const QString ziel = fall.ziel ? Datei(fall.ziel) : QString();
    const QByteArray pfad = QFile::encodeName(ini);
    QFile::remove(ini);
    QString grund;
    switch (fall.form) {
    case Form::Verweis:
        ASSERT_TRUE(QFile::link(ziel, ini));
        grund = QStringLiteral("führt über einen Verweis oder einen zweiten Namen zur Datei "
                               "\"%1\" der Datenbank. Das Programm liest und beschreibt sie "
                               "nicht, denn das könnte die Datenbank zerstören.")
                    .arg(fall.ziel);
        break;
    case Form::FesterVerweis:
        ASSERT_EQ(::link(QFile::encodeName(ziel).constData(), pfad.constData()), 0);
        grund = QStringLiteral("führt über einen Verweis oder einen zweiten Namen zur Datei "
                               "\"%1\" der Datenbank. Das Programm liest und beschreibt sie "
                               "nicht, denn das könnte die Datenbank zerstören.")
                    .arg(fall.ziel);
        break;
    case Form::Gerät:
        ASSERT_TRUE(QFile::link("/dev/zero", ini));
        grund = QStringLiteral("ist keine gewöhnliche Datei, sondern ein Gerät. Das Programm liest "
                               "und beschreibt sie nicht.");
        break;
    case Form::Pipe:
        ASSERT_EQ(::mkfifo(pfad.constData(), 0600), 0);
        grund = QStringLiteral("ist keine gewöhnliche Datei, sondern eine Pipe. Das Programm liest "
                               "und beschreibt sie nicht.");
        break;
    case Form::Ordner:
        ASSERT_TRUE(QDir().mkdir(ini));
        grund = QStringLiteral("ist keine gewöhnliche Datei, sondern ein Ordner. Das Programm "
                               "liest und beschreibt sie nicht.");
        break;
    }
    const struct stat vorher = Angaben(ini);

    {
        const Speichergrenze grenze;
        StartenÄndernSchließen(
            {QStringLiteral("Die Einstellungsdatei \"%1\" ").arg(ini) + grund + Folgen(fall.ini)});
    }

    const struct stat nachher = Angaben(ini);
    EXPECT_EQ(nachher.st_ino, vorher.st_ino);
    EXPECT_EQ(nachher.st_mode, vorher.st_mode);
    if (fall.form == Form::Verweis) {
        EXPECT_EQ(QFile::symLinkTarget(ini), ziel);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fälle, Inidatei,
    ::testing::Values(
        Inifall{"program_ini_linked_to_the_database", "Brevolux.ini", Form::Verweis, "Stamm.mdb"},
        Inifall{"program_ini_linked_to_the_index", "Brevolux.ini", Form::Verweis, "Stamm.mdb-shm"},
        Inifall{"program_ini_a_second_name_of_the_database", "Brevolux.ini", Form::FesterVerweis,
                "Stamm.mdb"},
        Inifall{"program_ini_a_device", "Brevolux.ini", Form::Gerät, nullptr},
        Inifall{"program_ini_a_pipe", "Brevolux.ini", Form::Pipe, nullptr},
        Inifall{"program_ini_a_folder", "Brevolux.ini", Form::Ordner, nullptr},
        Inifall{"versions_ini_linked_to_the_database", "Versionen.ini", Form::Verweis, "Stamm.mdb"},
        Inifall{"versions_ini_linked_to_the_index", "Versionen.ini", Form::Verweis,
                "Stamm.mdb-shm"},
        Inifall{"versions_ini_a_second_name_of_the_database", "Versionen.ini", Form::FesterVerweis,
                "Stamm.mdb"},
        Inifall{"versions_ini_a_device", "Versionen.ini", Form::Gerät, nullptr},
        Inifall{"versions_ini_a_pipe", "Versionen.ini", Form::Pipe, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The update server's address naming the database or its index as a file: refused once with
// the address and the key before anything opens it, no online check, the locks kept.
TEST_F(Einstellungsdateien, an_update_server_naming_a_file_of_the_database_is_refused_once)
{
    const QString ordnerUrl = QUrl::fromLocalFile(ordner.path()).toString();
    for (const QString datei : {"/Stamm.mdb?", "/Stamm.mdb-shm#"}) {
        SCOPED_TRACE(datei.toStdString());
        dialoge->meldungen.clear();
        Ausführen("DELETE FROM Vereine WHERE VNr=9");
        ini.StringValue("Brevolux", "UpdateServer", ordnerUrl + datei);

        StartenÄndernSchließen({Stammdateien::Adressabweisung(
            ordnerUrl + datei + "/brevolux32.version", "Brevolux", "UpdateServer")});
    }
}

// A settings file that fails while a transaction is open is told once the transaction has
// ended, not while it holds the database.
TEST_F(Einstellungsdateien, a_failure_inside_a_transaction_is_told_after_it)
{
    IntroBestätigen();
    ASSERT_TRUE(Starten());
    ASSERT_TRUE(QFile::remove(Datei("Versionen.ini")));
    ASSERT_TRUE(QDir().mkdir(Datei("Versionen.ini")));
    dialoge->meldungen.clear();

    {
        Transaktion transaktion(*Datenbank);
        Datenbank->Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (9, 'Neun')");
        EXPECT_EQ(VersionenIni.StringValue("Handgeraete", "BG"), QString());
        transaktion.Bestätigen();
    }
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
    QCoreApplication::processEvents();
    VersionenIni.StringValue("Handgeraete", "BG", "5.04");

    EXPECT_EQ(dialoge->texte(),
              QStringList{QStringLiteral("Die Einstellungsdatei \"%1\" ist keine gewöhnliche "
                                         "Datei, sondern ein Ordner. Das Programm liest und "
                                         "beschreibt sie nicht.")
                              .arg(Datei("Versionen.ini")) +
                          Folgen("Versionen.ini")});
}

// The name of the start lock, as the check knows it.
TEST_F(Einstellungsdateien, the_start_lock_is_a_file_of_the_program)
{
    const Stammdateien::Schutz schutz = Stammdateien::Schutzart(Datei(Startsperre::Dateiname));
    EXPECT_EQ(schutz.art, Stammdateien::Art::Programm);
    EXPECT_EQ(schutz.datei, Startsperre::Dateiname);
}

// A start killed before each rename in the program folder (each save of the settings puts its
// new file in the ini's place so): the two starts after it go on, and then no file that a save
// of the settings passed through is left beside the ini, which holds what a start writes.
TEST_F(Abbruchlauf, a_start_killed_before_each_rename_leaves_no_file_of_a_save_of_the_settings)
{
    const QMap<QString, QByteArray> anfang = Ordnerstand();
    int getötet = 0;
    for (int schritt = 1;; ++schritt) {
        SCOPED_TRACE(schritt);
        Hinlegen(anfang);
        if (!StartlaufAusführen(Programmordner::Pfad(), schritt, false, Abbruchstelle::Umbenennen)
                 .getötet)
            break;
        ++getötet;

        for (int start = 1; start <= 2; ++start)
            EXPECT_EQ(StartlaufAusführen(Programmordner::Pfad()).weiter, true) << start;

        QStringList übrig;
        for (const QString& name : ordnerinhalt())
            for (const QString datei : {"Brevolux.ini", "Versionen.ini"})
                if (name.startsWith(datei, Qt::CaseInsensitive) && name != datei)
                    übrig.append(name);
        EXPECT_EQ(übrig, QStringList());
        EXPECT_EQ(ini.StringValue("Brevolux", "Started"), "True");
    }
    EXPECT_GE(getötet, 2);
}

} // namespace
