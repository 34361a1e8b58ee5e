#include "Vorpruefung.h"

#include <QStringDecoder>
#include <QStringList>
#include <algorithm>

namespace {

bool Bom(const QByteArray& inhalt)
{
    return inhalt.startsWith("\xEF\xBB\xBF") || inhalt.startsWith("\xFF\xFE") ||
           inhalt.startsWith("\xFE\xFF");
}

// A control byte other than tab, CR, LF and a final end-of-file mark; NUL included.
bool Steuerzeichen(const QByteArray& inhalt)
{
    for (qsizetype i = 0; i < inhalt.size(); ++i) {
        const auto b = static_cast<unsigned char>(inhalt[i]);
        if (b >= 0x20 || b == '\t' || b == '\r' || b == '\n')
            continue;
        if (b == 0x1A && i == inhalt.size() - 1)
            continue;
        return true;
    }
    return false;
}

// Valid UTF-8 with at least one multi-byte sequence: a CP1252 or CP850 file with umlauts is
// hardly ever valid UTF-8.
bool Utf8(const QByteArray& inhalt)
{
    bool mehrbyte = false;
    for (const char c : inhalt)
        if (static_cast<unsigned char>(c) >= 0x80) {
            mehrbyte = true;
            break;
        }
    if (!mehrbyte)
        return false;
    QStringDecoder dekodierer(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = dekodierer.decode(inhalt);
    Q_UNUSED(text)
    return !dekodierer.hasError();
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

bool FalscherZeichensatz(const QByteArray& zeile, const Dateiart& art)
{
    QList<bool> oem;
    if (art.oemFelder) {
        oem.resize(zeile.size());
        for (const auto& [anfang, anzahl] : art.oemFelder(zeile))
            for (int i = anfang; i < anfang + anzahl && i < zeile.size(); ++i)
                oem[i] = true;
    }
    for (qsizetype i = 0; i < zeile.size(); ++i) {
        const auto b = static_cast<unsigned char>(zeile[i]);
        if (b < 0x80)
            continue;
        if (!oem.isEmpty() && oem[i] ? OemFremd(b) : AnsiFremd(b))
            return true;
    }
    return false;
}

// The line without the blanks in front: the columns of a record count from there, and the
// blanks at its end may belong to its last field.
QByteArrayView VorneGetrimmt(QByteArrayView zeile)
{
    const QByteArrayView getrimmt = GetrimmteAnsicht(zeile);
    return zeile.sliced(getrimmt.data() - zeile.data());
}

bool Ziffer(char c)
{
    return c >= '0' && c <= '9';
}

// True when the field of the line holds a number as the layouts write it: digits with blanks
// before or after them as padding (`leerÜberall`: anywhere, as its reader skips them) and,
// where it is signed, a sign right before the digits. A field of blanks, or one beyond the
// line's end, reads as 0 and passes too; a letter, a blank between digits or a sign elsewhere
// does not ("12a4" would be read as 12).
bool Zahlenfeld(QByteArrayView zeile, const Feld& feld, bool leerÜberall)
{
    const QByteArrayView zahl = GetrimmteAnsicht(Spaltenansicht(zeile, feld.von, feld.bis));
    qsizetype i = 0;
    if (feld.vorzeichen && !zahl.isEmpty() && (zahl[0] == '-' || zahl[0] == '+'))
        ++i;
    // Blanks alone read as 0; a sign alone is no number.
    if (i == zahl.size())
        return i == 0;
    return std::all_of(zahl.begin() + i, zahl.end(),
                       [&](char c) { return Ziffer(c) || (leerÜberall && c == ' '); });
}

// True when the field holds an electronic ring as the writers put it: hexadecimal digits with
// blanks only around them, or blanks alone (no ring).
bool Ringfeld(QByteArrayView zeile, const Feld& feld)
{
    const QByteArrayView ring = GetrimmteAnsicht(Spaltenansicht(zeile, feld.von, feld.bis));
    return std::all_of(ring.begin(), ring.end(), [](char c) {
        return Ziffer(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    });
}

// "56 statt 53 oder 59 Zeichen.": the nearest lengths a record may have below and above.
QString Längenfehler(qsizetype länge, const QList<Längenbereich>& bereiche)
{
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

// "27 bis 34" or "53": the columns of a field as an editor counts them.
QString Spaltenangabe(const Feld& feld, qsizetype versatz)
{
    return feld.von == feld.bis
               ? QString::number(feld.von + versatz)
               : QStringLiteral("%1 bis %2").arg(feld.von + versatz).arg(feld.bis + versatz);
}

// What is wrong with a line the import reads (trimmed of blanks; `versatz` blanks stood in
// front of it), nothing when it may be read.
std::optional<QString> Zeilenfehler(const QByteArray& zeile, qsizetype versatz, qsizetype nummer,
                                    const Dateiart& art)
{
    if (FalscherZeichensatz(zeile, art))
        return QStringLiteral("ist im falschen Zeichensatz geschrieben.");
    if (art.satzlängen) {
        const QList<Längenbereich> bereiche = art.satzlängen(zeile);
        const qsizetype länge = zeile.size();
        if (!bereiche.isEmpty() &&
            std::none_of(bereiche.begin(), bereiche.end(),
                         [&](const Längenbereich& b) { return länge >= b.von && länge <= b.bis; }))
            return QStringLiteral("hat in Zeile %1 die falsche Satzlänge: ").arg(nummer) +
                   Längenfehler(länge, bereiche);
    }
    const auto feldfehler = [&](const Feld& feld, const QString& was) {
        return QStringLiteral("hat in Zeile %1, Spalte %2, %3: '%4'.")
            .arg(QString::number(nummer), Spaltenangabe(feld, versatz), was,
                 Spaltentext(zeile, feld.von, feld.bis));
    };
    if (art.zahlenfelder)
        for (const Feld& feld : art.zahlenfelder(zeile))
            if (!Zahlenfeld(zeile, feld, art.leerInZahlen))
                return feldfehler(feld, QStringLiteral("keine Zahl"));
    if (art.ringfelder)
        for (const Feld& feld : art.ringfelder(zeile))
            if (!Ringfeld(zeile, feld))
                return feldfehler(feld, QStringLiteral("keinen elektronischen Ring"));
    return std::nullopt;
}

} // namespace

std::optional<QString> Vorprüfung(const QByteArray& inhalt, const Dateizeilen& zeilen,
                                  const Dateiart& art)
{
    const QString utf = QStringLiteral("ist in UTF-8 oder UTF-16 gespeichert; Austauschdateien "
                                       "sind im Windows- oder DOS-Zeichensatz geschrieben.");
    if (Bom(inhalt))
        return utf;
    if (Steuerzeichen(inhalt))
        return QStringLiteral("ist keine Textdatei.");
    if (Utf8(inhalt))
        return utf;
    // The trimmed bytes lent, not copied: the lines outlive the checks.
    const auto getrimmt = [](const QByteArray& zeile) {
        const QByteArrayView ansicht = GetrimmteAnsicht(zeile);
        return QByteArray::fromRawData(ansicht.data(), ansicht.size());
    };
    // The kind before the code page: a file of another kind has its texts in other columns,
    // and another code page there is no fault of its own.
    if (std::none_of(zeilen.zeilen.begin(), zeilen.zeilen.end(),
                     [&](const QByteArray& zeile) { return art.istSatz(getrimmt(zeile)); }))
        return QStringLiteral("ist keine %1.").arg(art.bezeichnung);
    if (zeilen.letzteOffen && art.abgeschnitten(VorneGetrimmt(zeilen.zeilen.back())))
        return QStringLiteral("ist unvollständig: die letzte Zeile ist abgeschnitten.");
    for (qsizetype i = 0; i < zeilen.zeilen.size(); ++i) {
        const QByteArray& zeile = zeilen.zeilen[i];
        const QByteArray satz = getrimmt(zeile);
        if (const auto fehler =
                Zeilenfehler(satz, satz.constData() - zeile.constData(), zeilen.nummern[i], art))
            return fehler;
    }
    return std::nullopt;
}

QString Ablehnungstext(const QString& dateiname, const QString& grund)
{
    return QStringLiteral("Die Datei %1 %2\nDie Datenbank bleibt unverändert.")
        .arg(dateiname, grund);
}
