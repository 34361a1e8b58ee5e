#pragma once

#include "Geraetesimulator.h"

#include <QByteArray>
#include <QList>
#include <QTime>
#include <mutex>

// A TauRIS terminal: it answers the prompt ">3" with its owner and pigeon list, ">5" with a
// read-out block built from plain flight records, and takes a ">1" frame (length, that many
// bytes, then ">" and seven bytes of date and time) as its new owner, name and pigeon list, so
// that a later ">3" answers the new list. Every other byte in idle is ignored. Written from the
// terminal's protocol alone; it shares no code with the program.
class Terminalsimulator final : public Gerätesimulator
{
public:
    // One pigeon record of a read-out, as the terminal keeps it.
    struct Flugsatz
    {
        QByteArray ring; // the pigeon's 15-byte code (a short record keeps its first 7 bytes)
        quint8 flugnummer = 0;
        quint8 tag = 0; // as sent: day in bits 4-0, bit 7 a changed secret number; 0 not clocked
        QTime ankunft{0, 0};
        quint8 benennungen = 0; // as sent: bit 7 V, 6 W, 5 P, 4 M, 3 A, 2 B, 1 C, 0 D
        quint8 aktionSK = 0;    // two decimal digits, sent in the two nibbles
        quint8 sonderserie = 0;
        QByteArray geldspiele; // the 16 bytes of the four money games as sent; short: zeros
    };

    // The terminal's plain state; tests set it and read it back.
    struct Daten
    {
        quint16 kv = 0;
        quint8 rv = 0;
        quint8 verein = 0;
        quint8 zNr = 0;
        QByteArray name;          // the 20 name bytes of the last frame
        QList<QByteArray> tauben; // the pigeons' 15-byte codes
        QByteArray datumZeit; // the last frame's day, month, year, weekday, hour, minute, second
        // The read-out: the record variant (39 bytes from offset 8, or 31 from offset 0), the
        // clock set and check (day and month; the year is not sent), the control strike.
        bool kurzeSätze = false;
        QDateTime gestellt;
        QDateTime kontrolle;
        QTime kontrollschlag{0, 0};
        QList<Flugsatz> flugsätze;
    };

    using Gerätesimulator::Gerätesimulator;
    ~Terminalsimulator() override { Anhalten(); }

    void DatenSetzen(const Daten& daten);
    Daten DatenHolen() const;
    // Every ">1" frame that came in whole, from the prompt to the last time byte.
    QList<QByteArray> Rahmen() const;

    // Answers in pieces of `bytes` with a pause of `millisekunden` between them (0: whole).
    void StückelungSetzen(int bytes, int millisekunden);
    // The answers to ">3" and ">5" announce this many records more than they hold.
    void AnzahlAbweichungSetzen(int abweichung);

    // The answers as built from the state.
    QByteArray Zuordnung() const;
    QByteArray Auslesung() const;

protected:
    QByteArray antworten(const QByteArray& empfangen) override;
    QList<Sendung> reagieren(const QByteArray& empfangen) override;

private:
    QByteArray Antwort(char befehl);
    void RahmenÜbernehmen(const QByteArray& rahmen);

    mutable std::mutex m_datenMutex;
    Daten m_daten;
    QList<QByteArray> m_rahmen;
    int m_stück = 0;
    int m_pause = 0;
    int m_abweichung = 0;
    // Only the simulator's thread touches these.
    QByteArray m_puffer;
    bool m_imRahmen = false;
};
