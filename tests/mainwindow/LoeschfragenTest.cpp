/*
 * Runs the delete command in the list views while a second process writes to the same database at
 * every box. A table of cases gives the view, the selection, the answers and the row count before
 * and after. Each case that asks is first refused and then confirmed, and the cases build on each
 * other in one database. A hook called before each answer does the foreign write, and the rows it
 * leaves are counted against the boxes at the end.
 */
#include "Datenbank.h"
#include "Datenbankhilfen.h"
#include "FRMMAIN.h"
#include "Fremdprogramm.h"
#include "Globale.h"
#include "Testverein.h"

#include <QListWidget>
#include <functional>

// Every box of the delete command waits while the program holds no write lock: another program
// (a process of its own with SQLite's own locks, as the sqlite3 tool, without a busy wait)
// writes to "Stamm.mdb" at each question and notice, and No leaves the rows, Yes deletes them.

namespace {

// Adds to the base fixture the journal mode, a table for the other program and a site that no race
// uses.
class Löschfragen : public Fenstertest
{
protected:
    void SetUp() override
    {
        Fenstertest::SetUp();
        // As the program runs.
        Datenbank->VorausprotokollFühren();
        // Receives the other program's writes, so they do not change the counts of the program's
        // own tables.
        Datenbank->Ausführen(QStringLiteral("CREATE TABLE Fremd (Nr INTEGER)"));
        // With this site there are three, of which two are used; deleting all of them therefore
        // leaves two.
        Testverband(*Datenbank).Ort(QStringLiteral("Frei"), 5000000, 50000000);
    }
};

TEST_F(Löschfragen, another_program_writes_while_each_box_of_the_delete_waits)
{
    const auto alle = [this] {
        fenster->Liste->setCurrentRow(0);
        fenster->Liste->selectAll();
    };
    // Returns a function instead of selecting at once: the row can be found only after the case
    // has switched to its view. The captured pointer stays valid because the cases pass string
    // literals.
    const auto wählen = [this](const char* zeile) {
        return [this, zeile] { Wählen(QString::fromUtf8(zeile)); };
    };
    const auto markieren = [this](QStringList zeilen) {
        return [this, zeilen] { Markieren(zeilen); };
    };
    struct Fall
    {
        const char* name;
        const char* ansicht;
        std::function<void()> auswahl;
        QList<int> nein; // answers that keep the rows; none: the delete asks nothing
        QList<int> ja;
        // Counts questions and notices, so it can exceed the answers: deleting every site takes
        // one Yes and shows three boxes, the question and a notice for each of the two used sites.
        int boxen; // shown with the answers `ja`
        // Query for the number of rows, run after each attempt; the next two fields are its
        // results after No and after Yes.
        const char* zählung;
        qint64 vorher;
        qint64 nachher;
    };
    // In an order in which each case still finds its rows.
    const QList<Fall> fälle{
        {"a pigeon out of the race",
         "FT",
         wählen("D     6013     21"),
         {vbNo},
         {vbYes},
         1,
         "SELECT Count(*) FROM Taubenflugdaten",
         4,
         3},
        {"marked fanciers out of the race",
         "FZ",
         markieren({"03 012", "07 001"}),
         {vbNo},
         {vbYes},
         1,
         "SELECT Count(*) FROM Züchterflugdaten",
         3,
         1},
        {"a pigeon",
         "T",
         wählen("D     6013      21"),
         {vbNo},
         {vbYes},
         1,
         "SELECT Count(*) FROM Tauben",
         4,
         3},
        {"a site a race uses", "O", wählen("Reims"), {}, {}, 1, "SELECT Count(*) FROM Orte", 3, 3},
        // The free site goes; each used one is named after the commit.
        {"every site", "O", alle, {vbNo}, {vbYes}, 3, "SELECT Count(*) FROM Orte", 3, 2},
        {"a race", "F", wählen("1 "), {vbNo}, {vbYes}, 1, "SELECT Count(*) FROM Flüge", 8, 7},
        {"marked races",
         "F",
         markieren({"3 ", "4 "}),
         {vbNo},
         {vbYes},
         1,
         "SELECT Count(*) FROM Flüge",
         7,
         5},
        {"marked race managers",
         "FF",
         alle,
         {vbNo},
         {vbYes},
         1,
         "SELECT Count(*) FROM Flugleiter",
         2,
         0},
        {"marked fanciers",
         "VZ",
         markieren({"03 004", "07 001"}),
         {vbNo},
         {vbYes},
         1,
         "SELECT Count(*) FROM Züchter",
         4,
         2},
        {"a fancier",
         "VZ",
         wählen("03 012"),
         {vbNo},
         {vbYes},
         1,
         "SELECT Count(*) FROM Züchter",
         2,
         1},
        {"a club",
         "VZ",
         wählen("Verein 3"),
         {vbNo},
         {vbYes},
         1,
         "SELECT Count(*) FROM Vereine",
         4,
         3},
        {"all data",
         "VZ",
         alle,
         {vbYes, vbCancel},
         {vbYes, vbOK},
         2,
         "SELECT Count(*) FROM Züchter",
         1,
         0},
    };
    Fremdprogramm anderes(Datenbankdatei());
    QStringList geschrieben;
    // Runs while the box is still waiting for its answer, which is the moment at which a held
    // write lock would block the other process.
    dialoge->vorAntwort = [&](const QString& text) {
        geschrieben << anderes.BeiDerBoxSchreiben(text, 40);
    };
    // Fancier 03 012 and race 1 are still present for the first three cases; later cases delete
    // both.
    AktZüchterID = müller;
    AktFlugnummer = 1;
    // One attempt: opens the view, selects, answers and returns the remaining count. The logs are
    // cleared after the selection, so they cover the delete alone.
    const auto löschen = [&](const Fall& fall, const QList<int>& antworten) {
        Ansicht(QString::fromLatin1(fall.ansicht));
        fall.auswahl();
        dialoge->meldungen.clear();
        dialoge->antworten.append(antworten);
        geschrieben.clear();
        // The delete key has no command in "FF", so its button at position 2 is pressed instead.
        if (fall.ansicht == QLatin1String("FF"))
            fenster->Cmd_Click(2);
        else
            Taste(Qt::Key_Delete);
        // A leftover answer means that a question was not asked.
        EXPECT_TRUE(dialoge->antworten.isEmpty());
        for (const QString& zeile : std::as_const(geschrieben))
            EXPECT_TRUE(zeile.endsWith(QStringLiteral(": ok"))) << zeile.toStdString();
        return Datenbank->Einzelwert(QString::fromUtf8(fall.zählung)).toLongLong();
    };
    int boxen = 0;
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        boxen += int(fall.nein.size()) + fall.boxen;
        // A used site brings a notice without a question, so there is nothing to refuse and the
        // count stays at 3.
        if (!fall.nein.isEmpty()) {
            EXPECT_EQ(löschen(fall, fall.nein), fall.vorher);
            EXPECT_EQ(geschrieben.size(), fall.nein.size());
        }
        EXPECT_EQ(löschen(fall, fall.ja), fall.nachher);
        EXPECT_EQ(geschrieben.size(), fall.boxen) << dialoge->texte().join('|').toStdString();
    }
    // One row per box over the whole run: 12 from the refused attempts and 15 from the confirmed
    // ones, 27 in all.
    EXPECT_EQ(Datenbank->Einzelwert(QStringLiteral("SELECT Count(*) FROM Fremd")).toInt(), boxen);
    EXPECT_TRUE(anderes.Beenden());
}

} // namespace
