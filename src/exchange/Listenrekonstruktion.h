#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// A fancier's basketing list and ring list rebuilt from the exchange files of one race on the
// removable drive: the basketing list from his pigeon records "3" in the flight-data file W,
// the ring list from his pigeon records "0" in the pigeon file T. Both are laid out in pages of
// fixed line counts for the fixed-pitch font; each page is printed, appended to a text file
// beside the exchange files (ANSI, CR LF), or both. The database is not touched.
namespace Listenrekonstruktion {

// The fancier as the texts of the lists show him: `kv` (three places) and `rv` (two) from the
// W file's name, `vnr` (two digits) and `znr` (three digits) as the window padded them, the
// name from his fancier record.
struct Züchterangaben
{
    QString kv;
    QString rv;
    QString vnr;
    QString znr;
    QString name;
};

// What the window's options ask for.
struct Ausgabe
{
    bool drucken = false;
    bool speichern = false;
};

// Which lists the window's actions ask for.
struct Listen
{
    bool ringliste = false;
    bool einsatzliste = false;
};

inline const QString Einsatztitel = QStringLiteral("Rekonstruierte EINSATZLISTE ");
inline const QString Ringtitel = QStringLiteral("Rekonstruierte RINGLISTE ");
// Separates the pages in a save file.
inline const QString Seitentrenner = QStringLiteral("--- Neue Seite ---");

// The header block of every page, lines ending with CR LF: an empty line; the title with
// ", RegV-Nr " and `kv` in 3 digits, ", RV " and `rv` in 2; its underline of "="; "VEREINSNR.: "
// with `vnr` in 2 digits, "ZÜCHTERNR.: " with `znr`, "NAME      : " with the name, each filled
// with blanks to 52 characters before the program line (Programm::Kennung), the date and the
// time of `jetzt`; then 52 blanks without a line end, which the page's line 6 ("Seite n")
// continues. A number text that is not all digits stands as it is.
QString Kopfblock(const QString& titel, const Züchterangaben& züchter, const QDateTime& jetzt);

// The ring of a pigeon record "3" (trimmed) in dotted form, usually 13 characters: for the
// shapes "D", "X", "D0", "X0", "0", "00", "A" and the empty shape (columns 7-8 without blanks)
// the shape's first letter ("D" for the empty shape, as the W export writes a German ring), the
// federation number in 4 digits, the year in 2 and the running number (columns 15-18) right-
// aligned in 4; for any other shape its first letter, the year in 2 and columns 11-18 trimmed.
// The key's characters 1-5, ".", 6-7, "." and the rest.
QString PunktierterRing(QByteArrayView satz);

// The basketing entry of a pigeon record "3" (trimmed), numbered on its page from 1: the number
// in 3 digits, the dotted ring in column 11, the arrival day and time, the field AS, the medal
// nomination under "M" and the others under "V W P A B C D". A character beyond the record's end
// shows as "0".
QString Einsatzeintrag(QByteArrayView satz, int nummer);

// The ring text of a pigeon record "0" (trimmed), 16 characters for a full record: for a German
// shape the federation number in 5 digits, for "A" "A" and it in 4, for any other shape the
// shape left-aligned in 3; then the year in 2 digits and the running number right-aligned (5
// places, 8 without a federation number), a blank and the sex.
QString Ringtext(QByteArrayView satz);

// The ring-list entry of a pigeon record "0" (trimmed) with its running number: "  1. ", the
// ring text, three blanks and the first 8 characters of the electronic ring.
QString Ringeintrag(QByteArrayView satz, int nummer);

// The basketing list's walk over the W file's lines from `ab` (the line after the fancier's
// record): his pigeon records, `proSeite` (50 or 55) a page, each page's text; a fancier record
// "1" ends it with one more page, even without an entry. `weiter`: the index after the last line
// read (that line, trimmed, is the one that ended the walk).
struct Einsatzlauf
{
    QStringList seiten;
    qsizetype weiter = 0;
};
Einsatzlauf Einsatzseiten(const QList<QByteArray>& zeilen, qsizetype ab,
                          const Züchterangaben& züchter, int proSeite, const QDateTime& jetzt);

// The ring list's page texts from the T file's lines: the fancier's pigeons, `proSpalte` (50 or
// 55) to a column and two columns to a page, numbered through the list; no pigeon gives no page.
QStringList Ringseiten(const QList<QByteArray>& zeilen, const Züchterangaben& züchter,
                       int proSpalte, const QDateTime& jetzt);

// The names of the plain files of the folder that match "*.d*" without regard to case, in name
// order (case ignored). Throws Fehler 76 when the folder is missing.
QStringList Dateiliste(const QString& ordner);

// The three files of a race found among the names, and the numbers that the W file's name
// carries in characters 2-4 (`kv`) and 5-6 (`rv`).
struct Exportdateien
{
    QString w;
    QString s;
    QString t;
    QString kv;
    QString rv;
};
// The W file: the first name beginning with "W" or "w" that has 12 or 19 characters (the
// export's names); the S and T files: the last name whose first six characters in upper case are
// the letter, `kv` and `rv`, or that is the letter, a digit, "_", `kv` and `rv` (the race-type
// prefix of the files the W export writes). Nothing when one of the three is missing.
std::optional<Exportdateien> ExportdateienSuchen(const QStringList& namen);

// The lines of a file (ZeilenTeilen). Throws the file's Fehler when it cannot be read.
QList<QByteArray> ZeilenLesen(const QString& pfad);

} // namespace Listenrekonstruktion

// The basketing list of the fancier from the W file's lines after his record (index `ab`):
// when printing, the paper check ("Ungültiges Papierformat!" on other paper; No ends it with
// nothing made) and the font set-up; then the pages, each appended to `speicherdatei` when
// saving and printed when printing. Returns the index after the last line read, nothing after
// No. Failures of the files and the printer pass on, the printer document ended first.
std::optional<qsizetype> Einsatzliste_rekonstruieren(
    const Listenrekonstruktion::Züchterangaben& züchter, const QList<QByteArray>& zeilen,
    qsizetype ab, const QString& speicherdatei, const Listenrekonstruktion::Ausgabe& ausgabe);

// The ring list of the fancier from the T file `tDatei` in `ordner`: the paper check and font
// set-up as above. Its save file is "R" and the T file's name without its first character in
// `ordner`; one of its own from before (its first lines are a ring list's header) is deleted;
// any other file of that name stays untouched and, when saving, the list is not saved, after
// "Die Datei <name> ist keine Ringliste und bleibt unverändert.".
void Ringliste_rekonstruieren(const Listenrekonstruktion::Züchterangaben& züchter,
                              const QString& ordner, const QString& tDatei,
                              const Listenrekonstruktion::Ausgabe& ausgabe);

// The lists of the fancier (`vnr`, `znr`; his name is taken from each record) from the race's
// files in `ordner`: with the basketing list its save file, "K" and the W file's name without its
// first character, deleted first. Then for every fancier record of his in the W file (beginning
// "1", `vnr`, `znr`) his name (columns 10-29, OEM) and the lists asked for, the ring list first;
// a basketing walk that ended on the next fancier record takes that record up as the next one.
// Failures of the files and the printer pass on. Printing into a file of the database is refused
// first (DruckzielZulassen), and nothing is done.
void Listen_rekonstruieren(Listenrekonstruktion::Züchterangaben züchter, const QString& ordner,
                           const Listenrekonstruktion::Exportdateien& dateien,
                           const Listenrekonstruktion::Listen& listen,
                           const Listenrekonstruktion::Ausgabe& ausgabe);
