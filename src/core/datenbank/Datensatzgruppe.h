#pragma once

#include "Feldzugriff.h"

#include <QStringList>
#include <QVariant>
#include <memory>

class Datenbankverbindung;

// How a recordset on SQL text is opened: read-only, or updatable. Updatable is only a SELECT
// whose rows are rows of one table: one table in FROM (sub-selects in WHERE are fine), every
// field a field of it, and no DISTINCT, GROUP BY, HAVING, aggregate or UNION; any other query
// opens read-only (changes throw 3027).
enum class Zugriff { Lesen, Ändern };

// A recordset: the rows of a query or a table, one of them current. Fields are read and
// written by name, without regard to case (umlauts included) and also as "Tabelle.Feld".
// The rows are those of the moment they are first read (a query at opening; a table, also
// after IndexSetzen or Suchen, at the first access to a row): what changes afterwards, also
// through this recordset, does not add or drop rows, except that a deleted row leaves it.
// Errors throw Fehler: 3021 no current row, 3020 a field written outside
// Hinzufügen/Bearbeiten, 3027 a change on a read-only recordset, 3167 an edit of a row that
// was deleted meanwhile, 3265 an unknown field.
class Datensatzgruppe : public Feldzugriff
{
public:
    Datensatzgruppe(Datensatzgruppe&& andere) noexcept;
    Datensatzgruppe& operator=(Datensatzgruppe&& andere) noexcept;
    ~Datensatzgruppe() override;

    // Before the first row / after the last. An empty recordset is both.
    bool Anfang() const;
    bool Ende() const;
    void ZumErsten();
    void ZumNächsten();
    void ZumVorherigen();
    // Moves to the last row; throws 3021 when there is none.
    void ZumLetzten();
    // The number of rows, always complete.
    int Anzahl();
    // 0-based position of the current row, -1 when there is none.
    int Position() const;

    QStringList Feldnamen() const;
    // The field's value: null for Null, whole numbers as int, Single/Double as double,
    // Boolean as bool, Date/Time as QDateTime, texts as QString. During Hinzufügen and
    // Bearbeiten the value written so far.
    QVariant Wert(const QString& feld) const override;
    // The same for a name in UTF-8, without building a QString on every call.
    QVariant Wert(const char* feld) const;
    QVariant Wert(int feldindex) const;
    // The field's value as Wert(feld).toLongLong() gives it; a whole number is read without
    // a QVariant.
    qint64 Zahl(const char* feld) const;
    // Writes a field of the row being added or edited; stored by Speichern.
    void Setzen(const QString& feld, const QVariant& wert);
    void Setzen(const char* feld, const QVariant& wert);

    void Hinzufügen();
    void Bearbeiten();
    // Stores the row being added or edited. On failure the row stays pending.
    void Speichern();
    // Drops the pending row.
    void Verwerfen();
    // Deletes the current row; the next move goes to the row after it.
    void Löschen();
    // The key (counter) of the row last added or changed through this recordset.
    qint64 ZuletztGeändert() const;

    // Table recordsets: choose a named index ("PrimaryKey", "RingKey"); the rows then follow
    // its order. Suchen positions on the first row whose index fields equal the values, in
    // the index's field order; the recordset then holds just the matching rows.
    void IndexSetzen(const QString& index);
    void Suchen(const QVariantList& werte);
    bool KeinTreffer() const;

    // Releases the recordset; any later use throws 3420.
    void Schließen();

private:
    friend class Datenbankverbindung;
    struct Zustand;
    explicit Datensatzgruppe(std::unique_ptr<Zustand> zustand);
    static Datensatzgruppe Öffnen(Datenbankverbindung& datenbank, const QString& sql,
                                  const QVariantList& parameter, Zugriff zugriff);
    static Datensatzgruppe TabelleÖffnen(Datenbankverbindung& datenbank, const QString& name);
    // Takes the rows still to be read from SQLite into memory.
    static void Einfrieren(Zustand& z);
    // The connection closes: the recordset can no longer be used.
    static void Abtrennen(Zustand& z);

    std::unique_ptr<Zustand> d;
};
