// The clerk's first keys after the start go to the race schedule.

#include "Abwarten.h"
#include "Datenbank.h"
#include "Starttestumgebung.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QTest>

namespace {

using Startfokus = Starttestumgebung;

} // namespace

// Once the start's windows have closed, the main window is active and its list has the focus,
// with no current row it does not highlight: the arrow key highlights the first race, and F7
// offers it.
TEST_F(Startfokus, after_the_start_the_keys_act_on_the_race_schedule)
{
    Ausführen("INSERT INTO RV (KVNr,RVNr,Name) VALUES (1,2,'RV Rhein')");
    Ausführen("INSERT INTO Vereine (VNr,Name) VALUES (100,'Fremde')");
    Ausführen("INSERT INTO Orte (Name,Länge,Breite) VALUES ('Reims',4021230,49151230)");
    for (int nummer : {3, 5})
        Ausführen(QStringLiteral("INSERT INTO Flüge (Nummer,OrtID,Auflaß) VALUES "
                                 "(%1,1,'2026-05-0%1 07:00:00')")
                      .arg(nummer));
    ini.StringValue(QStringLiteral("Reise"), QStringLiteral("Richtung"), QStringLiteral("S"));
    // No club-striking unit: the flight details look for no club program.
    ini.StringValue(QStringLiteral("Kommunikation"), QStringLiteral("ClubaCOM"),
                    QStringLiteral("na"));
    IntroErwarten();

    ASSERT_TRUE(Starten());

    QListWidget* liste = hauptfenster->Liste;
    EXPECT_TRUE(
        AbwartenBis([this] { return QApplication::activeWindow() == hauptfenster.get(); }, true));
    ASSERT_EQ(QApplication::focusWidget(), liste);
    EXPECT_EQ(liste->count(), 2);
    EXPECT_EQ(liste->currentItem(), nullptr);
    EXPECT_TRUE(liste->selectedItems().isEmpty());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    ASSERT_NE(liste->currentItem(), nullptr);
    EXPECT_EQ(liste->currentRow(), 0);
    EXPECT_EQ(liste->selectedItems(), QList<QListWidgetItem*>{liste->currentItem()});
    QVariant gewählt;
    führer.Erwarten(QStringLiteral("frmflugdetails"), [&](QWidget* details) {
        gewählt = details->findChild<QComboBox*>(QStringLiteral("cmbflug"))->currentData();
        QTest::keyClick(details, Qt::Key_Escape);
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
    EXPECT_EQ(führer.offeneSchritte(), 0);
    EXPECT_EQ(gewählt, QVariant(3));
}
