#pragma once

#include "Austauschdatei.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <initializer_list>
#include <limits>
#include <optional>

// A record of an exchange file described field by field as its writer writes it, with the
// short forms and the characters its readers take besides, and the check of a line against it.

// What the characters of a field may be.
enum class Feldinhalt : quint8 {
    Fest,                // the characters of `fest` and nothing else
    Leer,                // blanks
    Ziffern,             // digits: the writers pad numbers with zeros
    Zahl,                // digits, and blanks anywhere, which the readers skip
    Text,                // any character but a tab, in the field's code page
    FreierText,          // any character, tabs too: a text that no reader takes apart
    Kennung,             // a ring's marker: letters, "0" and blanks
    Geschlecht,          // a blank, "w" or "m", in either case
    Benennungen,         // nomination marks: letters, digits, blanks, "-" and "."
    Mitgliedschaft,      // the membership code: the youth category 0 to 4, then 0 or 1
    Schalter,            // "0" or "1"
    Flugleiter,          // a race manager's certification number "000-0000"
    RingAmEnde,          // an electronic ring that ends its record: 6, 8 or 10 hexadecimal
                         // digits, or blanks over the whole field
    Ring,                // an electronic ring: 6, 8 or 10 hexadecimal digits with blanks
                         // around them, or blanks alone
    StelleUndZiffern,    // a blank or a minus sign in the first column, digits after it
    UhrOderBuchstabe,    // a digit, a blank or a letter
    ZeitenOderBuchstabe, // digits and blanks; the first other than a blank may be a letter
};

inline constexpr int OhneGrenze = std::numeric_limits<int>::max() / 2;

// One field: its columns while no signed field before it holds its sign (`feld.vorzeichen`: a
// minus sign may stand in a column of its own before the digits, which moves every later
// field one column to the right), what it may hold, and whether a record may end after it.
struct Satzfeld
{
    Feld feld;
    Feldinhalt inhalt;
    // The record may end right after this field: a short form that its readers fill up.
    bool ende = false;
    // The record may end anywhere in this field, or right before it: a text of free length up
    // to `feld.bis` (OhneGrenze: any).
    bool offen = false;
    // Fest: the characters.
    const char* fest = nullptr;
    Zeichensatz zeichensatz = Zeichensatz::Ansi;
};

// Shorthands for the descriptions.
constexpr Satzfeld Festfeld(Feld feld, const char* fest, bool ende = false)
{
    return {feld, Feldinhalt::Fest, ende, false, fest};
}
constexpr Satzfeld Satzart(const char* art)
{
    int n = 0;
    while (art[n] != '\0')
        ++n;
    return Festfeld({1, n}, art);
}
constexpr Satzfeld Inhaltsfeld(Feld feld, Feldinhalt inhalt, bool ende = false)
{
    return {feld, inhalt, ende};
}
constexpr Satzfeld Textfeld(Feld feld, Zeichensatz zeichensatz, bool ende = false)
{
    return {feld, Feldinhalt::Text, ende, false, nullptr, zeichensatz};
}
// A text that runs from `von` to the line's end, at most to `bis`.
constexpr Satzfeld Restfeld(int von, Feldinhalt inhalt, int bis = OhneGrenze,
                            Zeichensatz zeichensatz = Zeichensatz::Ansi)
{
    return {{von, bis}, inhalt, false, true, nullptr, zeichensatz};
}

// What is wrong with a line.
struct Satzfehler
{
    enum class Art : quint8 {
        Länge,       // its length is none of the record's: `text` "die falsche Satzlänge: 66
                     // statt 64 oder 67 Zeichen."
        Feld,        // the field at `spalten` holds what it may not: `text` "keine Zahl"
        Tabulator,   // a tab at the column `spalten.von`
        Zeichensatz, // a character of the other code page at the column `spalten.von`
    };
    Art art;
    Feld spalten{0, 0};
    QString text;
};

class Satzbeschreibung
{
public:
    Satzbeschreibung(std::initializer_list<Satzfeld> felder);
    explicit Satzbeschreibung(QList<Satzfeld> felder);

    // What is wrong with the line as its reader takes it (columns counted on it), nothing when
    // it is a form of this record: its full form or a short one, every field holding what it
    // may. A line longer than every form is one whose number its writer wrote wider than the
    // field, or one that gained a character; either way its columns would be read shifted.
    std::optional<Satzfehler> Fehler(QByteArrayView zeile) const;

    // The length of the line's full form, with the signs it holds; a text of free length at its
    // end not counted.
    int Vollänge(QByteArrayView zeile) const;

private:
    QList<Satzfeld> m_felder;
};

// The columns of `feld` in the line, when the record's field `vorzeichenfeld` (before it, or
// itself) may hold a minus sign in a column of its own: one further to the right after such a
// sign, one wider when it is the signed field itself.
Feld NachVorzeichen(QByteArrayView zeile, const Feld& vorzeichenfeld, const Feld& feld);

// A line of any content: one that its reader takes with a rule of its own (an unknown record
// type, a version line, the weather and message texts).
const Satzbeschreibung& Freizeile();
