#include "FRMMAIN.h"
#include "Testumgebung.h"
#include "Zeitdienst.h"

#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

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

// Records the value the bar shows each time it is painted with another value than before (Qt
// may paint a widget twice when several of its properties changed).
class Malprotokoll : public QObject
{
public:
    explicit Malprotokoll(QProgressBar* balken) : m_balken(balken)
    {
        balken->installEventFilter(this);
    }
    QList<int> werte;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override
    {
        if (objekt == m_balken && ereignis->type() == QEvent::Paint &&
            (werte.isEmpty() || werte.last() != m_balken->value()))
            werte.append(m_balken->value());
        return false;
    }

private:
    QProgressBar* m_balken;
};

TEST_F(Lauf, the_bar_takes_every_value_and_is_painted_at_first_last_and_every_50_ms)
{
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    QCoreApplication::processEvents(); // the paints of the first showing
    Malprotokoll gemalt(fenster.Laufbalke);
    // Milliseconds of the steady clock at each report, and the value reported.
    const struct
    {
        qint64 takt;
        int prozent;
    } meldungen[] = {{1000, 0}, {1000, 1}, {1030, 2}, {1049, 3},  {1050, 4},  {1060, 5},  {1099, 6},
                     {1100, 7}, {1101, 8}, {5000, 9}, {5001, 10}, {5002, 99}, {5003, 100}};
    QList<int> gezeigt;
    for (const auto& meldung : meldungen) {
        Zeitdienst::TaktSetzen(meldung.takt);
        fenster.Lauf(meldung.prozent, meldung.prozent == 0 ? QStringLiteral("Liste") : QString());
        gezeigt.append(fenster.Laufbalke->value());
    }

    // Every value reached the bar in order; after the last it is back at 0.
    EXPECT_EQ(gezeigt, QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 99, 0}));
    // Painted at once: the first value, then a value 50 ms after the last painted one, the
    // last value (100) and the bar emptied after it.
    EXPECT_EQ(gemalt.werte, QList<int>({0, 4, 7, 9, 100, 0}));
}

} // namespace

namespace {

// The device links drive the same panel: a caption while no percentage shows, a fill, and the
// window's enabled state while a device command waits.
TEST_F(Lauf, the_device_links_caption_fill_and_percentage_and_the_enabled_state)
{
    fenster.LaufbalkeTextSetzen(QStringLiteral("Empfangen: 3"));
    EXPECT_TRUE(fenster.Laufbalke->isTextVisible());
    EXPECT_EQ(fenster.Laufbalke->text(), QStringLiteral("Empfangen: 3"));

    fenster.LaufbalkeFüllartSetzen(1);
    fenster.LaufbalkeProzentanzeigeSetzen(true);
    fenster.LaufbalkeProzentSetzen(42);
    EXPECT_EQ(fenster.Laufbalke->value(), 42);
    EXPECT_EQ(fenster.Laufbalke->text(), QStringLiteral("42%"));

    fenster.LaufbalkeProzentSetzen(0);
    fenster.LaufbalkeProzentanzeigeSetzen(false);
    EXPECT_EQ(fenster.Laufbalke->text(), QStringLiteral("Empfangen: 3"));

    // A run of Lauf shows its percentage and leaves the caption as it found it.
    fenster.Lauf(0, QStringLiteral("Liste"));
    fenster.Lauf(30);
    EXPECT_EQ(fenster.Laufbalke->text(), QStringLiteral("30%"));
    fenster.Lauf(100);
    EXPECT_EQ(fenster.Laufbalke->text(), QStringLiteral("Empfangen: 3"));

    fenster.LaufbalkeTextSetzen({});
    EXPECT_FALSE(fenster.Laufbalke->isTextVisible());

    fenster.FreigegebenSetzen(false);
    EXPECT_FALSE(fenster.isEnabled());
    EXPECT_FALSE(fenster.Freigegeben());
    fenster.FreigegebenSetzen(true);
    EXPECT_TRUE(fenster.isEnabled());
}

} // namespace
