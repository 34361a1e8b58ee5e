/*
 * Makes the main window's view switches fail one after another and checks how each failure is
 * handled. A case first brings the window to its starting view. The fixture then drops the table
 * the switch depends on, and the switch runs by key or menu action. One message naming the
 * expected handler must appear, and no wait cursor may remain. A further view change then has to
 * succeed, which shows that the failure left the window usable.
 */
#include "Datenbank.h"
#include "FRMMAIN.h"
#include "Testverein.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QTest>

namespace {

// Declared ahead because the two types need each other: Umschaltung names the fixture in a
// function signature, and the fixture takes Umschaltung as its parameter type.
class Ansichtsfehler;

// A view switch as the clerk makes it, the table whose loss makes it fail, and the handler
// that reports the failure.
struct Umschaltung
{
    const char* name;
    // Brings the window to the view the switch starts from.
    std::function<void(Ansichtsfehler&)> vorher;
    const char* tabelle;
    std::function<void(FRMMAIN&)> umschalten;
    const char* prozedur;
};

// GoogleTest finds this overload by argument-dependent lookup, so a failing case is shown by its
// name instead of a dump of its bytes.
void PrintTo(const Umschaltung& fall, std::ostream* aus)
{
    *aus << fall.name;
}

void Drücken(QWidget* ziel, Qt::Key taste, Qt::KeyboardModifiers umschalt = Qt::NoModifier)
{
    QTest::keyClick(ziel, taste, umschalt);
}

class Ansichtsfehler : public Fenstertest, public ::testing::WithParamInterface<Umschaltung>
{
protected:
    void TabelleEntfernen(const char* tabelle)
    {
        Datenbankverbindung& db = OffeneDatenbank();
        // With foreign keys enforced, SQLite deletes a table's rows before dropping it, which can
        // fail or cascade into tables that refer to it. Switching enforcement off removes just
        // this one table.
        db.Ausführen(QStringLiteral("PRAGMA foreign_keys = OFF"));
        db.Ausführen(QStringLiteral("DROP TABLE ") + QString::fromUtf8(tabelle));
        db.Ausführen(QStringLiteral("PRAGMA foreign_keys = ON"));
    }

public:
    // The protected steps for the case table.
    using Fenstertest::Ansicht;
    using Fenstertest::fenster;
    using Fenstertest::Wählen;
};

TEST_P(Ansichtsfehler, a_failing_view_switch_reports_under_its_handler_and_the_window_goes_on)
{
    const Umschaltung& fall = GetParam();
    fall.vorher(*this);
    TabelleEntfernen(fall.tabelle);

    fall.umschalten(*fenster);

    // Comparing the whole list also proves that the error is reported once and not again by a
    // calling handler.
    EXPECT_EQ(dialoge->texte(),
              QStringList{QStringLiteral("Fehler 3000 ist in der Prozedur '%1' aufgetreten!\n"
                                         "Die Datenbank konnte den Vorgang nicht ausführen.")
                              .arg(QString::fromUtf8(fall.prozedur))});
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // The next command works: the race managers' view, or the race schedule when they are gone.
    dialoge->meldungen.clear();
    // The follow-up command must not need the dropped table, so the case that lost Flugleiter goes
    // to the race schedule instead.
    const bool flugleiterFehlt = QByteArray(fall.tabelle) == "Flugleiter";
    if (flugleiterFehlt)
        Drücken(fenster.get(), Qt::Key_F9);
    else
        fenster->mnuFlugleiter->trigger();
    EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->texte().join(u'|').toStdString();
    EXPECT_EQ(fenster->ListeTag, flugleiterFehlt ? QStringLiteral("F") : QStringLiteral("FF"));
    EXPECT_EQ(fenster->Liste->count(), flugleiterFehlt ? 7 : 2);
}

// For switches that can start from the view the fixture has already opened.
void ImReiseplan(Ansichtsfehler&) {}

const Umschaltung umschaltungen[] = {
    {"F2", ImReiseplan, "Vereine", [](FRMMAIN& f) { Drücken(&f, Qt::Key_F2); }, "mnuVZ_Click"},
    {"StrgO", ImReiseplan, "Orte", [](FRMMAIN& f) { Drücken(&f, Qt::Key_O, Qt::ControlModifier); },
     "mnuO_Click"},
    {"F9", [](Ansichtsfehler& t) { t.Ansicht(QStringLiteral("VZ")); }, "Flüge",
     [](FRMMAIN& f) { Drücken(&f, Qt::Key_F9); }, "mnuReiseplan_Click"},
    {"F11", [](Ansichtsfehler& t) { t.Wählen(QStringLiteral("1 ")); }, "Züchterflugdaten",
     [](FRMMAIN& f) { Drücken(&f, Qt::Key_F11); }, "mnuFZ_Click"},
    {"F12",
     [](Ansichtsfehler& a) {
         // F12 needs a race and a fancier: race 1 is selected, its fanciers are opened, and one of
         // them is selected there.
         a.Wählen(QStringLiteral("1 "));
         a.fenster->mnuFZ->trigger();
         a.Wählen(QStringLiteral("07 001"));
     },
     "Taubenflugdaten", [](FRMMAIN& f) { Drücken(&f, Qt::Key_F12); }, "mnuFT_Click"},
    {"Flugleiter", ImReiseplan, "Flugleiter", [](FRMMAIN& f) { f.mnuFlugleiter->trigger(); },
     "mnuFlugleiter_Click"},
    {"Jungtauben",
     [](Ansichtsfehler& a) {
         a.fenster->mnuVZ->trigger();
         a.Wählen(QStringLiteral("03 012"));
         a.fenster->mnuTauben->trigger();
     },
     "Tauben", [](FRMMAIN& f) { f.mnuJungtauben->trigger(); }, "mnuJungtauben_Click"},
    {"Summen",
     [](Ansichtsfehler& a) {
         a.Wählen(QStringLiteral("1 "));
         a.fenster->mnuFZ->trigger();
     },
     "Taubenflugdaten", [](FRMMAIN& f) { Drücken(f.cmbOptional, Qt::Key_Down); },
     "cmbOptional_Click"},
};

INSTANTIATE_TEST_SUITE_P(Hauptfenster, Ansichtsfehler, ::testing::ValuesIn(umschaltungen),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
