/*
 * Checks how the name of a list view decides what its six buttons and its keys do. One group of
 * tests reads the captions and the command behind each button position, the other asks for the
 * command of a key in a view under a given list state. The expected commands stand in tables by
 * view or by key, and a mismatch prints the view with its index or key. No window is created: the
 * functions are called directly.
 */
#include "Listenbedienung.h"
#include "QtAusgabe.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using enum Befehl;

// Flattens the button bar of a view to its captions. A position without a button becomes "-", so
// the list keeps its length and a comparison covers place and caption together. The view must be a
// known one, as value() is taken without asking has_value() first.
QStringList Beschriftungen(const QString& ansicht)
{
    QStringList texte;
    const auto leiste = Schaltflächen(ansicht);
    for (const auto& knopf : leiste.value())
        texte << (knopf ? knopf->text : QStringLiteral("-"));
    return texte;
}

TEST(Schaltflaechen, six_captions_per_view_naming_their_keys)
{
    EXPECT_EQ(Beschriftungen("VZ"), QStringList({"Neuer &Verein", "Neuer &Züchter", "&Bearbeiten",
                                                 "&Löschen", "-", "-"}));
    EXPECT_EQ(Beschriftungen("T"),
              QStringList({"&Neu (Einfg)", "&Bearbeiten", "&Löschen (Entf)", "Su&chen...(*)",
                           "&Zuordnen (+)", "&Ring löschen (-)"}));
    EXPECT_EQ(Beschriftungen("O"), QStringList({"&Neu", "&Bearbeiten", "&Löschen", "&Vermessung",
                                                "Verbands&orte...", "-"}));
    EXPECT_EQ(Beschriftungen("F"), QStringList({"&Neu", "P&arameter", "&Löschen", "-", "-", "-"}));
    for (const char* ansicht : {"FZ", "FT"})
        EXPECT_EQ(Beschriftungen(ansicht),
                  QStringList({"&Hinzufügen (+)", "&Bearbeiten", "&Löschen (-)", "-", "-", "-"}));
    EXPECT_EQ(Beschriftungen("FF"),
              QStringList({"&Neu", "&Bearbeiten", "&Löschen", "-", "-", "-"}));
    // An unknown view has no bar at all, which differs from a bar of empty positions.
    EXPECT_FALSE(Schaltflächen("X").has_value());
}

TEST(Schaltflaechen, what_each_button_starts)
{
    const QList<QPair<const char*, std::array<Befehl, 6>>> fälle{
        {"VZ", {Neu, NeuZüchter, Bearbeiten, Löschen, Keiner, Keiner}},
        {"T", {Neu, Bearbeiten, Löschen, Taubensuche, RingZuordnen, RingLöschen}},
        {"O", {Neu, Bearbeiten, Löschen, Schlagvermessung, VerbandsorteÜbernehmen, Keiner}},
        {"F", {Neu, Bearbeiten, Löschen, Keiner, Keiner, Keiner}},
        {"FZ", {ZüchterHinzufügen, Bearbeiten, Löschen, Keiner, Keiner, Keiner}},
        {"FT", {TaubeHinzufügen, Bearbeiten, Löschen, Keiner, Keiner, Keiner}},
        {"FF", {FlugleiterNeu, FlugleiterBearbeiten, FlugleiterLöschen, Keiner, Keiner, Keiner}},
        {"X", {Keiner, Keiner, Keiner, Keiner, Keiner, Keiner}},
    };
    for (const auto& [ansicht, befehle] : fälle) {
        // The index is the button's position from 0: position 2 is Bearbeiten in "VZ", where two
        // buttons for new entries come first, but Löschen in "T".
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(Schaltflächenbefehl(ansicht, i), befehle[i]) << ansicht << " " << i;
    }
}

TEST(Listentasten, each_key_in_each_view)
{
    using T = Listentaste;
    // The state in which no condition holds a key back; the last test flips one field of it at a
    // time.
    const Listenzustand normal{true, true, false};
    // Columns: VZ, T, O, F, FZ, FT, FF
    const QList<QPair<T, std::array<Befehl, 7>>> fälle{
        {T::Enter,
         {Bearbeiten, Bearbeiten, Bearbeiten, Bearbeiten, Bearbeiten, Bearbeiten, Keiner}},
        {T::Einfügen, {Keiner, Neu, Neu, Neu, Neu, TaubeHinzufügen, Keiner}},
        {T::PlusZiffernblock, {Tauben, RingZuordnen, Keiner, Keiner, Neu, TaubeHinzufügen, Keiner}},
        {T::Entfernen, {Löschen, Löschen, Löschen, Löschen, Löschen, Löschen, Keiner}},
        {T::MinusZiffernblock, {Keiner, RingLöschen, Keiner, Keiner, Löschen, Löschen, Keiner}},
        {T::Rücktaste, {Keiner, Vereine, Keiner, Keiner, Reiseplan, Flugzüchter, Keiner}},
        {T::MalZiffernblock, {Keiner, Taubensuche, Keiner, Keiner, Keiner, Keiner, Keiner}},
        {T::F3, {Keiner, Keiner, Keiner, Keiner, Keiner, Keiner, Keiner}},
        {T::F4, {Keiner, Keiner, Keiner, Keiner, Keiner, Keiner, Keiner}},
    };
    const char* ansichten[] = {"VZ", "T", "O", "F", "FZ", "FT", "FF"};
    for (const auto& [taste, befehle] : fälle) {
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(Tastenbefehl(ansichten[i], taste, normal), befehle[i])
                << ansichten[i] << " key " << static_cast<int>(taste);
        // In an unknown view a key must do nothing, whatever it means elsewhere.
        EXPECT_EQ(Tastenbefehl("X", taste, normal), Keiner);
    }
}

TEST(Listentasten, conditions_of_enter_and_numpad_plus)
{
    // Against the normal state the first field is off here and the second in the next check, and
    // each takes away one command.
    EXPECT_EQ(Tastenbefehl("T", Listentaste::Enter, {false, true, false}), Keiner);
    EXPECT_EQ(Tastenbefehl("VZ", Listentaste::PlusZiffernblock, {true, false, false}), Keiner);
    // a running ring assignment is not started again
    EXPECT_EQ(Tastenbefehl("T", Listentaste::PlusZiffernblock, {true, true, true}), Keiner);
}

} // namespace
