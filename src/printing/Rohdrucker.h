#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

// Where raw printer text goes, byte for byte (line ends and form feeds included), without the
// printer driver: a printer's device node, a CUPS queue that takes the job raw, or a file.
class Rohdrucker
{
public:
    virtual ~Rohdrucker() = default;

    // Opens the target for a new job. Throws Fehler when it cannot be opened.
    virtual void Öffnen() = 0;
    // Writes the bytes, opening the target first when it is not open (so that the write after
    // a failed opening tries it again). Throws Fehler when the target does not take them.
    virtual void Schreiben(const QByteArray& bytes) = 0;
    // Ends the job: the bytes go to the printer. Throws Fehler when that fails; the job stays
    // whole, so that a second call sends it again.
    virtual void Schließen() = 0;
    // Ends the job after an abort. True when what was written has reached the printer (a
    // device or a file); false when it is dropped (a queue's job not yet sent).
    virtual bool Abbrechen() = 0;
};

// The target set in the program ini, section `Drucker`, key `Einsatzliste`, read at every
// call: "cups:" and a queue name prints through `lp -d <queue> -o raw`; a path under "/dev/"
// is a device node that must exist; any other path is a file that each job replaces (a
// relative path lies in the program folder). Missing or empty: the device "/dev/lp0". Null,
// after the clerk read the refusal naming the setting, when the path is the database or a file
// of it (Stammdateien::EinstellungZulassen).
std::unique_ptr<Rohdrucker> RohdruckerAusEinstellungen();
