#include "Datenbankumbau.h"

#include "Dateitests.h"
#include "Datenbankverbindung.h"
#include "Fehler.h"
#include "Programmordner.h"
#include "Schema.h"
#include "Texthelfer.h"
#include "VerbandsorteImportieren.h"

#include <optional>

namespace {

// The table's field of that name, compared without regard to case.
std::optional<Feldinfo> feldSuchen(Datenbankverbindung& db, const QString& tabelle,
                                   const QString& name)
{
    for (const Feldinfo& feld : db.Felder(tabelle))
        if (QString::compare(feld.name, name, Qt::CaseInsensitive) == 0)
            return feld;
    return std::nullopt;
}

void feldErgänzen(Datenbankverbindung& db, const QString& tabelle, const QString& feld)
{
    if (!feldSuchen(db, tabelle, feld))
        db.FeldHinzufügen(tabelle, Schema::Zusatzfeld(tabelle, feld));
}

void tabelleAnlegen(Datenbankverbindung& db, const QString& name)
{
    for (const QString& tabelle : db.Tabellen())
        if (QString::compare(tabelle, name, Qt::CaseInsensitive) == 0)
            return;
    Transaktion transaktion(db);
    for (const QString& sql : Schema::Anweisungen(Schema::Zusatztabelle(name)))
        db.Ausführen(sql);
    transaktion.Bestätigen();
}

// A field whose type changed: the old field takes the name `altname`, a new field of the
// current type takes its place and is filled from it, row by row of `auswahl`.
struct Umwandlung
{
    const char* tabelle;
    const char* feld;
    const char* altname;
    const char* auswahl;
    QVariant (*wert)(const QVariant& alt);
};

void umwandeln(Datenbankverbindung& db, const Umwandlung& u)
{
    const QString tabelle = QString::fromUtf8(u.tabelle);
    const Felddefinition neu = Schema::Zusatzfeld(tabelle, QString::fromUtf8(u.feld));
    const auto feld = feldSuchen(db, tabelle, neu.name);
    const bool alterTyp = feld && feld->typ != neu.typ;
    // Left by an earlier program that failed halfway: the old field renamed, the new one
    // missing. Finishing it here keeps the values that would otherwise stay out of reach.
    const bool halbFertig = !feld && feldSuchen(db, tabelle, QString::fromUtf8(u.altname));
    if (!alterTyp && !halbFertig)
        return;
    // One transaction, so that a failure never leaves the table without the field.
    Transaktion transaktion(db);
    if (alterTyp)
        db.FeldUmbenennen(tabelle, feld->name, QString::fromUtf8(u.altname));
    db.FeldHinzufügen(tabelle, neu);
    {
        auto zeilen = db.Abfrage(QString::fromUtf8(u.auswahl), {}, Zugriff::Ändern);
        for (; !zeilen.Ende(); zeilen.ZumNächsten()) {
            zeilen.Bearbeiten();
            zeilen.Setzen(neu.name, u.wert(zeilen.Wert(QString::fromUtf8(u.altname))));
            zeilen.Speichern();
        }
    }
    transaktion.Bestätigen();
}

// True/False becomes the membership status: 1 for True, 0 for False and Null.
const Umwandlung aktiv{"Züchter", "Aktiv", "AktivAlt", "SELECT * FROM Züchter ORDER BY ID",
                       [](const QVariant& alt) { return QVariant(alt.toBool() ? 1 : 0); }};

// A number becomes its text; 0 and Null stay Null.
const Umwandlung seriennummer{"Züchter", "Seriennummer", "SeriennummerAlt",
                              "SELECT * FROM Züchter WHERE SeriennummerAlt<>0 ORDER BY ID",
                              [](const QVariant& alt) { return QVariant(NullZuLeer(alt)); }};

const Umwandlung ud{"Auswertung", "UD", "UDAlt", "SELECT * FROM Auswertung",
                    [](const QVariant& alt) { return alt; }};

// `TmpUhr` of an earlier upgrade has no key, so its clock records had only the implicit rowid,
// which a compaction may renumber. SQLite adds no key to a table: it is rebuilt with its key `ID`
// (create, copy in stored order, drop, rename: SQLite's documented way, in one transaction).
void tmpUhrSchlüsselErgänzen(Datenbankverbindung& db)
{
    const QString tabelle = QStringLiteral("TmpUhr");
    if (feldSuchen(db, tabelle, QStringLiteral("ID")))
        return;
    Tabellendefinition neu = Schema::Zusatztabelle(tabelle);
    neu.name = QStringLiteral("TmpUhr_neu");
    neu.felder.append(Schema::Zusatzfeld(tabelle, QStringLiteral("transponder")));
    QStringList felder;
    for (const Felddefinition& feld : neu.felder)
        if (feld.name != QLatin1String("ID"))
            felder.append(Bezeichner(feld.name));
    Transaktion transaktion(db);
    for (const QString& sql : Schema::Anweisungen(neu))
        db.Ausführen(sql);
    db.Ausführen(QStringLiteral("INSERT INTO TmpUhr_neu (%1) SELECT %1 FROM TmpUhr ORDER BY rowid")
                     .arg(felder.join(QStringLiteral(", "))));
    db.Ausführen(QStringLiteral("DROP TABLE TmpUhr"));
    db.Ausführen(QStringLiteral("ALTER TABLE TmpUhr_neu RENAME TO TmpUhr"));
    transaktion.Bestätigen();
}

} // namespace

void DatenbankKonvertieren(Datenbankverbindung& db)
{
    feldErgänzen(db, QStringLiteral("Taubenflugdaten"), QStringLiteral("Aspunkte"));
    feldErgänzen(db, QStringLiteral("Taubenflugdaten"), QStringLiteral("Punkte"));
    umwandeln(db, aktiv);
    feldErgänzen(db, QStringLiteral("Züchter"), QStringLiteral("ZuordPrint"));
    // Email is added optional, with the empty text allowed and as default; a file of this
    // program never holds it otherwise.
    feldErgänzen(db, QStringLiteral("Züchter"), QStringLiteral("Email"));
    feldErgänzen(db, QStringLiteral("Züchter"), QStringLiteral("MGNummer"));
    feldErgänzen(db, QStringLiteral("Flüge"), QStringLiteral("Medaille"));
    feldErgänzen(db, QStringLiteral("Flüge"), QStringLiteral("Wetter"));
    feldErgänzen(db, QStringLiteral("Verbandsorte"), QStringLiteral("Zertifiziert"));
    feldErgänzen(db, QStringLiteral("Verbandsorte"), QStringLiteral("VerbandsID"));
    feldErgänzen(db, QStringLiteral("Orte"), QStringLiteral("VID"));
    umwandeln(db, seriennummer);
    feldErgänzen(db, QStringLiteral("Züchter"), QStringLiteral("Fernabschlag"));
    feldErgänzen(db, QStringLiteral("Züchter"), QStringLiteral("TaurisV9"));
    feldErgänzen(db, QStringLiteral("TaurisDaten"), QStringLiteral("Version"));
    for (const char* tabelle : {"LaufzeitBerechnungen", "Flugleiter", "BGSN", "TmpUhr",
                                "tmpASAuswertung", "BGTransponder"})
        tabelleAnlegen(db, QString::fromUtf8(tabelle));
    umwandeln(db, ud);
    // TmpUhr exists by now, also when it was created in this run.
    for (const char* tabelle : {"PlovaDaten", "TmpUhr", "Uhren"})
        feldErgänzen(db, QString::fromUtf8(tabelle), QStringLiteral("transponder"));
    tmpUhrSchlüsselErgänzen(db);
    feldErgänzen(db, QStringLiteral("Auswertung"), QStringLiteral("UhrNummer"));

    const QString verbandsdatei = DateiFinden(Programmordner::Datei(QStringLiteral("VORTE.MDB")));
    if (verbandsdatei.isEmpty())
        return;
    // A file that cannot be imported stays in the program folder, with the old rows, and is
    // tried again at the next start; it must not stop the start-up. Its failure is logged, and
    // shown where the database refused the import (ÄnderungAbgewiesen).
    ProtokolliertÜbergehenAbweisungZeigen([&] { VerbandsorteImportieren(db, verbandsdatei); });
}
