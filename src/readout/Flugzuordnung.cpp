#include "Flugzuordnung.h"

#include "Codepage.h"
#include "Datenbank.h"
#include "Datensatzgruppe.h"
#include "Fehler.h"
#include "Fehlernummern.h"
#include "FuehrendeZahl.h"
#include "Globale.h"
#include "MsgBox.h"
#include "Zeitdienst.h"
#include "frmOrtFlug.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>

namespace Flugzuordnung {

QStringList PlovaOrte()
{
    QStringList orte;
    for (Datensatzgruppe rs = OffeneDatenbank().Abfrage(QStringLiteral(
             "SELECT DISTINCT Coalesce(OrtsID,'') AS OrtsID FROM PlovaDaten ORDER BY 1"));
         !rs.Ende(); rs.ZumNächsten())
        orte << rs.Wert(0).toString();
    return orte;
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
    return anfang + QString::number(static_cast<qint64>(FührendeZahl(code)) - 2);
}

bool FlugWählen(frmOrtFlug& picker, const QString& beschriftung)
{
    picker.Ort->setText(beschriftung);
    const frmOrtFlug::Flugwahl wahl = picker.Wählen();
    if (!wahl.flugnummer)
        return false;
    if (*wahl.flugnummer < 0 || *wahl.flugnummer > 255)
        throw Fehler(Fehlernummer::Überlauf);
    AktFlugnummer = static_cast<quint8>(*wahl.flugnummer);
    return true;
}

QStringList PlovaKopf(int flug)
{
    return {QStringLiteral("PLOVA-Flugdaten für den Flug ") + QString::number(flug),
            QString(29, u'='), QString()};
}

QString ProtokolldateiWählen(const QString& titel)
{
    Dateiwahl wahl;
    wahl.speichern = true;
    wahl.anhängen = true;
    wahl.titel = titel;
    wahl.filter = QStringLiteral("Protokoll-Dateien (*.log)");
    wahl.dateiname =
        QStringLiteral("P") + Zeitdienst::Heute().toString(QStringLiteral("ddMM")) + ".log";
    return DateiWählen(wahl);
}

QStringList Zeilen(const QListWidget& liste)
{
    QStringList zeilen;
    for (int i = 0; i < liste.count(); ++i)
        zeilen << liste.item(i)->text();
    return zeilen;
}

void ProtokollAnhängen(const QString& pfad, const QStringList& zeilen,
                       const std::function<void(int prozent)>& fortschritt)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Append))
        throw Fehler(Fehlernummer::PfadDateizugriffsfehler);
    const qsizetype anzahl = zeilen.size();
    for (qsizetype i = 0; i < anzahl; ++i) {
        fortschritt(static_cast<int>((i + 1) / (anzahl / 100.0)));
        const QByteArray zeile = Codepage::AlsAnsi(zeilen[i]) + "\r\n";
        if (datei.write(zeile) != zeile.size())
            throw Fehler(Fehlernummer::PfadDateizugriffsfehler);
    }
    if (!datei.flush())
        throw Fehler(Fehlernummer::PfadDateizugriffsfehler);
}

} // namespace Flugzuordnung
