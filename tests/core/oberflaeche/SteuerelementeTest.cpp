/*
 * Lays out a small dialog with the helpers for button columns and button rows and checks where the
 * buttons end up. Knopfdialog builds the same controls either way, and its flag chooses the
 * arrangement. The dialog must be shown before a position is read, because the layout sets the
 * geometry only then.
 */
#include "Steuerelemente.h"
#include "Abwarten.h"
#include "Testumgebung.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using Steuerelemente = Testumgebung;

// A dialog with a wide box and the buttons OK, a middle one and Abbrechen, in a column beside
// the box or in a row below it.
struct Knopfdialog
{
    explicit Knopfdialog(bool alsZeile)
    {
        // Makes the box larger than the buttons, so that top, bottom and right alignment can be
        // told apart.
        feld->setMinimumSize(300, 200);
        if (alsZeile) {
            auto* außen = new QVBoxLayout(&dialog);
            außen->addWidget(feld);
            außen->addLayout(Knopfzeile({ok, mitte, abbrechen}));
        } else {
            auto* außen = new QHBoxLayout(&dialog);
            außen->addWidget(feld);
            außen->addLayout(Knopfspalte({ok, mitte, abbrechen}));
        }
    }

    // Must stay the first member: members are initialised in the order of declaration, and the
    // controls below are created with this dialog.
    QDialog dialog;
    QLineEdit* feld = Textfeld(&dialog, QStringLiteral("feld"));
    QPushButton* ok = Knopf(&dialog, QStringLiteral("&OK"), QStringLiteral("cmdOK"));
    QPushButton* mitte = Knopf(&dialog, QStringLiteral("Mitte"), QStringLiteral("cmdMitte"));
    QPushButton* abbrechen =
        Knopf(&dialog, QStringLiteral("Abbrechen"), QStringLiteral("cmdAbbrechen"));
};

TEST_F(Steuerelemente, a_button_column_stands_at_the_top_and_a_hidden_button_leaves_no_gap)
{
    Knopfdialog fenster(false);
    ASSERT_TRUE(AktivZeigen(&fenster.dialog));
    // bottom() is the last pixel row inside the button, so this is one more than the gap. The
    // distances below are measured the same way and stay comparable.
    const int abstand = fenster.mitte->y() - fenster.ok->geometry().bottom();
    EXPECT_LE(fenster.ok->y(), fenster.feld->y());
    EXPECT_EQ(fenster.abbrechen->y() - fenster.mitte->geometry().bottom(), abstand);

    fenster.mitte->hide();
    // Hiding only marks the layout as outdated; this applies it at once instead of with a later
    // event.
    fenster.dialog.layout()->activate();
    EXPECT_EQ(fenster.abbrechen->y() - fenster.ok->geometry().bottom(), abstand);
}

TEST_F(Steuerelemente, a_button_row_stands_below_on_the_right_in_its_order)
{
    Knopfdialog fenster(true);
    ASSERT_TRUE(AktivZeigen(&fenster.dialog));
    EXPECT_GT(fenster.ok->y(), fenster.feld->geometry().bottom());
    EXPECT_LT(fenster.ok->x(), fenster.mitte->x());
    EXPECT_LT(fenster.mitte->x(), fenster.abbrechen->x());
    // Right-aligned: the row ends where the box ends.
    EXPECT_EQ(fenster.abbrechen->geometry().right(), fenster.feld->geometry().right());
    // The free space lies to the left of the buttons, so the row is not stretched over the width
    // of the box.
    EXPECT_GT(fenster.ok->x(), fenster.feld->x());
}

} // namespace
