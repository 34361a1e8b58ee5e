#pragma once

#include "Feldzugriff.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <vector>

// The formats of a database file made elsewhere, told apart by the file's first bytes.
enum class Datenbankformat { Unbekannt, Jet, Sqlite };

// The format whose signature the start of a file carries: a Jet file (the old engine's format,
// also its later "ACE" edition) or an SQLite file; anything else is Unbekannt.
Datenbankformat DatenbankformatErkennen(const QByteArray& anfang);

class Fremdtabelle;

// One row of a Fremdtabelle; valid while the table lives.
class Fremdzeile : public Feldzugriff
{
public:
    Fremdzeile(const Fremdtabelle& tabelle, int zeile) : m_tabelle(tabelle), m_zeile(zeile) {}
    // The field's value; an unknown field throws Fehler 3265.
    QVariant Wert(const QString& feldname) const override;

private:
    const Fremdtabelle& m_tabelle;
    int m_zeile;
};

// One table of a database file made elsewhere, read whole and read-only when it is made: a Jet
// 4 file (JettabelleLesen) or an SQLite file. Fields are found by name without regard to case
// (umlauts included); values come as the database layer gives them: whole numbers as int,
// Single and Double as double, Boolean as bool, Date/Time as QDateTime, texts as QString, Null
// as a null QVariant.
class Fremdtabelle
{
public:
    // Reads the table `name` (any case) of the file at `pfad`. Throws Fehler: 3024 no such
    // file, 3049 a file of neither format, a Jet 3 file or a damaged one (whatever in a Jet
    // file does not hold up, see JettabelleLesen), 3078 no such table.
    Fremdtabelle(const QString& pfad, const QString& name);
    Fremdtabelle(const Fremdtabelle&) = delete;
    Fremdtabelle& operator=(const Fremdtabelle&) = delete;

    // The field names as the file spells them, in the table's order.
    const QStringList& Feldnamen() const { return m_feldnamen; }
    int Anzahl() const { return static_cast<int>(m_zeilen.size()); }
    // Row `zeile`, 0-based, in the order the file yields them.
    Fremdzeile Zeile(int zeile) const { return Fremdzeile(*this, zeile); }

    // For many rows without a lookup by name each: the position of a field in Feldnamen
    // (3265 when there is none), and the value at a row and a field position.
    int Feldposition(const QString& name) const;
    const QVariant& Wert(int zeile, int feld) const { return m_zeilen[zeile][feld]; }

private:
    QStringList m_feldnamen;
    QHash<QString, int> m_spalte; // case-folded name -> position
    std::vector<QVariantList> m_zeilen;
};
