#pragma once

#include "DatenbankTestumgebung.h"
#include "Testauslesung.h"
#include "Testverband.h"
#include "Uebernahme.h"

#include <QQueue>
#include <QStringList>
#include <functional>
#include <memory>

// A reading window in message-box form that records what the take-over shows: the protocol
// lines, and the status text, progress panel and pointer as events ("Status …", "Ein", "25",
// "Aus", "Beschäftigt", "Frei"). The message boxes go to the scripted dialog service.
class Testfenster : public Meldungsfenster
{
public:
    QStringList protokoll;
    QStringList anzeige;

    void Protokoll(const QString& zeile) override { protokoll << zeile; }
    void Status(const QString& text) override { anzeige << QStringLiteral("Status ") + text; }
    void AnzeigeEin() override { anzeige << QStringLiteral("Ein"); }
    void AnzeigeProzent(int prozent) override { anzeige << QString::number(prozent); }
    void AnzeigeAus() override { anzeige << QStringLiteral("Aus"); }
    void Beschäftigt(bool an) override
    {
        anzeige << (an ? QStringLiteral("Beschäftigt") : QStringLiteral("Frei"));
    }
};

// The real-time window's information frame as a script: every text it shows is recorded and
// the answers come from queues (a question without a queued answer fails the test).
class Rahmenfenster : public Testfenster
{
public:
    QStringList rahmen;
    QQueue<bool> geheimzahlantworten;
    QQueue<Fehlerantwort> fehlerantworten;
    // Runs before each answer to the error question (a test mends the fault there).
    std::function<void()> vorFehlerantwort;

    void Meldung(const QString& text, int symbol) override;
    bool Geheimzahlfrage(const QString& titel, const QString& text) override;
    Fehlerantwort Fehlerfrage(const QString& text, bool dreiAntworten) override;
    bool DruckerBereit(Drucker& drucker) override;
};

// Three fanciers of club 1 with two pigeons each that carry electronic rings, a race 1
// released on 14.05.2026 at 07:30 (a race of type 0 with the medal class 2), the night window
// 21:00:00 to 05:00:00, "now" 16.05.2026 20:00, AktFlugnummer 1; staged rows through
// `auslesung`.
class Uebernahmeumgebung : public StammdatenTestumgebung
{
protected:
    void SetUp() override;

    // Fancier n (1 to 3) and his pigeon k (1 or 2): IDs, electronic ring "n00000k0FF" (the
    // device's eight characters and "FF").
    qint32 züchter(int n) const { return m_züchter.at(n - 1); }
    qint32 taube(int n, int k) const { return m_tauben.at((n - 1) * 2 + k - 1); }
    static QString ring(int n, int k);

    // A control-unit row of fancier n's pigeon k.
    Testauslesung::Plovazeile zeile(int n, int k, const QString& status = QStringLiteral("!"));

    // The race records of race 1: "TaubenID|ZüchterID|Ankunft|Uhrnummer|Benennungen|AktionSK".
    static QStringList flugsätze();
    // "ZüchterID|TGesetzt" of race 1.
    static QStringList züchterflugsätze();
    // "ZüchterID|Uhrnummer|Gestellt|Kontrolle|Kontrollschlag|transponder" of race 1.
    static QStringList uhren();

    void uebernehmen(const Uebernahme::Variante& variante, const QString& argument = "Alle",
                     std::optional<qint32> filter = std::nullopt);
    // The next case of a table: the flight data taken over, the protocol and the messages gone.
    void nächsterFall();

    std::unique_ptr<Testverband> verband;
    std::unique_ptr<Testauslesung> auslesung;
    Testfenster fenster;

private:
    QList<qint32> m_züchter;
    QList<qint32> m_tauben;
};

// The protocol block of one fancier: heading, the lines between, the count line, the hyphens.
QStringList Block(const QString& züchter, const QStringList& zeilen, int tauben, int konstatiert);
