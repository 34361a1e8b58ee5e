/*
 * Checks the common behaviour of data dialogs: moving with Enter, cancelling, digit boxes,
 * selecting text on entry, and reporting a refused save. A small sample dialog stands in for a
 * real one, and a test main window holds the tag and the key of the current row that dialogs read.
 * The fixture shows the dialog as the active window first, because keys and focus work only there.
 * Cancelling changes the main window's tag, so the tests set it again where they need it.
 */
#include "Datenmaske.h"
#include "Abwarten.h"
#include "Fehler.h"
#include "Steuerelemente.h"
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
    Probemaske()
    {
        auto* spalte = new QVBoxLayout(this);
        for (QWidget* w : std::initializer_list<QWidget*>{text, ziffern, auswahl, ok, abbrechen})
            spalte->addWidget(w);
        auswahl->addItems({QStringLiteral("a"), QStringLiteral("b")});
        // Limits the box to three digits; the typing tests rely on this length.
        NurZiffern(ziffern, 3);
        connect(ok, &QPushButton::clicked, this, [this] { ++okGedrückt; });
        connect(abbrechen, &QPushButton::clicked, this, &Probemaske::reject);
    }

    // The order of these fields matters: Qt's default tab order follows the order in which the
    // widgets are created, and the Enter test walks through them in just this order.
    QLineEdit* text = new QLineEdit(this);
    QLineEdit* ziffern = new QLineEdit(this);
    QComboBox* auswahl = new QComboBox(this);
    QPushButton* ok = new QPushButton(QStringLiteral("&OK"), this);
    QPushButton* abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    // Counts the clicks on OK, so a test can prove that a key did not press it.
    int okGedrückt = 0;
};

class Datenmaskenregeln : public Testumgebung
{
protected:
    void SetUp() override
    {
        Testumgebung::SetUp();
        // "Neu" marks a new record. It also gives the cancel tests something to be emptied.
        hauptfenster.tag = QStringLiteral("Neu");
        ASSERT_TRUE(AktivZeigen(&maske));
        maske.text->setFocus();
    }

    Testhauptfenster hauptfenster;
    Probemaske maske;
};

TEST_F(Datenmaskenregeln, enter_moves_to_the_next_field_and_never_presses_a_button)
{
    QTest::keyClick(maske.text, Qt::Key_Return);
    EXPECT_TRUE(maske.ziffern->hasFocus());
    // The Enter key of the number pad is a key code of its own in Qt, so it is tried separately
    // from Return.
    QTest::keyClick(maske.ziffern, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(maske.auswahl->hasFocus());
    QTest::keyClick(maske.auswahl, Qt::Key_Return);
    EXPECT_TRUE(maske.ok->hasFocus());
    // With the focus on OK, Return would normally press the button. Here it must move on to the
    // next one, and the dialog must stay open.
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

    for (const bool knopf : {true, false}) {
        // The cancel before has emptied the tag and hidden the dialog, so both are set up again;
        // otherwise the checks would pass without anything happening.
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
    // Without letters and signs this is 12345, and the length limit keeps 123.
    QTest::keyClicks(maske.ziffern, QStringLiteral("1a2.3-45"));
    EXPECT_EQ(maske.ziffern->text(), QStringLiteral("123"));
    QTest::keyClick(maske.ziffern, Qt::Key_Backspace);
    EXPECT_EQ(maske.ziffern->text(), QStringLiteral("12"));
}

// A message box: a modal window of its own takes the focus while it is open; closing it
// gives the focus back to the mask as the window system does.
void MeldungZeigen(QDialog& maske, const std::function<void()>& währenddessen = {})
{
    QDialog meldung;
    meldung.setModal(true);
    ASSERT_TRUE(AktivZeigen(&meldung));
    // The default argument is an empty function, and calling one would throw.
    if (währenddessen)
        währenddessen();
    meldung.hide();
    ASSERT_TRUE(AktivZeigen(&maske));
    // Lets work queued by the change of focus run before the caller looks at the selection.
    QCoreApplication::processEvents();
}

TEST_F(Datenmaskenregeln, the_opening_enters_the_first_box_and_typing_replaces_its_text)
{
    // A dialog of its own is needed because the one in the fixture is already open, and the text
    // has to be there before the first showing. Typing 6 must give "6", not "56".
    Probemaske bearbeitet;
    bearbeitet.text->setText(QStringLiteral("5"));
    ASSERT_TRUE(AktivZeigen(&bearbeitet));
    ASSERT_TRUE(bearbeitet.text->hasFocus());

    QTest::keyClicks(bearbeitet.text, QStringLiteral("6"));

    EXPECT_EQ(bearbeitet.text->text(), QStringLiteral("6"));
}

TEST_F(Datenmaskenregeln, entering_a_box_by_any_path_selects_its_text_a_message_in_between_not)
{
    maske.ziffern->setText(QStringLiteral("123"));
    QTest::keyClick(maske.text, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(maske.ziffern->selectedText(), QStringLiteral("123"));

    // A message while the user types: the half-typed digits stay as they are.
    QTest::keyClicks(maske.ziffern, QStringLiteral("45"));
    MeldungZeigen(maske);
    ASSERT_TRUE(maske.ziffern->hasFocus());
    EXPECT_EQ(maske.ziffern->selectedText(), QString());
    QTest::keyClicks(maske.ziffern, QStringLiteral("6"));
    EXPECT_EQ(maske.ziffern->text(), QStringLiteral("456"));

    // A check's message that puts the focus into another box enters that box.
    maske.text->setText(QStringLiteral("abc"));
    // The focus moves while the message is still open, so the box that gets it back is not the one
    // that lost it. That counts as entering, and its text is selected.
    MeldungZeigen(maske, [this] { maske.text->setFocus(); });
    ASSERT_TRUE(maske.text->hasFocus());
    EXPECT_EQ(maske.text->selectedText(), QStringLiteral("abc"));
}

TEST_F(Datenmaskenregeln, the_hand_over_reads_the_main_windows_tag_and_current_row)
{
    // The tag is still "Neu" from SetUp, which means a new record; once it is empty, the dialog
    // edits the row whose key the main window gives.
    EXPECT_TRUE(Datenmaske::NeuerDatensatz());
    hauptfenster.tag.clear();
    hauptfenster.schlüssel = 7;
    EXPECT_FALSE(Datenmaske::NeuerDatensatz());
    EXPECT_EQ(Datenmaske::Listenschlüssel(), 7);
}

TEST_F(Datenmaskenregeln, a_refused_save_becomes_the_dialogs_message)
{
    // Error 3022 is replaced by the text handed in, while 3201 ignores that text and shows its
    // number and description.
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
