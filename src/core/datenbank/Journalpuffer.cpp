#include "Journalpuffer.h"

#include "Dateischicht.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <sqlite3.h>
#include <vector>

namespace {

sqlite3_vfs schicht;
sqlite3_vfs* unten = nullptr;

// Below SQLite's own limit of one write (128 KB).
constexpr int pufferlänge = 64 * 1024;

// What waits of a file's writes: bytes that follow each other from `anfang` on.
struct Puffer
{
    sqlite3_int64 anfang = 0;
    int menge = 0;
    char bytes[pufferlänge];
};

// A file of the layer: SQLite's own file right behind it.
struct Datei
{
    sqlite3_file basis;
    const sqlite3_io_methods* echt;
    const char* name;  // of a database file, as SQLite gave it, to find it by its journal
    Datei* journal;    // of a database file: its journal, while that is open and gathers
    Datei* hauptdatei; // of a journal that gathers: its database file
    // What waits: of a journal that gathers, its appends; of a database file, its pages
    // written while its journal gathers.
    Puffer* puffer;
    bool istJournal;
    sqlite3_int64 ende; // of a journal that gathers: where its bytes end, as far as known
};

// The database files open through the layer, for their journals to find them.
std::mutex registersperre;
std::vector<Datei*> hauptdateien;

sqlite3_file* Echt(sqlite3_file* datei)
{
    return Dateischicht::Darunter<Datei>(datei);
}

Datei* Hülle(sqlite3_file* datei)
{
    return reinterpret_cast<Datei*>(datei);
}

const sqlite3_io_methods* Methoden(sqlite3_file* datei)
{
    return Hülle(datei)->echt;
}

// Writes what waits of `datei` (none where it holds nothing back).
int Ausgeben(Datei* datei)
{
    if (!datei || !datei->puffer || datei->puffer->menge == 0)
        return SQLITE_OK;
    Puffer& puffer = *datei->puffer;
    const int menge = puffer.menge;
    puffer.menge = 0;
    return datei->echt->xWrite(Echt(&datei->basis), puffer.bytes, menge, puffer.anfang);
}

// What waits of the database file goes out, after what waits of its journal: a page goes into
// the file only after what the journal holds of it, as SQLite wrote them.
int SeitenAusgeben(Datei* hauptdatei)
{
    if (!hauptdatei || !hauptdatei->puffer || hauptdatei->puffer->menge == 0)
        return SQLITE_OK;
    if (const int ergebnis = Ausgeben(hauptdatei->journal); ergebnis != SQLITE_OK)
        return ergebnis;
    return Ausgeben(hauptdatei);
}

// Before a call on `datei` other than a read or a write: what it and the other file of its
// connection hold back goes out, the journal's first.
int Vorher(sqlite3_file* datei)
{
    Datei* hülle = Hülle(datei);
    Datei* hauptdatei = hülle->istJournal ? hülle->hauptdatei : hülle;
    Datei* journal = hülle->istJournal ? hülle : hülle->journal;
    if (const int ergebnis = Ausgeben(journal); ergebnis != SQLITE_OK)
        return ergebnis;
    return Ausgeben(hauptdatei);
}

// Gathers the write in the file's waiting bytes where it follows them; else what waits goes out
// (`ausgeben`) and the write begins them anew.
template <typename Ausgabe>
int Sammeln(Datei* hülle, const void* bytes, int menge, sqlite3_int64 stelle, Ausgabe ausgeben)
{
    Puffer* puffer = hülle->puffer;
    if (puffer->menge > 0 && stelle == puffer->anfang + puffer->menge &&
        puffer->menge + menge <= pufferlänge) {
        std::memcpy(puffer->bytes + puffer->menge, bytes, static_cast<size_t>(menge));
        puffer->menge += menge;
        return SQLITE_OK;
    }
    if (const int ergebnis = ausgeben(); ergebnis != SQLITE_OK)
        return ergebnis;
    if (menge > pufferlänge)
        return hülle->echt->xWrite(Echt(&hülle->basis), bytes, menge, stelle);
    std::memcpy(puffer->bytes, bytes, static_cast<size_t>(menge));
    puffer->anfang = stelle;
    puffer->menge = menge;
    return SQLITE_OK;
}

int Schreiben(sqlite3_file* datei, const void* bytes, int menge, sqlite3_int64 stelle)
{
    Datei* hülle = Hülle(datei);
    if (hülle->istJournal) {
        // The pages that wait go into the file before the journal changes what it holds (its
        // header, which ends a transaction): only its appends may pass them.
        if (stelle < hülle->ende)
            if (const int ergebnis = SeitenAusgeben(hülle->hauptdatei); ergebnis != SQLITE_OK)
                return ergebnis;
        hülle->ende = std::max(hülle->ende, stelle + menge);
        return Sammeln(hülle, bytes, menge, stelle, [hülle] { return Ausgeben(hülle); });
    } else if (hülle->journal) {
        if (!hülle->puffer)
            hülle->puffer = new (std::nothrow) Puffer;
        if (hülle->puffer)
            return Sammeln(hülle, bytes, menge, stelle, [hülle] { return SeitenAusgeben(hülle); });
    }
    if (const int ergebnis = Vorher(datei); ergebnis != SQLITE_OK)
        return ergebnis;
    return Methoden(datei)->xWrite(Echt(datei), bytes, menge, stelle);
}

int Lesen(sqlite3_file* datei, void* bytes, int menge, sqlite3_int64 stelle)
{
    // A journal is read back only as it lies in the file; a page of the database file as it
    // was last written. A read of the database file leaves the journal's appends waiting.
    Datei* hülle = Hülle(datei);
    const Puffer* puffer = hülle->puffer;
    const bool überdeckt =
        puffer && stelle < puffer->anfang + puffer->menge && puffer->anfang < stelle + menge;
    const int ergebnis = hülle->istJournal ? Vorher(datei)
                         : überdeckt       ? SeitenAusgeben(hülle)
                                           : SQLITE_OK;
    if (ergebnis != SQLITE_OK)
        return ergebnis;
    return Methoden(datei)->xRead(Echt(datei), bytes, menge, stelle);
}

int Schließen(sqlite3_file* datei)
{
    Datei* hülle = Hülle(datei);
    const int ausgegeben = Vorher(datei);
    {
        const std::lock_guard sperre(registersperre);
        if (hülle->hauptdatei)
            hülle->hauptdatei->journal = nullptr;
        if (hülle->journal)
            hülle->journal->hauptdatei = nullptr;
        std::erase(hauptdateien, hülle);
    }
    delete hülle->puffer;
    hülle->puffer = nullptr;
    const int ergebnis = Methoden(datei)->xClose(Echt(datei));
    return ausgegeben != SQLITE_OK ? ausgegeben : ergebnis;
}

int Größe(sqlite3_file* datei, sqlite3_int64* länge)
{
    if (const int ergebnis = Vorher(datei); ergebnis != SQLITE_OK)
        return ergebnis;
    return Methoden(datei)->xFileSize(Echt(datei), länge);
}

// The other calls: what waits goes out first where they change or ask anything of the files.
int Kürzen(sqlite3_file* d, sqlite3_int64 n)
{
    const int e = Vorher(d);
    return e != SQLITE_OK ? e : Methoden(d)->xTruncate(Echt(d), n);
}
int Sichern(sqlite3_file* d, int f)
{
    const int e = Vorher(d);
    return e != SQLITE_OK ? e : Methoden(d)->xSync(Echt(d), f);
}
int Sperren(sqlite3_file* d, int s)
{
    const int e = Vorher(d);
    return e != SQLITE_OK ? e : Methoden(d)->xLock(Echt(d), s);
}
int Entsperren(sqlite3_file* d, int s)
{
    const int e = Vorher(d);
    return e != SQLITE_OK ? e : Methoden(d)->xUnlock(Echt(d), s);
}
int Vorbehalten(sqlite3_file* d, int* r)
{
    return Methoden(d)->xCheckReservedLock(Echt(d), r);
}
int Steuern(sqlite3_file* d, int op, void* a)
{
    const int e = Vorher(d);
    return e != SQLITE_OK ? e : Methoden(d)->xFileControl(Echt(d), op, a);
}
int Sektor(sqlite3_file* d)
{
    return Methoden(d)->xSectorSize(Echt(d));
}
int Eigenschaften(sqlite3_file* d)
{
    return Methoden(d)->xDeviceCharacteristics(Echt(d));
}
int IndexAbbilden(sqlite3_file* d, int i, int n, int s, void volatile** p)
{
    const int e = Vorher(d);
    return e != SQLITE_OK ? e : Methoden(d)->xShmMap(Echt(d), i, n, s, p);
}
int IndexSperren(sqlite3_file* d, int o, int n, int f)
{
    const int e = Vorher(d);
    return e != SQLITE_OK ? e : Methoden(d)->xShmLock(Echt(d), o, n, f);
}
void IndexSchranke(sqlite3_file* d)
{
    Vorher(d);
    Methoden(d)->xShmBarrier(Echt(d));
}
int IndexFreigeben(sqlite3_file* d, int l)
{
    const int e = Vorher(d);
    return e != SQLITE_OK ? e : Methoden(d)->xShmUnmap(Echt(d), l);
}
// A layer below without mappings hands out none.
int Holen(sqlite3_file* d, sqlite3_int64 stelle, int menge, void** p)
{
    *p = nullptr;
    if (const int e = Vorher(d); e != SQLITE_OK)
        return e;
    return Methoden(d)->iVersion < 3 ? SQLITE_OK : Methoden(d)->xFetch(Echt(d), stelle, menge, p);
}
int Zurückgeben(sqlite3_file* d, sqlite3_int64 stelle, void* p)
{
    return Methoden(d)->iVersion < 3 ? SQLITE_OK : Methoden(d)->xUnfetch(Echt(d), stelle, p);
}

const sqlite3_io_methods methoden = {3,
                                     Schließen,
                                     Lesen,
                                     Schreiben,
                                     Kürzen,
                                     Sichern,
                                     Größe,
                                     Sperren,
                                     Entsperren,
                                     Vorbehalten,
                                     Steuern,
                                     Sektor,
                                     Eigenschaften,
                                     IndexAbbilden,
                                     IndexSperren,
                                     IndexSchranke,
                                     IndexFreigeben,
                                     Holen,
                                     Zurückgeben};

// A journal gathers once it has found the database file of its own connection: SQLite names
// the journal within the same piece of memory as that file, so that
// sqlite3_filename_database gives that file's very name (another connection to the same file
// has its own). Where it finds none, or no memory is left, it writes as SQLite's own layer.
void Anschließen(Datei* hülle, const char* name)
{
    const char* hauptname = sqlite3_filename_database(name);
    const std::lock_guard sperre(registersperre);
    for (Datei* hauptdatei : hauptdateien) {
        if (hauptdatei->name != hauptname || hauptdatei->journal)
            continue;
        hülle->puffer = new (std::nothrow) Puffer;
        if (!hülle->puffer)
            return;
        sqlite3_int64 länge = 0;
        if (hülle->echt->xFileSize(Echt(&hülle->basis), &länge) != SQLITE_OK) {
            delete hülle->puffer;
            hülle->puffer = nullptr;
            return;
        }
        hülle->ende = länge;
        hülle->istJournal = true;
        hülle->hauptdatei = hauptdatei;
        hauptdatei->journal = hülle;
        return;
    }
}

int Öffnen(sqlite3_vfs*, const char* name, sqlite3_file* datei, int art, int* ergebnisart)
{
    Datei* hülle = Hülle(datei);
    hülle->basis.pMethods = nullptr;
    const int ergebnis = unten->xOpen(unten, name, Echt(datei), art, ergebnisart);
    if (!Echt(datei)->pMethods)
        return ergebnis;
    hülle->echt = Echt(datei)->pMethods;
    hülle->name = name;
    hülle->journal = nullptr;
    hülle->hauptdatei = nullptr;
    hülle->puffer = nullptr;
    hülle->istJournal = false;
    hülle->ende = 0;
    hülle->basis.pMethods = &methoden;
    if (ergebnis != SQLITE_OK || !name)
        return ergebnis;
    if (art & SQLITE_OPEN_MAIN_DB) {
        const std::lock_guard sperre(registersperre);
        hauptdateien.push_back(hülle);
    } else if (art & SQLITE_OPEN_MAIN_JOURNAL) {
        Anschließen(hülle, name);
    }
    return ergebnis;
}

} // namespace

namespace Journalpuffer {

const char* Name()
{
    static std::once_flag einmal;
    std::call_once(einmal, [] {
        unten = sqlite3_vfs_find(nullptr);
        Dateischicht::Anmelden<Datei>(schicht, unten, "brevolux-journalpuffer", Öffnen);
    });
    return schicht.zName;
}

} // namespace Journalpuffer
