/*
 * Loads, checks and stores what a fancier has in one race: the number of pigeons entered, the
 * clock sets and the stakes of the money games. The check turns box texts into the same data type
 * that loading returns and saving takes, or gives back the first objection with the box it
 * concerns. It reads the database and may put a question to the user, but writes nothing. Saving
 * replaces the clock sets and stakes as a whole within one transaction and does not repeat the
 * checks, so it has to be given checked data.
 */
#include "Zuechterflugdaten.h"

#include "Datenbankverbindung.h"
#include "Datumzeiteingabe.h"
#include "Fehler.h"
#include "FuehrendeZahl.h"
#include "RundenGerade.h"
#include "Wanduhr.h"
#include "Zeitdienst.h"

#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <limits>

namespace Züchterflugdaten {

namespace {

const QString eingabefehler = QStringLiteral("Eingabefehler");

// Differs from a Hinweis only in the second member, which holds the fixed text here and is empty
// there.
Beanstandung Eingabefehler(const QString& text, Feld feld, int zeile = 0)
{
    return {text, eingabefehler, feld, zeile, std::nullopt};
}

Beanstandung Hinweis(const QString& text, Feld feld, int zeile = 0)
{
    return {text, QString(), feld, zeile, std::nullopt};
}

// The number a box holds, read as the old platform's Val did: 0 for an empty box.
double Zahl(const QString& text)
{
    return FührendeZahl(text);
}

int Ganzzahl(const QString& text)
{
    return AlsLong(Zahl(text));
}

// A date and a time of day as one wall-clock value; UTC so that no clock change moves it.
QDateTime Zeitpunkt(const QDate& datum, const QTime& zeit)
{
    return QDateTime(datum, zeit, Qt::UTC);
}

// One clock row's checks; the clock set to store when they pass.
std::variant<Uhrensatz, Beanstandung> UhrPrüfen(const Uhrenzeile& zeile, int r, int jahr,
                                                int toleranz, const Frage& frage)
{
    using namespace Datumzeiteingabe;
    // The boxes are read in a fixed order and the first unreadable one ends the check, so the
    // objection names exactly one box. `jahr` is handed to the date reader along with the text.
    const std::optional<QDate> gestelltD = DatumLesen(zeile.gestelltD, jahr);
    if (!gestelltD)
        return Eingabefehler(Datumsformatfehler, Feld::GestelltD, r);
    const std::optional<QTime> gestelltZ = ZeitLesen(zeile.gestelltZ);
    if (!gestelltZ)
        return Eingabefehler(Zeitformatfehler, Feld::GestelltZ, r);
    const std::optional<QDate> kontrolleD = DatumLesen(zeile.kontrolleD, jahr);
    if (!kontrolleD)
        return Eingabefehler(Datumsformatfehler, Feld::KontrolleD, r);
    const std::optional<QTime> kontrolleZ = ZeitLesen(zeile.kontrolleZ);
    if (!kontrolleZ)
        return Eingabefehler(Zeitformatfehler, Feld::KontrolleZ, r);
    const std::optional<QTime> schlag = ZeitLesen(zeile.kontrollschlag);
    if (!schlag)
        return Eingabefehler(Zeitformatfehler, Feld::Kontrollschlag, r);

    Uhrensatz uhr;
    uhr.uhrnummer = Ganzzahl(zeile.nummer);
    uhr.gestellt = Zeitpunkt(*gestelltD, *gestelltZ);
    uhr.kontrolle = Zeitpunkt(*kontrolleD, *kontrolleZ);
    // Only the time of day matters for this value, so it is placed on the fixed day TagNull rather
    // than on the control date.
    uhr.kontrollschlag = Zeitpunkt(Wanduhr::TagNull, *schlag);
    // Equal times pass; only a control before the setting time is refused.
    if (uhr.gestellt.secsTo(uhr.kontrolle) < 0) {
        return Hinweis(QStringLiteral("Stellzeit kann nicht auf ein späteren Zeitpunkt als "
                                      "Kontrollzeit zeigen!"),
                       Feld::GestelltD, r);
    }
    // The question is asked only above the tolerance: with 5 allowed, 5 seconds pass silently and
    // 6 ask. A "no" returns an objection without text, which still stops the save and names the
    // box.
    const int differenz = Uhrendifferenz(*kontrolleZ, *schlag);
    if (differenz > toleranz &&
        !frage(QStringLiteral("Uhrendifferenz beträgt %1 Sekunden!\nWollen Sie die Daten "
                              "trotzdem speichern?")
                   .arg(differenz)))
        return Hinweis(QString(), Feld::KontrolleZ, r);
    return uhr;
}

bool Gefüllt(const Uhrenzeile& zeile)
{
    return zeile.nummer.size() == 1;
}

} // namespace

const std::array<const char*, Geldfelder>& Geldfeldnamen()
{
    // These names serve both as columns to read and as columns of the insert, and their position
    // is the index into a Geldsatz. Reordering them changes which box each stake belongs to.
    static const std::array<const char*, Geldfelder> namen{
        "K1",    "K2",    "K3",    "K4",    "K5",    "K6",    "K7",    "K8",   "K9",     "Poul1",
        "Poul2", "Poul3", "Poul4", "Sieg1", "Sieg2", "Sieg3", "Sieg4", "Toto", "SerieA", "SerieB"};
    return namen;
}

std::optional<Flugdaten> Laden(Datenbankverbindung& db, int flug, qint32 züchterID)
{
    // The order fits the queries of this function, which all ask for ZüchterID first and
    // Flugnummer second.
    const QVariantList schlüssel{züchterID, flug};
    Datensatzgruppe zeile = db.Abfrage(
        QStringLiteral("SELECT TGesetzt FROM Züchterflugdaten WHERE ZüchterID=? AND Flugnummer=?"),
        schlüssel);
    // No row means the fancier is not in the race, which differs from a row without clocks or
    // stakes.
    if (zeile.Ende())
        return std::nullopt;
    Flugdaten daten;
    daten.gesetzt = zeile.Wert("TGesetzt").toInt();

    Datensatzgruppe uhren = db.Abfrage(QStringLiteral("SELECT * FROM Uhren WHERE ZüchterID=? AND "
                                                      "Flugnummer=? ORDER BY Uhrnummer"),
                                       schlüssel);
    for (; !uhren.Ende(); uhren.ZumNächsten()) {
        daten.uhren.append({uhren.Wert("Uhrnummer").toInt(), uhren.Wert("Gestellt").toDateTime(),
                            uhren.Wert("Kontrolle").toDateTime(),
                            uhren.Wert("Kontrollschlag").toDateTime()});
    }

    // Rows of one game in the order they were stored.
    Datensatzgruppe sätze = db.Abfrage(QStringLiteral("SELECT * FROM Geldsätze WHERE ZüchterID=? "
                                                      "AND Flugnummer=? ORDER BY SpielNr,rowid"),
                                       schlüssel);
    for (; !sätze.Ende(); sätze.ZumNächsten()) {
        const int spiel = sätze.Wert("SpielNr").toInt();
        // Game numbers count from 1 and the array from 0, so a number outside the range would
        // index past it; such rows are skipped.
        if (spiel < 1 || spiel > Spiele)
            continue;
        for (int i = 0; i < Geldfelder; ++i) {
            // Several rows of one game are merged: a later value other than 0 replaces an earlier
            // one, while a 0 never clears it.
            const double wert = sätze.Wert(Geldfeldnamen()[i]).toDouble();
            if (wert != 0)
                daten.geldsätze[spiel - 1][i] = wert;
        }
    }
    return daten;
}

bool UhrInBenutzung(Datenbankverbindung& db, int flug, qint32 züchterID, int uhrnummer)
{
    // Selecting the constant 1 makes any hit a value other than Null, so Null can only mean that
    // no pigeon uses the clock.
    return !db.Einzelwert(QStringLiteral("SELECT 1 FROM Taubenflugdaten WHERE Flugnummer=? AND "
                                         "ZüchterID=? AND Uhrnummer=? LIMIT 1"),
                          {flug, züchterID, uhrnummer})
                .isNull();
}

std::variant<Flugdaten, Beanstandung> Prüfen(Datenbankverbindung& db, int flug, qint32 züchterID,
                                             const Eingabe& eingabe, const Frage& frage)
{
    Flugdaten daten;
    const double gesetzt = Zahl(eingabe.gesetzt);
    if (gesetzt == 0) {
        Beanstandung null = Eingabefehler(
            QStringLiteral("Anzahl der gesetzten Tauben darf nicht Null sein !!!"), Feld::TGesetzt);
        // The objection carries a text for the box as well, so that it shows "0" even if it was
        // empty.
        null.feldtext = QStringLiteral("0");
        return null;
    }
    const qint64 erfasst =
        db.Einzelwert(QStringLiteral("SELECT Count(*) AS Taubenanzahl FROM Taubenflugdaten WHERE "
                                     "Flugnummer=? AND ZüchterID=?"),
                      {flug, züchterID})
            .toLongLong();
    // Compared before the conversion to a whole number. With 5 pigeons recorded, 4 is refused and
    // 5 passes; a negative number always fails, as the count is at least 0.
    if (gesetzt < static_cast<double>(erfasst)) {
        return Eingabefehler(QStringLiteral("Anzahl der gesetzten Tauben darf nicht kleiner als "
                                            "Anzhal der erfassten Tauben sein !!!"),
                             Feld::TGesetzt);
    }
    daten.gesetzt = AlsLong(gesetzt);

    bool eineUhr = false;
    for (const Uhrenzeile& zeile : eingabe.uhren)
        eineUhr = eineUhr || Zahl(zeile.nummer) != 0;
    if (!eineUhr) {
        return Hinweis(QStringLiteral("Es muß zumindest ein Uhrensatz vorhanden sein!"),
                       Feld::Uhrnummer);
    }

    // Read once for all rows, and only after the checks above, so a missing or unusable setting
    // throws only when these have passed.
    const int toleranz = Uhrentoleranz(db);
    const int jahr = Zeitdienst::Heute().year();
    // The row index goes along so that an objection can point to its row. An objection discards
    // the rows already accepted, so their questions come up again at the next attempt.
    for (int r = 0; r < Uhrenzeilen; ++r) {
        if (!Gefüllt(eingabe.uhren[r]))
            continue;
        auto uhr = UhrPrüfen(eingabe.uhren[r], r, jahr, toleranz, frage);
        if (auto* beanstandung = std::get_if<Beanstandung>(&uhr))
            return *beanstandung;
        daten.uhren.append(std::get<Uhrensatz>(uhr));
    }

    // Stakes are not checked: an empty box counts as 0, and games without any stake are dropped
    // when saving.
    for (int n = 0; n < Spiele; ++n) {
        for (int i = 0; i < Geldfelder; ++i)
            daten.geldsätze[n][i] = Zahl(eingabe.geldsätze[n][i]);
    }
    return daten;
}

int Uhrentoleranz(Datenbankverbindung& db)
{
    Datensatzgruppe rv = db.Abfrage(QStringLiteral("SELECT Uhrenkontrolle FROM RV LIMIT 1"));
    if (rv.Ende())
        throw Fehler(Fehlernummer::KeinAktuellerDatensatz);
    const QVariant wert = rv.Wert("Uhrenkontrolle");
    if (wert.isNull())
        throw Fehler(Fehlernummer::NullUnzulässig);
    // The value must fit 16 bits although it is returned as int: 32767 is accepted and 40000
    // throws the overflow error. A negative tolerance is possible and makes every clock row ask,
    // since a difference is never below 0.
    const qint32 sekunden = AlsLong(wert.toDouble());
    if (sekunden < std::numeric_limits<qint16>::min() ||
        sekunden > std::numeric_limits<qint16>::max())
        throw Fehler(Fehlernummer::Überlauf);
    return sekunden;
}

int Uhrendifferenz(const QTime& kontrolle, const QTime& kontrollschlag)
{
    // The sign is dropped, so a clock 7 seconds fast and one 7 seconds slow both give 7.
    return std::abs(kontrolle.secsTo(kontrollschlag));
}

void Speichern(Datenbankverbindung& db, int flug, qint32 züchterID, const Flugdaten& daten)
{
    // Deleting the old clock sets and stakes must not stick when a later row is refused.
    Transaktion transaktion(db);
    const QVariantList schlüssel{züchterID, flug};
    Datensatzgruppe zeile = db.Abfrage(
        QStringLiteral("SELECT * FROM Züchterflugdaten WHERE ZüchterID=? AND Flugnummer=?"),
        schlüssel, Zugriff::Ändern);
    zeile.Bearbeiten(); // 3021 when the fancier is not in the race
    zeile.Setzen("TGesetzt", daten.gesetzt);

    // Old rows are removed and the current ones inserted, so clocks taken out of the dialog vanish
    // without being compared one by one.
    db.Ausführen(QStringLiteral("DELETE FROM Uhren WHERE ZüchterID=? AND Flugnummer=?"), schlüssel);
    for (const Uhrensatz& uhr : daten.uhren) {
        db.Ausführen(
            QStringLiteral("INSERT INTO Uhren (ZüchterID,Flugnummer,Uhrnummer,Gestellt,"
                           "Kontrolle,Kontrollschlag) VALUES (?,?,?,?,?,?)"),
            {züchterID, flug, uhr.uhrnummer, uhr.gestellt, uhr.kontrolle, uhr.kontrollschlag});
    }

    db.Ausführen(QStringLiteral("DELETE FROM Geldsätze WHERE ZüchterID=? AND Flugnummer=?"),
                 schlüssel);
    QStringList felder{QStringLiteral("Flugnummer"), QStringLiteral("ZüchterID"),
                       QStringLiteral("SpielNr")};
    for (const char* name : Geldfeldnamen())
        felder << QString::fromLatin1(name);
    // The number of placeholders follows the column list: 3 keys and 20 stakes make 23 columns,
    // hence one "?" and 22 times ",?".
    const QString einfügen =
        QStringLiteral("INSERT INTO Geldsätze (%1) VALUES (?%2)")
            .arg(felder.join(QLatin1Char(',')), QStringLiteral(",?").repeated(felder.size() - 1));
    for (int n = 0; n < Spiele; ++n) {
        const Geldsatz& satz = daten.geldsätze[n];
        // A game with only zeros gets no row; after the deletion above this also removes stakes
        // that were cleared.
        if (std::all_of(satz.begin(), satz.end(), [](double wert) { return wert == 0; }))
            continue;
        // Race first, then fancier, as in the column list; this is the reverse of `schlüssel`, and
        // swapping the two would store the stakes under wrong keys.
        QVariantList werte{flug, züchterID, n + 1};
        for (double wert : satz)
            werte << wert;
        db.Ausführen(einfügen, werte);
    }

    // The pigeon count set at the start is written only now. An error in one of the inserts leaves
    // the function before this point and before the confirmation.
    zeile.Speichern();
    zeile.Schließen();
    transaktion.Bestätigen();
}

void ZüchterEntfernen(Datenbankverbindung& db, int flug, qint32 züchterID)
{
    // The number of deleted rows is not looked at, so a fancier who is not in the race causes no
    // error here.
    db.Ausführen(QStringLiteral("DELETE FROM Züchterflugdaten WHERE ZüchterID=? AND Flugnummer=?"),
                 {züchterID, flug});
}

} // namespace Züchterflugdaten
