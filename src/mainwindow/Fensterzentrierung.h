#pragma once

class QWidget;

// Sizes the window to its layout and places it in the middle of its screen (edges never
// negative).
void AmBildschirmZentrieren(QWidget* fenster);
