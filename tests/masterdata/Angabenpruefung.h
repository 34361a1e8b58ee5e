#pragma once

#include "SkriptDialogdienst.h"

#include <QList>
#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

// One case of a dialog module's check: a change to an input that passes every check, and the
// outcome.
template <typename Eingabe, typename Feld> struct Angabenfall
{
    const char* name;
    std::function<void(Eingabe&)> ändern;
    std::optional<Feld> feld; // none: every check passes
    QString meldung;          // returned with the box
    QString angezeigt;        // shown by the coordinate check itself
};

// Runs every case through `prüfen` on a changed copy of `gültig`, with the dialog service's
// record emptied before each.
template <typename Eingabe, typename Feld, typename Prüfen>
void AngabenPrüfen(const QList<Angabenfall<Eingabe, Feld>>& fälle, const Eingabe& gültig,
                   const Prüfen& prüfen, SkriptDialogdienst& dialoge)
{
    for (const Angabenfall<Eingabe, Feld>& fall : fälle) {
        SCOPED_TRACE(fall.name);
        dialoge.meldungen.clear();
        Eingabe eingabe = gültig;
        fall.ändern(eingabe);

        const auto prüfung = prüfen(eingabe);

        ASSERT_EQ(prüfung.has_value(), fall.feld.has_value());
        if (prüfung) {
            EXPECT_EQ(prüfung->feld, *fall.feld);
            EXPECT_EQ(prüfung->meldung, fall.meldung);
        }
        EXPECT_EQ(dialoge.texte(),
                  fall.angezeigt.isEmpty() ? QStringList() : QStringList{fall.angezeigt});
    }
}
