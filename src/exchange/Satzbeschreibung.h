#pragma once

#include "Austauschdatei.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <limits>
#include <optional>

// A record of an exchange file described once, field by field: how its writer writes each
// field, what its reader reads of it and what a writer may put there, where the record may end
// (short forms). The writer forms its lines from it, the reader finds its fields through it,
// and the check before an import judges a line by it.

// What the characters of a field may be, as far as a reader reads them.
enum class Feldinhalt : quint8 {
    Fest,                // the characters of `fest` and nothing else
    Leer,                // blanks
    Ziffern,             // digits: where no reader reads, a writer's zeros show a shift
    ZifferOderTrenner,   // as Ziffern, or a blank or a tab, which would set a note apart after
                         // the short form before it: a line of the full form is the full record
    Zahl,                // digits, and blanks anywhere, which the readers skip
    Text,                // any character but a tab, in the field's code page
    Ungelesen,           // what no reader reads: any byte, in any code page
    Kennung,             // a ring's marker: letters, "0" and blanks
    Geschlecht,          // a blank, "w" or "m", in either case
    Benennungen,         // nomination marks: letters, digits, blanks, "-" and "."
    Schalter,            // "0" or "1"
    Flugleiter,          // a race manager's number of any length: any character but a tab, not
                         // blanks alone; in its usual form nothing glued to it (Flugleiterteil)
    RingAmEnde,          // an electronic ring that ends its record: 6, 8 or 10 hexadecimal
                         // digits, blanks after them, or blanks over the whole field
    Ring,                // an electronic ring: 6, 8 or 10 hexadecimal digits with blanks
                         // around them, or blanks alone
    ZahlMitVorzeichen,   // digits and blanks, a minus sign before the first digit
    UhrOderBuchstabe,    // a digit, a blank or a letter
    ZeitenOderBuchstabe, // digits and blanks; the first other than a blank may be a letter
    DatumUhrzeit,        // "ddmmyyhhnn": a date of 20yy and a time of day, or zeros for none
};

// How the writer writes a field's value.
enum class Schreibweise : quint8 {
    Zeichen,      // the field's own characters: `fest`, or blanks for Leer
    Zahl,         // a whole number with zeros to `stellen` digits and a minus sign before
                  // them, right-aligned in the field; Null: zeros
    Endziffern,   // the last digits of the value's text with zeros in front; Null: zeros
    Links,        // a text left-aligned, padded with blanks and cut to the field
    Ausgerichtet, // a text left-aligned and padded with blanks, not cut (Null: blanks)
    Rechts,       // a text right-aligned with blanks in front, not cut (Null: blanks)
    Wie,          // the value as it stands: a text in the code page, or bytes; Null: nothing
    Datum,        // a date and time under `maske`; Null: a zero for each character
};

inline constexpr int OhneGrenze = std::numeric_limits<int>::max() / 2;

// One field: its columns while no signed field before it holds its sign (`feld.vorzeichen`: a
// minus sign may stand in a column of its own before the digits, which moves every later
// field one column to the right), what it may hold, whether a record may end after it, and how
// it is written. No mask cuts: a wider value is written whole and moves every later field.
struct Satzfeld
{
    Feld feld;
    Feldinhalt inhalt;
    // The record may end right after this field: a short form that its readers fill up.
    bool ende = false;
    // The record may end anywhere in this field: a text of free length up to `feld.bis`
    // (OhneGrenze: any). Whether it may end right before it is the previous field's `ende`.
    bool offen = false;
    // Fest: the characters.
    const char* fest = nullptr;
    Zeichensatz zeichensatz = Zeichensatz::Ansi;
    Schreibweise schreibweise = Schreibweise::Zeichen;
    // Datum: the two-letter codes "dd", "mm", "yy", "hh", "nn", "ss".
    const char16_t* maske = nullptr;
    // Zahl: the digits, when fewer than the field's columns.
    int stellen = 0;
    // The readers skip the field's last column (a coordinate's eighth digit), which every writer
    // fills with a digit, or a blank in a field left blank: anything else there shows a record
    // shifted by a character.
    bool letzteUngelesen = false;
    // The short form that `ende` or `offen` gives arises only where the reader trims the blanks
    // after it away: a form it takes, but no end of a line that a writer writes, so a last line
    // without line end that ends there is cut.
    bool getrimmt = false;
    // A writer ends the record's short form right after this field: as after the full form,
    // what a blank or a tab sets apart after it is a note that no reader reads. Only where the
    // next field holds neither in its first column, so that no longer form begins so.
    bool kurzform = false;
};

// Shorthands for the descriptions.
constexpr Satzfeld Festfeld(Feld feld, const char* fest, bool ende = false)
{
    return {feld, Feldinhalt::Fest, ende, false, fest};
}
// Digits that a writer writes as `fest` where no reader reads them: another writer may write
// other digits, any other character shows a shift.
constexpr Satzfeld Ziffernfest(Feld feld, const char* fest, bool ende = false)
{
    return {feld, Feldinhalt::Ziffern, ende, false, fest};
}
// As Ziffernfest, right after a short form that a writer writes (Kurzform): a blank or a tab
// there too, where a note would begin after the short form.
constexpr Satzfeld ZiffernfestNachKurzform(Feld feld, const char* fest, bool ende = false)
{
    return {feld, Feldinhalt::ZifferOderTrenner, ende, false, fest};
}
constexpr Satzfeld Satzart(const char* art)
{
    int n = 0;
    while (art[n] != '\0')
        ++n;
    return Festfeld({1, n}, art);
}
// Blanks between fields.
constexpr Satzfeld Leerfeld(Feld feld)
{
    return {feld, Feldinhalt::Leer};
}
// A number written with zeros; what may stand there (`inhalt`): Zahl or Ziffern, or
// Ungelesen where no reader reads it.
constexpr Satzfeld Zahlfeld(Feld feld, Feldinhalt inhalt, bool ende = false)
{
    Satzfeld f{feld, inhalt, ende};
    f.schreibweise = Schreibweise::Zahl;
    return f;
}
// A coordinate of eight digits whose eighth no reader reads, but every writer writes.
constexpr Satzfeld Koordinatenfeld(Feld feld, Feldinhalt inhalt, bool ende = false)
{
    Satzfeld f = Zahlfeld(feld, inhalt, ende);
    f.letzteUngelesen = true;
    return f;
}
constexpr Satzfeld Datumsfeld(Feld feld, const char16_t* maske, Feldinhalt inhalt,
                              bool ende = false)
{
    Satzfeld f{feld, inhalt, ende};
    f.schreibweise = Schreibweise::Datum;
    f.maske = maske;
    return f;
}
// A text read in its code page (Ungelesen where no reader reads it).
constexpr Satzfeld Textfeld(Feld feld, Zeichensatz zeichensatz, Schreibweise schreibweise,
                            bool ende = false, Feldinhalt inhalt = Feldinhalt::Text)
{
    return {feld, inhalt, ende, false, nullptr, zeichensatz, schreibweise};
}
// A field of its own kind of characters, written as `schreibweise` says.
constexpr Satzfeld Inhaltsfeld(Feld feld, Feldinhalt inhalt, Schreibweise schreibweise,
                               bool ende = false)
{
    return {feld, inhalt, ende, false, nullptr, Zeichensatz::Ansi, schreibweise};
}
// The field as written, which no reader reads, nor anything after it: any characters, and the
// record may end anywhere in it.
constexpr Satzfeld Frei(Satzfeld f)
{
    f.inhalt = Feldinhalt::Ungelesen;
    f.offen = true;
    return f;
}
// The field where the reader trims the blanks after it away, which may leave the record ending
// right after it, or, with `darin`, anywhere in it (a text).
constexpr Satzfeld BisZumTrimm(Satzfeld f, bool darin = false)
{
    (darin ? f.offen : f.ende) = true;
    f.getrimmt = true;
    return f;
}
// The field after which a writer ends the record's short form.
constexpr Satzfeld Kurzform(Satzfeld f)
{
    f.ende = true;
    f.kurzform = true;
    return f;
}
// A text written as it stands from `von`, which may end anywhere up to `bis`.
constexpr Satzfeld Restfeld(int von, Feldinhalt inhalt, int bis = OhneGrenze,
                            Zeichensatz zeichensatz = Zeichensatz::Ansi)
{
    return {{von, bis}, inhalt, false, true, nullptr, zeichensatz, Schreibweise::Wie};
}

// What is wrong with a line.
struct Satzfehler
{
    enum class Art : quint8 {
        Länge,       // its length is none of the record's: `text` "die falsche Satzlänge: 66
                     // statt 64 oder 67 Zeichen."; `spalten.bis` the record's last column where
                     // the line goes on right after it, else 0
        Feld,        // the field at `spalten` holds what it may not: `text` "keine Zahl", or
                     // "keine Ziffer" where a writer writes a digit that no reader reads
        Tabulator,   // a tab at the column `spalten.von`
        Zeichensatz, // a character of the other code page at the column `spalten.von`
    };
    Art art;
    Feld spalten{0, 0};
    QString text;
};

// The value a writer gives the field at `feld`.
struct Feldwert
{
    Feld feld;
    QVariant wert;
};

class Satzbeschreibung
{
public:
    Satzbeschreibung(std::initializer_list<Satzfeld> felder);
    explicit Satzbeschreibung(QList<Satzfeld> felder);

    // The record as a reader takes it that reads less of it, or takes more there, than the
    // description says: each of `ersatz` replaces the field that begins at its column, and an
    // open one every later field too.
    Satzbeschreibung Anders(std::initializer_list<Satzfeld> ersatz) const;

    // The line: the fields in their order, each written from its value as the field says (a
    // field without a value as Null), up to the field that ends at column `bis`.
    Satz Schreiben(const QList<Feldwert>& werte, int bis = OhneGrenze) const;

    // What is wrong with the line as its reader takes it (columns counted on it), nothing when
    // it is a form of this record, every field holding what it may where a reader reads it: its
    // full form or a short one followed by blanks, or its full form followed by what a blank or
    // a tab sets apart from it (a note), which no reader reads. A line that goes on right after
    // the record's last column is one whose number its writer wrote wider than the field, one
    // that gained a character, or one that another record follows on the same line; either way
    // it would be read otherwise than its writer meant. The length's refusal then names the
    // record's last column in `spalten`. A short form that a writer writes (Kurzform) may carry
    // a note as the full form does, but its reader fills every line up with "0" to the full
    // form, or cuts it there, and reads all of it: where that reads a value out of the note (a
    // number other than 0), the line is taken only as the full record it begins with, whatever
    // follows that, and else refused with the full record's fault (a shorter line with its
    // length's). Reads each character of the line a bounded number of times.
    std::optional<Satzfehler> Fehler(QByteArrayView zeile) const;

    // True when the line has the length of a form of this record.
    bool Form(QByteArrayView zeile) const;
    // The length of the longest form on this line (with the signs it holds); OhneGrenze for a
    // record of free length.
    int Längste(QByteArrayView zeile) const;
    // The length of the shortest form on any line (without signs, one that only the trim
    // leaves included): no line shorter is a form.
    int KürzesteForm() const;
    // The length of the shortest form on this line (with the signs it holds) that a writer
    // ends a line with.
    int Kürzeste(QByteArrayView zeile) const;
    // The columns of `feld` on this line: one further to the right behind a signed field's
    // sign, one wider when it is the signed field itself.
    Feld Lage(QByteArrayView zeile, const Feld& feld) const;

private:
    QList<Satzfeld> m_felder;
};

// A line of any content, in any code page: one that its reader passes over unread (an unknown
// record type, a version line, a transfer file's header).
const Satzbeschreibung& Freizeile();

// The race manager's number as its reader takes it from a field that runs to the line's end:
// in its usual form (three digits, a hyphen, the four-digit year) followed by a blank or a tab
// its eight characters, and what follows them is free; in any other form the whole field.
QByteArrayView Flugleiterteil(QByteArrayView feld);
