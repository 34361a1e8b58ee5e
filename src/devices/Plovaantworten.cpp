/*
 * Takes replies apart by character position; only the version functions reach beyond the text, to
 * the link and to the stored minimum versions. Nutzdaten insists on an EOT and gives nothing
 * without one, while Datenteil cuts off the outer characters unseen, so that a damaged name or
 * table still yields a value. Ring texts are first brought to 13 columns. The completeness check
 * and the reading of an entry share that layout, the country rule and the field list, so a change
 * to one of these affects both.
 */
#include "Plovaantworten.h"

#include "Codepage.h"
#include "Globale.h"
#include "Mindestversion.h"
#include "Plovabefehle.h"
#include "Plovaverbindung.h"
#include "RundenGerade.h"

#include <algorithm>
#include <limits>

namespace Plovaantworten {

namespace {

// The reply without its first (status) and last (EOT) character.
QByteArray Datenteil(const QByteArray& antwort)
{
    // A reply of two characters or fewer gives empty data.
    return antwort.size() < 2 ? QByteArray() : antwort.mid(1, antwort.size() - 2);
}

// `länge` characters from `versatz` after the first `marke` in the reply; empty without one.
QString Nach(const QByteArray& antwort, const QByteArray& marke, int versatz, int länge)
{
    // `versatz` counts from the first character of the mark, not from its end.
    const qsizetype stelle = antwort.indexOf(marke);
    return stelle < 0 ? QString() : QString::fromLatin1(antwort.mid(stelle + versatz, länge));
}

// The ring text of a table entry (its last 12 characters) in the 13 columns the reading takes
// its fields from: one country letter gets a blank in front, two get `füllung` before the seven
// digits of the running number.
QByteArray Ringspalten(const QByteArray& r, char füllung)
{
    // The second character decides the shape. "B98123456 7w" becomes " B98123456 7w";
    // "NL991234567w" filled with "0" becomes "NL9901234567w". Both then have the country in
    // columns 0 and 1 and the sex in column 12.
    const bool einBuchstabe = r.size() > 1 && r[1] >= '0' && r[1] <= '9';
    return einBuchstabe ? ' ' + r : r.left(4) + füllung + r.mid(4, 8);
}

// The country of the 13 columns, "X" and "0" standing for "D".
QString Ringland(const QByteArray& r13)
{
    const QString land = Codepage::AusOem(r13.left(2)).toUpper().trimmed();
    return land == QLatin1String("X") || land == QLatin1String("0") ? QStringLiteral("D") : land;
}

// A number field of the 13 columns.
struct Ringfeld
{
    int anfang;
    int anzahl;
};

// The number fields of the ring text for its country: federation, year and running number for
// the German and the "A" shape, year and running number for every other.
QList<Ringfeld> Ringfelder(const QString& land)
{
    if (land == QLatin1String("D") || land == QLatin1String("A"))
        return {{2, 4}, {6, 2}, {8, 4}};
    return {{2, 2}, {4, 8}};
}

} // namespace

std::optional<QByteArray> Nutzdaten(const QByteArray& antwort)
{
    // The search starts at 1, so an EOT in the status place does not count. With EOT at index 3
    // the data are the two characters at 1 and 2; what follows the EOT is dropped.
    const qsizetype ende = antwort.indexOf(Plova::EOT, 1);
    if (antwort.isEmpty() || ende < 0)
        return std::nullopt;
    return antwort.mid(1, ende - 1);
}

Verbindungsantwort VerbindungsantwortLesen(const QByteArray& achtzehn)
{
    return {achtzehn.left(10), achtzehn.mid(10, 8)};
}

Versionsantwort VersionsantwortLesen(const QByteArray& antwort)
{
    Versionsantwort version;
    version.uhr = antwort.contains("BRD");
    // "V5.0" also matches inside "V5.04", so a unit with clock records needs no test of its own
    // here.
    version.erkannt = version.uhr || antwort.contains("V5.0") || antwort.contains("V4.0");
    version.mitUhrenzeiten = version.uhr || antwort.contains("V5.04");
    version.versionstext = antwort.mid(1, 14);
    if (version.mitUhrenzeiten)
        version.transponder = antwort.mid(15, 8);
    version.versionsnummer =
        version.uhr ? Nach(antwort, "BRD 1.", 4, 3) : Nach(antwort, "V5.", 1, 4);
    return version;
}

bool ZweiteAbfrageNötig(const QByteArray& antwort)
{
    if (antwort.isEmpty())
        return false;
    // A time-out text holds none of the version marks either, so it too leads to the second query.
    return antwort == Plovaverbindung::Fehlerantwort || !VersionsantwortLesen(antwort).erkannt;
}

QByteArray VersionAbfragen(Plovaverbindung& verbindung)
{
    const QByteArray antwort = verbindung.PlovaBefehl(Plova::BefehlVersion);
    return ZweiteAbfrageNötig(antwort) ? verbindung.PlovaBefehl(Plova::BefehlVersion2) : antwort;
}

bool VersionAusreichend(const Versionsantwort& version)
{
    const QString minimum = VersionenIni.StringValue(
        Mindestversion::Abschnitt, version.uhr ? Mindestversion::Uhr : Mindestversion::Steuergerät);
    return Mindestversion::Erfüllt(version.versionsnummer, minimum);
}

std::optional<Zuechternummernantwort> ZuechternummerLesen(const QByteArray& antwort)
{
    const auto daten = Nutzdaten(antwort);
    if (!daten || daten->size() != 11)
        return std::nullopt;
    return Zuechternummernantwort{*daten, *daten == QByteArray(11, '\0')};
}

std::optional<QByteArray> SeriennummerLesen(const QByteArray& antwort)
{
    return Nutzdaten(antwort);
}

std::optional<Uhrenzeiten> UhrenzeitenLesen(const QByteArray& antwort)
{
    const auto daten = Nutzdaten(antwort);
    if (!daten || daten->size() != 42)
        return std::nullopt;
    Uhrenzeiten zeiten{daten->left(14), daten->mid(14, 14), daten->mid(28, 14), false};
    const QByteArray letzte26 = daten->right(26);
    // The last 28 characters are the check and check-strike blocks. The last 26 leave out the two
    // day digits of the check block, which may then hold anything.
    zeiten.ohneKontrollschlag =
        daten->right(28) == "0000200000000000002000000000" || letzte26 == QByteArray(26, '0');
    return zeiten;
}

QList<Flugdatenstück> FlugdatenLesen(const QByteArray& antwort)
{
    const auto daten = Nutzdaten(antwort);
    // Splitting empty data would give one empty piece, which would look like a damaged record.
    if (!daten || daten->isEmpty())
        return {};
    return FlugdatenTeilen(*daten);
}

QList<Flugdatenstück> FlugdatenTeilen(const QByteArray& daten)
{
    QList<Flugdatenstück> stücke;
    for (const QByteArray& text : daten.split(Plova::TAB)) {
        Flugdatenstück stück{text, std::nullopt};
        // The slices join up to index 43; the 14 characters at 44 to 57 are kept in `text` alone.
        if (text.size() == 69)
            stück.satz =
                Flugdatensatz{text.left(8),    text.mid(8, 6),   text.mid(14, 2), text.mid(16, 24),
                              text.mid(40, 4), text.mid(58, 10), text.at(68)};
        stücke.append(stück);
    }
    return stücke;
}

qint64 ZahlLesen(const QByteArray& text)
{
    qint64 zahl = 0;
    for (const char zeichen : text) {
        if (zeichen == ' ')
            continue;
        // The limit leaves room for one more digit: at or below (max - 9) / 10, times ten plus 9
        // still fits. "12 3x4" gives 123.
        if (zeichen < '0' || zeichen > '9' || zahl > (std::numeric_limits<qint64>::max() - 9) / 10)
            break;
        zahl = zahl * 10 + (zeichen - '0');
    }
    return zahl;
}

QString NameLesen(const QByteArray& antwort)
{
    return OemZuAnsi(Codepage::AusOem(Datenteil(antwort)).trimmed());
}

// "0123456" reads as 1234560. A foreign character also cuts off the appended zero: "012x456" gives
// 12. A field past the end of a short reply gives 0.
Koordinaten KoordinatenLesen(const QByteArray& antwort)
{
    // Seven digits and the appended zero stay within 32 bits.
    return {static_cast<qint32>(ZahlLesen(antwort.mid(2, 7) + '0')),
            static_cast<qint32>(ZahlLesen(antwort.mid(11, 7) + '0'))};
}

bool ZuordnungseintragVollständig(const QByteArray& eintrag)
{
    // The fixed length is what makes the direct indexing of `r` below valid.
    if (eintrag.size() != 20)
        return false;
    const auto ziffer = [](char c) { return c >= '0' && c <= '9'; };
    const auto buchstabe = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    const auto hex = [&](char c) {
        return ziffer(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    };

    // Blanks around the ring, none inside it: "    ABCD" is a short ring, "AB  CD  " no ring.
    QByteArray ring = eintrag.left(8);
    while (ring.startsWith(' '))
        ring.remove(0, 1);
    while (ring.endsWith(' '))
        ring.chop(1);
    // A ring of blanks is empty by now and passes, since all_of holds for an empty range.
    if (!std::all_of(ring.begin(), ring.end(), hex))
        return false;

    const QByteArray r = eintrag.mid(8, 12);
    const bool einBuchstabe = ziffer(r[1]);
    // "0" is accepted as a country only in the one-letter shape; with two letters both must be
    // letters.
    if (einBuchstabe ? !(buchstabe(r[0]) || r[0] == '0') : !(buchstabe(r[0]) && buchstabe(r[1])))
        return false;
    // Digits, the reading skipping blanks among them, and at least one digit each; a blank in
    // place of the reading's "0" keeps a running number of blanks from passing.
    const QByteArray r13 = Ringspalten(r, ' ');
    // For either country shape the fields cover columns 2 to 11 without a gap, so no character
    // between country and sex goes unchecked.
    for (const Ringfeld& f : Ringfelder(Ringland(r13))) {
        const QByteArray feld = r13.mid(f.anfang, f.anzahl);
        if (!std::all_of(feld.begin(), feld.end(), [&](char c) { return ziffer(c) || c == ' '; }) ||
            std::none_of(feld.begin(), feld.end(), ziffer))
            return false;
    }
    const char geschlecht = r[11];
    return geschlecht == ' ' || geschlecht == 'w' || geschlecht == 'W' || geschlecht == 'm' ||
           geschlecht == 'M';
}

Zuordnungsantwort ZuordnungsantwortLesen(const QByteArray& antwort)
{
    Zuordnungsantwort tabelle;
    // The added TAB closes the last entry: three entries with two TABs between them are 62
    // characters, and 63 is 3 times 21.
    tabelle.text = Datenteil(antwort) + Plova::TAB;
    const qsizetype länge = tabelle.text.size();
    if (länge % 21 == 0) {
        // The count must be set before Einträge is called, because that loop runs by it.
        tabelle.anzahl = static_cast<int>(länge / 21);
        const QList<QByteArray> einträge = tabelle.Einträge();
        tabelle.befund = std::all_of(einträge.begin(), einträge.end(), ZuordnungseintragVollständig)
                             ? Zuordnungsantwort::Befund::Ordentlich
                             : Zuordnungsantwort::Befund::NichtOrdentlich;
    } else if (länge == 1) {
        tabelle.befund = Zuordnungsantwort::Befund::Leer;
    } else {
        tabelle.befund = Zuordnungsantwort::Befund::NichtOrdentlich;
        // A length of 50 gives 2 entries, a length of 10 gives none.
        tabelle.anzahl = static_cast<int>(RundenGerade(double(länge) / 21));
    }
    return tabelle;
}

QList<QByteArray> Zuordnungsantwort::Einträge() const
{
    QList<QByteArray> einträge;
    QByteArray rest = text;
    for (int i = 0; i < anzahl; ++i) {
        // An entry one character short takes its TAB along as the twentieth character, and
        // ZuordnungseintragVollständig then refuses it.
        einträge.append(rest.left(20));
        const qsizetype tab = rest.indexOf(Plova::TAB);
        // Moving on by TAB instead of by 21 characters keeps a lost or doubled character from
        // shifting the entries after it.
        rest = tab < 0 ? QByteArray() : rest.mid(tab + 1);
    }
    return einträge;
}

QList<QByteArray> Zuordnungsantwort::VollständigeEinträge() const
{
    QList<QByteArray> einträge = Einträge();
    einträge.removeIf([](const QByteArray& e) { return !ZuordnungseintragVollständig(e); });
    return einträge;
}

Zuordnungseintrag ZuordnungseintragLesen(const QByteArray& eintrag)
{
    Zuordnungseintrag e;
    const QString ring = QString::fromLatin1(eintrag.left(8)).trimmed();
    // Eight characters and "FF" make ten: "1a2b3c4d" becomes "1A2B3C4DFF".
    e.eRing = ring.isEmpty() ? QStringLiteral("FFFFFFFFFF") : ring.toUpper() + QStringLiteral("FF");

    // "0" as filling leaves the number's value alone: "01234567" reads as 1234567. The
    // completeness check fills with a blank instead.
    const QByteArray r13 = Ringspalten(eintrag.mid(8, 12), '0');
    e.ringtext = Codepage::AusOem(r13);
    e.land = Ringland(r13);
    const QList<Ringfeld> felder = Ringfelder(e.land);
    // Fields beyond the end of a short entry are empty and read as 0.
    const auto zahl = [&](qsizetype i) {
        return ZahlLesen(r13.mid(felder[i].anfang, felder[i].anzahl));
    };
    // Four, two and eight digits at most: within the fields' ranges.
    if (felder.size() == 3) {
        e.verband = static_cast<int>(zahl(0));
        e.jahrgang = static_cast<int>(zahl(1));
        e.lfdNr = static_cast<qint32>(zahl(2));
    } else {
        e.jahrgang = static_cast<int>(zahl(0));
        e.lfdNr = static_cast<qint32>(zahl(1));
    }
    e.geschlecht = Codepage::AusOem(r13.mid(12, 1)).toLower().trimmed();
    return e;
}

} // namespace Plovaantworten
