/*
 * Fetches a waiting notice from Sperrwache and shows it, either on a direct call or through a
 * receiver that queues the call to the application's event loop.
 */
#include "Datenbankhinweise.h"

#include "MsgBox.h"
#include "Sperrwache.h"

#include <QCoreApplication>

void DatenbankhinweiseZeigen()
{
    const QString hinweis = Sperrwache::HinweisAbholen();
    if (!hinweis.isEmpty())
        MsgBox(hinweis, vbOKOnly | vbExclamation);
}

void DatenbankhinweiseAnmelden(bool an)
{
    if (!an) {
        Sperrwache::HinweisempfängerSetzen({});
        return;
    }
    // Queued, from whatever thread and depth the notice arises in.
    Sperrwache::HinweisempfängerSetzen([] {
        // The application object is both the target and the thread of the queued call; without one
        // nothing is queued.
        if (auto* anwendung = QCoreApplication::instance())
            QMetaObject::invokeMethod(anwendung, &DatenbankhinweiseZeigen, Qt::QueuedConnection);
    });
}
