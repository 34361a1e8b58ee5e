#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <map>
#include <optional>

class Datenbankverbindung;

// The ring key of a pigeon.
struct Ringschlüssel
{
    QString land;
    int jahrgang = 0;
    int verband = 0;
    qint32 lfdNr = 0;
};

// A pigeon of a device's table: its ring key, sex and electronic ring, and its ring as the
// owner question names it.
struct Gerätetaube
{
    Ringschlüssel schlüssel;
    QString geschlecht;
    QString eRing;
    QString ringtext;
};

// The pigeon of an entry of a control unit's assignment table (Plovaantworten).
Gerätetaube Tabelleneintrag(const QByteArray& eintrag);

// A rebuild stopped with `meldung`, shown once its transaction is undone.
struct Rekonstruktionsstopp
{
    QString meldung;
};

// Throws the stop "`was` nicht mehr aktuell!": what the rebuild was asked about has changed.
[[noreturn]] void NichtMehrAktuell(const QString& was);

// The pigeons of one rebuild for one fancier, in two passes, so that no question waits inside
// the transaction and no answer has to undo a write.
// Vormerken, before the transaction, takes each pigeon of the table against the database as
// the pigeons before it leave it (nothing is written), asks the owner question for another
// fancier's pigeon and the ring question for an electronic ring other pigeons hold (each
// switched off for the rest of the run by Cancel), and keeps the answers.
// Schreiben, in the caller's transaction, makes the writes the answers decide: each pigeon
// found by its ring key or added, moved to the fancier, its sex and electronic ring set (a No
// to the ring question: none), the ring taken from its other holders, the first one's ring
// information with it. Where the database now raises a question that was not asked (another
// program changed the pigeons meanwhile) it throws Rekonstruktionsstopp "Daten sind nicht mehr
// aktuell!".
class Taubenabgleich
{
public:
    // `züchterID` the fancier, -1 for one that the transaction creates; `züchtertext` how the
    // questions name him. `leereRinginfo`: an empty `RingInfo` of the pigeon that gives up a
    // ring is taken over as well (the control unit's rebuild), not only one that holds text
    // (the terminal's).
    Taubenabgleich(Datenbankverbindung& db, qint32 züchterID, QString züchtertext,
                   bool leereRinginfo);

    void Vormerken(const Gerätetaube& taube);
    // `züchterID`: the fancier as stored by now.
    void Schreiben(qint32 züchterID);

private:
    // A pigeon's row as the first pass has left it.
    struct Zeile
    {
        qint64 id = 0;
        qint64 züchter = 0;
        Ringschlüssel schlüssel;
        QVariant geschlecht;
        QVariant eRing;
        QVariant ringInfo;
    };

    void Übernehmen(const Gerätetaube& taube);
    bool Umhängen(qint64 besitzer, const QString& ringtext);
    bool RingÜbernehmen(const QString& eRing, qint64 id, QVariant& ringinfo);
    // The answer to a question of the pigeon in hand: asked in the first pass, the kept one in
    // the second.
    int Antwort(QHash<qsizetype, int>& antworten, const std::function<QString()>& frage);
    QString Züchtertext(qint64 id);

    // The database as the first pass has left it; the second pass reads and writes the
    // database itself.
    std::optional<std::pair<qint64, qint64>> Suchen(const Ringschlüssel& schlüssel); // ID, owner
    qint64 Anlegen(const Ringschlüssel& schlüssel);
    void Setzen(qint64 id, const QString& geschlecht);
    // The other pigeons holding the ring, by ID.
    QList<qint64> Halter(const QString& eRing, qint64 id);
    void Freigeben(const QString& eRing, qint64 id);
    void RingSetzen(qint64 id, const QString& eRing, const QVariant& ringinfo);
    Zeile Lesen(qint64 id);
    Zeile& Vorgemerkt(qint64 id);

    Datenbankverbindung& m_db;
    qint64 m_züchter;
    const QString m_züchtertext;
    const bool m_leereRinginfo;
    bool m_planen = true;
    bool m_besitzfrageAus = false;
    bool m_ringfrageAus = false;
    QList<Gerätetaube> m_tauben;
    qsizetype m_nummer = 0; // of the pigeon in hand
    QHash<qsizetype, int> m_besitzantworten;
    QHash<qsizetype, int> m_ringantworten;
    // The first pass: the rows it changed or added, by ID (added ones above the database's),
    // and the added ones by ring key.
    std::map<qint64, Zeile> m_vorgemerkt;
    QHash<QString, qint64> m_neu;
    qint64 m_letzteID = 0;
};
