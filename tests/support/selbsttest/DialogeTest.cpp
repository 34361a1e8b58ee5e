/*
 * Tests the two helpers that keep dialogs from blocking a test, and the lookup of a control by
 * name. SkriptDialogdienst answers boxes from queues filled beforehand and records what was asked;
 * Dialogfuehrer works on real modal windows, running one awaited step on each and closing those it
 * has no step for. Steps must be queued before exec(), which returns only once something has
 * closed the window. Where a failure is the expected result, it is collected as text, through the
 * callback `fehlschlag` or a Fehlschläge object, and compared.
 */
#include "Abwarten.h"
#include "Dialogfuehrer.h"
#include "Fehlschlaege.h"
#include "QtAusgabe.h"
#include "SkriptDialogdienst.h"

#include <QDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Records the focus changes of a control as "ein <reason>" and "aus <reason>".
class Fokusprotokoll : public QObject
{
public:
    // Filled in the order of the events; a test clears it to leave out changes it does not care
    // about.
    QStringList wechsel;

    bool eventFilter(QObject*, QEvent* ereignis) override
    {
        // The reason is written as the number of its Qt::FocusReason, so a focus lost because
        // another window became active reads "aus 3" (ActiveWindowFocusReason).
        if (ereignis->type() == QEvent::FocusIn || ereignis->type() == QEvent::FocusOut)
            wechsel.append(QStringLiteral("%1 %2")
                               .arg(ereignis->type() == QEvent::FocusIn ? "ein" : "aus")
                               .arg(static_cast<QFocusEvent*>(ereignis)->reason()));
        // False lets the event go on to the control; true would swallow it and change the very
        // focus handling that is being recorded.
        return false;
    }
};

TEST(SkriptDialogdienst, questions_are_answered_from_the_queue_and_every_box_is_recorded)
{
    SkriptDialogdienst dienst;
    // The first question takes vbNo and the third vbYes, since the box between them offers nothing
    // to choose.
    dienst.Antworten({vbNo, vbYes});

    EXPECT_EQ(dienst.MsgBox("Löschen?", vbYesNo | vbCritical | vbDefaultButton2, "Brevolux"), vbNo);
    EXPECT_EQ(dienst.MsgBox("Fertig.", vbOKOnly, "Titel"), vbOK); // OK only: no answer taken
    EXPECT_EQ(dienst.MsgBox("Wirklich?", vbYesNo, "Brevolux"), vbYes);

    ASSERT_EQ(dienst.meldungen.size(), 3);
    // One number carries buttons, icon and default button together; the record has to take it
    // apart again into the three parts passed above.
    EXPECT_EQ(dienst.meldungen[0].knöpfe(), vbYesNo);
    EXPECT_EQ(dienst.meldungen[0].symbol(), vbCritical);
    EXPECT_EQ(dienst.meldungen[0].standardknopf(), vbDefaultButton2);
    EXPECT_EQ(dienst.meldungen[1].titel, "Titel");
    EXPECT_EQ(dienst.meldungen[2].antwort, vbYes);
    EXPECT_EQ(dienst.texte(), QStringList({"Löschen?", "Fertig.", "Wirklich?"}));
    EXPECT_EQ(dienst.letzterText(), "Wirklich?");
    // Two questions for two answers: one left over would mean that a question was not asked, or
    // that the OK box was miscounted.
    EXPECT_TRUE(dienst.antworten.isEmpty());
}

TEST(SkriptDialogdienst, a_box_nobody_expected_fails_the_test_and_gets_no_or_cancel)
{
    SkriptDialogdienst dienst;
    int jaNein = 0, okAbbrechen = 0;
    // Filled with "x" so that the empty results below can only come from the calls.
    QString eingabe = "x", datei = "x";
    QStringList fehler;
    {
        // Failures raised in this block are gathered as texts instead of failing this test; the
        // checks follow after the block, where they count as usual.
        Fehlschläge fehlschläge;
        jaNein = dienst.MsgBox("Speichern?", vbYesNo, "Brevolux");
        okAbbrechen = dienst.MsgBox("Weiter?", vbOKCancel, "Brevolux");
        // The suggested text "Vorgabe" is not taken as an answer: an unexpected input box returns
        // an empty string.
        eingabe = dienst.InputBox("Name?", "Brevolux", "Vorgabe");
        datei = dienst.DateiWählen({false, "Import", {}, {}, {}});
        fehler = fehlschläge.Texte();
    }

    EXPECT_EQ(fehler,
              QStringList({"unexpected question: Speichern?", "unexpected question: Weiter?",
                           "unexpected input box: Name?", "unexpected file dialog: Import"}));
    EXPECT_EQ(jaNein, vbNo);
    EXPECT_EQ(okAbbrechen, vbCancel);
    EXPECT_EQ(eingabe, "");
    EXPECT_EQ(datei, "");
    // Boxes without a prepared answer are recorded all the same.
    EXPECT_EQ(dienst.eingabeFragen, QStringList{"Name?"});
    EXPECT_EQ(dienst.dateiwahlen.size(), 1);
}

TEST(SkriptDialogdienst, input_boxes_and_file_dialogs_answer_from_their_queues)
{
    SkriptDialogdienst dienst;
    // An empty text in the queue is an answer like any other, so the second box is an expected one
    // and raises no failure.
    dienst.Eingaben({"Meier", ""});
    dienst.dateien.enqueue("/daten/S.txt");

    EXPECT_EQ(dienst.InputBox("Name?", "Brevolux", {}), "Meier");
    EXPECT_EQ(dienst.InputBox("Ort?", "Brevolux", {}), "");
    EXPECT_EQ(dienst.DateiWählen({true, "Export", "Text (*.txt)", "/daten", "S.txt"}),
              "/daten/S.txt");

    EXPECT_EQ(dienst.eingabeFragen, QStringList({"Name?", "Ort?"}));
    ASSERT_EQ(dienst.dateiwahlen.size(), 1);
    EXPECT_TRUE(dienst.dateiwahlen[0].speichern);
    EXPECT_EQ(dienst.dateiwahlen[0].dateiname, "S.txt");
}

TEST(Dialogfuehrer, runs_steps_on_the_expected_windows_and_closes_unexpected_ones)
{
    Dialogfuehrer führer(200);
    QStringList fehler;
    // Takes the place of a test failure, so that the message about the second window can be
    // compared below.
    führer.fehlschlag = [&](const QString& text) { fehler.append(text); };
    führer.Erwarten("erster", [](QWidget* w) { static_cast<QDialog*>(w)->accept(); });

    QDialog erster;
    erster.setObjectName("erster");
    EXPECT_EQ(erster.exec(), QDialog::Accepted);
    QDialog zweiter;
    zweiter.setObjectName("zweiter");
    // No step is left for this window, so the guide closes it, and exec() returns Rejected instead
    // of waiting for ever.
    EXPECT_EQ(zweiter.exec(), QDialog::Rejected);

    EXPECT_EQ(führer.gesehen, QStringList({"erster", "zweiter"}));
    EXPECT_EQ(fehler, QStringList{"unexpected modal window: zweiter"});
    EXPECT_EQ(führer.offeneSchritte(), 0);
}

TEST(Dialogfuehrer, a_window_shown_again_at_once_gets_the_next_step)
{
    Dialogfuehrer führer(200);
    QStringList fehler;
    führer.fehlschlag = [&](const QString& text) { fehler.append(text); };
    QDialog fenster;
    fenster.setObjectName("behalten");
    // Each showing uses up one step. The same QDialog object comes twice with the same name and
    // with nothing run between the two exec() calls, so the guide must not take the second showing
    // for the first one still open.
    führer.Erwarten("behalten", [](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
    führer.Erwarten("behalten", [](QWidget* w) { static_cast<QDialog*>(w)->accept(); });

    EXPECT_EQ(fenster.exec(), QDialog::Accepted);
    EXPECT_EQ(fenster.exec(), QDialog::Accepted);

    EXPECT_EQ(führer.gesehen, QStringList({"behalten", "behalten"}));
    EXPECT_TRUE(fehler.isEmpty()) << fehler.join(u'\n').toStdString();
    EXPECT_EQ(führer.offeneSchritte(), 0);
}

TEST(SkriptDialogdienst, a_message_shown_as_a_window_takes_the_focus_and_gives_it_back)
{
    SkriptDialogdienst dienst;
    // Makes MsgBox open a real window, which the guide then finds under the name "MsgBox".
    dienst.alsFenster = true;
    Dialogfuehrer führer;
    QDialog maske;
    maske.setObjectName("maske");
    auto* feld = new QLineEdit(&maske);
    Fokusprotokoll protokoll;
    feld->installEventFilter(&protokoll);
    // This step is still running while MsgBox waits, so the step for the message runs nested
    // inside it. The mask gets its second step only after the message is closed and this one has
    // returned.
    führer.Erwarten("maske", [&](QWidget*) {
        EXPECT_TRUE(feld->hasFocus());
        // Drops the focus change from the mask's own opening, leaving only those the message
        // causes.
        protokoll.wechsel.clear();
        EXPECT_EQ(dienst.MsgBox("Falsch!", vbOKOnly, "Brevolux"), vbOK);
    });
    führer.Erwarten("MsgBox", [](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Falsch!");
        EXPECT_TRUE(w->isActiveWindow());
        static_cast<QDialog*>(w)->accept();
    });
    führer.Erwarten("maske", [&](QWidget*) {
        // The focus may come back only some events after the message has closed, so it is waited
        // for rather than checked at once.
        ASSERT_TRUE(AbwartenBis([&] { return feld->hasFocus(); }, true));
        // Away to the message and back, as a window's activation moves it.
        EXPECT_EQ(protokoll.wechsel, QStringList({"aus 3", "ein 3"}));
        maske.accept();
    });

    EXPECT_EQ(maske.exec(), QDialog::Accepted);

    EXPECT_EQ(führer.offeneSchritte(), 0);
    EXPECT_EQ(dienst.texte(), QStringList{"Falsch!"});
}

TEST(Dialogfuehrer, a_window_left_open_past_the_watchdog_fails_and_is_closed)
{
    // A short watchdog keeps the test quick, as it is the only thing here that ends exec().
    Dialogfuehrer führer(50);
    QStringList fehler;
    führer.fehlschlag = [&](const QString& text) { fehler.append(text); };
    führer.Erwarten("", [](QWidget*) {}); // any window; the step leaves it open

    QDialog fenster;
    fenster.setObjectName("offen");
    EXPECT_EQ(fenster.exec(), QDialog::Rejected);

    EXPECT_EQ(fehler, QStringList{"modal window stayed open: offen"});
}

TEST(Dialogfuehrer, a_window_that_closed_itself_at_once_was_seen)
{
    QStringList fehler;
    {
        // The block ends the guide before `fehler` is checked, so complaints made in its
        // destructor are covered too.
        Dialogfuehrer führer;
        führer.fehlschlag = [&](const QString& text) { fehler.append(text); };
        führer.Erwarten("frmintro", [](QWidget*) {});
        QDialog fenster;
        fenster.setObjectName("frmintro");
        // The timer fires as soon as exec() runs its event loop. The guide must count the window
        // as seen even though it is gone so quickly; otherwise its step would stay open.
        QTimer::singleShot(0, &fenster, &QDialog::accept); // gone in its first round of events

        EXPECT_EQ(fenster.exec(), QDialog::Accepted);

        EXPECT_EQ(führer.offeneSchritte(), 0);
        EXPECT_EQ(führer.gesehen, QStringList{"frmintro"});
    }
    EXPECT_TRUE(fehler.isEmpty()) << fehler.join(u'\n').toStdString();
}

TEST(Dialogfuehrer, a_step_whose_window_never_came_fails_at_the_end)
{
    // Declared outside the block because the guide reports unused steps when it is destroyed, and
    // the callback then still writes to this list.
    QStringList fehler;
    {
        Dialogfuehrer führer;
        führer.fehlschlag = [&](const QString& text) { fehler.append(text); };
        führer.Erwarten("frmRV", [](QWidget*) {});
    }

    EXPECT_EQ(fehler, QStringList{"expected modal window never appeared: frmRV"});
}

TEST(Steuerelement, finds_a_control_by_name_or_fails_the_test)
{
    QDialog fenster;
    auto* feld = new QLineEdit(&fenster);
    feld->setObjectName("txtName");

    // Starts at a valid control, so that the null pointer checked below is known to come from the
    // failed search.
    QLineEdit* fehlt = feld;
    QStringList fehler;
    {
        Fehlschläge fehlschläge;
        fehlt = Steuerelement<QLineEdit>(&fenster, "txtOrt");
        fehler = fehlschläge.Texte();
    }

    EXPECT_EQ(Steuerelement<QLineEdit>(&fenster, "txtName"), feld);
    EXPECT_EQ(fehlt, nullptr);
    EXPECT_EQ(fehler, QStringList{"control not found: txtOrt"});
}

} // namespace
