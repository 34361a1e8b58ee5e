/*
 * Operates the settings dialog for named pigeons with keys and clicks and compares its visible
 * state and the ini file with what is expected. A test usually writes the file with IniSchreiben,
 * opens the dialog, changes rows through Setzen and Tippen, and then reads Zustand for the
 * controls and Ini for the bytes on disk. The file has to be written first, because the dialog
 * reads it on opening. Besides the file, the dialog shares the global FlugMedaille, which OK sets
 * from the entry chosen in the template list.
 */
#include "frmBenannte.h"
#include "Abwarten.h"
#include "Eingabehilfen.h"
#include "Globale.h"
#include "Testhauptfenster.h"
#include "Testumgebung.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Compared letter by letter with the message of the dialog, line breaks included.
const QString nullmeldung =
    QStringLiteral("Wert für maximale Anzahl der Benennungnen darf nicht Null sein!\n"
                   "Deaktivieren Sie die Kontrolle oder tragen Sie einen Wert ein,\n"
                   "der ungleich Null ist.");

// The rows from top to bottom.
enum Zeile { VB, WP, PP, MED, A, B, C, D };

// The fixture gives each test its own ini file path and a main window. The helpers take the dialog
// as a parameter because several tests open more than one.
class Benannte : public Testumgebung
{
protected:
    void SetUp() override
    {
        Testumgebung::SetUp();
        ProgrammIni.File(Datei(QStringLiteral("Brevolux.ini")));
        // A global that outlives the single test. An OK in an earlier test would otherwise still
        // be visible here.
        FlugMedaille = 0;
    }

    // Shown and active, so that keys and focus changes reach the controls as the clerk's do.
    static std::unique_ptr<frmBenannte> Öffnen()
    {
        // The caller owns the dialog, so it also outlives its closing, and the tests can still
        // read result() and isVisible() afterwards.
        auto dialog = std::make_unique<frmBenannte>();
        EXPECT_TRUE(AktivZeigen(dialog.get()));
        return dialog;
    }

    QByteArray Ini() const { return Dateiinhalt(ProgrammIni.File()); }
    void IniSchreiben(const char* text) const { DateiSchreiben(ProgrammIni.File(), text); }

    // The rows as the dialog shows them: "x" ticked or "o" cleared, then the maximum box's text
    // with "-" when it is disabled; the medal-class boxes in brackets after the MED row.
    static QString Zustand(const frmBenannte& d)
    {
        // The text is followed by "-" only for a disabled box, so "x4" is a ticked row with
        // maximum 4 and "o4-" the same row cleared with its number kept.
        const auto feld = [](const QLineEdit* f) {
            return f->text() + (f->isEnabled() ? QString() : QStringLiteral("-"));
        };
        QStringList zeilen;
        for (int i = 0; i < 8; ++i) {
            zeilen << (d.Check[i]->isChecked() ? QStringLiteral("x") : QStringLiteral("o")) +
                          feld(d.Max[i]);
            if (i == MED) {
                QStringList klassen;
                for (const QLineEdit* k : d.Medaillenklassen)
                    klassen << feld(k);
                zeilen << QLatin1Char('(') + klassen.join(u' ') + QLatin1Char(')');
            }
        }
        return zeilen.join(u' ');
    }

    // As the clerk does it: Space on the check box when it has to change, then the box
    // entered (which selects its text) and typed over.
    static void Setzen(frmBenannte& d, int zeile, bool an, const QString& text)
    {
        // Pressing Space without this comparison would clear a row that is already ticked.
        if (d.Check[zeile]->isChecked() != an)
            Ankreuzen(d.Check[zeile]);
        // Clearing a row disables its box, so the text is ignored then. To empty the maximum of a
        // cleared row, a test has to tick it, type, and clear it afterwards.
        if (d.Max[zeile]->isEnabled())
            Tippen(d.Max[zeile], text);
    }

    // An access key pressed in the control with the focus; its button clicks once its pressed
    // look has shown.
    static void Alt(frmBenannte& d, Qt::Key taste, const QPushButton* knopf)
    {
        QTest::keyClick(d.focusWidget(), taste, Qt::AltModifier);
        EXPECT_TRUE(AbwartenBis([knopf] { return !knopf->isDown(); }, true));
    }

    // Chooses an entry of the template list with the arrow keys.
    static void Wählen(frmBenannte& d, int index)
    {
        // At most one of the two loops runs, depending on the side from which the entry is
        // approached. The keys need the focus on the list.
        d.medaillie->setFocus();
        while (d.medaillie->currentIndex() < index)
            QTest::keyClick(d.medaillie, Qt::Key_Down);
        while (d.medaillie->currentIndex() > index)
            QTest::keyClick(d.medaillie, Qt::Key_Up);
    }

    Testhauptfenster hauptfenster;
};

TEST_F(Benannte, opening_shows_the_stored_numbers_and_enables_the_boxes_of_ticked_kinds)
{
    struct Fall
    {
        const char* name;
        const char* ini;
        QString zustand;
    };
    // Numbers are shown by value, so "07" appears as 7 and "04" as 4, while text and missing keys
    // appear as 0. Out-of-range values move to the nearest limit: 123 becomes 99 and -5 becomes 0.
    // Decimals are cut, so 2,7 gives 2, and a switch of 1.4 still counts as 1.
    const Fall fälle[] = {
        {"no section", "[Brevolux]\r\nKestrum=0\r\n",
         "o0- o0- o0- o0- (0- 0- 0- 0-) o0- o0- o0- o0-"},
        {"stored",
         "[Benennungen]\r\nVBCheck=1\r\nVBMax=07\r\nWPCheck=0\r\nWPMax=\r\nPPCheck=1\r\n"
         "PPMax=4\r\nMEDCheck=1\r\nMEDMax=12\r\nBronze=x\r\nSilber=\r\nGold=6\r\n"
         "Sportuhr=04\r\nACheck=1\r\nAMax=1\r\nDCheck=1\r\nDMax=99\r\n",
         "x7 o0- x4 x12 (0 0 6 4) x1 o0- o0- x99"},
        // Only a file edited by hand holds these: a switch other than 1 is off, as the limit
        // check reads it, and a number the box cannot hold shows as the nearest it can.
        {"edited by hand",
         "[Benennungen]\r\nVBCheck=2\r\nVBMax=123\r\nWPCheck=1.4\r\nWPMax=-5\r\nPPCheck=x\r\n"
         "MEDCheck=1\r\nBronze=-3\r\nSilber=2,7\r\n",
         "o99- x0 o0- x0 (0 2 0 0) o0- o0- o0- o0-"},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // Replaces the whole file, so no key of the previous case remains.
        IniSchreiben(fall.ini);
        auto d = Öffnen();
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Benennungsparameter"));
        EXPECT_EQ(Zustand(*d), fall.zustand);
        EXPECT_EQ(d->medaillie->currentText(), QStringLiteral("Keine"));
        // Saving needs a medal class. The list opens with "Keine", so the button starts out
        // disabled.
        EXPECT_FALSE(d->cmdVorlageSave->isEnabled());
    }
    QStringList einträge;
    auto d = Öffnen();
    for (int i = 0; i < d->medaillie->count(); ++i)
        einträge << d->medaillie->itemText(i);
    // The other tests choose entries by position, so this order matters: 2 is Silber, 3 Gold and 4
    // Sportuhr.
    EXPECT_EQ(einträge, QStringList({"Keine", "Bronze", "Silber", "Gold", "Sportuhr"}));
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

// OK stops at the first ticked row whose maximum is zero, shows one message, puts the focus into
// that box and stays open. Each case opens a new dialog on the same unchanged file.
TEST_F(Benannte, ok_checks_the_rows_in_order_names_the_first_zero_maximum_and_writes_nothing)
{
    struct Eingabe
    {
        int zeile;
        bool an;
        QString text;
    };
    struct Fall
    {
        const char* name;
        QList<Eingabe> eingaben;
        int fokus;
    };
    // An empty box and "00" count as zero, and 1 is the smallest maximum that passes. In the
    // fourth case D is entered before VB, yet VB gets the focus, so the check follows the rows and
    // not the order of input. Filled class boxes do not make up for a zero in the MED row.
    const QList<Fall> fälle{
        {"VB zero", {{VB, true, "0"}}, VB},
        {"VB empty", {{VB, true, ""}}, VB},
        {"A 00", {{A, true, "00"}}, A},
        {"VB and D fail", {{D, true, ""}, {VB, true, "0"}}, VB},
        {"VB at 1 passes, D fails", {{VB, true, "1"}, {D, true, "0"}}, D},
        {"MED zero while its classes hold values", {{PP, true, "9"}, {MED, true, "0"}}, MED},
    };
    // The section already exists with other values, so even a partial write before the message
    // would change the bytes.
    IniSchreiben("[Benennungen]\r\nVBCheck=0\r\nVBMax=5\r\nBronze=3\r\n[Brevolux]\r\nX=1\r\n");
    const QByteArray vorher = Ini();
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        dialoge->meldungen.clear();
        auto d = Öffnen();
        for (const Eingabe& e : fall.eingaben)
            Setzen(*d, e.zeile, e.an, e.text);
        Alt(*d, Qt::Key_O, d->cmdok);
        // The assertion stops the test if there is no message, since the next lines read its first
        // entry.
        ASSERT_EQ(dialoge->meldungen.size(), 1);
        EXPECT_EQ(dialoge->meldungen[0].text, nullmeldung);
        EXPECT_EQ(dialoge->meldungen[0].stil, vbOKOnly | vbExclamation);
        EXPECT_EQ(d->focusWidget(), d->Max[fall.fokus]);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(Ini(), vorher);
    }
}

TEST_F(Benannte, ok_writes_the_twenty_keys_in_their_order_as_typed_and_the_next_opening_reads_them)
{
    IniSchreiben("[Brevolux]\r\nKestrum=0\r\n");
    {
        // The block destroys the first dialog before the second one opens below, so what the
        // second shows can come only from the file.
        auto d = Öffnen();
        Setzen(*d, VB, true, "07");
        Setzen(*d, WP, true, "");
        Setzen(*d, WP, false, ""); // an unticked kind's maximum is stored as typed, also empty
        Setzen(*d, PP, true, "4");
        // The zero does no harm here because the row is cleared again before OK. It has to be
        // ticked meanwhile, since the class boxes accept input only then.
        Setzen(*d, MED, true, "0");
        Tippen(d->Medaillenklassen[0], "x");
        Tippen(d->Medaillenklassen[1], "");
        Tippen(d->Medaillenklassen[2], "6");
        Tippen(d->Medaillenklassen[3], "14");
        Setzen(*d, MED, false, "");
        Setzen(*d, A, true, "12");
        d->cmdok->click();
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(d->result(), QDialog::Accepted);
    }
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
    // The text is stored as typed: "07" keeps its zero, "x" stays a letter and an emptied box
    // gives an empty value. Rows never touched are written too, with 0, and the section goes
    // behind the existing one.
    EXPECT_EQ(Ini(), QByteArray("[Brevolux]\r\nKestrum=0\r\n"
                                "[Benennungen]\r\nVBCheck=1\r\nVBMax=07\r\nWPCheck=0\r\nWPMax=\r\n"
                                "PPCheck=1\r\nPPMax=4\r\nMEDCheck=0\r\nMEDMax=0\r\nBronze=x\r\n"
                                "Silber=\r\nGold=6\r\nSportuhr=14\r\nACheck=1\r\nAMax=12\r\n"
                                "BCheck=0\r\nBMax=0\r\nCCheck=0\r\nCMax=0\r\nDCheck=0\r\n"
                                "DMax=0\r\n"));
    auto d = Öffnen();
    // Read back, the same file looks different: 07 becomes 7, and both the "x" and the empty
    // values become 0.
    EXPECT_EQ(Zustand(*d), "x7 o0- x4 o0- (0- 0- 6- 14-) x12 o0- o0- o0-");
}

TEST_F(Benannte, the_standard_values_and_the_reset_change_the_boxes_only_until_ok_stores_them)
{
    // Chosen so that the standard values meet a ticked D row, a B row with a number but no tick,
    // and a class value that differs.
    IniSchreiben("[Benennungen]\r\nDCheck=1\r\nDMax=3\r\nBMax=5\r\nSilber=2\r\n");
    const QByteArray vorher = Ini();
    auto d = Öffnen();
    Alt(*d, Qt::Key_S, d->cmdStandard);
    // B, C and D cleared with their boxes as they were.
    EXPECT_EQ(Zustand(*d), "x8 x8 x4 o10- (10- 8- 6- 4-) x8 o5- o0- o3-");
    // The reset removes the ticks and thereby disables the boxes, but leaves the numbers,
    // including the standard ones just filled in.
    Alt(*d, Qt::Key_A, d->cmdZurücksetzen);
    EXPECT_EQ(Zustand(*d), "o8- o8- o4- o10- (10- 8- 6- 4-) o8- o5- o0- o3-");
    EXPECT_EQ(Ini(), vorher);
    EXPECT_TRUE(d->isVisible());

    // The C maximum is still 0, but with no row ticked the zero check has nothing to complain
    // about.
    d->cmdok->click();
    const Iniabschnitt ini = ProgrammIni.Abschnitte({QStringLiteral("Benennungen")}).first();
    QStringList gespeichert;
    for (const char* schlüssel :
         {"VBCheck", "VBMax", "MEDCheck", "MEDMax", "Silber", "DCheck", "DMax", "BMax", "CMax"})
        gespeichert << ini.StringValue(QString::fromLatin1(schlüssel));
    // The values come from both sources: 8 and 10 from the standard values, 3 and 5 from the file
    // as it was.
    EXPECT_EQ(gespeichert, QStringList({"0", "8", "0", "10", "8", "0", "3", "5", "0"}));
}

TEST_F(Benannte, templates_are_saved_per_medal_class_and_loaded_back_keine_returns_to_the_stored)
{
    IniSchreiben("[Benennungen]\r\nVBCheck=1\r\nVBMax=5\r\n");
    auto d = Öffnen();
    // Fills the rows without storing them. The state differs from the file, so a template saved
    // next can be told apart from the stored settings.
    d->cmdStandard->click();
    const QString standard = Zustand(*d);
    Wählen(*d, 2);
    ASSERT_EQ(d->medaillie->currentText(), QStringLiteral("Silber"));
    ASSERT_TRUE(d->cmdVorlageSave->isEnabled());
    d->cmdVorlageSave->click();
    // The template gets a section named after the class, with the same twenty keys. The main
    // section stays as it was, because only OK writes that one.
    EXPECT_EQ(Ini(), QByteArray("[Benennungen]\r\nVBCheck=1\r\nVBMax=5\r\n"
                                "[BenennungenSilber]\r\nVBCheck=1\r\nVBMax=8\r\nWPCheck=1\r\n"
                                "WPMax=8\r\nPPCheck=1\r\nPPMax=4\r\nMEDCheck=0\r\nMEDMax=10\r\n"
                                "Bronze=10\r\nSilber=8\r\nGold=6\r\nSportuhr=4\r\nACheck=1\r\n"
                                "AMax=8\r\nBCheck=0\r\nBMax=0\r\nCCheck=0\r\nCMax=0\r\n"
                                "DCheck=0\r\nDMax=0\r\n"));
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(Zustand(*d), standard);

    struct Schritt
    {
        const char* name;
        int eintrag;
        QString zustand;
    };
    // A class without a saved template loads as zeros with no tick, rather than keeping what is
    // shown. "Keine" loads the main section, where VB is 5.
    const Schritt schritte[] = {
        {"saved", 2, standard},
        {"never saved", 3, "o0- o0- o0- o0- (0- 0- 0- 0-) o0- o0- o0- o0-"},
        {"Keine", 0, "x5 o0- o0- o0- (0- 0- 0- 0-) o0- o0- o0- o0-"},
    };
    for (const Schritt& schritt : schritte) {
        SCOPED_TRACE(schritt.name);
        // Clears the ticks first, so a load that did nothing would fail the comparison.
        d->cmdZurücksetzen->click();
        Wählen(*d, schritt.eintrag);
        d->cmdVorlageLoad->click();
        EXPECT_EQ(Zustand(*d), schritt.zustand);
    }
    EXPECT_FALSE(d->cmdVorlageSave->isEnabled());
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

// The position in the template list is the value that OK puts into FlugMedaille, for example 3 for
// Gold.
TEST_F(Benannte, only_ok_sets_the_medal_class_of_the_check)
{
    struct Fall
    {
        const char* name;
        quint8 vorher;
        int eintrag;
        std::function<void(frmBenannte&)> schluss;
        quint8 nachher;
    };
    // In the first case the value falls from 3 to 0, because the list opens with "Keine" whatever
    // the global held before. Saving a template does not count as a choice: after cancelling, the
    // 1 is still there.
    const Fall fälle[] = {
        {"ok untouched", 3, 0, [](frmBenannte& d) { d.cmdok->click(); }, 0},
        {"ok with Gold", 0, 3, [](frmBenannte& d) { d.cmdok->click(); }, 3},
        {"cancel with Gold", 2, 3, [](frmBenannte& d) { d.cmdabbrechen->click(); }, 2},
        {"template saved, then cancel", 1, 4,
         [](frmBenannte& d) {
             d.cmdVorlageSave->click();
             d.cmdabbrechen->click();
         },
         1},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        FlugMedaille = fall.vorher;
        auto d = Öffnen();
        Wählen(*d, fall.eintrag);
        // Closes the dialog in the way the case describes, before the global is compared.
        fall.schluss(*d);
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(FlugMedaille, fall.nachher);
    }
}

TEST_F(Benannte, cancel_esc_and_the_close_box_leave_the_file_and_the_tag)
{
    hauptfenster.tag = QStringLiteral("RL");
    // The dialog shows 07 as 7, so bytes that stay equal mean that nothing was written back.
    IniSchreiben("[Benennungen]\nVBCheck=1\nVBMax=07\n");
    const QByteArray vorher = Ini();
    // Escape is sent to a maximum box instead of the dialog, which shows that the key also works
    // while a number is being typed.
    const std::function<void(frmBenannte&)> wege[] = {
        [](frmBenannte& d) { d.cmdabbrechen->click(); },
        [](frmBenannte& d) { QTest::keyClick(d.Max[VB], Qt::Key_Escape); },
        [](frmBenannte& d) { d.close(); },
    };
    for (const auto& weg : wege) {
        auto d = Öffnen();
        // Leaves unsaved changes in two rows, so a way out that stored them would change the file.
        Setzen(*d, VB, true, "9");
        Setzen(*d, WP, true, "3");
        weg(*d);
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(d->result(), QDialog::Rejected);
    }
    EXPECT_EQ(Ini(), vorher);
    EXPECT_EQ(hauptfenster.tag, QStringLiteral("RL"));
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

TEST_F(Benannte, maximum_boxes_take_two_digits_medal_class_boxes_any_two_characters)
{
    struct Fall
    {
        std::function<QLineEdit*(frmBenannte&)> feld;
        QString tasten, text;
    };
    // Refused characters do not use up a place: "a1.2" gives 12. In "123" the third digit is
    // dropped. The class boxes limit the length alone, so "1,5" is cut to "1,".
    const Fall fälle[] = {
        {[](frmBenannte& d) { return d.Max[VB]; }, "a1.2", "12"},
        {[](frmBenannte& d) { return d.Max[VB]; }, "123", "12"},
        {[](frmBenannte& d) { return d.Max[D]; }, "-,9 ", "9"},
        {[](frmBenannte& d) { return d.Medaillenklassen[0]; }, "x!", "x!"},
        {[](frmBenannte& d) { return d.Medaillenklassen[3]; }, "1,5", "1,"},
    };
    auto d = Öffnen();
    d->cmdStandard->click();
    // The standard values leave MED and D cleared. Their boxes and the class boxes have to be
    // enabled before keys can reach them.
    Setzen(*d, MED, true, "10");
    Setzen(*d, D, true, "1");
    for (const Fall& fall : fälle) {
        QLineEdit* feld = fall.feld(*d);
        SCOPED_TRACE((feld->objectName() + QLatin1Char(' ') + fall.tasten).toStdString());
        Tippen(feld, fall.tasten);
        EXPECT_EQ(feld->text(), fall.text);
    }

    // A click into a maximum box selects its text; into a medal-class box it only places the
    // cursor.
    d->Max[A]->setText(QStringLiteral("8"));
    d->Medaillenklassen[1]->setText(QStringLiteral("8"));
    for (QLineEdit* feld : {d->Max[A], d->Medaillenklassen[1]}) {
        // Moves the focus away first, so that the click is what brings it into the box.
        d->cmdok->setFocus();
        // Clicks 4 pixels inside the right edge at half height, which is beyond the single digit.
        QTest::mouseClick(feld, Qt::LeftButton, {}, QPoint(feld->width() - 4, feld->height() / 2));
        // Lets pending events run before the selection is read, in case it is set only after the
        // click has been handled.
        QApplication::processEvents();
        EXPECT_TRUE(feld->hasFocus());
        EXPECT_EQ(feld->selectedText(), feld == d->Max[A] ? QStringLiteral("8") : QString())
            << feld->objectName().toStdString();
    }
}

TEST_F(Benannte, enter_walks_the_tab_order_and_presses_no_button)
{
    auto d = Öffnen();
    d->cmdStandard->click();
    // With the four rows ticked by the standard values, this enables all eight maximum boxes and
    // the class boxes. A disabled box would be passed over and missing from the path.
    for (int zeile : {MED, B, C, D})
        Setzen(*d, zeile, true, "2");
    d->Check[VB]->setFocus();
    QStringList weg{d->focusWidget()->objectName()};
    // 26 steps pass through the 26 reachable controls and end at the start, so the list holds 27
    // names with VBCheck at both ends.
    for (int i = 0; i < 26; ++i) {
        QTest::keyClick(d->focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        weg << d->focusWidget()->objectName();
        // Boxes whose name ends in "Max" select their text on entry, so typing replaces the
        // number. The class boxes are left out of this check.
        if (auto* feld = qobject_cast<QLineEdit*>(d->focusWidget());
            feld && feld->objectName().endsWith(QLatin1String("Max"))) {
            EXPECT_EQ(feld->selectedText(), feld->text()) << feld->objectName().toStdString();
        }
    }
    // "Speichern" is disabled for "Keine" and so passed over.
    EXPECT_EQ(weg, QStringList({"VBCheck",         "VBMax",          "WPCheck",  "WPMax",
                                "PPCheck",         "PPMax",          "MEDCheck", "MEDMax",
                                "ACheck",          "AMax",           "BCheck",   "BMax",
                                "CCheck",          "CMax",           "DCheck",   "DMax",
                                "cmdZurücksetzen", "cmdStandard",    "cmdok",    "cmdabbrechen",
                                "Bronze",          "Silber",         "Gold",     "Sportuhr",
                                "medaillie",       "cmdVorlageLoad", "VBCheck"}));
    // The path led over OK, cancel and reset. The open dialog and the tick still set in row D show
    // that Enter pressed none of them.
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->Check[D]->isChecked());
    EXPECT_EQ(d->medaillie->currentIndex(), 0);
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

} // namespace
