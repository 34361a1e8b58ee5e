// Runs the program's start in a process of its own, as a test needs it when the start is to be
// killed or to run as another user: startlauf <ordner> [<schritt> [<stelle> [<befehl>]]]. The
// start runs on the program folder <ordner> offscreen, the intro's wait cut to nothing. Every
// message box is answered (a question with No) and its text written to standard output, a zero
// byte after each, and at the end "weiter" or "beendet". With <schritt>, the process kills
// itself at that step of the start check (the test point "Startprüfung"), a message box
// counting as a step that the kill comes in the middle of; with <stelle> "schreiben", at that
// write of SQLite into the folder's "Stamm.mdb" instead, with "begleiter" at that write into
// its journal or log ("Stamm.mdb-journal", "Stamm.mdb-wal"), before the write is made, with
// "austausch" at that step of the restore's exchange (the test point "Datensicherung ersetzt",
// no message box counting), the file taken as it lies, not opened first; with "umbenennen",
// "entfernen" or "kuerzen" before that rename, unlink or truncation of a file in the program
// folder, whoever makes it (the program, SQLite, Qt's saving of the settings), each kind
// counted on its own; with "festschreiben" before that sync (fsync, fdatasync) of a file in the
// program folder or of the folder itself, its name written out first, a byte 2 before it ("."
// for the folder). With ":<unterordner>" after one of these four, such acts are counted in that
// folder of the program folder and in the folders below it instead ("umbenennen:Sicher"). With
// "volumen", at each volume the backup begins and each piece of the saved file it reads to write
// it (the test points "Datensicherung Volumen" and "Datensicherung lesen"), no message box
// counting. With "schreiben" and the four acts, the count of steps at the end of each
// rewrite of the file in place is written out as well, a byte 1 before the number. A run that
// ends (not "Laufen") writes the count of all its steps before its last word, a byte 3 before it.
// With <befehl>, that command runs instead of the start, and the writes are those of the command:
// "mnuReparieren" and "mnuReorg" on the database of a running program that the command has
// closed; "Sichern", the backup into the folder "Sicher"; "Zurueckholen", the restore from
// there, both questions answered with Yes; "Schliessen", the program's opening of the database,
// one change ("gespeichert" written once it is committed) and the close; "Laufen", the start,
// after which the program runs ("läuft" written) until its standard input ends, then closes.
// "Laufen" with <stelle> "halt:<point>": the start stops at the first pass of that test point
// (Testeingriffe.h), writes "angehalten" and goes on once a line arrives on its standard input.
// On a first start (the start, and "Laufen") the intro's notice is confirmed as a clerk does.
// The association and communication dialogs are never shown (no one would answer them): a first
// start, or one whose database lost its association record, would wait for them.

#include "Datenbank.h"
#include "Datenbankpflege.h"
#include "Datensicherung.h"
#include "FRMMAIN.h"
#include "Globale.h"
#include "MsgBox.h"
#include "Programmordner.h"
#include "Sqliteschreiben.h"
#include "Startaufrufe.h"
#include "Testeingriffe.h"
#include "Wechsellaufwerk.h"
#include "Zeitdienst.h"
#include "frmintro.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int schritte = 0;
int abbruchschritt = 0;
bool jaSagen = false;     // questions are answered with Yes
bool kastenZählen = true; // a message box counts as a step

void Schritt()
{
    if (++schritte == abbruchschritt)
        ::kill(::getpid(), SIGKILL);
}

// The path of the folder `pfad` as the system resolves it; for one not made yet (a first
// start), its parent's and its own name. Empty when neither is there.
QByteArray Echtpfad(const QString& pfad)
{
    const QFileInfo info(pfad);
    if (info.exists())
        return QFile::encodeName(info.canonicalFilePath());
    const QString oben = QFileInfo(info.absolutePath()).canonicalFilePath();
    return oben.isEmpty() ? QByteArray() : QFile::encodeName(QDir(oben).filePath(info.fileName()));
}

// The writes of SQLite counted through its own table of system calls: those into "Stamm.mdb"
// (its inode: the file is written in place), or those into its journal and its log (by name:
// each change makes its journal anew).
struct stat stamm = {};
QByteArray journal;
QByteArray protokoll;

bool Begleiter(int datei)
{
    char pfad[PATH_MAX];
    const std::string verweis = "/proc/self/fd/" + std::to_string(datei);
    const ssize_t länge = ::readlink(verweis.c_str(), pfad, sizeof pfad);
    if (länge <= 0)
        return false;
    const QByteArray name(pfad, länge);
    return name == journal || name == protokoll;
}

void Gezählt(int datei)
{
    struct stat angaben = {};
    if (journal.isEmpty() ? ::fstat(datei, &angaben) == 0 && angaben.st_dev == stamm.st_dev &&
                                angaben.st_ino == stamm.st_ino
                          : Begleiter(datei))
        Schritt();
}

// `begleiter`: the writes into the journal and the log of the file, else those into the file.
void SchreibenZählen(const QString& datei, bool begleiter)
{
    ::stat(QFile::encodeName(datei).constData(), &stamm);
    if (begleiter) {
        const QByteArray pfad = Echtpfad(QFileInfo(datei).path()) + '/' +
                                QFile::encodeName(QFileInfo(datei).fileName());
        journal = pfad + "-journal";
        protokoll = pfad + "-wal";
    }
    SqliteSchreibenBeobachten(&Gezählt);
}

// The renames, unlinks, truncations and syncs of files in the program folder, counted where the
// process makes them: these stand in for the C library's own, and hand each call on to it.
enum class Dateiakt { Keiner, Umbenennen, Entfernen, Kürzen, Festschreiben };
Dateiakt gezählterAkt = Dateiakt::Keiner;
char ordner[PATH_MAX] = {};
bool unterhalb = false; // the folders below `ordner` count too

// Whether the folder `echt` (resolved) is the one whose acts count.
bool Gezählter(const char* echt)
{
    const size_t länge = std::strlen(ordner);
    return std::strcmp(echt, ordner) == 0 ||
           (unterhalb && std::strncmp(echt, ordner, länge) == 0 && echt[länge] == '/');
}

// Whether the file `pfad` (relative to the folder `basis`, or to the working folder) lies in the
// program folder. Plain system calls only: Qt may be in the middle of the call.
bool ImOrdner(int basis, const char* pfad)
{
    if (!pfad || !ordner[0])
        return false;
    char voll[PATH_MAX];
    if (pfad[0] == '/') {
        std::snprintf(voll, sizeof voll, "%s", pfad);
    } else {
        char anfang[PATH_MAX];
        ssize_t länge = -1;
        if (basis == AT_FDCWD) {
            if (::getcwd(anfang, sizeof anfang))
                länge = static_cast<ssize_t>(std::strlen(anfang));
        } else {
            const std::string verweis = "/proc/self/fd/" + std::to_string(basis);
            länge = ::readlink(verweis.c_str(), anfang, sizeof anfang - 1);
        }
        if (länge < 0)
            return false;
        anfang[länge] = '\0';
        std::snprintf(voll, sizeof voll, "%s/%s", anfang, pfad);
    }
    char* schrägstrich = std::strrchr(voll, '/');
    if (!schrägstrich)
        return false;
    *schrägstrich = '\0';
    char echt[PATH_MAX];
    return ::realpath(voll[0] ? voll : "/", echt) && Gezählter(echt);
}

void AktZählen(Dateiakt akt, int basis, const char* pfad)
{
    if (akt == gezählterAkt && ImOrdner(basis, pfad))
        Schritt();
}

void Ausgeben(const QString& text);

// The folder itself counts too: SQLite syncs it after it made a journal there. A sync the
// process is killed before is named first.
void AktZählen(Dateiakt akt, int datei)
{
    if (akt != gezählterAkt)
        return;
    char pfad[PATH_MAX];
    const std::string verweis = "/proc/self/fd/" + std::to_string(datei);
    const ssize_t länge = ::readlink(verweis.c_str(), pfad, sizeof pfad - 1);
    if (länge <= 0)
        return;
    pfad[länge] = '\0';
    const bool ordnerSelbst = std::strcmp(pfad, ordner) == 0;
    struct stat angaben = {};
    const bool ordnerDarunter =
        !ordnerSelbst && Gezählter(pfad) && ::stat(pfad, &angaben) == 0 && S_ISDIR(angaben.st_mode);
    if (!ordnerSelbst && !ordnerDarunter && !ImOrdner(AT_FDCWD, pfad))
        return;
    if (akt == Dateiakt::Festschreiben && schritte + 1 == abbruchschritt)
        Ausgeben(QStringLiteral("\2") + (ordnerSelbst
                                             ? QStringLiteral(".")
                                             : QFileInfo(QFile::decodeName(pfad)).fileName()));
    Schritt();
}

template <typename Funktion> Funktion Echt(const char* name)
{
    return reinterpret_cast<Funktion>(::dlsym(RTLD_NEXT, name));
}

void Ausgeben(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()) + 1, stdout);
    std::fflush(stdout);
}

// What the backup window would show: nothing here.
struct Ohneanzeige : Datensicherung::Sicherungsanzeige
{
    void Fortschritt(int) override {}
    void Status(const QString&) override {}
    void Volumenzahl(int) override {}
};

// Writes out the count of steps at the end of each rewrite of the file in place, a byte 1
// before it.
void UmschreibenMelden()
{
    Testeingriffe::Setzen([](const QString& stelle, const QString&) {
        if (stelle == QStringLiteral("Umschreiben geschrieben"))
            Ausgeben(QStringLiteral("\1%1").arg(schritte));
    });
}

// Counts the writes into the file (or, `begleiter`, into its journal and log); with the writes
// into the file, UmschreibenMelden.
void SchreibstellenZählen(bool begleiter)
{
    SchreibenZählen(Programmordner::Datenbankdatei(), begleiter);
    if (!begleiter)
        UmschreibenMelden();
}

// The command `befehl` on the folder's database, the writes counted from its start (`zählen`),
// or the steps of the restore's exchange (`austausch`).
void BefehlAusführen(const QString& befehl, bool zählen, bool begleiter, bool austausch)
{
    ProgrammIni.File(Programmordner::VorhandeneDatei(QStringLiteral("Brevolux.ini")));
    const QString sicher = Programmordner::Datei(QStringLiteral("Sicher"));
    Ordnerlaufwerk laufwerk;
    Ohneanzeige anzeige;
    if (befehl == QLatin1String("Schliessen")) {
        if (zählen)
            SchreibstellenZählen(begleiter);
        StammdatenbankÖffnen();
        Datenbank->Ausführen(QStringLiteral("INSERT INTO Vereine (VNr,Name) VALUES (9,'Neun')"));
        Ausgeben(QStringLiteral("gespeichert"));
        Datenbank.reset();
        return;
    }
    // The steps of the exchange, with the file as it lies (a journal or log a run left beside
    // it among it, as at a restore offered by the start).
    if (austausch) {
        kastenZählen = false;
        Testeingriffe::Setzen([](const QString& stelle, const QString&) {
            if (stelle == QStringLiteral("Datensicherung ersetzt"))
                Schritt();
        });
    } else {
        // Opened and closed as the command closes it first: the writes counted are the
        // command's own.
        StammdatenbankÖffnen();
        Datenbank.reset();
        if (zählen)
            SchreibstellenZählen(begleiter);
        else if (gezählterAkt != Dateiakt::Keiner)
            UmschreibenMelden();
    }
    if (befehl == QLatin1String("mnuReparieren")) {
        mnuReparieren_Click();
    } else if (befehl == QLatin1String("mnuReorg")) {
        mnuReorg_Click();
    } else if (befehl == QLatin1String("Sichern")) {
        Datensicherung::Sicherungswahl wahl{false, true, sicher};
        Datensicherung::DatenSichern(wahl, laufwerk, anzeige);
    } else {
        jaSagen = true;
        Datensicherung::DatenZurueckholen({true, sicher}, laufwerk, anzeige);
    }
    Datenbank.reset();
}

class Antwortende : public Dialogdienst
{
public:
    int MsgBox(const QString& text, int stil, const QString&) override
    {
        if (kastenZählen)
            Schritt();
        Ausgeben(text);
        if ((stil & 7) == vbOKOnly)
            return vbOK;
        return jaSagen && (stil & 7) == vbYesNo ? vbYes : vbNo;
    }
    QString InputBox(const QString&, const QString&, const QString&) override { return {}; }
    QString DateiWählen(const Dateiwahl&) override { return {}; }
};

} // namespace

extern "C" {

int rename(const char* alt, const char* neu) noexcept
{
    AktZählen(Dateiakt::Umbenennen, AT_FDCWD, alt);
    return Echt<int (*)(const char*, const char*)>("rename")(alt, neu);
}

int renameat(int altbasis, const char* alt, int neubasis, const char* neu) noexcept
{
    AktZählen(Dateiakt::Umbenennen, altbasis, alt);
    return Echt<int (*)(int, const char*, int, const char*)>("renameat")(altbasis, alt, neubasis,
                                                                         neu);
}

int renameat2(int altbasis, const char* alt, int neubasis, const char* neu,
              unsigned int art) noexcept
{
    AktZählen(Dateiakt::Umbenennen, altbasis, alt);
    return Echt<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2")(
        altbasis, alt, neubasis, neu, art);
}

int unlink(const char* pfad) noexcept
{
    AktZählen(Dateiakt::Entfernen, AT_FDCWD, pfad);
    return Echt<int (*)(const char*)>("unlink")(pfad);
}

int unlinkat(int basis, const char* pfad, int art) noexcept
{
    AktZählen(Dateiakt::Entfernen, basis, pfad);
    return Echt<int (*)(int, const char*, int)>("unlinkat")(basis, pfad, art);
}

int remove(const char* pfad) noexcept
{
    AktZählen(Dateiakt::Entfernen, AT_FDCWD, pfad);
    return Echt<int (*)(const char*)>("remove")(pfad);
}

int truncate(const char* pfad, off_t länge) noexcept
{
    AktZählen(Dateiakt::Kürzen, AT_FDCWD, pfad);
    return Echt<int (*)(const char*, off_t)>("truncate")(pfad, länge);
}

int truncate64(const char* pfad, off64_t länge) noexcept
{
    AktZählen(Dateiakt::Kürzen, AT_FDCWD, pfad);
    return Echt<int (*)(const char*, off64_t)>("truncate64")(pfad, länge);
}

int ftruncate(int datei, off_t länge) noexcept
{
    AktZählen(Dateiakt::Kürzen, datei);
    return Echt<int (*)(int, off_t)>("ftruncate")(datei, länge);
}

int ftruncate64(int datei, off64_t länge) noexcept
{
    AktZählen(Dateiakt::Kürzen, datei);
    return Echt<int (*)(int, off64_t)>("ftruncate64")(datei, länge);
}

int fsync(int datei)
{
    AktZählen(Dateiakt::Festschreiben, datei);
    return Echt<int (*)(int)>("fsync")(datei);
}

int fdatasync(int datei)
{
    AktZählen(Dateiakt::Festschreiben, datei);
    return Echt<int (*)(int)>("fdatasync")(datei);
}

} // extern "C"

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Programmordner::Setzen(QString::fromLocal8Bit(argv[1]));
    abbruchschritt = argc > 2 ? std::atoi(argv[2]) : 0;
    const bool schreiben = argc > 3 && std::strcmp(argv[3], "schreiben") == 0;
    const bool begleiter = argc > 3 && std::strcmp(argv[3], "begleiter") == 0;
    const bool austausch = argc > 3 && std::strcmp(argv[3], "austausch") == 0;
    const QString stelle = argc > 3 ? QString::fromUtf8(argv[3]) : QString();
    for (const auto& [name, akt] :
         {std::pair{"umbenennen", Dateiakt::Umbenennen},
          std::pair{"entfernen", Dateiakt::Entfernen}, std::pair{"kuerzen", Dateiakt::Kürzen},
          std::pair{"festschreiben", Dateiakt::Festschreiben}})
        if (stelle.section(QLatin1Char(':'), 0, 0) == QLatin1String(name)) {
            kastenZählen = false;
            gezählterAkt = akt;
            const QString unterordner = stelle.section(QLatin1Char(':'), 1);
            unterhalb = !unterordner.isEmpty();
            const QString programmordner = QString::fromLocal8Bit(argv[1]);
            const QByteArray echt =
                Echtpfad(unterhalb ? QDir(programmordner).filePath(unterordner) : programmordner);
            if (echt.isEmpty() || echt.size() >= PATH_MAX)
                return 2;
            std::memcpy(ordner, echt.constData(), static_cast<size_t>(echt.size()) + 1);
        }
    if (stelle == QLatin1String("volumen")) {
        kastenZählen = false;
        Testeingriffe::Setzen([](const QString& punkt, const QString&) {
            if (punkt == QStringLiteral("Datensicherung Volumen") ||
                punkt == QStringLiteral("Datensicherung lesen"))
                Schritt();
        });
    }
    DialogdienstSetzen(std::make_shared<Antwortende>());
    Zeitdienst::WartefaktorSetzen(0.0);
    const bool laufen = argc > 4 && std::strcmp(argv[4], "Laufen") == 0;
    Startaufruf.frmRV = [] {};
    Startaufruf.frmKommunikation = [] {};
    QTimer hinweis;
    if (laufen || (argc <= 4 && !QFileInfo::exists(Programmordner::Datenbankdatei()))) {
        QObject::connect(&hinweis, &QTimer::timeout, [] {
            auto* intro = qobject_cast<frmintro*>(QApplication::activeModalWidget());
            if (intro && intro->cmdHnwsAO2021->isVisible())
                intro->cmdHnwsAO2021->click();
        });
        hinweis.start(10);
    }
    if (laufen) {
        if (std::strncmp(argv[3], "halt:", 5) == 0) {
            static const QString halt = QString::fromUtf8(argv[3] + 5);
            Testeingriffe::Setzen([](const QString& stelle, const QString&) {
                static bool angehalten = false;
                if (stelle != halt || angehalten)
                    return;
                angehalten = true;
                Ausgeben(QStringLiteral("angehalten"));
                char zeile[64];
                if (!std::fgets(zeile, sizeof zeile, stdin))
                    std::exit(3);
            });
        }
        FRMMAIN hauptfenster;
        const bool weiter = hauptfenster.Form_Load();
        Ausgeben(weiter ? QStringLiteral("läuft") : QStringLiteral("beendet"));
        char rest[64];
        while (weiter && std::fread(rest, 1, sizeof rest, stdin) > 0) {
        }
        if (weiter)
            hauptfenster.close();
        std::fputs("weiter", stdout);
        return 0;
    }
    if (argc > 4) {
        BefehlAusführen(QString::fromUtf8(argv[4]), schreiben || begleiter, begleiter, austausch);
        Ausgeben(QStringLiteral("\3%1").arg(schritte));
        std::fputs("weiter", stdout);
        return 0;
    }
    if (schreiben || begleiter)
        SchreibstellenZählen(begleiter);
    else if (gezählterAkt != Dateiakt::Keiner)
        UmschreibenMelden();
    else
        Testeingriffe::Setzen([](const QString& stelle, const QString&) {
            if (stelle == QStringLiteral("Startprüfung"))
                Schritt();
        });
    bool weiter = false;
    {
        FRMMAIN hauptfenster;
        weiter = hauptfenster.Form_Load();
        // The shutdown puts the database to rest, as the program's end does.
        if (weiter)
            hauptfenster.close();
    }
    Ausgeben(QStringLiteral("\3%1").arg(schritte));
    std::fputs(weiter ? "weiter" : "beendet", stdout);
    return 0;
}
