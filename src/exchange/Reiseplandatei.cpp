#include "Reiseplandatei.h"

#include "Austauschlauf.h"
#include "Bedienzeichen.h"
#include "Datenbankverbindung.h"
#include "Fehler.h"
#include "Fehlerfalle.h"
#include "Koordinaten.h"
#include "MsgBox.h"
#include "Reiseplan.h"
#include "RundenGerade.h"
#include "Satzbeschreibung.h"
#include "Texthelfer.h"
#include "Vorpruefung.h"
#include "Wanduhr.h"

namespace {

Satz Flugsatz(const Datensatzgruppe& flug)
{
    Satz satz;
    satz.Text(TextAusrichten(flug.Wert("Nummer"), 2))
        .Text(TextAusrichten(flug.Wert("Name"), 20))
        .Datum(flug.Wert("Auflaß"), u"ddmmyy")
        .Datum(flug.Wert("Auflaß"), u"hhnn")
        .Text(TextAusrichten(flug.Wert("Tage"), 1))
        .Text(TextAusrichten(flug.Wert("Art"), 1))
        .Text(TextAusrichten(flug.Wert("Medaille"), 1))
        .Zahl(flug.Wert("Länge"), 8)
        .Zahl(flug.Wert("Breite"), 8);
    return satz;
}

constexpr Feld Nummer{1, 2};
constexpr Feld Name{3, 22};
constexpr Feld Tag{23, 24};
constexpr Feld Monat{25, 26};
constexpr Feld Jahr{27, 28};
constexpr Feld Stunde{29, 30};
constexpr Feld Minute{31, 32};
constexpr Feld Tage{33, 33};
constexpr Feld Art{34, 34};
constexpr Feld Medaille{35, 35};
// The writer's mask does not cut: a western longitude takes nine columns with its sign and moves
// the latitude one to the right.
constexpr Feld Länge{36, 43, true};
constexpr Feld Breite{44, 51};

// A race line, columns of the line trimmed of blanks at both ends: 51 characters, 52 with a
// western longitude. The number, days, type and medal class may be blank.
const Satzbeschreibung* Beschreibung(QByteArrayView)
{
    constexpr auto ziffern = Feldinhalt::Ziffern;
    static const Satzbeschreibung flug{Inhaltsfeld(Nummer, Feldinhalt::Zahl),
                                       Textfeld(Name, Zeichensatz::Ansi),
                                       Inhaltsfeld(Tag, ziffern),
                                       Inhaltsfeld(Monat, ziffern),
                                       Inhaltsfeld(Jahr, ziffern),
                                       Inhaltsfeld(Stunde, ziffern),
                                       Inhaltsfeld(Minute, ziffern),
                                       Inhaltsfeld(Tage, Feldinhalt::Zahl),
                                       Inhaltsfeld(Art, Feldinhalt::Zahl),
                                       Inhaltsfeld(Medaille, Feldinhalt::Zahl),
                                       Inhaltsfeld(Länge, ziffern),
                                       Inhaltsfeld(Breite, ziffern)};
    return &flug;
}

[[noreturn]] void Unlesbar()
{
    throw Fehler(Fehlernummer::TypenUnverträglich);
}

// A two-digit date or time field; a blank one cannot be read.
int Zweistellig(const QByteArray& zeile, const Feld& feld)
{
    if (Getrimmt(Spalten(zeile, feld.von, feld.bis)).isEmpty())
        Unlesbar();
    return static_cast<int>(Zahlwert(zeile, feld));
}

// The release from its five fields, the year 20yy; 31.04. and hour 25 cannot be read. All
// zeros are a race without a release date, as the export writes one.
QDateTime Auflaß(const QByteArray& zeile)
{
    if (Spalten(zeile, Tag.von, Minute.bis) == QByteArray(Minute.bis - Tag.von + 1, '0'))
        return {};
    const QDate datum(2000 + Zweistellig(zeile, Jahr), Zweistellig(zeile, Monat),
                      Zweistellig(zeile, Tag));
    const QTime zeit(Zweistellig(zeile, Stunde), Zweistellig(zeile, Minute));
    if (!datum.isValid() || !zeit.isValid())
        Unlesbar();
    return Wanduhr::Wert(QDateTime(datum, zeit));
}

// The site of a race line: found by name and coordinates, or created with an empty place
// (coordinates that fail the check: a place of one blank).
qint32 Ort(Datenbankverbindung& db, const QByteArray& zeile)
{
    const QString name = Eingabetext(Spaltentext(zeile, Name.von, Name.bis));
    const qint32 länge = AlsLong(Zahlwert(zeile, NachVorzeichen(zeile, Länge, Länge)));
    const qint32 breite = AlsLong(Zahlwert(zeile, NachVorzeichen(zeile, Länge, Breite)));
    const bool geprüft =
        KoordinatenPruefen(länge, breite, QStringLiteral("Ort: ") + name + QLatin1Char('\n'));
    const QVariant id = db.Einzelwert(
        QStringLiteral("SELECT ID FROM Orte WHERE Name=? AND Breite=? AND Länge=? ORDER BY ID"),
        {name, breite, länge});
    if (!id.isNull())
        return id.toInt();
    db.Ausführen(QStringLiteral("INSERT INTO Orte (Name,Länge,Breite,Platz) VALUES (?,?,?,?)"),
                 {name, länge, breite, geprüft ? QStringLiteral("") : QStringLiteral(" ")});
    return static_cast<qint32>(db.LetzteEingefügteID());
}

// Every race goes with its flight data, clock sets and stakes, and so do such rows left under
// the number of a race that no longer exists: next season's race of that number would inherit
// them.
void ReiseplanLöschen(Datenbankverbindung& db)
{
    Datensatzgruppe nummern = db.Abfrage(QStringLiteral(
        "SELECT Nummer FROM Flüge UNION SELECT Flugnummer FROM Taubenflugdaten "
        "UNION SELECT Flugnummer FROM Züchterflugdaten UNION SELECT Flugnummer FROM Uhren "
        "UNION SELECT Flugnummer FROM Geldsätze"));
    for (; !nummern.Ende(); nummern.ZumNächsten())
        Reiseplan::FlugLöschen(db, static_cast<qint32>(nummern.Zahl("Nummer")));
}

void FlügeEinlesen(Datenbankverbindung& db, const Importdatei& datei)
{
    ReiseplanLöschen(db);
    const auto& zeilen = datei.zeilen.zeilen;
    Lesefortschritt fortschritt(QStringLiteral("Datei ") + datei.name +
                                    QStringLiteral(" wird übernommen..."),
                                zeilen.size());
    Sanduhr sanduhr;
    // Every line is a race of its full length (52 with a western longitude) or empty: the check
    // before the import refused any other.
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        const QByteArray zeile = Getrimmt(zeilen[i]);
        fortschritt.Zeile(i + 1);
        if (zeile.isEmpty()) {
            MsgBox(QStringLiteral("Falsche Satzlänge!"), vbExclamation);
            continue;
        }
        Reiseplan::Flug flug;
        flug.nummer = static_cast<int>(Zahlwert(zeile, Nummer));
        flug.ortID = Ort(db, zeile);
        flug.auflaß = Auflaß(zeile);
        // A blank days, type or medal character reads as 0.
        flug.tage = static_cast<int>(Zahlwert(zeile, Tage));
        flug.art = static_cast<int>(Zahlwert(zeile, Art));
        flug.medaille = static_cast<int>(Zahlwert(zeile, Medaille));
        Reiseplan::Speichern(db, flug, std::nullopt);
    }
}

} // namespace

const Dateiart& Reiseplandatei()
{
    static const Dateiart art{
        QStringLiteral("Reiseplandatei"),
        [](const QByteArray& zeile) {
            return zeile.size() == NachVorzeichen(zeile, Länge, Breite).bis;
        },
        // A western line cut by a character would pass for a whole one with a wrong latitude.
        [](QByteArrayView zeile) {
            return zeile.size() < NachVorzeichen(zeile, Länge, Breite).bis;
        },
        Beschreibung, true, true};
    return art;
}

void ExportR(Datenbankverbindung& db)
{
    MitFehlerfalle(QStringLiteral("ExportR"), [&db] {
        const QString pfad = ExportdateiWählen(
            QStringLiteral("Reiseplandatei speichern unter"), Austauschname(db, u'R'),
            Austauschfilter(QStringLiteral("Reiseplandaten"), QStringLiteral("r?????.*")));
        if (pfad.isEmpty())
            return;
        Sanduhr sanduhr;
        Exportdatei datei(QStringLiteral("Reiseplan wird geschrieben..."));
        datei.Öffnen(pfad);
        Datensatzgruppe flüge = db.Abfrage(
            QStringLiteral("SELECT Nummer, Name, Auflaß, Tage, Art, Medaille, Länge, Breite "
                           "FROM Flüge INNER JOIN Orte ON Flüge.OrtID = Orte.ID ORDER BY Nummer"));
        const int anzahl = flüge.Anzahl();
        if (anzahl == 0) {
            sanduhr.Freigeben();
            MsgBox(QStringLiteral("Keinen Reiseplan angelegt!"), vbExclamation);
        }
        for (int k = 1; !flüge.Ende(); flüge.ZumNächsten(), ++k) {
            datei.Schritt(k, anzahl);
            datei.Schreiben(Flugsatz(flüge));
        }
        datei.Schließen();
    });
}

bool ImportR(Datenbankverbindung& db)
{
    const auto datei = ImportdateiÖffnen(
        QStringLiteral("Reiseplan importieren"),
        Austauschfilter(QStringLiteral("Reiseplandatei"), QStringLiteral("r?????.*")),
        Reiseplandatei(),
        QStringLiteral("Datei ist keine gültige Reiseplandatei oder sie ist leer!\n"
                       "Prüfen Sie evtl. mit einem Editor-Programm das Format dieser Datei. "));
    if (!datei)
        return false;
    if (MsgBox(QStringLiteral("Wollen Sie wirklich alle Flüge löschen und den Reiseplan "
                              "übernehmen?"),
               vbYesNo | vbQuestion) != vbYes)
        return false;
    if (!Importieren(db, QStringLiteral("ImportR"), [&] { FlügeEinlesen(db, *datei); }))
        return false;
    MsgBox(QStringLiteral("Import des Reiseplans wurde abgeschlossen."), vbInformation);
    return true;
}
