#pragma once

#include <QString>

// The progress display of one long run (a pass of the evaluation, a range of pigeons) through
// the registered main window's Lauf (nothing without one): 0 with the run's status text at the
// start, then percentages p = (n x 98 / count, rounded halves to even) + 1, each passed on only
// when it differs from the one shown, and 100 at the end. A run left without Ende (a failure)
// is ended when the object goes, so that the status text comes back.
class Fortschritt
{
public:
    explicit Fortschritt(const QString& text);
    ~Fortschritt();
    Fortschritt(const Fortschritt&) = delete;
    Fortschritt& operator=(const Fortschritt&) = delete;

    // Before a row: `n` counts from 1 (the row's 0-based position plus 1), `anzahl` is the
    // count it is measured against (0 shows nothing). The percentage stays below 100, which
    // would end the display before the run does.
    void Schritt(double n, double anzahl);
    // A percentage of the run's own (below 100), passed on only when it differs from the one
    // shown.
    void Zeigen(int prozent);
    void Ende();

private:
    int m_gezeigt = 0;
    bool m_offen = true;
};
