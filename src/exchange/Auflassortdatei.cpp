/*
 * Exchanges the release sites in the table Orte with a text file of fixed columns, in both
 * directions. One record description serves the writing of lines and the checking of lines read,
 * so export and import agree on the layout. The import matches each line to a site by name and
 * place, then adds the site, updates it or leaves it alone; sites that the file does not mention
 * stay in the table. `ImportA` wraps this with the file choice, the closing message and the call
 * of `Schlagvermessung`.
 */
#include "Auflassortdatei.h"

#include "Austauschlauf.h"
#include "Bedienzeichen.h"
#include "Datenbankverbindung.h"
#include "Fehlerfalle.h"
#include "Koordinaten.h"
#include "MsgBox.h"
#include "RundenGerade.h"
#include "Satzbeschreibung.h"
#include "Schlagvermessung.h"
#include "Texthelfer.h"
#include "Vorpruefung.h"

#include <QHash>

namespace {

// Columns count from 1 and include both ends, so the name takes 20 characters. Columns 41 and 51
// belong to no field: the description below fills them with a blank.
constexpr Feld Name{1, 20};
constexpr Feld Platz{21, 40};
constexpr Feld Länge{42, 50}; // eight digits, a blank or the minus sign of a western one before
                              // them
constexpr Feld Breite{52, 59};
constexpr Feld VID{60, 63};

// A site line, columns of the line trimmed of blanks at both ends: 63 characters, or 59 in the
// older form without the federation site number. A line of any other length is one the reader
// reports itself ("Falsche Satzlänge!").
const Satzbeschreibung& Ortsbeschreibung()
{
    static const Satzbeschreibung ort = [] {
        Satzfeld länge = Zahlfeld(Länge, Feldinhalt::ZahlMitVorzeichen);
        // The field is nine columns wide, 42 to 50, but holds at most eight digits, as one column
        // is kept for the sign.
        länge.stellen = Länge.Stellen() - 1;
        return Satzbeschreibung{Textfeld(Name, Zeichensatz::Ansi, Schreibweise::Ausgerichtet),
                                Textfeld(Platz, Zeichensatz::Ansi, Schreibweise::Ausgerichtet),
                                Festfeld({Platz.bis + 1, Länge.von - 1}, " "),
                                länge,
                                Festfeld({Länge.bis + 1, Breite.von - 1}, " "),
                                Zahlfeld(Breite, Feldinhalt::Zahl, true),
                                Inhaltsfeld(VID, Feldinhalt::Zahl, Schreibweise::Endziffern)};
    }();
    return ort;
}

const Satzbeschreibung* Beschreibung(QByteArrayView)
{
    // All lines have the same layout, so the line passed in is not looked at.
    return &Ortsbeschreibung();
}

QString Filter()
{
    // The pattern admits names made of an "a" and five more characters, with any extension.
    return Austauschfilter(QStringLiteral("Auflaßortdaten"), QStringLiteral("a?????.*"));
}

Satz Ortssatz(const Datensatzgruppe& ort)
{
    return Ortsbeschreibung().Schreiben({{Name, ort.Wert("Name")},
                                         {Platz, ort.Wert("Platz")},
                                         {Länge, ort.Wert("Länge")},
                                         {Breite, ort.Wert("Breite")},
                                         {VID, ort.Wert("VID")}});
}

// The sites by name and place, read once: looking each line up in the table would read the
// whole table per line. The file cannot carry blanks around a name or place, nor tell Null
// from empty; the old engine compared without regard to case. The first site of a name and
// place is the one found, as the table delivers them; sites added by the file join it.
class Ortsbestand
{
public:
    explicit Ortsbestand(Datenbankverbindung& db) : m_db(db)
    {
        Datensatzgruppe orte = db.Abfrage(
            QStringLiteral("SELECT ID, Name, Platz, Länge, Breite, VID FROM Orte ORDER BY ID"));
        for (; !orte.Ende(); orte.ZumNächsten())
            m_orte.insert(
                Schlüssel(orte.Wert("Name").toString().trimmed(),
                          orte.Wert("Platz").toString().trimmed()),
                {orte.Zahl("ID"), orte.Zahl("Länge"), orte.Zahl("Breite"), orte.Zahl("VID")});
    }

    // One site line: added, updated where it differs, or left alone.
    void Übernehmen(QByteArrayView zeile, Ortszählung& zählung)
    {
        const QString name = Eingabetext(Spaltentext(zeile, Name.von, Name.bis));
        const QString platz = Eingabetext(Spaltentext(zeile, Platz.von, Platz.bis));
        const qint32 länge = AlsLong(Zahlwert(zeile, Länge));
        const qint32 breite = AlsLong(Zahlwert(zeile, Breite));
        // A line of 63 characters carries the site number, the older one of 59 does not. For the
        // older form `vid` is 0 merely as a placeholder and is not written to the table.
        const bool mitVID = zeile.size() == VID.bis;
        const qint32 vid = mitVID ? AlsLong(Zahlwert(zeile, VID)) : 0;
        // Rejected coordinates drop this line only: table, `m_orte` and counters stay unchanged,
        // and the import goes on with the next line.
        if (!KoordinatenPruefen(länge, breite, QStringLiteral("Ort: ") + name + QLatin1Char('\n')))
            return;
        const QString schlüssel = Schlüssel(name, platz);
        const auto ort = m_orte.find(schlüssel);
        if (ort == m_orte.end()) {
            // Without a number in the line the VID column is left out of the statement, so the
            // table's own default applies and no 0 is stored.
            if (mitVID)
                m_db.Ausführen(QStringLiteral("INSERT INTO Orte (Name,Platz,Länge,Breite,VID) "
                                              "VALUES (?,?,?,?,?)"),
                               {name, platz, länge, breite, vid});
            else
                m_db.Ausführen(
                    QStringLiteral("INSERT INTO Orte (Name,Platz,Länge,Breite) VALUES (?,?,?,?)"),
                    {name, platz, länge, breite});
            // The ID has to be fetched right after the INSERT, before another one replaces it.
            // With the new site entered here, a second line for the same name and place updates it
            // and does not add it twice.
            m_orte.insert(schlüssel, {m_db.LetzteEingefügteID(), länge, breite, vid});
            ++zählung.neu;
            return;
        }
        // The number counts only if the line has one. If a site is stored with number 12 and an
        // older line brings the same coordinates, nothing is written and nothing is counted.
        if (ort->länge == länge && ort->breite == breite && (!mitVID || ort->vid == vid))
            return;
        // The entry in memory follows the table, so that a later line for the same site is
        // compared with the new values.
        ort->länge = länge;
        ort->breite = breite;
        if (mitVID) {
            ort->vid = vid;
            m_db.Ausführen(QStringLiteral("UPDATE Orte SET Länge=?, Breite=?, VID=? WHERE ID=?"),
                           {länge, breite, vid, ort->id});
        } else {
            m_db.Ausführen(QStringLiteral("UPDATE Orte SET Länge=?, Breite=? WHERE ID=?"),
                           {länge, breite, ort->id});
        }
        // Counts updates, not sites: two lines that each change the same site add 2.
        ++zählung.geändert;
    }

private:
    struct Ort
    {
        qint64 id;
        qint64 länge;
        qint64 breite;
        qint64 vid; // an empty one as 0
    };

    static QString Schlüssel(const QString& name, const QString& platz)
    {
        // The zero character keeps the two parts apart. Without it, name "ab" with place "c" and
        // name "a" with place "bc" would give the same key. Lower case makes the match ignore
        // capitals.
        return name.toLower() + QChar(0) + platz.toLower();
    }

    // Only a reference, so the connection must outlive this object.
    Datenbankverbindung& m_db;
    QHash<QString, Ort> m_orte;
};

Ortszählung OrteEinlesen(Datenbankverbindung& db, const Importdatei& datei)
{
    const auto& zeilen = datei.zeilen.zeilen;
    Lesefortschritt fortschritt(QStringLiteral("Datei ") + datei.name +
                                    QStringLiteral(" wird übernommen..."),
                                zeilen.size());
    Sanduhr sanduhr;
    Ortsbestand bestand(db);
    Ortszählung zählung;
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        // Trimmed first, because the permitted lengths of 63 and 59 apply to the trimmed line.
        const QByteArray zeile = Getrimmt(zeilen[i]);
        // Reported before the check, so that lines of the wrong form move the progress on too.
        fortschritt.Zeile(i + 1);
        if (!Ortsbeschreibung().Form(zeile)) {
            MsgBox(QStringLiteral("Falsche Satzlänge!"), vbExclamation);
            // A bad line costs one message and is skipped; the lines after it are still taken
            // over.
            continue;
        }
        bestand.Übernehmen(zeile, zählung);
    }
    return zählung;
}

} // namespace

const Dateiart& Auflaßortdatei()
{
    // `andereLänge` goes with the length message in `OrteEinlesen`: a line of another length is
    // reported there, one by one.
    static const Dateiart art{
        .bezeichnung = QStringLiteral("Auflaßortdatei"),
        .istSatz = [](const QByteArray& zeile) { return Ortsbeschreibung().Form(zeile); },
        .lesarten = JeZeile(Beschreibung),
        .andereLänge = true};
    return art;
}

void ExportA(Datenbankverbindung& db)
{
    MitFehlerfalle(QStringLiteral("ExportA"), [&db] {
        const QString pfad = ExportdateiWählen(QStringLiteral("Auflaßortdatei speichern unter"),
                                               Austauschname(db, u'A'), Filter());
        // An empty path means that no file was chosen; nothing has been opened at this point.
        if (pfad.isEmpty())
            return;
        Sanduhr sanduhr;
        Exportdatei datei(QStringLiteral("Auflaßortdaten werden geschrieben..."));
        datei.Öffnen(pfad);
        Datensatzgruppe orte = db.Abfrage(
            QStringLiteral("SELECT Name, Platz, Länge, Breite, VID FROM Orte ORDER BY ID"));
        // The total is needed before the loop, for the progress display.
        const int anzahl = orte.Anzahl();
        if (anzahl == 0) {
            // The wait cursor is given back before the message box waits for the user. The loop
            // below then has nothing to do, and the file is closed without a site line.
            sanduhr.Freigeben();
            MsgBox(QStringLiteral("Keine Auflaßorte gefunden!"), vbExclamation);
        }
        for (int k = 1; !orte.Ende(); orte.ZumNächsten(), ++k) {
            datei.Schritt(k, anzahl);
            datei.Schreiben(Ortssatz(orte));
        }
        datei.Schließen();
    });
}

std::optional<Ortszählung> AuflaßortdateiEinlesen(Datenbankverbindung& db, const QString& pfad)
{
    const auto datei = ImportdateiLesen(
        pfad, Auflaßortdatei(),
        QStringLiteral("Datei ist keine gültige Auflasortdatei oder sie ist leer!\n"
                       "Prüfen Sie evtl. mit einem Editor-Programm das Format dieser Datei. "));
    if (!datei)
        return std::nullopt;
    // Lives outside the lambda because `Importieren` returns only success or failure. It is
    // assigned once `OrteEinlesen` has finished, and it is passed on only when the whole run
    // succeeded.
    Ortszählung zählung;
    if (!Importieren(db, QStringLiteral("ImportA"), [&] { zählung = OrteEinlesen(db, *datei); }))
        return std::nullopt;
    return zählung;
}

bool ImportA(Datenbankverbindung& db)
{
    const QString pfad = ImportdateiWählen(QStringLiteral("Auflasorte importieren"), Filter());
    if (pfad.isEmpty())
        return false;
    const auto zählung = AuflaßortdateiEinlesen(db, pfad);
    // The result is false when no file was chosen and when the import failed. A file that changes
    // nothing still counts as a success.
    if (!zählung)
        return false;
    MsgBox(QStringLiteral("Import der Auflasortdaten wurde abgeschlossen.\nNeu angelegt: %1\n"
                          "Koordinaten aktualisiert bei: %2")
               .arg(zählung->neu)
               .arg(zählung->geändert),
           vbInformation);
    // Runs after each successful import, even when both counts are 0, and only once the message
    // above has been closed.
    Schlagvermessung(db);
    return true;
}
