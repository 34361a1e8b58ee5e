#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

class Plovaverbindung;

// The replies of the control unit that more than one command reads, taken apart. Every
// reader takes the reply text as PlovaBefehl returns it (status character, data, EOT, or a
// special result) and never fails on a damaged one: what does not fit gives nothing or a
// damaged piece. The status character is never examined.
namespace Plovaantworten {

// The data of a reply: the characters between the status character and the first EOT after
// it; nothing when the reply has no such EOT ("Fehler", "TimeOut", empty, cut off).
std::optional<QByteArray> Nutzdaten(const QByteArray& antwort);

// The 18 characters that PlovaVerbinden returns: the unit's date (10 characters) and time of
// day (8).
struct Verbindungsantwort
{
    QByteArray datum;
    QByteArray uhrzeit;
};
Verbindungsantwort VerbindungsantwortLesen(const QByteArray& achtzehn);

// The reply to 0xF5 or 0xC0. Searches are exact and anywhere in the reply.
struct Versionsantwort
{
    // "V5.0", "V4.0" or "BRD" in it: a unit the program knows.
    bool erkannt = false;
    // "BRD": a Zarvex clock.
    bool uhr = false;
    // "V5.04" or "BRD": the unit has clock records and a transponder.
    bool mitUhrenzeiten = false;
    // Characters 2 to 15: the version text the reading windows store.
    QByteArray versionstext;
    // Characters 16 to 23 when mitUhrenzeiten, else empty.
    QByteArray transponder;
    // The four characters after the "V" of "V5." ("5.04"), or for a clock the three after
    // "BRD " of "BRD 1." ("1.5"); empty when neither is there.
    QString versionsnummer;
};
Versionsantwort VersionsantwortLesen(const QByteArray& antwort);

// True when the version query is to be asked again with 0xC0: the reply is "Fehler" or holds
// none of "V5.0", "V4.0" and "BRD". An empty reply (connecting failed and was reported) is
// not asked again, so that the failure is not reported twice.
bool ZweiteAbfrageNötig(const QByteArray& antwort);

// Sends 0xF5 and, when ZweiteAbfrageNötig, 0xC0, whose reply takes the first one's place.
QByteArray VersionAbfragen(Plovaverbindung& verbindung);

// True when the unit's version number is at least the minimum in "Versionen.ini" (section
// `Handgeraete`: `ZV` for a clock, `BG` for a control unit), compared as numbers without
// regard to the locale (Mindestversion::Erfüllt); a version number that cannot be read is
// below.
bool VersionAusreichend(const Versionsantwort& version);

// The reply to 0xF9: eleven digits, regional number (4), association (2), club (2) and fancier
// (3). Nothing when the data are not eleven characters.
struct Zuechternummernantwort
{
    QByteArray nummer;
    // Eleven characters of code 0: the unit holds no fancier data.
    bool leer = false;
    QByteArray kv() const { return nummer.left(4); }
    QByteArray rv() const { return nummer.mid(4, 2); }
    QByteArray verein() const { return nummer.mid(6, 2); }
    QByteArray znr() const { return nummer.mid(8, 3); }
};
std::optional<Zuechternummernantwort> ZuechternummerLesen(const QByteArray& antwort);

// The reply to 0xFF: the serial number, everything between the status character and EOT.
std::optional<QByteArray> SeriennummerLesen(const QByteArray& antwort);

// The reply to 0xF4: three blocks of 14 characters DDMMYYYYHHNNSS. Nothing when the data are
// not 42 characters.
struct Uhrenzeiten
{
    QByteArray gestellt;       // the clock was set
    QByteArray kontrolle;      // the clock check
    QByteArray kontrollschlag; // the check strike
    // No check strike: the check and check-strike blocks read "0000200000000000002000000000",
    // or everything from the month of the check block on is "0".
    bool ohneKontrollschlag = false;
};
std::optional<Uhrenzeiten> UhrenzeitenLesen(const QByteArray& antwort);

// One flight record of 69 characters.
struct Flugdatensatz
{
    QByteArray ring;      // 1-8: electronic ring, 8 hexadecimal characters
    QByteArray uhrzeit;   // 9-14: hhmmss
    QByteArray tag;       // 15-16: day of the month
    QByteArray einsatz;   // 17-40: stake data
    QByteArray ortsID;    // 41-44: site code
    QByteArray benennung; // 59-68: nomination data
    char status = ' ';    // 69: "*" basketed, "!" or "#" clocked, "V", "$" or a blank
    // The 34 characters the reading windows store: nomination data, then stake data.
    QByteArray Wettdaten() const { return benennung + einsatz; }
};

// One piece of the flight-record reply: a record, or a damaged piece (not 69 characters).
struct Flugdatenstück
{
    QByteArray text;
    std::optional<Flugdatensatz> satz;
};

// The reply to 0xFD split at TAB, pieces in order: none when the data are empty or the reply
// has no data at all; a damaged piece where a piece is not 69 characters long.
QList<Flugdatenstück> FlugdatenLesen(const QByteArray& antwort);
// Records separated by TAB split into their pieces, in order (an empty text is one damaged
// piece).
QList<Flugdatenstück> FlugdatenTeilen(const QByteArray& daten);

// ---- the replies a rebuild takes apart (name, coordinates, assignment table) ----
// These readers take the data part as the reply without its first and its last character,
// whatever they are, so that a damaged reply gives a damaged value, never a failure.

// The numeric reading of device text: decimal digits, blanks skipped, stopping at any other
// character; 0 without digits. Digits beyond what a 64-bit number holds are not read.
qint64 ZahlLesen(const QByteArray& text);

// The reply to 0xFA: the data part without blanks at both ends, read in the OEM code page and
// restricted to the ANSI one (OemZuAnsi).
QString NameLesen(const QByteArray& antwort);

// The reply to 0xC2: the longitude from characters 3 to 9 and the latitude from characters 12
// to 18 (counting the status character as 1), each read with "0" appended (ten times the
// seven digits: the unit keeps the first seven of `Länge`'s eight). 0 means no usable value.
struct Koordinaten
{
    qint32 länge = 0;
    qint32 breite = 0;
};
Koordinaten KoordinatenLesen(const QByteArray& antwort);

// True when the 20 characters of an entry are a pigeon's ring fields whole: the electronic ring
// blank or hexadecimal digits with blanks only around them; the ring text a country letter ("0"
// for D too) followed by ten characters, or two country letters followed by nine, each of its
// number fields (federation number, year, running number as ZuordnungseintragLesen reads them)
// digits with at least one digit, the blanks among them skipped ("B98123456 7w" is B 98
// 1234567); then the sex "w", "m" or a blank (either case). A character lost, doubled or
// changed on the line breaks one of them, where the reading alone would make a wrong pigeon or
// ring of it. Every reader of the table judges its entries by this.
bool ZuordnungseintragVollständig(const QByteArray& eintrag);

// The reply to 0xF3 as a table: the data part and one closing TAB, so that every entry is 21
// characters (electronic ring 8, ring text 12, TAB).
struct Zuordnungsantwort
{
    enum class Befund {
        Ordentlich,      // a length divisible by 21, every entry complete
        Leer,            // the closing TAB alone
        NichtOrdentlich, // any other length, or an entry that is not complete
    };
    QByteArray text;
    Befund befund = Befund::Leer;
    // The entries: the length / 21 (rounded, halves to the even one, for a length not
    // divisible by 21).
    int anzahl = 0;
    // The first 20 characters of each entry, taken from the front: the text after an entry is
    // what follows its first TAB (nothing when it has none), so that a short table gives short
    // or empty entries at its end.
    QList<QByteArray> Einträge() const;
    // Those of them that are complete (ZuordnungseintragVollständig), in order.
    QList<QByteArray> VollständigeEinträge() const;
};
Zuordnungsantwort ZuordnungsantwortLesen(const QByteArray& antwort);

// One entry of the table read as a pigeon's ring fields.
struct Zuordnungseintrag
{
    // Characters 1 to 8 trimmed, in upper case, followed by "FF"; "FFFFFFFFFF" for blanks.
    QString eRing;
    // Characters 9 to 20 brought to 13: a blank before a one-letter country (its second
    // character a digit), else "0" after the fourth character.
    QString ringtext;
    // The ring text's first two characters in upper case and trimmed; "X" and "0" read as "D".
    QString land;
    // With "D" or "A": `Verband` from characters 3-6, `Jahrgang` 7-8, `LfdNr` 9-12 of the ring
    // text; any other country `Verband` 0, `Jahrgang` 3-4, `LfdNr` 5-12 (numeric readings).
    int jahrgang = 0;
    int verband = 0;
    qint32 lfdNr = 0;
    // Character 13 in lower case; a blank (the sex place of a cock) reads as "".
    QString geschlecht;
};
Zuordnungseintrag ZuordnungseintragLesen(const QByteArray& eintrag);

} // namespace Plovaantworten
