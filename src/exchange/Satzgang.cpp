/*
 * Walks the lines of a flight-data file forwards and reports its steps through virtual handlers.
 * Gehen settles the header's place, then alternates between fancier blocks and the lines outside
 * them. The loop and its lambdas share the index `i`, so a block can end on a line that the next
 * pass takes again. Kopfstelle uses the same Kopfplatz rule, so both agree on where a header may
 * stand.
 */
#include "Satzgang.h"

#include "Austauschdatei.h"
#include "Uebergabedatei.h"

namespace {

// The header's place: the first line, or the second after a version line.
qsizetype Kopfplatz(const QList<QByteArray>& zeilen)
{
    return zeilen.size() > 1 && zeilen[0].startsWith('*') ? 1 : 0;
}

} // namespace

std::optional<qsizetype> Satzgang::Kopfstelle(const QList<QByteArray>& zeilen)
{
    const qsizetype stelle = Kopfplatz(zeilen);
    // An empty list also gives place 0, so the bound must be tested before the line is touched.
    if (stelle < zeilen.size() && zeilen[stelle].startsWith('0'))
        return stelle;
    return std::nullopt;
}

void Satzgang::Gehen(const QList<QByteArray>& zeilen, const Importdialekt& dialekt)
{
    if (zeilen.isEmpty())
        return;
    qsizetype i = Kopfplatz(zeilen);
    qsizetype gezählt = 0;
    const auto weitere = [&] { return i + 1 < zeilen.size(); };
    const auto art = [&] { return zeilen[i].isEmpty() ? '\0' : zeilen[i].at(0); };
    // To the next fancier record, counting each line read.
    const auto überspringen = [&] {
        // Steps before it tests: a refused fancier record begins with "1" itself and would
        // otherwise hold the loop in place.
        while (weitere()) {
            ++i;
            ++gezählt;
            if (art() == '1')
                return;
        }
    };

    if (dialekt.kopfPrüfen) {
        if (art() == '0')
            Kopfsatz(i);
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
            for (bool erste = true;; erste = false) {
                Fortschreiten(gezählt);
                if (!weitere()) {
                    if (erste && dialekt.blockVerlangtZeile)
                        OffenesEnde(i);
                    break;
                }
                ++i;
                const QByteArray& zeile = zeilen[i];
                if (static_cast<qint64>(Zahlwert(zeile, Übergabedatei::Züchternummer)) != nummer ||
                    static_cast<qint64>(Zahlwert(zeile, Übergabedatei::Vereinsnummer)) != verein) {
                    // `i` stays on this line: with fancier A at 1 and 2 and B at 3 and 4, the
                    // block ends at 3 and the loop opens B's there.
                    Fremdschlüssel(i);
                    break;
                }
                Blocksatz(i);
                ++gezählt;
                // A repeated fancier record with the same key counts as a block line, yet ends the
                // block.
                if (art() == '1' || !weitere())
                    break;
            }
            Blockende();
            if (dialekt.folgeflugsatz && art() == '5')
                Folgeflugsatz(i);
        } else if (dialekt.sternzeilenÜbergehen &&
                   (art() == '*' || GetrimmteAnsicht(zeilen[i]).isEmpty())) {
            Obenzeile(i);
            // One step only, so the next line is judged by its own type instead of being skipped
            // up to a fancier record.
            if (weitere())
                ++i;
        } else {
            Obenzeile(i);
            if (art() != '9' && (art() != '5' || !dialekt.folgeflugsatz))
                Reihenfolge();
            überspringen();
        }
    } while (weitere());
}
