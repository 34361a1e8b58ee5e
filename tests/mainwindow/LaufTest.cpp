#include "FRMMAIN.h"
#include "Testumgebung.h"

#include <QLabel>
#include <QProgressBar>

namespace {

class Lauf : public Testumgebung
{
protected:
    FRMMAIN fenster;
};

TEST_F(Lauf, a_run_shows_its_text_and_restores_the_status_line_at_the_end)
{
    fenster.StatusTextSetzen(QStringLiteral("12 Flüge"));

    fenster.Lauf(0, QStringLiteral("Vermessung läuft..."));
    EXPECT_EQ(fenster.StatusText(), QStringLiteral("Vermessung läuft..."));
    fenster.Lauf(40);
    EXPECT_EQ(fenster.Laufbalke->value(), 40);
    fenster.Lauf(100);

    EXPECT_EQ(fenster.StatusText(), QStringLiteral("12 Flüge"));
    EXPECT_EQ(fenster.Laufbalke->value(), 0);
}

TEST_F(Lauf, a_percentage_without_a_start_moves_only_the_bar)
{
    fenster.StatusTextSetzen(QStringLiteral("Liste"));

    fenster.Lauf(50);

    EXPECT_EQ(fenster.Laufbalke->value(), 50);
    EXPECT_EQ(fenster.StatusText(), QStringLiteral("Liste"));
}

TEST_F(Lauf, a_nested_start_restores_the_first_runs_text)
{
    fenster.StatusTextSetzen(QStringLiteral("vorher"));

    fenster.Lauf(0, QStringLiteral("eins"));
    fenster.Lauf(0, QStringLiteral("zwei"));
    fenster.Lauf(100);

    EXPECT_EQ(fenster.StatusText(), QStringLiteral("eins"));
}

} // namespace
