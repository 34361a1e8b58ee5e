/*
 * Runs the request and reply exchanges with the control unit over one serial control. A command
 * first goes through connect and unlock: the 18 characters of the connect reply become the
 * handshake answer, and once that is acknowledged the command byte or the data frame follows. The
 * exchanges share Wartebeginn, which marks the start of the current wait, and XorByte, which
 * scrambles what they send. SteuerungBinden must have bound PortComm before anything is sent or
 * read.
 */
#include "Plovaverbindung.h"

#include "Binaertexte.h"
#include "Fehler.h"
#include "Globale.h"
#include "Hauptfenster.h"
#include "Kommunikationseinstellungen.h"
#include "Leitungsoeffnung.h"
#include "MsgBox.h"
#include "Plovabefehle.h"
#include "Plovaprotokoll.h"
#include "Portzuordnung.h"
#include "Programmschnittstelle.h"
#include "RundenGerade.h"
#include "SerielleSchnittstelle.h"
#include "Zeitdienst.h"

#include <QCoreApplication>

using namespace Plova;

namespace {

// The bounded wait of one polling pass: short against every limit of the link, long enough
// that a pass without new bytes means a gap on the line.
constexpr int Pollwartezeit = 5;

// Goes with a refusal, where the unit did answer; the time-out messages end with PrüfenBG instead.
const QString AufPCKommunikation =
    QStringLiteral("\nVergewissern Sie sich, daß das Bediengerät auf <PC-Kommunikation> steht.");

void Warnen(const std::optional<int>& leitung, const QString& text)
{
    MsgBox(leitung ? QStringLiteral("Leitung %1:\n").arg(*leitung) + text : text, vbExclamation);
}

// Keeps the windows responding during a wait. Handlers run in the middle of an exchange, so one
// that starts a command on the same link would restart Wartebeginn and take bytes the outer loop
// is waiting for.
void Ereignisse()
{
    QCoreApplication::processEvents();
}

// The main window's progress panel, reset however a data frame ends.
class Prozentanzeige
{
public:
    // The window is kept even when `an` is false, so the destructor resets the panel after a frame
    // without percentage too.
    explicit Prozentanzeige(bool an) : m_fenster(HauptfensterHolen())
    {
        if (an && m_fenster) {
            m_fenster->LaufbalkeFüllartSetzen(1);
            m_fenster->LaufbalkeProzentanzeigeSetzen(true);
        }
    }
    ~Prozentanzeige()
    {
        if (m_fenster) {
            m_fenster->LaufbalkeProzentSetzen(0);
            m_fenster->LaufbalkeProzentanzeigeSetzen(false);
        }
    }
    // A copy would reset the panel a second time, at the end of its own life.
    Prozentanzeige(const Prozentanzeige&) = delete;
    Prozentanzeige& operator=(const Prozentanzeige&) = delete;

    // Only a new whole percentage reaches the panel: no repaint per acknowledgement.
    void Setzen(int prozent)
    {
        if (m_fenster && prozent != m_prozent)
            m_fenster->LaufbalkeProzentSetzen(prozent);
        m_prozent = prozent;
    }

private:
    Hauptfenster* m_fenster;
    // Starts at the value the destructor leaves behind, so a first Setzen(0) repaints nothing.
    int m_prozent = 0;
};

} // namespace

Plovaverbindung::Plovaverbindung(SerielleSchnittstelle* comm) : m_eigeneSteuerung(comm) {}

SerielleSchnittstelle& Plovaverbindung::Steuerung() const
{
    if (!PortComm)
        throw Fehler(Fehlernummer::ObjektvariableNichtFestgelegt);
    return *PortComm;
}

bool Plovaverbindung::PlovaPortOeffnen(const Öffnungsmeldung& melden)
{
    return LeitungÖffnen(
        PlovaSchnittstelle,
        [this] {
            // The control is bound while the arguments are evaluated, so PortComm is already set
            // if the setup then throws, and PortSchließen still reaches that port.
            LeitungEinrichten(
                SteuerungBinden(),
                [] {
                    const QString abschnitt = Portzuordnung::Abschnitt;
                    const qint32 port = ProgrammIni.LongValue(
                        abschnitt, Kommunikation::Name(Kommunikation::Schlüssel::PlovaCOM));
                    const QString settings =
                        ProgrammIni.StringValue(abschnitt, Kommunikation::ESAComSet);
                    return Leitungseinstellungen{
                        .port = PortAußerNull(port),
                        .settings = settings.trimmed().isEmpty() ? Standardsettings : settings,
                        .antwortTimeout = ProgrammIni.LongValue(
                            abschnitt, Kommunikation::Name(Kommunikation::Schlüssel::PlovaTimeout)),
                        .timeoutStandard = StandardTimeout,
                        .eingangVerwerfen = true};
                },
                &AntwortTimeout);
            // Exclusive or with 0 changes nothing, so commands go out unscrambled until a link
            // byte is set. A value left from an earlier connection would garble the first connect.
            XorByte = 0;
        },
        melden);
}

// Applying it twice restores the text: with link byte 0x5A, 0xF7 becomes 0xAD, and 0xAD becomes
// 0xF7 again.
QByteArray Plovaverbindung::PlovaXor(const QByteArray& text) const
{
    QByteArray ergebnis = text;
    for (char& zeichen : ergebnis)
        zeichen = static_cast<char>(static_cast<quint8>(zeichen) ^ XorByte);
    return ergebnis;
}

QByteArray Plovaverbindung::PlovaAntwort(const QByteArray& verbindung) const
{
    return Handshakeantwort(verbindung, Plovaprotokoll::Lesen().zeichenversatz);
}

SerielleSchnittstelle& Plovaverbindung::SteuerungBinden()
{
    PortComm = m_eigeneSteuerung ? m_eigeneSteuerung : CommHolen();
    return Steuerung();
}

QByteArray Plovaverbindung::Lesen()
{
    SerielleSchnittstelle& comm = Steuerung();
    comm.EingabeAbwarten(Pollwartezeit);
    return comm.Input();
}

bool Plovaverbindung::Abgelaufen(int millisekunden) const
{
    return Wartebeginn.Vergangen() > Zeitdienst::Dauer(millisekunden);
}

void Plovaverbindung::Senden(const QByteArray& bytes)
{
    Steuerung().Output(bytes);
}

QByteArray Plovaverbindung::PlovaVerbinden(bool meldungen)
{
    enum class Fehlschlag { Verweigert, Zeitüberschreitung, Kurz };
    // Each kind of failure ends in the same empty array, so the caller can test only for empty;
    // the kind decides nothing but the message.
    const auto fehlschlag = [this, meldungen](Fehlschlag art) {
        if (!meldungen)
            return QByteArray();
        const QString fehlertext =
            Leitung ? QStringLiteral("Fehler beim Herstellen der Verbindung zum "
                                     "PLOVA-Bediengerät!")
                    : QStringLiteral("Beim Herstellen der Verbindung zum PLOVA-Bediengerät ist "
                                     "ein Fehler aufgetreten!");
        switch (art) {
        case Fehlschlag::Verweigert:
            Warnen(Leitung, fehlertext + AufPCKommunikation);
            break;
        case Fehlschlag::Zeitüberschreitung:
            Warnen(Leitung, QStringLiteral("Zeitüberschreitung beim Herstellen der Verbindung zum "
                                           "PLOVA-Bediengerät!") +
                                PrüfenBG);
            break;
        case Fehlschlag::Kurz:
            Warnen(Leitung, fehlertext);
            break;
        }
        return QByteArray();
    };

    Steuerung().Input(); // what waited belongs to no reply of this exchange
    Senden(PlovaXor(QByteArray(1, Byte(BefehlVerbinden))));
    Wartebeginn.Starten();
    QByteArray gesammelt;
    qsizetype vorher = 0;
    while (true) {
        gesammelt += Lesen();
        // Tested ahead of EOT, so a reply holding both counts as refused.
        if (gesammelt.contains(NAK))
            return fehlschlag(Fehlschlag::Verweigert);
        // The half second counts from the sending and is tested only in a gap of the reply.
        if (gesammelt.size() == vorher && Abgelaufen(500))
            return fehlschlag(Fehlschlag::Zeitüberschreitung);
        vorher = gesammelt.size();
        Ereignisse();
        if (gesammelt.contains(EOT)) {
            if (gesammelt.size() < 19)
                return fehlschlag(Fehlschlag::Kurz);
            // Index 0 is the status character. It and the 18 characters taken here make up the 19
            // required above; anything after index 18 is dropped.
            return gesammelt.mid(1, 18);
        }
    }
}

bool Plovaverbindung::PlovaFreischalten()
{
    const QByteArray verbindung = PlovaVerbinden(true);
    if (verbindung.isEmpty())
        return false;
    // Command byte and answer are scrambled together. The answer to a non-empty connect reply is
    // four words of five digits, so the frame has 21 bytes.
    const QByteArray rahmen =
        PlovaXor(QByteArray(1, Byte(BefehlFreischalten)) + PlovaAntwort(verbindung));
    // One second for the whole frame, not for each character.
    Wartebeginn.Starten();
    for (const char zeichen : rahmen) {
        Senden(QByteArray(1, zeichen));
        QByteArray gelesen;
        do {
            gelesen = Lesen();
            // Tested after the read and before its result is looked at, so an acknowledgement that
            // arrives in the late pass still fails the unlock.
            if (Abgelaufen(1000)) {
                Warnen(Leitung,
                       QStringLiteral("Zeitüberschreitung beim Freischalten des Bediengeräts!") +
                           PrüfenBG);
                return false;
            }
            Ereignisse();
        } while (gelesen.isEmpty());
        if (gelesen == QByteArray(1, NAK)) {
            Warnen(Leitung, QStringLiteral(
                                "Beim Freischalten des Bediengeräts ist ein Fehler aufgetreten!") +
                                AufPCKommunikation);
            return false;
        }
    }
    return true;
}

QByteArray Plovaverbindung::PlovaBefehl(quint8 befehl)
{
    if (!PlovaFreischalten())
        return {};
    Senden(PlovaXor(QByteArray(1, Byte(befehl))));
    Wartebeginn.Starten();
    QByteArray gesammelt;
    qsizetype vorher = 0;
    QString gezeigt;
    while (true) {
        gesammelt += Lesen();
        if (gesammelt.contains(NAK))
            return Fehlerantwort;
        const bool neu = gesammelt.size() != vorher;
        // Applies only to a pass that brought nothing, so a long reply may take far more than a
        // second in all while characters keep coming.
        if (!neu && Abgelaufen(1000))
            return Zeitüberschreitung;
        // The second counts from the last character received.
        if (neu)
            Wartebeginn.Starten();
        vorher = gesammelt.size();
        // Called before the EOT test, so the last pass still updates the count.
        EmpfangZeigen(befehl, gesammelt.size(), gezeigt);
        Ereignisse();
        if (gesammelt.contains(EOT))
            return gesammelt;
    }
}

// `gezeigt` belongs to the running command and starts empty, so the first pass shows even a count
// of 0; later passes write only when the text changes. Whole division leaves out an unfinished
// entry: 64 bytes of a 0xF3 reply show 3.
void Plovaverbindung::EmpfangZeigen(quint8 befehl, qsizetype länge, QString& gezeigt) const
{
    qsizetype anzahl = 0;
    if (befehl == BefehlZuordnungstabelle)
        anzahl = länge / 21;
    else if (befehl == BefehlFlugdaten)
        anzahl = länge / 70;
    else
        return;
    const QString text = QStringLiteral("Empfangen: %1").arg(anzahl);
    if (text == gezeigt)
        return;
    gezeigt = text;
    if (m_empfangsanzeige)
        m_empfangsanzeige(text);
    else if (Hauptfenster* fenster = HauptfensterHolen())
        fenster->LaufbalkeTextSetzen(text);
}

QByteArray Plovaverbindung::PlovaBefehlDaten(quint8 befehl, const QByteArray& daten, int anzahl)
{
    if (!PlovaFreischalten())
        return {};
    // Created after the unlock, so a failed unlock leaves the panel alone; from here on its
    // destructor covers the early returns and exceptions.
    Prozentanzeige prozent(anzahl != 0);
    const QByteArray rahmen = PlovaXor(QByteArray(1, Byte(befehl)) + daten);
    QByteArray ergebnis;
    int quittungen = 0;
    // Counts from 1: position 1 is the command byte, position 2 the first data byte.
    for (qsizetype position = 1; position <= rahmen.size(); ++position) {
        // Only the first data byte may take the unit's reply time-out.
        const int grenze = position == 2 ? AntwortTimeout * 1000 : 1000;
        // Started before the sending, so the time spent in Output counts towards the limit.
        Wartebeginn.Starten();
        Senden(rahmen.mid(position - 1, 1));
        QByteArray gelesen;
        do {
            gelesen = Lesen();
            Ereignisse();
            // A reply read in the pass in which the limit passed comes too late all the same.
            if (Abgelaufen(grenze))
                return Zeitüberschreitung;
        } while (gelesen.isEmpty());
        if (gelesen == QByteArray(1, NAK))
            return Fehlerantwort;
        // Counts only a TAB read alone; with 40 expected, the tenth gives 25 per cent. The test of
        // `anzahl` keeps the division from meeting 0.
        if (gelesen == QByteArray(1, TAB) && anzahl != 0)
            prozent.Setzen(static_cast<int>(RundenGerade(++quittungen * 100.0 / anzahl)));
        ergebnis += gelesen;
    }
    return ergebnis;
}

void Plovaverbindung::PortSchließen()
{
    // Null before the first opening, when there is nothing to close.
    if (PortComm)
        PortComm->PortOpenSetzen(false);
}

void Plovaverbindung::EmpfangsanzeigeSetzen(Empfangsanzeige anzeige)
{
    m_empfangsanzeige = std::move(anzeige);
}

Plovaverbindung& PlovaHolen()
{
    // Built at the first call without a control of its own, so each opening takes the program's.
    // Callers share this one object and with it the link byte and the direct-mode state.
    static Plovaverbindung verbindung;
    return verbindung;
}

// Turns the characters' bits sideways. With offset 48, "52" gives the numbers 5 and 2: 5 sets bit
// 0 of words 0 and 2, 2 sets bit 1 of word 1. The words 1, 2, 1, 0 become "00001000020000100000".
QByteArray Handshakeantwort(const QByteArray& verbindung, quint8 zeichenversatz)
{
    if (verbindung.isEmpty())
        return {};
    qint64 wörter[4] = {};
    // Eighteen positions need 18 bits, which fit into the five hexadecimal digits of a word;
    // further characters are ignored.
    const qsizetype länge = std::min<qsizetype>(verbindung.size(), 18);
    for (qsizetype i = 0; i < länge; ++i) {
        // Only the low four bits count below. A code under the offset gives a negative number: 47
        // less 48 is -1, which sets its bit in all four words.
        const int zahl = static_cast<quint8>(verbindung[i]) - zeichenversatz;
        for (int k = 0; k < 4; ++k)
            if (zahl & (1 << k))
                wörter[k] |= qint64(1) << i;
    }
    QByteArray antwort;
    for (const qint64 wort : wörter)
        antwort += HexMitNullen(wort, 5).toLatin1();
    return antwort;
}
