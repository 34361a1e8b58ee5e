/*
 * Reads the fanciers with their pigeon counts and prints them as one of two lists, chosen by a
 * single flag that selects both the heading and the line layout. Data is read completely first,
 * then turned into lines, and only then cut into pages once the list frame supplies the lines per
 * page and the header data. Heading captions and line fields are laid out separately, so a changed
 * width must be changed in both.
 */
#include "Zuechterlistendruck.h"

#include "Datenbankverbindung.h"
#include "Drucker.h"
#include "MsgBox.h"
#include "Texthelfer.h"
#include "Zeitdienst.h"

namespace {

// One query for the fanciers and the counts of all their pigeons; ?1 is the young birds'
// `Jahrgang`. A comparison with a missing value is neither true nor false, so a pigeon without
// `ERing` (or `Jahrgang`) counts only in the total, as it did in one query per count.
const QString Abfrage =
    QStringLiteral("SELECT Z.VNr, Z.ZNr, Z.Name, Z.Seriennummer, Z.Länge, Z.Breite, "
                   "ifnull(T.AltOhne, 0) AS AltOhne, ifnull(T.JungOhne, 0) AS JungOhne, "
                   "ifnull(T.AltMit, 0) AS AltMit, ifnull(T.JungMit, 0) AS JungMit, "
                   "ifnull(T.Alle, 0) AS Alle "
                   "FROM Züchter AS Z LEFT JOIN ("
                   "SELECT ZüchterID, "
                   "count(CASE WHEN Jahrgang<>?1 AND ERing='FFFFFFFFFF' THEN 1 END) AS AltOhne, "
                   "count(CASE WHEN Jahrgang=?1 AND ERing='FFFFFFFFFF' THEN 1 END) AS JungOhne, "
                   "count(CASE WHEN Jahrgang<>?1 AND ERing<>'FFFFFFFFFF' THEN 1 END) AS AltMit, "
                   "count(CASE WHEN Jahrgang=?1 AND ERing<>'FFFFFFFFFF' THEN 1 END) AS JungMit, "
                   "count(*) AS Alle FROM Tauben GROUP BY ZüchterID) AS T ON T.ZüchterID=Z.ID "
                   "WHERE Z.VNr<>100 ORDER BY Z.VNr, Z.ZNr, Z.ID");

QString Rechts(const QVariant& wert, int breite)
{
    return TextAusrichten(wert, breite, false);
}

} // namespace

// The left join keeps a fancier without pigeons in the list, with 0 in all five counts. `ID` as
// the last sort key fixes the order of fanciers who share club and number.
QList<Züchtereintrag> ZüchterLesen(Datenbankverbindung& db, int jahrgang)
{
    QList<Züchtereintrag> züchter;
    // The year is bound once although the query uses it four times, because each use names the
    // same parameter ?1.
    Datensatzgruppe rs = db.Abfrage(Abfrage, {jahrgang});
    for (; !rs.Ende(); rs.ZumNächsten()) {
        Züchtereintrag eintrag{rs.Wert("VNr"),          rs.Wert("ZNr"),   rs.Wert("Name"),
                               rs.Wert("Seriennummer"), rs.Wert("Länge"), rs.Wert("Breite")};
        // This order is the order of the printed columns; Züchterzeile walks the array by index
        // and knows no names.
        eintrag.tauben = {rs.Zahl("AltOhne"), rs.Zahl("JungOhne"), rs.Zahl("AltMit"),
                          rs.Zahl("JungMit"), rs.Zahl("Alle")};
        züchter << eintrag;
    }
    return züchter;
}

Kopfform Züchterkopf(bool koordinaten)
{
    Kopfform form;
    form.spalteR = 57;
    form.leerzeilenVorn = 2;
    form.leerzeilenNachName = 2;
    form.strich = 69;
    if (koordinaten) {
        form.titel = QStringLiteral("ZÜCHTERKOORDINATENLISTE");
        form.überschrift = {
            QStringLiteral("POS. VNR. ZNR. NAME                  LÄNGE          BREITE")};
    } else {
        form.titel = QStringLiteral("ZÜCHTERLISTE");
        // The second line puts NUMMER under SERIEN- in column 41.
        form.überschrift = {
            QStringLiteral("POS. VNR. ZNR. NAME                 SERIEN-   OHNE RING MIT RING GE-"),
            QString(36, u' ') + QStringLiteral("NUMMER     ALT JUNG ALT JUNG SAMT")};
    }
    return form;
}

QString Züchterzeile(int position, const Züchtereintrag& züchter, bool koordinaten)
{
    // Positions count from 0 but the printed number from 1, so the first fancier gets 1. The
    // fields up to the name are common to both lists.
    QString zeile = Laufnummer(position + 1) + Rechts(züchter.vnr, 3) + QStringLiteral("  ") +
                    Rechts(züchter.znr, 3) + QStringLiteral("  ") +
                    TextAusrichten(züchter.name, 20) + QLatin1Char(' ');
    if (koordinaten)
        return Druckzeile(zeile + QLatin1Char(' ') + Koordinatenspalte(züchter.länge, true) +
                          QStringLiteral("    ") + Koordinatenspalte(züchter.breite, true));
    // The blank at the end of the format separates the serial number from the first count.
    zeile += NummerFormatieren(züchter.seriennummer, QStringLiteral("0000000000 "));
    // The widths match the captions ALT, JUNG, ALT, JUNG and SAMT. With one blank after each, the
    // counts take 3+4+3+4+4+5 = 23 characters as long as no value outgrows its field.
    const int breiten[] = {3, 4, 3, 4, 4};
    for (int i = 0; i < 5; ++i)
        zeile += Rechts(züchter.tauben[i], breiten[i]) + QLatin1Char(' ');
    return Druckzeile(zeile);
}

QList<Listenseite> ZüchterlisteSeiten(const QList<Züchtereintrag>& züchter, bool koordinaten,
                                      int zeilenProSeite, const Kopfdaten& kopf)
{
    QStringList zeilen;
    // All lines are numbered before the paging, which is why the numbers do not start again on a
    // new page.
    for (int i = 0; i < züchter.size(); ++i)
        zeilen << Züchterzeile(i, züchter[i], koordinaten);
    const Kopfform form = Züchterkopf(koordinaten);
    return Seitenweise(zeilen, zeilenProSeite, [&](const QString& seitentext) {
        return Standardkopf(form, kopf, seitentext);
    });
}

void ZüchterlisteDrucken(Datenbankverbindung& db, quint8 art)
{
    const bool koordinaten = art != 0;
    QList<Züchtereintrag> züchter;
    // `Jahrgang` is compared as two digits, so 2031 is passed as 31. A failed read is reported and
    // ends the command here, otherwise it would look like an empty list.
    if (!MitFehlerbericht([&] { züchter = ZüchterLesen(db, Zeitdienst::Heute().year() % 100); }))
        return;
    if (züchter.isEmpty()) {
        MsgBox(QStringLiteral("Keine Züchter gefunden!"), vbInformation);
        return;
    }
    Listenauftrag auftrag;
    auftrag.fortschrittstext = QStringLiteral("Züchterliste wird gedruckt...     ");
    auftrag.datensätze = static_cast<int>(züchter.size());
    auftrag.seitenweise = true;
    // The callback holds the list and the flag by reference; both live until ListeDrucken returns.
    auftrag.seiten = [&](int zeilenProSeite, const Kopfdaten& kopf) {
        return ZüchterlisteSeiten(züchter, koordinaten, zeilenProSeite, kopf);
    };
    ListeDrucken(db, DruckerHolen(), auftrag);
}
