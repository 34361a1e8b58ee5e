#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class Datenbankverbindung;

// Fields of a row to insert, by name.
using Felder = QList<QPair<QString, QVariant>>;

// Writes master data and races for tests: each call inserts one row with the fields a test
// names, the table's defaults for the rest, and returns its key.
class Testverband
{
public:
    explicit Testverband(Datenbankverbindung& db) : m_db(db) {}

    // Any row; returns its rowid (the counter of tables that have one).
    qint64 Einfügen(const QString& tabelle, const Felder& felder);

    void Verein(int vnr, const QString& name);
    // An own fancier of club `vnr`, or with `weitere` fields (KV, RV, FremdVerein for club 100).
    qint32 Züchter(int vnr, int znr, const QString& name, const Felder& weitere = {});
    qint32 Taube(qint32 züchterID, const QString& land, int jahrgang, int verband, qint32 lfdNr,
                 const Felder& weitere = {});
    qint32 Ort(const QString& name, qint32 länge, qint32 breite, const Felder& weitere = {});
    void Flug(int nummer, qint32 ortID, const QDateTime& auflaß, const Felder& weitere = {});
    // A fancier in a race (Züchterflugdaten) and one of his pigeons in it (Taubenflugdaten).
    void ZüchterImFlug(int flug, qint32 züchterID, int gesetzt = 0);
    void TaubeImFlug(int flug, qint32 züchterID, qint32 taubenID, const Felder& weitere = {});

private:
    Datenbankverbindung& m_db;
};
