/*
 * Plays the terminal's side of the line: received bytes gather in a buffer, prompts and frames are
 * cut from it, and the answers are built from the state a test has set. A frame taken in changes
 * that same state, so the next answer shows it. The state, the recorded frames and the sending
 * settings are shared with the test's thread under m_datenMutex. That mutex is not recursive and
 * the answer builders lock it themselves, so they must be called without it.
 */
#include "Terminalsimulator.h"

namespace {

constexpr int Satzlänge = 15;
constexpr char Anfang = '\xFF'; // byte 0 of an answer, not evaluated by the program
constexpr char Ende = '\xFE';   // the final byte, not evaluated either

void Wort(QByteArray& bytes, int wert)
{
    bytes.append(char(wert >> 8 & 0xFF)).append(char(wert & 0xFF));
}

char Zweiziffern(quint8 zahl)
{
    // One decimal digit per nibble: 47 becomes 0x47; of a number above 99 the last two digits
    // remain, 123 giving 0x23.
    return char((zahl / 10 % 10) << 4 | zahl % 10);
}

quint8 Byte(const QByteArray& bytes, qsizetype i)
{
    return static_cast<quint8>(bytes.at(i));
}

// Day (with bits 7 and 5 set, which the program ignores), month, hour, minute, second.
QByteArray Uhrstand(const QDateTime& stand)
{
    QByteArray bytes;
    // A day needs bits 4-0 at most, so the two set bits do not touch it: day 17 (0x11) is sent as
    // 0xB1.
    bytes.append(char(0xA0 | stand.date().day())).append(char(stand.date().month()));
    bytes.append(char(stand.time().hour())).append(char(stand.time().minute()));
    return bytes.append(char(stand.time().second()));
}

QByteArray Satz(const Terminalsimulator::Flugsatz& f, bool kurz)
{
    // Behind the ring code both variants have the same layout, moved by d: the flight number is
    // byte 15 of a long record and byte 7 of a short one. The cuts to 15 or 7 and to 16 bytes keep
    // the record at its fixed length.
    const int d = kurz ? 0 : 8;
    QByteArray satz(kurz ? 31 : 39, '\0');
    const QByteArray ring = f.ring.left(kurz ? 7 : Satzlänge);
    satz.replace(0, ring.size(), ring);
    satz[d + 7] = char(f.flugnummer);
    satz[d + 8] = char(f.tag);
    satz[d + 9] = char(f.ankunft.hour());
    satz[d + 10] = char(f.ankunft.minute());
    satz[d + 11] = char(f.ankunft.second());
    satz[d + 12] = char(f.benennungen);
    satz[d + 13] = Zweiziffern(f.aktionSK);
    satz[d + 14] = Zweiziffern(f.sonderserie);
    const QByteArray spiele = f.geldspiele.left(16);
    satz.replace(d + 15, spiele.size(), spiele);
    return satz;
}

} // namespace

void Terminalsimulator::DatenSetzen(const Daten& daten)
{
    std::lock_guard sperre(m_datenMutex);
    m_daten = daten;
}

Terminalsimulator::Daten Terminalsimulator::DatenHolen() const
{
    std::lock_guard sperre(m_datenMutex);
    return m_daten;
}

QList<QByteArray> Terminalsimulator::Rahmen() const
{
    std::lock_guard sperre(m_datenMutex);
    return m_rahmen;
}

void Terminalsimulator::StückelungSetzen(int bytes, int millisekunden)
{
    std::lock_guard sperre(m_datenMutex);
    m_stück = bytes;
    m_pause = millisekunden;
}

void Terminalsimulator::AnzahlAbweichungSetzen(int abweichung)
{
    std::lock_guard sperre(m_datenMutex);
    m_abweichung = abweichung;
}

QByteArray Terminalsimulator::Zuordnung() const
{
    std::lock_guard sperre(m_datenMutex);
    QByteArray antwort(1, Anfang);
    Wort(antwort, m_daten.kv);
    antwort.append(char(m_daten.rv)).append(char(m_daten.verein)).append(char(m_daten.zNr));
    // The deviation changes the announced number alone: two pigeons with a deviation of 1 announce
    // 3 but still send 30 bytes of codes.
    Wort(antwort, int(m_daten.tauben.size()) + m_abweichung);
    for (const QByteArray& taube : m_daten.tauben)
        antwort += taube;
    return antwort.append(Ende);
}

QByteArray Terminalsimulator::Auslesung() const
{
    std::lock_guard sperre(m_datenMutex);
    QByteArray block(1, Anfang);
    Wort(block, m_daten.kv);
    block.append(char(m_daten.rv)).append(char(m_daten.verein)).append(char(m_daten.zNr));
    Wort(block, int(m_daten.flugsätze.size()) + m_abweichung);
    // The header takes bytes 0-7, the two clock times 8-17, the two end bytes 18-19 and the
    // control strike 20-22, so the first record begins at byte 23.
    block += Uhrstand(m_daten.gestellt) + Uhrstand(m_daten.kontrolle);
    block.append(2, Ende);
    block.append(char(m_daten.kontrollschlag.hour())).append(char(m_daten.kontrollschlag.minute()));
    block.append(char(m_daten.kontrollschlag.second()));
    for (const Flugsatz& satz : m_daten.flugsätze)
        block += Satz(satz, m_daten.kurzeSätze);
    return block.append(Ende);
}

QByteArray Terminalsimulator::antworten(const QByteArray& empfangen)
{
    m_puffer += empfangen;
    QByteArray antwort;
    while (true) {
        if (m_imRahmen) {
            // ">1", two length bytes, that many bytes, then ">" and seven bytes of date and time.
            if (m_puffer.size() < 4)
                break;
            // Counted from the ">" of the prompt: length bytes 0x00 0x2A announce 42 bytes, so the
            // frame is whole at 54. Its content is not searched for prompts, as it may contain the
            // byte ">".
            const qsizetype gesamt = 4 + (Byte(m_puffer, 2) << 8 | Byte(m_puffer, 3)) + 8;
            if (m_puffer.size() < gesamt)
                break;
            RahmenÜbernehmen(m_puffer.left(gesamt));
            m_puffer.remove(0, gesamt);
            m_imRahmen = false;
            continue;
        }
        const qsizetype prompt = m_puffer.indexOf('>');
        if (prompt < 0) {
            m_puffer.clear();
            break;
        }
        m_puffer.remove(0, prompt);
        // A lone ">" stays in the buffer until its command byte arrives with a later call.
        if (m_puffer.size() < 2)
            break;
        const char befehl = m_puffer.at(1);
        if (befehl == '1') {
            m_imRahmen = true;
        } else if (befehl == '3' || befehl == '5') {
            m_puffer.remove(0, 2);
            antwort += befehl == '3' ? Zuordnung() : Auslesung();
        } else {
            // Dropping just the ">" keeps the byte behind it, so ">>3" is still answered as ">3".
            m_puffer.remove(0, 1); // an unknown prompt: look for the next ">"
        }
    }
    return antwort;
}

void Terminalsimulator::RahmenÜbernehmen(const QByteArray& rahmen)
{
    const QByteArray inhalt = rahmen.mid(4, rahmen.size() - 12);
    std::lock_guard sperre(m_datenMutex);
    m_rahmen.append(rahmen);
    // Too short for the owner, name and count: the frame is recorded, but the state stays as it
    // was.
    if (inhalt.size() < 27)
        return;
    m_daten.kv = static_cast<quint16>(Byte(inhalt, 0) << 8 | Byte(inhalt, 1));
    m_daten.rv = Byte(inhalt, 2);
    m_daten.verein = Byte(inhalt, 3);
    m_daten.zNr = Byte(inhalt, 4);
    m_daten.name = inhalt.mid(5, 20);
    const int anzahl = Byte(inhalt, 25) << 8 | Byte(inhalt, 26);
    m_daten.tauben.clear();
    // The announced count is bounded by the whole codes present: 50 bytes of content announcing 3
    // pigeons yield one, since the second would need 57.
    for (int k = 0; k < anzahl && 27 + (k + 1) * Satzlänge <= inhalt.size(); ++k)
        m_daten.tauben.append(inhalt.mid(27 + k * Satzlänge, Satzlänge));
    m_daten.datumZeit = rahmen.right(7);
}

QList<Gerätesimulator::Sendung> Terminalsimulator::reagieren(const QByteArray& empfangen)
{
    const QByteArray antwort = antworten(empfangen);
    int stück, pause;
    {
        std::lock_guard sperre(m_datenMutex);
        stück = m_stück;
        pause = m_pause;
    }
    // Unsplit, even an empty answer makes one entry; split, it makes none. 39 bytes in pieces of
    // 16 go out as 16, 16 and 7, with the pause before the second and third.
    if (stück <= 0)
        return {{0, antwort}};
    QList<Sendung> sendungen;
    for (qsizetype i = 0; i < antwort.size(); i += stück)
        sendungen.append({i == 0 ? 0 : pause, antwort.mid(i, stück)});
    return sendungen;
}
