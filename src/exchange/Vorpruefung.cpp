#include "Vorpruefung.h"

#include <QStringDecoder>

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
    bool satz = false;
    for (const QByteArray& zeile : zeilen.zeilen) {
        const QByteArray getrimmt = Getrimmt(zeile);
        if (FalscherZeichensatz(getrimmt, art))
            return QStringLiteral("ist im falschen Zeichensatz geschrieben.");
        satz = satz || art.istSatz(getrimmt);
    }
    if (!satz)
        return QStringLiteral("ist keine %1.").arg(art.bezeichnung);
    if (zeilen.letzteOffen && art.abgeschnitten(Getrimmt(zeilen.zeilen.back())))
        return QStringLiteral("ist unvollständig: die letzte Zeile ist abgeschnitten.");
    return std::nullopt;
}

QString Ablehnungstext(const QString& dateiname, const QString& grund)
{
    return QStringLiteral("Die Datei %1 %2\nDie Datenbank bleibt unverändert.")
        .arg(dateiname, grund);
}

bool Zahlenfeld(const QByteArray& zeile, int von, int bis)
{
    const QByteArray feld = Spalten(zeile, von, bis);
    if (feld.size() != bis - von + 1)
        return false;
    bool ziffer = false;
    for (const char c : feld) {
        if (c >= '0' && c <= '9')
            ziffer = true;
        else if (c != ' ')
            return false;
    }
    return ziffer;
}
