/*
 * Drives the real frmGeld dialog with key presses and clicks and checks what it shows, what it
 * reports and what it leaves on disk. A test first writes the program ini, then opens the dialog,
 * which takes its values from there and puts a copy, geld.ini, beside it. Edits are stored game by
 * game when another game is chosen, and they reach the program ini only with OK; a cancelled
 * dialog leaves it untouched. The fixture sets the paths and offers the helpers, while messages
 * are collected in dialoge->meldungen, so the tests can count them and compare their wording.
 */
#include "frmGeld.h"
#include "Abwarten.h"
#include "Codepage.h"
#include "Dialogfuehrer.h"
#include "Eingabehilfen.h"
#include "Globale.h"
#include "Testhauptfenster.h"
#include "Testumgebung.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

namespace {

// The keys of a game's section in their write order.
const QStringList spielschlüssel{
    "Klasse1", "Klasse2",     "Klasse3",  "Klasse4", "Klasse5",       "Klasse6",      "Klasse7",
    "Klasse8", "Klasse9",     "Poul1",    "Sieg1",   "Poul2",         "Sieg2",        "Poul3",
    "Sieg3",   "Poul4",       "Sieg4",    "Toto",    "SerienA",       "SerienB",      "TaubenA",
    "TaubenB", "SerienCheck", "Korbgeld", "Liste",   "Sieg für Alle", "Toto für Alle"};

// Two tests compare this wording in full, so a change to the dialog's message has to be made here
// as well.
const QString serienmeldung =
    QStringLiteral("Wenn Sie die Anzahl der Tauben in Serien prüfen wollen, dann müssen auch Sie "
                   "die Taubenanzahl für beide Serien eintragen.");

// QColor's == is exact: a shade that differs in a single component no longer counts as blue in
// Reiterzustand and gives "?".
const QColor blau(0, 0, 255);

// A section as the dialog writes it anew: every key in order, those not named empty.
QString Abschnitt(int spiel, const QMap<QString, QString>& werte = {})
{
    // The text is compared with the file as a whole, so the line ends have to be the CR LF pairs
    // that the dialog writes.
    QString text = QStringLiteral("[Geldspiel%1]\r\n").arg(spiel);
    // The loop runs over the list and not over the map, because a QMap is sorted by key and would
    // lose the write order. value() gives an empty string for a key that isn't in the map:
    // Abschnitt(1, {{"SerienCheck", "0"}}) yields "Klasse1=" and so on, with "SerienCheck=0" in
    // its place. A map key missing from the list is dropped silently, so a misspelt one doesn't
    // show up here.
    for (const QString& schlüssel : spielschlüssel)
        text += schlüssel + QLatin1Char('=') + werte.value(schlüssel) + QStringLiteral("\r\n");
    return text;
}

// Fixture for the tests of the dialog. The helpers take the ini's path from ProgrammIni, so what a
// test writes, what the dialog reads and what is compared afterwards are the same file.
class Geld : public Testumgebung
{
protected:
    void SetUp() override
    {
        // An override replaces the base version, so without this call the preparation done by
        // Testumgebung would be skipped.
        Testumgebung::SetUp();
        ProgrammIni.File(Datei(QStringLiteral("Brevolux.ini")));
    }

    static std::unique_ptr<frmGeld> Öffnen()
    {
        // The caller owns the dialog. It is destroyed at the end of the caller's scope, which is
        // why some tests put it in a block of its own before they look at the file.
        auto dialog = std::make_unique<frmGeld>();
        // EXPECT and not ASSERT: GoogleTest's fatal checks return without a value and so don't
        // compile in a function that returns one.
        EXPECT_TRUE(AktivZeigen(dialog.get()));
        return dialog;
    }

    // Decoded from the ANSI code page, so that keys with umlauts such as "Sieg für Alle" can be
    // compared as ordinary text. IniSchreiben encodes the other way.
    QString Ini() const { return Codepage::AusAnsi(Dateiinhalt(ProgrammIni.File())); }
    void IniSchreiben(const QString& text) const
    {
        DateiSchreiben(ProgrammIni.File(), Codepage::AlsAnsi(text));
    }
    // Where the dialog's copy is expected: present while the dialog is open, gone once it has
    // closed.
    QString Kopie() const { return Datei(QStringLiteral("geld.ini")); }

    static void Reiter(frmGeld& d, int spiel)
    {
        // Games count from 1 and tabs from 0, so game 3 clicks the middle of tab 2. A real click
        // also reaches the dialog on the tab already shown, where setCurrentIndex would change
        // nothing and emit no signal.
        QTest::mouseClick(d.Register, Qt::LeftButton, {}, d.Register->tabRect(spiel - 1).center());
    }

    // The game shown and the colours of the captions and lines: "*" blue, "-" button text.
    static QString Reiterzustand(const frmGeld& d)
    {
        QString farben;
        // The colour of the games not shown is taken from the dialog's palette, so the tests don't
        // depend on the desktop's theme.
        const QColor text = d.palette().color(QPalette::ButtonText);
        for (int i = 0; i < 5; ++i) {
            const QColor c = d.Register->tabTextColor(i);
            const QColor l = d.Linie[i]->palette().color(QPalette::Window);
            farben += c == blau && l == blau ? u'*' : c == text && l == text ? u'-' : u'?';
        }
        // Game according to the dialog, game according to the tab bar, then one sign per game: "2
        // 2 -*---" means that both agree on game 2 and only its caption and line are blue. A "?"
        // marks a caption and line that disagree or have some other colour.
        return QString::number(d.Gezeigt()) + QLatin1Char(' ') +
               QString::number(d.Register->currentIndex() + 1) + QLatin1Char(' ') + farben;
    }

    Testhauptfenster hauptfenster;
};

TEST_F(Geld, ok_without_sections_writes_all_five_the_shown_games_switches_as_zero)
{
    // The section is named like one of the keys of a game. Its values must neither turn up in the
    // boxes nor get lost when the games are written.
    IniSchreiben("[Korbgeld]\r\nKorbgeld=1,00\r\nListe=2,50\r\n");
    {
        auto d = Öffnen();
        EXPECT_EQ(d->windowTitle(),
                  QStringLiteral("Parameter und Beträge für Geldspiele festlegen"));
        QStringList reiter;
        for (int i = 0; i < d->Register->count(); ++i)
            reiter << d->Register->tabText(i);
        EXPECT_EQ(reiter, QStringList({"Geldpiel 1", "Geldpiel 2", "Geldpiel 3", "Geldpiel 4",
                                       "Geldpiel 5"}));
        EXPECT_EQ(Reiterzustand(*d), "1 1 *----");
        EXPECT_EQ(d->focusWidget(), d->Klasse[0]);
        // Searching by type covers the boxes without naming them, so one added later is checked
        // too; the object name in the output tells which one failed.
        for (const QLineEdit* feld : d->findChildren<QLineEdit*>())
            EXPECT_EQ(feld->text(), QString()) << feld->objectName().toStdString();
        for (const QCheckBox* kästchen : d->findChildren<QCheckBox*>())
            EXPECT_FALSE(kästchen->isChecked()) << kästchen->objectName().toStdString();
        EXPECT_TRUE(QFile::exists(Kopie()));
        d->cmdok->click();
        EXPECT_EQ(d->result(), QDialog::Accepted);
    }
    // Only game 1 was shown, so only its three check boxes were stored, as "0". Games 2 to 5 get
    // their sections with every value empty.
    const QMap<QString, QString> aus{
        {"SerienCheck", "0"}, {"Sieg für Alle", "0"}, {"Toto für Alle", "0"}};
    // Comparing the whole file also checks the order of sections and keys, and that the existing
    // section stays in front unchanged.
    EXPECT_EQ(Ini(), "[Korbgeld]\r\nKorbgeld=1,00\r\nListe=2,50\r\n" + Abschnitt(1, aus) +
                         Abschnitt(2) + Abschnitt(3) + Abschnitt(4) + Abschnitt(5));
    EXPECT_FALSE(QFile::exists(Kopie()));
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

TEST_F(Geld, each_game_is_stored_on_a_switch_and_shown_again_switches_read_exactly_one_as_on)
{
    // The switches probe how a value is read: 1 and 1.0 are on and 2 is off. So the number is
    // compared, not the text, and being other than zero isn't enough.
    IniSchreiben("[Geldspiel2]\r\nKlasse1=2,00\r\nSerienCheck=1\r\nTaubenA=3\r\nTaubenB=4\r\n"
                 "Sieg für Alle=2\r\nToto für Alle=1.0\r\n");
    auto d = Öffnen();
    Tippen(d->Klasse[0], "1,25");
    Tippen(d->Liste, "3");
    Reiter(*d, 2);
    EXPECT_EQ(Reiterzustand(*d), "2 2 -*---");
    EXPECT_EQ(d->Klasse[0]->text(), QStringLiteral("2,00"));
    EXPECT_EQ(d->Liste->text(), QString());
    EXPECT_TRUE(d->SerienCheck->isChecked());
    EXPECT_FALSE(d->SiegFürAlle->isChecked());
    EXPECT_TRUE(d->TotoFürAlle->isChecked());
    // A box that still has the focus when its game is stored keeps its text as typed.
    Tippen(d->Toto, "4");
    Reiter(*d, 2); // the game shown: stored and loaded again
    EXPECT_EQ(d->Toto->text(), QStringLiteral("4"));
    Reiter(*d, 1);
    EXPECT_EQ(d->Klasse[0]->text(), QStringLiteral("1,25"));
    EXPECT_EQ(d->Liste->text(), QStringLiteral("3"));
    EXPECT_EQ(d->focusWidget(), d->Klasse[0]);
    // Nothing reaches the program ini before OK.
    EXPECT_FALSE(Ini().contains(QStringLiteral("1,25")));
    d->cmdok->click();

    // Both sections are read only after OK. Game 1 was edited, left and shown again; game 2 was
    // stored twice, by the click on its own tab and by the change to game 1.
    const QList<Iniabschnitt> ini = ProgrammIni.Abschnitte({"Geldspiel1", "Geldspiel2"});
    EXPECT_EQ(ini[0].StringValue("Klasse1"), QStringLiteral("1,25"));
    EXPECT_EQ(ini[0].StringValue("Liste"), QStringLiteral("3"));
    QStringList spiel2;
    for (const char* schlüssel :
         {"Klasse1", "Toto", "SerienCheck", "TaubenA", "Sieg für Alle", "Toto für Alle"})
        spiel2 << ini[1].StringValue(QString::fromUtf8(schlüssel));
    // In the order of the keys above. Storing brings the switches into one form, so the "2" read
    // as off comes back as "0" and "1.0" as "1", while amounts and counts that weren't edited stay
    // as they were.
    EXPECT_EQ(spiel2, QStringList({"2,00", "4", "1", "3", "0", "1"}));
}

TEST_F(Geld, the_series_check_stops_a_tab_switch_and_ok_on_the_game_shown)
{
    struct Fall
    {
        const char* name;
        bool prüfen;
        QString a, b;
        bool gültig;
    };
    // With the check on, both counts have to be more than zero. "00" makes sure that a zero is
    // recognised by its value and not by comparing with "0". With the check off, empty counts are
    // fine.
    const Fall fälle[] = {
        {"A only", true, "6", "", false},   {"B only", true, "", "6", false},
        {"zeros", true, "0", "00", false},  {"both", true, "1", "6", true},
        {"unchecked", false, "", "", true},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // Written anew for each case, because a case that passes ends with OK and would leave its
        // values to the next one.
        IniSchreiben("[Geldspiel2]\r\nKlasse1=2,00\r\n");
        const QString vorher = Ini();
        // Emptied so that the count below covers this case alone.
        dialoge->meldungen.clear();
        auto d = Öffnen();
        if (fall.prüfen)
            Ankreuzen(d->SerienCheck);
        Tippen(d->Taubenanzahl[0], fall.a);
        Tippen(d->Taubenanzahl[1], fall.b);
        Reiter(*d, 2);
        if (fall.gültig) {
            EXPECT_EQ(Reiterzustand(*d), "2 2 -*---");
            EXPECT_EQ(d->Klasse[0]->text(), QStringLiteral("2,00"));
            d->cmdok->click();
            EXPECT_FALSE(d->isVisible());
            EXPECT_TRUE(dialoge->meldungen.isEmpty());
            // "6" for the case with both counts, empty for the unchecked one: OK also stores game
            // 1, which is no longer the one shown.
            EXPECT_EQ(ProgrammIni.StringValue("Geldspiel1", "TaubenB"), fall.b);
            continue;
        }
        // After the refused click the dialog and the tab bar must both be back at game 1; a tab
        // bar that had moved on alone would give "1 2".
        EXPECT_EQ(Reiterzustand(*d), "1 1 *----");
        EXPECT_EQ(d->Taubenanzahl[0]->text(), fall.a);
        d->cmdok->click();
        EXPECT_TRUE(d->isVisible());
        // One message from the click on the tab and one from OK. The check is fatal, so a wrong
        // count ends the whole test and not just this case.
        ASSERT_EQ(dialoge->meldungen.size(), 2);
        for (const auto& meldung : dialoge->meldungen) {
            EXPECT_EQ(meldung.text, serienmeldung);
            EXPECT_EQ(meldung.stil, vbOKOnly | vbExclamation);
        }
        EXPECT_EQ(Ini(), vorher);
    }
}

TEST_F(Geld, cancel_esc_and_the_close_box_drop_every_game_and_delete_the_copy)
{
    hauptfenster.tag = QStringLiteral("RL");
    // Bare line feeds, which the dialog wouldn't write itself: any rewriting shows in the
    // comparison of the bytes, even if all values stayed the same.
    IniSchreiben("[Geldspiel1]\nKlasse1=1,00\n[Geldspiel4]\nToto=2\n");
    const QByteArray vorher = Dateiinhalt(ProgrammIni.File());
    const std::function<void(frmGeld&)> wege[] = {
        [](frmGeld& d) { d.cmdabbrechen->click(); },
        [](frmGeld& d) { QTest::keyClick(d.Klasse[0], Qt::Key_Escape); },
        [](frmGeld& d) { d.close(); },
    };
    for (const auto& weg : wege) {
        auto d = Öffnen();
        // Choosing the next game stores the one before, so the entries for games 1 and 2 have
        // already left the boxes when the dialog is dropped. Game 2 has no section in the ini,
        // game 4 has one.
        for (int spiel : {1, 2, 4}) {
            // Qt's digit keys follow one another, so Key_0 + 4 is Key_4.
            QTest::keyClick(d->focusWidget(), Qt::Key(Qt::Key_0 + spiel), Qt::AltModifier);
            Tippen(d->Klasse[0], "9");
            Tippen(d->Toto, "9");
        }
        weg(*d);
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(d->result(), QDialog::Rejected);
        // Checked in every round, before the next opening makes a new copy and hides one left
        // behind.
        EXPECT_FALSE(QFile::exists(Kopie()));
    }
    EXPECT_EQ(Dateiinhalt(ProgrammIni.File()), vorher);
    EXPECT_EQ(hauptfenster.tag, QStringLiteral("RL"));
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

TEST_F(Geld, a_copy_left_from_an_interrupted_run_never_reaches_the_program_ini)
{
    struct Fall
    {
        const char* name;
        QString ini;
        QString klasse1;
    };
    const Fall fälle[] = {
        {"with a program ini", "[Geldspiel1]\r\nKlasse1=1,00\r\n", "1,00"},
        {"without one", "", ""},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // The round before ended with OK and left an ini behind. Without this line the case
        // without an ini wouldn't be one.
        QFile::remove(ProgrammIni.File());
        if (!fall.ini.isEmpty())
            IniSchreiben(fall.ini);
        // The old copy differs in a key that the ini has and in a section that it lacks. So the
        // test also notices a copy that is merged with the ini instead of replaced: 9,99 or 7,00
        // would turn up.
        DateiSchreiben(Kopie(), "[Geldspiel1]\r\nKlasse1=9,99\r\n[Geldspiel3]\r\nToto=7,00\r\n");
        auto d = Öffnen();
        EXPECT_EQ(d->Klasse[0]->text(), fall.klasse1);
        d->cmdok->click();
        EXPECT_EQ(ProgrammIni.StringValue("Geldspiel1", "Klasse1"), fall.klasse1);
        EXPECT_EQ(ProgrammIni.StringValue("Geldspiel3", "Toto"), QString());
        EXPECT_FALSE(QFile::exists(Kopie()));
    }
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

TEST_F(Geld, a_copy_that_cannot_be_made_is_reported_and_ok_writes_nothing_back)
{
    IniSchreiben("[Geldspiel1]\r\nKlasse1=1,00\r\n");
    const QString vorher = Ini();
    // A folder in the copy's place: it can be neither deleted nor written over.
    ASSERT_TRUE(QDir().mkpath(Kopie() + QStringLiteral("/belegt")));
    {
        auto d = Öffnen();
        // Both messages come while the dialog opens. The check is fatal because the lines below
        // index into the list.
        ASSERT_EQ(dialoge->meldungen.size(), 2);
        for (const auto& meldung : dialoge->meldungen)
            EXPECT_EQ(meldung.stil, vbOKOnly | vbExclamation);
        // Only the fixed parts of the wording are compared; what stands between them is left open.
        EXPECT_TRUE(dialoge->meldungen[0].text.startsWith(QStringLiteral("Fehler ")));
        EXPECT_TRUE(dialoge->meldungen[0].text.contains(QStringLiteral(" ist aufgetreten!\n")));
        // The copy is written as a settings file: it names the file and what is lost.
        EXPECT_EQ(dialoge->meldungen[1].text,
                  QStringLiteral("Die Einstellungsdatei \"%1\" ist keine gewöhnliche Datei, "
                                 "sondern ein Ordner. Das Programm liest und beschreibt sie "
                                 "nicht.\nDie Einstellungen darin werden nicht gespeichert.")
                      .arg(Kopie()));
        // The dialog stays usable without a copy: it takes the entry and closes with OK, but the 5
        // is lost and no third message follows.
        Tippen(d->Klasse[0], "5");
        d->cmdok->click();
        EXPECT_FALSE(d->isVisible());
    }
    EXPECT_EQ(Ini(), vorher);
    EXPECT_EQ(dialoge->meldungen.size(), 2);
}

TEST_F(Geld, amounts_are_rewritten_on_leaving_and_keys_are_filtered)
{
    struct Fall
    {
        QString tasten, gezeigt;
    };
    // A point is typed as a comma and a second separator is ignored: "1,5.5," becomes 1,55.
    // Letters are dropped, so "a1b2" gives 12 and then 12,00. On leaving, the amount gets two
    // decimals, rounded: 3,456 becomes 3,46.
    const Fall beträge[] =
        {
            {"1,5", "1,50"},   {"2", "2,00"},     {",5", "0,50"},
            {".5", "0,50"},    {"1.5", "1,50"},   {"1,5.5,", "1,55"},
            {"a1b2", "12,00"}, {"3,456", "3,46"}, {".", ","}, // no number: the box keeps its text
            {"", ""},
        };
    auto d = Öffnen();
    // One box from each of several groups, and Korbgeld as a single box.
    for (QLineEdit* feld : {d->Klasse[8], d->Sieg[3], d->Serienbetrag[1], d->Korbgeld}) {
        for (const Fall& fall : beträge) {
            SCOPED_TRACE((feld->objectName() + QLatin1Char(' ') + fall.tasten).toStdString());
            Tippen(feld, fall.tasten);
            QTest::keyClick(feld, Qt::Key_Tab);
            EXPECT_EQ(feld->text(), fall.gezeigt);
        }
    }
    // A count takes digits only: comma, letter, point and blank are dropped, which leaves 61, and
    // no decimals are added on leaving.
    Tippen(d->Taubenanzahl[0], "6,a.1 ");
    QTest::keyClick(d->Taubenanzahl[0], Qt::Key_Tab);
    EXPECT_EQ(d->Taubenanzahl[0]->text(), QStringLiteral("61"));

    // A box that still has the focus when its game is stored keeps the text as typed.
    Tippen(d->Klasse[0], "1,5");
    // Alt with a digit changes the game without the focus leaving the box first, so "1,5" is
    // stored and not "1,50".
    QTest::keyClick(d->Klasse[0], Qt::Key_2, Qt::AltModifier);
    d->cmdok->click();
    EXPECT_EQ(ProgrammIni.StringValue("Geldspiel1", "Klasse1"), QStringLiteral("1,5"));
    // The last case of the table typed nothing, so these boxes were empty when game 1 was stored.
    EXPECT_EQ(ProgrammIni.StringValue("Geldspiel1", "Klasse9"), QString());
    EXPECT_EQ(ProgrammIni.StringValue("Geldspiel1", "Korbgeld"), QString());
}

TEST_F(Geld, the_series_message_leaves_a_half_typed_amount_as_it_is)
{
    // The message has to open as a window here, so that the box really loses the focus and the
    // second step can answer it.
    dialoge->alsFenster = true;
    Dialogfuehrer führer;
    // The steps are lined up before the dialog opens, because the call below returns only after
    // the third one has closed it. The click on tab 3 brings up the message, the second step
    // accepts it, and the third finds the dialog again.
    führer.Erwarten(QStringLiteral("frmGeld"), [](QWidget* w) {
        auto* d = static_cast<frmGeld*>(w);
        Ankreuzen(d->SerienCheck);
        Tippen(d->Klasse[1], "1,5");
        Reiter(*d, 3);
    });
    führer.Erwarten(QStringLiteral("MsgBox"),
                    [](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
    führer.Erwarten(QStringLiteral("frmGeld"), [](QWidget* w) {
        auto* d = static_cast<frmGeld*>(w);
        // The focus may come back only some time after the message has closed, so it is waited
        // for.
        EXPECT_TRUE(AbwartenBis([d] { return d->Klasse[1]->hasFocus(); }, true));
        EXPECT_EQ(d->Klasse[1]->text(), QStringLiteral("1,5"));
        EXPECT_EQ(Reiterzustand(*d), "1 1 *----");
        // Counterpart to the check above: really leaving the box does rewrite the amount, so the
        // message alone must not have counted as leaving.
        QTest::keyClick(d->Klasse[1], Qt::Key_Tab);
        EXPECT_EQ(d->Klasse[1]->text(), QStringLiteral("1,50"));
        d->cmdabbrechen->click();
    });

    GeldspielsätzeBearbeiten();

    // Checks inside a step that never ran would go unnoticed; no step may be left over.
    EXPECT_EQ(führer.offeneSchritte(), 0);
    EXPECT_EQ(dialoge->texte(), QStringList{serienmeldung});
}

TEST_F(Geld, alt_with_a_digit_shows_that_game_in_blue_with_the_focus_in_the_first_class)
{
    IniSchreiben("[Geldspiel3]\r\nKlasse1=3,00\r\n[Geldspiel5]\r\nKlasse1=5,00\r\n");
    auto d = Öffnen();
    // Moves the focus away from the first class, so that its return there is the work of the key.
    d->Liste->setFocus();
    QTest::keyClick(d->Liste, Qt::Key_3, Qt::AltModifier);
    EXPECT_EQ(Reiterzustand(*d), "3 3 --*--");
    EXPECT_EQ(d->focusWidget(), d->Klasse[0]);
    EXPECT_EQ(d->Klasse[0]->text(), QStringLiteral("3,00"));

    // Only the main keyboard's digits with Alt alone switch.
    QTest::keyClick(d->Klasse[0], Qt::Key_5, Qt::AltModifier | Qt::KeypadModifier);
    QTest::keyClick(d->Klasse[0], Qt::Key_5, Qt::AltModifier | Qt::ShiftModifier);
    QTest::keyClick(d->Klasse[0], Qt::Key_6, Qt::AltModifier);
    // One check is enough for the three keys: had one of them switched to game 5, nothing after it
    // would have led back to game 3.
    EXPECT_EQ(Reiterzustand(*d), "3 3 --*--");
    QTest::keyClick(d->Klasse[0], Qt::Key_5, Qt::AltModifier);
    EXPECT_EQ(Reiterzustand(*d), "5 5 ----*");
    EXPECT_EQ(d->Klasse[0]->text(), QStringLiteral("5,00"));
}

TEST_F(Geld, enter_walks_the_tab_order_selecting_each_box)
{
    auto d = Öffnen();
    ASSERT_EQ(d->focusWidget(), d->Klasse[0]);
    QStringList weg{d->focusWidget()->objectName()};
    // 26 steps from the first box give the 27 names below, up to the last control before the
    // buttons.
    for (int i = 0; i < 26; ++i) {
        QTest::keyClick(d->focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        weg << d->focusWidget()->objectName();
        if (auto* feld = qobject_cast<QLineEdit*>(d->focusWidget())) {
            EXPECT_EQ(feld->selectedText(), feld->text()) << feld->objectName().toStdString();
        }
    }
    // Object names count from 1, so Klasse[0] is "Klasse(1)". The order isn't that of the ini
    // keys: here all Poul boxes come before the Sieg boxes, while the section alternates between
    // them.
    EXPECT_EQ(weg, QStringList(
                       {"Klasse(1)",       "Klasse(2)",       "Klasse(3)",       "Klasse(4)",
                        "Klasse(5)",       "Klasse(6)",       "Klasse(7)",       "Klasse(8)",
                        "Klasse(9)",       "Poul(1)",         "Poul(2)",         "Poul(3)",
                        "Poul(4)",         "Sieg(1)",         "Sieg(2)",         "Sieg(3)",
                        "Sieg(4)",         "Serienbetrag(1)", "Serienbetrag(2)", "Toto",
                        "Korbgeld",        "Liste",           "SerienCheck",     "Taubenanzahl(1)",
                        "Taubenanzahl(2)", "SiegFürAlle",     "TotoFürAlle"}));
    // On a button Enter only moves on as well. Had it pressed cmdok or cmdabbrechen, the dialog
    // would no longer be visible at the end.
    QTest::keyClick(d->focusWidget(), Qt::Key_Return);
    EXPECT_EQ(d->focusWidget(), d->cmdok);
    QTest::keyClick(d->focusWidget(), Qt::Key_Return);
    EXPECT_EQ(d->focusWidget(), d->cmdabbrechen);
    EXPECT_TRUE(d->isVisible());
}

} // namespace
