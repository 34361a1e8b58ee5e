/*
 * Checks the main window's menus and the views they open: first the menu tree as the constructor
 * leaves it, then how a view switch changes buttons, entries, the current fancier and printing.
 * The tree test builds a bare FRMMAIN; the tests on the Hauptmenü fixture take their window and
 * its club data from Fenstertest. A test triggers an action or presses a key and reads the outcome
 * from the window, from AktZüchterID, from ProgrammIni or from a printed file. The steps of a test
 * build on each other, since the view and row one step leaves are where the next begins.
 */
#include "Datenbank.h"
#include "FRMMAIN.h"
#include "Globale.h"
#include "Testverein.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

namespace {

// An entry as "name|caption|shortcut|state": state "an" enabled, "aus" disabled, "versteckt"
// hidden; "-" a separator, "+name" a sub-menu.
QStringList Baum(const QMenu* menü)
{
    // A sub-menu adds its own line and then the lines of its entries, moved in by two blanks; the
    // recursion repeats this for each level, so an entry two levels down would carry four. The
    // order is that of actions(), so a moved entry fails the comparison just as a renamed one
    // does.
    QStringList zeilen;
    for (const QAction* e : menü->actions()) {
        // Separators are sorted out first; otherwise they would reach the last branch and be
        // listed as ordinary entries.
        if (e->isSeparator()) {
            zeilen << QStringLiteral("-");
        } else if (e->menu()) {
            // This line holds no state, so a disabled sub-menu looks like an enabled one here. A
            // test that cares has to ask the sub-menu's menuAction() itself.
            zeilen << QLatin1Char('+') + e->menu()->objectName() + QLatin1Char('|') + e->text();
            for (const QString& unter : Baum(e->menu()))
                zeilen << QStringLiteral("  ") + unter;
        } else {
            // Visibility is asked before enablement, so a hidden entry reads "versteckt" whatever
            // its enabled state. An entry without a shortcut leaves the third field empty, as in
            // "mnuTauben|&Tauben (+)||an". The four texts go in with one arg() call, so a percent
            // sign in a caption could not be taken for a later placeholder.
            zeilen << QStringLiteral("%1|%2|%3|%4")
                          .arg(e->objectName(), e->text(), e->shortcut().toString(),
                               !e->isVisible()  ? QStringLiteral("versteckt")
                               : e->isEnabled() ? QStringLiteral("an")
                                                : QStringLiteral("aus"));
        }
    }
    return zeilen;
}

// A plain TEST needs a suite name other than that of the fixture Hauptmenü, because GoogleTest
// allows one fixture class per suite. No view is triggered by the test before it compares, so the
// states are those found right after construction; mnuTauben, for one, still reads "an" here and
// goes off once the clubs view opens.
TEST(Hauptmenue, the_menu_tree_in_designer_order_with_captions_shortcuts_and_start_states)
{
    FRMMAIN fenster;
    QStringList titel;
    // A hidden menu stays in the list with a mark, so the check fails both when it disappears and
    // when it becomes visible.
    for (const QAction* e : fenster.menuBar()->actions())
        titel << e->text() + (e->isVisible() ? QString() : QStringLiteral(" (versteckt)"));
    EXPECT_EQ(titel, QStringList({"Stamm&daten", "&Kommunikation", "&Flugdaten",
                                  "&Ansicht (versteckt)", "&Extras", "&Optionen", "&Info"}));

    // The ampersand marks the letter used with Alt, so a moved access key counts as a difference
    // too. Shortcuts are compared in Qt's portable form, such as "Ctrl+O", which does not depend
    // on the platform's language.
    EXPECT_EQ(Baum(fenster.mnuStammdaten),
              QStringList({
                  "mnuVZ|&Vereine / Züchter|F2|an",
                  "mnuTauben|&Tauben (+)||an",
                  "mnuO|&Auflaßorte|Ctrl+O|an",
                  "-",
                  "+mnuImport|&Importieren",
                  "  mnuImportS|RV-&Stammdaten||an",
                  "  mnuImportT|&Taubendaten||an",
                  "  mnuImportA|&Auflaßorte||an",
                  "  mnuImpReiseplan|Reiseplan||an",
                  "  mnuVorte|Verbandsorte||an",
                  "+mnuExport|&Exportieren",
                  "  mnuExportS|RV-&Stammdaten||an",
                  "  mnuExportT|&Taubendaten||an",
                  "  mnuExportA|&Auflaßorte||an",
                  "  mnuExpReiseplan|Reiseplan||an",
                  "-",
                  "mnuUnberingteLöschen|&Unberingte Tauben löschen||an",
                  "mnuJungtauben|Nur &Jungtauben bearbeiten||an",
                  "mnutbzusammenführen|Tauben zusammenführen||an",
                  "mnuFlug99|Taubenstammdaten aktualisieren (Flug 99 auslesen)||an",
                  "-",
                  "mnuAlleTaubenLöschen|Alle Tauben &löschen||an",
                  "mnuReorg|&Daten reorganisieren||an",
                  "-",
                  "mnuDExport|Daten&sicherung...|Ctrl+S|an",
                  "mnuDImport|Daten &zurückholen...|Ctrl+H|an",
                  "-",
                  "mnuBeenden|&Beenden||an",
              }));
    // mnuZTSchreiben is the one hidden entry of this menu, and its line still shows Ctrl+F5, since
    // hiding an action does not remove its shortcut.
    EXPECT_EQ(Baum(fenster.mnuKommunikation),
              QStringList({
                  "mnuRekonstruieren|&Tabelle rekonstruieren|F3|an",
                  "mnuZüchterdaten|&Züchterdaten schreiben (PLOVA)|F5|an",
                  "mnuZTSchreiben|Züchterdaten + Tabelle schreiben|Ctrl+F5|versteckt",
                  "-",
                  "mnuSchreiben|Tabelle &schreiben|F6|an",
                  "mnuLesen|&Geräte auslesen|F7|an",
                  "-",
                  "mnuGeheimzahl|Ge&heimzahl ändern (PLOVA)|F8|an",
                  "-",
                  "mnuOrteSchreiben|Reiseplan&orte schreiben (PLOVA)||an",
                  "mnuOrteLöschen|Reiseplanorte löschen (PLOVA)||an",
                  "-",
                  "mnuRingBeschreiben|&Ring beschreiben|F4|an",
                  "mnuRingLesen|Ringinformation &lesen|Ctrl+L|an",
              }));
    // Three entries begin as "aus": they are visible but cannot be chosen until something enables
    // them.
    EXPECT_EQ(Baum(fenster.mnuFlugdaten),
              QStringList({
                  "mnuReiseplan|&Reiseplan|F9|an",
                  "mnuFlugleiter|Flugleiter||an",
                  "-",
                  "mnuFZ|Flugdaten der &Züchter|F11|an",
                  "mnuFT|Flugdaten der Tauben|F12|an",
                  "-",
                  "mnuBerechnen|Flug &berechnen|Ctrl+B|an",
                  "mnuZurücksetzen|Flug &zurücksetzen|Ctrl+Z|an",
                  "-",
                  "mnuAlleFluegeZurücksetzen|Alle Flüge Zurücksetzen||aus",
                  "-",
                  "mnuImportW|&Importieren|Ctrl+I|aus",
                  "mnuExportW|&Exportieren|Ctrl+E|an",
                  "-",
                  "mnuImpFernabschlag|Fernabschlagimport||aus",
                  "-",
                  "mnuEinsatzClub|Einsatzliste (Clubabschlag)||an",
              }));
    // Several entries share the name mnuRinglisteDrucken or mnuEinsatzlisteDrucken, so only the
    // caption tells them apart here. The window holds the latter as an indexed set: [0] is "&Alle
    // Tauben", [1] is "&Jungtauben".
    EXPECT_EQ(Baum(fenster.mnuExtras),
              QStringList({
                  "+mnuRingliste|Rin&gliste drucken",
                  "  mnuRinglisteDrucken|Alle &Tauben||an",
                  "  mnuRinglisteDrucken|nur &Alte und Jährige||an",
                  "  mnuRinglisteDrucken|nur &Jungtauben||an",
                  "+mnuEinsatzlisten|&Einsatzlisten drucken",
                  "  mnuEinsatzlisteDrucken|&Alle Tauben||an",
                  "  mnuEinsatzlisteDrucken|&Jungtauben||an",
                  "mnuKorrekturliste|Korrekt&urliste drucken||an",
                  "-",
                  "mnuZüchterliste|&Züchterliste drucken||an",
                  "mnuZüchterkoordinatenDrucken|Züchter&koordinaten drucken||an",
                  "mnuReiseplanDrucken|Reise&plan drucken||an",
                  "mnuAuflaßorteDrucken|&Auflaßortliste drucken||an",
                  "-",
                  "mnuVorschau|Zuletzt berechnete &Rangliste...||an",
                  "mnuZL|&Letzte Züchterzusammenfassung...||an",
                  "mnuZZ|Zuletzt &berechnete Züchterzettel...||an",
                  "-",
                  "mnuDrucker|&Drucker einrichten / festlegen...||an",
                  "-",
                  "mnuReparieren|Da&tenbank reparieren||an",
                  "-",
                  "mnuExportList|Exportdatei-Listen erstellen||versteckt",
                  "mnuAspunktBerechnung|AS-Punkt Auswertung||an",
              }));
    // Both sub-menus begin disabled although their entries read "an" above: an entry's own flag
    // does not follow the menu that contains it, so this needs a check of its own.
    EXPECT_FALSE(fenster.mnuRingliste->menuAction()->isEnabled());
    EXPECT_FALSE(fenster.mnuEinsatzlisten->menuAction()->isEnabled());
    EXPECT_EQ(Baum(fenster.mnuOptionen), QStringList({
                                             "mnuComParameter|&Kommunikation||an",
                                             "mnuVerrechnungsparameter|&Verrechnung||an",
                                             "-",
                                             "mnuBenennungsparameter|&Benannte||an",
                                             "mnuGeldspielsätze|&Geldspielsätze||an",
                                             "-",
                                             "mnuRV|RV-&Parameter||an",
                                         }));
    EXPECT_EQ(Baum(fenster.mnuInfo), QStringList({
                                         "mnuÜber|über Brevolux||an",
                                         "mnuSupportExe|PLOVA-Support||an",
                                     }));
}

// Adds two readings of the button row to Fenstertest. Knöpfe() keeps a place for every button,
// Aktive() drops those that cannot be used; comparing both tells a hidden button from one that is
// shown but disabled.
class Hauptmenü : public Fenstertest
{
protected:
    QStringList Knöpfe() const
    {
        QStringList texte;
        // isVisibleTo() asks whether the button would show if the window did, so the result holds
        // even while the window is not on screen. The "-" keeps the positions, so a caption on the
        // wrong button fails as well.
        for (const QPushButton* knopf : fenster->Cmd)
            texte << (knopf->isVisibleTo(fenster.get()) ? knopf->text() : QStringLiteral("-"));
        return texte;
    }

    // The captions of the visible buttons that are enabled.
    QStringList Aktive() const
    {
        QStringList texte;
        for (const QPushButton* knopf : fenster->Cmd) {
            // No placeholder here: in the clubs view two of the six buttons are hidden, which
            // leaves a list of four captions.
            if (knopf->isVisibleTo(fenster.get()) && knopf->isEnabled())
                texte << knopf->text();
        }
        return texte;
    }
};

// The order of the table matters: its last case leaves the race view open, and the steps after the
// loop start from there.
TEST_F(Hauptmenü, each_view_sets_its_buttons_and_its_menu_entries)
{
    struct Fall
    {
        // A pointer to member lets the table name an action without a window; it is resolved
        // against the fixture's window at the trigger.
        QAction* FRMMAIN::*menü;
        QStringList knöpfe;
        // the buttons whose command is there: the club, fancier, release-site and race
        // dialogs, the measurement, the federation take-over and the deletes so far
        QStringList aktiv;
        // Expected enabled state of mnuFZ, true for the race view alone.
        bool flugeinträge;
        // Expected visibility of mnutbzusammenführen. It is false in all four cases; the pigeons
        // view at the end of the test is the one that shows the entry.
        bool zusammenführen;
    };
    const QList<Fall> fälle{
        {&FRMMAIN::mnuVZ,
         {"Neuer &Verein", "Neuer &Züchter", "&Bearbeiten", "&Löschen", "-", "-"},
         {"Neuer &Verein", "Neuer &Züchter", "&Bearbeiten", "&Löschen"},
         false,
         false},
        {&FRMMAIN::mnuO,
         {"&Neu", "&Bearbeiten", "&Löschen", "&Vermessung", "Verbands&orte...", "-"},
         {"&Neu", "&Bearbeiten", "&Löschen", "&Vermessung", "Verbands&orte..."},
         false,
         false},
        {&FRMMAIN::mnuFlugleiter,
         {"&Neu", "&Bearbeiten", "&Löschen", "-", "-", "-"},
         {"&Neu", "&Bearbeiten", "&Löschen"},
         false,
         false},
        {&FRMMAIN::mnuReiseplan,
         {"&Neu", "P&arameter", "&Löschen", "-", "-", "-"},
         {"&Neu", "P&arameter", "&Löschen"},
         true,
         false},
    };
    for (const Fall& fall : fälle) {
        (fenster.get()->*fall.menü)->trigger();
        EXPECT_EQ(Knöpfe(), fall.knöpfe);
        EXPECT_EQ(fenster->mnuFZ->isEnabled(), fall.flugeinträge);
        EXPECT_EQ(fenster->mnutbzusammenführen->isVisible(), fall.zusammenführen);
        // These two hold for every case in the table. Both entries are enabled in the start tree,
        // so the view switch has to turn them off.
        EXPECT_FALSE(fenster->mnuTauben->isEnabled());
        EXPECT_FALSE(fenster->mnuFT->isEnabled());
        EXPECT_EQ(Aktive(), fall.aktiv);
    }

    // mnuFZ works on the current race, so a race row is chosen before it is triggered.
    Wählen(QStringLiteral("1 "));
    fenster->mnuFZ->trigger();
    EXPECT_EQ(Knöpfe(),
              QStringList({"&Hinzufügen (+)", "&Bearbeiten", "&Löschen (-)", "-", "-", "-"}));
    // editing a fancier's flight data in the race
    EXPECT_EQ(Aktive(), QStringList({"&Hinzufügen (+)", "&Bearbeiten", "&Löschen (-)"}));
    // mnuFZ stays enabled inside its own view, and mnuFT joins it now that a fancier of the race
    // is at hand.
    EXPECT_TRUE(fenster->mnuFZ->isEnabled());
    EXPECT_TRUE(fenster->mnuFT->isEnabled());

    // The way to the pigeons leads through the clubs view and a fancier's row, because mnuTauben
    // is disabled right after the clubs view opens.
    fenster->mnuVZ->trigger();
    Wählen(QStringLiteral("03 012"));
    fenster->mnuTauben->trigger();
    EXPECT_EQ(Knöpfe(), QStringList({"&Neu (Einfg)", "&Bearbeiten", "&Löschen (Entf)",
                                     "Su&chen...(*)", "&Zuordnen (+)", "&Ring löschen (-)"}));
    EXPECT_EQ(Aktive(), QStringList({"&Neu (Einfg)", "&Bearbeiten", "&Löschen (Entf)",
                                     "Su&chen...(*)", "&Zuordnen (+)", "&Ring löschen (-)"}));
    // The flight data entry goes off again, so it does not outlast the race it belonged to.
    EXPECT_TRUE(fenster->mnutbzusammenführen->isVisible());
    EXPECT_FALSE(fenster->mnuFZ->isEnabled());
}

TEST_F(Hauptmenü, the_pigeons_entry_follows_the_current_row_of_the_clubs_view)
{
    fenster->mnuVZ->trigger();
    struct Fall
    {
        int zeile;
        bool tauben;
    };
    // club heading, blank row, fancier, foreign heading, foreign fancier
    for (const Fall& fall :
         {Fall{0, false}, Fall{1, false}, Fall{2, true}, Fall{12, false}, Fall{14, true}}) {
        // The view is not triggered again between rows: the change of row alone has to update the
        // entry. The rows run off, off, on, off, on, so an entry that is enabled at row 2 and then
        // never disabled fails at row 12.
        fenster->Liste->setCurrentRow(fall.zeile);
        EXPECT_EQ(fenster->mnuTauben->isEnabled(), fall.tauben) << fall.zeile;
    }
}

TEST_F(Hauptmenü, the_combined_write_entry_shows_in_the_clubs_view_only_with_kestrum)
{
    fenster->mnuVZ->trigger();
    EXPECT_FALSE(fenster->mnuZTSchreiben->isVisible());

    // With three arguments StringValue writes the key, with two it reads it. The clubs view is
    // triggered again afterwards because the entry is expected to follow the setting at a view
    // switch.
    ProgrammIni.StringValue(QStringLiteral("Brevolux"), QStringLiteral("Kestrum"),
                            QStringLiteral("1"));
    fenster->mnuVZ->trigger();
    EXPECT_TRUE(fenster->mnuZTSchreiben->isVisible());
    // Shown does not mean usable: the entry appears disabled.
    EXPECT_FALSE(fenster->mnuZTSchreiben->isEnabled());

    // The setting is still "1" here, so it is the view alone that hides the entry.
    fenster->mnuO->trigger();
    EXPECT_FALSE(fenster->mnuZTSchreiben->isVisible());
}

TEST_F(Hauptmenü, keys_walk_down_and_back_through_the_views)
{
    // ListeTag tells which view is open: "VZ" clubs, "T" pigeons, "F" races, "FZ" the fanciers of
    // a race.
    fenster->mnuVZ->trigger();
    Wählen(QStringLiteral("Verein 3"));
    Taste(Qt::Key_Plus, Qt::KeypadModifier); // not on a club heading
    EXPECT_EQ(fenster->ListeTag, QStringLiteral("VZ"));

    Wählen(QStringLiteral("03 012"));
    Taste(Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(fenster->ListeTag, QStringLiteral("T"));
    // Going down takes the fancier from the current row and makes him the current one for the
    // views that follow.
    EXPECT_EQ(AktZüchterID, müller);

    Taste(Qt::Key_Backspace);
    EXPECT_EQ(fenster->ListeTag, QStringLiteral("VZ"));
    // Coming back has to land on the row that was left, not at the top of the list.
    EXPECT_TRUE(AktuelleZeile().startsWith(QStringLiteral("03 012 Müller")));
    Taste(Qt::Key_Backspace); // nothing above the clubs
    EXPECT_EQ(fenster->ListeTag, QStringLiteral("VZ"));

    // The second chain is two levels deep: race 1, its fancier 07 001, his pigeons. Two Backspaces
    // undo it, and each has to find the row of its own level again, first Weber and then Reims.
    fenster->mnuReiseplan->trigger();
    Wählen(QStringLiteral("1 "));
    fenster->mnuFZ->trigger();
    Wählen(QStringLiteral("07 001"));
    fenster->mnuFT->trigger();
    Taste(Qt::Key_Backspace);
    EXPECT_EQ(fenster->ListeTag, QStringLiteral("FZ"));
    EXPECT_TRUE(AktuelleZeile().startsWith(QStringLiteral("07 001    Weber")));
    Taste(Qt::Key_Backspace);
    EXPECT_EQ(fenster->ListeTag, QStringLiteral("F"));
    EXPECT_TRUE(AktuelleZeile().startsWith(QStringLiteral("1    Reims")));
}

TEST_F(Hauptmenü, the_shortcuts_switch_the_views)
{
    // The keys go to the window, not to the list, and reach the views through the shortcuts of the
    // actions. Each key asks for a view other than the open one, so a dead shortcut leaves the old
    // tag and fails.
    QTest::keyClick(fenster.get(), Qt::Key_F2);
    EXPECT_EQ(fenster->ListeTag, QStringLiteral("VZ"));
    QTest::keyClick(fenster.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(fenster->ListeTag, QStringLiteral("O"));
    QTest::keyClick(fenster.get(), Qt::Key_F9);
    EXPECT_EQ(fenster->ListeTag, QStringLiteral("F"));
}

TEST_F(Hauptmenü, ctrl_a_marks_every_row)
{
    // No view is triggered first: the window starts with the race view, and its seven races are
    // the seven rows to mark.
    Taste(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(fenster->Liste->selectedItems().size(), 7);
}

TEST_F(Hauptmenü, the_young_birds_option_is_stored_and_reloads_only_the_pigeons_view)
{
    // The entry is a switch: the first trigger stores "255" for on, the second stores "0" for off.
    fenster->mnuJungtauben->trigger();
    EXPECT_EQ(ProgrammIni.StringValue(QStringLiteral("Ansicht"), QStringLiteral("Jungtauben")),
              QStringLiteral("255"));
    // The race view is open, so its status line still has to count races; a pigeon count here
    // would mean that the option had reloaded the wrong list.
    EXPECT_EQ(fenster->StatusBar->text(), QStringLiteral("7 Flug(e)"));

    fenster->mnuVZ->trigger();
    Wählen(QStringLiteral("03 012"));
    fenster->mnuTauben->trigger();
    // The option set earlier applies once the pigeons view opens: one young bird instead of three
    // pigeons. Switching it off below has to reload the open view at once, without another trigger
    // of mnuTauben.
    EXPECT_EQ(fenster->StatusBar->text(), QStringLiteral("Jungtauben gesamt : 1  Beringt: 0"));

    fenster->mnuJungtauben->trigger();
    EXPECT_EQ(ProgrammIni.StringValue(QStringLiteral("Ansicht"), QStringLiteral("Jungtauben")),
              QStringLiteral("0"));
    EXPECT_EQ(fenster->StatusBar->text(), QStringLiteral("Gesamt : 3  Beringt: 1"));
}

TEST_F(Hauptmenü, the_basketing_list_prints_for_the_clubs_row_or_the_fancier_of_the_pigeons)
{
    // The header of the list takes its first part from this row: KVNr 12 and RVNr 3 become
    // "01203", followed by the name.
    Datenbank->Ausführen(
        QStringLiteral("INSERT INTO RV (KVNr, RVNr, Name) VALUES (12, 3, 'RV Nord')"));
    // The printer entry holds a file name, so the print lands in the test folder and can be read
    // back.
    ProgrammIni.StringValue(QStringLiteral("Drucker"), QStringLiteral("Einsatzliste"),
                            QStringLiteral("einsatzliste.txt"));
    // This amount is the source of the "1,00" expected in the line below the pigeon.
    ProgrammIni.StringValue(QStringLiteral("Geldspiel1"), QStringLiteral("Klasse1"),
                            QStringLiteral("1,00"));
    // Header lines 1 and 2 and the first two lines under the header.
    const auto zeilen = [this] {
        // Splitting at the line feed leaves the carriage return in place, which is why the
        // expected lines end in "\r". value() gives an empty array beyond the end, so a print that
        // is too short fails in the comparison and not through a bad index.
        const QList<QByteArray> alle =
            Dateiinhalt(Datei(QStringLiteral("einsatzliste.txt"))).split('\n');
        return QList<QByteArray>{alle.value(0), alle.value(1), alle.value(7), alle.value(8)};
    };
    const QByteArray klasse1 = QByteArray(69, ' ') + "1,00\r";
    const QAction* menü = fenster->mnuEinsatzlisten->menuAction();

    fenster->mnuVZ->trigger();
    EXPECT_FALSE(menü->isEnabled());
    // A club heading names no fancier to print for, so the sub-menu stays off until a fancier's
    // row is current.
    Wählen(QStringLiteral("Verein 3"));
    EXPECT_FALSE(menü->isEnabled());
    Wählen(QStringLiteral("07 001"));
    ASSERT_TRUE(menü->isEnabled());
    // The input and the answer are laid ready before the trigger, because printing asks for them
    // while trigger() is still running. The second print needs its own pair.
    dialoge->Eingaben({QStringLiteral("1")});
    dialoge->Antworten({vbYes});
    fenster->mnuEinsatzlisteDrucken[0]->trigger();
    // No fancier was opened before, so printing itself has to make the one in the row current.
    EXPECT_EQ(AktZüchterID, weber);
    // The bytes follow the DOS code page, where 84 is "ä" and f8 the degree sign. The literals are
    // split after \xf8 because a hex escape swallows every hex digit behind it and would take in
    // the 54 or 35 that follows.
    EXPECT_EQ(zeilen(), QList<QByteArray>({"01203 RV Nord 07001 Weber\r",
                                           "L\x84nge:06\xf8"
                                           "54'32,1\" Breite:49\xf8"
                                           "35'43,2\" Seite: 1\r",
                                           "06013 26     7                   \r", klasse1}));

    Wählen(QStringLiteral("03 012"));
    fenster->mnuTauben->trigger();
    ASSERT_TRUE(menü->isEnabled());
    dialoge->Eingaben({QStringLiteral("1")});
    dialoge->Antworten({vbYes});
    fenster->mnuEinsatzlisteDrucken[1]->trigger();
    // mid(2) leaves out the two header lines. The young bird stands where Weber's pigeon stood
    // before, so the second print has replaced the file and not been added to it.
    EXPECT_EQ(zeilen().mid(2), QList<QByteArray>({"06013 26    45                   \r", klasse1}))
        << "only his young bird";
    EXPECT_EQ(dialoge->letzterText(), QStringLiteral("Es wurden 1 Seiten gedruckt."));

    fenster->mnuO->trigger();
    EXPECT_FALSE(menü->isEnabled());
}

} // namespace
