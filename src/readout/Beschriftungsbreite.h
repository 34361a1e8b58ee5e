#pragma once

class QWidget;

// The width in pixels that a label, a check box or a push button needs to show its whole
// caption on one line: the caption's advance in the control's font (an access key's "&" not
// counted) and the style's margins for that kind of control. 0 for a control without a
// caption, of another kind, or a label that wraps its text.
int Beschriftungsbreite(const QWidget* element);
