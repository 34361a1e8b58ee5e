/*
 * Checks the small helpers of the user interface: the busy pointer, centring a window and
 * selecting the text of a box. The pointer is an override cursor of the whole application, kept by
 * Qt as a stack, so a leftover entry would reach the next test. Mauszeiger sets and clears it by
 * number, and Sanduhr ties it to a scope.
 */
#include "Bedienhelfer.h"
#include "Bedienzeichen.h"
#include "Fehler.h"
#include "Testumgebung.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>

namespace {

class Bedienhelfer : public Testumgebung
{
protected:
    void TearDown() override
    {
        // Takes off entries until none is left, because one restore removes just the top one.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        Testumgebung::TearDown();
    }
};

TEST_F(Bedienhelfer, busy_pointer_is_set_once_and_restored_by_zero)
{
    Mauszeiger(11);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);

    // The second 11 must not add another entry, or the single 0 that follows would leave one busy
    // pointer behind.
    Mauszeiger(11);
    Mauszeiger(0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    Mauszeiger(0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(Bedienhelfer, a_busy_guard_holds_the_pointer_for_its_scope_and_lets_go_once)
{
    {
        Sanduhr sanduhr;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // Released before a message box; the pointer that a later step sets is not its own.
    {
        Sanduhr sanduhr;
        sanduhr.Freigeben();
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        // The guard has already let go, so its destructor must leave this pointer alone; the check
        // after the scope depends on it.
        Mauszeiger(11);
    }
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    Mauszeiger(0);

    // An error that leaves the scope takes the busy pointer with it.
    EXPECT_EQ(FehlerBei([] {
                  // Unwinding destroys the guard before FehlerBei has the error number to return,
                  // so the pointer is already back to normal when it is checked.
                  Sanduhr sanduhr;
                  throw Fehler(Fehlernummer::KeinAktuellerDatensatz);
              }),
              3021);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(Bedienhelfer, a_window_is_centred_on_its_screen)
{
    QWidget fenster;
    fenster.resize(300, 200);
    const QRect fläche = fenster.screen()->geometry();

    EXPECT_TRUE(FormZentrieren(&fenster));

    // One pixel of tolerance covers the rounding of centres to whole pixels.
    EXPECT_NEAR(fenster.frameGeometry().center().x(), fläche.center().x(), 1);
    EXPECT_NEAR(fenster.frameGeometry().center().y(), fläche.center().y(), 1);
}

TEST_F(Bedienhelfer, a_window_larger_than_the_screen_starts_at_the_corner)
{
    QWidget fenster;
    const QRect fläche = fenster.screen()->geometry();
    // Plain centring would give a negative offset of about 50 pixels and push the title bar off
    // the screen; the corner is the limit.
    fenster.resize(fläche.width() + 100, fläche.height() + 100);

    EXPECT_TRUE(FormZentrieren(&fenster));

    EXPECT_EQ(fenster.frameGeometry().topLeft(), fläche.topLeft());
    EXPECT_FALSE(FormZentrieren(nullptr));
}

TEST_F(Bedienhelfer, text_boxes_get_their_whole_text_selected)
{
    QLineEdit zeile(QStringLiteral("Müller"));
    TextMarkieren(&zeile);
    EXPECT_EQ(zeile.selectedText(), QStringLiteral("Müller"));

    QPlainTextEdit text(QStringLiteral("Zeile 1\nZeile 2"));
    TextMarkieren(&text);
    // Seven characters in each line plus one for the paragraph break make 15.
    EXPECT_EQ(text.textCursor().selectedText().size(), 15);

    // A null box must be accepted without a crash; there is no result to compare.
    TextMarkieren(nullptr);
}

} // namespace
