/*
 * Drives the date box and the time box with real focus changes and key events, and checks what
 * they show while edited and at rest. Anlegen puts the boxes and a neighbour into the fixture's
 * window and leaves the focus on the neighbour, so a test starts with boxes at rest. Betreten then
 * turns a box to bare digits, and the fixture's Verlassen turns it back into the formatted value
 * or empties it. The clock is fixed before each test because a date typed without a year takes its
 * year from there.
 */
#include "Datumzeitfeld.h"
#include "Abwarten.h"
#include "Testumgebung.h"
#include "Zeitdienst.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

using Datumzeiteingabe::Zeitform;

namespace {

// A window with the box under test and a neighbour to move the focus to, active offscreen.
class Datumzeitfeldtest : public Testumgebung
{
protected:
    void SetUp() override
    {
        Testumgebung::SetUp();
        Zeitdienst::JetztSetzen(QDateTime(QDate(2024, 3, 1), QTime(12, 0)));
    }

    // Shows the window with the boxes and the neighbour last; the focus on the neighbour.
    template <typename Feld> Feld* Anlegen(Feld* feld, QList<QWidget*> weitere = {})
    {
        // Adding the boxes to this layout makes the window their parent, so it deletes them and
        // the tests never do.
        auto* spalte = new QVBoxLayout(&fenster);
        for (QWidget* w : QList<QWidget*>{feld} + weitere + QList<QWidget*>{nachbar})
            spalte->addWidget(w);
        EXPECT_TRUE(AktivZeigen(&fenster));
        Verlassen(); // activating the window put the focus into the first box
        return feld;
    }

    // The user moves the focus with Tab.
    static void Betreten(QWidget* feld)
    {
        // The reason is part of the test: a focus change by Tab counts as the user's own move,
        // unlike one caused by a window or popup.
        feld->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(feld->hasFocus());
    }
    void Verlassen() { Betreten(nachbar); }

    QWidget fenster;
    // Has no parent until Anlegen puts it into the window's layout.
    QLineEdit* nachbar = new QLineEdit;
};

} // namespace

TEST_F(Datumzeitfeldtest, the_date_box_edits_digits_and_shows_day_and_month_at_rest)
{
    Datumsfeld* feld = Anlegen(new Datumsfeld);
    feld->setText(QStringLiteral("01.05"));
    Betreten(feld);
    EXPECT_EQ(feld->text(), QStringLiteral("0105"));
    EXPECT_EQ(feld->selectedText(), QStringLiteral("0105"));
    // At rest the limit must fit the formatted text, while editing it must stop typing at four
    // digits, so it changes with the form.
    EXPECT_EQ(feld->maxLength(), 4);

    Verlassen(); // unchanged
    EXPECT_EQ(feld->text(), QStringLiteral("01.05"));
    EXPECT_EQ(feld->maxLength(), 10);

    Betreten(feld);
    // Entering has selected the old digits, so the first key replaces them all.
    QTest::keyClicks(feld, QStringLiteral("2902"));
    Verlassen();
    EXPECT_EQ(feld->text(), QStringLiteral("29.02")); // 2024 is a leap year
    EXPECT_EQ(feld->Datum(), QDate(2024, 2, 29));

    Betreten(feld);
    QTest::keyClicks(feld, QStringLiteral("31021")); // the fifth digit does not fit
    EXPECT_EQ(feld->text(), QStringLiteral("3102"));
    Verlassen();
    // 3102 would be 31 February, so leaving empties the box instead of keeping the digits.
    EXPECT_EQ(feld->text(), QString());
    EXPECT_EQ(feld->Datum(), std::nullopt);
}

TEST_F(Datumzeitfeldtest, the_date_box_takes_dates_of_the_current_year)
{
    Datumsfeld* feld = Anlegen(new Datumsfeld);
    // The clock moves on after the box was made, so the test fails if the box keeps the year of
    // its construction. 29 February is no date in 2025.
    Zeitdienst::JetztSetzen(QDateTime(QDate(2025, 3, 1), QTime(12, 0)));
    Betreten(feld);
    QTest::keyClicks(feld, QStringLiteral("2902"));
    Verlassen();
    EXPECT_EQ(feld->text(), QString());
    feld->setText(QStringLiteral("28.02"));
    EXPECT_EQ(feld->Datum(), QDate(2025, 2, 28));
}

TEST_F(Datumzeitfeldtest, the_time_box_edits_digits_and_shows_hours_and_minutes_at_rest)
{
    Zeitfeld* feld = Anlegen(new Zeitfeld);
    EXPECT_EQ(feld->maxLength(), 5);
    feld->setText(QStringLiteral("00:00"));
    Betreten(feld);
    EXPECT_EQ(feld->text(), QStringLiteral("0000"));
    EXPECT_EQ(feld->selectedText(), QStringLiteral("0000"));
    EXPECT_EQ(feld->maxLength(), 4);

    // Missing digits are filled on the right: 143 becomes 1430 and so 14:30, not 01:43.
    QTest::keyClicks(feld, QStringLiteral("143"));
    Verlassen();
    EXPECT_EQ(feld->text(), QStringLiteral("14:30"));
    EXPECT_EQ(feld->Zeit(), QTime(14, 30));
    EXPECT_EQ(feld->maxLength(), 5);

    Betreten(feld);
    // A single 9 is filled to 9000, which gives hour 90 and empties the box.
    QTest::keyClicks(feld, QStringLiteral("9"));
    Verlassen(); // hour 90
    EXPECT_EQ(feld->text(), QString());
    EXPECT_EQ(feld->Zeit(), std::nullopt);
}

TEST_F(Datumzeitfeldtest, the_time_box_with_seconds)
{
    Zeitfeld* feld = Anlegen(new Zeitfeld(nullptr, Zeitform::Sekunden));
    EXPECT_EQ(feld->maxLength(), 8);
    feld->setText(QStringLiteral("14:30:05"));
    Betreten(feld);
    EXPECT_EQ(feld->text(), QStringLiteral("143005"));
    EXPECT_EQ(feld->maxLength(), 6);
    // The two missing digits are the seconds: 0815 becomes 081500.
    QTest::keyClicks(feld, QStringLiteral("0815"));
    Verlassen();
    EXPECT_EQ(feld->text(), QStringLiteral("08:15:00"));
    EXPECT_EQ(feld->maxLength(), 8);
}

TEST_F(Datumzeitfeldtest, only_digits_and_backspace_reach_the_boxes)
{
    Zeitfeld* zeit = new Zeitfeld;
    Datumsfeld* datum = Anlegen(new Datumsfeld, {zeit});
    for (QLineEdit* feld : {static_cast<QLineEdit*>(datum), static_cast<QLineEdit*>(zeit)}) {
        SCOPED_TRACE(feld == datum ? "date" : "time");
        Betreten(feld);
        // Of these keys only 1 and 2 may arrive; the separators are refused too, as the box adds
        // them itself at rest.
        QTest::keyClicks(feld, QStringLiteral("1a.2: -"));
        EXPECT_EQ(feld->text(), QStringLiteral("12"));
        QTest::keyClick(feld, Qt::Key_Backspace);
        EXPECT_EQ(feld->text(), QStringLiteral("1"));
        QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier); // shortcuts still work
        EXPECT_EQ(feld->selectedText(), QStringLiteral("1"));
    }
}

TEST_F(Datumzeitfeldtest,
       a_message_box_or_a_popup_keeps_typed_digits_and_a_box_finished_by_ok_is_entered_again)
{
    Datumsfeld* feld = Anlegen(new Datumsfeld);
    Betreten(feld);
    // A half-typed value shows at once whether the box was treated as left: leaving would empty
    // it, as the last step of this test does.
    QTest::keyClicks(feld, QStringLiteral("12")); // "0012" would be no date

    QWidget meldung; // a message box takes the focus away and gives it back
    ASSERT_TRUE(AktivZeigen(&meldung));
    ASSERT_FALSE(feld->hasFocus());
    EXPECT_EQ(feld->text(), QStringLiteral("12"));
    ASSERT_TRUE(AktivZeigen(&fenster));
    ASSERT_TRUE(feld->hasFocus());
    EXPECT_EQ(feld->text(), QStringLiteral("12"));
    // Nothing is selected after the message, so the next key goes on with the number instead of
    // replacing it.
    EXPECT_EQ(feld->selectedText(), QString());

    // OK finishes the box, its check message takes the focus, and the focus coming back
    // enters the box again: typing replaces the digits.
    feld->setText(QStringLiteral("0105"));
    // This is the box's own method, not the fixture's: it formats the value while the focus stays
    // where it is.
    feld->Verlassen();
    EXPECT_EQ(feld->text(), QStringLiteral("01.05"));
    ASSERT_TRUE(AktivZeigen(&meldung));
    ASSERT_TRUE(AktivZeigen(&fenster));
    ASSERT_TRUE(feld->hasFocus());
    EXPECT_EQ(feld->text(), QStringLiteral("0105"));
    // The same return of the focus left 12 alone above. Here the box was already finished, so it
    // has to go back to digits and select them.
    EXPECT_EQ(feld->selectedText(), QStringLiteral("0105"));

    feld->setText(QStringLiteral("12"));
    QMenu menü; // a context menu
    menü.addAction(QStringLiteral("Einfügen"));
    menü.popup(fenster.mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menü));
    EXPECT_EQ(feld->text(), QStringLiteral("12"));
    menü.close();
    // Lets the focus events from closing the menu arrive before the text is checked again.
    QCoreApplication::processEvents();
    EXPECT_EQ(feld->text(), QStringLiteral("12"));

    Verlassen(); // the user's own move
    EXPECT_EQ(feld->text(), QString());
}
