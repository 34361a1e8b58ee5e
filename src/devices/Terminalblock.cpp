#include "Terminalblock.h"

#include "Nachtregel.h"
#include "TaurisRingcode.h"
#include "Texthelfer.h"

namespace {

// Byte i of the bytes, 0 beyond their end.
quint8 Byte(const QByteArray& bytes, qsizetype i)
{
    return i < bytes.size() ? static_cast<quint8>(bytes.at(i)) : 0;
}

quint16 Wort(const QByteArray& bytes, qsizetype i)
{
    return static_cast<quint16>(Byte(bytes, i) << 8 | Byte(bytes, i + 1));
}

Terminalbesitzer BesitzerLesen(const QByteArray& bytes)
{
    return {Wort(bytes, 1), Byte(bytes, 3), Byte(bytes, 4), Byte(bytes, 5)};
}

// Two decimal digits in the two nibbles, the tens in the high one.
quint8 Zweiziffern(quint8 byte)
{
    return static_cast<quint8>((byte >> 4) * 10 + (byte & 0x0F));
}

QString Uhrzeit(const QByteArray& bytes, qsizetype i)
{
    return MitNullen(Byte(bytes, i), 2) + QLatin1Char(':') + MitNullen(Byte(bytes, i + 1), 2) +
           QLatin1Char(':') + MitNullen(Byte(bytes, i + 2), 2);
}

// Day (bits 4-0 of the first byte), month, hour, minute, second as "dd.mm.yy hh:nn:ss". The
// terminal sends no year: the one that puts the day nearest to `heute` (a clock set on 31
// December and read on 1 January keeps its old year), that of `heute` for a day no year has.
QString Uhrenstand(const QByteArray& bytes, qsizetype i, const QDate& heute)
{
    const int tag = Byte(bytes, i) & 0x1F;
    const int monat = Byte(bytes, i + 1);
    const QDate datum = DatumNaheAuflass(tag, monat, heute);
    const int jahr = datum.isValid() ? datum.year() : heute.year();
    return MitNullen(tag, 2) + QLatin1Char('.') + MitNullen(monat, 2) + QLatin1Char('.') +
           MitNullen(jahr % 100, 2) + QLatin1Char(' ') + Uhrzeit(bytes, i + 2);
}

// The terminal's nomination bits V W P M A B C D (bit 7 to 0) as the stored bit set.
quint8 Benennungen(quint8 byte)
{
    constexpr int ziel[8] = {6, 5, 4, 3, 7, 2, 1, 0}; // for terminal bit 0 (D) to 7 (V)
    quint8 ergebnis = 0;
    for (int bit = 0; bit < 8; ++bit) {
        if (byte & (1 << bit))
            ergebnis |= static_cast<quint8>(1 << ziel[bit]);
    }
    return ergebnis;
}

constexpr int Mindestlänge = 54; // before the offset d: shorter blocks hold no whole record
constexpr int LeererBlock = 24;  // header and final byte

} // namespace

bool Terminalzuordnung::Vollständig() const
{
    return antwort.size() >= 9 && (antwort.size() - 9) % ZuordnungssatzLänge == 0 &&
           (antwort.size() - 9) / ZuordnungssatzLänge == anzahl;
}

QByteArray Terminalzuordnung::Satz(int k) const
{
    return antwort.mid(8 + qsizetype(k) * ZuordnungssatzLänge, ZuordnungssatzLänge);
}

std::optional<Terminalzuordnung> TerminalzuordnungLesen(const QByteArray& antwort)
{
    if (antwort.size() < 8)
        return std::nullopt;
    return Terminalzuordnung{BesitzerLesen(antwort), Wort(antwort, 6), antwort};
}

Terminalsatzvariante Satzvariante(bool ältereVersion)
{
    if (ältereVersion)
        return {31, 0, QStringLiteral("Old")};
    return {39, 8, QStringLiteral("8.1*")};
}

Blockbefund AuslesungPrüfen(const QByteArray& block, bool ältereVersion)
{
    const Terminalsatzvariante variante = Satzvariante(ältereVersion);
    if (block.size() < Mindestlänge + variante.versatz) {
        if (block.size() <= LeererBlock - 1)
            return Blockbefund::Ignorieren;
        return block.size() == LeererBlock ? Blockbefund::KeineFlugdaten : Blockbefund::Fehlerhaft;
    }
    // The count must fit the length as a real number: a remainder refuses the block.
    const qsizetype rest = block.size() - LeererBlock;
    if (rest % variante.länge != 0 || rest / variante.länge != Wort(block, 6))
        return Blockbefund::Fehlerhaft;
    return Blockbefund::Gültig;
}

QString Befundmeldung(Blockbefund befund)
{
    switch (befund) {
    case Blockbefund::KeineFlugdaten:
        return QStringLiteral("Das Terminal enthält keine Flugdaten!");
    case Blockbefund::Fehlerhaft:
        return QStringLiteral("Flugdaten wurden nicht ordnungsgemäß ausgelesen!");
    case Blockbefund::Ignorieren:
    case Blockbefund::Gültig:
        break;
    }
    return {};
}

Terminalkopf TerminalkopfLesen(const QByteArray& block, const QDate& heute)
{
    return {BesitzerLesen(block), Wort(block, 6), Uhrenstand(block, 8, heute),
            Uhrenstand(block, 13, heute), Uhrzeit(block, 20)};
}

Terminalsatz TerminalsatzLesen(const QByteArray& satz, const Terminalsatzvariante& variante)
{
    const int d = variante.versatz;
    Terminalsatz s;
    s.bytes = satz;
    s.flugnummer = Byte(satz, d + 7);
    const quint8 tag = Byte(satz, d + 8);
    s.konstatiert = tag != 0;
    s.tag = tag & 0x1F;
    s.geheimzahlGeändert = tag & 0x80;
    s.stunde = Byte(satz, d + 9);
    s.minute = Byte(satz, d + 10);
    s.sekunde = Byte(satz, d + 11);
    s.benennungen = Benennungen(Byte(satz, d + 12));
    s.aktionSK = Zweiziffern(Byte(satz, d + 13));
    s.sonderserie = Zweiziffern(Byte(satz, d + 14));
    for (int g = 0; g < 4; ++g) {
        const int i = d + 15 + 4 * g;
        Terminalgeldspiel& spiel = s.geldspiele[g];
        spiel.klasse = Byte(satz, i) >> 4;
        spiel.poul = Byte(satz, i) & 0x0F;
        spiel.sieg = Byte(satz, i + 1) >> 4;
        spiel.toto = Byte(satz, i + 1) & 0x0F;
        spiel.serieA = Zweiziffern(Byte(satz, i + 2));
        spiel.serieB = Zweiziffern(Byte(satz, i + 3));
    }
    return s;
}

std::optional<Auslesung> AuslesungLesen(const QByteArray& block, bool ältereVersion,
                                        const QDate& heute)
{
    if (AuslesungPrüfen(block, ältereVersion) != Blockbefund::Gültig)
        return std::nullopt;
    const Terminalsatzvariante variante = Satzvariante(ältereVersion);
    Auslesung auslesung;
    auslesung.kopf = TerminalkopfLesen(block, heute);
    auslesung.version = variante.version;
    auslesung.flugdaten = block.mid(TerminalkopfLänge, block.size() - TerminalkopfLänge - 1);
    QList<quint8> flüge;
    for (qsizetype i = 0; i < auslesung.kopf.gesetzt; ++i) {
        const Terminalsatz satz = TerminalsatzLesen(
            auslesung.flugdaten.mid(i * variante.länge, variante.länge), variante);
        if (!flüge.contains(satz.flugnummer)) {
            flüge.append(satz.flugnummer);
            auslesung.flugIDs += MitNullen(satz.flugnummer, 3) + QLatin1Char(' ');
        }
        auslesung.konstatiert += satz.konstatiert ? 1 : 0;
        auslesung.sätze.append(satz);
    }
    return auslesung;
}
