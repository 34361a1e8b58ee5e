#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

// The fixed-width exchange files as bytes: lines, fields, numbers, file names. Fields are cut
// by byte position and each decoded with its own code page, since a line decoded as a whole
// would shift the columns of every multi-byte character.

enum class Zeichensatz { Ansi, Oem }; // CP1252, CP850

// A file's lines without their ends: a line ends at CR LF, LF CR, CR CR LF (what a copy that
// converted the line ends twice leaves), a lone CR or a lone LF; a final end-of-file mark
// (0x1A) is dropped; a file that ends with a line end has no empty last line.
struct Dateizeilen
{
    QList<QByteArray> zeilen;
    // The number of each line in the file, from 1: as an editor shows it.
    QList<qsizetype> nummern;
    // The last line has no line end (a cut file may show so).
    bool letzteOffen = false;
};
Dateizeilen ZeilenTeilen(const QByteArray& inhalt);
// The lines an import reads: those of ZeilenTeilen, empty lines and lines of blanks included
// (each reader has its rule for them), but not an open last line of blanks; none at all when
// no line holds more than blanks.
Dateizeilen Importzeilen(const QByteArray& inhalt);

// The bytes without blanks (0x20) at both ends; tabs, CR and LF stay, so line lengths remain
// what the readers test.
QByteArray Getrimmt(QByteArrayView bytes);
// The same as a view into the bytes, for reading them without a copy.
QByteArrayView GetrimmteAnsicht(QByteArrayView bytes);

// A field of a record layout: columns `von` to `bis` (1-based, inclusive) while every value
// before it fits its width; `vorzeichen` for a number the layout writes with a sign.
struct Feld
{
    int von;
    int bis;
    bool vorzeichen = false;
    constexpr int Stellen() const { return bis - von + 1; }
};

// Columns `von` to `bis` (1-based, inclusive) of a line; what lies beyond its end is missing.
QByteArray Spalten(QByteArrayView zeile, int von, int bis);
// The same columns as a view into the line, for reading them without a copy.
QByteArrayView Spaltenansicht(QByteArrayView zeile, int von, int bis);

// Those columns as text in the code page, with blanks at both ends removed.
QString Spaltentext(QByteArrayView zeile, int von, int bis,
                    Zeichensatz zeichensatz = Zeichensatz::Ansi);

// The line filled up with "0" on the right to `länge` characters, or cut to them: how the
// readers of flight-data records take a record before they cut it into fields.
QByteArray Aufgefüllt(const QByteArray& zeile, int länge);

// The number value of an exchange file's field: blanks are skipped wherever they stand; then a
// leading sign, digits and one decimal point, up to the first other character. No exponent
// ("1E3" is 1), no "&H"; a field without leading digits is 0 ("0 07" is 7, "1 2" is 12,
// "12a4" is 12).
double Zahlwert(QByteArrayView feld);
// The number value of that field of the line.
double Zahlwert(QByteArrayView zeile, const Feld& feld);
// The whole-number value of that field of the line, as Zahlwert reads it.
qint64 Ganzzahl(QByteArrayView zeile, const Feld& feld);
// True when the field stands whole in the line and holds a number as the readers take it:
// digits, with blanks anywhere among them.
bool ZahlImFeld(QByteArrayView zeile, const Feld& feld);
// The number value of the field's characters but its last, with a "0" in its place: how the
// readers take a fancier's eight-digit coordinate, whose eighth digit they do not read.
double ZahlwertOhneLetzteStelle(QByteArrayView zeile, const Feld& feld);

// The two digits at `von` (0-based) as a number; nothing for any other character or beyond the
// end.
inline std::optional<int> Zweistellig(QByteArrayView bytes, qsizetype von)
{
    if (von + 2 > bytes.size())
        return std::nullopt;
    const char a = bytes[von], b = bytes[von + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9')
        return std::nullopt;
    return (a - '0') * 10 + (b - '0');
}

// Ten digits "ddmmyyhhnn" as the date and time they give in the years 2000 to 2099 (UTC, as the
// database holds wall-clock values); nothing for other characters, a day or a time that does
// not exist.
std::optional<QDateTime> DatumUhrzeit(QByteArrayView zehn);

// True for the country marker of a pigeon record's ring (columns 7-8, trimmed, upper case) whose
// federation number stands in columns 11-14 and running number in 15-18: the German forms ("",
// "D", "0", "X", "D0", "00", "X0") and "A". Any other has an eight-digit running number in
// 11-18. The pigeon file T and the flight-data file W share the shape.
bool RingMitVerband(const QString& kennung);

// A whole number with at least `stellen` digits and zeros in front, a minus sign before them
// (the writers' mask "000"); Null gives `stellen` zeros.
QString Ziffern(const QVariant& wert, int stellen);
// The last `stellen` characters of that many zeros followed by the value's text: a longer
// number keeps its last digits, Null gives zeros.
QString Endziffern(const QVariant& wert, int stellen);

// One line of an exchange file built field by field: texts are encoded in their code page as
// they are added, numbers follow the writers' masks. No mask cuts: a wider value is written
// whole and moves every later field.
class Satz
{
public:
    // Characters that are the same in both code pages (record letters, blanks).
    Satz& Fest(const char* text);
    // A text in the code page, as it stands.
    Satz& Text(const QString& text, Zeichensatz zeichensatz = Zeichensatz::Ansi);
    // Ziffern of the value.
    Satz& Zahl(const QVariant& wert, int stellen);
    Satz& Zahl(qint64 wert, int stellen);
    // The free Endziffern of the value.
    Satz& Endziffern(const QVariant& wert, int stellen);
    // A date and time under a mask of two-digit codes: "dd" day, "mm" month, "yy" the year's
    // last two digits, "hh" hour, "nn" minute, "ss" second ("ddmmyy", "hhnnss"); Null gives a
    // zero for each character of the mask.
    Satz& Datum(const QVariant& wert, QStringView maske);
    // The bytes as they stand.
    Satz& Bytes(const QByteArray& bytes);
    // The line without its end.
    const QByteArray& Inhalt() const { return m_bytes; }
    // The line with CR LF.
    QByteArray Zeile() const;

private:
    QByteArray m_bytes;
};

// A text padded with blanks on the right to `breite` and cut to it.
QString Feldbreit(const QVariant& wert, int breite);

// The name of an exchange file: the letter, the regional number with three digits, the
// association number with two, and ".D00" ("A01203.D00").
QString Austauschname(QChar buchstabe, const QVariant& kvNr, const QVariant& rvNr);

// A file dialog's filter: the description with the pattern's short form in brackets, and the
// pattern in both cases, since the old platform matched names without regard to case
// ("Auflaßortdaten (a*.*) (a?????.* A?????.*)").
QString Austauschfilter(const QString& beschreibung, const QString& muster);

// The regional and association numbers that the name of an S or T file carries: characters 2-4
// and 5-6, or 4-6 and 7-8 when the name holds "_" anywhere (a race-type prefix), each read as
// a number value.
struct Namensnummern
{
    qint64 kv = 0;
    qint64 rv = 0;
};
Namensnummern NummernImNamen(const QString& dateiname);

// The path of an S or T file written beside the flight-data files: the file name's first
// character (the letter) replaced by the letter and the race-type prefix; a race type `art`
// of 1 (autumn) or none keeps the plain letter, any other gives the letter, art + 1 and "_"
// ("S01203.D00" in a main race: "S1_01203.D00").
QString MitFlugartpraefix(const QString& pfad, QChar buchstabe, const QVariant& art);
