#pragma once

#include <QString>
#include <functional>

class Datenbankverbindung;

// The remote-strike server: the program ini's [Brevolux] FernabschlagServer, scheme, host and
// port ("http://host:8080"); empty by default, and then nothing is requested.
QString FernabschlagServer();

// Each request waits at most this long (through Zeitdienst::Dauer).
inline constexpr int FernabschlagWartezeitMs = 10000;

// The name stem of a fancier's files for a race: `KV` with three digits, `RV` with two, the
// week text, "_", `VNr` with two and `ZNr` with three (a wider number keeps its digits).
QString Fernabschlagstamm(qint64 kv, qint64 rv, const QString& woche, qint64 vnr, qint64 znr);

// For every fancier with `Fernabschlag` set, by club and number: the transfer file
// "/w<stem>.d0<flugart>" fetched from `server`, stored in the folder "fernabschlag" of the
// program folder as its bytes without blanks at both ends and with CR LF, and handed to
// `importieren`; then the clock strip "/u<stem>[_d01].pdf", stored when more than 501 bytes
// came. Each fancier leaves lines through `zeile` (each ended by CR LF), "vv / zzz: " and
// "Uhrenstreifen heruntergeladen" (a strip written in this run), "Datei von KW <woche> nicht
// Online!" (404, or an answer holding "Error: File not Found"), "Fehler bei der
// Internetverbindung!" (no answer, an empty or blank one, any other error status) or "Datei
// konnte nicht gespeichert werden!" (no import then). After a request that timed out the
// remaining fanciers get the connection line without a request of their own. An address that
// names a file of the program on this computer (Stammdateien::AdresseZulassen) is refused with
// a message naming the setting, and the run ends there.
void FernabschlagLaden(Datenbankverbindung& db, const QString& server, const QString& woche,
                       int flugart, const std::function<void(const QString&)>& zeile,
                       const std::function<void(const QString& datei)>& importieren);
