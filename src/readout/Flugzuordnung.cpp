/*
 * Lists the sites and flights found in the staged tables, words the captions and headings for
 * them, and lets the user assign a group to a race. Codes from PlovaOrte suit Ortsbeschriftung,
 * numbers from TaurisFlüge suit Flugbeschriftung; FlugWählen shows such a caption and leaves its
 * result in the global AktFlugnummer.
 */
#include "Flugzuordnung.h"

#include "Datenbank.h"
#include "Datensatzgruppe.h"
#include "Fehler.h"
#include "FuehrendeZahl.h"
#include "Globale.h"
#include "frmOrtFlug.h"

#include <QLabel>

namespace Flugzuordnung {

QStringList PlovaOrte()
{
    QStringList orte;
    // Coalesce works before DISTINCT, so Null and empty codes fall into one group instead of two.
    for (Datensatzgruppe rs = OffeneDatenbank().Abfrage(QStringLiteral(
             "SELECT DISTINCT Coalesce(OrtsID,'') AS OrtsID FROM PlovaDaten ORDER BY 1"));
         !rs.Ende(); rs.ZumNächsten())
        orte << rs.Wert(0).toString();
    return orte;
}

QStringList TaurisFlüge()
{
    QStringList stücke;
    for (Datensatzgruppe rs = OffeneDatenbank().Abfrage(
             QStringLiteral("SELECT DISTINCT FlugIDs FROM TaurisDaten ORDER BY FlugIDs"));
         !rs.Ende(); rs.ZumNächsten()) {
        const QString flugIDs = rs.Wert(0).toString();
        // "012 015 " gives "012 " and "015 "; a shorter remainder at the end is taken as a piece
        // too.
        for (qsizetype i = 0; i < flugIDs.size(); i += 4)
            if (!stücke.contains(flugIDs.mid(i, 4)))
                stücke << flugIDs.mid(i, 4);
    }
    QStringList flüge;
    for (const QString& stück : stücke)
        flüge << QString::number(static_cast<qint64>(FührendeZahl(stück)));
    return flüge;
}

QString EinFlugFrage(const QString& geräte)
{
    return QStringLiteral("Es wurden ") + geräte +
           QStringLiteral("-Daten mit verschiedenen Auflaßort- bzw. Flugnummern ausgelesen.\n"
                          "Gehören alle ausgelesene Daten einem Flug?");
}

QString Ortsbeschriftung(const QString& code)
{
    const QString anfang = QStringLiteral("PLOVA-Auflaßortnummer bzw. Flugnummer: ");
    if (code == QStringLiteral("0001"))
        return anfang + QStringLiteral("'ALLE ORTE'");
    if (code == QStringLiteral("0002"))
        return anfang + QStringLiteral("'OFFEN'");
    // The codes "0001" and "0002" are used up above, so "0003" shows as 1 and "0014" as 12.
    return anfang + QString::number(static_cast<qint64>(FührendeZahl(code)) - 2);
}

QString Flugbeschriftung(const QString& nummer)
{
    return QStringLiteral("TauRIS-Auflaßortnummer bzw. Flugnummer: ") + nummer;
}

bool FlugWählen(frmOrtFlug& picker, const QString& beschriftung)
{
    picker.Ort->setText(beschriftung);
    const frmOrtFlug::Flugwahl wahl = picker.Wählen();
    // Without a pick, AktFlugnummer keeps its previous value.
    if (!wahl.flugnummer)
        return false;
    // Must come before the cast, which would silently turn 256 into race 0.
    if (*wahl.flugnummer < 0 || *wahl.flugnummer > 255)
        throw Fehler(Fehlernummer::Überlauf);
    AktFlugnummer = static_cast<quint8>(*wahl.flugnummer);
    return true;
}

QStringList Kopf(const QString& geräte, int flug)
{
    const QString text = geräte + QStringLiteral("-Flugdaten für den Flug ");
    // For "PLOVA" the underline is 29 signs long: the blank before the number counts, the number
    // doesn't.
    return {text + QString::number(flug), QString(text.size(), u'='), QString()};
}

} // namespace Flugzuordnung
