#pragma once

#include "Abbruch.h"
#include "Datenbankverbindung.h"
#include "Sqlitedateien.h"
#include "Starttestumgebung.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

// RV 1/2 with club 100 and club 1 of `züchter` fanciers, ten pigeons each: a database that a
// later start finds.
void VereinigungFüllen(const QString& datei, int züchter);

// Gives the file the marks that a run of the program leaves in it: opened with the log, as the
// program opens it, and closed.
void Markieren(const QString& datei);

// The marks of the closed file.
Laufmarken Marken(const QString& datei);

// A run on the database killed in the middle of changes to many of its rows.
void VieleZeilenAbgebrochen(const QString& datei, Abbruchweise weise);

// A database of another program: one table "Messwerte" of `zeilen` rows of some 60 bytes.
void FremdeDatenbankAnlegen(const QString& datei, int zeilen);

// The frames of a write-ahead log (SQLite's format: a header of 32 bytes, then frames of a
// header of 24 bytes and a page): where each begins, and whether it ends a transaction.
struct Rahmen
{
    qsizetype stelle;
    bool abschluss;
};
QList<Rahmen> RahmenLesen(const QByteArray& log);

// The first frame of the `n`-th transaction from the log's end (1: the last).
qsizetype VonHinten(const QList<Rahmen>& rahmen, int n);

// Changes one byte in the page of the first frame of the `n`-th transaction from the end of
// the log, as a failing disk does.
void RahmenVerändern(QByteArray& log, int n);

// Changes one character of a ring number ("DV" to "DW") on a leaf page of the table or index
// `objekt` alone, as a flipped bit on the disk does: the other still holds the number as it was.
void RingzeichenÄndern(const QString& datei, const QString& objekt);

// Notes the database file's bytes whenever a message comes up, before anything else happens at
// it (SkriptDialogdienst::vorAntwort).
class Merkdialoge : public SkriptDialogdienst
{
public:
    explicit Merkdialoge(QString datei) : m_datei(std::move(datei)) {}
    int MsgBox(const QString& text, int stil, const QString& titel) override;
    QList<QByteArray> beiMeldung;

private:
    QString m_datei;
};

// The restore question with the damage, `schaden` a pattern.
QRegularExpression Beschädigt(const QString& schaden);

// The damage of pages of the database file as the clerk reads it, a pattern that `seite` is one
// of.
QString Seitenmuster(const QString& datei, qint64 seite);

// The start-up with files beside "Stamm.mdb", which holds 60 fanciers; another database of
// the program ("Anderer/Stamm.mdb") holds 250.
class Begleitdateien : public Starttestumgebung
{
protected:
    void SetUp() override;

    // Moves "Stamm.mdb" to "real.mdb" in a folder of its own and puts a link of the kind
    // `verweis` in its place (nothing for Verweis::Keiner). SQLite keeps its journal and log
    // beside the file it opens then, named after it: where, it tells itself (SqliteNamen).
    void Verweisen(Verweis verweis);

    // The database file as SQLite names it, beside which it keeps its journal and log:
    // "Stamm.mdb" of the program folder where it is no link.
    QString Sqlitedatei() const;

    QString anderer() const { return Datei(QStringLiteral("Anderer/Stamm.mdb")); }

    // VieleZeilenAbgebrochen on the other database.
    void andererAbgebrochen(Abbruchweise weise) { VieleZeilenAbgebrochen(anderer(), weise); }

    // A start that asks whether to restore a backup for a damaged database: Yes, and the
    // restore puts a database of 7 fanciers in place, with which the start goes on without a
    // repair.
    void MitSicherungWeiterstarten();

    // Copies what the kill left beside the other database (or the file `quelle`) beside
    // "Stamm.mdb" (Sqlitedatei()); returns the bytes by ending.
    QMap<QString, QByteArray> danebenlegen(const QStringList& endungen, const QString& quelle = {});

    // "Stamm.mdb" of the bytes `datei`, with nothing beside it.
    void NurDieDatenbank(const QByteArray& datei);

    // Whether "Stamm.mdb" opens damaged with what lies beside it: a copy checked elsewhere.
    bool mitBegleiternBeschädigt();

    // Everything in the program folder but the running program's lock.
    QStringList ordnerinhalt() const;
    // Everything in the folder of Sqlitedatei() but that lock.
    QStringList sqliteordnerinhalt() const;
    // Those files by name, with their bytes; where "Stamm.mdb" is a link, with the files of the
    // folder of Sqlitedatei() by their whole path.
    QMap<QString, QByteArray> Ordnerstand() const;

    // The text of the message that a journal or log beside "Stamm.mdb" (Sqlitedatei()) does not
    // belong to it, with the reason `grund`; `was` says what lay there, `fremd` the names it gets
    // aside.
    QString Fremdmeldung(const QString& was, const QString& grund, const QStringList& fremd) const;

    std::shared_ptr<Merkdialoge> merk;

private:
    QTemporaryDir m_verwiesen;
    Sqlitenamen m_sqlite; // of a linked database
};

// The reasons of that message, for one journal or log.
extern const QString Fehlerhaft;
extern const QString NichtDesProgramms;
extern const QString AndererKennzeichen;
