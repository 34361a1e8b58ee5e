#include "Auflassortdatei.h"
#include "Flugdatenimportumgebung.h"
#include "Fremdprogramm.h"
#include "Reiseplandatei.h"
#include "Stammdatendatei.h"
#include "Taubendatei.h"

#include <functional>

// Every import asks its questions before its transaction and tells its messages outside it:
// another program (a process of its own with SQLite's own locks, as the sqlite3 tool) writes to
// "Stamm.mdb" while each box waits for the clerk, and the import still keeps its changes whole.

namespace {

class Importfragen : public Flugdatenimporttest
{
protected:
    void SetUp() override
    {
        Flugdatenimporttest::SetUp();
        // As the program runs: other programs write to the file while it reads.
        Datenbank->VorausprotokollFühren();
        Testverband v(*Datenbank);
        // A club and a fancier that the file S does not list, whose pigeon the file T moves to
        // Jörg and whose electronic ring it gives a new pigeon of his.
        v.Verein(2, QStringLiteral("Zwei"));
        anna = v.Züchter(2, 8, QStringLiteral("Anna"), {{"Breite", 50123400}, {"Länge", 8123400}});
        v.Taube(anna, "D", 26, 1234, 5, {{"Geschlecht", "w"}, {"ERing", "ABCDEF"}});
        // A fancier of club 1 that the file S does not list.
        v.Züchter(1, 9, QStringLiteral("Otto"));
        // Every nomination VB is over the limit after the W import.
        ProgrammIni.StringValue(QStringLiteral("Benennungen"), QStringLiteral("VBCheck"), "1");
        ProgrammIni.StringValue(QStringLiteral("Benennungen"), QStringLiteral("VBMax"), "0");
        Datenbank->Ausführen(QStringLiteral("CREATE TABLE Fremd (Nr INTEGER)"));
    }

    // The file written as `name` and chosen in the open dialog.
    void Wählen(const QString& name, const QList<QByteArray>& zeilen)
    {
        QByteArray inhalt;
        for (const QByteArray& zeile : zeilen)
            inhalt += zeile + "\r\n";
        Austauschtest::Wählen(Datei(name, inhalt));
    }

    qint32 anna = 0;
};

// Jörg's block of a W or transfer file: a clocked pigeon nominated VB, then a new fancier
// without a name.
const QList<QByteArray> Wblock{
    Jörg, Uhr1, Taube("01007", "  261234  90", "w", '1', "0905140509", "V" + Ohne.mid(1)),
    "101012003" + QByteArray(20, ' ') + "5101234507123456101000000", "2010121"};

} // namespace

TEST_F(Importfragen, another_program_writes_to_the_database_while_each_box_of_an_import_waits)
{
    struct Fall
    {
        const char* name;
        std::function<bool()> importieren;
        // A list of its own: the cases are copied into the QList, and an initializer_list's
        // array would end with the braces that made it.
        QList<int> antworten;
        QStringList anfänge; // how the boxes begin, in their order
        QString änderung;    // what the import changed, as a count: 1
    };
    const QByteArray anderer = Kopf.left(1) + "10" + Kopf.mid(3); // released on the 10th
    const QList<Fall> fälle{
        {"T file that moves a pigeon and takes a ring",
         [&] {
             Wählen(
                 QStringLiteral("T01203.D00"),
                 {"009001  2612340007w", "001007  2612340006wABCDEF    ", "001007  2612340005w"});
             return ImportT(*Datenbank);
         },
         {vbYes, vbYes},
         // In the order of the lines that raise them.
         {"Züchter VNr.:09 ZNr.:001 ist nicht im Stamm", "Ring ABCDEF ist bereits",
          "Taube   2612340005w gehört bereits"},
         "SELECT Count(*) FROM Tauben WHERE ZüchterID=" + QString::number(jörg) + " AND LfdNr=5"},
        {"S file without club 2",
         [&] {
             Wählen(QStringLiteral("S01203.D00"),
                    {"1012", "2 03  Testverband", "301   Heimatliebe                   00000",
                     "401007J\x94rg Wei\xe1           5101234507123456          0000000",
                     "401000Null                5100000007000000          0000000"});
             return ImportS(*Datenbank);
         },
         {vbYes, vbYes, vbYes, vbNo},
         // The line's message before the questions that follow the whole file.
         {"Vereins- oder Züchternummer ist gleich Null", "Verien 2 Zwei", "Sind Sie sicher",
          "Züchter 01 009 Otto", "Sind Sie sicher", "1 Vereine und 1 Züchter"},
         "SELECT Count(*) = 0 FROM Züchter WHERE VNr=2"},
        {"W file of another association with another release",
         [&] {
             QByteArray inhalt;
             for (const QByteArray& zeile : QList<QByteArray>{Version, anderer} + Wblock)
                 inhalt += zeile + "\r\n";
             return ImportW(*Datenbank, Datei(QStringLiteral("W007051926_0017.D00"), inhalt));
         },
         {vbNo, vbYes, vbYes},
         {"RegV- oder RV-Nummer", "Auflaßdaten stimmen nicht", "Name für den Züchter",
          "Bei dem Züchter"},
         "SELECT Count(*) FROM Flüge WHERE Auflaß LIKE '2026-05-10%'"},
        {"transfer file of another association",
         [&] {
             QByteArray inhalt;
             for (const QByteArray& zeile : QList<QByteArray>{Version, Kopf} + Wblock)
                 inhalt += zeile + "\r\n";
             return FlugdatenImportieren(*Datenbank,
                                         Datei(QStringLiteral("W007051926_0017.D00"), inhalt),
                                         Fernabschlagdialekt());
         },
         {vbNo, vbYes},
         // The fancier without a name came in with the W file.
         {"RegV- oder RV-Nummer", "Bei dem Züchter"},
         "SELECT Count(*) FROM Taubenflugdaten WHERE Benennungen=0"},
        {"A file with a line of another length and a coordinate refused",
         [&] {
             Wählen(QStringLiteral("A01203.D00"),
                    {"Kurz", QByteArray("Null").leftJustified(40) + "  00000000 49151230",
                     QByteArray("Neu").leftJustified(40) + "  04031230 49161230"});
             return ImportA(*Datenbank);
         },
         {},
         // Then the remeasuring of the loft distances stops at Otto, who has no coordinates.
         {"Falsche Satzlänge!", "Ort: Null", "Import der Auflasortdaten", "Züchter: 01 009 Otto",
          "Züchter: 01 009 Otto"},
         "SELECT Count(*) FROM Orte WHERE Name='Neu'"},
        {"R file with a line of another length",
         [&] {
             Wählen(QStringLiteral("R01203.D00"),
                    {"3 Neustadt            15052606301021029300051133400", "Kurz"});
             return ImportR(*Datenbank);
         },
         {vbYes},
         {"Wollen Sie wirklich alle Flüge löschen", "Falsche Satzlänge!", "Import des Reiseplans"},
         "SELECT Count(*) FROM Flüge WHERE Nummer=3"},
    };
    Fremdprogramm anderes(Datenbankdatei());
    QStringList geschrieben;
    dialoge->vorAntwort = [&](const QString& text) {
        geschrieben << anderes.BeiDerBoxSchreiben(text, 40);
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        dialoge->meldungen.clear();
        dialoge->antworten.append(fall.antworten);
        geschrieben.clear();

        EXPECT_TRUE(fall.importieren());

        const QStringList texte = dialoge->texte();
        ASSERT_EQ(texte.size(), fall.anfänge.size()) << texte.join(u'\n').toStdString();
        for (qsizetype i = 0; i < texte.size(); ++i)
            EXPECT_TRUE(texte[i].startsWith(fall.anfänge[i])) << texte[i].toStdString();
        EXPECT_TRUE(dialoge->antworten.isEmpty());
        for (const QString& zeile : std::as_const(geschrieben))
            EXPECT_TRUE(zeile.endsWith(QStringLiteral(": ok"))) << zeile.toStdString();
        EXPECT_EQ(Abfrage(fall.änderung), QStringList{"1"});
    }
    EXPECT_TRUE(anderes.Beenden());
}

TEST_F(Importfragen, an_answer_that_ends_an_import_leaves_the_database_as_it_was)
{
    // Cancel at the release question of the W file, at the question on the numbers of the
    // file name of every other import, and No before the race schedule goes.
    const QByteArray anderer = Kopf.left(1) + "10" + Kopf.mid(3);
    const QStringList vorher = ZeilenAbbild(*Datenbank);
    QByteArray w;
    for (const QByteArray& zeile : QList<QByteArray>{Version, anderer} + Wblock)
        w += zeile + "\r\n";
    dialoge->Antworten({vbCancel});
    EXPECT_FALSE(ImportW(*Datenbank, Datei(QStringLiteral("W012031926_0017.D00"), w)));
    dialoge->Antworten({vbCancel});
    Wählen(QStringLiteral("S00705.D00"), {"1007", "2 05  Fremd"});
    EXPECT_FALSE(ImportS(*Datenbank));
    dialoge->Antworten({vbCancel});
    Wählen(QStringLiteral("T00705.D00"), {"001007  2612340006w"});
    EXPECT_FALSE(ImportT(*Datenbank));
    dialoge->Antworten({vbNo});
    Wählen(QStringLiteral("R01203.D00"), {"3 Neustadt            15052606301021029300051133400"});
    EXPECT_FALSE(ImportR(*Datenbank));

    EXPECT_EQ(ZeilenAbbild(*Datenbank), vorher);
    EXPECT_TRUE(dialoge->antworten.isEmpty());
}
