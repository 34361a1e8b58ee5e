/*
 * Sends one command byte and polls the port until nine characters have gathered, turning each way
 * this can fail into a warning and an empty array. The caller tells failure by emptiness alone. A
 * guard object set up after the opening closes the port on each return that follows.
 */
#include "ERingLesen.h"

#include "Geraetebefehl.h"
#include "MsgBox.h"
#include "Plovabefehle.h"
#include "Plovaverbindung.h"

#include <QCoreApplication>

namespace {

QByteArray Melden(const QString& text)
{
    MsgBox(text, vbExclamation);
    return {};
}

} // namespace

QByteArray ERingLesen(Plovaverbindung& verbindung)
{
    if (!verbindung.PlovaPortOeffnen())
        return {};
    const Portschluss schluss(verbindung);
    verbindung.Senden(QByteArray(1, Plova::Byte(Plova::BefehlERing)));
    verbindung.Wartebeginn.Starten();
    QByteArray gesammelt;
    qsizetype vorher = 0;
    // A reply longer than nine characters never ends the loop: it ends in the time-out.
    while (gesammelt.size() != 9) {
        gesammelt += verbindung.Lesen();
        if (gesammelt.contains(Plova::NAK))
            return Melden(QStringLiteral(
                "Beim Lesen der elektronischen Ringnummer ist ein Fehler aufgetreten!\n"
                "Vergewissern Sie sich, daß das Bediengerät auf <ZUORDNEN> steht."));
        // Both conditions are needed: when this pass still brought bytes, the loop looks at them
        // before it gives up, even if the second is over.
        if (gesammelt.size() == vorher && verbindung.Abgelaufen(1000))
            return Melden(
                QStringLiteral("Zeitüberschreitung beim Lesen der elektronischen Ringnummer!\n"
                               "Prüfen Sie die Kommunikation zum Bediengerät."));
        if (gesammelt.endsWith(Plova::ACK))
            return Melden(QStringLiteral(
                "Im Bediengerät ist keine Ringnummer vorhanden!\n"
                "Vergewissern Sie sich, daß der Ring von der Antenne gelesen wurde!"));
        vorher = gesammelt.size();
        // Keeps the windows responsive while polling; event handlers can therefore run here with
        // the port open.
        QCoreApplication::processEvents();
    }
    // The first of the nine characters is dropped; indexes 1 to 8 are returned.
    return gesammelt.right(8);
}
