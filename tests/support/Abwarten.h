#pragma once

#include <functional>

// Polls the condition every millisecond until it holds; true then, false once `höchstensMs`
// real milliseconds have passed without it (a bound against a hanging test, not a
// measurement). With `mitEreignissen` the event loop runs between the polls, without it no
// event is handled (as in a device link's polling loop).
bool AbwartenBis(const std::function<bool()>& bedingung, bool mitEreignissen = false,
                 int höchstensMs = 10000);

class QWidget;

// Shows the window, activates it and waits until it is the active window, so that focus
// changes reach its boxes as the user makes them; false when it did not become active.
bool AktivZeigen(QWidget* fenster);
