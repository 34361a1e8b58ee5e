/*
 * Turns one fancier's pigeons into the raw bytes of a printed list, without touching a printer.
 * Lesen copies the pigeons and header values out of the database; Exemplar then walks the pigeons
 * once and puts each line together from Ringfeld on the left and betrag on the right. The result
 * is an ordered list of writes that the caller must send in that order. Text stays QString until
 * it is converted to its code page, and only then does zeile add the line end.
 */
#include "Einsatzliste.h"

#include "Codepage.h"
#include "Datenbankverbindung.h"
#include "Fehler.h"
#include "Inifile.h"
#include "Koordinaten.h"
#include "Texthelfer.h"

#include <iterator>
#include <optional>

namespace Einsatzliste {

namespace {

// The blanks in betrag are counted from this width: 33 + 36 puts an amount at column 70, 33 + 39
// puts a fee at column 73. Changing it moves both.
constexpr int Ringbreite = 33;
// Must stay above Letzte_Betragszeile, because Exemplar prints a page's last pigeon line without
// asking for an amount.
constexpr int Zeilen_pro_Seite = 60;
constexpr int Letzte_Betragszeile = 45;

// The keys of the stake lines 2 to 18 (game 1) and 23 to 39 (game 2), in line order.
const char* const einsatzschlüssel[] = {"Klasse1", "Klasse2", "Klasse3", "Klasse4", "Klasse5",
                                        "Klasse6", "Klasse7", "Klasse8", "Klasse9", "Poul1",
                                        "Poul2",   "Poul3",   "Poul4",   "Sieg1",   "SerienA",
                                        "SerienB", "Toto"};
// The 17 keys fix the line ranges in betrag: 2 + 16 = 18 and 23 + 16 = 39.
constexpr int Anzahl_Einsätze = static_cast<int>(std::size(einsatzschlüssel));

// A number with at least `stellen` digits; a missing one keeps its place as blanks.
QString ziffern(const QVariant& wert, int stellen)
{
    return wert.isNull() ? QString(stellen, QLatin1Char(' '))
                         : MitNullen(wert.toLongLong(), stellen);
}

// Four characters for a two-digit year, also when it is missing, so the number after it keeps its
// column.
QString jahr(const QVariant& jahrgang)
{
    return QLatin1Char(' ') + ziffern(jahrgang, 2) + QLatin1Char(' ');
}

QByteArray zeile(const QByteArray& bytes)
{
    return bytes + QByteArrayLiteral("\r\n");
}

QString koordinate(const QVariant& wert)
{
    // Unlike ziffern, a missing value is not left blank here: it converts to 0 and prints as
    // coordinate 0.
    return KoordinatenText(static_cast<qint32>(wert.toLongLong())) + QLatin1Char('"');
}

// The seven header lines of a page.
QList<QByteArray> kopf(const Kopfdaten& k, int seite)
{
    // The two association numbers run together without a blank: 12 and 3 give "01203".
    const QString erste = ziffern(k.kvNr, 3) + ziffern(k.rvNr, 2) + QLatin1Char(' ') +
                          NullZuLeer(k.verbandsname) + QLatin1Char(' ') + ziffern(k.vnr, 2) +
                          ziffern(k.znr, 3) + QLatin1Char(' ') + NullZuLeer(k.name);
    const QString zweite = QStringLiteral("Länge:") + koordinate(k.länge) +
                           QStringLiteral(" Breite:") + koordinate(k.breite) +
                           QStringLiteral(" Seite: ") + QString::number(seite);
    QList<QByteArray> zeilen{zeile(Codepage::AlsOem(erste)), zeile(Codepage::AlsOem(zweite))};
    for (int i = 0; i < 5; ++i)
        zeilen.append(zeile({}));
    return zeilen;
}

// What stands right of the ring field on a line: the blanks and the amount of a stake line
// (from column 70, the two fees from column 73); nothing for a line without an amount.
std::optional<QString> betrag(int nummer, const Iniabschnitt& spiel1, const Iniabschnitt& spiel2)
{
    // Both fees come from game 1 and are settled first; the index below would be 21 or 22 for them
    // and give nothing.
    if (nummer == 44 || nummer == 45) {
        const QString schlüssel =
            nummer == 44 ? QStringLiteral("Korbgeld") : QStringLiteral("Liste");
        return QString(39, QLatin1Char(' ')) + spiel1.StringValue(schlüssel);
    }
    const bool erstesSpiel = nummer < 20;
    const int index = nummer - (erstesSpiel ? 2 : 23);
    if (index < 0 || index >= Anzahl_Einsätze)
        return std::nullopt;
    const Iniabschnitt& spiel = erstesSpiel ? spiel1 : spiel2;
    return QString(36, QLatin1Char(' ')) +
           spiel.StringValue(QString::fromLatin1(einsatzschlüssel[index]));
}

} // namespace

Daten Lesen(Datenbankverbindung& db, qint32 züchterID, bool nurJungtauben)
{
    Daten daten;
    Datensatzgruppe tauben = db.Abfrage(
        QStringLiteral("SELECT Land, Jahrgang, Verband, LfdNr, Geschlecht FROM Tauben "
                       "WHERE ZüchterID=?") +
            (nurJungtauben ? QStringLiteral(" AND Jahrgang=AktuellerJahrgang()") : QString()) +
            QStringLiteral(" ORDER BY Land,LfdNr"),
        {züchterID});
    for (; !tauben.Ende(); tauben.ZumNächsten())
        daten.tauben.append({tauben.Wert("Land"), tauben.Wert("Jahrgang"), tauben.Wert("Verband"),
                             tauben.Wert("LfdNr"), tauben.Wert("Geschlecht")});
    tauben.Schließen();
    // Leaves before the header is read, so a missing association or fancier record is no error
    // when there is nothing to print.
    if (daten.tauben.isEmpty())
        return daten;

    Datensatzgruppe rv = db.Abfrage(QStringLiteral("SELECT KVNr, RVNr, Name FROM RV"));
    Datensatzgruppe züchter =
        db.Abfrage(QStringLiteral("SELECT VNr, ZNr, Name, Länge, Breite FROM Züchter WHERE ID=?"),
                   {züchterID});
    if (rv.Ende() || züchter.Ende())
        throw Fehler(Fehlernummer::KeinAktuellerDatensatz);
    // Filled by position: the order must match the members of Kopfdaten.
    daten.kopf = {rv.Wert("KVNr"),       rv.Wert("RVNr"),       rv.Wert("Name"),
                  züchter.Wert("VNr"),   züchter.Wert("ZNr"),   züchter.Wert("Name"),
                  züchter.Wert("Länge"), züchter.Wert("Breite")};
    return daten;
}

QString Ringfeld(const Ring& ring)
{
    // A pigeon without a sex letter counts as a cock: its place stays blank.
    const QString geschlecht =
        NullZuLeer(ring.geschlecht).isEmpty() ? QStringLiteral(" ") : NullZuLeer(ring.geschlecht);
    QString feld;
    // A missing number also converts to 0, so the Null test is what sends it to the other layout,
    // where it shows as four blanks.
    if (ring.verband.toLongLong() == 0 && !ring.verband.isNull()) {
        feld = TextAusrichten(ring.land, 2, false) + jahr(ring.jahrgang) +
               TextAusrichten(ring.lfdNr, 8, false) + geschlecht;
    } else {
        const bool deutsch = NullZuLeer(ring.land).trimmed() == QLatin1String("D");
        // With values that fit, both layouts are 15 characters up to the sex letter: 1 + 4 + 4 + 5
        // + 1 here, 2 + 4 + 8 + 1 above.
        feld = (deutsch ? QStringLiteral("0") : QStringLiteral("A")) + ziffern(ring.verband, 4) +
               jahr(ring.jahrgang) + TextAusrichten(ring.lfdNr, 5, false) + geschlecht;
    }
    return feld.leftJustified(Ringbreite, QLatin1Char(' '), true);
}

QList<Schritt> Exemplar(const Daten& daten, const Iniabschnitt& spiel1, const Iniabschnitt& spiel2)
{
    QList<Schritt> schritte;
    // For ANSI lines only. The header lines come from kopf already converted to OEM and complete
    // with their line ends, so they are appended directly.
    const auto schreiben = [&schritte](const QString& text, bool seiteBegonnen = false) {
        schritte.append({zeile(Codepage::AlsAnsi(text)), seiteBegonnen});
    };
    const QByteArray seitenvorschub = QByteArrayLiteral("\f");
    int nummer = 0;
    int seite = 1;
    for (const Ring& ring : daten.tauben) {
        ++nummer;
        const QString feld = Ringfeld(ring);
        // The header waits for a pigeon, so exactly 60 pigeons do not start an empty second page.
        // The page is marked as begun on this line, after the seven header writes.
        if (nummer == 1) {
            for (const QByteArray& kopfzeile : kopf(daten.kopf, seite))
                schritte.append({kopfzeile});
            schreiben(feld, true);
        } else if (nummer == Zeilen_pro_Seite) {
            schreiben(feld);
            ++seite;
            // Zero means that no page is open; the code after the loop relies on it.
            nummer = 0;
            schritte.append({seitenvorschub});
        } else {
            schreiben(feld + betrag(nummer, spiel1, spiel2).value_or(QString()));
        }
    }
    // The form has its amounts down to line 45 on every page, also below the last pigeon.
    for (int rest = nummer + 1; nummer > 0 && rest <= Letzte_Betragszeile; ++rest)
        schreiben(QString(Ringbreite, QLatin1Char(' ')) +
                  betrag(rest, spiel1, spiel2).value_or(QString(36, QLatin1Char(' '))));
    if (nummer != 0)
        schritte.append({seitenvorschub});
    return schritte;
}

} // namespace Einsatzliste
