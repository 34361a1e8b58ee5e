#pragma once

#include "Programmversion.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// What one online check found.
struct Versionsauskunft
{
    // 0: the server holds something newer; 1: not newer; 2: no usable answer.
    int Ergebnis = 2;
    // Mode 1 "major.minor Rev. revision", mode 2 the date yyyymmdd; empty when Ergebnis is 2
    // (the caller then keeps its previous text).
    QString OnlineStand;
};

namespace Versionsprüfung {

inline constexpr int ModusProgramm = 1;
inline constexpr int ModusVerbandsorte = 2;

// The update server is the program ini's [Brevolux] UpdateServer. There is no default: an
// address nobody set could belong to anyone, so empty means no online check at all.
inline const QString UpdateServerSektion = QStringLiteral("Brevolux");
inline const QString UpdateServerSchlüssel = QStringLiteral("UpdateServer");

// Time-out of one request in milliseconds (through Zeitdienst::Dauer).
inline constexpr int TimeoutMs = 5000;

// The program ini's update server.
QString UpdateServer();

// Whether the update server `updateServer` may be asked for the files `dateien` below it: no
// address of them names a file of the program on this computer (Stammdateien::AdresseZulassen);
// otherwise the clerk reads the refusal naming the first such address and the setting, and
// false. Nothing is opened either way.
bool ServerZulassen(const QString& updateServer, const QStringList& dateien);

// The address of a file below the update server ("verbandsorte/Verbandsorte.mdb"); "" when no
// server is set.
QString ServerAdresse(const QString& updateServer, const QString& datei);

// The version file of a mode in the server's root folder; "" for any other mode.
QString Versionsdatei(int modus);

// The address of that file on the update server; "" when no server is set.
QString VersionsdateiAdresse(const QString& updateServer, int modus);

// Judges the server's answer (std::nullopt = none) against the program's version (mode 1) or
// the installed release-site list's date lupdao, yyyymmdd (mode 2). An answer that does not
// fit the version file's format gives 2.
Versionsauskunft Auswerten(int modus, const std::optional<QByteArray>& antwort, long lupdao,
                           const Versionsnummer& programm);

// Reads the mode's version file from the update server and judges it against the running
// program. Never throws: any failure of the transfer gives 2 within the time-out, and so does
// an empty updateServer, without any network access.
Versionsauskunft NeueVersionVorhanden(int modus, const QString& updateServer, long lupdao);

} // namespace Versionsprüfung
