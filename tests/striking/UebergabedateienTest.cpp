/*
 * Checks that files left in the hand-over folder are taken by their file time, not by their name,
 * and that only those the import accepts are deleted. The fixture starts the club-striking call
 * first; each test then writes its contents to source files, has `zeuge` place them with chosen
 * times and lists the folder. The second test also runs import and deletion in one loop and
 * compares the rows, the status texts and the message box.
 */
#include "Clubabschlagimport.h"
#include "Datenbank.h"
#include "Datenbankhilfen.h"
#include "Globale.h"
#include "Klubabschlagumgebung.h"
#include "Testhauptfenster.h"
#include "Testverband.h"
#include "Zeitdienst.h"
#include "modKlubabschlag.h"

#include <QFile>

namespace {

using namespace modKlubabschlag;

// The files the club-striking program leaves in the hand-over folder, as the reading windows
// take them: the program started for a read-out drops them while it runs.
class Uebergabedateien : public Klubabschlagumgebung
{
protected:
    void SetUp() override
    {
        // The call below dereferences Datenbank, so the base has to be set up first.
        Klubabschlagumgebung::SetUp();
        Clubabschlag_starten(*Datenbank, Abschlag, true);
        // A fatal failure in SetUp keeps gtest from running the test body, so no test places files
        // without the call.
        ASSERT_TRUE(zeuge.Aufruf());
    }

    // Returns the path of the written source, which DateiAblegen takes; within a test each content
    // has a name of its own.
    QString Quelle(const QString& name, const QByteArray& inhalt)
    {
        const QString pfad = ordner.filePath(name);
        DateiSchreiben(pfad, inhalt);
        return pfad;
    }
};

TEST_F(Uebergabedateien, transfer_files_and_dumps_are_listed_oldest_first)
{
    const QDateTime zeit(QDate(2026, 6, 14), QTime(11, 30, 0));
    // The later file first, under the name that sorts first.
    zeuge.DateiAblegen(QStringLiteral("W0123401.d00"), Quelle(QStringLiteral("zwei"), "2\r\n"),
                       zeit.addSecs(1));
    zeuge.DateiAblegen(QStringLiteral("W0123402.d00"), Quelle(QStringLiteral("eins"), "1\r\n"),
                       zeit);
    zeuge.DateiAblegen(QStringLiteral("org/B0001.txt"), Quelle(QStringLiteral("bg"), "B\r\n"),
                       zeit);
    ASSERT_TRUE(zeuge.AufträgeErledigt());

    EXPECT_EQ(Dateien_nach_Datum(Übergabe(), QStringLiteral("*.d00")),
              QStringList({"W0123402.d00", "W0123401.d00"}));
    EXPECT_EQ(Dateiinhalt(Übergabe(QStringLiteral("W0123402.d00"))), "1\r\n");
    EXPECT_EQ(Dateien_nach_Datum(Übergabe(QStringLiteral("org")), QStringLiteral("*.txt")),
              QStringList{"B0001.txt"});
}

// Version line, header and one fancier record (45 characters) of club 1, as the club-striking
// program writes them.
QByteArray Transferdatei(const QByteArray& züchter)
{
    // In "101007002Weiss", the name padded to 20 characters, the leading 1 is followed by club 01,
    // fancier 007 and 002, the number that the test finds again as TGesetzt 2.
    return "***Version 1.00 Revision 0 - 14.06.2026\r\n"
           "0140626073000000\r\n" +
           züchter + "\r\n";
}

TEST_F(Uebergabedateien,
       as_the_real_time_window_each_file_is_imported_oldest_first_and_deleted_once_taken_over)
{
    Testhauptfenster hauptfenster;
    Zeitdienst::JetztSetzen(QDateTime(QDate(2026, 6, 14), QTime(12, 0), Qt::UTC));
    Testverband v(*Datenbank);
    v.Verein(1, QStringLiteral("Heimatliebe"));
    v.Flug(1, v.Ort(QStringLiteral("Reims"), 4021230, 49151230),
           QDateTime(QDate(2026, 6, 14), QTime(7, 30), Qt::UTC), {{"Art", 0}});
    v.Züchter(1, 7, QStringLiteral("Weiss"), {{"KV", 12}, {"RV", 34}});
    v.Züchter(1, 8, QStringLiteral("Anna"), {{"KV", 12}, {"RV", 34}});
    // The same flight that v.Flug created and that the query below reads.
    AktFlugnummer = 1;
    const QDateTime zeit(QDate(2026, 6, 14), QTime(11, 30, 0));
    // A second apart, the later one under the name that sorts first; a third file that is
    // refused, the oldest.
    zeuge.DateiAblegen(QStringLiteral("W0123401.d00"),
                       Quelle(QStringLiteral("spaeter"),
                              Transferdatei("101008001Anna                5100000007000000")),
                       zeit.addSecs(1));
    zeuge.DateiAblegen(QStringLiteral("W0123402.d00"),
                       Quelle(QStringLiteral("frueher"),
                              Transferdatei("101007002Weiss               5101234507123456")),
                       zeit);
    // Dated 11:29:59, before the two good files, so the loop meets the refusal first and must
    // still import the others.
    zeuge.DateiAblegen(QStringLiteral("W0123403.d00"),
                       Quelle(QStringLiteral("kaputt"), "kaputt\r\n"), zeit.addSecs(-1));
    ASSERT_TRUE(zeuge.AufträgeErledigt());

    const auto dateien = Dateien_nach_Datum(Übergabe(), QStringLiteral("*.d00"));
    ASSERT_TRUE(dateien);
    EXPECT_EQ(*dateien, QStringList({"W0123403.d00", "W0123402.d00", "W0123401.d00"}));
    QStringList status;
    // The names were collected beforehand, so deleting a file inside the loop does not disturb the
    // iteration.
    for (const QString& datei : *dateien) {
        const QString pfad = Übergabe(datei);
        // The refused file returns false here and therefore stays in the folder.
        if (ImportClubabschlagW(*Datenbank, pfad, [&status](const QString& s) { status << s; }))
            QFile::remove(pfad);
    }

    // Fancier 007 comes before 008 although its file name sorts later, which shows the order by
    // time; the refused file adds no status.
    EXPECT_EQ(status, QStringList({"Importiere Clubabschlag Daten Züchter 01 007...",
                                   "Importiere Clubabschlag Daten Züchter 01 008..."}));
    EXPECT_EQ(Zeilen(*Datenbank,
                     "SELECT ZNr, TGesetzt FROM Züchter, Züchterflugdaten WHERE ID=ZüchterID "
                     "AND Flugnummer=1 ORDER BY ZNr"),
              QStringList({"7|2", "8|1"}));
    EXPECT_EQ(Dateien_nach_Datum(Übergabe(), QStringLiteral("*.d00")), QStringList{"W0123403.d00"});
    EXPECT_EQ(dialoge->texte(), QStringList{"Die Datei W0123403.d00 ist keine Übergabedatei.\n"
                                            "Die Datenbank bleibt unverändert."});
}

} // namespace
