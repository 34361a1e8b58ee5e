#include "Gegenlesung.h"

#include "Dateischicht.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <sqlite3.h>

namespace {

sqlite3_vfs gegenlesung;
sqlite3_vfs abbildung;
sqlite3_vfs* unten = nullptr;

// A file of the layer: SQLite's own file right behind it.
struct Datei
{
    sqlite3_file basis;
    const sqlite3_io_methods* echt;
    bool hauptdatei;     // the database file; a journal or log reads as SQLite's own layer gives it
    bool abbilden;       // of the mapping layer: pages come out of SQLite's mapping of the file
    sqlite3_int64 länge; // as SQLite last asked, before it maps the file anew
};

sqlite3_file* Echt(sqlite3_file* datei)
{
    return Dateischicht::Darunter<Datei>(datei);
}

const sqlite3_io_methods* Methoden(sqlite3_file* datei)
{
    return reinterpret_cast<Datei*>(datei)->echt;
}

int Lesen(sqlite3_file* datei, void* puffer, int menge, sqlite3_int64 stelle)
{
    const int ergebnis = Methoden(datei)->xRead(Echt(datei), puffer, menge, stelle);
    const Datei* hülle = reinterpret_cast<Datei*>(datei);
    if (ergebnis != SQLITE_IOERR_SHORT_READ || !hülle->hauptdatei || hülle->abbilden)
        return ergebnis;
    // SQLite's layer gave what the file holds and 0 for the rest.
    sqlite3_int64 länge = 0;
    if (Methoden(datei)->xFileSize(Echt(datei), &länge) != SQLITE_OK)
        return SQLITE_IOERR_READ;
    const sqlite3_int64 da = länge > stelle ? std::min<sqlite3_int64>(länge - stelle, menge) : 0;
    std::memset(static_cast<char*>(puffer) + da, 1, static_cast<size_t>(menge - da));
    return ergebnis;
}

int Größe(sqlite3_file* datei, sqlite3_int64* länge)
{
    const int ergebnis = Methoden(datei)->xFileSize(Echt(datei), länge);
    if (ergebnis == SQLITE_OK)
        reinterpret_cast<Datei*>(datei)->länge = *länge;
    return ergebnis;
}

int Schließen(sqlite3_file* datei)
{
    return Methoden(datei)->xClose(Echt(datei));
}

int Schreiben(sqlite3_file* d, const void* p, int n, sqlite3_int64 o)
{
    return Methoden(d)->xWrite(Echt(d), p, n, o);
}
int Kürzen(sqlite3_file* d, sqlite3_int64 n)
{
    return Methoden(d)->xTruncate(Echt(d), n);
}
int Sichern(sqlite3_file* d, int f)
{
    return Methoden(d)->xSync(Echt(d), f);
}
int Sperren(sqlite3_file* d, int s)
{
    return Methoden(d)->xLock(Echt(d), s);
}
int Entsperren(sqlite3_file* d, int s)
{
    return Methoden(d)->xUnlock(Echt(d), s);
}
int Vorbehalten(sqlite3_file* d, int* r)
{
    return Methoden(d)->xCheckReservedLock(Echt(d), r);
}
int Steuern(sqlite3_file* d, int op, void* a)
{
    return Methoden(d)->xFileControl(Echt(d), op, a);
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
    return Methoden(d)->xShmMap(Echt(d), i, n, s, p);
}
int IndexSperren(sqlite3_file* d, int o, int n, int f)
{
    return Methoden(d)->xShmLock(Echt(d), o, n, f);
}
void IndexSchranke(sqlite3_file* d)
{
    Methoden(d)->xShmBarrier(Echt(d));
}
int IndexFreigeben(sqlite3_file* d, int l)
{
    return Methoden(d)->xShmUnmap(Echt(d), l);
}
// The reading layer hands no page out of a mapping of the file: each goes through Lesen. The
// mapping layer hands out every page but the file's last: SQLite may read a few bytes past a
// damaged page, which past the mapping's end would be past the memory it holds. The length is
// the one SQLite asked for before it mapped the file (it maps it as long as it is then).
int Holen(sqlite3_file* datei, sqlite3_int64 stelle, int menge, void** p)
{
    const Datei* hülle = reinterpret_cast<Datei*>(datei);
    *p = nullptr;
    if (!hülle->abbilden || stelle + 2 * static_cast<sqlite3_int64>(menge) > hülle->länge)
        return SQLITE_OK;
    return Methoden(datei)->xFetch(Echt(datei), stelle, menge, p);
}
int Zurückgeben(sqlite3_file* datei, sqlite3_int64 stelle, void* p)
{
    if (!reinterpret_cast<Datei*>(datei)->abbilden)
        return SQLITE_OK;
    return Methoden(datei)->xUnfetch(Echt(datei), stelle, p);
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

int Öffnen(sqlite3_vfs* schicht, const char* name, sqlite3_file* datei, int art, int* ergebnisart)
{
    auto* hülle = reinterpret_cast<Datei*>(datei);
    hülle->basis.pMethods = nullptr;
    const int ergebnis = unten->xOpen(unten, name, Echt(datei), art, ergebnisart);
    if (Echt(datei)->pMethods) {
        hülle->echt = Echt(datei)->pMethods;
        hülle->hauptdatei = (art & SQLITE_OPEN_MAIN_DB) != 0;
        hülle->abbilden = schicht == &abbildung && hülle->hauptdatei && hülle->echt->iVersion >= 3;
        hülle->länge = 0;
        hülle->basis.pMethods = &methoden;
    }
    return ergebnis;
}

void Einrichten()
{
    static std::once_flag einmal;
    std::call_once(einmal, [] {
        unten = sqlite3_vfs_find(nullptr);
        Dateischicht::Anmelden<Datei>(gegenlesung, unten, "brevolux-gegenlesung", Öffnen);
        Dateischicht::Anmelden<Datei>(abbildung, unten, "brevolux-abbildung", Öffnen);
    });
}

} // namespace

namespace Gegenlesung {

const char* Name()
{
    Einrichten();
    return gegenlesung.zName;
}

const char* Abbildungsname()
{
    Einrichten();
    return abbildung.zName;
}

} // namespace Gegenlesung
