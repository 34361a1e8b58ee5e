/*
 * Cuts the bytes of fixed-width exchange files into lines and fields, reads the fields as numbers,
 * dates and texts, and builds such lines for writing. Reading goes from ZeilenTeilen, through
 * Importzeilen for an import, to the views of Spaltenansicht and GetrimmteAnsicht, on which the
 * number and text readers work; a text is decoded last, so that columns stay byte positions.
 * Writing gathers the fields in a Satz, whose calls chain and append in the order they are made.
 * The views borrow the caller's bytes, which must outlive them.
 */
#include "Austauschdatei.h"

#include "Codepage.h"
#include "Texthelfer.h"

#include <QFileInfo>
#include <QStringList>
#include <QVarLengthArray>
#include <algorithm>

namespace {

constexpr char Dateiende = 0x1A;

QString Dekodieren(QByteArrayView bytes, Zeichensatz zeichensatz)
{
    // Decoding copies the bytes into the text: a view lent to it needs no copy of its own.
    const QByteArray roh = QByteArray::fromRawData(bytes.data(), bytes.size());
    return zeichensatz == Zeichensatz::Oem ? Codepage::AusOem(roh) : Codepage::AusAnsi(roh);
}

} // namespace

Dateizeilen ZeilenTeilen(const QByteArray& inhalt)
{
    QByteArrayView rest(inhalt);
    // Just a mark in the very last byte is dropped; one further in stays part of its line.
    if (rest.endsWith(Dateiende))
        rest.chop(1);
    Dateizeilen ergebnis;
    qsizetype anfang = 0;
    // With "a\r\n\nb" the CR LF at 1 moves i to 2 and the next line starts at 3; the lone LF there
    // closes an empty line, and "b" is left over as the open last one.
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c != '\r' && c != '\n')
            continue;
        ergebnis.zeilen.append(rest.sliced(anfang, i - anfang).toByteArray());
        // Taken after the append, so the first line gets 1; empty lines count too, which keeps the
        // numbers in step with an editor.
        ergebnis.nummern.append(ergebnis.zeilen.size());
        // One line end of two or three characters, the longest first.
        const QByteArrayView danach = rest.sliced(i);
        if (danach.startsWith("\r\r\n"))
            i += 2;
        else if (danach.startsWith("\r\n") || danach.startsWith("\n\r"))
            ++i;
        anfang = i + 1;
    }
    // After a final line end `anfang` equals the size, so no empty line is added.
    if (anfang < rest.size()) {
        ergebnis.zeilen.append(rest.sliced(anfang).toByteArray());
        ergebnis.nummern.append(ergebnis.zeilen.size());
        ergebnis.letzteOffen = true;
    }
    return ergebnis;
}

Dateizeilen Importzeilen(const QByteArray& inhalt)
{
    Dateizeilen zeilen = ZeilenTeilen(inhalt);
    // An open last line of blanks is no line: the line before it has its end.
    if (zeilen.letzteOffen && GetrimmteAnsicht(zeilen.zeilen.back()).isEmpty()) {
        // Both lists lose their last entry together, since a line and its number are matched by
        // index.
        zeilen.zeilen.removeLast();
        zeilen.nummern.removeLast();
        zeilen.letzteOffen = false;
    }
    // This also holds for a list without lines, so an empty file and one of blanks both give the
    // default result.
    if (std::all_of(zeilen.zeilen.begin(), zeilen.zeilen.end(),
                    [](const QByteArray& zeile) { return GetrimmteAnsicht(zeile).isEmpty(); }))
        return {};
    return zeilen;
}

QByteArray Getrimmt(QByteArrayView bytes)
{
    return GetrimmteAnsicht(bytes).toByteArray();
}

QByteArrayView GetrimmteAnsicht(QByteArrayView bytes)
{
    qsizetype anfang = 0;
    qsizetype ende = bytes.size();
    while (anfang < ende && bytes[anfang] == ' ')
        ++anfang;
    // Stops at `anfang`, so a field of blanks gives an empty view and not a negative length.
    while (ende > anfang && bytes[ende - 1] == ' ')
        --ende;
    return bytes.sliced(anfang, ende - anfang);
}

QByteArray Spalten(QByteArrayView zeile, int von, int bis)
{
    return Spaltenansicht(zeile, von, bis).toByteArray();
}

QByteArrayView Spaltenansicht(QByteArrayView zeile, int von, int bis)
{
    const qsizetype anfang = von - 1;
    // `von` must be at least 1. A start just behind the last byte passes this test and gives an
    // empty view through the length below.
    if (anfang > zeile.size())
        return {};
    // Columns 5 to 8 of a line of six bytes: the start is 4, two bytes are left, so two are
    // returned instead of four.
    return zeile.sliced(anfang, std::min<qsizetype>(bis - von + 1, zeile.size() - anfang));
}

QString Spaltentext(QByteArrayView zeile, int von, int bis, Zeichensatz zeichensatz)
{
    return Dekodieren(GetrimmteAnsicht(Spaltenansicht(zeile, von, bis)), zeichensatz);
}

QByteArray Aufgefüllt(const QByteArray& zeile, int länge)
{
    // Cutting first keeps the count of zeros below from going negative: "12" filled to 5 becomes
    // "12000", "123456" becomes "12345".
    QByteArray satz = zeile.left(länge);
    satz.append(länge - satz.size(), '0');
    return satz;
}

double Zahlwert(QByteArrayView feld)
{
    QVarLengthArray<char, 32> zahl; // on the stack: a field's number is short
    bool punkt = false;
    bool vorzeichen = true; // a sign may still come
    for (const char c : feld) {
        // A blank leaves `vorzeichen` as it is, so "  - 5" still reads as -5, while the minus in
        // "12-3" ends the number at 12.
        if (c == ' ')
            continue;
        if (vorzeichen && (c == '-' || c == '+')) {
            zahl.append(c);
        } else if (c >= '0' && c <= '9') {
            zahl.append(c);
        } else if (c == '.' && !punkt) {
            punkt = true;
            zahl.append(c);
        } else {
            break;
        }
        vorzeichen = false;
    }
    // The conversion fails for an empty field, a lone sign or a lone point, which then count as 0.
    // It uses the C locale, so the point is the decimal sign whatever the system is set to.
    bool gelesen = false;
    const double wert = QByteArrayView(zahl.data(), zahl.size()).toDouble(&gelesen);
    return gelesen ? wert : 0.0;
}

double Zahlwert(QByteArrayView zeile, const Feld& feld)
{
    return Zahlwert(Spaltenansicht(zeile, feld.von, feld.bis));
}

qint64 Ganzzahl(QByteArrayView zeile, const Feld& feld)
{
    const QByteArrayView ziffern = Spaltenansicht(zeile, feld.von, feld.bis);
    // Digits alone, the usual field, are read here: the general reading takes a tenth of a
    // flight-data import's time on ten thousand pigeons.
    qint64 wert = 0;
    for (const char c : ziffern) {
        // The first other character drops the digits gathered so far and reads the whole field
        // again; the cast cuts a fraction, so "12.7" gives 12. A field beyond the line's end never
        // gets here and gives 0.
        if (c < '0' || c > '9')
            return static_cast<qint64>(Zahlwert(ziffern));
        wert = wert * 10 + (c - '0');
    }
    return wert;
}

bool ZahlImFeld(QByteArrayView zeile, const Feld& feld)
{
    const QByteArrayView zahl = Spaltenansicht(zeile, feld.von, feld.bis);
    const auto ziffer = [](char c) { return c >= '0' && c <= '9'; };
    // The size test refuses a line that ends inside the field, the second test a field of blanks
    // alone. "1 2" passes, "-12" does not: the field's `vorzeichen` plays no part here.
    return zahl.size() == feld.Stellen() && std::any_of(zahl.begin(), zahl.end(), ziffer) &&
           std::all_of(zahl.begin(), zahl.end(), [&](char c) { return ziffer(c) || c == ' '; });
}

std::optional<QDateTime> DatumUhrzeit(QByteArrayView zehn)
{
    // Zweistellig gives nothing beyond the end, so a short input can be taken apart before its
    // size is tested.
    const auto tag = Zweistellig(zehn, 0), monat = Zweistellig(zehn, 2),
               jahr = Zweistellig(zehn, 4), stunde = Zweistellig(zehn, 6),
               minute = Zweistellig(zehn, 8);
    if (zehn.size() != 10 || !tag || !monat || !jahr || !stunde || !minute || *stunde > 23 ||
        *minute > 59)
        return std::nullopt;
    const QDate datum(2000 + *jahr, *monat, *tag);
    // The two-digit checks let "3102241530" through; the calendar refuses it here, as there is no
    // 31 February 2024.
    if (!datum.isValid())
        return std::nullopt;
    return QDateTime(datum, QTime(*stunde, *minute), Qt::UTC);
}

bool RingMitVerband(const QString& kennung)
{
    static const QStringList formen{QString(),
                                    QStringLiteral("D"),
                                    QStringLiteral("0"),
                                    QStringLiteral("X"),
                                    QStringLiteral("D0"),
                                    QStringLiteral("00"),
                                    QStringLiteral("X0"),
                                    QStringLiteral("A")};
    // The whole text is compared with regard to case, so the caller must trim and upper-case the
    // marker first; an empty marker matches the first entry.
    return formen.contains(kennung);
}

double ZahlwertOhneLetzteStelle(QByteArrayView zeile, const Feld& feld)
{
    // The "0" follows whatever the line still holds of the field: "12345678" is read as 12345670,
    // but a line ending after "123" gives 1230, not a number of eight digits.
    return Zahlwert(Spalten(zeile, feld.von, feld.bis - 1) + '0');
}

QString Ziffern(const QVariant& wert, int stellen)
{
    return wert.isNull() ? QString(stellen, QLatin1Char('0'))
                         : MitNullen(wert.toLongLong(), stellen);
}

QString Endziffern(const QVariant& wert, int stellen)
{
    // With three digits, 7 becomes "0007" and then "007", while 12345 becomes "00012345" and then
    // "345".
    return (QString(stellen, QLatin1Char('0')) + NullZuLeer(wert)).right(stellen);
}

Satz& Satz::Fest(const char* text)
{
    m_bytes.append(text);
    return *this;
}

Satz& Satz::Text(const QString& text, Zeichensatz zeichensatz)
{
    m_bytes.append(zeichensatz == Zeichensatz::Oem ? Codepage::AlsOem(text)
                                                   : Codepage::AlsAnsi(text));
    return *this;
}

Satz& Satz::Zahl(const QVariant& wert, int stellen)
{
    return Zahl(wert.isNull() ? 0 : wert.toLongLong(), stellen);
}

Satz& Satz::Zahl(qint64 wert, int stellen)
{
    // Digits formed here: the file's numbers are most of its bytes.
    char ziffern[20];
    int n = 0;
    // The magnitude is formed unsigned, because the smallest qint64 has no positive counterpart in
    // its own type.
    quint64 betrag = wert < 0 ? 0 - static_cast<quint64>(wert) : static_cast<quint64>(wert);
    // The digits come out last one first and are written backwards below; the loop runs at least
    // once so that 0 yields a digit.
    do {
        ziffern[n++] = static_cast<char>('0' + betrag % 10);
        betrag /= 10;
    } while (betrag != 0);
    if (wert < 0)
        m_bytes.append('-');
    // The zeros are counted against the digits alone, so the sign comes on top: -7 with three
    // digits becomes "-007", four characters.
    for (int i = n; i < stellen; ++i)
        m_bytes.append('0');
    while (n > 0)
        m_bytes.append(ziffern[--n]);
    return *this;
}

Satz& Satz::Endziffern(const QVariant& wert, int stellen)
{
    // The leading "::" picks the free function, which this member's name would otherwise hide.
    m_bytes.append(::Endziffern(wert, stellen).toLatin1());
    return *this;
}

Satz& Satz::Datum(const QVariant& wert, QStringView maske)
{
    if (wert.isNull()) {
        m_bytes.append(QByteArray(maske.size(), '0'));
        return *this;
    }
    // Formed here rather than through DatumFormatieren: a file has a date in most lines.
    const QDateTime zeit = wert.toDateTime();
    // Two characters of the mask make one code, and an odd last one is passed over. 14 May 2005
    // under "ddmmyy" gives "140505". A code that is not listed is written as seconds, so the mask
    // must hold known codes only.
    for (qsizetype i = 0; i + 1 < maske.size(); i += 2) {
        const QStringView code = maske.sliced(i, 2);
        const int teil = code == u"dd"   ? zeit.date().day()
                         : code == u"mm" ? zeit.date().month()
                         : code == u"yy" ? zeit.date().year() % 100
                         : code == u"hh" ? zeit.time().hour()
                         : code == u"nn" ? zeit.time().minute()
                                         : zeit.time().second();
        Zahl(teil, 2);
    }
    return *this;
}

Satz& Satz::Bytes(const QByteArray& bytes)
{
    m_bytes.append(bytes);
    return *this;
}

QByteArray Satz::Zeile() const
{
    return m_bytes + "\r\n";
}

QString Feldbreit(const QVariant& wert, int breite)
{
    return NullZuLeer(wert).leftJustified(breite, QLatin1Char(' '), true);
}

QString Austauschname(QChar buchstabe, const QVariant& kvNr, const QVariant& rvNr)
{
    // Null numbers convert to 0 and so appear as zeros in the name.
    return buchstabe + MitNullen(kvNr.toLongLong(), 3) + MitNullen(rvNr.toLongLong(), 2) +
           QStringLiteral(".D00");
}

QString Austauschfilter(const QString& beschreibung, const QString& muster)
{
    const QString kurz = muster.left(1) + QStringLiteral("*.*");
    // All four texts go in with one call of arg, so a "%1" inside the description would not be
    // replaced in turn.
    return QStringLiteral("%1 (%2) (%3 %4)")
        .arg(beschreibung, kurz.toLower(), muster.toLower(), muster.toUpper());
}

Namensnummern NummernImNamen(const QString& dateiname)
{
    const QByteArray name = QFileInfo(dateiname).fileName().toLatin1();
    const int versatz = name.contains('_') ? 2 : 0;
    // "S1_01203.D00" shifts the columns by two: 4-6 hold "012" and 7-8 "03", giving 12 and 3.
    // Columns missing from a short name read as 0.
    return {static_cast<qint64>(Zahlwert(Spalten(name, 2 + versatz, 4 + versatz))),
            static_cast<qint64>(Zahlwert(Spalten(name, 5 + versatz, 6 + versatz)))};
}

QString MitFlugartpraefix(const QString& pfad, QChar buchstabe, const QVariant& art)
{
    QString präfix(buchstabe);
    if (!art.isNull() && art.toLongLong() != 1)
        präfix += QString::number(art.toLongLong() + 1) + QLatin1Char('_');
    const QFileInfo datei(pfad);
    const QString name = präfix + datei.fileName().mid(1);
    // The folder is cut off by the length of the name, so its separators stay as given.
    // "daten/A01203.D00" with the letter S and race type 2 becomes "daten/S3_01203.D00".
    const QString ordner = pfad.left(pfad.size() - datei.fileName().size());
    return ordner + name;
}
