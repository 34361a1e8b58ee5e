/*
 * Codes and decodes texts under a key, in one of two forms that both work on single ANSI bytes.
 * TextCodieren sorts out blank input, turns text and key into bytes and runs the rounds, each on
 * the bytes the previous one left. The hexadecimal form hands HexRunde the round number, which
 * takes part in the XOR; the plain form builds one table from the key and applies it, or its
 * inverse for decoding, in each round.
 */
#include "TextCodieren.h"

#include "Codepage.h"
#include "Fehler.h"
#include "RundenGerade.h"

#include <array>
#include <cmath>
#include <limits>

namespace {

// Constants of the plain form; with the key they only choose the permutation.
constexpr double KonstanteA = 9.0;
constexpr qint16 KonstanteB = 2;
constexpr qint16 KonstanteC = 3;
constexpr double KonstanteD = 4.0;
constexpr double KonstanteE = 3.0;

// Sums of the plain form are 16-bit, as in the old arithmetic.
qint16 Summe16(qint64 wert)
{
    // The callers add in 64 bits, so a sum out of range is seen here before the cast could wrap
    // it.
    if (wert < std::numeric_limits<qint16>::min() || wert > std::numeric_limits<qint16>::max())
        throw Fehler(Fehlernummer::Überlauf);
    return static_cast<qint16>(wert);
}

bool LeerOderBlanks(const QString& text)
{
    return text.count(QLatin1Char(' ')) == text.size();
}

int HexZiffer(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

QByteArray HexRunde(const QByteArray& eingabe, const QByteArray& schlüssel, bool codieren, qint32 n,
                    qint32 runden)
{
    QByteArray ausgabe;
    const auto k = [&](qsizetype i) {
        return static_cast<unsigned char>(schlüssel[i % schlüssel.size()]);
    };
    if (codieren) {
        for (qsizetype i = 0; i < eingabe.size(); ++i) {
            // Example: 'A' (0x41) under the key character 'a' (0x61) in round 1 is 0x41 XOR 0x61
            // XOR 1 = 0x21, written "21". The padding keeps small results at two digits, which
            // decoding relies on.
            const unsigned x = k(i) ^ static_cast<unsigned char>(eingabe[i]) ^ unsigned(n);
            ausgabe += QByteArray::number(x, 16).toUpper().rightJustified(2, '0');
        }
        return ausgabe;
    }
    for (qsizetype i = 0; i < eingabe.size() / 2; ++i) {
        const int hoch = HexZiffer(eingabe[2 * i]);
        const int tief = HexZiffer(eingabe[2 * i + 1]);
        if (hoch < 0 || tief < 0)
            throw Fehler(Fehlernummer::TypenUnverträglich);
        const unsigned x = unsigned(hoch * 16 + tief);
        // The caller counts n upwards for decoding too, so runden + 1 - n is the coding round to
        // undo: of 3 rounds, n = 1 undoes round 3.
        const unsigned c = unsigned(runden + 1 - n) ^ k(i) ^ x;
        if (c > 255)
            throw Fehler(Fehlernummer::UngültigerAufruf);
        ausgabe += static_cast<char>(c);
    }
    return ausgabe;
}

// The plain form's substitution table: a permutation of 0 to 255 seeded by the key.
std::array<unsigned char, 256> Tabelle(const QByteArray& schlüssel)
{
    qint16 s = 0;
    for (qsizetype i = 1; i <= schlüssel.size(); ++i) {
        const auto a = static_cast<qint64>(std::floor(KonstanteA * std::sin(double(i))));
        const qint64 b = qint64(KonstanteB) * static_cast<unsigned char>(schlüssel[i - 1]);
        // Example: the key "A" (65) gives 7 + 130 + 0 + 3 = 140 as its seed.
        s = Summe16(a + b + s + qint64(KonstanteC) * i);
    }
    std::array<unsigned char, 256> t{};
    std::array<bool, 256> vergeben{};
    // Grows by one on each collision and is not reset for the next j, so the table depends on the
    // order in which its places are filled.
    qint16 o = 0;
    for (int j = 0; j < 256; ++j) {
        for (;;) {
            const double x = RundenGerade(Summe16(j + s + o) / KonstanteD * KonstanteE);
            const auto v = static_cast<int>(std::abs(std::floor(std::cos(x) * 255.0)));
            if (!vergeben[v]) {
                vergeben[v] = true;
                t[j] = static_cast<unsigned char>(v);
                break;
            }
            o = Summe16(qint64(o) + 1);
        }
    }
    return t;
}

} // namespace

QString TextCodieren(const QString& text, const QString& schlüssel, bool codieren, qint32 runden,
                     bool hexadezimal)
{
    // An empty key must stop here, since HexRunde takes its index modulo the key's size.
    if (LeerOderBlanks(text) || LeerOderBlanks(schlüssel))
        return {};
    // Tested before qMax, which would turn a negative count into one round.
    if (runden < 0)
        return text;
    runden = qMax(runden, 1);
    const QByteArray schlüsselBytes = Codepage::AlsAnsi(schlüssel);
    QByteArray daten = Codepage::AlsAnsi(text);

    if (hexadezimal) {
        for (qint32 n = 1; n <= runden; ++n)
            daten = HexRunde(daten, schlüsselBytes, codieren, n, runden);
        return Codepage::AusAnsi(daten);
    }

    const auto t = Tabelle(schlüsselBytes);
    std::array<unsigned char, 256> umkehr{};
    for (int j = 0; j < 256; ++j)
        umkehr[t[j]] = static_cast<unsigned char>(j);
    const auto& ersatz = codieren ? t : umkehr;
    for (qint32 n = 1; n <= runden; ++n) {
        for (char& c : daten)
            c = static_cast<char>(ersatz[static_cast<unsigned char>(c)]);
    }
    return Codepage::AusAnsi(daten);
}
