#include "Wartewaechter.h"
#include "Datenbank.h"
#include "DatenbankTestumgebung.h"
#include "Datenbankverbindung.h"
#include "Fehlschlaege.h"
#include "MsgBox.h"
#include "SkriptDialogdienst.h"
#include "Zeitdienst.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <functional>
#include <memory>

namespace {

// The check that every wait of the program makes (a message box, a pause with events): while
// any connection of the process holds a transaction, at any depth, begun through the layer or
// by plain SQL, the wait is reported; outside one it is not.
class Wartewaechter_ : public DatenbankTestumgebung
{
protected:
    void SetUp() override
    {
        DatenbankTestumgebung::SetUp();
        m_vorher = Wartewaechter::Setzen([this](const QString& wo) { gemeldet << wo; });
        m_dienst = DialogdienstSetzen(std::make_shared<SkriptDialogdienst>());
    }
    void TearDown() override
    {
        DialogdienstSetzen(m_dienst);
        Wartewaechter::Setzen(m_vorher);
        DatenbankTestumgebung::TearDown();
    }

    QStringList gemeldet;
    Wartewaechter::Verstoß m_vorher;

private:
    std::shared_ptr<Dialogdienst> m_dienst;
};

} // namespace

TEST_F(Wartewaechter_, a_wait_inside_an_open_transaction_of_any_connection_is_reported)
{
    MsgBox(QStringLiteral("ohne"));
    EXPECT_TRUE(gemeldet.isEmpty());

    {
        Transaktion außen(*Datenbank);
        Datenbank->Ausführen(QStringLiteral("INSERT INTO Vereine (VNr) VALUES (1)"));
        Transaktion innen(*Datenbank);
        MsgBox(QStringLiteral("Zeile"));
        innen.Bestätigen();
        Warten(1, true);
        außen.Bestätigen();
    }
    // The pause serves events: its event loop counts too.
    EXPECT_EQ(gemeldet.mid(0, 2), QStringList({QStringLiteral("MsgBox: Zeile"),
                                               QStringLiteral("Warten mit Ereignissen")}));
    EXPECT_TRUE(gemeldet.mid(2).contains(QStringLiteral("Ereignisschleife")));
    EXPECT_EQ(gemeldet.mid(2).filter(QStringLiteral("Ereignisschleife")), gemeldet.mid(2));
    gemeldet.clear();

    // A second connection of the process, its transaction begun by plain SQL; a pause without
    // events serves no window and passes.
    Datenbankverbindung zweite(Datenbankdatei());
    zweite.Ausführen(QStringLiteral("BEGIN"));
    Warten(1, false);
    Warten(1, true);
    zweite.Ausführen(QStringLiteral("COMMIT"));
    MsgBox(QStringLiteral("danach"));
    EXPECT_EQ(gemeldet.value(0), QStringLiteral("Warten mit Ereignissen"));
    EXPECT_EQ(gemeldet.mid(1).filter(QStringLiteral("Ereignisschleife")), gemeldet.mid(1));
}

namespace {

// The event loops a window or a wait could enter, each with nothing else to do.
struct Schleife
{
    const char* name;
    std::function<void()> laufen;
};

const Schleife schleifen[] = {
    {"processEvents", [] { QCoreApplication::processEvents(); }},
    {"processEvents ohne Eingaben",
     [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }},
    {"QEventLoop",
     [] {
         QEventLoop schleife;
         QTimer::singleShot(0, &schleife, &QEventLoop::quit);
         schleife.exec();
     }},
};

} // namespace

// Not only the program's own waits: any event loop the main thread enters while a transaction
// is open is reported, however it was entered; outside one none is. The suite's own check
// fails the test at it.
TEST_F(Wartewaechter_, every_event_loop_inside_a_transaction_is_reported)
{
    for (const Schleife& schleife : schleifen) {
        SCOPED_TRACE(schleife.name);
        gemeldet.clear();
        schleife.laufen();
        EXPECT_TRUE(gemeldet.isEmpty());
        {
            Transaktion transaktion(*Datenbank, Transaktionsart::Lesen);
            schleife.laufen();
        }
        ASSERT_FALSE(gemeldet.isEmpty());
        EXPECT_EQ(gemeldet.filter(QStringLiteral("Ereignisschleife")), gemeldet);
    }

    Wartewaechter::Setzen(m_vorher);
    QStringList fehler;
    {
        const Fehlschläge fehlschläge;
        Transaktion transaktion(*Datenbank);
        QCoreApplication::processEvents();
        transaktion.Bestätigen();
        fehler = fehlschläge.Texte();
    }
    ASSERT_FALSE(fehler.isEmpty());
    EXPECT_EQ(fehler[0], QStringLiteral("Wartet bei offener Transaktion: Ereignisschleife"));
}
