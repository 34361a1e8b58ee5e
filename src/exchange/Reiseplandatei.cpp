#include "Reiseplandatei.h"

#include "Austauschlauf.h"
#include "Bedienzeichen.h"
#include "Datenbankverbindung.h"
#include "Fehlerfalle.h"
#include "Koordinaten.h"
#include "MsgBox.h"
#include "Reiseplan.h"
#include "RundenGerade.h"
#include "Satzbeschreibung.h"
#include "Texthelfer.h"
#include "Vorpruefung.h"

#include <QHash>

namespace {

constexpr Feld Nummer{1, 2};
constexpr Feld Name{3, 22};
constexpr Feld Auflaß{23, 32}; // "ddmmyyhhnn"
constexpr Feld Tage{33, 33};
constexpr Feld Art{34, 34};
constexpr Feld Medaille{35, 35};
// The writer's mask does not cut: a western longitude takes nine columns with its sign and moves
// the latitude one to the right.
constexpr Feld Länge{36, 43, true};
constexpr Feld Breite{44, 51};

// A race line, columns of the line trimmed of blanks at both ends: 51 characters, 52 with a
// western longitude. The number, days, type and medal class may be blank; a release of zeros
// is a race without one. A line of any other length is one the reader reports itself ("Falsche
// Satzlänge!").
const Satzbeschreibung& Flugbeschreibung()
{
    constexpr auto zahl = Feldinhalt::Zahl;
    static const Satzbeschreibung flug{
        Inhaltsfeld(Nummer, zahl, Schreibweise::Ausgerichtet),
        Textfeld(Name, Zeichensatz::Ansi, Schreibweise::Ausgerichtet),
        Datumsfeld(Auflaß, u"ddmmyyhhnn", Feldinhalt::DatumUhrzeit),
        Inhaltsfeld(Tage, zahl, Schreibweise::Ausgerichtet),
        Inhaltsfeld(Art, zahl, Schreibweise::Ausgerichtet),
        Inhaltsfeld(Medaille, zahl, Schreibweise::Ausgerichtet),
        Zahlfeld(Länge, zahl),
        Zahlfeld(Breite, zahl)};
    return flug;
}

const Satzbeschreibung* Beschreibung(QByteArrayView)
{
    return &Flugbeschreibung();
}

Satz Flugsatz(const Datensatzgruppe& flug)
{
    return Flugbeschreibung().Schreiben({{Nummer, flug.Wert("Nummer")},
                                         {Name, flug.Wert("Name")},
                                         {Auflaß, flug.Wert("Auflaß")},
                                         {Tage, flug.Wert("Tage")},
                                         {Art, flug.Wert("Art")},
                                         {Medaille, flug.Wert("Medaille")},
                                         {Länge, flug.Wert("Länge")},
                                         {Breite, flug.Wert("Breite")}});
}

// The same race number in a second race line: the reader would add the race twice.
std::optional<Dateifehler> DoppelteNummer(const QList<QByteArrayView>& zeilen,
                                          const QList<qsizetype>& nummern)
{
    QHash<qint64, qsizetype> erste;
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        if (zeilen[i].isEmpty() || !Flugbeschreibung().Form(zeilen[i]))
            continue;
        const auto nummer = static_cast<qint64>(Zahlwert(zeilen[i], Nummer));
        const auto vorige = erste.constFind(nummer);
        if (vorige == erste.cend()) {
            erste.insert(nummer, i);
            continue;
        }
        return Dateifehler{
            i,
            {Satzfehler::Art::Feld, Nummer,
             QStringLiteral("dieselbe Flugnummer wie Zeile %1").arg(nummern[*vorige])}};
    }
    return std::nullopt;
}

// The release from its field, in 20yy; all zeros are a race without a release date, as the
// export writes one. The check before the import refused any other.
QDateTime Auflaßlesen(QByteArrayView zeile)
{
    return DatumUhrzeit(Spaltenansicht(zeile, Auflaß.von, Auflaß.bis)).value_or(QDateTime());
}

// The site of a race line: found by name and coordinates, or created with an empty place
// (coordinates that fail the check: a place of one blank).
qint32 Ort(Datenbankverbindung& db, QByteArrayView zeile)
{
    const QString name = Eingabetext(Spaltentext(zeile, Name.von, Name.bis));
    const qint32 länge = AlsLong(Zahlwert(zeile, Flugbeschreibung().Lage(zeile, Länge)));
    const qint32 breite = AlsLong(Zahlwert(zeile, Flugbeschreibung().Lage(zeile, Breite)));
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

// Every race goes with all flight data of fanciers and pigeons. The clock sets and stakes stay
// under their race numbers: a fancier's stakes carry over to the new race of that number.
void ReiseplanLöschen(Datenbankverbindung& db)
{
    for (const char* tabelle : {"Flüge", "Taubenflugdaten", "Züchterflugdaten"})
        db.Ausführen(QStringLiteral("DELETE FROM %1").arg(QString::fromUtf8(tabelle)));
}

void FlügeEinlesen(Datenbankverbindung& db, const Importdatei& datei)
{
    ReiseplanLöschen(db);
    const auto& zeilen = datei.zeilen.zeilen;
    Lesefortschritt fortschritt(QStringLiteral("Datei ") + datei.name +
                                    QStringLiteral(" wird übernommen..."),
                                zeilen.size());
    Sanduhr sanduhr;
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        const QByteArray zeile = Getrimmt(zeilen[i]);
        fortschritt.Zeile(i + 1);
        if (!Flugbeschreibung().Form(zeile)) {
            MsgBox(QStringLiteral("Falsche Satzlänge!"), vbExclamation);
            continue;
        }
        Reiseplan::Flug flug;
        flug.nummer = static_cast<int>(Zahlwert(zeile, Nummer));
        flug.ortID = Ort(db, zeile);
        flug.auflaß = Auflaßlesen(zeile);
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
        .bezeichnung = QStringLiteral("Reiseplandatei"),
        .istSatz = [](const QByteArray& zeile) { return Flugbeschreibung().Form(zeile); },
        .lesarten = JeZeile(Beschreibung),
        .andereLänge = true,
        .zusammen = DoppelteNummer};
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
