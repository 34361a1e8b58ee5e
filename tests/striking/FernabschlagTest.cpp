/*
 * Runs one small transfer file through the club import, the remote import and the window that
 * offers the latter. The fixture supplies the races and one known fancier; each test picks the
 * target race through the global AktFlugnummer or the window's selection, imports, and compares
 * the rows in the database with the messages and progress recorded by the scripted services.
 * Windows run modally, so the steps to be done in them are queued with the dialog guide before
 * exec is called.
 */
#include "Aussenprogramm.h"
#include "Austauschverband.h"
#include "Clubabschlagimport.h"
#include "Datenbank.h"
#include "Datenbankabbild.h"
#include "Datenbankhilfen.h"
#include "Dialogfuehrer.h"
#include "Globale.h"
#include "Programmordner.h"
#include "Zeitdienst.h"
#include "frmFernabschlag.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QUrl>

// The transfer files of remote and club striking: the club striking's contract, the remote
// striking's closing line and progress, and the remote-strike window as a clerk uses it. What
// the three dialects of the flight-data import share is tested with the import itself.

namespace {

// Jörg (club 1, fancier 7) with his clock and two pigeons, then Anna (club 5, fancier 12) with
// three pigeons, as the club-striking program writes them (45-character fancier records).
const QList<QByteArray> Transferdatei{
    "***Version 1.00 Revision 0 - 09.05.2026",
    "0090526073000000",
    "101007002J\x94rg Wei\xe1           5101234507123456",
    "2010071080518300009052015422015101",
    "301007  261234  78w10905140509V00M0000",
    "301007  261234  79m0",
    "105012003Anna                5100000007000000",
    "305012  260001  12m20905150000",
    "305012  260001  13m0",
    "305012  260001  14m0",
};

// Sets up two races from the same place a week apart and enters club 1 with Jörg. Club 5 and Anna
// are not entered here, so the file also brings a fancier whom this setup does not name.
class Fernabschlagtest : public Austauschtest
{
protected:
    void SetUp() override
    {
        Austauschtest::SetUp();
        Zeitdienst::JetztSetzen(QDateTime(QDate(2026, 5, 20), QTime(10, 0), Qt::UTC));
        Testverband v(*Datenbank);
        v.Verein(1, QStringLiteral("Heimatliebe"));
        const qint32 reims = v.Ort(QStringLiteral("Reims"), 4021230, 49151230);
        v.Flug(1, reims, QDateTime(QDate(2026, 5, 9), QTime(7, 30), Qt::UTC), {{"Art", 0}});
        v.Flug(2, reims, QDateTime(QDate(2026, 5, 16), QTime(7, 30), Qt::UTC), {{"Art", 0}});
        v.Züchter(1, 7, QStringLiteral("Jörg Weiß"), {{"KV", 12}, {"RV", 3}});
        // The current race is a global that outlives a test, so it is reset here, and a test that
        // imports without a selected race sets its own.
        AktFlugnummer = 0;
    }

    static QByteArray Zeilen(const QList<QByteArray>& zeilen)
    {
        // The last line gets its line end too, as in a file written line by line.
        QByteArray inhalt;
        for (const QByteArray& zeile : zeilen)
            inhalt += zeile + "\r\n";
        return inhalt;
    }

    // The fancier numbers and pigeon counts of a race.
    QStringList ImFlug(int flug)
    {
        // The global function must be named with ::, since the static member Zeilen hides it. A
        // row "1|7|1|2" reads club 1, fancier 7, the remote-strike mark 1 and two pigeons.
        return ::Zeilen(*Datenbank,
                        "SELECT VNr, ZNr, Fernabschlag, (SELECT Count(*) FROM Taubenflugdaten t "
                        "WHERE t.Flugnummer=z.Flugnummer AND t.ZüchterID=ID) FROM Züchter, "
                        "Züchterflugdaten z WHERE ID=ZüchterID AND Flugnummer=? ORDER BY VNr",
                        {flug});
    }

    // Shows the window, presses "Datei einlesen" and then does `danach` on it; its result.
    int DateiEinlesen(frmFernabschlag& fenster, const std::function<void(QWidget*)>& danach)
    {
        // Queued before exec, which does not return until the window closes; `danach` therefore
        // has to close it, by OK or close(), or the test would hang here.
        führer.Erwarten(QStringLiteral("frmFernabschlag"), [danach](QWidget* w) {
            QTest::keyClick(Steuerelement<QPushButton>(w, QStringLiteral("cmdFernabschlagDatei")),
                            Qt::Key_Space);
            danach(w);
        });
        return fenster.exec();
    }

    static bool PanelSichtbar(QWidget* w)
    {
        // isVisible also depends on the parents, so this tells something about the panel just
        // while the window itself is shown.
        return Steuerelement<QGroupBox>(w, QStringLiteral("frmFUe"))->isVisible();
    }

    Dialogfuehrer führer;
};

const QString Fremdfrage =
    QStringLiteral("RegV- oder RV-Nummer im Dateinamen der ausgewählten Datei\r\nstimmt nicht mit "
                   "RegV- oder RV-Nummer in den Stammdaten überein!\r\nMöchten Sie, daß die "
                   "Flugdaten fremder Züchter übernommen werden?");

} // namespace

TEST_F(Fernabschlagtest, a_club_striking_file_says_whether_it_was_taken_over)
{
    AktFlugnummer = 1;
    // What the file leaves in the race: Jörg with two pigeons and Anna with three.
    const QStringList genommen{"1|7|1|2", "5|12|1|3"};
    struct Fall
    {
        const char* name;
        QString datei;
        QByteArray inhalt;
        // Empty where no question is expected, so no answer is queued.
        std::optional<int> antwort;
        bool übernommen;
        QStringList texte;
        QStringList status;
    };
    QByteArray gestört = Zeilen(Transferdatei);
    const QList<Fall> fälle{
        {"completed",
         "W01203.d00",
         Zeilen(Transferdatei),
         {},
         true,
         {},
         {"Importiere Clubabschlag Daten Züchter 01 007...",
          "Importiere Clubabschlag Daten Züchter 05 012..."}},
        {"Cancel at the foreign question",
         "W00705.d00",
         Zeilen(Transferdatei),
         vbCancel,
         false,
         {Fremdfrage},
         {}},
        {"empty file", "W01203.d00", QByteArray(), {}, false, {}, {}},
        {"refused file",
         "W01203.d00",
         "9 nichts\r\n",
         {},
         false,
         {"Die Datei W01203.d00 ist keine Übergabedatei.\nDie Datenbank bleibt unverändert."},
         {}},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // Taken anew for each case, because an import that succeeded may leave more behind than
        // the flight data deleted at the end of the loop.
        const QStringList vorher = ZeilenAbbild(*Datenbank);
        // The service collects messages over the whole test; cleared, it holds those of this case
        // alone.
        dialoge->meldungen.clear();
        if (fall.antwort)
            dialoge->Antworten({*fall.antwort});
        QStringList status;

        EXPECT_EQ(ImportClubabschlagW(*Datenbank, Datei(fall.datei, fall.inhalt),
                                      [&](const QString& text) { status << text; }),
                  fall.übernommen);

        EXPECT_EQ(dialoge->texte(), fall.texte);
        EXPECT_EQ(status, fall.status);
        if (fall.übernommen) {
            EXPECT_EQ(ImFlug(1), genommen);
        } else {
            // A refused, cancelled or empty file must leave no trace, not even a newly entered
            // fancier.
            EXPECT_EQ(ZeilenAbbild(*Datenbank), vorher);
        }
        // Takes the imported fanciers out of the race again, so that the next case does not meet
        // them there.
        Datenbank->Ausführen("DELETE FROM Züchterflugdaten");
    }
    // A failure rolls the file back and tells the caller to keep it.
    const QStringList vorher = ZeilenAbbild(*Datenbank);
    // The time is that of Anna's first pigeon (0905150000 in its line). Jörg stands before her in
    // the file, so the comparison below also shows that nothing of his remains.
    Störung(*Datenbank, "INSERT ON Taubenflugdaten WHEN NEW.Ankunft='2026-05-09 15:00:00'");
    dialoge->meldungen.clear();
    EXPECT_FALSE(ImportClubabschlagW(*Datenbank, Datei("W01203.d00", Zeilen(Transferdatei)), {}));
    Datenbank->Ausführen("DROP TRIGGER temp.Störung");
    EXPECT_EQ(ZeilenAbbild(*Datenbank), vorher);
    EXPECT_EQ(
        dialoge->texte(),
        QStringList{"Fehler 3000 ist in der Prozedur 'FImport' aufgetreten!\nDie Datenbank "
                    "konnte den Vorgang nicht ausführen.\nDie Datenbank bleibt unverändert."});
    // The club striking shows no progress.
    EXPECT_TRUE(hauptfenster.läufe.isEmpty());
}

TEST_F(Fernabschlagtest, the_remote_closing_line_names_the_last_fancier_and_counts_every_pigeon)
{
    AktFlugnummer = 1;
    frmFernabschlag fenster(false, std::nullopt);
    // Text already in the field must survive: the closing line is added below it.
    fenster.txtinfo->setPlainText(QStringLiteral("vorher\n"));

    fenster.ImportFernabschlagW(Datei("W01203.D00", Zeilen(Transferdatei)));

    // The numbers are those of Anna, the last fancier (club 5, fancier 12), but the count covers
    // the whole file: Jörg's two pigeons and her three.
    EXPECT_EQ(fenster.txtinfo->toPlainText(),
              QStringLiteral("vorher\n05 / 012: 5 Taube(n) eingelesen\n"));
    EXPECT_EQ(ImFlug(1), QStringList({"1|7|1|2", "5|12|1|3"}));
    EXPECT_EQ(hauptfenster.lauftexte, QStringList({"Fernabschlag Flugdaten werden übernommen...   ",
                                                   "Benannte werden geprüft..."}));
    // Ten lines: the record lines read so far x 95 / 10 (halves to even) before each record,
    // 98 before the clock sets, then the check per fancier.
    EXPECT_EQ(hauptfenster.läufe, QList<int>({0, 10, 19, 28, 38, 48, 98, 100, 0, 50, 99, 100}));
}

TEST_F(Fernabschlagtest, the_window_checks_the_race_and_imports_a_chosen_file_into_it)
{
    // Written once and imported twice below, so the window must leave the file where it is.
    const QString datei = Datei("W01203.D00", Zeilen(Transferdatei));
    // In the race schedule without a selected race: the notice and nothing else.
    {
        // The first argument says that the window was opened from the race schedule, the second
        // which race is selected there.
        frmFernabschlag fenster(true, std::nullopt);
        DateiEinlesen(fenster, [](QWidget* w) {
            EXPECT_FALSE(PanelSichtbar(w));
            w->close();
        });
        EXPECT_EQ(dialoge->texte(),
                  QStringList{QStringLiteral("Wählen Sie erst einen Flug aus dem Reiseplan aus.")});
        // The check comes before the file dialog, which is not opened at all.
        EXPECT_TRUE(dialoge->dateiwahlen.isEmpty());
    }
    // A cancelled dialog leaves the current race alone.
    {
        // Current race and selected race differ on purpose: were the selection taken over before a
        // file is chosen, the 2 would turn into 1.
        AktFlugnummer = 2;
        frmFernabschlag fenster(true, quint8(1));
        // An empty path is what a cancelled file dialog returns.
        dialoge->dateien.enqueue(QString());
        DateiEinlesen(fenster, [](QWidget* w) {
            EXPECT_FALSE(PanelSichtbar(w));
            w->close();
        });
        EXPECT_EQ(AktFlugnummer, 2);
        // Fatal on failure, because the next lines read the first entry.
        ASSERT_EQ(dialoge->dateiwahlen.size(), 1);
        EXPECT_EQ(dialoge->dateiwahlen[0].titel,
                  QStringLiteral("Fernabschlag Flugdaten importieren"));
        EXPECT_EQ(dialoge->dateiwahlen[0].filter,
                  QStringLiteral("Fernabschlag Flugdaten (w*.*) (w*.* W*.*)"));
    }
    // A chosen file goes into the selected race; the panel shows the line and OK closes.
    {
        frmFernabschlag fenster(true, quint8(1));
        // The two blanks at the end of the path must not keep the file from being found.
        dialoge->dateien.enqueue(datei + QStringLiteral("  "));
        EXPECT_EQ(
            DateiEinlesen(
                fenster,
                [](QWidget* w) {
                    EXPECT_TRUE(PanelSichtbar(w));
                    EXPECT_EQ(
                        Steuerelement<QPlainTextEdit>(w, QStringLiteral("txtinfo"))->toPlainText(),
                        QStringLiteral("05 / 012: 5 Taube(n) eingelesen\n"));
                    QTest::keyClick(Steuerelement<QPushButton>(w, QStringLiteral("cmdok")),
                                    Qt::Key_Space);
                }),
            QDialog::Accepted);
        // The current race was still 2 from the block before, so the import has moved it to the
        // selected one.
        EXPECT_EQ(AktFlugnummer, 1);
        EXPECT_EQ(ImFlug(1).size(), 2);
    }
    // Another view: the current race.
    {
        // Set again because the previous import left it at 1. Without the race schedule no
        // selection is needed, and the rows must appear in race 2.
        AktFlugnummer = 2;
        frmFernabschlag fenster(false, std::nullopt);
        dialoge->dateien.enqueue(datei);
        DateiEinlesen(fenster, [](QWidget* w) {
            QTest::keyClick(Steuerelement<QPushButton>(w, QStringLiteral("cmdok")), Qt::Key_Space);
        });
        EXPECT_EQ(ImFlug(2).size(), 2);
    }
    // Every queued window step has run; one left over would mean that a window did not open.
    EXPECT_EQ(führer.offeneSchritte(), 0);
}

namespace {

// A file dialog that fails, as a broken desktop service would.
class Störungsdienst : public SkriptDialogdienst
{
public:
    QString DateiWählen(const Dateiwahl&) override
    {
        throw Fehler(75, QStringLiteral("Pfad-/Dateizugriffsfehler"));
    }
};

} // namespace

TEST_F(Fernabschlagtest, the_window_s_error_trap_names_its_command_and_the_folder_opens)
{
    // The test keeps its own pointer, typed as the derived class, to read the messages after the
    // window has closed.
    auto dienst = std::make_shared<Störungsdienst>();
    DialogdienstSetzen(dienst);
    QList<QUrl> geöffnet;
    // Replaces the opening of folders, so that nothing starts on the desktop and the address can
    // be compared. The list is held by reference and must live as long as the opener may be
    // called.
    Außenprogramm::ÖffnerSetzen([&](const QUrl& url) {
        geöffnet << url;
        return true;
    });
    frmFernabschlag fenster(false, std::nullopt);
    führer.Erwarten(QStringLiteral("frmFernabschlag"), [](QWidget* w) {
        QTest::keyClick(Steuerelement<QPushButton>(w, QStringLiteral("cmdFernabschlagDatei")),
                        Qt::Key_Space);
        // Pressed after the failed command on purpose: the error must have been caught inside the
        // window, which stays open and usable.
        QTest::keyClick(Steuerelement<QPushButton>(w, QStringLiteral("cmdUhrenstreifen")),
                        Qt::Key_Space);
        w->close();
    });

    fenster.exec();

    // The message carries the thrown number and text, and names the procedure without the "cmd" of
    // its button.
    EXPECT_EQ(dienst->texte(),
              QStringList{"Fehler 75 ist in der Prozedur 'FernabschlagDatei' aufgetreten!\n"
                          "Pfad-/Dateizugriffsfehler"});
    // Exactly one address: the failed file command opens no folder, the second button opens
    // "fernabschlag" in the program's folder.
    EXPECT_EQ(geöffnet, QList<QUrl>{QUrl::fromLocalFile(
                            Programmordner::Datei(QStringLiteral("fernabschlag")))});
}
