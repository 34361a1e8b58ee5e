#pragma once

#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// A kill sweep runs a process killed at each of its steps in turn: from a first step on, each
// after the one before as the sweep's rule says, until a run passes its end unkilled. Cut into
// parts of neighbouring steps, each part a case of its own, no case runs long; the parts
// together take every step of the sweep once, as the whole sweep did.

// One part: the steps from `von` up to (not including) `bis`, the first step of the next part;
// the last part goes on to the sweep's end.
struct Reihenabschnitt
{
    int von = 1;
    int bis = INT_MAX;
    int schritte = 0; // the part's steps by the count of a run not killed
    int gesamt = 0;   // the whole sweep's steps by that count
    bool letzter = true;

    // The kills of the part as the count says (the last part: at least those), and the whole
    // sweep at least `mindestens` steps long.
    void KillsPrüfen(int getötet, int mindestens) const
    {
        EXPECT_GE(gesamt, mindestens) << "steps of the whole sweep";
        if (letzter)
            EXPECT_GE(getötet, schritte);
        else
            EXPECT_EQ(getötet, schritte) << "the sweep ended before the part's last step";
    }
};

// Part `teil` (from 0) of `teile` of the sweep from `erster` on, each step after the one before
// as `nächster` says, where a run not killed passes `letzter` steps: the parts as even as
// they come.
inline Reihenabschnitt Abschnitt(int erster, int letzter, const std::function<int(int)>& nächster,
                                 int teil, int teile)
{
    std::vector<int> alle;
    for (int schritt = erster; schritt <= letzter; schritt = nächster(schritt))
        alle.push_back(schritt);
    const int anzahl = static_cast<int>(alle.size());
    const int anfang = teil * anzahl / teile;
    const int ende = (teil + 1) * anzahl / teile;
    Reihenabschnitt abschnitt;
    abschnitt.letzter = teil + 1 == teile;
    abschnitt.schritte = ende - anfang;
    abschnitt.gesamt = anzahl;
    abschnitt.von = anzahl == 0 ? erster : alle[anfang];
    if (!abschnitt.letzter)
        abschnitt.bis = anzahl == 0 ? erster : alle[ende];
    return abschnitt;
}

// The cases of a sweep's table (each with its `name` and the count of its parts, `teile`), each
// cut into its parts: the parameters of the sweep's cases.
template <typename Fall> struct Reihenteil
{
    Fall fall;
    int teil = 0;

    Reihenabschnitt Abschnitt(int erster, int letzter,
                              const std::function<int(int)>& nächster) const
    {
        return ::Abschnitt(erster, letzter, nächster, teil, fall.teile);
    }
};

template <typename Fall> std::vector<Reihenteil<Fall>> Reihenteile(const std::vector<Fall>& fälle)
{
    std::vector<Reihenteil<Fall>> teile;
    for (const Fall& fall : fälle)
        for (int teil = 0; teil < fall.teile; ++teil)
            teile.push_back({fall, teil});
    return teile;
}

// "<name>_part_<k>_of_<n>", counted from 1; a sweep not cut keeps its name.
template <typename Fall>
std::string Reihenteilname(const ::testing::TestParamInfo<Reihenteil<Fall>>& info)
{
    const std::string name = info.param.fall.name;
    if (info.param.fall.teile == 1)
        return name;
    return name + "_part_" + std::to_string(info.param.teil + 1) + "_of_" +
           std::to_string(info.param.fall.teile);
}
