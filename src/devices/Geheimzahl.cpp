/*
 * Changes the PIN of the connected unit in one fixed sequence: connect, read the stored fancier
 * number, look up its owner, ask for the PIN, send it. Each stage that fails or is declined ends
 * the sequence, so nothing is written before the owner check has passed. The PIN travels from the
 * dialog to this code through the main window's tag.
 */
#include "Geheimzahl.h"

#include "Datenbankverbindung.h"
#include "Datensatzgruppe.h"
#include "Fehleranzeige.h"
#include "FuehrendeZahl.h"
#include "Geraetebefehl.h"
#include "Geraetedialoge.h"
#include "MsgBox.h"
#include "Plovaantworten.h"
#include "Plovabefehle.h"
#include "Plovaverbindung.h"
#include "Texthelfer.h"

#include <QVariant>

using namespace Plova;

namespace {

const Schrittangaben GeheimzahlSenden{
    QStringLiteral("Geheimzahl wird geschrieben...  "),
    QStringLiteral("Beim Schreiben einer neuen Geheimzahl ist ein Fehler aufgetreten!"),
    QStringLiteral("Zeitüberschreitung beim Schreiben einer neuen Geheimzahl!")};

// Going through a number drops leading zeros, so "007" is bound to the query as 7.
qint64 Zahl(const QByteArray& ziffern)
{
    return static_cast<qint64>(FührendeZahl(QString::fromLatin1(ziffern)));
}

void Übertragen(Datenbankverbindung& db, Plovaverbindung& verbindung)
{
    const QByteArray antwort = BefehlImSchritt(verbindung, BefehlZuechternummer, Besitzerabfrage);
    if (!AntwortMelden(antwort, Besitzerabfrage))
        return;
    const auto gespeichert = Plovaantworten::ZuechternummerLesen(antwort);
    if (!gespeichert) {
        SchrittfehlerMelden(Besitzerabfrage);
        return;
    }
    if (gespeichert->leer) {
        MsgBox(QStringLiteral("Das angeschlossene Bediengerät enthält keine Züchterdaten!\n"
                              "Schreiben Sie zuerst Züchterdaten ins Bediengerät und\n"
                              "wiederholen Sie dann den Vorgang."),
               vbExclamation);
        return;
    }
    // A reference into `gespeichert`, which must outlive each use of it below.
    const QByteArray& nummer = gespeichert->nummer;
    const QVariant name = BesitzerSuchen(db, nummer);
    // Only Null means that no fancier was found; one with an empty name passes. With Kestrum set,
    // a Null name goes on as well and the dialog shows an empty one.
    if (name.isNull() && !KestrumGesetzt()) {
        MsgBox(QStringLiteral("Züchter %1, dem das Bediengerät gehört,\n"
                              "ist entweder ein Fremdzüchter oder wurde nicht in Stammdaten "
                              "gefunden!\nVorgang wird abgebrochen!")
                   .arg(Nummerngruppen(nummer)),
               vbExclamation);
        return;
    }

    GerätedialogeHolen().GeheimzahlErfragen(Besitzertext(nummer, name.toString()));
    // Taken out of the slot at once: the PIN lives on in no other place.
    const QByteArray geheimzahl = HauptTag().toLatin1();
    HauptTagSetzen(QString());
    // No PIN handed over: the command ends without a message and without writing to the unit.
    if (geheimzahl.isEmpty())
        return;
    // Only success is reported here, because DatenImSchritt has already shown the warning for a
    // refusal or a time-out.
    if (DatenImSchritt(verbindung, BefehlGeheimzahl, geheimzahl, GeheimzahlSenden))
        MsgBox(QStringLiteral("Geheimzahl wurde erfolgreich geändert."), vbInformation);
}

} // namespace

QString Besitzertext(const QByteArray& nummer, const QString& name)
{
    // For "01234567890" this gives Verein 67 and Züchter 890. The three texts are filled in by a
    // single call, so a "%1" inside the name is not taken for a placeholder.
    return QStringLiteral("Verein:  %1    Züchter: %2\nName: %3")
        .arg(QString::fromLatin1(nummer.mid(6, 2)), QString::fromLatin1(nummer.mid(8, 3)), name);
}

QVariant BesitzerSuchen(Datenbankverbindung& db, const QByteArray& nummer)
{
    // The eleven characters split 4+2+2+3: "01234567890" is searched as KV 123, RV 45, VNr 67, ZNr
    // 890.
    auto züchter = db.Abfrage(
        QStringLiteral("SELECT Name FROM Züchter WHERE KV=? AND RV=? AND VNr=? AND ZNr=?"),
        {Zahl(nummer.left(4)), Zahl(nummer.mid(4, 2)), Zahl(nummer.mid(6, 2)),
         Zahl(nummer.mid(8, 3))});
    if (züchter.Ende())
        return {};
    // A Null in the column becomes "", which keeps Null free to mean that there is no such row.
    return NullZuLeer(züchter.Wert("Name"));
}

void GeheimzahlSchreiben(Datenbankverbindung& db, Plovaverbindung& verbindung)
{
    // The port guard lives inside the try block: on an error, unwinding closes the port before the
    // handler shows its message.
    try {
        // Direct mode leaves the port open even when no unit was connected.
        const Portschluss schluss(verbindung);
        if (!PlovaAnschließen(verbindung))
            return;
        Übertragen(db, verbindung);
    } catch (const Fehler& fehler) {
        Fehler_anzeigen(fehler);
    }
}
