/*
 * Polls the port until enough bytes arrive or ten seconds pass, so the result can be shorter or
 * longer than asked.
 */
#include "SeriellTestumgebung.h"

#include <QElapsedTimer>
#include <QThread>

QByteArray Sammeln(SerielleSchnittstelle& comm, int anzahl)
{
    QByteArray daten;
    QElapsedTimer uhr;
    uhr.start();
    while (daten.size() < anzahl && uhr.elapsed() < 10000) {
        const QByteArray neu = comm.Input();
        if (neu.isEmpty())
            QThread::msleep(1);
        daten += neu;
    }
    return daten;
}
