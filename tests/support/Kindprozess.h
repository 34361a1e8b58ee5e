#pragma once

#include <QByteArray>
#include <functional>

// What a forked copy of the test process did.
struct Kindlauf
{
    bool getötet = false; // ended by SIGKILL
    int code = -1;        // its exit code when it ended by itself
    QByteArray ergebnis;  // what `aktion` returned
};

// Runs `aktion` in a forked copy of the test process, which ends as soon as it returns, and
// gives back what it returned. The copy shares nothing with the test afterwards: what it
// changes in memory stays there, what it changes on the disk stays. `alsNiemand`: the copy runs
// as the user "nobody" (a test run as root gives its rights up for it; one run as another user
// stays that user, who is no more root either). Assertions belong in the test, not in `aktion`.
Kindlauf ImKindprozess(const std::function<QByteArray()>& aktion, bool alsNiemand = false);
