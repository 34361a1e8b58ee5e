#pragma once

#include <QColor>
#include <QString>
#include <optional>

// The two colour schemes of the real-time reading window's live view (`chkDunkel`): the dark
// one for a television screen and the light one, per control by its object name. A colour left
// out stays as it is.
namespace Farbschema {

struct Farben
{
    std::optional<QColor> hintergrund;
    std::optional<QColor> text;
};

inline const QColor Dunkelrot{64, 0, 0};
inline const QColor Gelb{255, 255, 0};

// The colours of control `name` ("frmEZLesen" for the window itself) in the dark or the light
// scheme; none for a control that keeps its colours (the counters, the buttons, the protocol).
// The light scheme's button face is the application palette's.
Farben Für(const QString& name, bool dunkel);

} // namespace Farbschema
