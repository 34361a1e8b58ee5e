/*
 * Checks the typed data of a release site and writes it to the table Orte. OrtPrüfen is meant to
 * run first, since OrtSpeichern converts the texts without checking them again. Both writing
 * functions convert number and coordinates through the same helpers, so a site saved by one is
 * found by the other.
 */
#include "Ortsangaben.h"

#include "Datenbankverbindung.h"
#include "Fehler.h"
#include "Fehlernummern.h"
#include "Koordinateneingabe.h"
#include "Texthelfer.h"

namespace {

// The longitude as stored: the box value times ten, negative for the sign "-".
qint32 GespeicherteLänge(const Ortseingabe& eingabe)
{
    const qint32 wert = Koordinatenwert(eingabe.länge);
    return eingabe.vorzeichen == QLatin1String("-") ? -wert : wert;
}

// An empty or non-numeric text gives 0, because toInt returns 0 when it fails.
int Verbandsnummer(const Ortseingabe& eingabe)
{
    return eingabe.verbandsnummer.trimmed().toInt();
}

} // namespace

std::optional<Ortsprüfung> OrtPrüfen(const Ortseingabe& eingabe)
{
    if (eingabe.name.trimmed().isEmpty())
        return Ortsprüfung{Ortsfeld::Ortsname,
                           QStringLiteral("Name des Ortes darf nicht leer sein !")};
    if (const auto box = KoordinatenfelderPrüfen(eingabe.länge, eingabe.breite))
        return Ortsprüfung{*box == Koordinatenbox::Länge ? Ortsfeld::Länge : Ortsfeld::Breite, {}};
    return std::nullopt;
}

qint64 OrtSpeichern(Datenbankverbindung& db, std::optional<qint32> id, const Ortseingabe& eingabe)
{
    // The order follows the placeholders of both statements below; the UPDATE only appends the ID
    // for its WHERE.
    const QVariantList werte{Eingabetext(eingabe.name, true), Eingabetext(eingabe.platz, true),
                             Verbandsnummer(eingabe), GespeicherteLänge(eingabe),
                             Koordinatenwert(eingabe.breite)};
    if (!id) {
        db.Ausführen(QStringLiteral("INSERT INTO Orte (Name, Platz, VID, Länge, Breite) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                     werte);
        return db.LetzteEingefügteID();
    }
    // No row changed means that the site no longer exists.
    if (db.Ausführen(
            QStringLiteral("UPDATE Orte SET Name=?, Platz=?, VID=?, Länge=?, Breite=? WHERE ID=?"),
            werte + QVariantList{*id}) == 0)
        throw Fehler(Fehlernummer::KeinAktuellerDatensatz);
    return *id;
}

bool MitVerbandsnummer(const Ortseingabe& eingabe)
{
    const QString nummer = eingabe.verbandsnummer.trimmed();
    return !nummer.isEmpty() && nummer != QLatin1String("0");
}

// The row is found by its coordinates, so the longitude must carry its sign exactly as
// OrtSpeichern stores it.
void VerbandsnummerÜbertragen(Datenbankverbindung& db, const Ortseingabe& eingabe)
{
    db.Ausführen(
        QStringLiteral("UPDATE Orte SET VID=? WHERE Länge=? AND Breite=?"),
        {Verbandsnummer(eingabe), GespeicherteLänge(eingabe), Koordinatenwert(eingabe.breite)});
}
