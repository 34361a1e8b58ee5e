// The message to the evaluation office, opened as the flight-data export opens it.

#include "frmMsg.h"
#include "Datenbank.h"
#include "DatenbankTestumgebung.h"
#include "Dialogfuehrer.h"
#include "Testhauptfenster.h"
#include "Testverband.h"
#include "Wetterfeld.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Fills expected texts up to the 45 characters of a stored weather text: "Sonnig" has 6 and needs
// 39, "Regen" has 5 and needs 40.
QString Blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

// Fixture for the dialog that MitteilungErfragen opens. That call returns only when the dialog has
// closed, so a test first hands führer a step that works the controls and closes it, then makes
// the call and checks the result.
class Verrechnermitteilungsdialog : public StammdatenTestumgebung
{
protected:
    void SetUp() override
    {
        StammdatenTestumgebung::SetUp();
        hauptfenster.tag = QStringLiteral("RL");
        ort = Testverband(*Datenbank).Ort(QStringLiteral("Reims"), 4151000, 4915000);
    }

    // The weather is a QVariant so that a race can also be stored with Null. A test that doesn't
    // call this for a number has no such race.
    void Flug(int nummer, const QVariant& wetter)
    {
        Testverband(*Datenbank)
            .Flug(nummer, ort, QDateTime(QDate(2024, 6, 15), QTime(7, 0)), {{"Wetter", wetter}});
    }

    static QLineEdit* Feld(QWidget* w, const char* name)
    {
        return Steuerelement<QLineEdit>(w, QString::fromLatin1(name));
    }
    static QPlainTextEdit* Mitteilung(QWidget* w)
    {
        return Steuerelement<QPlainTextEdit>(w, QStringLiteral("Mitteilung"));
    }
    static QPushButton* Knopf(QWidget* w, const char* name)
    {
        return Steuerelement<QPushButton>(w, QString::fromLatin1(name));
    }

    // Keys to the control that has the focus; each character as the keyboard sends it, so that
    // umlauts and other characters beyond ASCII arrive as typed.
    static void Taste(QWidget* w, Qt::Key taste, Qt::KeyboardModifiers mod = Qt::NoModifier)
    {
        // QTest delivers a key to the widget it is given, wherever the focus is. So the focus is
        // looked up again for every key, and the keys follow it from box to box as a user's would.
        QTest::keyClick(w->focusWidget(), taste, mod);
    }
    static void Tippen(QWidget* w, const QString& text)
    {
        for (const QChar zeichen : text)
            QTest::sendKeyEvent(QTest::Click, w->focusWidget(), Qt::Key_unknown, QString(zeichen),
                                Qt::NoModifier);
    }

    // One line for the whole result: "1||||" is a dialog closed with OK and four empty texts,
    // while an empty first part means that it was closed some other way.
    static QString Text(const Verrechnermitteilung& m)
    {
        return QStringList({m.Tag, m.WetterA, m.WetterH, m.Reklamation, m.Mitteilung}).join(u'|');
    }

    Testhauptfenster hauptfenster;
    Dialogfuehrer führer;
    qint32 ort = 0;
};

TEST_F(Verrechnermitteilungsdialog, opening_offers_the_stored_weather_of_the_race)
{
    struct Fall
    {
        const char* name;
        // Two kinds of nothing are kept apart: no value means that the race isn't entered at all,
        // a QVariant without content that it is there with Null as its weather.
        std::optional<QVariant> wetter; // none: no such race
        QString wetterA, wetterH;
    };
    const QString a45 = QStringLiteral("Sonnig, 18 Grad, schwacher Wind aus Südwesten");
    // The first 45 characters go into the first box; one to three more fill neither box. A shorter
    // text keeps its blanks, yet a text of nothing but blanks counts as none, and so does "0".
    const QList<Fall> fälle{
        {"full layout", Wetterfeld::Bilden("Sonnig", "Regen"), "Sonnig" + Blanks(39),
         "Regen" + Blanks(40)},
        {"46 characters", a45 + "-", a45, ""},
        {"47 characters", a45 + "-#", a45, ""},
        {"48 characters", a45 + "-#-", a45, ""},
        {"45 characters", a45, a45, ""},
        {"short, blanks kept", " diesig ", " diesig ", ""},
        {"the text 0", "0", "", ""},
        {"blanks", Blanks(93), "", ""},
        {"empty", "", "", ""},
        {"Null", QVariant(), "", ""},
        {"no such race", std::nullopt, "", ""},
    };
    // The cases around 45 characters are worth something only if this text has exactly that
    // length.
    ASSERT_EQ(a45.size(), 45);
    int nummer = 0;
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // Counts on in every case, so each has a race of its own, and the last number belongs to
        // none.
        ++nummer;
        if (fall.wetter)
            Flug(nummer, *fall.wetter);
        // The step captures by reference. That holds because it runs inside the call below, while
        // this round's variables still exist.
        führer.Erwarten(QStringLiteral("frmMsg"), [&](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Mitteilung an den Verrechner"));
            EXPECT_EQ(w->focusWidget(), Feld(w, "WetterA"));
            EXPECT_EQ(Feld(w, "WetterA")->text(), fall.wetterA);
            EXPECT_EQ(Feld(w, "WetterH")->text(), fall.wetterH);
            EXPECT_EQ(Feld(w, "Reklamation")->text(), QString());
            EXPECT_EQ(Mitteilung(w)->toPlainText(), QString());
            Knopf(w, "cmdabbrechen")->click();
        });
        const Verrechnermitteilung m = MitteilungErfragen(static_cast<qint16>(nummer));
        // Cancelling leaves the first part empty but still hands over the weather, just as the
        // boxes showed it.
        EXPECT_EQ(Text(m), "|" + fall.wetterA + "|" + fall.wetterH + "||");
    }
    EXPECT_EQ(führer.offeneSchritte(), 0);
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

TEST_F(Verrechnermitteilungsdialog, a_failed_reading_is_reported_and_the_boxes_stay_empty)
{
    Flug(1, Wetterfeld::Bilden("Sonnig", "Regen"));
    // Renaming the table makes the reading of the race fail, although the database itself is open.
    Datenbank->Ausführen(QStringLiteral("ALTER TABLE Flüge RENAME TO Weg"));
    führer.Erwarten(QStringLiteral("frmMsg"), [&](QWidget* w) {
        EXPECT_EQ(Feld(w, "WetterA")->text(), QString());
        Knopf(w, "cmdok")->click();
    });
    // The failure doesn't block the dialog: it can still be closed with OK and gives four empty
    // texts.
    EXPECT_EQ(Text(MitteilungErfragen(1)), QStringLiteral("1||||"));
    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_TRUE(dialoge->meldungen[0].text.startsWith(QStringLiteral("Fehler ")));
    EXPECT_TRUE(dialoge->meldungen[0].text.contains(
        QStringLiteral(" ist in der Prozedur 'Form_Load' aufgetreten!\n")));
}

TEST_F(Verrechnermitteilungsdialog, enter_moves_on_except_in_the_message_where_it_starts_a_line)
{
    // Both boxes start with an old text, so a box whose text isn't selected on entering would show
    // it in the result.
    Flug(3, Wetterfeld::Bilden("alt", "alt"));
    führer.Erwarten(QStringLiteral("frmMsg"), [&](QWidget* w) {
        QStringList weg{w->focusWidget()->objectName()};
        Tippen(w, QStringLiteral("Sonne"));
        for (const QString& text : {QStringLiteral("Wolken"), QStringLiteral("Mo 18 Uhr")}) {
            Taste(w, Qt::Key_Return);
            weg << w->focusWidget()->objectName();
            Tippen(w, text); // the entered box's text is selected: typing replaces it
        }
        Taste(w, Qt::Key_Enter); // the keypad's Enter
        weg << w->focusWidget()->objectName();
        Tippen(w, QStringLiteral("Zeile 1"));
        Taste(w, Qt::Key_Return);
        Tippen(w, QStringLiteral("Zeile 2"));
        // Shift with Return enters Qt's line separator instead of a new paragraph; the result must
        // have an ordinary "\n" for both.
        Taste(w, Qt::Key_Return, Qt::ShiftModifier);
        Tippen(w, QStringLiteral("Zeile 3"));
        weg << w->focusWidget()->objectName();
        Taste(w, Qt::Key_Tab);
        weg << w->focusWidget()->objectName();
        // On a button Enter moves on as well and presses nothing.
        Taste(w, Qt::Key_Return);
        weg << w->focusWidget()->objectName();
        Taste(w, Qt::Key_Return);
        weg << w->focusWidget()->objectName();
        EXPECT_TRUE(w->isVisible());
        // The message appears twice, noted on entering it and again after three lines, since
        // Return doesn't leave it. After the last button the round starts again at the first box.
        EXPECT_EQ(weg, QStringList({"WetterA", "WetterH", "Reklamation", "Mitteilung", "Mitteilung",
                                    "cmdok", "cmdabbrechen", "WetterA"}));
        // Closes by the shortcut; the "1" at the start of the result shows that it worked as OK.
        Taste(w, Qt::Key_O, Qt::AltModifier);
    });
    EXPECT_EQ(Text(MitteilungErfragen(3)),
              QStringLiteral("1|Sonne|Wolken|Mo 18 Uhr|Zeile 1\nZeile 2\nZeile 3"));
    EXPECT_EQ(führer.offeneSchritte(), 0);
}

TEST_F(Verrechnermitteilungsdialog, ok_hands_over_the_texts_exactly_as_typed)
{
    Flug(4, "0");
    // Longer than the 45 characters kept for a weather text: the box must not cut it.
    const QString lang = QString(60, u'w');
    // QPlainTextEdit's toPlainText turns no-break spaces into ordinary ones, so a result taken
    // from it unchanged would fail here. The two blanks at the end must survive too.
    const QString geschützt = QStringLiteral("Preis\u00a0100\u00a0€  ");
    führer.Erwarten(QStringLiteral("frmMsg"), [&](QWidget* w) {
        Tippen(w, QStringLiteral("Schwül, böig  "));
        Taste(w, Qt::Key_Tab);
        Tippen(w, lang);
        Taste(w, Qt::Key_Tab);
        Tippen(w, QStringLiteral(" bis Montag, 18 Uhr "));
        Taste(w, Qt::Key_Tab);
        Tippen(w, geschützt);
        Taste(w, Qt::Key_Return);
        Taste(w, Qt::Key_Return);
        Tippen(w, QStringLiteral("Grüße "));
        Knopf(w, "cmdok")->click();
    });
    const Verrechnermitteilung m = MitteilungErfragen(4);
    EXPECT_EQ(m.Tag, QStringLiteral("1"));
    EXPECT_EQ(m.WetterA, QStringLiteral("Schwül, böig  "));
    EXPECT_EQ(m.WetterH, lang);
    EXPECT_EQ(m.Reklamation, QStringLiteral(" bis Montag, 18 Uhr "));
    EXPECT_EQ(m.Mitteilung, geschützt + QStringLiteral("\n\nGrüße "));
}

TEST_F(Verrechnermitteilungsdialog,
       cancel_esc_and_the_close_box_give_the_empty_result_and_the_texts)
{
    struct Fall
    {
        const char* name;
        std::function<void(QWidget*)> schließen;
    };
    const QList<Fall> fälle{
        {"Abbrechen", [](QWidget* w) { Knopf(w, "cmdabbrechen")->click(); }},
        {"Esc in a box", [](QWidget* w) { Taste(w, Qt::Key_Escape); }},
        {"Esc in the message",
         [](QWidget* w) {
             // Esc goes to the control with the focus, and the multi-line box handles keys itself,
             // so this way out is tried separately.
             Mitteilung(w)->setFocus();
             Taste(w, Qt::Key_Escape);
         }},
        {"the close box", [](QWidget* w) { w->close(); }},
    };
    // The empty second text is stored as 45 blanks. The steps pass that box without typing, so the
    // blanks come back unchanged in the result.
    Flug(5, Wetterfeld::Bilden("alt", ""));
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        führer.Erwarten(QStringLiteral("frmMsg"), [&](QWidget* w) {
            Tippen(w, QStringLiteral("Regen "));
            Taste(w, Qt::Key_Tab);
            Taste(w, Qt::Key_Tab);
            Tippen(w, QStringLiteral("Mo"));
            fall.schließen(w);
            EXPECT_FALSE(w->isVisible());
        });
        EXPECT_EQ(Text(MitteilungErfragen(5)), "|Regen |" + Blanks(45) + "|Mo|");
    }
    EXPECT_EQ(führer.offeneSchritte(), 0);
    EXPECT_EQ(hauptfenster.tag, QStringLiteral("RL"));
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

TEST_F(Verrechnermitteilungsdialog, the_weather_stored_after_one_export_is_offered_at_the_next)
{
    Flug(6, "0");
    führer.Erwarten(QStringLiteral("frmMsg"), [&](QWidget* w) {
        Tippen(w, QStringLiteral("Nebel"));
        Taste(w, Qt::Key_Return);
        Tippen(w, QStringLiteral("Sonne über dem Schlag"));
        Taste(w, Qt::Key_Return);
        Tippen(w, QStringLiteral("Montag"));
        // Esc and not OK, so what is stored next comes from a cancelled dialog.
        Taste(w, Qt::Key_Escape);
    });
    const Verrechnermitteilung erste = MitteilungErfragen(6);
    // The export stores the weather whichever way the dialog closed.
    Datenbank->Ausführen(QStringLiteral("UPDATE Flüge SET Wetter=? WHERE Nummer=?"),
                         {Wetterfeld::Bilden(erste.WetterA, erste.WetterH), 6});

    führer.Erwarten(QStringLiteral("frmMsg"), [&](QWidget* w) {
        // Stored texts come back filled up to 45 characters: 5 + 40 and 21 + 24.
        EXPECT_EQ(Feld(w, "WetterA")->text(), "Nebel" + Blanks(40));
        EXPECT_EQ(Feld(w, "WetterH")->text(), "Sonne über dem Schlag" + Blanks(24));
        // Only the weather is kept with the race, so the third box is empty again.
        EXPECT_EQ(Feld(w, "Reklamation")->text(), QString());
        Knopf(w, "cmdok")->click();
    });
    const Verrechnermitteilung zweite = MitteilungErfragen(6);
    EXPECT_EQ(zweite.Tag, QStringLiteral("1"));
    // The second result carries the added blanks and the first doesn't, yet both must form the
    // same stored text. Otherwise the weather would change with each export.
    EXPECT_EQ(Wetterfeld::Bilden(zweite.WetterA, zweite.WetterH),
              Wetterfeld::Bilden(erste.WetterA, erste.WetterH));
    EXPECT_EQ(führer.offeneSchritte(), 0);
}

} // namespace
