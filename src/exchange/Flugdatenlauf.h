#pragma once

#include "Austauschdatei.h"
#include "Fortschritt.h"
#include "Importdialekt.h"
#include "Nachtregel.h"
#include "Satzgang.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <array>
#include <optional>

class Datenbankverbindung;

// One run of the flight-data import (Flugdatenimport.h) inside its transaction: the run's
// values and a handler per step of the record loop (Satzgang), each a function of the line in
// hand and this state. Internal to the exchange library.
class Flugdatenlauf : private Satzgang
{
public:
    // `fremd`: the file's fanciers are foreign fanciers of club 100 with the numbers `kv`, `rv`;
    // `dateiauflaß`: the header's release that the question before the import took for the race.
    Flugdatenlauf(Datenbankverbindung& db, const QList<QByteArray>& zeilen,
                  const Importdialekt& dialekt, const Importzeilenziel& ziel, bool fremd, qint64 kv,
                  qint64 rv, const std::optional<QDateTime>& dateiauflaß);

    // Reads the whole file and completes the race; the limit check follows the commit.
    void Ausführen();
    // "vv / zzz: n Taube(n) eingelesen" and a line break.
    QString Schlusszeile() const;

private:
    // The pigeon's row of Taubenflugdaten as the pigeon record fills it, saved at its end.
    struct Flugzeile
    {
        bool neu = false;
        qint64 taubenID = 0;
        qint64 züchterID = 0;
        int uhrnummer = 0;
        QVariant ankunft; // Null: not clocked; unset (invalid): a refused arrival leaves it
        bool ankunftSetzen = false;
        int benennungen = 0;
        int aktionSK = 0;
        int sonderserie = 0;
        std::array<std::array<int, 6>, 5> einsätze{};
    };

    // The race's release as the schedule holds it.
    void RennenLesen();

    // The steps of the record loop.
    void Kopfsatz(qsizetype zeile) override;
    void Nullnummer(qsizetype zeile) override;
    void Züchtersatz(qsizetype zeile, qint64 verein, qint64 nummer) override;
    void Blocksatz(qsizetype zeile) override;
    void Blockende() override;
    void Folgeflugsatz(qsizetype zeile) override;
    void Reihenfolge() override;
    void Fortschreiten(qsizetype gezählt) override;

    // The handlers of the block's records.
    void Uhrensatz();
    void Taubensatz();
    void Geldsatz();
    void Abschluss();

    // The fancier's own or foreign row, created when missing; its ID.
    qint64 ZüchterFinden(const QByteArray& satz);
    qint64 ZüchterAnlegen(const QByteArray& satz, qint64 verein, qint64 nummer);
    // The pigeon of the record, created (`neu` set) or moved to the current fancier; its ID.
    qint64 TaubeFinden(const QByteArray& satz, bool& neu);
    // The clock number of a clocked pigeon with a valid arrival: its clock set, else clock set
    // 1, which is created when missing.
    int Uhr(QByteArray& satz, int uhrnummer);
    void Speichern(const Flugzeile& zeile);

    const QByteArray& Zeile() const { return m_zeilen[m_position]; }
    char Art() const { return Zeile().isEmpty() ? '\0' : Zeile().at(0); }

    Datenbankverbindung& m_db;
    const QList<QByteArray>& m_zeilen;
    qsizetype m_position = 0;
    const Importdialekt& m_dialekt;
    const Importzeilenziel& m_ziel;
    const bool m_fremd;
    const qint64 m_kv;
    const qint64 m_rv;
    const int m_flug;
    const std::optional<QDateTime> m_dateiauflaß;

    QDate m_auflaß; // the release day of the run
    int m_reiseart = 0;
    Nachtfenster m_nacht;

    std::optional<Fortschritt> m_fortschritt;
    int m_gezeigt = 0;

    // The block of the current fancier.
    qint64 m_züchterID = 0;
    qint64 m_vereinsnummer = 0;
    qint64 m_züchternummer = 0;
    int m_gesetzt = 0;
    bool m_neueTaube = false;
    // The pigeon records read to their end.
    int m_tauben = 0;
    // The clock numbers of his clock sets in the race.
    QList<int> m_uhren;
};
