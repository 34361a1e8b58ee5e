#include "Wartewaechter.h"
#include "Datenbank.h"
#include "DatenbankTestumgebung.h"
#include "Datenbankverbindung.h"
#include "MsgBox.h"
#include "SkriptDialogdienst.h"
#include "Zeitdienst.h"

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

private:
    Wartewaechter::Verstoß m_vorher;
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
    EXPECT_EQ(gemeldet, QStringList({QStringLiteral("MsgBox: Zeile"),
                                     QStringLiteral("Warten mit Ereignissen")}));
    gemeldet.clear();

    // A second connection of the process, its transaction begun by plain SQL; a pause without
    // events serves no window and passes.
    Datenbankverbindung zweite(Datenbankdatei());
    zweite.Ausführen(QStringLiteral("BEGIN"));
    Warten(1, false);
    Warten(1, true);
    zweite.Ausführen(QStringLiteral("COMMIT"));
    MsgBox(QStringLiteral("danach"));
    EXPECT_EQ(gemeldet, QStringList{QStringLiteral("Warten mit Ereignissen")});
}
