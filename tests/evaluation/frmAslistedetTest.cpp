// The ace-list settings as the ace-point command shows them: one dialog kept for the run.

#include "frmAslistedet.h"
#include "Dialogfuehrer.h"
#include "Globale.h"
#include "Testhauptfenster.h"
#include "Testumgebung.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// The ini section that the dialog reads and writes. The tests use it to prepare keys and to look
// at the result.
const QString abschnitt = QStringLiteral("ASPunktbr");

// Drives the dialog through a script: a test hands führer the steps for the next dialog named
// frmAslistedet, then calls Zeigen, which returns after the steps have closed it. The expectations
// inside the steps therefore run while the dialog is open, those after Zeigen once it is closed.
class Aslistendialog : public Testumgebung
{
protected:
    void SetUp() override
    {
        Testumgebung::SetUp();
        ProgrammIni.File(Datei(QStringLiteral("Brevolux.ini")));
        // A marker value: the tests check afterwards that the dialog has not touched the tag of
        // the main window.
        hauptfenster.tag = QStringLiteral("RL");
    }

    static void Eintragen(const QString& schlüssel, const QString& wert)
    {
        ProgrammIni.StringValue(abschnitt, schlüssel, wert);
    }

    // "AnzTauben|ListSort" as stored; "-" for a missing key.
    static QString Gespeichert()
    {
        // Reads the section anew on each call, so it shows what has been stored and not what the
        // dialog holds. An empty value also appears as "-".
        const Iniabschnitt a = ProgrammIni.Abschnitte({abschnitt}).value(0);
        QStringList werte;
        for (const char* schlüssel : {"AnzTauben", "ListSort"}) {
            const QString wert = a.StringValue(QString::fromLatin1(schlüssel));
            werte << (wert.isEmpty() ? QStringLiteral("-") : wert);
        }
        return werte.join(u'|');
    }

    static QLineEdit* Box(QWidget* w)
    {
        return Steuerelement<QLineEdit>(w, QStringLiteral("txtAnzTauben"));
    }

    // Which hidden order button is chosen: 0 "nach Preisen", 1 "nach Aspunkten".
    static int Ordnung(QWidget* w)
    {
        // Stays -1 when neither button is chosen, which no test expects. The visibility check
        // makes sense only while the dialog is open, so this has to be called from within the
        // steps.
        int gewählt = -1;
        for (int i = 0; i < 2; ++i) {
            auto* knopf = Steuerelement<QRadioButton>(w, QStringLiteral("optPrAsp(%1)").arg(i));
            EXPECT_FALSE(knopf->isVisible());
            if (knopf->isChecked())
                gewählt = i;
        }
        return gewählt;
    }

    // Keys to the control that has the focus.
    static void Taste(QWidget* w, Qt::Key taste) { QTest::keyClick(w->focusWidget(), taste); }
    // Sends the text to whichever control has the focus, so a test must first move there, usually
    // with Tab from the OK button.
    static void Tippen(QWidget* w, const QString& text)
    {
        QTest::keyClicks(w->focusWidget(), text);
    }

    Testhauptfenster hauptfenster;
    Dialogfuehrer führer;
};

// Pressing Enter on the focused OK button without any input shows how the stored values are read
// and written back. Only the exact spelling "Preise" chooses the first order; anything else counts
// as "Punkte" and is stored that way. A number that is 0, unreadable or missing leaves the box
// empty, and an empty box stores 5.
TEST_F(Aslistendialog, enter_at_once_stores_what_the_dialog_opened_with)
{
    struct Fall
    {
        const char* name;
        QString listSort, anzTauben; // a null text: no key
        QString box;
        int ordnung;
        QString gespeichert;
    };
    // "12" passes through unchanged because the limit of one digit applies to typing, not to a
    // value read from the file.
    const QList<Fall> fälle{
        {"no section", {}, {}, "", 1, "5|Punkte"},
        {"Preise", "Preise", "3", "3", 0, "3|Preise"},
        {"another spelling of Preise", "preise", "3", "3", 1, "3|Punkte"},
        {"Punkte", "Punkte", "9", "9", 1, "9|Punkte"},
        {"AnzTauben 0", "Preise", "0", "", 0, "5|Preise"},
        {"AnzTauben 1", "Preise", "1", "1", 0, "1|Preise"},
        {"edited by hand beyond one digit", "Punkte", "12", "12", 1, "12|Punkte"},
        {"too large to read", "Punkte", "99999999999", "", 1, "5|Punkte"},
        {"no number", {}, "viele", "", 1, "5|Punkte"},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // The previous case has stored both keys, so without this the cases with missing keys
        // would find old values.
        ProgrammIni.ClearSection(abschnitt);
        // A null text means that the key is absent.
        if (!fall.listSort.isNull())
            Eintragen(QStringLiteral("ListSort"), fall.listSort);
        if (!fall.anzTauben.isNull())
            Eintragen(QStringLiteral("AnzTauben"), fall.anzTauben);
        führer.Erwarten(QStringLiteral("frmAslistedet"), [&](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Einstellungen Aslistenberechnung"));
            EXPECT_EQ(Box(w)->text(), fall.box);
            EXPECT_EQ(Ordnung(w), fall.ordnung);
            // The focus must be on OK, since the Return key below goes to the focused control.
            EXPECT_EQ(w->focusWidget(), Steuerelement<QPushButton>(w, QStringLiteral("cmdok")));
            Taste(w, Qt::Key_Return);
        });

        // A new object for each case makes the dialog read the section again. One kept from the
        // case before would still show its old state.
        Aslisteneinstellungen einstellungen;
        einstellungen.Zeigen();

        // If the dialog never opened, the expectations in its steps would not run and could not
        // fail. The count of open steps reveals that.
        EXPECT_EQ(führer.offeneSchritte(), 0);
        EXPECT_EQ(Gespeichert(), fall.gespeichert);
    }
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
    EXPECT_EQ(hauptfenster.tag, QStringLiteral("RL"));
}

TEST_F(Aslistendialog, the_box_takes_one_digit_and_enter_in_it_stores_nothing)
{
    führer.Erwarten(QStringLiteral("frmAslistedet"), [&](QWidget* w) {
        Taste(w, Qt::Key_Tab);
        ASSERT_EQ(w->focusWidget(), Box(w));
        // The letter, comma, space and minus are refused, and the 8 finds the box already full, so
        // 7 remains.
        Tippen(w, QStringLiteral("a,7 8-"));
        EXPECT_EQ(Box(w)->text(), QStringLiteral("7"));
        Taste(w, Qt::Key_Backspace);
        Tippen(w, QStringLiteral("x4"));
        EXPECT_EQ(Box(w)->text(), QStringLiteral("4"));
        Taste(w, Qt::Key_Return);
        // Enter in the box neither closes the dialog nor moves the focus nor stores. The two
        // missing keys prove the last point.
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->focusWidget(), Box(w));
        EXPECT_EQ(Gespeichert(), QStringLiteral("-|-"));
        // From the box, Tab leads to OK, where Enter does store.
        Taste(w, Qt::Key_Tab);
        Taste(w, Qt::Key_Return);
    });
    Aslisteneinstellungen einstellungen;
    einstellungen.Zeigen();
    EXPECT_EQ(führer.offeneSchritte(), 0);
    EXPECT_EQ(Gespeichert(), QStringLiteral("4|Punkte"));
}

TEST_F(Aslistendialog, a_pasted_non_digit_is_refused_and_the_empty_box_stores_5)
{
    führer.Erwarten(QStringLiteral("frmAslistedet"), [&](QWidget* w) {
        Taste(w, Qt::Key_Tab);
        QApplication::clipboard()->setText(QStringLiteral("x"));
        // Pasting does not pass through single key presses, so it needs a check of its own besides
        // the typed characters.
        QTest::keyClick(Box(w), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Box(w)->text(), QString());
        QApplication::clipboard()->setText(QStringLiteral(" "));
        QTest::keyClick(Box(w), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Box(w)->text(), QString());
        // A digit pastes, so the refusals above are the box's own.
        QApplication::clipboard()->setText(QStringLiteral("3"));
        QTest::keyClick(Box(w), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Box(w)->text(), QStringLiteral("3"));
        // Empties the box again, so that OK has to fall back to 5 instead of storing the pasted 3.
        Taste(w, Qt::Key_Backspace);
        Steuerelement<QPushButton>(w, QStringLiteral("cmdok"))->click();
    });
    Aslisteneinstellungen einstellungen;
    einstellungen.Zeigen();
    EXPECT_EQ(führer.offeneSchritte(), 0);
    EXPECT_EQ(Gespeichert(), QStringLiteral("5|Punkte"));
}

TEST_F(Aslistendialog, esc_does_nothing_and_the_close_box_stores_nothing)
{
    // The raw bytes of the file are compared later, which would also reveal a rewrite with equal
    // values.
    const QByteArray vorher = Dateiinhalt(ProgrammIni.File());
    führer.Erwarten(QStringLiteral("frmAslistedet"), [&](QWidget* w) {
        Taste(w, Qt::Key_Escape);
        EXPECT_TRUE(w->isVisible());
        Taste(w, Qt::Key_Tab);
        Tippen(w, QStringLiteral("3"));
        // Escape is tried twice, first from the OK button and then from the box after a digit was
        // typed, because the key goes to the focused control.
        Taste(w, Qt::Key_Escape);
        EXPECT_TRUE(w->isVisible());
        w->close();
    });
    Aslisteneinstellungen einstellungen;
    einstellungen.Zeigen();
    EXPECT_EQ(führer.offeneSchritte(), 0);
    EXPECT_EQ(Dateiinhalt(ProgrammIni.File()), vorher);
    EXPECT_EQ(hauptfenster.tag, QStringLiteral("RL"));
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

TEST_F(Aslistendialog, a_second_showing_keeps_the_dialog_as_left_until_the_close_box_discards_it)
{
    // One object serves all four showings. Its dialog survives an OK, but not the close box, and
    // that difference is what the test follows.
    Aslisteneinstellungen einstellungen;
    // Typing 0 stores 0.
    führer.Erwarten(QStringLiteral("frmAslistedet"), [&](QWidget* w) {
        Taste(w, Qt::Key_Tab);
        Tippen(w, QStringLiteral("0"));
        Taste(w, Qt::Key_Tab);
        Taste(w, Qt::Key_Return);
    });
    einstellungen.Zeigen();
    EXPECT_EQ(Gespeichert(), QStringLiteral("0|Punkte"));

    // Shown again without reading the section: a change to the file goes unseen.
    Eintragen(QStringLiteral("AnzTauben"), QStringLiteral("9"));
    Eintragen(QStringLiteral("ListSort"), QStringLiteral("Preise"));
    führer.Erwarten(QStringLiteral("frmAslistedet"), [&](QWidget* w) {
        // The file now says 9 and "Preise", yet the dialog still shows the 0 and the order it was
        // left with. Enter then writes these old values over the newer ones.
        EXPECT_EQ(Box(w)->text(), QStringLiteral("0"));
        EXPECT_EQ(Ordnung(w), 1);
        Taste(w, Qt::Key_Return);
    });
    einstellungen.Zeigen();
    EXPECT_EQ(Gespeichert(), QStringLiteral("0|Punkte"));

    // The close box stores nothing and discards the dialog ...
    führer.Erwarten(QStringLiteral("frmAslistedet"), [&](QWidget* w) {
        Taste(w, Qt::Key_Tab);
        Tippen(w, QStringLiteral("7"));
        w->close();
    });
    einstellungen.Zeigen();
    // The 7 typed before closing must not reach the file.
    EXPECT_EQ(Gespeichert(), QStringLiteral("0|Punkte"));

    // ... so the next showing reads the section afresh: 0 is an empty box, which stores 5.
    Eintragen(QStringLiteral("ListSort"), QStringLiteral("Preise"));
    führer.Erwarten(QStringLiteral("frmAslistedet"), [&](QWidget* w) {
        // The same 0 that the kept dialog showed as "0" appears as an empty box when read from the
        // file. The order comes from the file as well, which is now "Preise".
        EXPECT_EQ(Box(w)->text(), QString());
        EXPECT_EQ(Ordnung(w), 0);
        EXPECT_EQ(w->focusWidget(), Steuerelement<QPushButton>(w, QStringLiteral("cmdok")));
        Taste(w, Qt::Key_Return);
    });
    einstellungen.Zeigen();
    EXPECT_EQ(Gespeichert(), QStringLiteral("5|Preise"));
    EXPECT_EQ(führer.offeneSchritte(), 0);
    // Confirms that each of the four showings really opened a dialog.
    EXPECT_EQ(führer.gesehen.size(), 4);
}

} // namespace
