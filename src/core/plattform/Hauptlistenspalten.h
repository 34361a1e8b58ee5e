#pragma once

#include <QString>

// A column of the main list's rows, which are fixed-width text: its first place (from 0) and
// its number of places, -1 for "to the row's end".
struct Listenspalte
{
    qsizetype anfang;
    qsizetype breite;

    // The column's places in `zeile` as they stand; fewer when the row ends inside it.
    QString Text(const QString& zeile) const { return zeile.mid(anfang, breite); }
};

// Where the main window's row builders put what the commands and dialogs read back from a row
// (the current row reaches the lower libraries through Hauptfenster::AktuelleZeile). The
// builders' widths are minima: a value longer than its field shifts the rest of its row.
namespace Hauptlistenspalten {

// View "VZ", a fancier's row: everything after the blank that marks it.
inline constexpr Listenspalte ZüchterzeileOhneMarke{1, -1};
// Views "VZ" and "FZ": the fancier's name as it is quoted, the 20 places from the 16th. The
// name's field (22 places) begins there in view "VZ" and three places later in view "FZ",
// where the quote holds three blanks and the name's first 17 characters.
inline constexpr Listenspalte Züchtername{15, 20};
// View "FZ": the fancier's number and the beginning of his name, his flight-data dialog's
// heading.
inline constexpr Listenspalte ZüchterImFlug{0, 36};

// Views "T" and "FT": the pigeon's ring number and sex.
inline constexpr Listenspalte Taube{0, 35};
// View "FT": the ring number, the caption of the pigeon's flight-data dialog.
inline constexpr Listenspalte TaubeImFlug{0, 30};
// View "T": the electronic ring, then the ring information, which ends the row.
inline constexpr Listenspalte ERing{36, 10};
inline constexpr Listenspalte RingInfo{46, 20};

// View "O": the release site's name.
inline constexpr Listenspalte Ortsname{0, 20};

// View "F": the race number as the delete question quotes it.
inline constexpr Listenspalte Flugnummer{0, 2};

} // namespace Hauptlistenspalten
