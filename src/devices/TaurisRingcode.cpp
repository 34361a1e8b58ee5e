/*
 * Packs a pigeon's ring fields into the 15-byte record of the terminal and unpacks them again.
 * Encoding reads the fields through Feldzugriff, checks them and throws Fehler on what does not
 * fit; TaurisRingKodieren wraps it and turns those errors into a message and a false result.
 * Decoding walks the same bit layout backwards and reports trouble only by returning false. The
 * two directions share no layout table, so a change to a shift, an offset or a bias in one has to
 * be mirrored in the other.
 */
#include "TaurisRingcode.h"

#include "Codepage.h"
#include "Fehler.h"
#include "MsgBox.h"
#include "Ringnummern.h"

#include <QHash>
#include <array>
#include <limits>
#include <optional>
#include <utility>

namespace {

constexpr int Stellen = 7; // places of the running number

// A digit position: 0 for a blank, d + 1 for the digit d.
quint8 Ziffernnibble(QChar zeichen)
{
    if (zeichen == QLatin1Char(' '))
        return 0;
    if (zeichen < QLatin1Char('0') || zeichen > QLatin1Char('9'))
        throw Fehler(Fehlernummer::TypenUnverträglich);
    // Shifting digits up by one keeps 0 free for a blank: '0' gives 1 and '9' gives 10, so a
    // leading blank and a leading zero stay distinguishable.
    return static_cast<quint8>(zeichen.unicode() - '0' + 1);
}

// A country letter: 0 for a blank, else the low five bits of its ANSI code minus 64, so that
// lower-case letters come out like their capitals.
quint16 Buchstabe(QChar zeichen)
{
    if (zeichen == QLatin1Char(' '))
        return 0;
    const auto code = static_cast<quint8>(Codepage::AlsAnsi(QString(zeichen)).at(0));
    // 'D' is 68 and gives 4; 'd' is 100, gives 36 and is masked to 4 as well.
    return static_cast<quint16>((code - 64) & 0x1F);
}

quint8 Hexziffer(QChar zeichen)
{
    // Lower-case digits are accepted through toUpper; a character outside the list gives -1 and is
    // refused.
    const int wert = QStringLiteral("0123456789ABCDEF").indexOf(zeichen.toUpper());
    if (wert < 0)
        throw Fehler(Fehlernummer::TypenUnverträglich);
    return static_cast<quint8>(wert);
}

// The number of a decoded text; nothing when it is empty or has a character that is no digit.
std::optional<qint64> Ziffernwert(const QString& text)
{
    // Eighteen digits always fit into a qint64, so the multiplication below cannot overflow.
    if (text.isEmpty() || text.size() > 18)
        return std::nullopt;
    qint64 wert = 0;
    for (QChar zeichen : text) {
        if (zeichen < QLatin1Char('0') || zeichen > QLatin1Char('9'))
            return std::nullopt;
        wert = wert * 10 + (zeichen.unicode() - '0');
    }
    return wert;
}

} // namespace

quint8 LandCode(const QString& land)
{
    // Built on the first call and kept for the later ones.
    static const QHash<QString, quint8> gruppen = [] {
        QHash<QString, quint8> h;
        const std::pair<quint8, const char*> liste[] = {
            {1, "D"},   {1, "X"},   {1, "A"},   {3, "ML"}, {3, "MT"},  {3, "SLO"},
            {5, "SHU"}, {5, "WHU"}, {6, "BH"},  {6, "E"},  {6, "ESP"}, {6, "P"},
            {6, "PT"},  {6, "RO"},  {6, "SRB"}, {6, "YU"}, {8, "GR"},  {8, "TR"}};
        for (const auto& [gruppe, code] : liste)
            h.insert(QString::fromLatin1(code), gruppe);
        return h;
    }();
    return gruppen.value(land.trimmed(), 0);
}

QByteArray Zuordnungssatz(const Feldzugriff& taube)
{
    // Zeroed at the start: a pigeon without an electronic ring leaves bytes 10 to 14 as they are
    // here.
    std::array<quint8, ZuordnungssatzLänge> b{};

    const QString lfdNr = Pflichtwert(taube, "LfdNr").toString();
    if (lfdNr.size() > Stellen)
        throw Fehler(Fehlernummer::Überlauf);
    // Right-aligned with blanks: "123" becomes four blanks and 1, 2, 3, so nibbles 1 to 4 are 0
    // and nibbles 5 to 7 are 2, 3 and 4.
    const QString ziffern = lfdNr.rightJustified(Stellen);
    std::array<quint8, Stellen + 1> nibble{}; // nibble[1] to nibble[7]: digit 1 to digit 7
    for (int i = 0; i < Stellen; ++i)
        nibble[i + 1] = Ziffernnibble(ziffern.at(i));
    const QString land = Pflichtwert(taube, "Land").toString();
    // The last digit shares byte 0 with the country group, and the earlier digits follow backwards
    // through bytes 1 to 3. For "123" and country "D" (group 1), bytes 0 to 3 are 41 23 00 00 in
    // hexadecimal.
    b[0] = static_cast<quint8>(nibble[7] << 4 | LandCode(land));
    b[1] = static_cast<quint8>(nibble[5] << 4 | nibble[6]);
    b[2] = static_cast<quint8>(nibble[3] << 4 | nibble[4]);
    b[3] = static_cast<quint8>(nibble[1] << 4 | nibble[2]);

    // Format "0000": a minus sign lands among the four characters and is refused below.
    const qint64 verband = Ganzzahlwert(Pflichtwert(taube, "Verband"));
    const QString verbandText = (verband < 0 ? QStringLiteral("-") : QString()) +
                                QString::number(qAbs(verband)).rightJustified(4, QLatin1Char('0'));
    quint32 verbandBits = 0;
    for (int i = 0; i < 4; ++i) {
        const quint8 ziffer = Ziffernnibble(verbandText.at(i));
        if (ziffer == 0)
            throw Fehler(Fehlernummer::TypenUnverträglich);
        // Four fields of six bits, first digit highest, each holding the digit plus 27. Federation
        // 12 is "0012" and gives 27, 27, 28, 29, together 6DB71D in hexadecimal.
        verbandBits = verbandBits << 6 | (ziffer - 1u + 27u);
    }
    // Lowest byte first: 6DB71D is stored as 1D B7 6D.
    b[4] = static_cast<quint8>(verbandBits);
    b[5] = static_cast<quint8>(verbandBits >> 8);
    b[6] = static_cast<quint8>(verbandBits >> 16);

    const QVariant geschlecht = taube.Wert(QStringLiteral("Geschlecht"));
    const bool henne =
        !geschlecht.isNull() && geschlecht.toString().trimmed() == QLatin1String("w");
    const qint64 jahrgang = Ganzzahlwert(Pflichtwert(taube, "Jahrgang"));
    // Sex is stored twice with opposite sense: a hen clears the top bit here and sets the lowest
    // country bit below. The year keeps its low seven bits, so 23 gives 17 in hexadecimal for a
    // hen and 97 otherwise.
    b[7] = static_cast<quint8>((henne ? 0 : 0x80) | (jahrgang & 0x7F));
    // Padded and cut to exactly three characters, so the three accesses below stay in range for
    // shorter and longer codes.
    const QString buchstaben = land.leftJustified(3).left(3);
    // Three letters of five bits above the sex bit. "D" with two blanks gives 2000 in hexadecimal,
    // 2001 for a hen; byte 8 takes the low half and byte 9 the high one.
    const quint16 landBits =
        static_cast<quint16>(Buchstabe(buchstaben.at(0)) << 11 | Buchstabe(buchstaben.at(1)) << 6 |
                             Buchstabe(buchstaben.at(2)) << 1 | (henne ? 1 : 0));
    b[8] = static_cast<quint8>(landBits);
    b[9] = static_cast<quint8>(landBits >> 8);

    const QString eRing = Pflichtwert(taube, "ERing").toString();
    if (eRing != KeinERing) {
        if (eRing.size() != 10)
            throw Fehler(Fehlernummer::TypenUnverträglich);
        // Two hexadecimal digits per byte, first digit in the upper half: "1A" becomes the byte
        // 1A.
        for (int i = 0; i < 5; ++i)
            b[10 + i] = static_cast<quint8>(Hexziffer(eRing.at(2 * i)) << 4 |
                                            Hexziffer(eRing.at(2 * i + 1)));
    }
    return QByteArray(reinterpret_cast<const char*>(b.data()), ZuordnungssatzLänge);
}

bool TaurisRingKodieren(QByteArray& ergebnis, const Feldzugriff& taube)
{
    try {
        const QVariant lfdNr = taube.Wert(QStringLiteral("LfdNr"));
        // Tested ahead of Zuordnungssatz, whose overflow error would lead to the general message
        // without naming the pigeon. A null number passes through here and is refused there.
        if (!lfdNr.isNull() && lfdNr.toString().size() > Stellen) {
            MsgBox(QStringLiteral("Bei der Taube ") + RingnummerText(taube) +
                       QStringLiteral(" darf die laufende Nummer maximal 7 Stellen lang sein!\n"
                                      "Ändern Sie die Nummer und wiederholen Sie dann den "
                                      "Vorgang!"),
                   vbExclamation);
            return false;
        }
        ergebnis = Zuordnungssatz(taube);
        return true;
    } catch (const Fehler& fehler) {
        MsgBox(QStringLiteral("Beim Vorbereiten der Zuordnungstabelle ist Fehler %1 "
                              "aufgetreten!\n%2\nVorgang wird abgebrochen!")
                   .arg(fehler.Nummer())
                   .arg(fehler.Beschreibung()),
               vbExclamation);
        return false;
    }
}

bool TaurisRingDekodieren(const QByteArray& bytes, Terminalring& ring)
{
    // Ten bytes cover everything but the electronic ring; the full length is demanded further
    // down, only when the ring is wanted.
    if (bytes.size() < 10)
        return false;
    const auto b = [&](int i) { return static_cast<quint8>(bytes.at(i)); };

    const quint16 landBits = static_cast<quint16>(b(9) << 8 | b(8));
    ring.land.clear();
    for (int verschiebung : {11, 6, 1}) {
        const int wert = landBits >> verschiebung & 0x1F;
        // Reverses Buchstabe: 4 plus 64 is 'D' again. Blanks are kept, so the text always has
        // three characters.
        ring.land += wert == 0 ? QLatin1Char(' ') : QChar(wert + 64);
    }
    ring.jahrgang = b(7) & 0x7F;
    const bool ersterBit = landBits & 1;
    const bool zweiterBit = b(7) & 0x80;
    // A hen needs both marks to agree; a record in which they contradict each other is read as no
    // hen.
    ring.geschlecht = ersterBit && !zweiterBit ? QStringLiteral("w") : QString();

    // Each federation field gives its value minus 27 as decimal text, 0 for an empty field; a
    // field below 27 is no digit.
    const quint32 verbandBits = static_cast<quint32>(b(6) << 16 | b(5) << 8 | b(4));
    QString verband;
    for (int verschiebung : {18, 12, 6, 0}) {
        const int wert = static_cast<int>(verbandBits >> verschiebung & 0x3F);
        if (wert != 0 && wert < 27)
            return false;
        verband += QString::number(wert == 0 ? 0 : wert - 27);
    }
    const auto verbandWert = Ziffernwert(verband);
    // A field can exceed 36 and then adds two digits to the text, so four fields may give more
    // than four digits. The limit keeps the result within qint16.
    if (!verbandWert || *verbandWert > 32767)
        return false;
    ring.verband = static_cast<qint16>(*verbandWert);

    const quint8 nibble[Stellen] = {static_cast<quint8>(b(3) >> 4), static_cast<quint8>(b(3) & 0xF),
                                    static_cast<quint8>(b(2) >> 4), static_cast<quint8>(b(2) & 0xF),
                                    static_cast<quint8>(b(1) >> 4), static_cast<quint8>(b(1) & 0xF),
                                    static_cast<quint8>(b(0) >> 4)};
    QString lfdNr;
    for (quint8 wert : nibble)
        lfdNr += wert == 0 ? QStringLiteral(" ") : QString::number(wert - 1);
    // Trimming drops the blanks in front of the number; a blank between digits remains and makes
    // the conversion fail, as does a number made up of blanks only.
    const auto lfdNrWert = Ziffernwert(lfdNr.trimmed());
    // A nibble above 10 adds two digits, so seven nibbles can yield a number too large for 32
    // bits.
    if (!lfdNrWert || *lfdNrWert > std::numeric_limits<qint32>::max())
        return false;
    ring.lfdNr = static_cast<qint32>(*lfdNrWert);

    // Checked after the other fields are set, so a caller that skips the ring still gets those.
    if (ring.eRing == NichtAuswerten)
        return true;
    if (bytes.size() < ZuordnungssatzLänge)
        return false;
    if (b(11) == 0 && b(12) == 0 && b(13) == 0 && b(14) == 0)
        ring.eRing = KeinERing;
    else
        ring.eRing = QString::fromLatin1(bytes.mid(10, 5).toHex().toUpper());
    return true;
}
