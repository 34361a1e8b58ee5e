#pragma once

#include "FRMMAIN.h"
#include "QtDrucker.h"

#include <QString>
#include <memory>

class Datenbankverbindung;

// Shared by the benchmarks of the printed lists.
namespace Listenbench {

inline constexpr int Züchter = 300;
inline constexpr int TaubenJeZüchter = 50;

// The association record, 10 clubs and 300 fanciers (`ID` 1 to 300) with coordinates and
// serial numbers, each with 50 pigeons: every fifth a Dutch ring of association 0, the others
// German; `Jahrgang` 20 to 26; hens and cocks; every third without an electronic ring.
void VerbandAnlegen(Datenbankverbindung& db);

// What a list's command runs in: a PDF file in the temporary folder as the program's printer,
// in "Courier New" at 10 points; every question answered Yes; the real main window shown and
// exposed as on a display, registered for the progress reports. Made after the application
// and the database; the program's own printer comes back at its end.
class Umgebung
{
public:
    explicit Umgebung(const QString& pdfName);
    ~Umgebung();
    Umgebung(const Umgebung&) = delete;
    Umgebung& operator=(const Umgebung&) = delete;

    std::shared_ptr<QtDrucker> drucker;
    FRMMAIN fenster;
};

} // namespace Listenbench
