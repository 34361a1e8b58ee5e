/*
 * Checks what a dialog gets from Datenmaske: Enter moving the focus, the ways to cancel, the digit
 * filter, the selection on entering a box, the hand-over from the main window and the report of a
 * failed save. A small dialog with each kind of control is shown without exec(), and a test main
 * window holds the tag and the row key that Datenmaske reads or empties.
 */
#include "Datenmaske.h"
#include "Abwarten.h"
#include "Fehler.h"
#include "Testhauptfenster.h"
#include "Testumgebung.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A data dialog with a text box, a digit box, a combo box and the two buttons.
class Probemaske : public Datenmaske
{
public:
    // The controls are created by their member initialisers before this body runs, so it can
    // already lay them out and connect them.
    Probemaske()
    {
        auto* spalte = new QVBoxLayout(this);
        for (QWidget* w : std::initializer_list<QWidget*>{text, ziffern, auswahl, ok, abbrechen})
            spalte->addWidget(w);
        auswahl->addItems({QStringLiteral("a"), QStringLiteral("b")});
        NurZiffern(ziffern, 3);
        // Only counts, so that a press caused by Enter would show up in the test.
        connect(ok, &QPushButton::clicked, this, [this] { ++okGedrückt; });
        connect(abbrechen, &QPushButton::clicked, this, &Probemaske::reject);
    }

    // Qt's focus chain follows the order in which the children are created, so the order of these
    // members is the order Enter walks through.
    QLineEdit* text = new QLineEdit(this);
    QLineEdit* ziffern = new QLineEdit(this);
    QComboBox* auswahl = new QComboBox(this);
    QPushButton* ok = new QPushButton(QStringLiteral("&OK"), this);
    QPushButton* abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    int okGedrückt = 0;
};

class Datenmaskenregeln : public Testumgebung
{
protected:
    // The tag starts as "Neu" so that emptying it can be noticed, and the dialog has to be active
    // for the focus checks to mean anything.
    void SetUp() override
    {
        Testumgebung::SetUp();
        hauptfenster.tag = QStringLiteral("Neu");
        ASSERT_TRUE(AktivZeigen(&maske));
        maske.text->setFocus();
    }

    // Declared before the dialog, so it exists first and is destroyed last.
    Testhauptfenster hauptfenster;
    Probemaske maske;
};

TEST_F(Datenmaskenregeln, enter_moves_to_the_next_field_and_never_presses_a_button)
{
    QTest::keyClick(maske.text, Qt::Key_Return);
    EXPECT_TRUE(maske.ziffern->hasFocus());
    QTest::keyClick(maske.ziffern, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(maske.auswahl->hasFocus());
    QTest::keyClick(maske.auswahl, Qt::Key_Return);
    EXPECT_TRUE(maske.ok->hasFocus());
    // A QDialog would normally let Enter press a button that has the focus; here the focus only
    // moves on to the next one.
    QTest::keyClick(maske.ok, Qt::Key_Return);
    EXPECT_EQ(maske.okGedrückt, 0);
    EXPECT_TRUE(maske.abbrechen->hasFocus());
    EXPECT_TRUE(maske.isVisible());
}

TEST_F(Datenmaskenregeln, esc_the_button_and_the_close_box_cancel_and_empty_the_tag)
{
    QTest::keyClick(maske.text, Qt::Key_Escape);
    EXPECT_FALSE(maske.isVisible());
    EXPECT_EQ(maske.result(), QDialog::Rejected);
    EXPECT_EQ(hauptfenster.tag, QString());

    // The same dialog is shown again for each way of closing, with the tag filled anew.
    for (const bool knopf : {true, false}) {
        hauptfenster.tag = QStringLiteral("Neu");
        maske.show();
        if (knopf)
            maske.abbrechen->click();
        else
            maske.close();
        EXPECT_FALSE(maske.isVisible());
        EXPECT_EQ(hauptfenster.tag, QString());
    }
}

TEST_F(Datenmaskenregeln, digit_boxes_drop_everything_but_digits_and_keep_their_length)
{
    maske.ziffern->setFocus();
    // Without the letter, the dot and the hyphen 12345 is left, and the limit of 3 keeps 123.
    QTest::keyClicks(maske.ziffern, QStringLiteral("1a2.3-45"));
    EXPECT_EQ(maske.ziffern->text(), QStringLiteral("123"));
    QTest::keyClick(maske.ziffern, Qt::Key_Backspace);
    EXPECT_EQ(maske.ziffern->text(), QStringLiteral("12"));
}

TEST_F(Datenmaskenregeln,
       entering_a_box_selects_its_text_but_not_when_a_message_gives_the_focus_back)
{
    maske.ziffern->setText(QStringLiteral("123"));
    maske.ziffern->setFocus(Qt::TabFocusReason);
    // Lets a selection that is only queued take place before it is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(maske.ziffern->selectedText(), QStringLiteral("123"));

    // Placing the cursor clears the selection, so one found at the end could only come from the
    // focus returning.
    maske.ziffern->setCursorPosition(1);
    maske.text->setFocus(Qt::TabFocusReason);
    maske.ziffern->setFocus(Qt::ActiveWindowFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(maske.ziffern->selectedText(), QString());
}

TEST_F(Datenmaskenregeln, the_hand_over_reads_the_main_windows_tag_and_current_row)
{
    EXPECT_TRUE(Datenmaske::NeuerDatensatz());
    hauptfenster.tag.clear();
    hauptfenster.schlüssel = 7;
    EXPECT_FALSE(Datenmaske::NeuerDatensatz());
    EXPECT_EQ(Datenmaske::Listenschlüssel(), 7);
}

TEST_F(Datenmaskenregeln, a_refused_save_becomes_the_dialogs_message)
{
    // Error 3022 gives the text passed in; the other number, 3201, gives the general message with
    // its number and description instead.
    Datenmaske::SpeicherfehlerMelden(Fehler(3022), QStringLiteral("Doppelt!"));
    Datenmaske::SpeicherfehlerMelden(Fehler(3201, QStringLiteral("fehlt")),
                                     QStringLiteral("Doppelt!"));
    EXPECT_EQ(dialoge->texte(),
              QStringList({"Doppelt!", "Fehler 3201 ist in der Prozedur 'cmdOK_click' "
                                       "aufgetreten!\nfehlt"}));
    for (const auto& meldung : dialoge->meldungen)
        EXPECT_EQ(meldung.stil, vbOKOnly | vbExclamation);
}

} // namespace
