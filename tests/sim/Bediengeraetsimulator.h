#pragma once

#include "Geraetesimulator.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QStringList>
#include <mutex>
#include <optional>

// The Plova control unit on the master side of a pseudo-terminal, written from the protocol as
// documented, never from the program's frame code: it shares only the constants (command
// codes, the handshake offset, the link mask) with the program, through the test, so that a
// fault in the program's handshake makes it refuse.
//
// States: idle; connected after 0xF7 (reply: status character, date "dd.mm.yyyy" and time
// "hh:nn:ss" of its clock, EOT); unlocking (0xE9 and the 20-character answer, each byte
// acknowledged by one TAB written alone, the last one by NAK when the answer is wrong);
// command (a one-byte command answered from its data, a data frame acknowledged byte by byte);
// back to idle after every command. The name (0xFA), serial number (0xFF), coordinates (0xC2)
// and assignment table (0xF3) are answered from what it holds. 0xF7 restarts from any state but the
// middle of a data frame. Release sites: 0xC3 deletes the sites it holds unless it holds flight
// data, 0xA0 replaces them with a block that came in whole; a clock refuses the TAB that would
// begin one site more than its edition takes. An unknown command gets NAK; foreign bytes in idle
// are ignored. Raw 0xFE in idle asks for the electronic ring of its assignment mode. What it
// receives is unscrambled with its link byte; the base class logs every byte as received.
//
// Plugged in (direct mode): it calls with 0x8D now and every quarter second until it has
// received the whole wake-up frame, then answers 0x80 and the seed, and 0x8C unless told not
// to; its link byte becomes seed XOR mask, and it checks the scrambled confirmation frame
// (a mismatch goes to its log). The seed is never 0x80, 0x8C or 0x8D.
//
// The ring antenna ("ESA") hangs on the same line: raw 0x97 (read) or 0x98 (write) in idle is
// answered by its echo, written alone; then it collects "1", for a write the 16-character wire
// text, and EOT, and answers the read with "1", "1", the wire text of the ring's block and EOT
// ("1", "/" and EOT for a ring without a writable block), the write by storing the block and
// "1", "/" and EOT, or by "1", "1" and EOT (the frame again). Without a ring on it, it answers
// nothing after the echo. An erase is a write of the empty block.
class Bediengerätsimulator final : public Gerätesimulator
{
public:
    // The steps at which a fault can be set.
    enum class Schritt {
        Verbinden,    // the connect reply
        Freischalten, // the acknowledgements of the unlock frame (position: byte 0 to 20)
        Befehl,       // the reply to a one-byte command
        Daten,        // the acknowledgements of a data frame (position: 0 the command byte)
        ERing,        // the reply to raw 0xFE
        Ruf,          // the call of direct mode
        Antwort,      // 0x80, seed and 0x8C of direct mode
        Ringantenne,  // the antenna's reply to a frame after 0x97 or 0x98 (befehl: which)
    };
    enum class Störungsart {
        NAK,         // NAK in place of that reply byte or acknowledgement
        Schweigen,   // nothing more from that step on
        Verzögerung, // `wert` milliseconds before that reply byte or acknowledgement
        Verstümmeln, // the reply or acknowledgement with every bit inverted
        Abschneiden, // the reply stops after `wert` bytes, and nothing more follows
        Auslassen,   // the reply without its byte at `position`
        Auflegen,    // the line hangs up at that step
    };
    struct Störung
    {
        Störungsart art;
        Schritt schritt;
        // The byte: of the frame for acknowledgements, of the reply for replies; -1 every
        // acknowledgement, the start of a reply.
        int position = -1;
        int wert = 0;
        // Only at this command (Befehl, Daten; Freischalten with 0xE9); -1 any.
        int befehl = -1;
        // Only at the n-th time that command came since the start (1 the first); 0 every time.
        int mal = 0;
    };

    // The ring lying on the antenna and how the antenna behaves.
    struct Antenne
    {
        // The ring's 8 block bytes; nothing: no ring on the antenna.
        std::optional<QByteArray> block;
        // A ring without a writable block answers a read with "/" and a write with "0".
        bool beschreibbar = true;
        // The echo of the command byte; without it the frame is answered all the same.
        bool echo = true;
        // The two status characters of a read reply with a block.
        QByteArray lesestatus = "11";
        // Characters added to (or, negative, taken from the end of) the wire text of a read.
        int leseänderung = 0;
        // Reads from now on whose check byte is wrong; -1: every read.
        int falschePrüfungen = 0;
        // Read frames get no reply.
        bool leseschweigen = false;
        // Writes from now on answered with "1", "1" (the frame again) and not stored.
        int wiederholungen = 0;
        // The status characters of a write reply; the block is stored only for "1/" (and when
        // `speichern`), otherwise the ring keeps its block.
        QByteArray schreibstatus = "1/";
        bool speichern = true;
        // The wire texts of the write frames received, in order.
        QList<QByteArray> schreibrahmen;
    };

    // Version presets: a current unit, an older version-5 unit, a version-4 unit, a clock (of
    // the largest edition, 50 sites), a unit that refuses both version queries and one whose
    // version text names no known unit.
    enum class Modell { Aktuell, Version5Alt, Version4, Uhr, Verweigert, Unbekannt };

    // The unit's data, set by the test before Starten and read back afterwards.
    struct Daten
    {
        char statuszeichen = '0';
        char eringVorzeichen = 'R';
        QDateTime uhr = QDateTime(QDate(2024, 5, 18), QTime(7, 30, 5));
        quint8 zeichenversatz = 48;
        quint8 verbindungsmaske = 0xA5;
        // Everything received is unscrambled with it.
        quint8 verbindungsbyte = 0;
        // Characters added to (or, negative, taken from the end of) the 18 of the connect reply.
        int verbindungsantwortÄnderung = 0;
        // The data of the replies to 0xF5 and 0xC0 (a current unit unless set); nothing: NAK.
        std::optional<QByteArray> version = QByteArray("V5.04 BG-2009 00A1B2C3");
        std::optional<QByteArray> version2 = version;
        // Eleven digits, or eleven NULs for a unit without fancier data.
        QByteArray züchternummer = QByteArray(11, '\0');
        QByteArray seriennummer = "0000012345";
        // What the write commands store, each only from a frame that came in whole: the
        // fancier number and serial number above, the name field (20 characters), the
        // coordinates field (up to and including EOT) and the PIN.
        QByteArray name = QByteArray(20, ' ');
        QByteArray koordinaten;
        QByteArray geheimzahl = "000000";
        QByteArray uhrenzeiten = QByteArray(42, '0');
        // Records of 69 characters, sent separated by TAB.
        QList<QByteArray> flugdaten;
        // The assignment table, entries electronic ring first (8 characters, then the ring
        // text and sex), sent separated by TAB; replaced by a 0xFC block that came in whole.
        QList<QByteArray> zuordnungstabelle;
        // The release-site block it holds, as written (EOT included); emptied by 0xC3.
        QByteArray orte;
        // Holding flight data it refuses 0xC3: status character, "0", EOT instead of "1".
        bool hältFlugdaten = false;
        // The most sites a block may carry (a clock's edition: 2, 10 or 50); 0: any number.
        int ortsgrenze = 0;
        // In assignment mode ("ZUORDNEN"), with the ring it read (empty: none).
        bool zuordnen = true;
        QByteArray ering;
        Antenne antenne;
        // Direct mode: what it sends as its call, whether it calls again until woken and how
        // often, the seed it hands over after 0x80 and what it sends after the seed (0x8C asks
        // for confirmation; without it none is expected).
        QByteArray ruf = "\x8D";
        bool rufWiederholen = true;
        int rufabstandMs = 250;
        quint8 saat = 0x5B;
        QByteArray nachDerSaat = "\x8C";
    };

    using Gerätesimulator::Gerätesimulator;
    ~Bediengerätsimulator() override { Anhalten(); }

    // The version reply data of a preset (`version` and `version2` alike).
    static void ModellSetzen(Daten& daten, Modell modell);

    void DatenSetzen(const Daten& daten);
    Daten DatenLesen() const;
    void StörungHinzufügen(const Störung& störung);

    // Plugged in: the first call now, then again until woken (direct mode).
    void Einstecken();

    // The data of the last data frame of this command that came in whole (unscrambled,
    // without the command byte); nothing when none did.
    std::optional<QByteArray> Datenrahmen(quint8 befehl) const;
    // What it noticed: a wrong unlock answer, a wrong confirmation frame.
    QStringList Protokoll() const;

    // The unlock answer it expects to the 18 characters it sent, worked out its own way.
    static QByteArray ErwarteteAntwort(const QByteArray& achtzehn, quint8 zeichenversatz);

protected:
    QByteArray antworten(const QByteArray&) override { return {}; }
    QList<Sendung> reagieren(const QByteArray& empfangen) override;
    QList<Sendung> zeitgeber() override;

private:
    enum class Zustand {
        Leerlauf,
        Eingesteckt,
        Bestätigung,
        Verbunden,
        Freischalten,
        Befehl,
        Datenrahmen,
        Antennenrahmen
    };

    QList<Sendung> Byte(char roh);
    QList<Sendung> Leerlauf(char roh, quint8 zeichen);
    QList<Sendung> Befehl(quint8 befehl);
    QList<Sendung> Verbinden();
    QList<Sendung> Wecken(char roh);
    QList<Sendung> Antennenbyte(char roh);
    QList<Sendung> Antennenlesen();
    QList<Sendung> Antennenschreiben(const QByteArray& draht);
    QList<Sendung> Freischalten(quint8 zeichen);
    QList<Sendung> Datenbyte(quint8 zeichen);
    // A whole data frame of a write command into the unit's data.
    void Speichern();
    QList<Sendung> Antwort(Schritt schritt, QByteArray antwort, int befehl = -1);
    QList<Sendung> Quittung(Schritt schritt, int position, char quittung, int befehl = -1);
    bool Gilt(const Störung& störung, Schritt schritt, int befehl) const;
    const Störung* Finden(Schritt schritt, Störungsart art, int position, int befehl) const;
    bool Stumm(Schritt schritt, int position, int befehl);

    mutable std::mutex m_datenMutex;
    Daten m_daten;
    QList<Störung> m_störungen;
    Zustand m_zustand = Zustand::Leerlauf;
    bool m_stumm = false;
    QByteArray m_verbindung; // the 18 characters of the last connect reply
    QByteArray m_gesammelt;  // of the unlock answer, the data frame, the wake-up or confirmation
    quint8 m_befehl = 0;
    QMap<quint8, QByteArray> m_datenrahmen;
    QMap<int, int> m_anzahl; // how often each command came
    QStringList m_protokoll;
};
