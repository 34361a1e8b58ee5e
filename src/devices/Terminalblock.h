#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <optional>

// The two answers of a TauRIS terminal that the program takes apart: the identification
// (answer to ">3") and the read-out block (answer to ">5"). Bytes count from 0, multi-byte
// numbers are unsigned, high byte first. Pure functions over the bytes as they came.

// The fancier numbers that a terminal's answer begins with (bytes 1 to 5).
struct Terminalbesitzer
{
    quint16 kv = 0;
    quint8 rv = 0;
    quint8 verein = 0; // `VNr`, or `FremdVerein` for a fancier of the pseudo club
    quint8 zNr = 0;

    bool operator==(const Terminalbesitzer&) const = default;
};

// The answer to ">3": owner, count n, n `Zuordnungssatz` records of 15 bytes from byte 8 and a
// final byte (9 + 15 n bytes in all).
struct Terminalzuordnung
{
    Terminalbesitzer besitzer;
    quint16 anzahl = 0; // n, bytes 6 and 7
    QByteArray antwort;

    // True when the length fits n records exactly.
    bool Vollständig() const;
    // Record k (from 0); shorter or empty where the answer stops early.
    QByteArray Satz(int k) const;
};

// The answer as a `Terminalzuordnung`; nothing for fewer than 8 bytes (no terminal answered).
std::optional<Terminalzuordnung> TerminalzuordnungLesen(const QByteArray& antwort);

// The record variant of a read-out, chosen by the reading window's box "Tauris Version kleiner
// 8.10" (`chkTauris`): 39 bytes with the data from offset 8 ("8.1*"), or 31 bytes from offset 0
// for older terminals ("Old").
struct Terminalsatzvariante
{
    int länge;
    int versatz;
    QString version; // stored as `Version`
};
Terminalsatzvariante Satzvariante(bool ältereVersion);

// The verdict of the checks on a read-out block before anything is stored.
enum class Blockbefund {
    Ignorieren,     // empty, or at most 23 bytes ("??"): no message
    KeineFlugdaten, // exactly 24 bytes: header and final byte, no record
    Fehlerhaft,     // too short for one record, or a length that does not fit the count
    Gültig,
};
Blockbefund AuslesungPrüfen(const QByteArray& block, bool ältereVersion);
// The message of a verdict: "Das Terminal enthält keine Flugdaten!" and "Flugdaten wurden
// nicht ordnungsgemäß ausgelesen!"; empty for the other two.
QString Befundmeldung(Blockbefund befund);

// Bytes 0 to 22 of a read-out block. The clock set and check read "dd.mm.yy hh:nn:ss" with the
// year that puts them nearest to the given day (the block has none), the control strike
// "hh:nn:ss".
struct Terminalkopf
{
    Terminalbesitzer besitzer;
    quint16 gesetzt = 0; // n, the pigeons set
    QString gestellt;
    QString kontrolle;
    QString kontrollschlag;
};
inline constexpr int TerminalkopfLänge = 23;
// Throws nothing; bytes missing from a short block read as 0.
Terminalkopf TerminalkopfLesen(const QByteArray& block, const QDate& heute);

struct Terminalgeldspiel
{
    quint8 klasse = 0, poul = 0, sieg = 0, toto = 0, serieA = 0, serieB = 0;
};

// One pigeon record of a read-out, at the variant's offset d. The ring (bytes 0 to 14 of the
// 39-byte record) is left to TaurisRingDekodieren.
struct Terminalsatz
{
    QByteArray bytes; // the record as it came
    quint8 flugnummer = 0;
    bool konstatiert = false;        // byte d + 8 not 0
    quint8 tag = 0;                  // day of month of the arrival, 0 = not clocked
    bool geheimzahlGeändert = false; // bit 7 of byte d + 8
    quint8 stunde = 0, minute = 0, sekunde = 0;
    quint8 benennungen = 0; // the stored bit set: V bit 0, W 1, P 2, A 3, B 4, C 5, D 6, M 7
    quint8 aktionSK = 0, sonderserie = 0;
    std::array<Terminalgeldspiel, 4> geldspiele{};
};
// Bytes missing from a short record read as 0.
Terminalsatz TerminalsatzLesen(const QByteArray& satz, const Terminalsatzvariante& variante);

// What the reading windows keep of a valid block.
struct Auslesung
{
    Terminalkopf kopf;
    QList<Terminalsatz> sätze;
    QString flugIDs;      // each distinct flight number as "007 ", in order of first appearance
    int konstatiert = 0;  // records whose byte d + 8 is not 0
    QByteArray flugdaten; // `Taubenflugdaten`: the records, byte 23 up to the final byte
    QString version;      // "8.1*" or "Old"
};
// The block taken apart; nothing unless AuslesungPrüfen finds it Gültig.
std::optional<Auslesung> AuslesungLesen(const QByteArray& block, bool ältereVersion,
                                        const QDate& heute);
