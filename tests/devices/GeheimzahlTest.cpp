/*
 * Exercises the command that writes a new PIN into a connected unit: it reads the owner's number
 * from the unit, looks the owner up in the database, asks for six digits in a dialog and sends
 * them. A test prepares the unit with Gerät, queues its answers to the dialogs, runs Schreiben and
 * then compares the line, the unit's memory and the messages. Answers must be queued before
 * Schreiben, because the dialogs are handled while it runs. The dialog hands the PIN back through
 * the slot read by HauptTag, which has to be empty again at the end.
 */
#include "Geheimzahl.h"
#include "Befehlstestumgebung.h"
#include "Dialogfuehrer.h"
#include "Geraetedialoge.h"
#include "Globale.h"
#include "MsgBox.h"
#include "Plovabefehle.h"
#include "Plovaverbindung.h"
#include "Testverband.h"
#include "frmGeheimzahl.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using namespace Plova;

// The tests compare the whole list of messages with this one text, so an additional box fails them
// too.
const QString Erfolg = QStringLiteral("Geheimzahl wurde erfolgreich geändert.");

// Copies up to the first zero byte, which suits command bytes and digits. Data containing zeros
// needs another constructor, as the empty unit further down shows.
QByteArray B(const char* text)
{
    return QByteArray(text);
}

// Adds the owners the command can find to the base environment. The fixture, and with it the
// database and the message list, lives through a whole test, so tests that loop over cases must
// reset what the case before left behind.
class Geheimzahlbefehl : public Befehlstestumgebung
{
protected:
    // The base part has to come first, since the records are written through the db it is expected
    // to provide.
    void SetUp() override
    {
        Befehlstestumgebung::SetUp();
        Testverband v(*db);
        v.Verein(6, QStringLiteral("Adler"));
        // A unit holding 01234506789 belongs to this fancier: after the leading digit come 123
        // (KV), 45 (RV), 06 (club) and 789 (fancier).
        v.Züchter(6, 789, QStringLiteral("Krause, Jan"), {{"KV", 123}, {"RV", 45}});
        // The same numbers in another club, and a fancier without a name.
        v.Verein(7, QStringLiteral("Blitz"));
        v.Züchter(7, 789, QStringLiteral("Blitzer"), {{"KV", 123}, {"RV", 45}});
        v.Züchter(7, 1, QString(), {{"KV", 123}, {"RV", 45}});
    }

    // Runs the command to its end, dialogs included, so the tests can look at unit, messages and
    // slot straight afterwards.
    void Schreiben() { GeheimzahlSchreiben(*db, verbindung); }

    // The dialog's step: types `tasten` into the PIN box and presses OK.
    static Dialogfuehrer::Schritt Eingeben(const QString& tasten)
    {
        // The keys are captured by value: the step runs only when the dialog opens, long after the
        // call to Eingeben has returned.
        return [tasten](QWidget* fenster) {
            auto* feld = Steuerelement<QLineEdit>(fenster, QStringLiteral("Geheimzahl"));
            QTest::keyClicks(feld, tasten);
            // OK is enabled only while six digits stand in the box, so the keys must bring six of
            // them for this click to finish the dialog.
            QTest::mouseClick(Steuerelement<QPushButton>(fenster, QStringLiteral("cmdok")),
                              Qt::LeftButton);
        };
    }

    // The unit's frames of a PIN write: the owner query, then the PIN.
    QByteArray Mitgeheimzahl(const char* geheimzahl) const
    {
        // The digits follow the command byte 0xEB as plain characters. The owner query 0xF9 comes
        // first even when the test cares only about the PIN, since the command sends it before
        // every write.
        return Befehle({B("\xF9"), B("\xEB") + geheimzahl});
    }
};

// The first two units differ only in their club digits, 06 and 07. KV, RV and fancier number are
// the same, so the right name appears only if the club takes part in the search.
TEST_P(Geheimzahlbefehl, the_owner_is_found_by_the_units_number_and_the_pin_written)
{
    const struct
    {
        const char* name;
        QByteArray imGerät;
        // The number parts keep the unit's leading zeros (06, 001), while the name comes from the
        // database and may be empty.
        QString besitzer;
    } fälle[] = {
        {"the unit's digits as it sent them, over the fancier's name", "01234506789",
         QStringLiteral("Verein:  06    Züchter: 789\nName: Krause, Jan")},
        {"the same numbers in another club", "01234507789",
         QStringLiteral("Verein:  07    Züchter: 789\nName: Blitzer")},
        {"a fancier without a name", "01234507001",
         QStringLiteral("Verein:  07    Züchter: 001\nName: ")},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // Each call starts from a unit whose PIN is 000000, so a PIN written in one case cannot
        // satisfy the next. The empty first argument means no faults.
        Gerät({}, [&](Daten& d) { d.züchternummer = fall.imGerät; });
        // Boxes and status texts pile up over the loop; without clearing them the exact
        // comparisons below would see the earlier cases as well.
        dialoge->meldungen.clear();
        hauptfenster.statustexte.clear();
        QString label;
        Dialogfuehrer führer;
        // The label is copied out here because the comparison comes only after the dialog has been
        // left.
        führer.Erwarten(QStringLiteral("frmGeheimzahl"), [&](QWidget* fenster) {
            label = Steuerelement<QLabel>(fenster, QStringLiteral("Label(0)"))->text();
            EXPECT_EQ(fenster->windowTitle(), QStringLiteral("Geheimzahl ändern"));
            EXPECT_EQ(Steuerelement<QLabel>(fenster, QStringLiteral("Label(1)"))->text(),
                      QStringLiteral("Bitte geben Sie die neue Geheimzahl ein:"));
            // Eingeben merely builds a step; the second pair of parentheses runs it at once on
            // this window.
            Eingeben(QStringLiteral("246813"))(fenster);
        });

        Schreiben();

        EXPECT_EQ(label, fall.besitzer);
        // The expected frames also determine how many bytes are collected. Both sides are compared
        // as hex so that a difference can be read in the test output.
        EXPECT_EQ(Empfangen(int(Mitgeheimzahl("246813").size())).toHex(),
                  Mitgeheimzahl("246813").toHex());
        // The bytes on the line alone do not show that the unit accepted them, so its memory is
        // checked too.
        EXPECT_EQ(gerät->DatenLesen().geheimzahl, B("246813"));
        EXPECT_EQ(dialoge->texte(), QStringList({Erfolg}));
        EXPECT_EQ(dialoge->meldungen[0].symbol(), vbInformation);
        // Both transfers announce themselves and go back to "Bereit", which makes four texts for
        // one successful run.
        EXPECT_EQ(hauptfenster.statustexte,
                  QStringList({QStringLiteral("Züchternummer wird gelesen...  "),
                               QStringLiteral("Bereit"),
                               QStringLiteral("Geheimzahl wird geschrieben...  "),
                               QStringLiteral("Bereit")}));
        // The PIN came through this slot; left there, it would outlive the command.
        EXPECT_EQ(HauptTag(), QString());
        Aufgeräumt();
    }
}

// Direct mode puts a connection window before the PIN dialog, so two steps are queued, in the
// order in which the windows appear.
TEST_P(Geheimzahlbefehl, in_direct_mode_the_pin_goes_scrambled_after_the_wake_up)
{
    Gerät({}, [&](Daten& d) { d.züchternummer = "01234506789"; });
    Direktmodus();
    Dialogfuehrer führer;
    // The step is empty because this window needs no key or click from the test.
    führer.Erwarten(QStringLiteral("frmWaitForBG"), [](QWidget*) {});
    führer.Erwarten(QStringLiteral("frmGeheimzahl"), Eingeben(QStringLiteral("975310")));

    Schreiben();

    // These are the frames of the other mode, converted for the direct line. The number of bytes
    // to collect must therefore come from the converted form.
    const QByteArray erwartet = Direktbytes(Mitgeheimzahl("975310"));
    EXPECT_EQ(Empfangen(int(erwartet.size())).toHex(), erwartet.toHex());
    // The unit's memory holds the plain digits again: the scrambling exists on the line only.
    EXPECT_EQ(gerät->DatenLesen().geheimzahl, B("975310"));
    EXPECT_EQ(dialoge->texte(), QStringList({Erfolg}));
    Aufgeräumt();
}

// Two refusals that differ in their condition: an empty unit is turned away even with Kestrum set
// to 1, an unknown fancier only with 0. With 1 the unknown fancier gets the dialog, with no name
// after "Name: ".
TEST_P(Geheimzahlbefehl, a_unit_without_a_known_owner_is_refused_before_the_dialog)
{
    const QString leer =
        QStringLiteral("Das angeschlossene Bediengerät enthält keine Züchterdaten!\n"
                       "Schreiben Sie zuerst Züchterdaten ins Bediengerät und\n"
                       "wiederholen Sie dann den Vorgang.");
    // The message splits the number into groups and drops the leading digit: 00123407008 appears
    // as 012 34 07 008.
    const QString fremd =
        QStringLiteral("Züchter 012 34 07 008, dem das Bediengerät gehört,\n"
                       "ist entweder ein Fremdzüchter oder wurde nicht in Stammdaten gefunden!\n"
                       "Vorgang wird abgebrochen!");
    const struct
    {
        const char* name;
        // The empty unit holds eleven zero bytes, not eleven characters "0".
        QByteArray imGerät;
        const char* kestrum;
        QString meldung; // empty: the dialog opens
    } fälle[] = {
        {"an empty unit", QByteArray(11, '\0'), "1", leer},
        {"a foreign fancier", "00123407008", "0", fremd},
        {"a foreign fancier with Kestrum", "00123407008", "1", {}},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Gerät({}, [&](Daten& d) { d.züchternummer = fall.imGerät; });
        // The setting stays in the program's ini from case to case, so each one writes its own
        // value.
        ProgrammIni.StringValue(QStringLiteral("Brevolux"), QStringLiteral("Kestrum"),
                                QString::fromLatin1(fall.kestrum));
        dialoge->meldungen.clear();
        QString label;
        Dialogfuehrer führer;
        // For a refusal no step is queued, because the dialog must not open at all.
        if (fall.meldung.isEmpty())
            führer.Erwarten(QStringLiteral("frmGeheimzahl"), [&](QWidget* fenster) {
                label = Steuerelement<QLabel>(fenster, QStringLiteral("Label(0)"))->text();
                Eingeben(QStringLiteral("000111"))(fenster);
            });

        Schreiben();

        if (fall.meldung.isEmpty()) {
            // Club 7 exists, but 012, 34 and 008 match no fancier in it. The digits still come
            // from the unit and only the name stays empty.
            EXPECT_EQ(label, QStringLiteral("Verein:  07    Züchter: 008\nName: "));
            EXPECT_EQ(gerät->DatenLesen().geheimzahl, B("000111"));
            EXPECT_EQ(dialoge->texte(), QStringList({Erfolg}));
        } else {
            EXPECT_EQ(dialoge->texte(), QStringList({fall.meldung}));
            EXPECT_EQ(dialoge->meldungen[0].symbol(), vbExclamation);
            // A refusal leaves just the owner query on the line, with no PIN frame.
            EXPECT_EQ(Empfangen(23), Befehle({B("\xF9")}));
        }
        Aufgeräumt();
    }
}

// All checks of the box and the button sit inside the step, since the dialog exists only while
// Schreiben is running.
TEST_P(Geheimzahlbefehl, ok_takes_exactly_six_typed_digits)
{
    Gerät({}, [&](Daten& d) { d.züchternummer = "01234506789"; });
    Dialogfuehrer führer;
    führer.Erwarten(QStringLiteral("frmGeheimzahl"), [](QWidget* fenster) {
        auto* feld = Steuerelement<QLineEdit>(fenster, QStringLiteral("Geheimzahl"));
        auto* ok = Steuerelement<QPushButton>(fenster, QStringLiteral("cmdok"));
        EXPECT_FALSE(ok->isEnabled());
        EXPECT_TRUE(ok->isDefault());
        EXPECT_EQ(feld->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(feld->hasFocus());

        // Letters, blanks and other keys are not taken.
        QTest::keyClicks(feld, QStringLiteral("1a2 3-4x5"));
        // Of the nine keys the five digits remain, one short of what OK needs.
        EXPECT_EQ(feld->text(), QStringLiteral("12345"));
        EXPECT_FALSE(ok->isEnabled());
        QTest::keyClick(feld, Qt::Key_Return); // the disabled default button does nothing
        EXPECT_TRUE(fenster->isVisible());
        QTest::keyClicks(feld, QStringLiteral("6"));
        EXPECT_TRUE(ok->isEnabled());
        QTest::keyClicks(feld, QStringLiteral("7"));
        // The seventh digit is dropped at the end and does not push out an earlier one.
        EXPECT_EQ(feld->text(), QStringLiteral("123456"));
        // Back at five digits OK must be disabled again, so it follows each change and does not
        // stay on once reached.
        QTest::keyClick(feld, Qt::Key_Backspace);
        EXPECT_FALSE(ok->isEnabled());

        // A pasted text that is not all digits is not taken, six pasted digits are.
        feld->clear();
        // This text is six characters long, so a check of the length alone would enable OK. What
        // may remain of it in the box is left open; it just must not be the whole text.
        QApplication::clipboard()->setText(QStringLiteral("12ab56"));
        QTest::keyClick(feld, Qt::Key_V, Qt::ControlModifier);
        EXPECT_FALSE(ok->isEnabled());
        EXPECT_NE(feld->text(), QStringLiteral("12ab56"));
        feld->clear();
        QApplication::clipboard()->setText(QStringLiteral("654321"));
        QTest::keyClick(feld, Qt::Key_V, Qt::ControlModifier);
        EXPECT_TRUE(ok->isEnabled());
        // The clipboard outlives the dialog and is shared with other tests, so it is emptied
        // before Return closes the window.
        QApplication::clipboard()->clear();
        // Enter presses OK.
        QTest::keyClick(feld, Qt::Key_Return);
    });

    Schreiben();

    EXPECT_EQ(gerät->DatenLesen().geheimzahl, B("654321"));
    EXPECT_EQ(dialoge->texte(), QStringList({Erfolg}));
    Aufgeräumt();
}

// Each case leaves the dialog in another way, and all three must end alike: no message, no PIN on
// the line, an empty slot.
TEST_P(Geheimzahlbefehl, leaving_the_dialog_without_ok_writes_and_shows_nothing)
{
    const struct
    {
        const char* name;
        std::function<void(QWidget*)> verlassen;
    } fälle[] = {
        {"Abbrechen",
         [](QWidget* fenster) {
             QTest::mouseClick(Steuerelement<QPushButton>(fenster, QStringLiteral("cmdabbrechen")),
                               Qt::LeftButton);
         }},
        {"Escape", [](QWidget* fenster) { QTest::keyClick(fenster, Qt::Key_Escape); }},
        {"close box", [](QWidget* fenster) { fenster->close(); }},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Gerät({}, [&](Daten& d) { d.züchternummer = "01234506789"; });
        dialoge->meldungen.clear();
        // A PIN left in the slot from before is not written either.
        HauptTagSetzen(QStringLiteral("999999"));
        Dialogfuehrer führer;
        führer.Erwarten(QStringLiteral("frmGeheimzahl"), [&](QWidget* fenster) {
            // Six valid digits are typed first, so it is a complete PIN that gets discarded, not
            // one OK would have refused anyway.
            QTest::keyClicks(Steuerelement<QLineEdit>(fenster, QStringLiteral("Geheimzahl")),
                             QStringLiteral("135790"));
            fall.verlassen(fenster);
        });

        Schreiben();

        EXPECT_TRUE(dialoge->meldungen.isEmpty());
        // The owner query precedes the dialog and is therefore sent in any case; nothing may
        // follow it.
        EXPECT_EQ(Empfangen(23), Befehle({B("\xF9")}));
        // The starting value is still there, so neither the typed 135790 nor the 999999 from the
        // slot has arrived.
        EXPECT_EQ(gerät->DatenLesen().geheimzahl, B("000000"));
        EXPECT_EQ(HauptTag(), QString());
        Aufgeräumt();
    }
}

// Each case puts at most one fault at a chosen place of the exchange and expects exactly one
// message. Refusals and silence have separate texts, for the owner query as well as for the PIN.
TEST_P(Geheimzahlbefehl, the_writes_four_outcomes_and_the_owner_querys_faults)
{
    const QString lesenFehler =
        QStringLiteral("Beim Lesen der Züchternummer ist ein Fehler aufgetreten!");
    const QString lesenZeit = QStringLiteral("Zeitüberschreitung beim Lesen der Züchternummer!\n"
                                             "Prüfen Sie die Kommunikation zum Bediengerät.");
    const QString schreibenFehler =
        QStringLiteral("Beim Schreiben einer neuen Geheimzahl ist ein Fehler aufgetreten!");
    const QString schreibenZeit =
        QStringLiteral("Zeitüberschreitung beim Schreiben einer neuen Geheimzahl!\n"
                       "Prüfen Sie die Kommunikation zum Bediengerät.");
    const QString freischalten =
        QStringLiteral("Beim Freischalten des Bediengeräts ist ein Fehler aufgetreten!\n"
                       "Vergewissern Sie sich, daß das Bediengerät auf <PC-Kommunikation> steht.");
    const struct
    {
        const char* name;
        // The last entry of the fault list picks the command it strikes. In the unlock case a
        // further 2 selects the second unlock: the first belongs to the owner query and must pass,
        // or the dialog would never open.
        QList<Störung> störungen;
        QByteArray imGerät;
        // False where the fault hits the owner query, because the command then ends before it asks
        // for a PIN.
        bool dialog;
        // A cut-off answer counts as a time-out, since the rest never comes. The number 1234
        // arrives complete but is too short, so it is a read error instead.
        QStringList texte;
        // There is no partial result: a fault at the third or fourth place of the PIN still leaves
        // the old 000000 untouched.
        bool geschrieben;
    } fälle[] = {
        {"success", {}, "01234506789", true, {Erfolg}, true},
        {"refused",
         {{Art::NAK, Schritt::Daten, 4, 0, BefehlGeheimzahl}},
         "01234506789",
         true,
         {schreibenFehler},
         false},
        {"silent in the middle",
         {{Art::Schweigen, Schritt::Daten, 3, 0, BefehlGeheimzahl}},
         "01234506789",
         true,
         {schreibenZeit},
         false},
        {"slow first digit",
         {{Art::Verzögerung, Schritt::Daten, 1, Langsam, BefehlGeheimzahl}},
         "01234506789",
         true,
         {schreibenZeit},
         false},
        {"unlock refused for the PIN",
         {{Art::NAK, Schritt::Freischalten, 3, 0, BefehlFreischalten, 2}},
         "01234506789",
         true,
         {freischalten},
         false},
        {"owner query refused",
         {{Art::NAK, Schritt::Befehl, 2, 0, BefehlZuechternummer}},
         "01234506789",
         false,
         {lesenFehler},
         false},
        {"owner query silent",
         {{Art::Schweigen, Schritt::Befehl, -1, 0, BefehlZuechternummer}},
         "01234506789",
         false,
         {lesenZeit},
         false},
        {"owner query cut off",
         {{Art::Abschneiden, Schritt::Befehl, -1, 6, BefehlZuechternummer}},
         "01234506789",
         false,
         {lesenZeit},
         false},
        {"owner number too short", {}, "1234", false, {lesenFehler}, false},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Gerät({}, [&](Daten& d) { d.züchternummer = fall.imGerät; });
        // Faults go in after Gerät, so they land in the unit of this case and not in that of the
        // one before.
        for (const Störung& störung : fall.störungen)
            gerät->StörungHinzufügen(störung);
        dialoge->meldungen.clear();
        Dialogfuehrer führer;
        if (fall.dialog)
            führer.Erwarten(QStringLiteral("frmGeheimzahl"), Eingeben(QStringLiteral("802468")));

        Schreiben();

        EXPECT_EQ(dialoge->texte(), fall.texte);
        EXPECT_EQ(gerät->DatenLesen().geheimzahl, fall.geschrieben ? B("802468") : B("000000"));
        // The PIN is in no message, and not left in the slot.
        for (const QString& text : dialoge->texte())
            EXPECT_FALSE(text.contains(QStringLiteral("802468")));
        EXPECT_EQ(HauptTag(), QString());
        Aufgeräumt();
    }
}

// The line is hung up during the owner query, which raises a run-time error instead of an ordinary
// time-out. No owner is set, because the answer never gets that far.
TEST_P(Geheimzahlbefehl, a_run_time_error_is_trapped_with_everything_put_back)
{
    Gerät({{Art::Auflegen, Schritt::Befehl, -1, 0, BefehlZuechternummer}});
    Schreiben();
    // An assertion that stops the test, as the next line needs a message to read.
    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_TRUE(dialoge->letzterText().startsWith(QStringLiteral("Fehler 57 ist aufgetreten!\n")));
    Aufgeräumt();
}

// The command's dialogs as a script, no widget shown: the connection opens the plain port when
// it is told to connect, the PIN dialog hands over the next PIN of its queue ("" cancels).
class Skriptdialoge : public Gerätedialoge
{
public:
    // False plays a unit that cannot be reached: the port is then not even opened.
    bool verbinden = true;
    // Used up from the front, one entry for each PIN dialog. What is left over shows that a dialog
    // did not come.
    QStringList geheimzahlen;
    QStringList besitzer;
    // Counts attempts, including those that fail.
    int verbindungen = 0;

    // The result is stored in the connection as well as returned, so both always agree.
    bool Direktverbinden(Plovaverbindung& verbindung) override
    {
        ++verbindungen;
        verbindung.BGVerbunden = verbinden && verbindung.PlovaPortOeffnen();
        return verbindung.BGVerbunden;
    }
    void GeheimzahlErfragen(const QString& text) override
    {
        besitzer << text;
        // Answers through the slot, as the real dialog does. Each call needs a queued entry,
        // because takeFirst requires a list that is not empty.
        HauptTagSetzen(geheimzahlen.takeFirst());
    }
};

// Swaps the widgets for the script and so checks which dialogs the command asks for, how often and
// with what text.
TEST_P(Geheimzahlbefehl, reaches_its_dialogs_through_the_interface_set)
{
    const struct
    {
        const char* name;
        bool direkt;
        bool verbinden;
        // A null pointer and "" differ here: null queues nothing, "" queues a cancelled dialog.
        const char* geheimzahl; // nothing: the PIN dialog is not reached
        // Even in direct mode these are the plain frames, since the script opens the plain port
        // and no scrambled connection is made.
        QByteArray gesendet;
        QStringList meldungen;
    } fälle[] = {
        {"direct mode, connected", true, true, "135790", Mitgeheimzahl("135790"), {Erfolg}},
        {"direct mode, no unit", true, false, nullptr, {}, {}},
        {"the PIN dialog cancelled", false, true, "", Befehle({B("\xF9")}), {}},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Gerät({}, [&](Daten& d) { d.züchternummer = "01234506789"; });
        ProgrammIni.StringValue(QStringLiteral("Kommunikation"), QStringLiteral("Direktmodus"),
                                fall.direkt ? QStringLiteral("1") : QStringLiteral("0"));
        // The test keeps its own share, so the counters can still be read after the set has been
        // taken out again.
        auto skript = std::make_shared<Skriptdialoge>();
        skript->verbinden = fall.verbinden;
        if (fall.geheimzahl)
            skript->geheimzahlen << QString::fromLatin1(fall.geheimzahl);
        GerätedialogeSetzen(skript);
        dialoge->meldungen.clear();

        Schreiben();
        // Taken out before the checks, so no later code meets the script with its used-up queue.
        GerätedialogeSetzen(nullptr);

        // Without direct mode the connection dialog must not be asked for at all.
        EXPECT_EQ(skript->verbindungen, fall.direkt ? 1 : 0);
        EXPECT_EQ(skript->besitzer, fall.geheimzahl
                                        ? QStringList{QStringLiteral("Verein:  06    Züchter: 789\n"
                                                                     "Name: Krause, Jan")}
                                        : QStringList());
        EXPECT_TRUE(skript->geheimzahlen.isEmpty());
        EXPECT_EQ(Empfangen(int(fall.gesendet.size())).toHex(), fall.gesendet.toHex());
        EXPECT_EQ(dialoge->texte(), fall.meldungen);
        EXPECT_EQ(HauptTag(), QString());
        Aufgeräumt();
    }
}

// Runs every test above once for each entry of Varianten and adds the entry's name to the test
// name, so a failure shows which one it was.
INSTANTIATE_TEST_SUITE_P(Varianten, Geheimzahlbefehl,
                         ::testing::ValuesIn(Plovatestumgebung::Varianten),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
