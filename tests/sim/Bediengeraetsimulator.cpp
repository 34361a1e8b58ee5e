/*
 * Plays the control unit towards the program under test and lets the test spoil its replies. Each
 * received byte is unscrambled and handled by the current state, which collects a frame in
 * m_gesammelt or picks a reply; the reply passes through Antwort or, for a one-byte
 * acknowledgement, Quittung, where the faults set by the test are applied. Both can put the state
 * back to Leerlauf, so a handler sets its next state before calling them. Entry points that touch
 * the members take m_datenMutex; the private handlers rely on it being held. Once m_stumm is set,
 * nothing here clears it.
 */
#include "Bediengeraetsimulator.h"

#include "Plovabefehle.h"

#include <algorithm>

using namespace Plova;

namespace {

// Fixed lengths of the data frames that have one; the others end with EOT.
int Rahmenlänge(quint8 befehl)
{
    // 0 stands for "ends with EOT" as well as "no data command at all". A new command with a
    // length here counts as a data command at once; one that ends with EOT has to be named in
    // Datenbefehl too.
    switch (befehl) {
    case BefehlGeheimzahl:
        return 6;
    case BefehlZuechternummerSchreiben:
        return 11;
    case BefehlZuechternameSchreiben:
        return 20;
    case BefehlSeriennummerSchreiben:
        return 10;
    default:
        return 0;
    }
}

bool Datenbefehl(quint8 befehl)
{
    return Rahmenlänge(befehl) > 0 || befehl == BefehlKoordinatenSchreiben ||
           befehl == BefehlZuordnungenSenden || befehl == BefehlOrteSchreiben;
}

QByteArray Invertiert(QByteArray bytes)
{
    for (char& byte : bytes)
        byte = static_cast<char>(~byte);
    return bytes;
}

QByteArray Verbunden(const QList<QByteArray>& teile)
{
    QByteArray text;
    for (const QByteArray& teil : teile) {
        if (!text.isEmpty())
            text += TAB;
        text += teil;
    }
    return text;
}

// The table of a 0xFC block without its EOT: each entry read from its end (the last eight
// characters the electronic ring, the rest ring text and sex), kept ring first as 0xF3 answers.
QList<QByteArray> Zuordnungen(const QByteArray& block)
{
    QList<QByteArray> tabelle;
    // split would turn an empty block into one empty entry, and the table would get a row instead
    // of none.
    if (block.isEmpty())
        return tabelle;
    // "DE-1W12345678" becomes "12345678DE-1W". chopped must not be asked for more than the entry
    // holds, hence the minimum: an entry of fewer than eight characters comes back unchanged.
    for (const QByteArray& eintrag : block.split(TAB))
        tabelle.append(eintrag.right(8) + eintrag.chopped(std::min<qsizetype>(8, eintrag.size())));
    return tabelle;
}

} // namespace

void Bediengerätsimulator::ModellSetzen(Daten& daten, Modell modell)
{
    switch (modell) {
    case Modell::Aktuell:
        daten.version = QByteArray("V5.04 BG-2009 00A1B2C3");
        break;
    case Modell::Version5Alt:
        daten.version = QByteArray("V5.03 BG-2007 ");
        break;
    case Modell::Version4:
        daten.version = QByteArray("V4.05 BG-2003 ");
        break;
    case Modell::Uhr:
        daten.version = QByteArray("BRD 1.5 CLOCK 00C0FFEE");
        // No other preset touches the site limit, so one applied later to the same data leaves 50
        // in place.
        daten.ortsgrenze = 50;
        break;
    case Modell::Verweigert:
        daten.version.reset();
        break;
    case Modell::Unbekannt:
        daten.version = QByteArray("X7.20 GERAET ");
        break;
    }
    // Both version queries agree after a preset; a test that wants them to differ sets version2
    // afterwards.
    daten.version2 = daten.version;
}

void Bediengerätsimulator::DatenSetzen(const Daten& daten)
{
    std::lock_guard sperre(m_datenMutex);
    // Replaces the link byte and the antenna's counters along with the rest, but not the state,
    // the faults or the command counts.
    m_daten = daten;
}

Bediengerätsimulator::Daten Bediengerätsimulator::DatenLesen() const
{
    std::lock_guard sperre(m_datenMutex);
    return m_daten;
}

void Bediengerätsimulator::StörungHinzufügen(const Störung& störung)
{
    std::lock_guard sperre(m_datenMutex);
    // Faults add up and keep their order: Finden takes the first that fits, Antwort applies them
    // one after the other.
    m_störungen.append(störung);
}

std::optional<QByteArray> Bediengerätsimulator::Datenrahmen(quint8 befehl) const
{
    std::lock_guard sperre(m_datenMutex);
    // value alone would give an empty array for a command that never came, which the caller could
    // not tell from a stored frame.
    if (!m_datenrahmen.contains(befehl))
        return std::nullopt;
    return m_datenrahmen.value(befehl);
}

QStringList Bediengerätsimulator::Protokoll() const
{
    std::lock_guard sperre(m_datenMutex);
    return m_protokoll;
}

// Transposes the characters: word 0 collects bit 0 of all 18 values, word 3 their bit 3, with
// character 0 in the lowest place. Eighteen bits need at most five hex digits, so four words make
// the 20 characters. Eighteen times '9' with offset 48 is 18 times binary 1001 and gives "3FFFF",
// "00000", "00000", "3FFFF".
QByteArray Bediengerätsimulator::ErwarteteAntwort(const QByteArray& achtzehn, quint8 zeichenversatz)
{
    QByteArray antwort;
    for (int bit = 0; bit < 4; ++bit) {
        quint32 wort = 0;
        for (int i = 17; i >= 0; --i) {
            // Characters missing from a shortened connect reply count as 0. A '.' with offset 48
            // gives -2, whose low four bits are 1110, so the subtraction has to stay signed.
            const int wert = i < achtzehn.size() ? quint8(achtzehn[i]) - zeichenversatz : 0;
            wort = (wort << 1) | quint32((wert >> bit) & 1);
        }
        // Without the padding a small word would shorten the answer: 1 has to become "00001".
        antwort += QByteArray::number(wort, 16).toUpper().rightJustified(5, '0');
    }
    return antwort;
}

void Bediengerätsimulator::Einstecken()
{
    // Filled under the lock, sent after it is released; it stays empty when a fault silences the
    // call.
    QByteArray ruf;
    {
        std::lock_guard sperre(m_datenMutex);
        m_zustand = Zustand::Eingesteckt;
        m_gesammelt.clear();
        // A new connection starts unscrambled; Wecken sets the byte again from the seed.
        m_daten.verbindungsbyte = 0;
        if (!Stumm(Schritt::Ruf, -1, -1))
            ruf = m_daten.ruf;
        ZeitgeberSetzen(m_daten.rufWiederholen ? m_daten.rufabstandMs : 0);
    }
    if (!ruf.isEmpty())
        Senden(ruf);
}

QList<Gerätesimulator::Sendung> Bediengerätsimulator::zeitgeber()
{
    std::lock_guard sperre(m_datenMutex);
    // The timer switches itself off if the unit has been woken or has moved on since it was set.
    if (m_zustand != Zustand::Eingesteckt) {
        ZeitgeberSetzen(0);
        return {};
    }
    if (Stumm(Schritt::Ruf, -1, -1))
        return {};
    return {{0, m_daten.ruf}};
}

QList<Gerätesimulator::Sendung> Bediengerätsimulator::reagieren(const QByteArray& empfangen)
{
    std::lock_guard sperre(m_datenMutex);
    QList<Sendung> sendungen;
    // Byte by byte, so the result does not depend on how the line cut the frames into pieces.
    for (const char roh : empfangen)
        sendungen += Byte(roh);
    return sendungen;
}

QList<Gerätesimulator::Sendung> Bediengerätsimulator::Byte(char roh)
{
    // The raw byte is kept beside the unscrambled one: wake-up, antenna and electronic ring are
    // compared raw.
    const quint8 zeichen = quint8(roh) ^ m_daten.verbindungsbyte;
    // In these four states every byte belongs to what is being collected, so they are served
    // before the test for BefehlVerbinden; otherwise a data byte of that value would start a new
    // connection.
    switch (m_zustand) {
    case Zustand::Eingesteckt:
        return Wecken(roh);
    case Zustand::Bestätigung:
        m_gesammelt += char(zeichen);
        if (m_gesammelt.size() == Bestaetigungsrahmen.size()) {
            if (m_gesammelt != Bestaetigungsrahmen)
                m_protokoll.append(QStringLiteral("Bestätigung falsch: ") +
                                   QString::fromLatin1(m_gesammelt.toHex()));
            // A wrong confirmation shows only in the log; the unit goes on to idle as after a
            // right one.
            m_zustand = Zustand::Leerlauf;
        }
        return {};
    case Zustand::Datenrahmen:
        return Datenbyte(zeichen);
    case Zustand::Antennenrahmen:
        return Antennenbyte(roh);
    default:
        break;
    }
    if (zeichen == BefehlVerbinden)
        return Verbinden();
    switch (m_zustand) {
    case Zustand::Leerlauf:
        return Leerlauf(roh, zeichen);
    case Zustand::Verbunden:
        if (zeichen == BefehlFreischalten) {
            // Set before Quittung: if a fault turns this TAB into NAK, Quittung puts the state
            // back to Leerlauf, which a later assignment would undo.
            m_zustand = Zustand::Freischalten;
            m_gesammelt.clear();
            // Counted before the reply is made, because Gilt compares `mal` with this count; the
            // first time has to read 1.
            ++m_anzahl[BefehlFreischalten];
            return Quittung(Schritt::Freischalten, 0, TAB, BefehlFreischalten);
        }
        m_zustand = Zustand::Leerlauf;
        return Antwort(Schritt::Freischalten, QByteArray(1, NAK));
    case Zustand::Freischalten:
        return Freischalten(zeichen);
    case Zustand::Befehl:
        return Befehl(zeichen);
    default:
        return {};
    }
}

QList<Gerätesimulator::Sendung> Bediengerätsimulator::Leerlauf(char roh, quint8)
{
    if (quint8(roh) == BefehlRingLesen || quint8(roh) == BefehlRingSchreiben) {
        m_zustand = Zustand::Antennenrahmen;
        // Antennenbyte decides by it, once the EOT is in, whether the frame was a read or a write.
        m_befehl = quint8(roh);
        m_gesammelt.clear();
        // The echo bypasses Antwort, so faults do not change it; only a unit already silent leaves
        // it out. The frame is collected in either case.
        if (!m_daten.antenne.echo || m_stumm)
            return {};
        return {{0, QByteArray(1, roh)}};
    }
    // A terminal's prompt or any other stray byte: the unit does not react.
    if (quint8(roh) != BefehlERing)
        return {};
    // Three replies: NAK alone outside assignment mode, the prefix and ACK when no ring was read,
    // the prefix and the ring otherwise. None of them carries an EOT.
    QByteArray antwort(1, m_daten.eringVorzeichen);
    if (!m_daten.zuordnen)
        antwort = QByteArray(1, NAK);
    else if (m_daten.ering.isEmpty())
        antwort += ACK;
    else
        antwort += m_daten.ering;
    return Antwort(Schritt::ERing, antwort);
}

QList<Gerätesimulator::Sendung> Bediengerätsimulator::Verbinden()
{
    m_zustand = Zustand::Verbunden;
    // Ten characters of date and eight of time without a gap: the preset clock gives
    // "18.05.202407:30:05".
    QByteArray achtzehn = m_daten.uhr.toString(QStringLiteral("dd.MM.yyyyhh:mm:ss")).toLatin1();
    const int änderung = m_daten.verbindungsantwortÄnderung;
    if (änderung < 0)
        achtzehn.chop(-änderung);
    else
        achtzehn += QByteArray(änderung, '9');
    const QByteArray antwort = m_daten.statuszeichen + achtzehn + EOT;
    // Taken from the reply as built, before faults spoil it, since the unlock answer is checked
    // against it. With one character taken away, the EOT moves up and counts as the eighteenth.
    m_verbindung = antwort.mid(1, 18);
    return Antwort(Schritt::Verbinden, antwort);
}

// A wrong character is not refused when it comes: the first 19 get their TAB whatever they are,
// and the whole answer is judged at the twentieth. The NAK then leads back to Leerlauf through
// Quittung, so the program has to connect again.
QList<Gerätesimulator::Sendung> Bediengerätsimulator::Freischalten(quint8 zeichen)
{
    m_gesammelt += char(zeichen);
    const int position = int(m_gesammelt.size());
    if (position < 20)
        return Quittung(Schritt::Freischalten, position, TAB, BefehlFreischalten);
    const QByteArray erwartet = ErwarteteAntwort(m_verbindung, m_daten.zeichenversatz);
    if (m_gesammelt != erwartet) {
        m_protokoll.append(QStringLiteral("Antwort falsch: ") + QString::fromLatin1(m_gesammelt) +
                           QStringLiteral(" statt ") + QString::fromLatin1(erwartet));
        return Quittung(Schritt::Freischalten, position, NAK, BefehlFreischalten);
    }
    m_zustand = Zustand::Befehl;
    return Quittung(Schritt::Freischalten, position, TAB, BefehlFreischalten);
}

QList<Gerätesimulator::Sendung> Bediengerätsimulator::Befehl(quint8 befehl)
{
    // Each unlocking is good for one command: the unit is idle again before the reply goes out,
    // unless a data frame follows.
    m_zustand = Zustand::Leerlauf;
    ++m_anzahl[befehl];
    if (Datenbefehl(befehl)) {
        m_zustand = Zustand::Datenrahmen;
        m_befehl = befehl;
        m_gesammelt.clear();
        return Quittung(Schritt::Daten, 0, TAB, befehl);
    }
    const auto antwort = [&](const QByteArray& daten) {
        return Antwort(Schritt::Befehl, m_daten.statuszeichen + daten + EOT, befehl);
    };
    switch (befehl) {
    case BefehlVersion:
    case BefehlVersion2: {
        const auto& version = befehl == BefehlVersion ? m_daten.version : m_daten.version2;
        return version ? antwort(*version) : Antwort(Schritt::Befehl, QByteArray(1, NAK), befehl);
    }
    case BefehlZuechternummer:
        return antwort(m_daten.züchternummer);
    case BefehlSeriennummer:
        return antwort(m_daten.seriennummer);
    case BefehlZuechtername:
        return antwort(m_daten.name);
    case BefehlKoordinaten:
        // The field as written, its EOT the reply's.
        return antwort(m_daten.koordinaten.endsWith(EOT) ? m_daten.koordinaten.chopped(1)
                                                         : m_daten.koordinaten);
    case BefehlUhrenzeiten:
        return antwort(m_daten.uhrenzeiten);
    case BefehlFlugdaten:
        return antwort(Verbunden(m_daten.flugdaten));
    case BefehlZuordnungstabelle:
        return antwort(Verbunden(m_daten.zuordnungstabelle));
    case BefehlOrteLoeschen: {
        if (m_daten.hältFlugdaten)
            return antwort("0");
        // Deleted once the confirmation goes out: not by a unit that refuses or is silent.
        const QList<Sendung> sendungen = antwort("1");
        // A delay can split the reply into several pieces, so each of them is searched for the
        // NAK.
        if (!sendungen.isEmpty() &&
            std::none_of(sendungen.cbegin(), sendungen.cend(),
                         [](const Sendung& s) { return s.daten.contains(NAK); }))
            m_daten.orte.clear();
        return sendungen;
    }
    default:
        return Antwort(Schritt::Befehl, QByteArray(1, NAK), befehl);
    }
}

QList<Gerätesimulator::Sendung> Bediengerätsimulator::Datenbyte(quint8 zeichen)
{
    m_gesammelt += char(zeichen);
    const int länge = Rahmenlänge(m_befehl);
    // In a frame of fixed length only the count ends it, so an EOT among its bytes is plain data.
    const bool ende = länge > 0 ? m_gesammelt.size() == länge : zeichen == quint8(EOT);
    // A TAB after as many sites as the edition takes would begin one more.
    const bool zuViele = m_befehl == BefehlOrteSchreiben && m_daten.ortsgrenze > 0 &&
                         zeichen == quint8(TAB) && m_gesammelt.count(TAB) == m_daten.ortsgrenze;
    // Called before the test below, which relies on what it leaves behind: a NAK has changed the
    // state, a silence has set m_stumm, and in both cases the frame is not kept. m_gesammelt
    // already holds the new byte, so with a limit of 2 the second TAB is the one refused.
    const QList<Sendung> quittung =
        Quittung(Schritt::Daten, int(m_gesammelt.size()), zuViele ? NAK : TAB, m_befehl);
    // Kept only when the frame came in whole and acknowledged.
    if (ende && m_zustand == Zustand::Datenrahmen && !m_stumm) {
        m_datenrahmen.insert(m_befehl, m_gesammelt);
        Speichern();
        m_zustand = Zustand::Leerlauf;
    }
    return quittung;
}

void Bediengerätsimulator::Speichern()
{
    // Expects a whole frame in m_gesammelt and its command in m_befehl. Fields that end with EOT
    // are stored with it; Befehl takes it off the coordinates again before replying.
    switch (m_befehl) {
    case BefehlZuechternummerSchreiben:
        m_daten.züchternummer = m_gesammelt;
        break;
    case BefehlZuechternameSchreiben:
        m_daten.name = m_gesammelt;
        break;
    case BefehlSeriennummerSchreiben:
        m_daten.seriennummer = m_gesammelt;
        break;
    case BefehlKoordinatenSchreiben:
        m_daten.koordinaten = m_gesammelt;
        break;
    case BefehlOrteSchreiben:
        m_daten.orte = m_gesammelt;
        break;
    case BefehlGeheimzahl:
        m_daten.geheimzahl = m_gesammelt;
        break;
    case BefehlZuordnungenSenden:
        // The EOT has to go first, or it would count among the last eight characters of the last
        // entry.
        m_daten.zuordnungstabelle = Zuordnungen(m_gesammelt.chopped(1));
        break;
    default:
        break;
    }
}

QList<Gerätesimulator::Sendung> Bediengerätsimulator::Antennenbyte(char roh)
{
    m_gesammelt += roh;
    if (roh != EOT)
        return {};
    m_zustand = Zustand::Leerlauf;
    // "1", the data, EOT
    const QByteArray daten = m_gesammelt.mid(1, m_gesammelt.size() - 2);
    // No ring: silence after the echo, and a write frame is not recorded either.
    if (!m_daten.antenne.block)
        return {};
    return m_befehl == BefehlRingLesen ? Antennenlesen() : Antennenschreiben(daten);
}

QList<Gerätesimulator::Sendung> Bediengerätsimulator::Antennenlesen()
{
    Antenne& a = m_daten.antenne;
    if (a.leseschweigen)
        return {};
    if (!a.beschreibbar)
        return Antwort(Schritt::Ringantenne, QByteArray("1/") + EOT, BefehlRingLesen);
    // A copy, so that a spoilt check byte reaches the wire but not the ring. Antennenbyte has made
    // sure there is a block; it needs its eight bytes for the index below.
    QByteArray block = *a.block;
    if (a.falschePrüfungen != 0) {
        block[7] = char(block[7] ^ 0x5A);
        // Only a positive number is used up; -1 stays and spoils every read.
        if (a.falschePrüfungen > 0)
            --a.falschePrüfungen;
    }
    QByteArray draht = block.toHex().toUpper();
    if (a.leseänderung < 0)
        draht.chop(-a.leseänderung);
    else
        draht += QByteArray(a.leseänderung, '0');
    return Antwort(Schritt::Ringantenne, a.lesestatus + draht + EOT, BefehlRingLesen);
}

QList<Gerätesimulator::Sendung> Bediengerätsimulator::Antennenschreiben(const QByteArray& draht)
{
    Antenne& a = m_daten.antenne;
    // Recorded before the outcome is decided, so refused and repeated writes are in the list too.
    a.schreibrahmen.append(draht);
    QByteArray status = a.schreibstatus;
    // Asking for the frame again comes before the look at the ring, so a ring without a writable
    // block is refused only once the repeats are used up.
    if (a.wiederholungen > 0) {
        --a.wiederholungen;
        status = "11";
    } else if (!a.beschreibbar) {
        status = "10";
    } else if (status == "1/" && a.speichern) {
        // Stored before Antwort applies its faults: a write can have reached the ring although its
        // reply is spoilt or missing.
        a.block = QByteArray::fromHex(draht);
    }
    return Antwort(Schritt::Ringantenne, status + EOT, BefehlRingSchreiben);
}

QList<Gerätesimulator::Sendung> Bediengerätsimulator::Wecken(char roh)
{
    m_gesammelt += roh;
    // Searched for anywhere in what has come, so stray bytes before the wake-up frame do no harm.
    if (!m_gesammelt.contains(Weckrahmen))
        return {};
    ZeitgeberSetzen(0);
    m_gesammelt.clear();
    // From here on received bytes are unscrambled with it: seed 0x5B and mask 0xA5 give 0xFE. The
    // unit's own replies go out plain.
    m_daten.verbindungsbyte = m_daten.saat ^ m_daten.verbindungsmaske;
    // The names are qualified because the class has methods called Byte and Antwort that would
    // hide them.
    const QByteArray antwort =
        QByteArray(1, Plova::Byte(Plova::Antwort)) + char(m_daten.saat) + m_daten.nachDerSaat;
    m_zustand = m_daten.nachDerSaat.contains(Plova::Byte(Bestaetigungsanfrage))
                    ? Zustand::Bestätigung
                    : Zustand::Leerlauf;
    return Antwort(Schritt::Antwort, antwort);
}

// A fault with a position does not match a search with -1, as Antwort makes it for a whole reply.
// The pointer leads into m_störungen and holds only while the lock is kept.
const Bediengerätsimulator::Störung* Bediengerätsimulator::Finden(Schritt schritt, Störungsart art,
                                                                  int position, int befehl) const
{
    for (const Störung& störung : m_störungen)
        if (störung.art == art && Gilt(störung, schritt, befehl) &&
            (störung.position < 0 || störung.position == position))
            return &störung;
    return nullptr;
}

bool Bediengerätsimulator::Gilt(const Störung& störung, Schritt schritt, int befehl) const
{
    // Steps without a command pass -1, whose count is 0, so a fault with `mal` set does not take
    // effect there.
    return störung.schritt == schritt && (störung.befehl < 0 || störung.befehl == befehl) &&
           (störung.mal == 0 || störung.mal == m_anzahl.value(befehl));
}

// Not a mere question: a matching fault makes the silence permanent and may hang up the line. Ask
// it only where something is about to be sent.
bool Bediengerätsimulator::Stumm(Schritt schritt, int position, int befehl)
{
    if (m_stumm)
        return true;
    if (Finden(schritt, Störungsart::Auflegen, position, befehl)) {
        Auflegen();
        m_stumm = true;
    }
    if (Finden(schritt, Störungsart::Schweigen, position, befehl))
        m_stumm = true;
    return m_stumm;
}

QList<Gerätesimulator::Sendung> Bediengerätsimulator::Antwort(Schritt schritt, QByteArray antwort,
                                                              int befehl)
{
    if (Stumm(schritt, -1, befehl))
        return {};
    // Each removal works on the reply the one before has shortened: positions 1 and 2 on "ABCD"
    // take out B and then D.
    for (const Störung& störung : m_störungen)
        if (störung.art == Störungsart::Auslassen && Gilt(störung, schritt, befehl))
            antwort.remove(std::max(0, störung.position), 1);
    // Sorted by position, as the cutting below needs it; delays at the same position add up.
    QMap<int, int> verzögerungen;
    for (const Störung& störung : m_störungen) {
        if (!Gilt(störung, schritt, befehl))
            continue;
        const int position = std::max(0, störung.position);
        switch (störung.art) {
        case Störungsart::NAK:
            if (position < antwort.size())
                antwort[position] = NAK;
            else
                antwort += NAK;
            break;
        case Störungsart::Verzögerung:
            verzögerungen[std::min<int>(position, int(antwort.size()))] += störung.wert;
            break;
        default:
            break;
        }
    }
    // After the NAK faults, so a NAK put in is inverted as well and no longer counts as a refusal
    // below.
    if (Finden(schritt, Störungsart::Verstümmeln, -1, befehl))
        antwort = Invertiert(antwort);
    if (const Störung* schnitt = Finden(schritt, Störungsart::Abschneiden, -1, befehl)) {
        antwort.truncate(schnitt->wert);
        m_stumm = true;
    }
    // Looks at the reply as it goes out: a NAK from a fault ends the exchange like the unit's own,
    // one that was cut off does not.
    if (antwort.contains(NAK))
        m_zustand = Zustand::Leerlauf;
    QList<Sendung> sendungen;
    int von = 0;
    int pause = 0;
    // Six bytes with 100 ms at 0 and 50 ms at 4: the first turn only notes the 100, the second
    // sends bytes 0 to 3 after them, and the rest follows after 50.
    for (auto it = verzögerungen.cbegin(); it != verzögerungen.cend(); ++it) {
        if (it.key() > von) {
            sendungen.append({pause, antwort.mid(von, it.key() - von)});
            pause = 0;
            von = it.key();
        }
        pause += it.value();
    }
    sendungen.append({pause, antwort.mid(von)});
    return sendungen;
}

QList<Gerätesimulator::Sendung> Bediengerätsimulator::Quittung(Schritt schritt, int position,
                                                               char quittung, int befehl)
{
    if (Stumm(schritt, position, befehl))
        return {};
    if (Finden(schritt, Störungsart::NAK, position, befehl))
        quittung = NAK;
    if (Finden(schritt, Störungsart::Verstümmeln, position, befehl))
        quittung = char(~quittung);
    // An acknowledgement has a single byte, so cutting it off means sending nothing; `wert` plays
    // no part.
    if (Finden(schritt, Störungsart::Abschneiden, position, befehl)) {
        m_stumm = true;
        return {};
    }
    // Tested after the faults, so the state follows the byte that really goes out.
    if (quittung == NAK)
        m_zustand = Zustand::Leerlauf;
    const Störung* verzögerung = Finden(schritt, Störungsart::Verzögerung, position, befehl);
    return {{verzögerung ? verzögerung->wert : 0, QByteArray(1, quittung)}};
}
