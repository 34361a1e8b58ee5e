#include "Datensatzgruppe.h"

#include "Anweisung.h"
#include "Datenbankfehler.h"
#include "Datenbankverbindung.h"
#include "Feldwerte.h"
#include "Sqltext.h"

#include <QHash>
#include <cstring>
#include <sqlite3.h>
#include <vector>

namespace {

struct Spalte
{
    QString name;     // as the result names it
    QString tabelle;  // table the value comes from, "" for an expression
    QString ursprung; // the field's name in that table
    Feldtyp typ = Feldtyp::Unbekannt;
    bool änderbar = false; // a field of the table that changes go to
};

enum class Modus { Keiner, Neu, Bearbeiten };

// A field name as the program spelt it in UTF-8, mostly a literal at a fixed address.
struct Utf8Name
{
    const char* zeiger;
    QByteArray text;
    int index;
};

const QString zeilenSpalte = QStringLiteral("_rowid_ AS \"_zeile_\"");

QString text(const char* utf8)
{
    return utf8 ? QString::fromUtf8(utf8) : QString();
}

// The quoted table names of the fields set.
QStringList gesetzteFelder(const std::vector<Spalte>& spalten, const std::vector<char>& gesetzt)
{
    QStringList felder;
    for (size_t i = 0; i < spalten.size(); ++i)
        if (gesetzt[i])
            felder.append(Bezeichner(spalten[i].ursprung));
    return felder;
}

} // namespace

struct Datensatzgruppe::Zustand
{
    ~Zustand()
    {
        if (!db)
            return;
        if (anweisung)
            db->Zurückgeben(platz, anweisung);
        db->Abmelden(this);
    }

    Datenbankverbindung* db = nullptr;
    Datenbankverbindung::Platz platz;  // where the statement goes back
    sqlite3_stmt* anweisung = nullptr; // live while rows come from SQLite
    bool gestartet = false;            // the statement has been stepped
    bool strom = false;                // the current row lives in the statement
    std::vector<Spalte> spalten;       // visible fields
    int versatz = 0;                   // 1 when column 0 is the hidden row key
    QHash<QString, int> namen;         // spelling -> field index, filled on use
    std::vector<Utf8Name> utf8Namen;   // the same for UTF-8 names
    size_t letzterName = 0;            // in utf8Namen, found last
    QString tabelle;                   // where changes go; "" = read-only
    bool tabellenModus = false;
    QStringList indexFelder;
    std::vector<std::vector<QVariant>> zeilen; // rows in memory, stored values
    int position = -1;                         // current row; -1 before the first
    bool ende = false;                         // after the last row (while streaming)
    bool gelöscht = false;                     // the current row was deleted
    Modus modus = Modus::Keiner;
    std::vector<QVariant> puffer;
    std::vector<char> gesetzt;   // bytes, not bits: compared and cleared per row added
    std::vector<char> eingefügt; // fields of the last INSERT, whose SQL is reused
    QString einfügen;
    qint64 zuletztGeändert = 0;
    bool keinTreffer = false;

    void offenPrüfen() const
    {
        if (!db)
            throw Fehler(Fehlernummer::ObjektGeschlossen,
                         QStringLiteral("Die Datensatzgruppe ist geschlossen."));
    }

    void anweisungFreigeben()
    {
        if (anweisung)
            db->Zurückgeben(platz, anweisung);
        anweisung = nullptr;
        gestartet = false;
        strom = false;
    }

    void neueAnweisung(const QString& neu, const QVariantList& parameter)
    {
        anweisungFreigeben();
        Anweisung vorbereitet(*db, neu);
        vorbereitet.Binden(parameter);
        platz = vorbereitet.Rückgabeplatz();
        anweisung = vorbereitet.Übergeben();
        zeilen.clear();
        strom = true;
        position = -1;
        ende = false;
        gelöscht = false;
        modus = Modus::Keiner;
    }

    void spaltenLesen()
    {
        const int anzahl = sqlite3_column_count(anweisung);
        spalten.clear();
        for (int i = versatz; i < anzahl; ++i) {
            Spalte spalte;
            spalte.name = text(sqlite3_column_name(anweisung, i));
            spalte.tabelle = text(sqlite3_column_table_name(anweisung, i));
            spalte.ursprung = text(sqlite3_column_origin_name(anweisung, i));
            const char* typ = sqlite3_column_decltype(anweisung, i);
            spalte.typ = typ ? FeldtypAusTypname(QString::fromUtf8(typ)) : Feldtyp::Unbekannt;
            spalten.push_back(spalte);
        }
        puffer.assign(spalten.size(), QVariant());
        gesetzt.assign(spalten.size(), false);
    }

    // The table that changes go to, "" for read-only.
    void tabelleFestlegen(const QString& name)
    {
        tabelle = name;
        for (Spalte& spalte : spalten)
            spalte.änderbar = !tabelle.isEmpty() && spalte.tabelle == tabelle;
    }

    int schritt()
    {
        const int ergebnis = sqlite3_step(anweisung);
        if (ergebnis != SQLITE_ROW && ergebnis != SQLITE_DONE)
            DatenbankfehlerWerfen(db->Handle(), ergebnis);
        return ergebnis;
    }

    // Runs the statement up to its first row unless it has run already.
    void starten()
    {
        offenPrüfen();
        if (!strom || gestartet)
            return;
        gestartet = true;
        position = 0;
        ende = schritt() == SQLITE_DONE;
    }

    int zeilenAnzahl() const { return static_cast<int>(zeilen.size()); }

    bool amEnde() const { return strom ? ende : position >= zeilenAnzahl(); }

    bool leer() const { return strom ? ende && position == 0 : zeilen.empty(); }

    QVariant gespeichert(int spalte) const
    {
        return strom ? Feldwerte::Lesen(anweisung, spalte) : zeilen[position][spalte];
    }

    void aktuelleZeilePrüfen()
    {
        starten();
        if (gelöscht || position < 0 || amEnde())
            throw Fehler(Fehlernummer::KeinAktuellerDatensatz);
    }

    void beschreibbarPrüfen() const
    {
        offenPrüfen();
        if (tabelle.isEmpty())
            throw Fehler(Fehlernummer::NurLesen);
    }

    int feldindex(const QString& name)
    {
        offenPrüfen();
        const auto bekannt = namen.constFind(name);
        if (bekannt != namen.constEnd())
            return *bekannt;
        const int anzahl = static_cast<int>(spalten.size());
        int gefunden = -1;
        for (int i = 0; i < anzahl && gefunden < 0; ++i)
            if (QString::compare(spalten[i].name, name, Qt::CaseInsensitive) == 0)
                gefunden = i;
        // "Tabelle.Feld" names a field that several tables of a join carry.
        const qsizetype punkt = name.indexOf(QLatin1Char('.'));
        for (int i = 0; i < anzahl && gefunden < 0 && punkt > 0; ++i)
            if (QString::compare(spalten[i].tabelle, name.left(punkt), Qt::CaseInsensitive) == 0 &&
                QString::compare(spalten[i].ursprung, name.mid(punkt + 1), Qt::CaseInsensitive) ==
                    0)
                gefunden = i;
        if (gefunden < 0)
            throw Fehler(
                Fehlernummer::FeldNichtGefunden,
                QStringLiteral("Das Feld '%1' ist nicht in der Datensatzgruppe.").arg(name));
        namen.insert(name, gefunden);
        return gefunden;
    }

    Q_ALWAYS_INLINE int feldindex(const char* name)
    {
        // A row's fields are mostly read in the same order as the row before, each name a
        // literal at a fixed address: the name after the one found last comes first, and
        // the address is confirmed by the text.
        if (!utf8Namen.empty()) {
            const size_t stelle = letzterName + 1 < utf8Namen.size() ? letzterName + 1 : 0;
            const Utf8Name& erwartet = utf8Namen[stelle];
            if (erwartet.zeiger == name && std::strcmp(erwartet.text.constData(), name) == 0) {
                letzterName = stelle;
                return erwartet.index;
            }
        }
        return feldindexSuchen(name);
    }

    Q_NEVER_INLINE int feldindexSuchen(const char* name)
    {
        for (size_t i = 0; i < utf8Namen.size(); ++i)
            if (std::strcmp(utf8Namen[i].text.constData(), name) == 0) {
                letzterName = i;
                return utf8Namen[i].index;
            }
        const int index = feldindex(QString::fromUtf8(name));
        utf8Namen.push_back({name, QByteArray(name), index});
        letzterName = utf8Namen.size() - 1;
        return index;
    }

    // Reading the current row straight from SQLite: the common case, without the checks
    // that the other cases need.
    bool direkt() const { return strom && gestartet && !ende && modus == Modus::Keiner && db; }

    void setzen(int index, const QVariant& wert)
    {
        if (modus == Modus::Keiner)
            throw Fehler(Fehlernummer::AktualisierenOhneBearbeiten,
                         QStringLiteral("Setzen ohne Hinzufügen oder Bearbeiten."));
        if (!spalten[index].änderbar)
            throw Fehler(Fehlernummer::FeldNichtAktualisierbar,
                         QStringLiteral("Das Feld '%1' kann nicht geändert werden.")
                             .arg(spalten[index].name));
        puffer[index] = wert;
        gesetzt[index] = true;
    }
};

Datensatzgruppe::Datensatzgruppe(std::unique_ptr<Zustand> zustand) : d(std::move(zustand)) {}
Datensatzgruppe::Datensatzgruppe(Datensatzgruppe&& andere) noexcept = default;
Datensatzgruppe& Datensatzgruppe::operator=(Datensatzgruppe&& andere) noexcept = default;
Datensatzgruppe::~Datensatzgruppe() = default;

Datensatzgruppe Datensatzgruppe::Öffnen(Datenbankverbindung& datenbank, const QString& sql,
                                        const QVariantList& parameter, Zugriff zugriff)
{
    auto z = std::make_unique<Zustand>();
    z->db = &datenbank;
    datenbank.Anmelden(z.get());
    // Only a query whose rows are rows of one table can change them: grouped, distinct or
    // joined rows have no single row behind them, yet SQLite would give a row key for them.
    const Sqltext::Einzeltabelle form =
        zugriff == Zugriff::Ändern
            ? Sqltext::EinzelneTabelle(sql,
                                       [&](const QString& funktion, int argumente) {
                                           return datenbank.Gruppierend(funktion, argumente);
                                       })
            : Sqltext::Einzeltabelle();
    if (!form.tabelle.isEmpty()) {
        try {
            z->neueAnweisung(sql.left(form.nachSelect) + QLatin1Char(' ') + zeilenSpalte +
                                 QLatin1Char(',') + sql.mid(form.nachSelect),
                             parameter);
            z->versatz = 1;
        } catch (const Fehler&) {
            // A table without row key (WITHOUT ROWID): read-only.
        }
    }
    if (!z->anweisung)
        z->neueAnweisung(sql, parameter);
    z->spaltenLesen();
    // Updatable when the row key is that of the table in FROM (a view's is Null, from no
    // table) and every field is one of its fields.
    if (z->versatz == 1) {
        QString tabelle = text(sqlite3_column_table_name(z->anweisung, 0));
        if (QString::compare(tabelle, form.tabelle, Qt::CaseInsensitive) != 0)
            tabelle.clear();
        for (const Spalte& spalte : z->spalten)
            if (spalte.tabelle != tabelle)
                tabelle.clear();
        z->tabelleFestlegen(tabelle);
    }
    z->starten();
    return Datensatzgruppe(std::move(z));
}

Datensatzgruppe Datensatzgruppe::TabelleÖffnen(Datenbankverbindung& datenbank, const QString& name)
{
    auto z = std::make_unique<Zustand>();
    z->db = &datenbank;
    datenbank.Anmelden(z.get());
    const QString tabelle = datenbank.Tabellenname(name);
    z->tabellenModus = true;
    z->versatz = 1;
    // Prepared for the field names; it runs only when a row is asked for.
    z->neueAnweisung(QStringLiteral("SELECT %1, * FROM %2").arg(zeilenSpalte, Bezeichner(tabelle)),
                     {});
    z->spaltenLesen();
    z->tabelleFestlegen(tabelle);
    return Datensatzgruppe(std::move(z));
}

void Datensatzgruppe::Einfrieren(Zustand& z)
{
    if (!z.strom || !z.gestartet)
        return;
    const int position = z.position;
    const bool ende = z.ende;
    sqlite3_reset(z.anweisung);
    // Nothing has changed since the statement started, so it yields the same rows again.
    const int spalten = sqlite3_column_count(z.anweisung);
    std::vector<std::vector<QVariant>> zeilen;
    while (z.schritt() == SQLITE_ROW) {
        std::vector<QVariant> zeile(spalten);
        for (int i = 0; i < spalten; ++i)
            zeile[i] = Feldwerte::Lesen(z.anweisung, i);
        zeilen.push_back(std::move(zeile));
    }
    z.anweisungFreigeben();
    z.zeilen = std::move(zeilen);
    z.position = ende ? z.zeilenAnzahl() : position;
}

void Datensatzgruppe::Abtrennen(Zustand& z)
{
    sqlite3_finalize(z.anweisung);
    z.anweisung = nullptr;
    z.db = nullptr;
}

bool Datensatzgruppe::Anfang() const
{
    d->starten();
    return d->position < 0 || d->leer();
}

bool Datensatzgruppe::Ende() const
{
    d->starten();
    return d->amEnde();
}

void Datensatzgruppe::ZumErsten()
{
    Zustand& z = *d;
    z.offenPrüfen();
    z.modus = Modus::Keiner;
    z.gelöscht = false;
    if (!z.strom) {
        z.position = 0;
        return;
    }
    if (z.gestartet && z.position != 0) {
        sqlite3_reset(z.anweisung);
        z.gestartet = false;
    }
    z.starten();
}

void Datensatzgruppe::ZumNächsten()
{
    Zustand& z = *d;
    z.starten();
    // The row after a deleted one is already in its place, or the end when it was the last.
    if (!z.gelöscht && z.amEnde())
        throw Fehler(Fehlernummer::KeinAktuellerDatensatz);
    z.modus = Modus::Keiner;
    if (std::exchange(z.gelöscht, false))
        return;
    ++z.position;
    if (z.strom)
        z.ende = z.schritt() == SQLITE_DONE;
}

void Datensatzgruppe::ZumVorherigen()
{
    Zustand& z = *d;
    z.starten();
    Einfrieren(z);
    if (z.position < 0)
        throw Fehler(Fehlernummer::KeinAktuellerDatensatz);
    z.modus = Modus::Keiner;
    z.gelöscht = false;
    --z.position;
}

void Datensatzgruppe::ZumLetzten()
{
    Zustand& z = *d;
    z.starten();
    Einfrieren(z);
    if (z.zeilen.empty())
        throw Fehler(Fehlernummer::KeinAktuellerDatensatz);
    z.modus = Modus::Keiner;
    z.gelöscht = false;
    z.position = z.zeilenAnzahl() - 1;
}

int Datensatzgruppe::Anzahl()
{
    d->starten();
    Einfrieren(*d);
    return d->zeilenAnzahl();
}

int Datensatzgruppe::Position() const
{
    d->starten();
    if (d->gelöscht || d->position < 0 || d->amEnde())
        return -1;
    return d->position;
}

QStringList Datensatzgruppe::Feldnamen() const
{
    d->offenPrüfen();
    QStringList namen;
    for (const Spalte& spalte : d->spalten)
        namen.append(spalte.name);
    return namen;
}

QVariant Datensatzgruppe::Wert(const QString& feld) const
{
    return Wert(d->feldindex(feld));
}

QVariant Datensatzgruppe::Wert(const char* feld) const
{
    Zustand& z = *d;
    if (z.direkt()) {
        const int feldindex = z.feldindex(feld);
        return Feldwerte::Lesen(z.anweisung, feldindex + z.versatz, z.spalten[feldindex].typ);
    }
    return Wert(z.feldindex(feld));
}

qint64 Datensatzgruppe::Zahl(const char* feld) const
{
    Zustand& z = *d;
    if (z.direkt()) {
        const int feldindex = z.feldindex(feld);
        sqlite3_value* wert = sqlite3_column_value(z.anweisung, feldindex + z.versatz);
        if (Feldwerte::Ganzzahlig(z.spalten[feldindex].typ) &&
            sqlite3_value_type(wert) == SQLITE_INTEGER)
            return sqlite3_value_int64(wert);
    }
    return Wert(feld).toLongLong();
}

QVariant Datensatzgruppe::Wert(int feldindex) const
{
    Zustand& z = *d;
    // The common case first: reading the current row straight from SQLite.
    if (z.direkt() && feldindex >= 0 && feldindex < static_cast<int>(z.spalten.size()))
        return Feldwerte::Lesen(z.anweisung, feldindex + z.versatz, z.spalten[feldindex].typ);
    z.offenPrüfen();
    if (feldindex < 0 || feldindex >= static_cast<int>(z.spalten.size()))
        throw Fehler(
            Fehlernummer::FeldNichtGefunden,
            QStringLiteral("Das Feld %1 ist nicht in der Datensatzgruppe.").arg(feldindex));
    const Feldtyp typ = z.spalten[feldindex].typ;
    if (z.modus != Modus::Keiner && z.gesetzt[feldindex])
        return Feldwerte::Umwandeln(Feldwerte::Rohwert(z.puffer[feldindex]), typ);
    if (z.modus == Modus::Neu)
        return {};
    z.aktuelleZeilePrüfen();
    return Feldwerte::Umwandeln(z.gespeichert(feldindex + z.versatz), typ);
}

void Datensatzgruppe::Setzen(const QString& feld, const QVariant& wert)
{
    d->setzen(d->feldindex(feld), wert);
}

void Datensatzgruppe::Setzen(const char* feld, const QVariant& wert)
{
    d->setzen(d->feldindex(feld), wert);
}

void Datensatzgruppe::Hinzufügen()
{
    d->beschreibbarPrüfen();
    d->modus = Modus::Neu;
    d->gesetzt.assign(d->spalten.size(), false);
}

void Datensatzgruppe::Bearbeiten()
{
    d->beschreibbarPrüfen();
    d->aktuelleZeilePrüfen();
    d->modus = Modus::Bearbeiten;
    d->gesetzt.assign(d->spalten.size(), false);
}

void Datensatzgruppe::Speichern()
{
    Zustand& z = *d;
    z.offenPrüfen();
    if (z.modus == Modus::Keiner)
        throw Fehler(Fehlernummer::AktualisierenOhneBearbeiten,
                     QStringLiteral("Speichern ohne Hinzufügen oder Bearbeiten."));
    if (z.modus == Modus::Neu) {
        // Rows added one after another mostly set the same fields.
        if (z.einfügen.isEmpty() || z.eingefügt != z.gesetzt) {
            const QStringList felder = gesetzteFelder(z.spalten, z.gesetzt);
            z.einfügen =
                felder.isEmpty()
                    ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Bezeichner(z.tabelle))
                    : QStringLiteral("INSERT INTO %1 (%2) VALUES (?%3)")
                          .arg(Bezeichner(z.tabelle), felder.join(QLatin1Char(',')),
                               QStringLiteral(",?").repeated(felder.size() - 1));
            z.eingefügt = z.gesetzt;
        }
        // Bound straight from the buffer: the statement has a parameter per field set.
        Anweisung einfügen(*z.db, z.einfügen);
        int parameter = 0;
        for (size_t i = 0; i < z.spalten.size(); ++i)
            if (z.gesetzt[i])
                Feldwerte::Binden(einfügen.Handle(), ++parameter, z.puffer[i]);
        z.db->VorÄnderung();
        while (einfügen.Schritt()) {
        }
        z.zuletztGeändert = z.db->LetzteEingefügteID();
        z.modus = Modus::Keiner;
        z.db->NachÄnderung();
        return;
    }
    QVariantList werte;
    for (size_t i = 0; i < z.spalten.size(); ++i)
        if (z.gesetzt[i])
            werte.append(z.puffer[i]);
    const qint64 schlüssel = z.gespeichert(0).toLongLong();
    if (!werte.isEmpty()) {
        werte.append(schlüssel);
        const QStringList felder = gesetzteFelder(z.spalten, z.gesetzt);
        Anweisung ändern(*z.db, QStringLiteral("UPDATE %1 SET %2=? WHERE _rowid_=? RETURNING %3")
                                    .arg(Bezeichner(z.tabelle), felder.join(QStringLiteral("=?,")),
                                         felder.join(QLatin1Char(','))));
        ändern.Binden(werte);
        z.db->VorÄnderung();
        if (!ändern.Schritt())
            throw Fehler(Fehlernummer::DatensatzGelöscht);
        // The recordset is in memory now; its row shows the values as the table holds them.
        int spalte = 0;
        for (size_t i = 0; i < z.spalten.size(); ++i)
            if (z.gesetzt[i])
                z.zeilen[z.position][i + z.versatz] = Feldwerte::Lesen(ändern.Handle(), spalte++);
        while (ändern.Schritt()) {
        }
    }
    z.zuletztGeändert = schlüssel;
    z.modus = Modus::Keiner;
    z.db->NachÄnderung();
}

void Datensatzgruppe::Verwerfen()
{
    d->offenPrüfen();
    d->modus = Modus::Keiner;
}

void Datensatzgruppe::Löschen()
{
    Zustand& z = *d;
    z.beschreibbarPrüfen();
    z.aktuelleZeilePrüfen();
    z.modus = Modus::Keiner;
    const qint64 schlüssel = z.gespeichert(0).toLongLong();
    z.db->Ausführen(QStringLiteral("DELETE FROM %1 WHERE _rowid_=?").arg(Bezeichner(z.tabelle)),
                    {schlüssel});
    z.zeilen.erase(z.zeilen.begin() + z.position);
    z.gelöscht = true;
}

qint64 Datensatzgruppe::ZuletztGeändert() const
{
    return d->zuletztGeändert;
}

void Datensatzgruppe::IndexSetzen(const QString& index)
{
    Zustand& z = *d;
    z.offenPrüfen();
    if (!z.tabellenModus)
        throw Fehler(Fehlernummer::NichtUnterstützt,
                     QStringLiteral("Nur eine Tabelle hat Indizes."));
    auto felder =
        z.db->Abfrage(QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"),
                      {Datenbankverbindung::Indexname(z.tabelle, index)});
    QStringList namen;
    for (; !felder.Ende(); felder.ZumNächsten())
        namen.append(Bezeichner(felder.Wert(0).toString()));
    if (namen.isEmpty())
        throw Fehler(Fehlernummer::KeinIndex,
                     QStringLiteral("'%1' ist kein Index der Tabelle '%2'.").arg(index, z.tabelle));
    z.indexFelder = namen;
    z.neueAnweisung(QStringLiteral("SELECT %1, * FROM %2 ORDER BY %3, _rowid_")
                        .arg(zeilenSpalte, Bezeichner(z.tabelle), namen.join(QLatin1Char(','))),
                    {});
}

void Datensatzgruppe::Suchen(const QVariantList& werte)
{
    Zustand& z = *d;
    z.offenPrüfen();
    if (z.indexFelder.isEmpty())
        throw Fehler(Fehlernummer::KeinAktuellerIndex);
    if (werte.isEmpty() || werte.size() > z.indexFelder.size())
        throw Fehler(Fehlernummer::ZuWenigParameter,
                     QStringLiteral("Der Index hat %1 Felder.").arg(z.indexFelder.size()));
    const QStringList gleich = z.indexFelder.mid(0, werte.size());
    z.neueAnweisung(QStringLiteral("SELECT %1, * FROM %2 WHERE %3=? ORDER BY %4, _rowid_")
                        .arg(zeilenSpalte, Bezeichner(z.tabelle),
                             gleich.join(QStringLiteral("=? AND ")),
                             z.indexFelder.join(QLatin1Char(','))),
                    werte);
    z.starten();
    z.keinTreffer = z.ende;
}

bool Datensatzgruppe::KeinTreffer() const
{
    return d->keinTreffer;
}

void Datensatzgruppe::Schließen()
{
    Zustand& z = *d;
    if (!z.db)
        return;
    z.anweisungFreigeben();
    z.db->Abmelden(&z);
    z.db = nullptr;
}
