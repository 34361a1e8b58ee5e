#include "Jetdatei.h"

#include "Fehler.h"
#include "Feldwerte.h"

#include <QDate>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <set>

namespace {

// The Jet 4 layout, also that of the later ACE editions; Jet 3 has smaller pages and other rows.
constexpr qint64 Seitengröße = 4096;
constexpr qint64 Versionsstelle = 0x14; // 0 is Jet 3
constexpr quint8 Datenseite = 0x01;
constexpr quint8 Definitionsseite = 0x02;
constexpr qint64 Zeilenzahlstelle = 12; // on a data page, followed by one offset per row
constexpr quint16 Stellenmaske = 0x1fff;
constexpr quint16 Gelöscht = 0x8000;
constexpr quint16 Verlegt = 0x4000; // the row holds a pointer to where it moved
constexpr quint32 Katalogseite = 2; // the definition of MSysObjects

enum Spaltentyp : quint8 {
    JaNein = 1,
    Byte = 2,
    Integer = 3,
    Long = 4,
    Währung = 5,
    Single = 6,
    Double = 7,
    Datum = 8,
    Text = 10,
};

[[noreturn]] void beschädigt()
{
    throw Fehler(Fehlernummer::KeineDatenbank);
}

// A piece of the file; a read outside it is damage.
class Bytes
{
public:
    Bytes() = default;
    explicit Bytes(QByteArrayView bytes) : m_bytes(bytes) {}

    qint64 Länge() const { return m_bytes.size(); }
    QByteArrayView Ansicht() const { return m_bytes; }
    Bytes Teil(qint64 anfang, qint64 länge) const
    {
        if (anfang < 0 || länge < 0 || anfang > m_bytes.size() - länge)
            beschädigt();
        return Bytes(m_bytes.sliced(anfang, länge));
    }
    quint8 U8(qint64 stelle) const { return quint8(Teil(stelle, 1).m_bytes[0]); }
    quint16 U16(qint64 stelle) const { return qFromLittleEndian<quint16>(Teil(stelle, 2).daten()); }
    quint32 U32(qint64 stelle) const { return qFromLittleEndian<quint32>(Teil(stelle, 4).daten()); }
    template <typename T> T Zahl() const
    {
        if (Länge() != qint64(sizeof(T)))
            beschädigt();
        return qFromLittleEndian<T>(daten());
    }

private:
    const void* daten() const { return m_bytes.data(); }
    QByteArrayView m_bytes;
};

struct Spalte
{
    QString name;
    quint8 typ = 0;
    quint16 nummer = 0;    // its bit in a row's null mask
    quint16 varNummer = 0; // its place among the variable-length columns
    bool fest = false;
    quint16 festStelle = 0; // its place among the fixed-length data
    quint16 länge = 0;
};

struct Tabellendefinition
{
    quint32 seite = 0;
    quint32 zeilen = 0;
    bool mitVariablen = false;
    quint32 belegung = 0;        // where the usage map lies: page << 8 | row
    std::vector<Spalte> spalten; // in the order of their numbers
};

// Jet 4 text: UTF-16LE, or after the mark FF FE one byte per character up to U+00FF, a zero
// byte switching to UTF-16LE and back.
QString text(QByteArrayView bytes)
{
    const auto zeichen = [&](qint64 i) {
        return QChar(qFromLittleEndian<quint16>(bytes.data() + i));
    };
    QString text;
    if (bytes.size() >= 2 && quint8(bytes[0]) == 0xff && quint8(bytes[1]) == 0xfe) {
        bool einzeln = true;
        for (qint64 i = 2; i < bytes.size();) {
            if (bytes[i] == 0) {
                einzeln = !einzeln;
                ++i;
            } else if (einzeln) {
                text += QChar(char16_t(quint8(bytes[i++])));
            } else {
                if (i + 2 > bytes.size())
                    beschädigt();
                text += zeichen(i);
                i += 2;
            }
        }
        return text;
    }
    if (bytes.size() % 2 != 0)
        beschädigt();
    for (qint64 i = 0; i < bytes.size(); i += 2)
        text += zeichen(i);
    return text;
}

// Days since 1899-12-30; the fraction is the time of day, also before that day.
QVariant datum(double tage)
{
    // The engine's range: the years 100 to 9999.
    if (!std::isfinite(tage) || tage < -657434.0 || tage >= 2958466.0)
        beschädigt();
    const double ganz = std::trunc(tage);
    qint64 sekunden = std::llround(std::abs(tage - ganz) * 86400.0);
    QDate tag = QDate(1899, 12, 30).addDays(qint64(ganz));
    if (sekunden == 86400) {
        tag = tag.addDays(1);
        sekunden = 0;
    }
    // Through the stored form, so that the date is what the database layer gives.
    return Feldwerte::DatumAusText(QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", tag.year(),
                                                     tag.month(), tag.day(), int(sekunden / 3600),
                                                     int(sekunden / 60 % 60), int(sekunden % 60)));
}

// The byte count of a fixed-size type; 0 for the others.
qint64 breite(quint8 typ)
{
    switch (typ) {
    case Byte:
        return 1;
    case Integer:
        return 2;
    case Long:
    case Single:
        return 4;
    case Währung:
    case Double:
    case Datum:
        return 8;
    default:
        return 0;
    }
}

QVariant wert(quint8 typ, Bytes bytes)
{
    switch (typ) {
    case Byte:
        return int(bytes.Zahl<quint8>());
    case Integer:
        return int(bytes.Zahl<qint16>());
    case Long:
        return int(bytes.Zahl<qint32>());
    case Währung: // in ten-thousandths
        return double(bytes.Zahl<qint64>()) / 10000.0;
    case Single:
        return double(bytes.Zahl<float>());
    case Double:
        return bytes.Zahl<double>();
    case Datum:
        return datum(bytes.Zahl<double>());
    case Text:
        return text(bytes.Ansicht());
    default:
        return {};
    }
}

class Jetdatei
{
public:
    explicit Jetdatei(QByteArrayView inhalt) : m_inhalt(inhalt)
    {
        if (inhalt.size() % Seitengröße != 0 || inhalt.size() <= Katalogseite * Seitengröße ||
            m_inhalt.U8(Versionsstelle) == 0)
            beschädigt();
    }

    Bytes Seite(quint32 nummer) const
    {
        return m_inhalt.Teil(qint64(nummer) * Seitengröße, Seitengröße);
    }

    Tabellendefinition Definition(quint32 seite) const;
    // Each row of the table, in the order of its usage map and the pages' row offsets.
    std::vector<Bytes> Zeilen(const Tabellendefinition& tabelle) const;

private:
    std::vector<quint32> datenseiten(const Tabellendefinition& tabelle) const;
    Bytes m_inhalt;
};

// Row `nummer` of a data page with the flags of its offset.
std::pair<Bytes, quint16> zeileAuf(Bytes seite, qint64 nummer)
{
    const qint64 anzahl = seite.U16(Zeilenzahlstelle);
    const qint64 tabellenende = Zeilenzahlstelle + 2 + 2 * anzahl;
    if (nummer >= anzahl || tabellenende > Seitengröße)
        beschädigt();
    const quint16 roh = seite.U16(Zeilenzahlstelle + 2 + 2 * nummer);
    // Rows fill the page from its end: a row ends where the one before it begins.
    const qint64 ende =
        nummer == 0 ? Seitengröße : seite.U16(Zeilenzahlstelle + 2 * nummer) & Stellenmaske;
    const qint64 anfang = roh & Stellenmaske;
    if (anfang < tabellenende)
        beschädigt();
    return {seite.Teil(anfang, ende - anfang), quint16(roh & ~Stellenmaske)};
}

Tabellendefinition Jetdatei::Definition(quint32 seite) const
{
    // A long definition goes on in further pages, each after a head of 8 bytes.
    QByteArray inhalt;
    std::set<quint32> gelesen;
    for (quint32 s = seite; s != 0;) {
        if (!gelesen.insert(s).second)
            beschädigt();
        const Bytes b = Seite(s);
        if (b.U8(0) != Definitionsseite)
            beschädigt();
        inhalt.append((s == seite ? b : b.Teil(8, Seitengröße - 8)).Ansicht());
        s = b.U32(4);
    }
    const Bytes d(inhalt);
    Tabellendefinition tabelle;
    tabelle.seite = seite;
    tabelle.zeilen = d.U32(16);
    tabelle.mitVariablen = d.U16(43) > 0;
    const qint64 spalten = d.U16(45);
    tabelle.belegung = d.U32(55);
    // The columns follow the table's indexes, 12 bytes each.
    qint64 stelle = 63 + 12 * qint64(d.U32(51));
    for (qint64 i = 0; i < spalten; ++i, stelle += 25) {
        const Bytes eintrag = d.Teil(stelle, 25);
        Spalte spalte;
        spalte.typ = eintrag.U8(0);
        spalte.nummer = eintrag.U16(5);
        spalte.varNummer = eintrag.U16(7);
        spalte.fest = eintrag.U8(15) & 0x01;
        spalte.festStelle = eintrag.U16(21);
        spalte.länge = eintrag.U16(23);
        if (spalte.fest && breite(spalte.typ) != 0 && spalte.länge != breite(spalte.typ))
            beschädigt();
        tabelle.spalten.push_back(spalte);
    }
    for (Spalte& spalte : tabelle.spalten) {
        const qint64 länge = d.U16(stelle);
        spalte.name = text(d.Teil(stelle + 2, länge).Ansicht());
        stelle += 2 + länge;
    }
    std::stable_sort(tabelle.spalten.begin(), tabelle.spalten.end(),
                     [](const Spalte& a, const Spalte& b) { return a.nummer < b.nummer; });
    return tabelle;
}

std::vector<quint32> Jetdatei::datenseiten(const Tabellendefinition& tabelle) const
{
    const Bytes karte = zeileAuf(Seite(tabelle.belegung >> 8), tabelle.belegung & 0xff).first;
    std::vector<quint32> seiten;
    const qint64 anzahl = m_inhalt.Länge() / Seitengröße;
    const auto markierte = [&](Bytes bits, qint64 erste) {
        for (qint64 i = 0; i < bits.Länge() * 8; ++i)
            if (bits.U8(i / 8) & (1 << (i % 8))) {
                if (erste + i >= anzahl)
                    beschädigt();
                seiten.push_back(quint32(erste + i));
            }
    };
    switch (karte.U8(0)) {
    case 0: // the bits here, from a first page on
        markierte(karte.Teil(5, karte.Länge() - 5), karte.U32(1));
        break;
    case 1: // pages of bits, each for the pages its bytes after a head of 4 can mark
        for (qint64 i = 0; i < (karte.Länge() - 1) / 4; ++i)
            if (const quint32 seite = karte.U32(1 + 4 * i))
                markierte(Seite(seite).Teil(4, Seitengröße - 4), i * (Seitengröße - 4) * 8);
        break;
    default:
        beschädigt();
    }
    return seiten;
}

std::vector<Bytes> Jetdatei::Zeilen(const Tabellendefinition& tabelle) const
{
    const auto eigeneSeite = [&](quint32 nummer) {
        const Bytes seite = Seite(nummer);
        return seite.U8(0) == Datenseite && seite.U32(4) == tabelle.seite;
    };
    std::vector<Bytes> zeilen;
    for (const quint32 nummer : datenseiten(tabelle)) {
        // A page that the map marks but another table owns (a stale bit) is passed over; a
        // row lost that way shows in the count below.
        if (!eigeneSeite(nummer))
            continue;
        const Bytes seite = Seite(nummer);
        const qint64 anzahl = seite.U16(Zeilenzahlstelle);
        for (qint64 i = 0; i < anzahl; ++i) {
            if (seite.U16(Zeilenzahlstelle + 2 + 2 * i) & Gelöscht)
                continue;
            auto [zeile, merkmale] = zeileAuf(seite, i);
            // A row that grew moved to another page of the table, once; its new place is
            // marked deleted, so that it is read here only.
            if (merkmale & Verlegt) {
                const quint32 ziel = zeile.U32(0);
                if (!eigeneSeite(ziel >> 8))
                    beschädigt();
                std::tie(zeile, merkmale) = zeileAuf(Seite(ziel >> 8), ziel & 0xff);
                if (merkmale & Verlegt)
                    beschädigt();
            }
            zeilen.push_back(zeile);
        }
    }
    // A page missing from the map, or a map marking pages of another table's rows, shows here.
    if (zeilen.size() != tabelle.zeilen)
        beschädigt();
    return zeilen;
}

// The values of a row in column order. A row holds the column count, the fixed-length data,
// the variable-length data, their offsets backwards from the end (one more for the end of
// the data), their count and the null mask; columns added after the row was written are Null.
QVariantList werte(const Tabellendefinition& tabelle, Bytes zeile)
{
    const qint64 spalten = zeile.U16(0);
    const qint64 maskenlänge = (spalten + 7) / 8;
    const Bytes maske = zeile.Teil(zeile.Länge() - maskenlänge, maskenlänge);
    Bytes daten = zeile.Teil(0, zeile.Länge() - maskenlänge);
    qint64 variable = 0;
    std::vector<qint64> stellen;
    if (tabelle.mitVariablen) {
        variable = daten.U16(daten.Länge() - 2);
        for (qint64 i = 0; i <= variable; ++i)
            stellen.push_back(daten.U16(daten.Länge() - 4 - 2 * i));
        daten = daten.Teil(0, daten.Länge() - 2 - 2 * (variable + 1));
    }
    if (variable > spalten)
        beschädigt();
    qint64 feste = spalten - variable;
    QVariantList werte;
    for (const Spalte& spalte : tabelle.spalten) {
        const bool gesetzt =
            spalte.nummer < spalten && (maske.U8(spalte.nummer / 8) >> (spalte.nummer % 8)) & 1;
        Bytes bytes;
        bool vorhanden = false;
        if (spalte.fest) {
            vorhanden = feste-- > 0;
            if (vorhanden)
                bytes = daten.Teil(2 + spalte.festStelle, spalte.länge);
        } else if (spalte.varNummer < variable) {
            vorhanden = true;
            const qint64 anfang = stellen[spalte.varNummer];
            bytes = daten.Teil(anfang, stellen[spalte.varNummer + 1] - anfang);
        }
        // A Boolean keeps its value in the null mask.
        if (spalte.typ == JaNein)
            werte.append(gesetzt);
        else
            werte.append(vorhanden && gesetzt ? wert(spalte.typ, bytes) : QVariant());
    }
    return werte;
}

int spaltennummer(const Tabellendefinition& tabelle, QStringView name)
{
    for (std::size_t i = 0; i < tabelle.spalten.size(); ++i)
        if (QString::compare(tabelle.spalten[i].name, name, Qt::CaseInsensitive) == 0)
            return int(i);
    beschädigt();
}

// The page of the definition of the user table of that name, without regard to case.
std::optional<quint32> tabellenseite(const Jetdatei& datei, const QString& name)
{
    const Tabellendefinition katalog = datei.Definition(Katalogseite);
    const int id = spaltennummer(katalog, u"Id");
    const int objektname = spaltennummer(katalog, u"Name");
    const int typ = spaltennummer(katalog, u"Type");
    const int merkmale = spaltennummer(katalog, u"Flags");
    for (const Bytes& zeile : datei.Zeilen(katalog)) {
        const QVariantList objekt = werte(katalog, zeile);
        // Type 1 is a table; the flags mark system and hidden ones.
        if ((objekt[typ].toInt() & 0x7f) == 1 && (objekt[merkmale].toInt() & 0x80000002) == 0 &&
            QString::compare(objekt[objektname].toString(), name, Qt::CaseInsensitive) == 0)
            return quint32(objekt[id].toInt()) & 0x00ffffff;
    }
    return std::nullopt;
}

} // namespace

std::optional<Tabelleninhalt> JettabelleLesen(QByteArrayView inhalt, const QString& name)
{
    const Jetdatei datei(inhalt);
    const std::optional<quint32> seite = tabellenseite(datei, name);
    if (!seite)
        return std::nullopt;
    const Tabellendefinition tabelle = datei.Definition(*seite);
    Tabelleninhalt gelesen;
    for (const Spalte& spalte : tabelle.spalten)
        gelesen.felder.append(spalte.name);
    for (const Bytes& zeile : datei.Zeilen(tabelle))
        gelesen.zeilen.push_back(werte(tabelle, zeile));
    return gelesen;
}
