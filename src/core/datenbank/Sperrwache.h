#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <sys/types.h>

// Whether this process still holds SQLite's locks on a database file in the log mode: the shared
// lock on the file's reader bytes and the lock on byte 128 of the log's index ("-shm") that tells
// every other connection that the index is in use. A process gives up all its locks on a file as
// soon as it closes any descriptor of that file, whatever opened it; another program that then
// connects takes the index for its own and starts it afresh (cut short) under this process's
// mapping of it, and the next commit dies of SIGBUS or writes beside the other program.
//
// Looks only at this process's own descriptors of the two files and the locks the system lists
// for each of them (/proc/self/fdinfo), each read in one piece: nothing there depends on other
// processes, device or process numbers, and it opens neither file. A loss counts only when a
// second look confirms it; it stays lost for the rest of the run, since SQLite takes the locks
// only when it opens the files. A look that cannot read the system's view (too many open files
// at that moment) lets the change through, said on stderr, and the next change looks again.
class Sperrwache
{
public:
    // Call once the connection holds its locks (after its first read in the log mode).
    // `datenbankpfad` is the name the program opened the file by, for the clerk; `sqlitename`
    // the name SQLite gives the file (sqlite3_db_filename), after which it names the index: the
    // file a link leads to, where SQLite keeps the index. Where the system does not show the
    // locks then, the watch cannot tell and lets every change through; that is said once a run
    // on stderr and in a notice for the clerk (HinweisAbholen).
    Sperrwache(const QString& datenbankpfad, const QString& sqlitename);
    ~Sperrwache();
    Sperrwache(const Sperrwache&) = delete;
    Sperrwache& operator=(const Sperrwache&) = delete;

    // "" while the process holds both locks; else the name of the file ("Stamm.mdb-shm", as
    // SQLite names it) whose lock is gone, or that another file has replaced.
    QString Verloren();

    // The notice for the clerk that the watch cannot tell a loss, once a run, taken by the call;
    // "" when none waits. The database layer shows nothing on the clerk's screen: the layer of
    // the windows fetches the notice and shows it outside any transaction. `empfänger` (null:
    // none) is called, on the thread of the connection, as soon as a notice waits, which may be
    // inside a transaction.
    static QString HinweisAbholen();
    static void HinweisempfängerSetzen(std::function<void()> empfänger);

    // Whether the lock lines of one descriptor (as /proc/self/fdinfo shows them, "lock:\t1:
    // POSIX  ADVISORY  READ 4711 fe:00:1234 128 128") hold a granted POSIX lock over `byte`.
    static bool Sperrt(const QByteArray& fdinfo, off_t byte);

private:
    enum class Stand { Gehalten, Fehlt, Ersetzt, Unbekannt };
    // One of this process's own descriptors of a file, with the system's view of it
    // (/proc/self/fdinfo/<nummer>, opened once and read afresh from its start each time).
    struct Deskriptor
    {
        int nummer = -1;
        int angaben = -1;
    };
    struct Gesperrt
    {
        QString pfad;
        QByteArray systempfad;
        off_t byte = 0; // a byte that the lock covers
        QList<Deskriptor> deskriptoren;
    };
    // False when the list of descriptors cannot be read.
    bool Suchen(Gesperrt& datei, dev_t gerät, ino_t knoten);
    static void Schließen(Gesperrt& datei);
    Stand Ansehen(Gesperrt& datei, bool neuSuchen);
    // One look at both files; the first that is not held, with its state.
    Stand Ansehen(bool neuSuchen, QString& datei);
    // The first look that could read the system's view tells whether it shows the locks.
    void Erstmals(Stand stand, const QString& datei);
    // A look that could not read the view, at a passing shortage.
    void Unlesbar(const QString& datei);
    // Every change goes through from now on; `systemfehler` only for the log.
    void Blind(const QString& warum, const QString& systemfehler = {});

    QString m_datenbankpfad; // for the clerk
    Gesperrt m_datei;
    Gesperrt m_index;
    bool m_bestätigt = false; // the system has shown the locks once
    bool m_blind = false;     // the system does not show the locks: every change goes through
    bool m_neuSuchen = false; // after a look that could not read the view
    bool m_unlesbar = false;  // said on stderr, until a look reads the view again
    int m_fehler = 0;         // the system's error of the last look that could not read it
    QString m_verloren;       // once lost, for the rest of the run
    QByteArray m_puffer;      // the memory kept from one look to the next
};
