#include "Codepage.h"
#include "Datenbank.h"
#include "Datenbankhilfen.h"
#include "FRMMAIN.h"
#include "Listeninhalt.h"
#include "Testverein.h"

#include <QAction>
#include <QDir>

// The exchange files from the main window's menus "Stamm&daten / &Exportieren" and
// "&Importieren".

namespace {

class Austauschbefehle : public Fenstertest
{
protected:
    void SetUp() override
    {
        Fenstertest::SetUp();
        Testverband(*Datenbank).Einfügen("RV", {{"KVNr", 12}, {"RVNr", 3}, {"Name", "RV"}});
    }

    // Writes the lines (CP1252, CR LF) as a file and queues it for the next file dialog.
    QString Datei(const QString& name, const QStringList& zeilen)
    {
        QByteArray inhalt;
        for (const QString& zeile : zeilen)
            inhalt += Codepage::AlsAnsi(zeile) + "\r\n";
        const QString pfad = QDir(ordner.path()).filePath(name);
        DateiSchreiben(pfad, inhalt);
        dialoge->dateien.enqueue(pfad);
        return pfad;
    }
};

} // namespace

TEST_F(Austauschbefehle, the_release_site_import_from_its_view_reloads_the_list_and_remeasures)
{
    Ansicht(QStringLiteral("O"));
    Datei(QStringLiteral("A01203.D00"),
          {QStringLiteral("Calais              Hafen                 01511230 505512300042")});

    fenster->mnuImportA->trigger();

    EXPECT_TRUE(Zeilen(fenster->Liste).join('\n').contains(QStringLiteral("Calais")));
    const qint64 calais =
        Datenbank->Einzelwert(QStringLiteral("SELECT ID FROM Orte WHERE Name='Calais'"))
            .toLongLong();
    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("ZüchterEntfernungen"), QStringLiteral("OrtID=?"),
                     {calais}),
              Anzahl(*Datenbank, QStringLiteral("Züchter")));
    EXPECT_GT(
        Datenbank->Einzelwert(QStringLiteral("SELECT RVEntfernung FROM Orte WHERE ID=?"), {calais})
            .toInt(),
        0);
}

TEST_F(Austauschbefehle, the_release_site_import_elsewhere_leaves_the_list_alone)
{
    const QStringList vorher = Zeilen(fenster->Liste);
    Datei(QStringLiteral("A01203.D00"),
          {QStringLiteral("Calais              Hafen                 01511230 505512300042")});

    fenster->mnuImportA->trigger();

    EXPECT_EQ(Zeilen(fenster->Liste), vorher);
    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("Orte"), QStringLiteral("Name='Calais'")), 1);
}

TEST_F(Austauschbefehle, the_race_schedule_import_reloads_the_race_schedule)
{
    Datei(QStringLiteral("R01203.D00"), {QStringLiteral("20Reims               0505260700102"
                                                        "0402123049151230")});
    dialoge->Antworten({vbYes});

    fenster->mnuImpReiseplan->trigger();

    EXPECT_EQ(IDs(fenster->Liste), QList<qint32>{20});
    EXPECT_EQ(dialoge->letzterText(), QStringLiteral("Import des Reiseplans wurde abgeschlossen."));
}

TEST_F(Austauschbefehle, the_exports_write_the_files_chosen_in_their_dialogs)
{
    const QString a = QDir(ordner.path()).filePath(QStringLiteral("A01203.D00"));
    const QString r = QDir(ordner.path()).filePath(QStringLiteral("R01203.D00"));
    dialoge->dateien.enqueue(a);
    dialoge->dateien.enqueue(r);

    fenster->mnuExportA->trigger();
    fenster->mnuExpReiseplan->trigger();

    EXPECT_EQ(Dateiinhalt(a).count("\r\n"), Anzahl(*Datenbank, QStringLiteral("Orte")));
    EXPECT_EQ(Dateiinhalt(r).count("\r\n"), 7); // race 8 has no site
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

TEST_F(Austauschbefehle,
       the_association_file_written_from_the_menu_is_read_back_and_the_list_reloads)
{
    const QString s = QDir(ordner.path()).filePath(QStringLiteral("S01203.D00"));
    dialoge->dateien.enqueue(s);
    fenster->mnuExportS->trigger();
    ASSERT_EQ(Dateiinhalt(s).left(6), QByteArray("1012\r\n"));
    Ansicht(QStringLiteral("VZ"));
    fenster->Liste->item(0)->setText(QStringLiteral("unreloaded"));
    dialoge->dateien.enqueue(s);
    dialoge->Antworten({vbNo}); // the foreign fancier of club 100 is not in the file

    fenster->mnuImportS->trigger();

    EXPECT_FALSE(Zeilen(fenster->Liste).contains(QStringLiteral("unreloaded")));
    EXPECT_EQ(dialoge->letzterText(), QStringLiteral("3 Vereine und 3 Züchter wurden übernommen."));
}

TEST_F(Austauschbefehle, the_pigeon_file_follows_the_young_birds_option_and_is_read_back)
{
    const QString t = QDir(ordner.path()).filePath(QStringLiteral("T01203.D00"));
    fenster->StatusTextSetzen(QStringLiteral("vorher"));
    dialoge->dateien.enqueue(t);
    fenster->mnuExportT->trigger();
    const int alle = static_cast<int>(Dateiinhalt(t).count("\r\n"));
    EXPECT_EQ(alle, Anzahl(*Datenbank, QStringLiteral("Tauben"),
                           QStringLiteral("ZüchterID IN (SELECT ID FROM Züchter WHERE VNr<>100)")));
    EXPECT_EQ(fenster->StatusText(), QStringLiteral("vorher"));

    fenster->mnuJungtauben->trigger();
    dialoge->dateien.enqueue(t);
    fenster->mnuExportT->trigger();
    EXPECT_EQ(Dateiinhalt(t).count("\r\n"),
              Anzahl(*Datenbank, QStringLiteral("Tauben"),
                     QStringLiteral("Jahrgang=26 AND ZüchterID IN (SELECT ID FROM Züchter WHERE "
                                    "VNr<>100)")));
    EXPECT_LT(Dateiinhalt(t).count("\r\n"), alle);

    Ansicht(QStringLiteral("VZ"));
    fenster->Liste->item(0)->setText(QStringLiteral("unreloaded"));
    dialoge->dateien.enqueue(t);
    fenster->mnuImportT->trigger();
    EXPECT_FALSE(Zeilen(fenster->Liste).contains(QStringLiteral("unreloaded")));
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}
