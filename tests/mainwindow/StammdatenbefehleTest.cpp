/*
 * Triggers menu entries and buttons of the main window and checks what they leave in the database,
 * in the list and in the recorded messages. The dialogs they open are operated by steps given to a
 * Dialogfuehrer, which must be registered before the command that opens them. The tests cover
 * taking over a federation site and merging pigeons, the latter also with a reload that fails.
 */
#include "Datenbank.h"
#include "Datendialoge.h"
#include "Dialogfuehrer.h"
#include "FRMMAIN.h"
#include "Globale.h"
#include "Listeninhalt.h"
#include "Testverein.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace {

// Finds list rows by their key instead of their position, and reads a pigeon's owner from the
// table, so that a check does not rest on what the list shows.
class Stammdatenbefehle : public Fenstertest
{
protected:
    // Marks the rows of these keys only.
    void SchlüsselMarkieren(const QList<qint32>& schlüssel)
    {
        // Marks left from before would otherwise count as chosen too. A key that is not in the
        // list is passed over silently.
        fenster->Liste->clearSelection();
        for (int i = 0; i < fenster->Liste->count(); ++i) {
            QListWidgetItem* zeile = fenster->Liste->item(i);
            if (schlüssel.contains(zeile->data(Qt::UserRole).toInt()))
                zeile->setSelected(true);
        }
    }

    qint64 Halter(qint32 taube)
    {
        return Datenbank
            ->Einzelwert(QStringLiteral("SELECT ZüchterID FROM Tauben WHERE ID=?"), {taube})
            .toLongLong();
    }
};

TEST_F(Stammdatenbefehle, the_federation_button_takes_over_a_site_measures_it_and_selects_it)
{
    QList<qint32> vermessen;
    // Takes the place of the measuring dialog and notes each ID it is called with.
    Datendialog.SchlagvermessungOrt = [&](qint32 id) {
        vermessen << id;
        return true;
    };
    fenster->mnuO->trigger();
    QPushButton* knopf = fenster->Cmd[4];
    ASSERT_EQ(knopf->text(), QStringLiteral("Verbands&orte..."));
    EXPECT_TRUE(knopf->isEnabled());

    // Without federation sites only the notice.
    knopf->click();
    EXPECT_EQ(dialoge->texte(),
              QStringList{QStringLiteral("Es sind keine Orte zum Importieren verfügbar.")});

    // The VerbandsID 1203 is what the site is found by in Orte (as VID) after the takeover.
    Datenbank->Ausführen(QStringLiteral("INSERT INTO Verbandsorte (Name, PlatzLang, Länge, "
                                        "Breite, Zertifiziert, VerbandsID) VALUES (?, ?, ?, ?, "
                                        "?, ?)"),
                         {"Würzburg", "Unterfranken", 9560000, 49474000, true, 1203});
    Dialogfuehrer führer;
    führer.Erwarten(QStringLiteral("frmSuchen"), [](QWidget* dialog) {
        Steuerelement<QListWidget>(dialog, QStringLiteral("Liste"))->setCurrentRow(0);
        Steuerelement<QPushButton>(dialog, QStringLiteral("cmdOK"))->click();
    });
    führer.Erwarten(QStringLiteral("frmOrt"), [](QWidget* dialog) {
        Steuerelement<QPushButton>(dialog, QStringLiteral("cmdOK"))->click();
    });

    knopf->click();

    const qint32 neu =
        Datenbank->Einzelwert(QStringLiteral("SELECT ID FROM Orte WHERE VID=1203")).toInt();
    ASSERT_NE(neu, 0);
    // Comparing the whole list also catches a measurement that is missing or made twice, not only
    // one of the wrong site.
    EXPECT_EQ(vermessen, QList<qint32>{neu});
    EXPECT_TRUE(AktuelleZeile().startsWith(QStringLiteral("Würzburg")));
    EXPECT_EQ(fenster->Tag(), QString());
}

TEST_F(Stammdatenbefehle, the_merge_entry_opens_its_dialog_only_on_marked_pigeons)
{
    fenster->mnuVZ->trigger();
    Wählen(QStringLiteral("03 012"));
    fenster->mnuTauben->trigger();
    ASSERT_TRUE(fenster->mnutbzusammenführen->isVisible());
    ASSERT_TRUE(fenster->mnutbzusammenführen->isEnabled());
    const int zeilen = fenster->Liste->count();

    {
        Dialogfuehrer führer; // a dialog would fail the test
        // With no row marked the entry must open nothing. The block ends this guide before the one
        // with steps is set up.
        fenster->Liste->clearSelection();
        fenster->mnutbzusammenführen->trigger();
    }

    SchlüsselMarkieren({taubeD123, taubeNL});
    QString anzahl;
    Dialogfuehrer führer;
    führer.Erwarten(QStringLiteral("frmTAZU"), [&](QWidget* dialog) {
        anzahl = Steuerelement<QLabel>(dialog, QStringLiteral("lbltaubenanzahl"))->text();
        auto* züchter = Steuerelement<QListWidget>(dialog, QStringLiteral("lstz"));
        // The row is looked up by key, so the order of the breeders in the dialog does not matter.
        züchter->setCurrentRow(IDs(züchter).indexOf(weber));
        Steuerelement<QPushButton>(dialog, QStringLiteral("cmdzsf"))->click();
    });

    fenster->mnutbzusammenführen->trigger();

    EXPECT_EQ(anzahl, QStringLiteral("2 Tauben zusammenführen:"));
    EXPECT_EQ(Halter(taubeD123), weber);
    EXPECT_EQ(Halter(taubeNL), weber);
    // This pigeon was not marked and must keep its owner.
    EXPECT_EQ(Halter(taubeD45), müller);
    // reloaded: the given pigeons are gone from the list
    EXPECT_EQ(fenster->Liste->count(), zeilen - 2);
}

// The merge and the reload of the list are separate steps: the new owner stays stored when the
// reload fails, and the error is reported under the name of the button's procedure.
TEST_F(Stammdatenbefehle, a_failing_reload_after_the_merge_is_reported_by_the_merge_button)
{
    fenster->mnuVZ->trigger();
    Wählen(QStringLiteral("03 012"));
    fenster->mnuTauben->trigger();
    // The row is marked while the list is still loaded; the column goes afterwards, so that the
    // reload is the first to miss it.
    SchlüsselMarkieren({taubeD123});
    // The list reads this field, the merge does not.
    Datenbank->Ausführen(QStringLiteral("ALTER TABLE Tauben DROP COLUMN RingInfo"));
    Dialogfuehrer führer;
    führer.Erwarten(QStringLiteral("frmTAZU"), [&](QWidget* dialog) {
        auto* züchter = Steuerelement<QListWidget>(dialog, QStringLiteral("lstz"));
        züchter->setCurrentRow(IDs(züchter).indexOf(weber));
        // Sends press and release through Qt's event handling, where click() would call the
        // button's slots directly.
        QTest::mouseClick(Steuerelement<QPushButton>(dialog, QStringLiteral("cmdzsf")),
                          Qt::LeftButton);
    });

    fenster->mnutbzusammenführen->trigger();

    // No step left open proves that the dialog did appear and was operated.
    EXPECT_EQ(führer.offeneSchritte(), 0);
    EXPECT_EQ(Halter(taubeD123), weber);
    EXPECT_EQ(dialoge->texte(),
              QStringList{QStringLiteral("Fehler 3265 ist in der Prozedur 'cmdzsf_Click' "
                                         "aufgetreten!\nDas Feld 'RingInfo' ist nicht in der "
                                         "Datensatzgruppe.")});
    // The reload's progress display has ended with it.
    EXPECT_EQ(fenster->Laufbalke->value(), 0);
    EXPECT_FALSE(fenster->StatusBar->text().contains(QStringLiteral("wird geladen")));
}

} // namespace
