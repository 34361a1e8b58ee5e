/*
 * Checks what was typed for one pigeon in one race and turns it into the row to store. The checks
 * take the release time, the night window and the fancier's clock numbers from the caller and do
 * not touch the database themselves. Their result is either the first failure or a complete row,
 * which the save then writes in one update. A clock number of 0 means not clocked and runs through
 * the whole flow as a row without arrival.
 */
#include "Taubenflugdaten.h"

#include "Wanduhr.h"

#include "Datenbankverbindung.h"
#include "Datumzeiteingabe.h"
#include "Fehler.h"
#include "FuehrendeZahl.h"

#include <QStringList>

namespace Taubenflugdaten {

namespace {

// The numeric value of a box: its leading number, 0 when empty.
int Zahl(const QString& text)
{
    return static_cast<int>(FührendeZahl(text));
}

Fehlschlag Fehlt(Feld feld, const char* meldung, bool tagAufNull = false)
{
    return {feld, QString::fromUtf8(meldung), tagAufNull};
}

// The arrival on the clocking day `tag` (1 = the release day) at `zeit`.
QDateTime Ankunft(const QDateTime& auflaß, int tag, const QTime& zeit)
{
    // Day 1 adds no days, so day 2 of a release on 10 May falls on 11 May.
    return QDateTime(auflaß.date().addDays(tag - 1), zeit, Qt::UTC);
}

} // namespace

QString Einsatzfeld(int spiel, size_t spalte)
{
    // `spalte` must be below the size of Einsatzspalten, as the index is not checked.
    return QString::fromLatin1(Einsatzspalten[spalte]) + QString::number(spiel + 1);
}

std::variant<Fehlschlag, Zeile> Prüfen(const Eingabe& eingabe, const Rahmen& rahmen)
{
    const int uhr = Zahl(eingabe.uhrnummer);
    const int tag = Zahl(eingabe.konstTag);
    if (tag == 0 && uhr != 0)
        return Fehlt(Feld::KonstTag, "Eingabe des Konstatiertages ist erforderlich!", true);
    if (uhr != 0 && eingabe.zeit.isEmpty())
        return Fehlt(Feld::Zeit, "Zeitangabe ist erforderlich!");
    // An empty box also reads as 0 and so passes the two checks above; only a typed "0" may stand
    // for a pigeon that is not clocked.
    if (eingabe.uhrnummer.isEmpty())
        return Fehlt(Feld::Uhrnummer, "Eingabe der Uhrnummer ist erforderlich!");
    // The window runs over midnight; its bounds themselves are outside it. A pigeon that is
    // not clocked is checked too: the box may still hold a time.
    const std::optional<QTime> zeit = Datumzeiteingabe::ZeitLesen(eingabe.zeit);
    if (zeit && ImNachtfenster(rahmen.nacht, *zeit))
        return Fehlt(Feld::Zeit, "Zeitangabe darf nicht im Neutralzeit-Bereich liegen!");
    if (uhr != 0 && !rahmen.uhren.contains(uhr))
        return Fehlschlag{
            Feld::Uhrnummer,
            QStringLiteral("Uhrnummer %1 ist nicht vorhanden!").arg(eingabe.uhrnummer)};

    Zeile zeile;
    if (uhr != 0) {
        // The box is not empty here but holds no readable time, and without one no arrival can be
        // formed.
        if (!zeit)
            throw Fehler(Fehlernummer::TypenUnverträglich);
        if (!rahmen.auflaß.isValid())
            throw Fehler(Fehlernummer::NullUnzulässig);
        const QDateTime auflaß = Wanduhr::Wert(rahmen.auflaß);
        zeile.ankunft = Ankunft(auflaß, tag, *zeit);
        // An arrival at the very second of release is refused too. For a release at 07:30, 06:15
        // fails on day 1 but passes on day 2.
        if (auflaß.secsTo(*zeile.ankunft) <= 0)
            return Fehlt(Feld::Zeit, "Ankunftzeit kann nicht vor Auflaßzeit liegen!");
    }
    zeile.uhrnummer = uhr;
    // Each bit is added at most once, so the sum is a bit mask: VB and PP give 1 + 4 = 5.
    for (size_t i = 0; i < Benennungsbits.size(); ++i) {
        if (eingabe.benannt[i])
            zeile.benennungen += Benennungsbits[i];
    }
    zeile.aktionSK = Zahl(eingabe.aktionSK);
    zeile.sonderserie = Zahl(eingabe.sonderserie);
    for (int spiel = 0; spiel < Spiele; ++spiel) {
        for (size_t spalte = 0; spalte < Einsatzspalten.size(); ++spalte)
            zeile.einsätze[spiel][spalte] = Zahl(eingabe.einsätze[spiel][spalte]);
    }
    return zeile;
}

std::optional<int> Konstatiertag(const QDate& auflaß, const QDate& ankunft)
{
    const qint64 tage = auflaß.daysTo(ankunft);
    if (tage < 0)
        return std::nullopt;
    // Reverses the day count used to form an arrival: the release date itself gives 0 + 1 = 1.
    return static_cast<int>(tage + 1);
}

QString Feldtext(const QVariant& wert)
{
    if (wert.isNull() || wert.toString().isEmpty())
        return QString();
    bool zahl = false;
    const double n = wert.toDouble(&zahl);
    // Values such as "0" and "0.0" become blank; text that is no number is shown as it is.
    return zahl && n == 0 ? QString() : wert.toString();
}

QList<int> Uhren(Datenbankverbindung& db, int flug, qint32 züchterID)
{
    QList<int> uhren;
    Datensatzgruppe rs =
        db.Abfrage(QStringLiteral("SELECT Uhrnummer FROM Uhren WHERE Flugnummer=? AND ZüchterID=?"),
                   {flug, züchterID});
    for (; !rs.Ende(); rs.ZumNächsten()) {
        // A Null would turn into clock number 0, which stands for not clocked.
        if (!rs.Wert("Uhrnummer").isNull())
            uhren << rs.Wert("Uhrnummer").toInt();
    }
    return uhren;
}

void Speichern(Datenbankverbindung& db, int flug, qint32 taubenID, const Zeile& zeile)
{
    // Names and values are filled in step, since the placeholders are matched by position alone.
    // The two key values follow last, in the order of the WHERE clause.
    QStringList felder{QStringLiteral("Ankunft"), QStringLiteral("Uhrnummer"),
                       QStringLiteral("Benennungen"), QStringLiteral("AktionSK"),
                       QStringLiteral("Sonderserie")};
    QVariantList werte{zeile.ankunft ? QVariant(*zeile.ankunft) : QVariant(), zeile.uhrnummer,
                       zeile.benennungen, zeile.aktionSK, zeile.sonderserie};
    for (int spiel = 0; spiel < Spiele; ++spiel) {
        for (size_t spalte = 0; spalte < Einsatzspalten.size(); ++spalte) {
            felder << Einsatzfeld(spiel, spalte);
            werte << zeile.einsätze[spiel][spalte];
        }
    }
    werte << taubenID << flug;
    // The separator puts "=?" after each name but the last, whose "=?" comes from the pattern:
    // "Ankunft=?, Uhrnummer=?, ..., SerieB5=?".
    const int geändert =
        db.Ausführen(QStringLiteral("UPDATE Taubenflugdaten SET %1=? WHERE TaubenID=? AND "
                                    "Flugnummer=?")
                         .arg(felder.join(QStringLiteral("=?, "))),
                     werte);
    if (geändert == 0)
        throw Fehler(Fehlernummer::KeinAktuellerDatensatz);
}

} // namespace Taubenflugdaten
