// The stress run of the reading windows beside a viewer (tools/dauerlauf.sh; not part of the
// suite): round after round, for DAUERLAUF_MINUTEN minutes, the real-time window polls a unit
// and a terminal (a damaged strip, a ring of no pigeon, no answer to the assignment-table
// command, a line hanging up, the close box pressed while a message waits), the collecting
// window reads and takes over and saves its protocol, and master data are exported and imported
// again; every file is chosen in Qt's own file dialog in the program folder. The database is in
// the log mode, as in the program, and another process (tools/dauerlauf_betrachter.py) reads it
// all the while, reconnecting about once a second. Any failure of the layer (a refused commit,
// a database error shown, a round that hangs, the viewer failing) ends the run with a failure;
// SIGBUS ends the process.

#include "Abwarten.h"
#include "Datenbank.h"
#include "Datenbankhilfen.h"
#include "Dialogfuehrer.h"
#include "Globale.h"
#include "Infofrage.h"
#include "Lesefensterblick.h"
#include "Lesesitzung.h"
#include "Lesetestumgebung.h"
#include "Plovabefehle.h"
#include "QtDialogdienst.h"
#include "SkriptDialogdienst.h"
#include "Stammdatendatei.h"
#include "Zeitdienst.h"
#include "frmEZLesen.h"
#include "frmLesen.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace {

// Message boxes answered as a hurried clerk does (OK, else No or Cancel), every text kept; files
// chosen in Qt's own dialog, where the clerk types the name (or takes the one proposed).
class Dauerlaufdialoge : public SkriptDialogdienst
{
public:
    int MsgBox(const QString& text, int stil, const QString& titel) override
    {
        if ((stil & 7) != vbOKOnly && antworten.isEmpty())
            antworten.enqueue((stil & 7) == vbOKCancel || (stil & 7) == vbRetryCancel ? vbCancel
                                                                                      : vbNo);
        return SkriptDialogdienst::MsgBox(text, stil, titel);
    }
    QString DateiWählen(const Dateiwahl& wahl) override
    {
        dateiwahlen.append(wahl);
        const QString name = dateien.isEmpty() ? QString() : dateien.dequeue();
        führer->Erwarten(QStringLiteral("QFileDialog"), [name](QWidget* dialog) {
            // The listing is what reads the files: let it come in whole before the choice.
            QTest::qWait(1000);
            auto* feld = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (feld && !name.isEmpty())
                feld->setText(name);
            QTest::keyClick(feld ? static_cast<QWidget*>(feld) : dialog, Qt::Key_Return);
        });
        gewählt = QtDialogdienst().DateiWählen(wahl);
        return gewählt;
    }
    Dialogfuehrer* führer = nullptr;
    QString gewählt; // by the last dialog
};

// Ends the process when a round hangs: a hang is a failure of the run, too.
class Wachhund
{
public:
    explicit Wachhund(std::chrono::seconds frist) : m_frist(frist)
    {
        m_faden = std::thread([this] {
            while (!m_ende) {
                std::this_thread::sleep_for(std::chrono::seconds(1));
                if (std::chrono::steady_clock::now() - m_seit.load() > m_frist) {
                    std::fprintf(stderr, "Dauerlauf: eine Runde hängt seit %lld s\n",
                                 static_cast<long long>(m_frist.count()));
                    ::_exit(3);
                }
            }
        });
    }
    ~Wachhund()
    {
        m_ende = true;
        m_faden.join();
    }
    void Weiter() { m_seit = std::chrono::steady_clock::now(); }

private:
    std::chrono::seconds m_frist;
    std::atomic<std::chrono::steady_clock::time_point> m_seit{std::chrono::steady_clock::now()};
    std::atomic<bool> m_ende{false};
    std::thread m_faden;
};

class Dauerlauf : public Lesetestumgebung
{
protected:
    void SetUp() override
    {
        Lesetestumgebung::SetUp();
        // As in the program: the log beside the file, which the viewer shares.
        Datenbank->VorausprotokollFühren();
        dienst = std::make_shared<Dauerlaufdialoge>();
        dienst->führer = &führer;
        DialogdienstSetzen(dienst);
        dialoge = dienst;
        // A dialog without a folder opens in the working folder: the program folder, as for a
        // clerk who keeps his files there.
        QDir::setCurrent(Datei({}));
        Echtzeitflüge({1, 2});
        terminaltaube = Terminaltaube(1); // pigeon 1, ring "00000001FF"
        verband->Taube(züchter, "D", 24, 123, 2, {{"ERing", "00000002FF"}});
        führer.Dulden(QStringLiteral("frmEZLesen"));
        führer.Dulden(QStringLiteral("frmLesen"));
        führer.fehlschlag = [](const QString& text) { ADD_FAILURE() << text.toStdString(); };
        betrachter.setProcessChannelMode(QProcess::ForwardedChannels);
        betrachter.start(
            QStringLiteral("python3"),
            {QStringLiteral(BREVOLUX_QUELLEN "/tools/dauerlauf_betrachter.py"), Datenbankdatei()});
        ASSERT_TRUE(betrachter.waitForStarted());
    }
    void TearDown() override
    {
        betrachter.terminate();
        betrachter.waitForFinished(5000);
        EZLesenAktiv = false;
        QDir::setCurrent(QDir::tempPath());
        Lesetestumgebung::TearDown();
    }

    void Aufräumen()
    {
        for (const char* tabelle : {"Taubenflugdaten", "Züchterflugdaten", "PlovaDaten",
                                    "TaurisDaten", "Uhren", "TmpUhr", "LaufzeitBerechnungen"})
            Datenbank->Ausführen(QStringLiteral("DELETE FROM %1").arg(tabelle));
        dienst->antworten.clear();
        dienst->dateien.clear();
    }

    // The real-time window polling the unit and the terminal for `durchgänge` waits.
    void Echtzeitrunde(int runde)
    {
        Einstellen("Direktmodus", QStringLiteral("0"));
        Einstellen("TaurisCOM", QString::number(TaurisPort));
        const QList<QByteArray> sätze = {
            Flugsatz("00000001", "101010", "18", '!', "0001"),
            Flugsatz("00000099", "101515", "18", '!', "0001"),
            Flugsatz("00000002", "102020", "18", '!', "0001").left(65)};
        // The ring of no pigeon asks for the assignment table: no answer to it, a refusal of it
        // once, or the line hanging up in the middle of the flight data.
        if (runde % 3 == 0)
            Gerät(sätze, {},
                  {{Art::Schweigen, Schritt::Befehl, -1, 0, Plova::BefehlZuordnungstabelle, 0}});
        else if (runde % 3 == 1)
            Gerät(sätze, {},
                  {{Art::NAK, Schritt::Befehl, -1, 0, Plova::BefehlZuordnungstabelle, 1}});
        else
            Gerät(sätze, {}, {{Art::Auflegen, Schritt::Befehl, -1, 0, Plova::BefehlFlugdaten, 1}});
        Terminal({terminaltaube});
        AktFlugnummer = 1;

        frmEZLesen fenster;
        QTimer takt;
        int durchgänge = 0;
        bool wartete = false;
        bool geschlossen = false;
        bool neueLeitung = false;
        int meldungen = 0;
        int wiederholt = 0;
        std::optional<QString> beantwortet;
        QObject::connect(&takt, &QTimer::timeout, [&] {
            Infofrage* rahmen = fenster.frmInfo;
            if (!rahmen->cmdInfoOk->isEnabled()) {
                beantwortet.reset();
            } else if (beantwortet != rahmen->lblGeräteInfo->text()) {
                beantwortet = rahmen->lblGeräteInfo->text();
                if (qEnvironmentVariableIsSet("DAUERLAUF_AUSFUEHRLICH"))
                    std::fprintf(stderr, "Rahmen: %s\n", qPrintable(*beantwortet));
                // Every other message: the close box first, then OK.
                if (meldungen++ % 2 == 0)
                    fenster.close();
                // A question to repeat is answered "Abbrechen" after the second time: a unit
                // that never answers would be asked about for ever.
                const bool abbrechen = rahmen->cmdInfoCancel->isVisible() &&
                                       beantwortet->contains(QStringLiteral("<Abbrechen>")) &&
                                       ++wiederholt > 2;
                QTest::mouseClick(abbrechen ? rahmen->cmdInfoCancel : rahmen->cmdInfoOk,
                                  Qt::LeftButton);
                return;
            }
            // The unit's line hung up: the clerk plugs a new one in, once.
            if (WartetBedienbar(&fenster, Lesesitzung::Getrennttext(PlovaPort))) {
                if (!std::exchange(neueLeitung, true))
                    Gerät(sätze);
                return;
            }
            neueLeitung = false;
            const bool wartet = WartetBedienbar(&fenster);
            // A pass ends when the window waits again; the unit is plugged in anew for the
            // next, and after the third the clerk closes the window (and answers its question).
            if (!wartet) {
                wartete = false;
                return;
            }
            if (std::exchange(wartete, true) || geschlossen)
                return;
            if (++durchgänge < 3) {
                gerät->Einstecken();
                return;
            }
            geschlossen = true;
            QTest::mouseClick(fenster.cmdSchließen, Qt::LeftButton);
        });
        takt.start(10);
        fenster.Öffnen(false);
        takt.stop();
        EXPECT_FALSE(fenster.isVisible());
        Einstellen("TaurisCOM", QStringLiteral("na"));
    }

    // The collecting window: a unit with two sites and a terminal, taken over, the protocol
    // saved in the program folder.
    void Sammelrunde()
    {
        Einstellen("Direktmodus", QStringLiteral("0"));
        Einstellen("TaurisCOM", QString::number(TaurisPort));
        Gerät({Flugsatz("00000001", "101010", "18", '!', "0003"),
               Flugsatz("00000002", "111111", "18", '!', "0004")});
        Terminal({terminaltaube});
        frmLesen fenster;
        QTimer takt;
        QObject::connect(&takt, &QTimer::timeout, [&] {
            if (!WartetBedienbar(&fenster))
                return;
            if (Anzahl(*Datenbank, "PlovaDaten") < 2 || Anzahl(*Datenbank, "TaurisDaten") < 1)
                return;
            takt.stop();
            QTest::mouseClick(fenster.cmdSpeichern, Qt::LeftButton);
        });
        const auto flug = [](int nummer) {
            return [nummer](QWidget* picker) {
                auto* liste = Steuerelement<QListWidget>(picker, "Reiseplan");
                for (int i = 0; i < liste->count(); ++i)
                    if (liste->item(i)->data(Qt::UserRole).toInt() == nummer)
                        liste->setCurrentRow(i);
                QTest::mouseClick(Steuerelement<QPushButton>(picker, "cmdOK"), Qt::LeftButton);
            };
        };
        führer.Erwarten(QStringLiteral("frmLesen"), [](QWidget*) {});
        führer.Erwarten(QStringLiteral("frmOrtFlug"), flug(1));
        führer.Erwarten(QStringLiteral("frmOrtFlug"), flug(2));
        führer.Erwarten(QStringLiteral("frmOrtFlug"), flug(1));
        führer.Erwarten(QStringLiteral("frmLesen"), [&fenster](QWidget*) {
            QTest::mouseClick(fenster.cmdSpeichern, Qt::LeftButton);
        });
        dienst->dateien.enqueue(QStringLiteral("P1805.log"));
        takt.start(10);
        fenster.Öffnen({});
        takt.stop();
        EXPECT_FALSE(fenster.isVisible());
        EXPECT_EQ(führer.offeneSchritte(), 0);
        EXPECT_TRUE(QFile::exists(Datei(QStringLiteral("P1805.log"))));
        Einstellen("TaurisCOM", QStringLiteral("na"));
    }

    // Master data out into a file and in again, both files chosen in the dialog.
    void Stammdatenrunde()
    {
        dienst->dateien.enqueue(QString()); // the name proposed
        ExportS(*Datenbank);
        ASSERT_TRUE(QFile::exists(dienst->gewählt)) << dienst->gewählt.toStdString();
        dienst->dateien.enqueue(dienst->gewählt);
        ImportS(*Datenbank);
        // The next round's export writes a new file: no question about the old.
        QFile::remove(dienst->gewählt);
    }

    // The texts of a round that tell a failure of the layer.
    void Prüfen()
    {
        for (const QString& text : dienst->texte())
            EXPECT_FALSE(text.contains(QStringLiteral("nicht gespeichert")) ||
                         text.contains(QRegularExpression(QStringLiteral("Fehler 3\\d\\d\\d"))))
                << text.toStdString();
        dienst->meldungen.clear();
        EXPECT_EQ(betrachter.state(), QProcess::Running) << "the viewer ended";
    }

    Terminalsimulator::Flugsatz terminaltaube;
    std::shared_ptr<Dauerlaufdialoge> dienst;
    Dialogfuehrer führer{120000};
    QProcess betrachter;
};

} // namespace

TEST_F(Dauerlauf, the_reading_windows_beside_a_viewer)
{
    const double minuten =
        qEnvironmentVariable("DAUERLAUF_MINUTEN", QStringLiteral("5")).toDouble();
    Wachhund wachhund(std::chrono::seconds(300));
    QElapsedTimer uhr;
    uhr.start();
    int runde = 0;
    while (uhr.elapsed() < minuten * 60000 && !HasFailure()) {
        wachhund.Weiter();
        Aufräumen();
        Echtzeitrunde(runde);
        Prüfen();
        Aufräumen();
        Sammelrunde();
        Prüfen();
        Stammdatenrunde();
        Prüfen();
        ++runde;
        std::fprintf(stderr, "Dauerlauf: Runde %d nach %.1f min, %lld Dateiwahlen\n", runde,
                     uhr.elapsed() / 60000.0, static_cast<long long>(dienst->dateiwahlen.size()));
    }
    EXPECT_FALSE(HasFailure()) << "after " << runde << " rounds, " << uhr.elapsed() / 60000.0
                               << " min";
    EXPECT_EQ(Zeilen(*Datenbank, QStringLiteral("PRAGMA integrity_check")), QStringList{"ok"});
}
