#pragma once

#include "Importdialekt.h"

#include <QByteArray>
#include <QList>
#include <optional>

// The record loop of the readers of flight-data records (the W file's and the transfer files'):
// which line each of the reader's steps takes, in the order it takes them. It depends on
// nothing but the lines and the dialect, so the reader's run and the check before the import
// walk the same way: the run with its handlers, the check to know which lines are read as
// which record and which are passed over unread. Internal to the exchange library.
class Satzgang
{
public:
    virtual ~Satzgang() = default;

    // Walks the lines (as Importzeilen gives them).
    void Gehen(const QList<QByteArray>& zeilen, const Importdialekt& dialekt);

    // The line that the W file's reader compares with the race as its header: the first line,
    // or the second after a version line, when it begins with "0".
    static std::optional<qsizetype> Kopfstelle(const QList<QByteArray>& zeilen);

protected:
    // The race header in the header's place (after a version line): the W file's reader
    // compares its release with the race.
    virtual void Kopfsatz(qsizetype zeile) = 0;
    // A transfer file's header in that place, passed over unread.
    virtual void Kopfübergangen(qsizetype zeile) { Q_UNUSED(zeile) }
    // A fancier record whose club or fancier number is 0: refused; the lines up to the next
    // fancier record are passed over.
    virtual void Nullnummer(qsizetype zeile) = 0;
    // A fancier record opens his block: `verein` and `nummer` are the block's key.
    virtual void Züchtersatz(qsizetype zeile, qint64 verein, qint64 nummer) = 0;
    // The file ends right after the fancier record that opened the block, where the dialect's
    // reader must read on (Importdialekt::blockVerlangtZeile).
    virtual void OffenesEnde(qsizetype zeile) { Q_UNUSED(zeile) }
    // A line of the block's fancier by its key: a clock, pigeon or stake record, or a line of
    // another type that the block passes over.
    virtual void Blocksatz(qsizetype zeile) = 0;
    // A line whose key is another fancier's: it ends the block and is taken again where the
    // loop stands after it.
    virtual void Fremdschlüssel(qsizetype zeile) { Q_UNUSED(zeile) }
    // The block has ended.
    virtual void Blockende() = 0;
    // The next-race record with which the block ended (the W file's reader).
    virtual void Folgeflugsatz(qsizetype zeile) = 0;
    // A line between blocks that opens none: out of order, a line beginning with "9" or the
    // next-race record, or a transfer file's blank or star line. The lines after it up to the
    // next fancier record, which the loop skips, are not named.
    virtual void Obenzeile(qsizetype zeile) { Q_UNUSED(zeile) }
    // A line out of order between blocks: "Falsche Reihenfolge der Datensätze!".
    virtual void Reihenfolge() = 0;
    // Before a step of the loop: `gezählt` lines handled so far.
    virtual void Fortschreiten(qsizetype gezählt) { Q_UNUSED(gezählt) }
};
