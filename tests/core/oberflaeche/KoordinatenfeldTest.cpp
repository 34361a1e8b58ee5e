/*
 * Tests coordinate entry from the bare conversions up to the box in a window. A stored coordinate
 * is a whole number of degrees, minutes, seconds and hundredths, two digits each, while the box
 * works with seven digits that end in tenths. The first tests check the conversion and padding
 * functions alone, the parameterised ones check the refusals before saving, and the last ones
 * check that the box applies the padding at the right focus changes. Those need an active window,
 * which the fixture's SetUp provides.
 */
#include "Koordinatenfeld.h"
#include "Abwarten.h"
#include "Koordinateneingabe.h"
#include "Testumgebung.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QTest>

namespace {

// The conversions.

TEST(Koordinateneingabe, a_stored_coordinate_shows_as_seven_digits_rounded_to_tenths)
{
    struct Fall
    {
        qint32 gespeichert;
        const char* ziffern;
    };
    // The last stored digit is rounded away: 51234005 is 5123400.5 tenths and becomes 5123401,
    // while 51234096 carries into the next digit and becomes 5123410.
    const Fall fälle[] = {
        {51234000, "5123400"}, // 51° 23' 40,0"
        {7300000, "0730000"},  // one-digit degrees keep their leading zero
        {0, "0000000"},
        {51234004, "5123400"}, // hundredths from an exchange file round to the nearest tenth
        {51234005, "5123401"}, // a five rounds up
        {51234096, "5123410"},
        {-1305000, "0130500"}, // a western longitude shows its amount; the sign is the caller's
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.gespeichert);
        EXPECT_EQ(Koordinatenziffern(fall.gespeichert), QString::fromLatin1(fall.ziffern));
    }
}

// The way back is exact only for values that end in 0: a stored 51234004 shows as 5123400 and
// would come back as 51234000.
TEST(Koordinateneingabe, the_digits_times_ten_are_stored)
{
    EXPECT_EQ(Koordinatenwert(QStringLiteral("5123400")), 51234000);
    // The leading zero is only padding: 0512345 is read as 512345 and stored as 5123450.
    EXPECT_EQ(Koordinatenwert(QStringLiteral("0512345")), 5123450);
    EXPECT_EQ(Koordinatenwert(QStringLiteral("9959599")), 99595990);
    EXPECT_EQ(Koordinatenwert(QString()), 0);
    // There and back for a value the dialogs stored.
    EXPECT_EQ(Koordinatenwert(Koordinatenziffern(48123450)), 48123450);
}

// The two directions give different values from the same digits, so they must not be swapped: 512
// becomes 0000512 on entering but 5120000 on leaving. Once seven digits are there, neither changes
// anything, so entering and leaving without typing keeps the value.
TEST(Koordinateneingabe, entering_fills_on_the_left_leaving_pads_on_the_right)
{
    struct Fall
    {
        const char* ziffern;
        const char* betreten;
        const char* verlassen;
    };
    const Fall fälle[] = {
        {"", "0000000", "0000000"},        {"5", "0000005", "5000000"},
        {"512", "0000512", "5120000"},     // 51° 20' 00,0", never 0000512
        {"51234", "0051234", "5123400"},   // 51° 23' 40,0"
        {"0512345", "0512345", "0512345"}, // a full box stays as it is
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.ziffern);
        EXPECT_EQ(ZiffernBeimBetreten(QString::fromLatin1(fall.ziffern)),
                  QString::fromLatin1(fall.betreten));
        EXPECT_EQ(ZiffernBeimVerlassen(QString::fromLatin1(fall.ziffern)),
                  QString::fromLatin1(fall.verlassen));
    }
}

// The check before saving.

struct Prüffall
{
    const char* name;
    const char* länge;
    const char* breite;
    // All messages expected, in order; an empty list means that nothing may be shown.
    QStringList meldungen;
    std::optional<Koordinatenbox> box; // none: no refusal
};

// GoogleTest finds this by argument type and prints the case's name in its output instead of the
// raw bytes of the struct.
void PrintTo(const Prüffall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

class Koordinatenprüfung : public Testumgebung, public ::testing::WithParamInterface<Prüffall>
{
};

TEST_P(Koordinatenprüfung, checks_the_longitude_then_the_latitude_and_stops_at_the_first_refusal)
{
    const Prüffall& fall = GetParam();

    const std::optional<Koordinatenbox> box =
        KoordinatenfelderPrüfen(QString::fromLatin1(fall.länge), QString::fromLatin1(fall.breite));

    EXPECT_EQ(box, fall.box);
    // Compares the whole list, so a second message after the first refusal fails too.
    EXPECT_EQ(dialoge->texte(), fall.meldungen);
    for (const auto& meldung : dialoge->meldungen)
        EXPECT_EQ(meldung.stil, vbOKOnly | vbExclamation);
}

const QString minuten = QStringLiteral("Koordinate ist falsch!\n"
                                       "Es dürfen nicht mehr als 59 Minuten (') sein!");
const QString sekunden = QStringLiteral("Koordinate ist falsch!\n"
                                        "Es dürfen nicht mehr als 59 Sekunden (\") sein!");
const QString null = QStringLiteral("Koordinate darf nicht Null sein!");
const Koordinatenbox L = Koordinatenbox::Länge, B = Koordinatenbox::Breite;

// The digits read as two for degrees, two for minutes, two for seconds and one for tenths: 5163600
// is 51° 63' 60,0", wrong in both parts, and only the minutes are reported. In
// longitude_minutes_60 the latitude 5123600 has 60 seconds as well, which shows that the check
// stops at the longitude.
INSTANTIATE_TEST_SUITE_P(
    Fälle, Koordinatenprüfung,
    ::testing::Values(Prüffall{"both_valid", "0512345", "4812345", {}, {}},
                      Prüffall{"both_zero", "0000000", "0000000", {null}, L},
                      Prüffall{"longitude_minutes_60", "5160000", "5123600", {minuten}, L},
                      // minutes before seconds, even when both are wrong
                      Prüffall{"minutes_and_seconds_wrong", "5163600", "4812345", {minuten}, L},
                      Prüffall{"longitude_seconds_60", "5123600", "4812345", {sekunden}, L},
                      Prüffall{"latitude_seconds_60", "5123400", "5123600", {sekunden}, B},
                      Prüffall{"latitude_zero", "5123400", "0000000", {null}, B},
                      // degrees and tenths have no range
                      Prüffall{"ninety_nine_degrees", "9959599", "0100009", {}, {}}),
    [](const ::testing::TestParamInfo<Prüffall>& info) { return std::string(info.param.name); });

// The box in a window of its own.

class Koordinatenfeldtest : public Testumgebung
{
protected:
    void SetUp() override
    {
        Testumgebung::SetUp();
        auto* zeile = new QHBoxLayout(&fenster);
        anderes = new QLineEdit(&fenster);
        länge = new Koordinatenfeld(&fenster);
        breite = new Koordinatenfeld(&fenster);
        zeile->addWidget(anderes);
        zeile->addWidget(länge);
        zeile->addWidget(breite);
        ASSERT_TRUE(AktivZeigen(&fenster));
        // Starts with the focus outside both coordinate boxes, so that a test's first setFocus
        // really enters one.
        anderes->setFocus();
    }

    // Sends the box a focus change as a message box or popup would make it.
    static void Fokusereignis(QWidget* feld, QEvent::Type art, Qt::FocusReason grund)
    {
        QFocusEvent ereignis(art, grund);
        // Delivers the event straight to the box and returns when it has been handled. The real
        // focus does not move, so the reason alone decides what the box does.
        QApplication::sendEvent(feld, &ereignis);
    }

    QWidget fenster;
    // Null until SetUp creates the boxes; the window is their parent and deletes them.
    QLineEdit* anderes = nullptr;
    Koordinatenfeld* länge = nullptr;
    Koordinatenfeld* breite = nullptr;
};

TEST_F(Koordinatenfeldtest, shows_its_value_in_the_mask_and_hands_back_the_stored_form)
{
    länge->Laden(51234000);
    EXPECT_EQ(länge->displayText(), QString::fromUtf8("51 ° 23 ' 40,0 \""));
    EXPECT_EQ(länge->Ziffern(), QStringLiteral("5123400"));
    EXPECT_EQ(länge->Koordinate(), 51234000);
    // The length of the whole mask with its signs and spaces, not the number of digits.
    EXPECT_EQ(länge->maxLength(), 16);
    länge->clear();
    EXPECT_EQ(länge->displayText(), QString::fromUtf8("__ ° __ ' __,_ \""));
}

TEST_F(Koordinatenfeldtest, typing_takes_digits_only_and_leaving_pads_them_on_the_right)
{
    länge->setFocus(Qt::TabFocusReason);
    // The box selects its digits only once events are processed, so typing before this could be
    // caught by the late selection.
    QApplication::processEvents(); // the selection on entering
    QTest::keyClicks(länge, "5a1-2 ,x3");
    EXPECT_EQ(länge->Ziffern(), QStringLiteral("5123"));
    // Removes the 3 that was typed last, so the 4 after it makes 5124.
    QTest::keyClick(länge, Qt::Key_Backspace);
    QTest::keyClicks(länge, "4");
    EXPECT_EQ(länge->Ziffern(), QStringLiteral("5124"));

    breite->setFocus(Qt::TabFocusReason);
    // The move to the other box pads 5124 on the right, and the stored form adds one more zero.
    EXPECT_EQ(länge->Ziffern(), QStringLiteral("5124000"));
    EXPECT_EQ(länge->Koordinate(), 51240000);
}

TEST_F(Koordinatenfeldtest, entering_writes_seven_digits_and_selects_them_so_typing_replaces_all)
{
    länge->setText(QStringLiteral("0512345"));
    länge->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(länge->Ziffern(), QStringLiteral("0512345"));
    EXPECT_EQ(länge->selectionStart(), 0);
    // Selected from the start up to the last digit: 51 ° 23 ' 40,0 has 14 characters, and the
    // closing space and seconds sign stay out.
    EXPECT_EQ(länge->selectedText().size(), 14);

    QTest::keyClicks(länge, "4812");
    // Leaving by mouse pads just as leaving by Tab does.
    anderes->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(länge->Ziffern(), QStringLiteral("4812000"));

    // An empty box becomes zeros on entering.
    breite->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(breite->Ziffern(), QStringLiteral("0000000"));
    EXPECT_EQ(breite->selectedText().size(), 14);
}

TEST_F(Koordinatenfeldtest, a_message_box_or_popup_taking_the_focus_leaves_a_half_typed_value)
{
    länge->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClicks(länge, "512");
    // Either mistake would show in the digits: padding on the way out would give 5120000, filling
    // on the way in 0000512.
    for (const Qt::FocusReason grund : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
        SCOPED_TRACE(grund);
        Fokusereignis(länge, QEvent::FocusOut, grund);
        EXPECT_EQ(länge->Ziffern(), QStringLiteral("512"));
        Fokusereignis(länge, QEvent::FocusIn, grund);
        EXPECT_EQ(länge->Ziffern(), QStringLiteral("512"));
    }
    // The user leaving the box pads it.
    Fokusereignis(länge, QEvent::FocusOut, Qt::TabFocusReason);
    EXPECT_EQ(länge->Ziffern(), QStringLiteral("5120000"));
}

TEST_F(Koordinatenfeldtest, the_focus_coming_back_after_ok_padded_the_box_enters_it_again)
{
    länge->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClicks(länge, "48");
    // Pads 48 to 4800000 and marks the box as finished, though it keeps the focus.
    länge->Verlassen(); // OK by Alt+O or a key, the focus still in the box

    // Its check message takes the focus and gives it back.
    Fokusereignis(länge, QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    // With a half-typed value this event changes nothing. After Verlassen it enters the box again,
    // which shows in the selection, as seven digits stay as they are.
    Fokusereignis(länge, QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::processEvents();

    EXPECT_EQ(länge->Ziffern(), QStringLiteral("4800000"));
    EXPECT_EQ(länge->selectedText().size(), 14);
}

} // namespace
