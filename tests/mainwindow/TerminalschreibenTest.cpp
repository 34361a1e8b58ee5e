#include "Datenbank.h"
#include "FRMMAIN.h"
#include "Globale.h"
#include "Hauptliste.h"
#include "PseudoComPorts.h"
#include "Terminalsimulator.h"
#include "Testverein.h"
#include "Zeitdienst.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>

namespace {

// The association's main list with a terminal on COM3 that belongs to nobody of it.
class Terminalschreiben_Hauptliste : public Fenstertest
{
protected:
    void SetUp() override
    {
        Fenstertest::SetUp();
        // The terminal's quiet interval cut to 200 ms, as in the device tests: the base's
        // 20 ms can pass on a busy machine before the simulator answers.
        Zeitdienst::WartefaktorSetzen(0.1);
        ProgrammIni.StringValue(QStringLiteral("Kommunikation"), QStringLiteral("TaurisCOM"),
                                QStringLiteral("3"));
        // The pigeons as the pigeon dialog stores them: "FFFFFFFFFF" for no electronic ring.
        Datenbank->Ausführen(
            QStringLiteral("UPDATE Tauben SET ERing='FFFFFFFFFF' WHERE ERing IS NULL"));
        terminal = std::make_unique<Terminalsimulator>(ports.Anschließen(3).Master());
        Terminalsimulator::Daten daten;
        daten.kv = 999;
        terminal->DatenSetzen(daten);
        terminal->Starten();
    }

    void TearDown() override
    {
        terminal.reset();
        Fenstertest::TearDown();
    }

    PseudoComPorts ports;
    std::unique_ptr<Terminalsimulator> terminal;
};

TEST_F(Terminalschreiben_Hauptliste, every_marked_fancier_row_and_nothing_else_goes_in)
{
    Ansicht(QStringLiteral("VZ"));
    const QString status = fenster->StatusBar->text();
    Wählen(QStringLiteral("03 004 Schmidt"));
    // Every row marked: club headings, the foreign fanciers' heading and blank rows too.
    Taste(Qt::Key_A, Qt::ControlModifier);
    dialoge->Antworten({vbYes});

    Taste(Qt::Key_F6);

    // Müller's name has an umlaut, Janssen's club number is 100: both are unmarked.
    for (int i = 0; i < fenster->Liste->count(); ++i) {
        const QListWidgetItem* zeile = fenster->Liste->item(i);
        const qint32 schlüssel = zeile->data(Qt::UserRole).toInt();
        const bool abgewählt =
            IstZüchterzeile(zeile->text()) && (schlüssel == müller || schlüssel == janssen);
        EXPECT_EQ(zeile->isSelected(), !abgewählt) << zeile->text().toStdString();
    }
    // The two fanciers left, in list order: Schmidt (club 3, no pigeons), then Weber (club 7).
    const QList<QByteArray> rahmen = terminal->Rahmen();
    ASSERT_EQ(rahmen.size(), 2) << dialoge->texte().join(u'|').toStdString();
    EXPECT_EQ(rahmen[0].mid(7, 22), QByteArray("\x03\x04Schmidt             "));
    EXPECT_EQ(rahmen[1].mid(7, 22), QByteArray("\x07\x01Weber               "));
    EXPECT_EQ(rahmen[1].mid(29, 2), QByteArray("\x00\x01", 2));
    EXPECT_TRUE(fenster->isEnabled());
    EXPECT_EQ(fenster->StatusBar->text(), status);
    EXPECT_FALSE(fenster->Comm.PortOpen());
}

} // namespace
