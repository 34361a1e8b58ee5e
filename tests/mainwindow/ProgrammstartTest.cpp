/*
 * Runs the whole program start in a test folder and checks its order, its refusals and its
 * shutdown. The order that emerges is: lock file, repair if the last start broke off, opening the
 * database, intro, DatenbankKonvertieren, association and communication dialogs, online checks.
 * Hooks in Startaufruf and the Beim... functions replace or interrupt single steps and write to
 * protokoll(), whose entries prove the order. Everything a start needs, such as ini values, files,
 * queued answers and expected windows, has to be in place before Starten(), since it returns when
 * the start has finished or broken off.
 */
#include "Datenbank.h"
#include "Datenbankhilfen.h"
#include "Fehler.h"
#include "Globale.h"
#include "HttpTestserver.h"
#include "Installation.h"
#include "Namensraum.h"
#include "Portzuordnung.h"
#include "Programmordner.h"
#include "PseudoComPorts.h"
#include "Schreibschutz.h"
#include "Startaufrufe.h"
#include "Starttestumgebung.h"
#include "Zeitdienst.h"
#include "frmintro.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLockFile>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>
#include <sys/mount.h>

namespace {

using Programmstart = Starttestumgebung;

const QString Brevolux = QStringLiteral("Brevolux");

TEST_F(Programmstart, the_first_start_creates_the_association_and_club_100_and_asks_after_the_intro)
{
    // Queued before Starten(), because the intro opens and has to be dealt with inside that call.
    IntroErwarten();
    // What each dialog finds when it opens.
    auto zustand = [this](const QString& name) {
        // Records three things at the moment the dialog is called: the windows seen so far, the
        // Started key and whether the database is open. The expected "nach frmintro, Started=True,
        // Datenbank offen" therefore fixes the state at that point, not the state after the start.
        protokoll().append(QStringLiteral("%1 nach %2, Started=%3, Datenbank %4")
                               .arg(name, führer.gesehen.join(QLatin1Char(',')),
                                    ini.StringValue(Brevolux, QStringLiteral("Started")),
                                    Datenbank ? QStringLiteral("offen") : QStringLiteral("zu")));
    };
    // The hooks run in place of the real dialogs. They refer to the local `zustand`, which works
    // because they are called within this test.
    Startaufruf.frmRV = [&] { zustand(QStringLiteral("frmRV")); };
    Startaufruf.frmKommunikation = [&] { zustand(QStringLiteral("frmKommunikation")); };

    ASSERT_TRUE(Starten());

    EXPECT_EQ(protokoll(), QStringList({QStringLiteral("DatenbankKonvertieren"),
                                        "frmRV nach frmintro, Started=True, Datenbank offen",
                                        "frmKommunikation nach frmintro, Started=True, Datenbank "
                                        "offen"}));
    EXPECT_EQ(Anzahl(*Datenbank, "RV", "KVNr=0 AND RVNr=0 AND Name=''"), 1);
    // Together with the count above: the blank association row exists, and it is the only one.
    EXPECT_EQ(Anzahl(*Datenbank, "RV"), 1);
    EXPECT_EQ(DateidialogOrdner(), ordner.path());
    EXPECT_EQ(Anzahl(*Datenbank, "Vereine", "VNr=100 AND Name IS NULL"), 1);
    EXPECT_EQ(ini.StringValue(Brevolux, QStringLiteral("Started")), QStringLiteral("True"));
    EXPECT_TRUE(hauptfenster->isVisible());
    // ListeTag "F" serves in these tests as the sign that the start ran to its end; the tests of a
    // start that broke off check that it is not there.
    EXPECT_EQ(hauptfenster->ListeTag, QStringLiteral("F"));
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

TEST_F(Programmstart, the_first_start_shows_the_communication_settings_after_the_association)
{
    // The start-up maps the ports through the ini.
    PseudoComPorts ports;
    const QString com3 = ports.Anschließen(3).Pfad();
    // Ties COM3 to the pseudo port's path, so that the start-up, which takes its mapping from this
    // file, can find the port as number 3.
    ini.StringValue(QStringLiteral("Kommunikation"), QStringLiteral("COM3Pfad"), com3);
    IntroErwarten();
    // A default Startaufrufe carries the program's real dialog. frmRV keeps its logging hook, so
    // below it appears in protokoll() while frmKommunikation appears among the windows seen.
    Startaufruf.frmKommunikation = Startaufrufe{}.frmKommunikation;
    führer.Erwarten(QStringLiteral("frmKommunikation"), [](QWidget* dialog) {
        Steuerelement<QPushButton>(dialog, QStringLiteral("cmdok"))->click();
    });

    ASSERT_TRUE(Starten());

    EXPECT_EQ(protokoll(), QStringList({"DatenbankKonvertieren", "frmRV"}));
    EXPECT_EQ(führer.gesehen, QStringList({"frmintro", "frmKommunikation"}));
    // The step merely clicked OK. The 3 is the attached port, which the dialog proposed by itself.
    EXPECT_EQ(ini.StringValue(QStringLiteral("Kommunikation"), QStringLiteral("PlovaCOM")),
              QStringLiteral("3"));
    EXPECT_EQ(ini.StringValue(QStringLiteral("Kommunikation"), QStringLiteral("COM3Pfad")), com3);
    EXPECT_TRUE(hauptfenster->isVisible());
}

TEST_F(Programmstart, a_later_start_adds_no_rows_and_opens_no_dialog)
{
    // An association row and a travel direction are what keep the association dialog away; without
    // the direction it would open even though the row exists.
    Ausführen("INSERT INTO RV (KVNr,RVNr,Name) VALUES (1,2,'RV Rhein')");
    // Club 100 already exists under another name. The start may neither rename it nor add a second
    // one.
    Ausführen("INSERT INTO Vereine (VNr,Name) VALUES (100,'Fremde')");
    ini.StringValue(QStringLiteral("Reise"), QStringLiteral("Richtung"), QStringLiteral("S"));
    IntroErwarten();

    ASSERT_TRUE(Starten());

    EXPECT_EQ(protokoll(), QStringList({QStringLiteral("DatenbankKonvertieren")}));
    EXPECT_EQ(Anzahl(*Datenbank, "RV"), 1);
    EXPECT_EQ(Datenbank->Einzelwert("SELECT Name FROM Vereine WHERE VNr=100").toString(),
              QStringLiteral("Fremde"));
    EXPECT_EQ(Anzahl(*Datenbank, "Vereine"), 1);
}

// A system that shows no process's locks (an old kernel, here: no /proc): the clerk reads once,
// right after the database is opened and before the intro, that the program cannot watch its
// locks; the program goes on.
TEST_F(Programmstart, where_the_system_shows_no_locks_the_clerk_reads_it_before_the_intro)
{
    // The row and the direction keep the later dialogs closed, so that the order of message and
    // intro is all that counts here.
    Ausführen("INSERT INTO RV (KVNr,RVNr,Name) VALUES (1,2,'RV Rhein')");
    ini.StringValue(QStringLiteral("Reise"), QStringLiteral("Richtung"), QStringLiteral("S"));
    // An empty result means success, any other text is the reason for skipping. The mount below
    // needs a namespace of its own, or it would hide /proc from the whole system.
    const QString namensraum = EigenerMountNamensraum(true);
    if (!namensraum.isEmpty())
        GTEST_SKIP() << namensraum.toStdString();
    ASSERT_EQ(::mount("tmpfs", "/proc", "tmpfs", 0, nullptr), 0)
        << Systemfehler("mount tmpfs").toStdString();
    // The later tests of this process need /proc again, whatever fails here.
    const auto zurück = qScopeGuard([] { EXPECT_EQ(::umount("/proc"), 0); });
    // If the intro step does not run, the -1 stays, and the last check fails because no index of 0
    // or more lies below it.
    qsizetype vorDemIntro = -1;
    // Notes how many messages had been shown when the intro opened. A message with a smaller index
    // came before it: with 1 noted, index 0 passes and index 1 does not.
    führer.Erwarten(QStringLiteral("frmintro"),
                    [&](QWidget*) { vorDemIntro = dialoge->meldungen.size(); });

    ASSERT_TRUE(Starten());

    // The text is compared up to the colon; the reason behind it depends on the system.
    const QString hinweis =
        QStringLiteral("Dieses Programm kann nicht prüfen, ob es seine Sperren auf die Datenbank "
                       "\"%1\" behält: ")
            .arg(QDir::toNativeSeparators(Datenbankdatei()));
    const QStringList texte = dialoge->texte();
    EXPECT_EQ(texte.filter(hinweis).size(), 1) << texte.join('\n').toStdString();
    // value(0) gives an empty string when nothing matches, where an index access would be out of
    // range. indexOf() then gives -1, and the next check reports it.
    const qsizetype stelle = texte.indexOf(texte.filter(hinweis).value(0));
    EXPECT_GE(stelle, 0);
    EXPECT_LT(stelle, vorDemIntro);
}

TEST_F(Programmstart, the_settings_and_the_port_mapping_are_bound_to_the_program_folder)
{
    // No such device has to exist: the test looks at the path that the mapping returns and opens
    // nothing.
    ini.StringValue(QStringLiteral("Kommunikation"), QStringLiteral("COM3Pfad"),
                    QStringLiteral("/dev/pts/7"));
    IntroErwarten();

    ASSERT_TRUE(Starten());

    EXPECT_EQ(ProgrammIni.File(), Datei(QStringLiteral("Brevolux.ini")));
    EXPECT_EQ(VersionenIni.File(), Datei(QStringLiteral("Versionen.ini")));
    EXPECT_EQ(Portzuordnung::Pfad(3), QStringLiteral("/dev/pts/7"));
    // COM4 has no entry in the ini, so the default applies, which counts from 0: COM4 becomes
    // /dev/ttyS3.
    EXPECT_EQ(Portzuordnung::Pfad(4), QStringLiteral("/dev/ttyS3"));
    // A mapping written later counts at once.
    ProgrammIni.StringValue(QStringLiteral("Kommunikation"), QStringLiteral("COM4Pfad"),
                            QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(Portzuordnung::Pfad(4), QStringLiteral("/dev/ttyUSB0"));
}

TEST_F(Programmstart, the_intro_keeps_its_notice_key_in_the_program_ini)
{
    ini.StringValue(Brevolux, QStringLiteral("UpdAO2021"), QString());
    führer.Erwarten(QStringLiteral("frmintro"), [](QWidget* w) {
        auto* intro = static_cast<frmintro*>(w);
        EXPECT_FALSE(intro->frmHinweis->isHidden()); // key empty: the notice shows
        intro->SSCheck1->setChecked(true);
        intro->cmdHnwsAO2021->click();
    });

    ASSERT_TRUE(Starten());

    // Ticking the box and clicking the button has to leave a 1 here; with that value the notice
    // stays hidden at a later start.
    EXPECT_EQ(ini.LongValue(Brevolux, QStringLiteral("UpdAO2021")), 1);
}

TEST_F(Programmstart, the_main_window_carries_its_title_and_its_first_and_last_data_menu_entries)
{
    // Starten() is not called: the window exists before the start, and its title and menu have to
    // be right by then. Only the beginning of the title is fixed here.
    EXPECT_TRUE(hauptfenster->windowTitle().startsWith(QStringLiteral("Brevolux")));
    EXPECT_EQ(hauptfenster->mnuStammdaten->title(), QStringLiteral("Stamm&daten"));
    EXPECT_EQ(hauptfenster->mnuStammdaten->actions().first(), hauptfenster->mnuVZ);
    EXPECT_EQ(hauptfenster->mnuStammdaten->actions().last(), hauptfenster->mnuBeenden);
    EXPECT_EQ(hauptfenster->mnuJungtauben->text(), QStringLiteral("Nur &Jungtauben bearbeiten"));
    EXPECT_TRUE(hauptfenster->mnuJungtauben->isCheckable());
    EXPECT_FALSE(hauptfenster->mnuJungtauben->isChecked());
    EXPECT_EQ(hauptfenster->mnuBeenden->text(), QStringLiteral("&Beenden"));
}

// File names are matched without regard to case: the files as another system spelled them.
TEST_F(Programmstart, the_program_folder_files_are_used_whatever_their_case)
{
    Ausführen("INSERT INTO RV (KVNr,RVNr,Name) VALUES (1,2,'RV Rhein')");
    ini.StringValue(QStringLiteral("Reise"), QStringLiteral("Richtung"), QStringLiteral("S"));
    // This value and "False" for Started below have visible effects, a ticked menu entry and a
    // repair. They show that the settings were read from the renamed file and not from a new,
    // empty one.
    ini.StringValue(QStringLiteral("Ansicht"), QStringLiteral("Jungtauben"), QStringLiteral("1"));
    ini.StringValue(Brevolux, QStringLiteral("Started"), QStringLiteral("False"));
    ASSERT_TRUE(QFile::rename(Datenbankdatei(), Datei(QStringLiteral("STAMM.MDB"))));
    ASSERT_TRUE(QFile::rename(ini.File(), Datei(QStringLiteral("BREVOLUX.INI"))));
    Inifile versionen;
    versionen.File(Datei(QStringLiteral("versionen.INI")));
    // 4.0 lies below the minimum, so the start has to write 5.04. Finding it through this spelling
    // shows that the existing file was the one changed.
    versionen.StringValue(QStringLiteral("Handgeraete"), QStringLiteral("BG"),
                          QStringLiteral("4.0"));
    IntroErwarten();

    ASSERT_TRUE(Starten());

    EXPECT_EQ(dialoge->texte(), QStringList());
    // The repair and the opening worked on the one file there is.
    EXPECT_EQ(protokoll().first(), QStringLiteral("mnuReparieren_Click"));
    EXPECT_TRUE(QFile::exists(Datei(QStringLiteral("Copy.mdb"))));
    EXPECT_EQ(Datenbank->Einzelwert("SELECT Name FROM RV").toString(), QStringLiteral("RV Rhein"));
    EXPECT_TRUE(hauptfenster->mnuJungtauben->isChecked());
    EXPECT_EQ(ProgrammIni.File(), Datei(QStringLiteral("BREVOLUX.INI")));
    EXPECT_EQ(VersionenIni.File(), Datei(QStringLiteral("versionen.INI")));
    EXPECT_EQ(versionen.StringValue(QStringLiteral("Handgeraete"), QStringLiteral("BG")),
              QStringLiteral("5.04"));
    // No second spelling was made beside them.
    for (const char* name : {"Stamm.mdb", "Brevolux.ini", "Versionen.ini"})
        EXPECT_FALSE(QFile::exists(Datei(QString::fromUtf8(name)))) << name;
}

// --- second instance ---

TEST_F(Programmstart, a_federation_file_found_at_start_is_imported_by_the_upgrade)
{
    Ausführen("INSERT INTO RV (KVNr,RVNr,Name) VALUES (1,2,'RV Rhein')");
    ini.StringValue(QStringLiteral("Reise"), QStringLiteral("Richtung"), QStringLiteral("S"));
    // The file lies in the program folder before the start, so it is imported without a download.
    TestdatenKopieren("verbandsorte/vorte-klein.mdb", Datei("VORTE.MDB"));
    IntroErwarten();

    ASSERT_TRUE(Starten());

    // The six rows of the small test file. Afterwards it has to leave the program folder, or the
    // next start would import it once more.
    EXPECT_EQ(Anzahl(*Datenbank, "Verbandsorte"), 6);
    EXPECT_FALSE(QFile::exists(Datei("VORTE.MDB")));
    EXPECT_TRUE(QFile::exists(Datei("Orte/VORTE.MDB")));
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

TEST_F(Programmstart, a_damaged_federation_file_found_at_start_is_passed_over_and_kept)
{
    Ausführen("INSERT INTO RV (KVNr,RVNr,Name) VALUES (1,2,'RV Rhein')");
    // This old row shows whether the failed import touched the table: it has to be the one name
    // left afterwards.
    Ausführen("INSERT INTO Verbandsorte (Name, Länge, Breite) VALUES ('Alt', 1, 2)");
    ini.StringValue(QStringLiteral("Reise"), QStringLiteral("Richtung"), QStringLiteral("S"));
    DateiSchreiben(Datei("VORTE.MDB"), BeschädigteVerbandsdatei());
    IntroErwarten();

    ASSERT_TRUE(Starten());

    EXPECT_EQ(Zeilen(*Datenbank, "SELECT Name FROM Verbandsorte"), QStringList({"Alt"}));
    // Compared byte for byte: the damaged file is neither moved nor altered, and the folder for
    // imported files is not even created.
    EXPECT_EQ(Dateiinhalt(Datei("VORTE.MDB")), BeschädigteVerbandsdatei());
    EXPECT_FALSE(QFile::exists(Datei("Orte")));
    EXPECT_TRUE(hauptfenster->isVisible());
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

TEST_F(Programmstart, a_second_instance_is_refused_before_it_touches_anything)
{
    // Holding the lock file through a second QLockFile has the effect of another running program,
    // even within the same process. tryLock(0) tries once and does not wait.
    QLockFile andere(Datei(QStringLiteral("Brevolux.lock")));
    ASSERT_TRUE(andere.tryLock(0));

    EXPECT_FALSE(Starten());

    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_EQ(dialoge->meldungen[0].text, QStringLiteral("Das Programm ist bereits gestartet!"));
    EXPECT_EQ(dialoge->meldungen[0].stil, vbOKOnly | vbExclamation);
    EXPECT_FALSE(hauptfenster->isVisible());
    EXPECT_FALSE(Datenbank);
    // Started is still empty, so the refusal came before the first write to the ini, and also
    // before any hook.
    EXPECT_EQ(ini.StringValue(Brevolux, QStringLiteral("Started")), QString());
    EXPECT_TRUE(protokoll().isEmpty());
}

TEST_F(Programmstart, a_running_program_holds_the_folder_until_its_shutdown)
{
    IntroErwarten();
    ASSERT_TRUE(Starten());
    QLockFile zweiter(Datei(QStringLiteral("Brevolux.lock")));
    // The same object fails while the program runs and succeeds after close(), so it is the
    // shutdown that frees the folder.
    EXPECT_FALSE(zweiter.tryLock(0));

    hauptfenster->close();

    EXPECT_TRUE(zweiter.tryLock(0));
}

// A folder where no lock file can be made is refused: no start without the protection.
class UnbeschreibbarerOrdner : public Starttestumgebung
{
protected:
    // Shared check for every kind of folder in which no file can be made. It queues no intro, as
    // the start has to end before it. The ASSERT leaves just this function when it fails, not the
    // calling test; it protects the access to meldungen[0].
    void AbweisungErwarten(const QString& programmordner)
    {
        Programmordner::Setzen(programmordner);

        EXPECT_FALSE(Starten());

        EXPECT_EQ(dialoge->texte(),
                  QStringList{QStringLiteral("Im Programmordner \"%1\" können keine Dateien "
                                             "angelegt werden.\nPrüfen Sie, ob es den Ordner gibt "
                                             "und ob Sie darin schreiben dürfen. Das Programm wird "
                                             "beendet.")
                                  .arg(programmordner)});
        ASSERT_FALSE(dialoge->meldungen.isEmpty());
        EXPECT_EQ(dialoge->meldungen[0].stil, vbOKOnly | vbCritical);
        EXPECT_FALSE(hauptfenster->isVisible());
        EXPECT_FALSE(Datenbank);
        EXPECT_TRUE(protokoll().isEmpty());
    }
};

TEST_F(UnbeschreibbarerOrdner, a_path_below_a_regular_file_is_refused)
{
    // A path that leads through a regular file cannot be created by any user, so this case works
    // without changing access rights.
    QFile datei(Datei(QStringLiteral("Datei")));
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    datei.close();

    AbweisungErwarten(Datei(QStringLiteral("Datei/Programm")));
}

TEST_F(UnbeschreibbarerOrdner, a_read_only_folder_is_refused)
{
    const QString programmordner = ordner.path();
    {
        // The write protection ends with this block, before the ini is read below and the test
        // folder is removed.
        const Schreibschutz schutz(programmordner);
        // Some users, root for one, can write in spite of the folder's rights. The start would
        // then succeed and the test would check nothing.
        ASSERT_TRUE(schutz.Wirksam());

        AbweisungErwarten(programmordner);
    }
    EXPECT_EQ(ini.StringValue(Brevolux, QStringLiteral("Started")), QString());
}

// --- Started ---

struct StartedFall
{
    const char* wert;
    bool repariert;
};

class StartedProtokoll : public Starttestumgebung, public ::testing::WithParamInterface<StartedFall>
{
};

TEST_P(StartedProtokoll, only_a_start_that_broke_off_repairs_the_closed_database_first)
{
    ini.StringValue(Brevolux, QStringLiteral("Started"), QString::fromUtf8(GetParam().wert));
    // Runs during the repair and logs whether the database is open. The "zu" expected right after
    // "mnuReparieren_Click" demands that the repair works on the file before the start opens it.
    BeimReparieren = [this] {
        protokoll().append(Datenbank ? QStringLiteral("offen") : QStringLiteral("zu"));
    };
    IntroErwarten();

    ASSERT_TRUE(Starten());

    // The dialogs appear in both lists because the test database has no association row yet. The
    // difference is the repair and its "zu" at the front.
    const QStringList erwartet =
        GetParam().repariert ? QStringList{"mnuReparieren_Click", "zu", "DatenbankKonvertieren",
                                           "frmRV", "frmKommunikation"}
                             : QStringList{"DatenbankKonvertieren", "frmRV", "frmKommunikation"};
    EXPECT_EQ(protokoll(), erwartet);
    EXPECT_EQ(ini.StringValue(Brevolux, QStringLiteral("Started")), QStringLiteral("True"));
}

// The word "false" counts in any mixture of cases as the mark of a start that broke off. An empty
// value and "0" do not count, so a first start does not repair.
INSTANTIATE_TEST_SUITE_P(Programmstart, StartedProtokoll,
                         ::testing::Values(StartedFall{"FALSE", true}, StartedFall{"false", true},
                                           StartedFall{"False", true}, StartedFall{"fAlSe", true},
                                           StartedFall{"True", false}, StartedFall{"", false},
                                           StartedFall{"0", false}));

// --- missing database ---

struct FehlendeDatenbankFall
{
    const char* name;
    int antwort;
    // Decides two things in the hook below: whether it creates a database file and what it
    // returns. The two agree in all cases.
    bool zurückholenGelingt;
    bool weiter;
    QStringList texte;
};

class FehlendeDatenbank : public Starttestumgebung,
                          public ::testing::WithParamInterface<FehlendeDatenbankFall>
{
};

const QString NichtGefunden = QStringLiteral(
    "Datenbank nicht gefunden!\nWollen Sie die Daten einer Datensicherung zurückholen?");

TEST_P(FehlendeDatenbank, offers_the_restore_and_goes_on_only_with_a_restored_file)
{
    const FehlendeDatenbankFall& fall = GetParam();
    ASSERT_TRUE(QFile::remove(Datenbankdatei()));
    // Takes the place of the restore window. In the successful case it creates a new database at
    // the expected path, which the start then has to open.
    Startaufruf.MDBExport = [&] {
        protokoll().append(QStringLiteral("MDBExport"));
        if (fall.zurückholenGelingt)
            Installation::DatenbankAnlegen(Datenbankdatei());
        return fall.zurückholenGelingt;
    };
    dialoge->Antworten({fall.antwort});
    // Where the start breaks off it does so before the intro, so no step is queued that would stay
    // unused.
    if (fall.weiter)
        IntroErwarten();

    EXPECT_EQ(Starten(), fall.weiter);

    EXPECT_EQ(dialoge->texte(), fall.texte);
    for (const auto& meldung : dialoge->meldungen)
        EXPECT_EQ(meldung.symbol(), vbCritical);
    // The first message asks a question; a second one, where there is one, merely tells and needs
    // no queued answer.
    EXPECT_EQ(dialoge->meldungen[0].knöpfe(), vbYesNo);
    EXPECT_EQ(protokoll().contains(QStringLiteral("MDBExport")), fall.antwort == vbYes);
    if (fall.weiter) {
        // The restored database is prepared as on a normal start.
        EXPECT_EQ(ini.StringValue(Brevolux, QStringLiteral("Started")), QStringLiteral("True"));
        EXPECT_TRUE(QFile::exists(Datei(QStringLiteral("Versionen.ini"))));
        // mid(1) leaves out the "MDBExport" entry. What follows equals the log of a normal first
        // start.
        EXPECT_EQ(protokoll().mid(1),
                  QStringList({"DatenbankKonvertieren", "frmRV", "frmKommunikation"}));
    } else {
        EXPECT_FALSE(Datenbank);
        EXPECT_EQ(ini.StringValue(Brevolux, QStringLiteral("Started")), QString());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Programmstart, FehlendeDatenbank,
    ::testing::Values(
        FehlendeDatenbankFall{
            "declined",
            vbNo,
            false,
            false,
            {NichtGefunden, QStringLiteral("Führen Sie evtl. die Installation neu durch.")}},
        FehlendeDatenbankFall{"restored", vbYes, true, true, {NichtGefunden}},
        FehlendeDatenbankFall{
            "still_missing",
            vbYes,
            false,
            false,
            {NichtGefunden, QStringLiteral("Datenbank nicht gefunden!\nFühren Sie die "
                                           "Installation evtl. neu durch.")}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- damaged database ---

// The restore question for a damaged database, with the damage.
QString Beschädigt(const QString& schaden)
{
    return QStringLiteral("Die Datenbank ist wahrscheinlich beschädigt.\n%1\nWollen Sie die Daten "
                          "der letzten Datensicherung zurückholen?")
        .arg(schaden);
}

// What the restore window leaves.
enum class Zurückgeholt {
    Nichts,     // no backup found, or cancelled
    Beschädigt, // a file that is no database either
    Intakt,
};

const QString Startfehler3049 = QStringLiteral("Fehler 3049 ist beim Programmstart aufgetreten!");

struct BeschädigtFall
{
    const char* name;
    // One answer for each question, in the order asked, so in every case the length equals
    // `fragen`.
    std::vector<int> antworten;
    Zurückgeholt ergebnis;
    bool weiter;
    int fragen;         // how often the restore is offered
    bool fehlermeldung; // the start-up's error message ends the program
};

class BeschädigteDatenbank : public Starttestumgebung,
                             public ::testing::WithParamInterface<BeschädigtFall>
{
};

// Writes 100 times 27 bytes, 2700 in all. That is more than the 100 bytes of an SQLite file
// header, so the file is rejected for its content and not for being too short. Truncate removes
// the database that was there before.
void keineDatenbankSchreiben(const QString& pfad)
{
    QFile datei(pfad);
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
    datei.write(QByteArray("Dies ist keine Datenbank.\r\n").repeated(100));
}

TEST_P(BeschädigteDatenbank, asks_for_the_restore_at_most_twice_and_runs_the_failed_step_after_each)
{
    const BeschädigtFall& fall = GetParam();
    keineDatenbankSchreiben(Datenbankdatei());
    // Takes the place of the restore window and logs whether the database is closed, which it has
    // to be as the file is replaced here. Nichts and Beschädigt both leave an unusable file; they
    // differ in the return value, false for Nichts, although a file is there.
    Startaufruf.MDBExport = [&] {
        protokoll().append(Datenbank ? QStringLiteral("MDBExport offen")
                                     : QStringLiteral("MDBExport zu"));
        QFile::remove(Datenbankdatei());
        if (fall.ergebnis == Zurückgeholt::Intakt)
            Installation::DatenbankAnlegen(Datenbankdatei());
        else
            keineDatenbankSchreiben(Datenbankdatei());
        return fall.ergebnis != Zurückgeholt::Nichts;
    };
    for (const int antwort : fall.antworten)
        dialoge->antworten.enqueue(antwort);
    if (fall.weiter)
        IntroErwarten();

    EXPECT_EQ(Starten(), fall.weiter);

    // The questions plus, where expected, the closing error message. With two Yes answers and
    // nothing restored that makes 2 + 1 = 3. The ASSERT protects the index access in the loop.
    ASSERT_EQ(dialoge->meldungen.size(), fall.fragen + (fall.fehlermeldung ? 1 : 0));
    for (int i = 0; i < fall.fragen; ++i) {
        EXPECT_EQ(dialoge->meldungen[i].text,
                  Beschädigt(QStringLiteral("Die Datei \"%1\" ist keine Datenbank, oder "
                                            "ihr Anfang ist zerstört.")
                                 .arg(Datenbankdatei())));
        EXPECT_EQ(dialoge->meldungen[i].stil, vbYesNo | vbCritical);
    }
    // Only the beginning is compared, the sentence with error number 3049; the details follow
    // after the line break.
    if (fall.fehlermeldung) {
        EXPECT_TRUE(dialoge->letzterText().startsWith(Startfehler3049 + "\n"));
    }
    // Every Yes has to lead to one restore and every No to none. Counting "MDBExport zu" checks at
    // the same time that the database was closed each time.
    const auto restores = std::count(fall.antworten.begin(), fall.antworten.end(), vbYes);
    EXPECT_EQ(protokoll().count(QStringLiteral("MDBExport zu")), restores);
    // Ended at once, Started keeps "False" so that the next start repairs first.
    EXPECT_EQ(ini.StringValue(Brevolux, QStringLiteral("Started")),
              fall.weiter ? QStringLiteral("True") : QStringLiteral("False"));
    // The damage shows when the database is opened, before the conversion. Without an intact file
    // the start does not get that far.
    EXPECT_EQ(protokoll().contains(QStringLiteral("DatenbankKonvertieren")), fall.weiter);
}

INSTANTIATE_TEST_SUITE_P(
    Programmstart, BeschädigteDatenbank,
    ::testing::Values(
        BeschädigtFall{"restored", {vbYes}, Zurückgeholt::Intakt, true, 1, false},
        BeschädigtFall{"declined", {vbNo}, Zurückgeholt::Nichts, false, 1, false},
        BeschädigtFall{"nothing_restored_twice_then_no_question",
                       {vbYes, vbYes},
                       Zurückgeholt::Nichts,
                       false,
                       2,
                       true},
        BeschädigtFall{
            "nothing_restored_then_declined", {vbYes, vbNo}, Zurückgeholt::Nichts, false, 2, false},
        BeschädigtFall{"restored_damaged_then_declined",
                       {vbYes, vbNo},
                       Zurückgeholt::Beschädigt,
                       false,
                       2,
                       false},
        // A third failure counts as No without asking, and is told.
        BeschädigtFall{"restored_damaged_twice_then_no_question",
                       {vbYes, vbYes},
                       Zurückgeholt::Beschädigt,
                       false,
                       2,
                       true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Programmstart, a_damaged_database_in_a_later_step_is_restored_and_that_step_runs_again)
{
    int konvertiert = 0;
    // Throws in the first call and passes in the second, so the damage seems to appear in the
    // middle of the start and to be gone after the restore.
    BeimKonvertieren = [&] {
        protokoll().append(Datenbank ? QStringLiteral("offen") : QStringLiteral("zu"));
        if (++konvertiert == 1)
            throw Fehler(Fehlernummer::KeineDatenbank, QStringLiteral("file is not a database"));
    };
    // Reports success without touching the file, which is intact: the error in this test comes
    // from the hook above.
    Startaufruf.MDBExport = [this] {
        protokoll().append(Datenbank ? QStringLiteral("MDBExport offen")
                                     : QStringLiteral("MDBExport zu"));
        return true;
    };
    dialoge->Antworten({vbYes});
    IntroErwarten();

    ASSERT_TRUE(Starten());

    EXPECT_EQ(dialoge->texte(), QStringList{Beschädigt("file is not a database")});
    // "offen" before the error, "zu" at the restore, "offen" again at the repetition: the database
    // is closed for the restore and reopened. The start resumes with the conversion, so one queued
    // intro is enough.
    EXPECT_EQ(protokoll(),
              QStringList({"DatenbankKonvertieren", "offen", "MDBExport zu",
                           "DatenbankKonvertieren", "offen", "frmRV", "frmKommunikation"}));
    EXPECT_EQ(Anzahl(*Datenbank, "RV"), 1);
}

TEST_F(Programmstart, any_other_error_shows_its_number_and_ends_the_program)
{
    // An error that does not mean a damaged database. No restore is offered and no answer is
    // queued; the start tells the number, here 3022, and ends before the next step.
    BeimKonvertieren = [] { throw Fehler(Fehlernummer::DoppelterSchlüssel); };
    IntroErwarten();

    EXPECT_FALSE(Starten());

    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_TRUE(dialoge->meldungen[0].text.startsWith(
        QStringLiteral("Fehler 3022 ist beim Programmstart aufgetreten!\n")));
    EXPECT_EQ(dialoge->meldungen[0].stil, vbOKOnly | vbExclamation);
    EXPECT_NE(hauptfenster->ListeTag, QStringLiteral("F"));
    EXPECT_FALSE(protokoll().contains(QStringLiteral("frmRV")));
}

// One value too large for a whole number must not end every start: it counts as 0.
TEST_F(Programmstart, a_number_out_of_range_in_the_program_ini_counts_as_0)
{
    HttpTestserver server;
    // The same date as the LUPDAO set in each round, so nothing is fetched unless the installed
    // date counts as 0.
    server.Antworten(QStringLiteral("/BrevoluxAO.version"), 200, "20200101");
    ini.StringValue(Brevolux, QStringLiteral("UpdateServer"), server.Adresse());
    Zeitdienst::WartefaktorSetzen(1.0); // real time-outs for the server's answers
    const struct
    {
        const char* abschnitt;
        const char* schlüssel;
        const char* wert;
        QStringList protokoll; // what the start did with the value as 0
    } fälle[] = {
        // 0: the young-birds entry stays unticked.
        {"Ansicht", "Jungtauben", "99999999999", {"frmintro"}},
        // 0: the intro shows its notice.
        {"Brevolux", "UpdAO2021", "99999999999", {"frmintro mit Hinweis"}},
        // 0: no list installed, so the server's list (the date the others hold) is fetched.
        {"Brevolux", "LUPDAO", "-99999999999", {"frmintro", "mnuVorte_Click"}},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.schlüssel);
        // Sets all three keys to values that cause nothing, then overwrites one with the value of
        // the case. Whatever shows in the log is due to that one key. 99999999999 does not fit
        // into 32 bits, whose signed maximum is 2147483647.
        ini.LongValue(Brevolux, QStringLiteral("UpdAO2021"), 1);
        ini.LongValue(Brevolux, QStringLiteral("LUPDAO"), 20200101);
        ini.StringValue(QStringLiteral("Ansicht"), QStringLiteral("Jungtauben"), QString());
        ini.StringValue(QString::fromUtf8(fall.abschnitt), QString::fromUtf8(fall.schlüssel),
                        QString::fromUtf8(fall.wert));
        // Ticked beforehand, so that an unticked entry after the start is its doing and not the
        // initial state.
        hauptfenster->mnuJungtauben->setChecked(true);
        protokoll().clear();
        // The step logs whether the notice is visible and clicks it away if so. A fixed step could
        // not serve here, since the notice shows in one of the three cases.
        führer.Erwarten(QStringLiteral("frmintro"), [this](QWidget* w) {
            auto* intro = static_cast<frmintro*>(w);
            const bool hinweis = !intro->frmHinweis->isHidden();
            protokoll().append(hinweis ? QStringLiteral("frmintro mit Hinweis")
                                       : QStringLiteral("frmintro"));
            if (hinweis)
                intro->cmdHnwsAO2021->click();
        });

        ASSERT_TRUE(Starten());

        // Reduces the log to the intro and the site list command; the conversion and the other
        // steps are of no interest here. The pattern matches parts of an entry, so "frmintro mit
        // Hinweis" is kept too.
        EXPECT_EQ(protokoll().filter(QRegularExpression(QStringLiteral("frmintro|mnuVorte"))),
                  fall.protokoll);
        EXPECT_FALSE(hauptfenster->mnuJungtauben->isChecked());
        EXPECT_EQ(hauptfenster->ListeTag, QStringLiteral("F"));
        EXPECT_EQ(dialoge->texte(), QStringList());
        Neustart();
    }
}

// --- travel direction and young birds ---

struct RichtungFall
{
    const char* name;
    const char* gespeichert;
    const char* dialogWählt; // nullptr: the dialog is left without a choice
    // Whether the association dialog has to open, exactly once.
    bool gefragt;
    // The direction in the ini after the start. A start that asked in vain leaves it empty, not
    // "false" and not the original blanks.
    const char* danach;
};

class Reiserichtung : public Starttestumgebung, public ::testing::WithParamInterface<RichtungFall>
{
};

TEST_P(Reiserichtung, a_missing_direction_opens_the_association_dialog)
{
    const RichtungFall& fall = GetParam();
    const QString reise = QStringLiteral("Reise");
    const QString richtung = QStringLiteral("Richtung");
    Ausführen("INSERT INTO RV (KVNr,RVNr,Name) VALUES (1,2,'RV Rhein')");
    ini.StringValue(reise, richtung, QString::fromUtf8(fall.gespeichert));
    // Logs the value that the dialog finds. When the direction is empty or blank, the start writes
    // "false" before it opens the dialog. Left without a choice, the key ends up empty; with a
    // choice it goes "" to "false" to "N".
    Startaufruf.frmRV = [&] {
        protokoll().append(QStringLiteral("frmRV sieht ") + ini.StringValue(reise, richtung));
        if (fall.dialogWählt)
            ini.StringValue(reise, richtung, QString::fromUtf8(fall.dialogWählt));
    };
    IntroErwarten();

    ASSERT_TRUE(Starten());

    EXPECT_EQ(protokoll().contains(QStringLiteral("frmRV sieht false")), fall.gefragt);
    EXPECT_EQ(protokoll().filter(QStringLiteral("frmRV")).size(), fall.gefragt ? 1 : 0);
    // The association row exists, so this is not a first start, and the communication settings
    // stay closed even when the direction is asked for.
    EXPECT_FALSE(protokoll().contains(QStringLiteral("frmKommunikation")));
    EXPECT_EQ(ini.StringValue(reise, richtung), QString::fromUtf8(fall.danach));
}

// The last case starts with "false" already stored. That counts as a value that is set, so the
// dialog stays closed and the value remains.
INSTANTIATE_TEST_SUITE_P(
    Programmstart, Reiserichtung,
    ::testing::Values(RichtungFall{"empty_left_unchosen", "", nullptr, true, ""},
                      RichtungFall{"blanks_left_unchosen", "   ", nullptr, true, ""},
                      RichtungFall{"empty_chosen", "", "N", true, "N"},
                      RichtungFall{"set", "S", nullptr, false, "S"},
                      RichtungFall{"false_from_a_broken_start", "false", nullptr, false, "false"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Programmstart, the_young_birds_entry_follows_its_ini_key)
{
    // Any value other than 0 ticks the entry, as 255 and 1 show; an empty one counts as 0.
    const struct
    {
        const char* wert;
        bool haken;
    } fälle[] = {{"", false}, {"0", false}, {"255", true}, {"1", true}};
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.wert);
        ini.StringValue(QStringLiteral("Ansicht"), QStringLiteral("Jungtauben"),
                        QString::fromUtf8(fall.wert));
        // Starts from the opposite state, so the check fails if the start does not set the entry
        // at all.
        hauptfenster->mnuJungtauben->setChecked(!fall.haken);
        IntroErwarten();

        ASSERT_TRUE(Starten());

        EXPECT_EQ(hauptfenster->mnuJungtauben->isChecked(), fall.haken);
        Neustart();
    }
}

// --- shutdown ---

// Closing the main window while the start-up runs ends the program after the running step.
struct SchließenFall
{
    // Serves two purposes: it names the test and selects the step during which the window is
    // closed.
    const char* name;
    QStringList protokoll; // the hooks that ran
};

// GoogleTest finds this function through the argument's namespace and prints the name for a case
// instead of the bytes of the object.
void PrintTo(const SchließenFall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

class SchließenBeimStart : public Starttestumgebung,
                           public ::testing::WithParamInterface<SchließenFall>
{
protected:
    // Called from several steps with their own names; it closes the window in the one step that
    // the case is about and does nothing in the others.
    void schließen(const QString& wo)
    {
        if (wo == QString::fromUtf8(GetParam().name))
            hauptfenster->close();
    }
};

TEST_P(SchließenBeimStart, ends_the_program_after_the_running_step_without_a_message)
{
    HttpTestserver server;
    // Newer on the server: only the end of the start keeps the notice from showing.
    server.Antworten(QStringLiteral("/brevolux32.version"), 200, "99.0_0");
    server.Antworten(QStringLiteral("/BrevoluxAO.version"), 200, "20990101");
    ini.StringValue(Brevolux, QStringLiteral("UpdateServer"), server.Adresse());
    Zeitdienst::WartefaktorSetzen(1.0); // real time-outs for the server's answers
    führer.Erwarten(QStringLiteral("frmintro"),
                    [this](QWidget*) { schließen(QStringLiteral("frmintro")); });
    // Closes first and logs afterwards: "offen" shows that the database stays open until the
    // running step has finished, although the window is already closed.
    BeimKonvertieren = [this] {
        schließen(QStringLiteral("DatenbankKonvertieren"));
        protokoll().append(Datenbank ? QStringLiteral("offen") : QStringLiteral("zu"));
    };
    Startaufruf.frmRV = [this] {
        protokoll().append(QStringLiteral("frmRV"));
        schließen(QStringLiteral("frmRV"));
    };
    // For "Onlineprüfung" the close is put off by a timer with delay 0. It fires once events are
    // processed again, which is after this hook has returned, so the dialog step itself ends
    // normally.
    Startaufruf.frmKommunikation = [this] {
        protokoll().append(QStringLiteral("frmKommunikation"));
        // Lands while the program version check waits for the server.
        if (QString::fromUtf8(GetParam().name) == QStringLiteral("Onlineprüfung"))
            QTimer::singleShot(0, hauptfenster.get(), [this] { hauptfenster->close(); });
    };

    // Closing makes Starten() return false just as an error does; the empty list of messages below
    // tells the two apart.
    EXPECT_FALSE(Starten());

    EXPECT_EQ(protokoll(), GetParam().protokoll);
    EXPECT_EQ(führer.gesehen, QStringList{QStringLiteral("frmintro")}); // no notice after it
    EXPECT_EQ(dialoge->texte(), QStringList());
    EXPECT_FALSE(hauptfenster->isVisible());
    EXPECT_NE(hauptfenster->ListeTag, QStringLiteral("F"));
    // The shutdown ran: database closed, folder free for the next start.
    EXPECT_FALSE(Datenbank);
    QLockFile nächster(Datei(QStringLiteral("Brevolux.lock")));
    EXPECT_TRUE(nächster.tryLock(0));
}

// The lists grow with the step at which the window is closed. Closed during the intro, the start
// does not even convert; closed in frmRV, it does not open frmKommunikation.
INSTANTIATE_TEST_SUITE_P(
    Programmstart, SchließenBeimStart,
    ::testing::Values(SchließenFall{"frmintro", {}},
                      SchließenFall{"DatenbankKonvertieren", {"DatenbankKonvertieren", "offen"}},
                      SchließenFall{"frmRV", {"DatenbankKonvertieren", "offen", "frmRV"}},
                      SchließenFall{
                          "Onlineprüfung",
                          {"DatenbankKonvertieren", "offen", "frmRV", "frmKommunikation"}}),
    [](const auto& info) {
        // Test names may consist of ASCII letters, digits and underscores, so the one name with an
        // umlaut is spelled differently.
        return std::string(info.param.name) == "Onlineprüfung" ? std::string("Onlinepruefung")
                                                               : std::string(info.param.name);
    });

// Runs both ways of ending the program through the same checks, in one test with two complete
// starts.
TEST_F(Programmstart, closing_and_Beenden_run_the_same_shutdown)
{
    const struct
    {
        const char* name;
        std::function<void(FRMMAIN&)> schließen;
    } wege[] = {{"close box", [](FRMMAIN& f) { f.close(); }},
                {"Beenden", [](FRMMAIN& f) { f.mnuBeenden->trigger(); }}};
    for (const auto& weg : wege) {
        SCOPED_TRACE(weg.name);
        IntroErwarten();
        ASSERT_TRUE(Starten());
        // A further top-level window without a parent. The shutdown has to close it as well, or
        // the program would live on without its main window.
        QWidget anderesFenster;
        anderesFenster.show();

        weg.schließen(*hauptfenster);

        EXPECT_FALSE(hauptfenster->isVisible());
        EXPECT_FALSE(anderesFenster.isVisible());
        EXPECT_FALSE(Datenbank);
        QLockFile zweiter(Datei(QStringLiteral("Brevolux.lock")));
        EXPECT_TRUE(zweiter.tryLock(0));
        // Taking the lock proved that the folder is free. It has to be given back, or the start of
        // the next round would be refused as a second instance.
        zweiter.unlock();
        // The closed window is replaced by a new one, so that the next round starts with a window
        // that has not been through a shutdown.
        hauptfenster = std::make_unique<FRMMAIN>();
    }
}

} // namespace
