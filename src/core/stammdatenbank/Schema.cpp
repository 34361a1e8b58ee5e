/*
 * Describes the tables of a database as data (fields, indexes, references) and turns such a
 * description into SQLite statements. Small helpers build the field definitions, one function per
 * table assembles them, and the Schema functions hand them out. The base set keeps some older
 * field types; a second set of fields and tables holds what the upgrade adds or retypes.
 * BasistabellenAnlegen writes only the base set into a database, while AktuelleTabellen merges
 * both sets in memory to give the state after the upgrade. The lists are function-local statics,
 * built at first use and then shared read-only, so callers that need changes work on copies.
 */
#include "Schema.h"

#include "Datenbankfehler.h"
#include "Datenbankverbindung.h"

#include <algorithm>

namespace {

using T = Feldtyp;

// A number that a new row holds as 0 until it is written.
Felddefinition zahl(const QString& name, Feldtyp typ, QVariant standard = 0)
{
    return {name, typ, 0, std::move(standard)};
}

// Unlike leertext, this leaves the default an invalid QVariant, so the definition carries no
// starting value for the text.
Felddefinition text(const QString& name, int größe)
{
    return {name, T::Text, größe, {}};
}

// A field without default: keys and references (the writer always gives them), dates, and
// the fields that a new row leaves Null.
Felddefinition feld(const QString& name, Feldtyp typ)
{
    return {name, typ, 0, {}};
}

// Fields `stamm`1 to `stamm`n, each a number defaulting to 0.
QList<Felddefinition> reihe(const QString& stamm, int n, Feldtyp typ)
{
    // The numbering starts at 1 and includes n: "Poul" with n = 4 gives Poul1, Poul2, Poul3 and
    // Poul4. With n = 0 the list is empty.
    QList<Felddefinition> felder;
    for (int i = 1; i <= n; ++i)
        felder.append(zahl(stamm + QString::number(i), typ));
    return felder;
}

// With neither an index nor a key, nothing in the definition keeps the table to one row or stops
// two equal ones; that is up to the code that writes it.
Tabellendefinition rv()
{
    return {QStringLiteral("RV"),
            {zahl("KVNr", T::Integer), zahl("RVNr", T::Byte), text("Name", 30),
             feld("NZeitvon", T::DatumZeit), feld("NZeitbis", T::DatumZeit),
             zahl("ProzentPreise", T::Single), zahl("Uhrenkontrolle", T::Double),
             zahl("Uhrendifferung", T::Single), zahl("Listenteilung", T::Single),
             zahl("PunkteproTeil", T::Single), zahl("Zusatzpunkte", T::Single),
             zahl("Abstufung", T::Single), zahl("Zeitverrechnung", T::Single),
             text("Überschrift", 255)},
            {},
            {}};
}

// VNr has no default because Züchter refers to it. The index on it must stay unique: SQLite
// accepts a column as the target of a foreign key only if it is a primary key or has a unique
// index.
Tabellendefinition vereine()
{
    return {QStringLiteral("Vereine"),
            {feld("VNr", T::Byte), text("Name", 30), zahl("Verband", T::Long)},
            {{"PrimaryKey", {"VNr"}, true}},
            {}};
}

// The second index, on VNr alone, serves the reference to Vereine: "Nummer" begins with KV and
// cannot find the fanciers of one club, so without it SQLite would scan the table when a club is
// deleted or renumbered. Through the cascades a deleted club takes its fanciers along, and with
// them their pigeons and flight data.
Tabellendefinition züchter()
{
    // Aktiv and Seriennummer have their older types here (Boolean, number); the upgrade
    // converts them.
    return {QStringLiteral("Züchter"),
            {feld("ID", T::Zähler), zahl("KV", T::Integer), zahl("RV", T::Byte),
             feld("VNr", T::Byte), zahl("FremdVerein", T::Byte), zahl("ZNr", T::Integer),
             text("Name", 20), zahl("Länge", T::Long), zahl("Breite", T::Long),
             zahl("Aktiv", T::JaNein), zahl("Seriennummer", T::Long)},
            // FremdVerein belongs to the key: foreign fanciers share the pseudo club 100.
            {{"Nummer", {"KV", "RV", "VNr", "FremdVerein", "ZNr"}, true}, {"VNr", {"VNr"}, false}},
            {{{"VNr"}, "Vereine", {"VNr"}}}};
}

// The four parts of the ring number are unique together across all fanciers, so a pigeon cannot
// stand under two owners at once. RingKey is not unique, so the same ERing may occur more than
// once, even for one fancier.
Tabellendefinition tauben()
{
    return {QStringLiteral("Tauben"),
            {feld("ID", T::Zähler), feld("ZüchterID", T::Long), text("Land", 255),
             zahl("Jahrgang", T::Byte), zahl("Verband", T::Integer), zahl("LfdNr", T::Long),
             text("Geschlecht", 1), text("ERing", 10), text("RingInfo", 255)},
            {{"PrimaryKey", {"Land", "Jahrgang", "Verband", "LfdNr"}, true},
             {"RingKey", {"ERing", "ZüchterID"}, false},
             {"ZüchterID", {"ZüchterID"}, false}},
            {{{"ZüchterID"}, "Züchter", {"ID"}}}};
}

// The coordinates are unique here, and both default to 0: a second place stored without
// coordinates collides with the first at 0/0. Verbandsorte has the same index without that rule.
Tabellendefinition orte()
{
    return {QStringLiteral("Orte"),
            {feld("ID", T::Zähler), text("Name", 20), text("Platz", 20), zahl("Länge", T::Long),
             zahl("Breite", T::Long), zahl("RVEntfernung", T::Integer)},
            {{"Koordinaten", {"Länge", "Breite"}, true}},
            {}};
}

// Several places may share coordinates here, so a row that is copied into Orte can meet the unique
// index there.
Tabellendefinition verbandsorte()
{
    return {QStringLiteral("Verbandsorte"),
            {feld("ID", T::Zähler), text("Name", 20), text("PlatzLang", 30), zahl("Länge", T::Long),
             zahl("Breite", T::Long)},
            {{"Koordinaten", {"Länge", "Breite"}, false}},
            {}};
}

// The pair index is not unique, so a writer has to replace an existing distance itself rather than
// count on a conflict. OrtID has its own index because the pair index begins with ZüchterID and
// does not help a search by place. No references are declared: rows stay when their fancier or
// place is deleted.
Tabellendefinition züchterEntfernungen()
{
    return {QStringLiteral("ZüchterEntfernungen"),
            {feld("ZüchterID", T::Long), feld("OrtID", T::Long), zahl("Entfernung", T::Long)},
            {{"ZüchterOrt", {"ZüchterID", "OrtID"}, false}, {"OrtID", {"OrtID"}, false}},
            {}};
}

// The flight number alone is the key, so KV and RV do not tell two flights apart. The other tables
// hold Flugnummer without a reference to this one, so deleting a flight here cascades nowhere.
Tabellendefinition flüge()
{
    // KV and RV are read and written by no command; the exchange files leave them empty.
    return {QStringLiteral("Flüge"),
            {feld("Nummer", T::Byte), feld("OrtID", T::Long), feld("Auflaß", T::DatumZeit),
             zahl("Tage", T::Byte), zahl("Art", T::Integer), zahl("KV", T::Integer),
             zahl("RV", T::Byte)},
            {{"PrimaryKey", {"Nummer"}, true}},
            {}};
}

// One row per flight and fancier. Its unique key is also what the two-field reference in
// Taubenflugdaten points at, so the key must keep exactly these two fields.
Tabellendefinition züchterflugdaten()
{
    return {
        QStringLiteral("Züchterflugdaten"),
        {feld("Flugnummer", T::Byte), feld("ZüchterID", T::Long), zahl("TGesetzt", T::Integer)},
        {{"PrimaryKey", {"Flugnummer", "ZüchterID"}, true}, {"ZüchterID", {"ZüchterID"}, false}},
        {{{"ZüchterID"}, "Züchter", {"ID"}}}};
}

// Each row hangs on two parents, the pigeon and the fancier's row for the same flight, and goes
// when either is deleted. With foreign keys enforced, the Züchterflugdaten row has to be written
// first. The indexes "Züchter" and "TaubenID" let SQLite find the children of each parent; the
// unique key begins with Flugnummer and cannot serve a search by TaubenID.
Tabellendefinition taubenflugdaten()
{
    QList<Felddefinition> felder{feld("Flugnummer", T::Byte),  feld("ZüchterID", T::Long),
                                 feld("TaubenID", T::Long),    feld("Ankunft", T::DatumZeit),
                                 zahl("Uhrnummer", T::Byte),   zahl("Benennungen", T::Integer),
                                 zahl("AktionSK", T::Integer), zahl("Sonderserie", T::Integer)};
    // Six names with five fields each give 30 columns, from Klasse1 to SerieB5, after the eight
    // fixed ones. Code that builds these names by number relies on the spelling here.
    for (const char* spiel : {"Klasse", "Poul", "Sieg", "Toto", "SerieA", "SerieB"})
        felder += reihe(QString::fromLatin1(spiel), 5, T::Integer);
    return {QStringLiteral("Taubenflugdaten"),
            felder,
            {{"PrimaryKey", {"Flugnummer", "TaubenID"}, true},
             {"Züchter", {"Flugnummer", "ZüchterID"}, false},
             {"TaubenID", {"TaubenID"}, false}},
            {{{"TaubenID"}, "Tauben", {"ID"}},
             {{"Flugnummer", "ZüchterID"}, "Züchterflugdaten", {"Flugnummer", "ZüchterID"}}}};
}

// Uhrnummer is part of the key, so a fancier can have several clocks in one flight. No reference
// is declared: the rows outlive a deleted fancier until a statement of their own removes them.
Tabellendefinition uhren()
{
    return {QStringLiteral("Uhren"),
            {feld("Flugnummer", T::Byte), feld("ZüchterID", T::Long), feld("Uhrnummer", T::Byte),
             feld("Gestellt", T::DatumZeit), feld("Kontrolle", T::DatumZeit),
             feld("Kontrollschlag", T::DatumZeit), zahl("Faktor", T::Double)},
            {{"PrimaryKey", {"Flugnummer", "ZüchterID", "Uhrnummer"}, true}},
            {}};
}

// The index "Spiel" is not unique, so two rows for the same flight, fancier and SpielNr are
// possible and the writer has to prevent them.
Tabellendefinition geldsätze()
{
    QList<Felddefinition> felder{feld("Flugnummer", T::Byte), feld("ZüchterID", T::Long),
                                 feld("SpielNr", T::Byte)};
    // The rows are of different lengths: K1 to K9, but only Poul1 to Poul4 and Sieg1 to Sieg4,
    // whereas Taubenflugdaten has five of each. A loop over both tables cannot use one limit.
    felder += reihe(QStringLiteral("K"), 9, T::Double);
    felder += reihe(QStringLiteral("Poul"), 4, T::Double);
    felder += reihe(QStringLiteral("Sieg"), 4, T::Double);
    felder += {zahl("Toto", T::Double), zahl("SerieA", T::Double), zahl("SerieB", T::Double)};
    return {QStringLiteral("Geldsätze"),
            felder,
            {{"Spiel", {"Flugnummer", "ZüchterID", "SpielNr"}, false}},
            {}};
}

// Most fields are copies without a default; those that are computed start at 0, except Rang, which
// starts at 10000 so that a row not yet ranked sorts behind those with smaller ranks. Other
// definitions take fields from here through wie, so a changed type or default here changes them
// too.
Tabellendefinition auswertung()
{
    // UD has its older type (whole seconds) here; the upgrade makes it a Single.
    return {QStringLiteral("Auswertung"),
            {feld("ZüchterID", T::Long),
             text("Land", 255),
             feld("Jahrgang", T::Byte),
             feld("Verband", T::Integer),
             feld("LfdNr", T::Long),
             text("Geschlecht", 1),
             feld("Benennungen", T::Integer),
             feld("AktionSK", T::Integer),
             feld("Ankunft", T::DatumZeit),
             feld("Gestellt", T::DatumZeit),
             feld("Faktor", T::Double),
             feld("KV", T::Integer),
             feld("RV", T::Byte),
             feld("VNr", T::Byte),
             feld("ZNr", T::Integer),
             text("Name", 20),
             feld("FremdVerein", T::Byte),
             feld("Entfernung", T::Long),
             zahl("UD", T::Long),
             zahl("Flugsekunden", T::Double),
             zahl("Geschwindigkeit", T::Double),
             feld("Zeitverrechnung", T::DatumZeit),
             zahl("Rang", T::Integer, 10000),
             zahl("Punkte", T::Single),
             zahl("Aspunkte", T::Single),
             zahl("Listenteilung", T::Integer)},
            {{"ZüchterID", {"ZüchterID"}, false}},
            {}};
}

// There is no key and no column for the order of the entries, so a reader has only SQLite's
// implicit rowid to go by.
Tabellendefinition preisliste()
{
    return {QStringLiteral("Preisliste"), {feld("Eintrag", T::Memo)}, {}, {}};
}

Tabellendefinition züchterzettel()
{
    return {QStringLiteral("Züchterzettel"),
            {text("Kopf1", 255), text("Kopf2", 255), text("Kopf3", 255), text("Kopf4", 255),
             feld("Zettel", T::Memo)},
            {},
            {}};
}

// The unique key allows one record per fancier and ring; reading the same ring again has to
// replace the earlier row.
Tabellendefinition plovaDaten()
{
    return {QStringLiteral("PlovaDaten"),
            {feld("ZüchterID", T::Long), text("Ring", 10), text("Uhrzeit", 6), text("Tag", 2),
             text("OrtsID", 4), text("Wettdaten", 34), text("Status", 1)},
            {{"PrimaryKey", {"ZüchterID", "Ring"}, true}},
            {}};
}

// The index is not unique, so a fancier may have one row per clock. As texts with the day first,
// the times do not sort or compare by date: "02.01.2001" comes after "01.12.2001".
Tabellendefinition taurisDaten()
{
    // The clock times are texts in the terminal's form "dd.mm.yyyy hh:nn:ss".
    return {QStringLiteral("TaurisDaten"),
            {feld("ZüchterID", T::Long), zahl("UhrNr", T::Byte), text("Gestellt", 20),
             text("Kontrolle", 20), text("Kontrollschlag", 20), feld("Taubenflugdaten", T::Memo),
             text("FlugIDs", 255), zahl("Gesetzt", T::Integer), zahl("Konstatiert", T::Integer)},
            {{"ZüchterID", {"ZüchterID"}, false}},
            {}};
}

// The field of that name in a base table, for a field elsewhere that holds the same.
Felddefinition wie(const Tabellendefinition& tabelle, const QString& name)
{
    // The comparison is case-sensitive, unlike the lookups in Schema, and an unknown name gives an
    // empty definition instead of an error. A field renamed in the base table must therefore be
    // renamed in the calls too.
    for (const Felddefinition& feld : tabelle.felder)
        if (feld.name == name)
            return feld;
    return {};
}

// A text field that is not required, allows empty text and starts empty.
Felddefinition leertext(const QString& name, int größe)
{
    return {name, T::Text, größe, QStringLiteral("")};
}

Tabellendefinition laufzeitBerechnungen()
{
    // RegisterA and RegisterB get an empty default value, which means none.
    return {QStringLiteral("LaufzeitBerechnungen"),
            {zahl("Bogen", T::Double), text("RegisterA", 30), text("RegisterB", 30),
             zahl("Satz", T::Long), zahl("Potenz", T::Long), zahl("UeberlaufA", T::Integer),
             zahl("UeberlaufB", T::Integer)},
            {},
            {}};
}

// The upgrade's own CREATE TABLE statements give no defaults; TEXT without a size holds 255.
Tabellendefinition flugleiter()
{
    return {QStringLiteral("Flugleiter"),
            {feld("ID", T::Zähler), text("Nummer", 255), text("FLName", 255)},
            {},
            {}};
}

Tabellendefinition bgsn()
{
    return {QStringLiteral("BGSN"), {feld("ZID", T::Long), text("Nummer", 10)}, {}, {}};
}

Tabellendefinition tmpUhr()
{
    // ID keeps the staging order, which the clock numbers follow; a compaction may renumber
    // the implicit rowid.
    return {QStringLiteral("TmpUhr"),
            {feld("ID", T::Zähler), feld("ZID", T::Long), text("UhrGestellt", 255),
             text("UhrKontrolle", 255), text("UhrKontrollschlag", 255)},
            {},
            {}};
}

// The fields taken through wie keep the types of their sources. Punkte and Aspunkte are written
// out instead because they stay Null here until set, where Auswertung starts them at 0.
Tabellendefinition tmpASAuswertung()
{
    return {QStringLiteral("tmpASAuswertung"),
            {feld("FlugID", T::Byte), wie(taubenflugdaten(), "TaubenID"),
             wie(auswertung(), "ZüchterID"), wie(auswertung(), "Ankunft"),
             feld("Punkte", T::Single), feld("Aspunkte", T::Single)},
            {},
            {}};
}

Tabellendefinition bgTransponder()
{
    return {QStringLiteral("BGTransponder"),
            {feld("ZID", T::Long), text("Transponder", 255), text("Version", 255)},
            {},
            {}};
}

// Each name is quoted on its own before joining; quoting the joined list would make one name of
// it. The order is kept, which matters for references, where fields and target fields are paired
// by position.
QString felderListe(const QStringList& felder)
{
    QStringList namen;
    for (const QString& feld : felder)
        namen.append(Bezeichner(feld));
    return namen.join(QLatin1Char(','));
}

} // namespace

namespace Schema {

const QList<Tabellendefinition>& Basistabellen()
{
    // Referenced tables come before the tables that refer to them.
    static const QList<Tabellendefinition> tabellen{rv(),
                                                    vereine(),
                                                    züchter(),
                                                    tauben(),
                                                    orte(),
                                                    verbandsorte(),
                                                    züchterEntfernungen(),
                                                    flüge(),
                                                    züchterflugdaten(),
                                                    taubenflugdaten(),
                                                    uhren(),
                                                    geldsätze(),
                                                    auswertung(),
                                                    preisliste(),
                                                    züchterzettel(),
                                                    plovaDaten(),
                                                    taurisDaten()};
    return tabellen;
}

// The table comes first in the result and its indexes after it, so the statements must run in this
// order. None says IF NOT EXISTS: running them where the table already exists fails.
QStringList Anweisungen(const Tabellendefinition& tabelle)
{
    QStringList teile;
    for (const Felddefinition& feld : tabelle.felder)
        teile.append(Spaltendefinition(feld));
    // SQLite takes table constraints only after the last column, hence this second loop.
    for (const Verweisdefinition& verweis : tabelle.verweise)
        teile.append(QStringLiteral("FOREIGN KEY (%1) REFERENCES %2 (%3) ON DELETE CASCADE "
                                    "ON UPDATE CASCADE")
                         .arg(felderListe(verweis.felder), Bezeichner(verweis.zieltabelle),
                              felderListe(verweis.zielfelder)));
    // Both texts go into one arg call, which replaces the places in a single pass; with chained
    // calls a "%2" inside the first text would be replaced as well.
    QStringList anweisungen{QStringLiteral("CREATE TABLE %1 (%2)")
                                .arg(Bezeichner(tabelle.name), teile.join(QStringLiteral(", ")))};
    // Index names are unique in the whole SQLite database, not per table, and "PrimaryKey" or
    // "ZüchterID" occurs in several tables, so the name is made from table and index together. A
    // "PrimaryKey" is an ordinary unique index here, and such an index lets several rows with Null
    // in a key field pass.
    for (const Indexdefinition& index : tabelle.indizes)
        anweisungen.append(
            QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                .arg(index.eindeutig ? QStringLiteral("UNIQUE ") : QString(),
                     Bezeichner(Datenbankverbindung::Indexname(tabelle.name, index.name)),
                     Bezeichner(tabelle.name), felderListe(index.felder)));
    return anweisungen;
}

void BasistabellenAnlegen(Datenbankverbindung& datenbank)
{
    // One transaction covers all tables: an exception from a statement skips Bestätigen, so a
    // partly built schema is never committed.
    Transaktion transaktion(datenbank);
    for (const Tabellendefinition& tabelle : Basistabellen())
        for (const QString& sql : Anweisungen(tabelle))
            datenbank.Ausführen(sql);
    transaktion.Bestätigen();
}

// An entry whose field already exists in the base table is a change of type, as for Aktiv,
// Seriennummer and UD; the others are new columns. New columns of one table are appended in the
// order of this list, so moving an entry moves its column in AktuelleTabellen.
const QList<Zusatzfelddefinition>& Zusatzfelder()
{
    static const QList<Zusatzfelddefinition> felder{
        // The evaluation writes the pigeon's points back from Auswertung.
        {"Taubenflugdaten", wie(auswertung(), "Aspunkte")},
        {"Taubenflugdaten", wie(auswertung(), "Punkte")},
        {"Züchter", zahl("Aktiv", T::Byte)},
        {"Züchter", zahl("ZuordPrint", T::JaNein, false)},
        {"Züchter", leertext("Email", 254)},
        {"Züchter", zahl("MGNummer", T::Double)},
        {"Flüge", zahl("Medaille", T::Byte)},
        {"Flüge", {"Wetter", T::Text, 100, QStringLiteral("0")}},
        {"Verbandsorte", zahl("Zertifiziert", T::JaNein, false)},
        {"Verbandsorte", zahl("VerbandsID", T::Integer)},
        {"Orte", zahl("VID", T::Integer)},
        {"Züchter", leertext("Seriennummer", 10)},
        {"Züchter", zahl("Fernabschlag", T::JaNein, false)},
        {"Züchter", zahl("TaurisV9", T::JaNein, false)},
        {"TaurisDaten", leertext("Version", 5)},
        {"Auswertung", zahl("UD", T::Single)},
        {"PlovaDaten", leertext("transponder", 10)},
        {"TmpUhr", leertext("transponder", 10)},
        {"Uhren", leertext("transponder", 10)},
        {"Auswertung", zahl("UhrNummer", T::Byte, 1)},
    };
    return felder;
}

const QList<Tabellendefinition>& Zusatztabellen()
{
    static const QList<Tabellendefinition> tabellen{
        laufzeitBerechnungen(), flugleiter(), bgsn(), tmpUhr(), tmpASAuswertung(), bgTransponder()};
    return tabellen;
}

QList<Tabellendefinition> AktuelleTabellen()
{
    // The sum is a new list, so the changes below do not reach the shared static ones. TmpUhr is
    // an added table that also gets an added field, which is why both sets are joined before the
    // fields are merged.
    QList<Tabellendefinition> tabellen = Basistabellen() + Zusatztabellen();
    for (Tabellendefinition& tabelle : tabellen)
        for (const Zusatzfelddefinition& zusatz : Zusatzfelder()) {
            if (QString::compare(zusatz.tabelle, tabelle.name, Qt::CaseInsensitive) != 0)
                continue;
            const auto alt = std::find_if(
                tabelle.felder.begin(), tabelle.felder.end(), [&](const Felddefinition& feld) {
                    return QString::compare(feld.name, zusatz.feld.name, Qt::CaseInsensitive) == 0;
                });
            // A retyped field is replaced where it stands and keeps its column position; appending
            // it would name the column twice, which SQLite refuses. Züchter shows both cases:
            // Aktiv and Seriennummer are replaced, five others appended, so its 11 fields become
            // 16.
            if (alt != tabelle.felder.end())
                *alt = zusatz.feld;
            else
                tabelle.felder.append(zusatz.feld);
        }
    return tabellen;
}

// Searches only the added fields: a field that exists just in the base table, such as Name in
// Züchter, throws as well. For a retyped field the new definition is returned.
Felddefinition Zusatzfeld(const QString& tabelle, const QString& feld)
{
    for (const Zusatzfelddefinition& zusatz : Zusatzfelder())
        if (QString::compare(zusatz.tabelle, tabelle, Qt::CaseInsensitive) == 0 &&
            QString::compare(zusatz.feld.name, feld, Qt::CaseInsensitive) == 0)
            return zusatz.feld;
    throw Fehler(Fehlernummer::FeldNichtGefunden,
                 QStringLiteral("Das Feld '%1' ist nicht in der Tabelle '%2'.").arg(feld, tabelle));
}

// Returns the table as first created, without the added fields: TmpUhr comes without transponder
// here, but with it from AktuelleTabellen. The name of a base table throws.
Tabellendefinition Zusatztabelle(const QString& name)
{
    for (const Tabellendefinition& tabelle : Zusatztabellen())
        if (QString::compare(tabelle.name, name, Qt::CaseInsensitive) == 0)
            return tabelle;
    throw Fehler(Fehlernummer::TabelleNichtGefunden,
                 QStringLiteral("Die Tabelle '%1' wurde nicht gefunden.").arg(name));
}

} // namespace Schema
