/*
 * Puts wrappers into the system call table of SQLite's default file layer; each tells the observer
 * the descriptor, then passes the call on unchanged to the function that stood there before.
 * Observer and saved functions are shared by the whole process.
 */
#include "Sqliteschreiben.h"

#include <sqlite3.h>
#include <sys/types.h>

namespace {

void (*beobachter)(int) = nullptr;
sqlite3_syscall_ptr echtesWrite = nullptr;
sqlite3_syscall_ptr echtesPwrite = nullptr;
sqlite3_syscall_ptr echtesPwrite64 = nullptr;

ssize_t Write(int datei, const void* bytes, size_t länge)
{
    beobachter(datei);
    return reinterpret_cast<ssize_t (*)(int, const void*, size_t)>(echtesWrite)(datei, bytes,
                                                                                länge);
}

ssize_t Pwrite(int datei, const void* bytes, size_t länge, off_t stelle)
{
    beobachter(datei);
    return reinterpret_cast<ssize_t (*)(int, const void*, size_t, off_t)>(echtesPwrite)(
        datei, bytes, länge, stelle);
}

ssize_t Pwrite64(int datei, const void* bytes, size_t länge, off64_t stelle)
{
    beobachter(datei);
    return reinterpret_cast<ssize_t (*)(int, const void*, size_t, off64_t)>(echtesPwrite64)(
        datei, bytes, länge, stelle);
}

} // namespace

void SqliteSchreibenBeobachten(void (*vorher)(int datei))
{
    // Set before the table changes, since the wrappers call it without a check; it must not be
    // null.
    beobachter = vorher;
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    const auto ersetzen = [vfs](const char* name, sqlite3_syscall_ptr& echt, auto* eigen) {
        // Looked up just once: on a second call the table already holds the wrapper, which would
        // then call itself without end.
        if (!echt)
            echt = vfs->xGetSystemCall(vfs, name);
        // A call that this SQLite build does not have stays null and is left alone.
        if (echt)
            vfs->xSetSystemCall(vfs, name, reinterpret_cast<sqlite3_syscall_ptr>(eigen));
    };
    ersetzen("write", echtesWrite, &Write);
    ersetzen("pwrite", echtesPwrite, &Pwrite);
    ersetzen("pwrite64", echtesPwrite64, &Pwrite64);
}
