#include "Satzbeschreibung.h"

#include "Texthelfer.h"

#include <QStringList>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <stdexcept>

namespace {

bool Ziffer(char c)
{
    return c >= '0' && c <= '9';
}

bool Buchstabe(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool Hexziffer(char c)
{
    return Ziffer(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// What sets a note apart after a record.
bool Trenner(char c)
{
    return c == ' ' || c == '\t';
}

template <typename Prädikat> bool Alle(QByteArrayView wert, Prädikat prädikat)
{
    return std::all_of(wert.begin(), wert.end(), prädikat);
}

bool Leerzeichen(QByteArrayView wert)
{
    return Alle(wert, [](char c) { return c == ' '; });
}

// Bytes that CP1252 leaves undefined: what an OEM "ü" and its kin give in an ANSI field.
bool AnsiFremd(unsigned char b)
{
    return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

// Bytes that CP850 shows as line or block graphics, "÷" or "³": what ANSI umlauts give in an
// OEM field.
bool OemFremd(unsigned char b)
{
    return (b >= 0xB0 && b <= 0xB4) || (b >= 0xB9 && b <= 0xBC) || (b >= 0xBF && b <= 0xC5) ||
           (b >= 0xC8 && b <= 0xCE) || (b >= 0xD9 && b <= 0xDC) || b == 0xDF || b == 0xF6 ||
           b == 0xFC;
}

// A race manager's number in its usual form: three digits, a hyphen, the four-digit year.
constexpr int Flugleiterlänge = 8;

bool Flugleiterform(QByteArrayView feld)
{
    if (feld.size() < Flugleiterlänge || feld[3] != '-')
        return false;
    for (const qsizetype i : {0, 1, 2, 4, 5, 6, 7})
        if (!Ziffer(feld[i]))
            return false;
    return true;
}

// The most digits a whole number (a long) has: a number written wider than its field is no
// wider, and a line longer by more has more in it than a wider number.
constexpr int LängsteZahl = 10;

// The lengths an electronic ring at a record's end may have.
constexpr std::array<int, 3> Ringlängen{6, 8, 10};

// The columns (from 1) of a field on the line.
struct Lage
{
    int von;
    int bis;
};
using Lagen = QVarLengthArray<Lage, 64>;

// The columns of every field on the line: a sign in a signed field's first column widens it and
// moves every later field. The field `breiter` is taken `mehr` columns wider, as a number that
// its writer wrote wider than its field.
Lagen Lagenbestimmen(QByteArrayView zeile, const QList<Satzfeld>& felder, qsizetype breiter = -1,
                     int mehr = 0)
{
    Lagen lagen;
    int versatz = 0;
    for (qsizetype i = 0; i < felder.size(); ++i) {
        const Satzfeld& f = felder[i];
        Lage lage{f.feld.von + versatz,
                  f.feld.bis >= OhneGrenze ? OhneGrenze : f.feld.bis + versatz};
        if (f.feld.vorzeichen && lage.von <= zeile.size() && zeile[lage.von - 1] == '-') {
            ++lage.bis;
            ++versatz;
        }
        if (i == breiter) {
            lage.bis += mehr;
            versatz += mehr;
        }
        lagen.append(lage);
    }
    return lagen;
}

// The lengths from `von` to `bis` characters (both included) of a record; `bis` OhneGrenze for
// a record of free length from `von` on; `getrimmt` for lengths that only the trim leaves.
struct Längenbereich
{
    int von;
    int bis;
    bool getrimmt = false;
};

// Calls `ziel` with every range of lengths the record may have on this line.
template <typename Ziel> void Längen(const QList<Satzfeld>& felder, const Lagen& lagen, Ziel ziel)
{
    for (qsizetype i = 0; i < felder.size(); ++i) {
        const Satzfeld& f = felder[i];
        const Lage& l = lagen[i];
        if (f.offen) {
            ziel(Längenbereich{l.von, l.bis, f.getrimmt});
        } else if (f.inhalt == Feldinhalt::RingAmEnde) {
            for (const int n : Ringlängen)
                ziel(Längenbereich{l.von - 1 + n, l.von - 1 + n});
        } else if (f.ende || i + 1 == felder.size()) {
            ziel(Längenbereich{l.bis, l.bis, f.getrimmt});
        }
    }
}

bool LängeErlaubt(qsizetype länge, const QList<Satzfeld>& felder, const Lagen& lagen)
{
    bool erlaubt = false;
    Längen(felder, lagen, [&](const Längenbereich& b) {
        erlaubt = erlaubt || (länge >= b.von && länge <= b.bis);
    });
    return erlaubt;
}

QList<Längenbereich> Längenbereiche(const QList<Satzfeld>& felder, const Lagen& lagen)
{
    QList<Längenbereich> bereiche;
    Längen(felder, lagen, [&](const Längenbereich& b) { bereiche.append(b); });
    std::sort(bereiche.begin(), bereiche.end(),
              [](const Längenbereich& a, const Längenbereich& b) { return a.von < b.von; });
    return bereiche;
}

// True when the characters of a field (those the line holds of it, but a last column that no
// reader reads) are what it may hold.
bool InhaltGut(QByteArrayView wert, const Satzfeld& f)
{
    if (f.feld.vorzeichen && wert.startsWith('-'))
        wert = wert.sliced(1);
    switch (f.inhalt) {
    case Feldinhalt::Fest:
        return wert == QByteArrayView(f.fest);
    case Feldinhalt::Leer:
        return Leerzeichen(wert);
    case Feldinhalt::Ziffern:
        return !wert.isEmpty() && Alle(wert, Ziffer);
    case Feldinhalt::ZifferOderTrenner:
        return !wert.isEmpty() && Alle(wert, [](char c) { return Ziffer(c) || Trenner(c); });
    case Feldinhalt::Zahl:
        return !wert.isEmpty() && Alle(wert, [](char c) { return Ziffer(c) || c == ' '; });
    case Feldinhalt::Text:
    case Feldinhalt::Ungelesen:
        return true;
    case Feldinhalt::Kennung:
        return Alle(wert, [](char c) { return Buchstabe(c) || c == '0' || c == ' '; });
    case Feldinhalt::Geschlecht:
        return Alle(wert, [](char c) { return QByteArrayView(" wmWM").contains(c); });
    case Feldinhalt::Benennungen:
        return Alle(wert, [](char c) {
            return Buchstabe(c) || Ziffer(c) || c == ' ' || c == '-' || c == '.';
        });
    case Feldinhalt::Schalter:
        return wert == "0" || wert == "1";
    case Feldinhalt::Flugleiter:
        return !Leerzeichen(wert);
    case Feldinhalt::RingAmEnde: {
        // Blanks after it when its record goes on: its reader trims them.
        const QByteArrayView ring = GetrimmteAnsicht(wert);
        if (ring.isEmpty())
            return wert.size() == f.feld.Stellen();
        return ring.data() == wert.data() &&
               std::find(Ringlängen.begin(), Ringlängen.end(), ring.size()) != Ringlängen.end() &&
               Alle(ring, Hexziffer);
    }
    case Feldinhalt::Ring: {
        const QByteArrayView ring = GetrimmteAnsicht(wert);
        return ring.isEmpty() ||
               (std::find(Ringlängen.begin(), Ringlängen.end(), ring.size()) != Ringlängen.end() &&
                Alle(ring, Hexziffer));
    }
    case Feldinhalt::ZahlMitVorzeichen: {
        const QByteArrayView zahl = GetrimmteAnsicht(wert);
        const QByteArrayView ziffern = zahl.startsWith('-') ? zahl.sliced(1) : zahl;
        return !wert.isEmpty() && Alle(ziffern, [](char c) { return Ziffer(c) || c == ' '; });
    }
    case Feldinhalt::UhrOderBuchstabe:
        return Alle(wert, [](char c) { return Ziffer(c) || Buchstabe(c) || c == ' '; });
    case Feldinhalt::ZeitenOderBuchstabe: {
        const QByteArrayView ohneLeer = GetrimmteAnsicht(wert);
        const QByteArrayView zeiten =
            !ohneLeer.isEmpty() && Buchstabe(ohneLeer[0]) ? ohneLeer.sliced(1) : wert;
        return Alle(zeiten, [](char c) { return Ziffer(c) || c == ' '; });
    }
    case Feldinhalt::DatumUhrzeit:
        return wert == "0000000000" || DatumUhrzeit(wert).has_value();
    }
    return true;
}

// What the refusal says a field holds instead of what it may: "keine Zahl".
QString Inhaltsfehler(const Satzfeld& f)
{
    switch (f.inhalt) {
    case Feldinhalt::Fest:
        return QStringLiteral("nicht '%1'").arg(QLatin1String(f.fest));
    case Feldinhalt::Leer:
        return QStringLiteral("keine Leerzeichen");
    case Feldinhalt::Kennung:
        return QStringLiteral("keine Ringkennung");
    case Feldinhalt::Geschlecht:
        return QStringLiteral("kein Geschlecht");
    case Feldinhalt::Benennungen:
        return QStringLiteral("keine Benennungen");
    case Feldinhalt::Schalter:
        return QStringLiteral("nicht '0' oder '1'");
    case Feldinhalt::Flugleiter:
        return QStringLiteral("keine Flugleiternummer");
    case Feldinhalt::RingAmEnde:
    case Feldinhalt::Ring:
        return QStringLiteral("keinen elektronischen Ring");
    case Feldinhalt::UhrOderBuchstabe:
        return QStringLiteral("keine Uhrnummer");
    case Feldinhalt::DatumUhrzeit:
        return QStringLiteral("kein gültiges Datum mit Uhrzeit");
    default:
        return QStringLiteral("keine Zahl");
    }
}

// True for the columns of a field that a reader reads: a tab there, or a character of the
// other code page, would be read.
bool Gelesen(const Satzfeld& f, const Lage& l, int spalte)
{
    return f.inhalt != Feldinhalt::Ungelesen && !(f.letzteUngelesen && spalte == l.bis);
}

// The first field of the line that holds what it may not: a tab where a reader reads, or a
// character against its content; nothing when every field present holds what it may.
std::optional<Satzfehler> Feldfehler(QByteArrayView zeile, const QList<Satzfeld>& felder,
                                     const Lagen& lagen)
{
    // Sought once in the line: most lines hold none.
    const bool tabulator = zeile.contains('\t');
    for (qsizetype i = 0; i < felder.size(); ++i) {
        const Lage& l = lagen[i];
        if (l.von > zeile.size())
            break;
        const int bis = static_cast<int>(std::min<qsizetype>(l.bis, zeile.size()));
        const Satzfeld& f = felder[i];
        const int gelesen = f.letzteUngelesen && bis == l.bis ? bis - 1 : bis;
        const QByteArrayView wert = zeile.sliced(l.von - 1, gelesen - l.von + 1);
        // The usual form of a race manager's number, and right after it no blank: another
        // record glued to it. What a blank sets apart is cut off before (Fehler).
        if (f.inhalt == Feldinhalt::Flugleiter && wert.size() > Flugleiterlänge &&
            Flugleiterform(wert))
            return Satzfehler{Satzfehler::Art::Feld,
                              {l.von + Flugleiterlänge, bis},
                              QStringLiteral("nach der Flugleiternummer ohne Leerzeichen weiteren "
                                             "Text")};
        if (tabulator) {
            const qsizetype tab =
                f.inhalt == Feldinhalt::Ungelesen || f.inhalt == Feldinhalt::ZifferOderTrenner
                    ? -1
                    : wert.indexOf('\t');
            if (tab >= 0) {
                const int spalte = l.von + static_cast<int>(tab);
                return Satzfehler{Satzfehler::Art::Tabulator, {spalte, spalte}, {}};
            }
        }
        if (!InhaltGut(wert, f))
            return Satzfehler{Satzfehler::Art::Feld, {l.von, bis}, Inhaltsfehler(f)};
        // A field left blank reads as 0.
        if (gelesen < bis && !Ziffer(zeile[bis - 1]) &&
            !(zeile[bis - 1] == ' ' && Leerzeichen(wert)))
            return Satzfehler{Satzfehler::Art::Feld, {bis, bis}, QStringLiteral("keine Ziffer")};
    }
    return std::nullopt;
}

// The first character of the other code page where a reader reads it: CP850 in the OEM text
// fields, CP1252 in every other column.
std::optional<Satzfehler> Zeichensatzfehler(QByteArrayView zeile, const QList<Satzfeld>& felder,
                                            const Lagen& lagen)
{
    // Beyond the record the line has the wrong length: its characters there are not sought.
    const qsizetype ende = std::min<qsizetype>(zeile.size(), lagen.back().bis);
    for (qsizetype i = 0; i < ende; ++i) {
        const auto b = static_cast<unsigned char>(zeile[i]);
        if (b < 0x80)
            continue;
        const int spalte = static_cast<int>(i) + 1;
        qsizetype k = 0;
        while (k < felder.size() && !(spalte >= lagen[k].von && spalte <= lagen[k].bis))
            ++k;
        if (k == felder.size() || !Gelesen(felder[k], lagen[k], spalte))
            continue;
        const Satzfeld& feld = felder[k];
        const bool oem = feld.inhalt == Feldinhalt::Text && feld.zeichensatz == Zeichensatz::Oem;
        if (oem ? OemFremd(b) : AnsiFremd(b))
            return Satzfehler{Satzfehler::Art::Zeichensatz, {spalte, spalte}, {}};
    }
    return std::nullopt;
}

// "56 statt 53 oder 59 Zeichen.": the nearest lengths below and above that a writer ends a
// record with.
QString Längenfehler(qsizetype länge, QList<Längenbereich> bereiche)
{
    bereiche.removeIf([](const Längenbereich& b) { return b.getrimmt; });
    QStringList statt;
    const auto unten = std::find_if(bereiche.rbegin(), bereiche.rend(),
                                    [&](const Längenbereich& b) { return b.bis < länge; });
    if (unten != bereiche.rend())
        statt << (unten->von == unten->bis ? QString::number(unten->bis)
                                           : QStringLiteral("höchstens %1").arg(unten->bis));
    const auto oben = std::find_if(bereiche.begin(), bereiche.end(),
                                   [&](const Längenbereich& b) { return b.von > länge; });
    if (oben != bereiche.end())
        statt << (oben->von == oben->bis ? QString::number(oben->von)
                                         : QStringLiteral("mindestens %1").arg(oben->von));
    return QStringLiteral("%1 statt %2 Zeichen.")
        .arg(länge)
        .arg(statt.join(QStringLiteral(" oder ")));
}

bool Zahlenfeld(const Satzfeld& f)
{
    return f.inhalt == Feldinhalt::Ziffern || f.inhalt == Feldinhalt::ZifferOderTrenner ||
           f.inhalt == Feldinhalt::Zahl;
}

// What is wrong with the line as a form of the record, every field holding what it may where a
// reader reads it: the length before the fields, so that a shifted line says so.
std::optional<Satzfehler> Genau(QByteArrayView zeile, const QList<Satzfeld>& felder)
{
    const Lagen lagen = Lagenbestimmen(zeile, felder);
    if (const auto fehler = Zeichensatzfehler(zeile, felder, lagen))
        return fehler;
    if (!LängeErlaubt(zeile.size(), felder, lagen)) {
        const QList<Längenbereich> bereiche = Längenbereiche(felder, lagen);
        QString text =
            QStringLiteral("die falsche Satzlänge: ") + Längenfehler(zeile.size(), bereiche);
        // A number written wider than its field makes exactly such a line: it shifts the
        // fields behind it, with a digit where the next would begin. Where no reader reads
        // them, every field that it reads stands in its columns: the line is taken.
        const int längste =
            std::max_element(bereiche.begin(), bereiche.end(), [](const auto& a, const auto& b) {
                return a.bis < b.bis;
            })->bis;
        const int mehr = static_cast<int>(zeile.size()) - längste;
        const auto breiter = [&](qsizetype i) {
            const Lagen lagen = Lagenbestimmen(zeile, felder, i, mehr);
            return LängeErlaubt(zeile.size(), felder, lagen) && !Feldfehler(zeile, felder, lagen);
        };
        if (mehr <= 0 || längste >= OhneGrenze)
            return Satzfehler{Satzfehler::Art::Länge, {0, 0}, text};
        // No wider than a whole number can be, and digits: a record glued to the line is none.
        for (qsizetype i = felder.size() - 1; i >= 0 && felder[i].inhalt == Feldinhalt::Ungelesen;
             --i)
            if (felder[i].schreibweise == Schreibweise::Zahl &&
                felder[i].feld.Stellen() + mehr <= LängsteZahl &&
                Alle(zeile.sliced(lagen[i].von - 1, lagen[i].bis - lagen[i].von + 1 + mehr),
                     [](char c) { return Ziffer(c) || c == ' '; }) &&
                breiter(i))
                return std::nullopt;
        for (qsizetype i = 0; i < felder.size(); ++i) {
            const int danach = lagen[i].bis + 1;
            if (Zahlenfeld(felder[i]) && felder[i].feld.Stellen() + mehr <= LängsteZahl &&
                danach <= zeile.size() && Ziffer(zeile[danach - 1]) && breiter(i)) {
                text += QStringLiteral(" Eine Zahl, breiter als ihr Feld, verschiebt die "
                                       "Spalten dahinter.");
                return Satzfehler{Satzfehler::Art::Länge, {0, 0}, text};
            }
        }
        // The line goes on right after the record's last column.
        return Satzfehler{Satzfehler::Art::Länge, {längste, längste}, text};
    }
    return Feldfehler(zeile, felder, lagen);
}

// The longest form of the record on a line whose fields stand in `lagen`; OhneGrenze for a
// record of free length.
int LängsteForm(const QList<Satzfeld>& felder, const Lagen& lagen)
{
    int längste = 0;
    Längen(felder, lagen, [&](const Längenbereich& b) { längste = std::max(längste, b.bis); });
    return längste;
}

// The lengths from `kern` on, short of the line's own, at which Genau may take the line cut
// there, the blanks after `kern` left off. The blanks move no field, so the fields stand where
// they stand on the whole line: a cut is a form at a length a form may have, or a number
// written wider than its field, which ends less than LängsteZahl columns after the longest
// form. Of the lengths of one form of free length only the first: a longer cut only adds blanks
// to its text. A bounded number of cuts, each read once by Genau.
QVarLengthArray<qsizetype, 16> Schnittlängen(QByteArrayView zeile, qsizetype kern,
                                             const QList<Satzfeld>& felder)
{
    QVarLengthArray<qsizetype, 16> längen;
    const Lagen lagen = Lagenbestimmen(zeile, felder);
    Längen(felder, lagen, [&](const Längenbereich& b) {
        const qsizetype von = std::max<qsizetype>(kern, b.von);
        if (von <= b.bis && von < zeile.size())
            längen.append(von);
    });
    const int längste = LängsteForm(felder, lagen);
    if (längste < OhneGrenze)
        for (qsizetype länge = std::max<qsizetype>(kern, längste + 1);
             länge < std::min<qsizetype>(zeile.size(), längste + LängsteZahl); ++länge)
            längen.append(länge);
    return längen;
}

// True when the line without the blanks at its end, or cut somewhere among them, is a form of
// the record: no reader reads such blanks.
bool OhneLeerzeichenGenau(QByteArrayView zeile, const QList<Satzfeld>& felder)
{
    qsizetype kern = zeile.size();
    while (kern > 0 && zeile[kern - 1] == ' ')
        --kern;
    for (const qsizetype länge : Schnittlängen(zeile, kern, felder))
        if (!Genau(zeile.first(länge), felder))
            return true;
    return false;
}

// The record's last column on the line when the line goes on after it with what no reader
// reads: a blank or a tab that sets it apart, and anything after that. A race manager's number
// that runs to the line's end ends so after its usual form.
std::optional<qsizetype> FreiAb(QByteArrayView zeile, const QList<Satzfeld>& felder)
{
    const Lagen lagen = Lagenbestimmen(zeile, felder);
    const Lage& letzte = lagen.back();
    if (felder.back().inhalt == Feldinhalt::Flugleiter && letzte.von <= zeile.size()) {
        const QByteArrayView feld = zeile.sliced(letzte.von - 1);
        const QByteArrayView teil = Flugleiterteil(feld);
        if (teil.size() < feld.size())
            return letzte.von - 1 + teil.size();
        return std::nullopt;
    }
    const int ende = letzte.bis;
    if (ende >= OhneGrenze || zeile.size() <= ende || !Trenner(zeile[ende]))
        return std::nullopt;
    return ende;
}

// The last column of a short form that a writer writes when the line goes on after it with a
// blank or a tab (Satzfeld::kurzform).
std::optional<qsizetype> KurzAb(QByteArrayView zeile, const QList<Satzfeld>& felder)
{
    const Lagen lagen = Lagenbestimmen(zeile, felder);
    for (qsizetype i = 0; i < felder.size(); ++i)
        if (felder[i].kurzform && zeile.size() > lagen[i].bis && Trenner(zeile[lagen[i].bis]))
            return lagen[i].bis;
    return std::nullopt;
}

// True when a reader that fills the line up with "0" to the record's longest form, or cuts it
// there, reads a value out of what follows the short form that ends at column `ende`: a number
// other than 0 in a number field after it, anything but the filler's zeros in another field it
// reads. The short form filled up gives every such field nothing.
bool NachKurzformGelesen(QByteArrayView zeile, qsizetype ende, const QList<Satzfeld>& felder)
{
    const Lagen lagen = Lagenbestimmen(zeile, felder);
    const int längste = LängsteForm(felder, lagen);
    if (längste >= OhneGrenze)
        return false;
    const QByteArray gefüllt =
        Aufgefüllt(zeile.first(std::min<qsizetype>(zeile.size(), längste)).toByteArray(), längste);
    for (qsizetype i = 0; i < felder.size(); ++i) {
        const Satzfeld& f = felder[i];
        if (lagen[i].von <= ende)
            continue;
        const int bis = f.letzteUngelesen ? lagen[i].bis - 1 : lagen[i].bis;
        const QByteArrayView wert =
            QByteArrayView(gefüllt).sliced(lagen[i].von - 1, bis - lagen[i].von + 1);
        switch (f.inhalt) {
        case Feldinhalt::Fest:
        case Feldinhalt::Leer:
        case Feldinhalt::Ziffern:
        case Feldinhalt::ZifferOderTrenner:
        case Feldinhalt::Ungelesen:
            break;
        case Feldinhalt::Zahl:
        case Feldinhalt::ZahlMitVorzeichen:
            if (Zahlwert(wert) != 0.0)
                return true;
            break;
        default:
            if (!Alle(wert, [](char c) { return c == '0'; }))
                return true;
            break;
        }
    }
    return false;
}

} // namespace

Satzbeschreibung::Satzbeschreibung(std::initializer_list<Satzfeld> felder) : m_felder(felder) {}

Satzbeschreibung::Satzbeschreibung(QList<Satzfeld> felder) : m_felder(std::move(felder)) {}

Satzbeschreibung Satzbeschreibung::Anders(std::initializer_list<Satzfeld> ersatz) const
{
    QList<Satzfeld> felder = m_felder;
    for (const Satzfeld& neu : ersatz) {
        const auto alt = std::find_if(felder.begin(), felder.end(), [&](const Satzfeld& f) {
            return f.feld.von == neu.feld.von;
        });
        if (alt == felder.end())
            throw std::logic_error(
                "Satzbeschreibung::Anders: no field at the replacement's column");
        if (neu.offen)
            felder.erase(alt + 1, felder.end());
        *alt = neu;
    }
    return Satzbeschreibung(felder);
}

Satz Satzbeschreibung::Schreiben(const QList<Feldwert>& werte, int bis) const
{
    Satz satz;
    for (const Satzfeld& f : m_felder) {
        if (f.feld.bis > bis)
            break;
        const auto gegeben = std::find_if(werte.begin(), werte.end(), [&](const Feldwert& w) {
            return w.feld.von == f.feld.von && w.feld.bis == f.feld.bis;
        });
        const QVariant wert = gegeben == werte.end() ? QVariant() : gegeben->wert;
        const int breite = f.feld.Stellen();
        switch (f.schreibweise) {
        case Schreibweise::Zeichen:
            if (f.inhalt == Feldinhalt::Leer)
                satz.Bytes(QByteArray(breite, ' '));
            else
                satz.Fest(f.fest);
            break;
        case Schreibweise::Zahl:
            if (f.stellen == 0)
                satz.Zahl(wert, breite);
            else
                satz.Text(Ziffern(wert, f.stellen).rightJustified(breite));
            break;
        case Schreibweise::Endziffern:
            satz.Endziffern(wert, breite);
            break;
        case Schreibweise::Links:
            satz.Text(Feldbreit(wert, breite), f.zeichensatz);
            break;
        case Schreibweise::Ausgerichtet:
            satz.Text(TextAusrichten(wert, breite), f.zeichensatz);
            break;
        case Schreibweise::Rechts:
            satz.Text(TextAusrichten(wert, breite, false), f.zeichensatz);
            break;
        case Schreibweise::Wie:
            if (wert.typeId() == QMetaType::QByteArray)
                satz.Bytes(wert.toByteArray());
            else
                satz.Text(NullZuLeer(wert), f.zeichensatz);
            break;
        case Schreibweise::Datum:
            satz.Datum(wert, f.maske);
            break;
        }
    }
    return satz;
}

std::optional<Satzfehler> Satzbeschreibung::Fehler(QByteArrayView zeile) const
{
    // What a blank sets apart after the race manager's number is no part of the record.
    if (m_felder.back().inhalt == Feldinhalt::Flugleiter)
        if (const auto ende = FreiAb(zeile, m_felder))
            zeile = zeile.first(*ende);
    const auto fehler = Genau(zeile, m_felder);
    if (!fehler || OhneLeerzeichenGenau(zeile, m_felder))
        return std::nullopt;
    // The full record, or a short form that a writer writes, followed by what no reader reads:
    // the record alone is judged, the full one's fault told first.
    std::optional<Satzfehler> voll;
    if (const auto ende = FreiAb(zeile, m_felder)) {
        voll = Genau(zeile.first(*ende), m_felder);
        if (!voll)
            return std::nullopt;
    }
    if (const auto ende = KurzAb(zeile, m_felder)) {
        auto kurz = Genau(zeile.first(*ende), m_felder);
        // Its reader fills the line up or cuts it to the full form and reads every field of it:
        // where that gives a field after the short form a value, the line is judged as the full
        // record it begins with, or, shorter, as it stands.
        if (!kurz && NachKurzformGelesen(zeile, *ende, m_felder)) {
            const int längste = LängsteForm(m_felder, Lagenbestimmen(zeile, m_felder));
            kurz = zeile.size() > längste ? Genau(zeile.first(längste), m_felder) : fehler;
        }
        if (!kurz || !voll)
            return kurz;
    }
    return voll ? voll : fehler;
}

int Satzbeschreibung::Längste(QByteArrayView zeile) const
{
    return LängsteForm(m_felder, Lagenbestimmen(zeile, m_felder));
}

int Satzbeschreibung::KürzesteForm() const
{
    int kürzeste = OhneGrenze;
    Längen(m_felder, Lagenbestimmen({}, m_felder),
           [&](const Längenbereich& b) { kürzeste = std::min(kürzeste, b.von); });
    return kürzeste;
}

bool Satzbeschreibung::Form(QByteArrayView zeile) const
{
    return LängeErlaubt(zeile.size(), m_felder, Lagenbestimmen(zeile, m_felder));
}

int Satzbeschreibung::Kürzeste(QByteArrayView zeile) const
{
    int kürzeste = OhneGrenze;
    Längen(m_felder, Lagenbestimmen(zeile, m_felder), [&](const Längenbereich& b) {
        if (!b.getrimmt)
            kürzeste = std::min(kürzeste, b.von);
    });
    return kürzeste;
}

Feld Satzbeschreibung::Lage(QByteArrayView zeile, const Feld& feld) const
{
    const Lagen lagen = Lagenbestimmen(zeile, m_felder);
    for (qsizetype i = 0; i < m_felder.size(); ++i)
        if (m_felder[i].feld.von == feld.von)
            return {lagen[i].von, lagen[i].bis, feld.vorzeichen};
    return feld;
}

const Satzbeschreibung& Freizeile()
{
    static const Satzbeschreibung frei{Restfeld(1, Feldinhalt::Ungelesen)};
    return frei;
}

QByteArrayView Flugleiterteil(QByteArrayView feld)
{
    if (feld.size() > Flugleiterlänge && Flugleiterform(feld) && Trenner(feld[Flugleiterlänge]))
        return feld.first(Flugleiterlänge);
    return feld;
}
