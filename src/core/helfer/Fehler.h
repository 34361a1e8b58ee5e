#pragma once

#include "Fehlernummern.h"

#include <QString>
#include <exception>

// A run-time error with the number that error handlers test (3022 duplicate key, 3049 no
// database, 3201 missing related record, 6 overflow, 57/70/71 device and disk errors, ...).
class Fehler : public std::exception
{
public:
    // Without a description the number's standard text (Fehlertext).
    explicit Fehler(long nummer);
    Fehler(long nummer, QString beschreibung);

    long Nummer() const { return m_nummer; }
    const QString& Beschreibung() const { return m_beschreibung; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    long m_nummer;
    QString m_beschreibung;
    QByteArray m_utf8;
};

// Whether the error means that what the clerk asked for was not done, whatever the command
// passes over: the program lost its locks on the database file (3197), another program held the
// write lock beyond the wait (3218), the disk had no room (61), or the system refused to read or
// write the database's file (3043). The clerk must read such a refusal, wherever it is passed
// over.
bool ÄnderungAbgewiesen(const Fehler& fehler);

// Where FehlerProtokollierenAbweisungZeigen shows a refused change; the dialog service registers
// it.
void AbweisungsanzeigeSetzen(void (*anzeige)(const Fehler&));

// Writes an error that is passed over to the log (stderr), with its number and description,
// so that a step skipped on race day still leaves a trace.
void FehlerProtokollieren(const Fehler& fehler);

// The same, and a refused change (ÄnderungAbgewiesen) is shown to the clerk as well.
void FehlerProtokollierenAbweisungZeigen(const Fehler& fehler);

// Writes an error that escaped where none was expected to the log: a run-time error as
// FehlerProtokollierenAbweisungZeigen does, any other with its text.
void AusnahmeProtokollierenAbweisungZeigen(const std::exception& ausnahme);

// A condition whose failure is passed over: an error that leaves it is logged
// (FehlerProtokollierenAbweisungZeigen) and the condition counts as not met.
template <typename Bedingung> bool ProtokolliertPrüfenAbweisungZeigen(Bedingung&& bedingung)
{
    try {
        return bedingung();
    } catch (const Fehler& fehler) {
        FehlerProtokollierenAbweisungZeigen(fehler);
        return false;
    }
}

// A step whose failure is passed over: an error that leaves it is logged
// (FehlerProtokollierenAbweisungZeigen) and the caller goes on. True when the step ran to its end.
template <typename Schritt> bool ProtokolliertÜbergehenAbweisungZeigen(Schritt&& schritt)
{
    return ProtokolliertPrüfenAbweisungZeigen([&] {
        schritt();
        return true;
    });
}

// The steps of one command whose failures are passed over: each failure is logged, and the first
// refused change among them is shown; a later one, which as a rule has the same cause (the lock
// still held by the other program, the disk still full), is only logged: one refusal, one box.
class Übergangsschritte
{
public:
    // True when the step ran to its end.
    template <typename Schritt> bool Ausführen(Schritt&& schritt)
    {
        try {
            schritt();
            return true;
        } catch (const Fehler& fehler) {
            Übergehen(fehler);
            return false;
        }
    }
    // Whether a refusal has been shown.
    bool Abgewiesen() const { return m_abgewiesen; }

private:
    void Übergehen(const Fehler& fehler);

    bool m_abgewiesen = false;
};
