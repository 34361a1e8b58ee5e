/*
 * Reads stored result pages for the preview. Vorhanden and Laden take their query from the same
 * ZeilenquelleVon, so the check and the loading look at the same rows.
 */
#include "Ergebnisseiten.h"

#include "Datenbankverbindung.h"
#include "Texthelfer.h"

namespace Ergebnisseiten {

bool Vorhanden(Datenbankverbindung& datenbank, Vorschauart art)
{
    const Zeilenquelle quelle = ZeilenquelleVon(art);
    // EXISTS answers with 0 or 1 without the rows being fetched.
    return datenbank
               .Einzelwert(QStringLiteral("SELECT EXISTS (%1)").arg(quelle.sql), quelle.parameter)
               .toInt() != 0;
}

QList<Vorschauseite> Laden(Datenbankverbindung& datenbank, Vorschauart art)
{
    const Zeilenquelle quelle = ZeilenquelleVon(art);
    Datensatzgruppe zeilen = datenbank.Abfrage(quelle.sql, quelle.parameter);
    QList<Vorschauseite> seiten;
    for (; !zeilen.Ende(); zeilen.ZumNächsten()) {
        Vorschauseite seite;
        // A prize list row is one text, the other kinds have four header texts and a body. The
        // fields of the other form keep their defaults.
        if (art == Vorschauart::RL) {
            seite.eintrag = NullZuLeer(zeilen.Wert("Eintrag"));
        } else {
            seite.kopf1 = NullZuLeer(zeilen.Wert("Kopf1"));
            seite.kopf2 = NullZuLeer(zeilen.Wert("Kopf2"));
            seite.kopf3 = NullZuLeer(zeilen.Wert("Kopf3"));
            seite.kopf4 = NullZuLeer(zeilen.Wert("Kopf4"));
            seite.zettel = NullZuLeer(zeilen.Wert("Zettel"));
        }
        seiten.append(seite);
    }
    return seiten;
}

QString Titel(Datenbankverbindung& datenbank)
{
    return NullZuLeer(datenbank.Einzelwert(QStringLiteral("SELECT Überschrift FROM RV")));
}

} // namespace Ergebnisseiten
