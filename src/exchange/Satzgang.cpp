#include "Satzgang.h"

#include "Austauschdatei.h"
#include "Flugdatenlauf.h"
#include "Uebergabedatei.h"

bool Satzgang::Gehen(const QList<QByteArray>& zeilen, const Importdialekt& dialekt)
{
    if (zeilen.isEmpty())
        return true;
    qsizetype i = 0;
    qsizetype gezählt = 0;
    const auto weitere = [&] { return i + 1 < zeilen.size(); };
    const auto art = [&] { return zeilen[i].isEmpty() ? '\0' : zeilen[i].at(0); };
    // To the next fancier record, counting each line read.
    const auto überspringen = [&] {
        while (weitere()) {
            ++i;
            ++gezählt;
            if (art() == '1')
                return;
        }
    };

    if (art() == '*' && weitere())
        ++i;
    if (dialekt.kopfPrüfen) {
        if (art() == '0' && !Kopfsatz(i))
            return false;
        // The line in the header's place is passed over, whatever it is.
        if (weitere())
            ++i;
    } else if (art() == '0' && weitere()) {
        Kopfübergangen(i);
        ++i;
    }

    do {
        Fortschreiten(gezählt);
        if (art() == '1') {
            // The key as the fancier record's reader fills it up.
            const QByteArray satz = Aufgefüllt(zeilen[i], Übergabedatei::Züchternummer.bis);
            const qint64 verein = Ganzzahl(satz, Übergabedatei::Vereinsnummer);
            const qint64 nummer = Ganzzahl(satz, Übergabedatei::Züchternummer);
            if (verein == 0 || nummer == 0) {
                Nullnummer(i);
                überspringen();
                continue;
            }
            Züchtersatz(i, verein, nummer);
            for (;;) {
                Fortschreiten(gezählt);
                // A file may end with the fancier record itself.
                if (!weitere())
                    break;
                ++i;
                const QByteArray& zeile = zeilen[i];
                if (static_cast<qint64>(Zahlwert(zeile, Übergabedatei::Züchternummer)) != nummer ||
                    static_cast<qint64>(Zahlwert(zeile, Übergabedatei::Vereinsnummer)) != verein) {
                    Fremdschlüssel(i);
                    break;
                }
                Blocksatz(i);
                ++gezählt;
                if (art() == '1' || !weitere())
                    break;
            }
            Blockende();
            if (dialekt.folgeflugsatz && art() == '5')
                Folgeflugsatz(i);
        } else if (dialekt.sternzeilenÜbergehen &&
                   (art() == '*' || GetrimmteAnsicht(zeilen[i]).isEmpty())) {
            if (weitere())
                ++i;
        } else {
            if (art() != '9' && (art() != '5' || !dialekt.folgeflugsatz))
                Reihenfolge();
            überspringen();
        }
    } while (weitere());
    return true;
}
