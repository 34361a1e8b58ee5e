#include "Dateioperationen.h"
#include "Fehleranzeige.h"
#include "Globale.h"
#include "Meldungsaufschub.h"
#include "Programmordner.h"
#include "Spezialordner.h"
#include "Stammdateien.h"
#include "Testeingriffe.h"
#include "Testumgebung.h"
#include "Zeitdienst.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>
#include <unistd.h>

namespace {

struct OrdnerFall
{
    const char* name;
    QString angegeben; // with --ordner
    QByteArray umgebung;
    QString erwartet;
};

class ProgrammordnerWahl : public ::testing::TestWithParam<OrdnerFall>
{
};

TEST_P(ProgrammordnerWahl, follows_option_then_environment_then_data_folder)
{
    const auto& fall = GetParam();
    if (fall.umgebung.isEmpty())
        qunsetenv("BREVOLUX_ORDNER");
    else
        qputenv("BREVOLUX_ORDNER", fall.umgebung);
    const QString ordner = Programmordner::Bestimmen(fall.angegeben);
    qunsetenv("BREVOLUX_ORDNER");
    if (fall.erwartet.isEmpty())
        EXPECT_FALSE(ordner.isEmpty());
    else
        EXPECT_EQ(ordner, fall.erwartet);
}

INSTANTIATE_TEST_SUITE_P(Fälle, ProgrammordnerWahl,
                         ::testing::Values(OrdnerFall{"option", "/tmp/a", "/tmp/b", "/tmp/a"},
                                           OrdnerFall{"option_relativ",
                                                      "rv/daten",
                                                      {},
                                                      QDir::currentPath() + "/rv/daten"},
                                           OrdnerFall{"umgebung", {}, "/tmp/b", "/tmp/b"},
                                           OrdnerFall{"datenordner", {}, {}, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

class Grunddienste : public Testumgebung
{
};

TEST_F(Grunddienste, program_folder_files_are_found_whatever_their_case)
{
    const auto anlegen = [this](const QString& name) {
        QDir().mkpath(QFileInfo(Datei(name)).path());
        DateiSchreiben(Datei(name), {});
    };
    anlegen(QStringLiteral("STAMM.MDB"));
    anlegen(QStringLiteral("Versionen.ini"));
    anlegen(QStringLiteral("VERSIONEN.INI"));
    anlegen(QStringLiteral("zarvex/Info.TXT"));
    anlegen(QStringLiteral("ZÜCHTER.TXT"));
    anlegen(QStringLiteral("leer/nichts.txt"));
    const struct
    {
        const char* name;
        const char* gefunden;
    } fälle[] = {
        {"Stamm.mdb", "STAMM.MDB"},
        {"Versionen.ini", "Versionen.ini"}, // the spelling given comes first
        {"versionen.INI", "VERSIONEN.INI"}, // else the first in name order
        {"Zarvex/info.txt", "zarvex/Info.TXT"},
        {"Züchter.txt", "ZÜCHTER.TXT"},
        {"Brevolux.ini", "Brevolux.ini"},         // missing: the name as given
        {"Zarvex/fehlt.txt", "Zarvex/fehlt.txt"}, // missing file in a folder found
        {"Leer", "leer"},                         // a folder too
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        EXPECT_EQ(Programmordner::VorhandeneDatei(QString::fromUtf8(fall.name)),
                  ordner.path() + QLatin1Char('/') + QString::fromUtf8(fall.gefunden));
    }
    EXPECT_EQ(Programmordner::Datenbankdatei(), ordner.path() + QStringLiteral("/STAMM.MDB"));
}

TEST_F(Grunddienste, message_box_passes_text_and_style_on_and_returns_the_answer)
{
    dialoge->Antworten({vbNo});

    MsgBox(QStringLiteral("Hallo"), vbExclamation);
    EXPECT_EQ(MsgBox(QStringLiteral("Löschen?"), vbYesNo | vbCritical | vbDefaultButton2,
                     QStringLiteral("Eigener")),
              vbNo);

    ASSERT_EQ(dialoge->meldungen.size(), 2);
    EXPECT_EQ(dialoge->meldungen[0].text, QStringLiteral("Hallo"));
    EXPECT_EQ(dialoge->meldungen[0].titel, QStringLiteral("Brevolux")); // no title: the program's
    EXPECT_EQ(dialoge->meldungen[0].stil, vbExclamation);
    EXPECT_EQ(dialoge->meldungen[1].titel, QStringLiteral("Eigener"));
    EXPECT_EQ(dialoge->meldungen[1].stil, vbYesNo | vbCritical | vbDefaultButton2);
}

TEST_F(Grunddienste, file_dialogs_open_in_the_set_folder_unless_told_otherwise)
{
    DateidialogOrdnerSetzen(QStringLiteral("/daten/rv"));
    dialoge->dateien.enqueue(QStringLiteral("/daten/rv/S.txt"));
    dialoge->dateien.enqueue(QString());

    EXPECT_EQ(DateiWählen({false, QStringLiteral("Import"), {}, {}, {}}),
              QStringLiteral("/daten/rv/S.txt"));
    EXPECT_EQ(DateiWählen({true, QStringLiteral("Export"), {}, QStringLiteral("/tmp"), {}}),
              QString());

    ASSERT_EQ(dialoge->dateiwahlen.size(), 2);
    EXPECT_EQ(dialoge->dateiwahlen[0].ordner, QStringLiteral("/daten/rv"));
    EXPECT_EQ(dialoge->dateiwahlen[1].ordner, QStringLiteral("/tmp"));
    EXPECT_TRUE(dialoge->dateiwahlen[1].speichern);
}

// A file dialog never hands the program's database, or a file beside it, to a command as a file
// to read or write, by whatever path the clerk reached it: he is told so and chooses again. Nor
// the program's own other files: a PDF or an export written there would replace the settings,
// the start lock or the state before the last repair.
TEST_F(Grunddienste, file_dialogs_refuse_the_database_its_files_and_the_programs_own_by_any_path)
{
    const QDir folder(ordner.path());
    DateiSchreiben(Datei("Stamm.mdb"), "Datenbank");
    DateiSchreiben(Datei("Stamm.mdb-wal"), "Protokoll");
    ASSERT_TRUE(folder.mkpath("Sicher"));
    QTemporaryDir anderswo;
    const QString verweis = anderswo.filePath("Programm");
    ASSERT_TRUE(QFile::link(ordner.path(), verweis));
    ASSERT_TRUE(QFile::link(Datei("Stamm.mdb"), anderswo.filePath("verweis.mdb")));
    ASSERT_EQ(::link(QFile::encodeName(Datei("Stamm.mdb")).constData(),
                     QFile::encodeName(anderswo.filePath("hart.mdb")).constData()),
              0);
    DateiSchreiben(anderswo.filePath("Stamm.mdb"), "eine andere");
    // A link to a file that is not there yet: writing it would make the journal.
    ASSERT_TRUE(QFile::link(Datei("Stamm.mdb-journal"), anderswo.filePath("leer.txt")));
    DateiSchreiben(Datei("Brevolux.ini"), "[Brevolux]\r\nStarted=True\r\n");
    DateiSchreiben(Datei("Versionen.ini"), "[Handgeraete]\r\nBG=5.04\r\n");
    ASSERT_TRUE(QFile::link(Datei("Brevolux.ini"), anderswo.filePath("verweis.ini")));
    ASSERT_EQ(::link(QFile::encodeName(Datei("Versionen.ini")).constData(),
                     QFile::encodeName(anderswo.filePath("hart.ini")).constData()),
              0);
    // Not there yet: a file written through the link would be the lock.
    ASSERT_TRUE(QFile::link(Datei("Brevolux.lock"), anderswo.filePath("sperre.pdf")));

    const struct
    {
        QString pfad;
        bool geschützt;
        const char* programmdatei = nullptr; // the program's own file it leads to
    } fälle[] = {
        {Datei("Stamm.mdb"), true},
        {Datei("Stamm.mdb-wal"), true},
        {Datei("Stamm.mdb-shm"), true}, // not there yet: by its name
        {Datei("Stamm.mdb-journal"), true},
        {Datei("NeuStamm.mdb"), true},
        {Datei("Copy2.mdb"), true},
        {Datei("Stamm.mdb.neu"), true},
        {Datei("AltStamm.mdb.neu"), true},
        {Datei("stamm.MDB-wal"), true},            // the program finds it so too
        {Datei("Stamm.mdb-wal/liste.txt"), true},  // its folder would be the log
        {verweis + "/Neu/../Stamm.mdb-shm", true}, // through a folder not there yet
        {anderswo.filePath("leer.txt"), true},
        {Datei("AltStamm.mdb"), true, "AltStamm.mdb"}, // what the restore replaced
        {Datei("Stamm.mdb-wal.fremd2"), true, "Stamm.mdb-wal.fremd2"},
        {Datei("stamm.mdb.VOR-JOURNAL"), true, "Stamm.mdb.vor-Journal"},
        {Datei("Stamm.mdb.fremdling"), false},
        {ordner.path() + "/./Stamm.mdb", true},
        {ordner.path() + "/Sicher/../Stamm.mdb-wal", true},
        {verweis + "/Stamm.mdb-shm", true},
        {anderswo.filePath("verweis.mdb"), true},
        {anderswo.filePath("hart.mdb"), true},
        {Datei("Brevolux.ini"), true, "Brevolux.ini"},
        {Datei("VERSIONEN.INI"), true, "Versionen.ini"},
        {Datei("Brevolux.lock"), true, "Brevolux.lock"},
        {Datei("Copy.mdb"), true, "Copy.mdb"},
        {Datei("Copy.mdb-wal"), true, "Copy.mdb-wal"},
        {anderswo.filePath("verweis.ini"), true, "Brevolux.ini"},
        {anderswo.filePath("hart.ini"), true, "Versionen.ini"},
        {anderswo.filePath("sperre.pdf"), true, "Brevolux.lock"},
        {Datei("Brevolux.ini.bak"), false},
        {Datei("Sicher/Brevolux.ini"), false},
        {anderswo.filePath("Copy.mdb"), false},
        {Datei("Stamm.mdb.txt"), false},
        {Datei("Sicher/Stamm.mdb"), false},
        {anderswo.filePath("Stamm.mdb"), false},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.pfad.toStdString());
        dialoge->meldungen.clear();
        dialoge->dateien.enqueue(fall.pfad);
        dialoge->dateien.enqueue(Datei("A01203.D00"));

        const QString gewählt = DateiWählen({true, QStringLiteral("Export"), {}, {}, {}});

        if (fall.programmdatei) {
            EXPECT_EQ(gewählt, Datei("A01203.D00"));
            EXPECT_EQ(dialoge->texte(),
                      QStringList{QStringLiteral("Die Datei \"%1\" gehört zu diesem Programm: Sie "
                                                 "ist seine Datei \"%2\" oder führt zu ihr. Sie "
                                                 "kann hier weder gelesen noch beschrieben werden, "
                                                 "denn das Programm braucht sie, wie sie ist.\n"
                                                 "Bitte wählen Sie eine andere Datei.")
                                      .arg(fall.pfad, fall.programmdatei)});
        } else if (fall.geschützt) {
            EXPECT_EQ(gewählt, Datei("A01203.D00"));
            ASSERT_EQ(dialoge->meldungen.size(), 1);
            EXPECT_EQ(dialoge->meldungen[0].text,
                      QStringLiteral("Die Datei \"%1\" gehört zur Datenbank dieses Programms. Sie "
                                     "kann hier weder gelesen noch beschrieben werden, denn das "
                                     "könnte die Datenbank zerstören.\nBitte wählen Sie eine "
                                     "andere Datei.")
                          .arg(fall.pfad));
            EXPECT_EQ(dialoge->meldungen[0].stil, vbExclamation);
        } else {
            EXPECT_EQ(gewählt, fall.pfad);
            EXPECT_TRUE(dialoge->meldungen.isEmpty());
            dialoge->dateien.clear();
        }
    }
    // A folder dialog too: a folder of that name would take the index's place.
    dialoge->meldungen.clear();
    dialoge->dateien.enqueue(Datei("Stamm.mdb-shm"));
    dialoge->dateien.enqueue(Datei("Sicher"));
    Dateiwahl ordnerwahl;
    ordnerwahl.verzeichnis = true;
    EXPECT_EQ(DateiWählen(ordnerwahl), Datei("Sicher"));
    EXPECT_EQ(dialoge->texte(), QStringList{Stammdateien::Abweisung(Datei("Stamm.mdb-shm"))});

    EXPECT_EQ(Dateiinhalt(Datei("Stamm.mdb")), "Datenbank");
    EXPECT_EQ(Dateiinhalt(Datei("Stamm.mdb-wal")), "Protokoll");
    EXPECT_FALSE(QFile::exists(Datei("Stamm.mdb-shm")));
    EXPECT_FALSE(QFile::exists(Datei("Stamm.mdb-journal")));
    EXPECT_FALSE(QFile::exists(Datei("Brevolux.lock")));
}

// What a name leads to, and the program's own ini file checked as itself: its own name counts
// for nothing, but a link or a second name that leads to another protected file does, and a
// link to the database counts as the database.
TEST_F(Grunddienste, the_check_names_the_file_a_path_leads_to_and_an_ini_file_is_not_itself)
{
    using Stammdateien::Art;
    DateiSchreiben(Datei("Stamm.mdb"), "Datenbank");
    DateiSchreiben(Datei("Versionen.ini"), "[Handgeraete]\r\n");
    QTemporaryDir anderswo;
    DateiSchreiben(anderswo.filePath("geteilt.ini"), "[Brevolux]\r\n");
    const auto verweis = [&](const QString& name, const QString& ziel) {
        const QString pfad = anderswo.filePath(name) + "/Brevolux.ini";
        EXPECT_TRUE(QDir().mkpath(anderswo.filePath(name)));
        EXPECT_TRUE(QFile::link(ziel, pfad));
        return pfad;
    };
    const QString aufStamm = verweis("stamm", Datei("Stamm.mdb"));
    const QString aufIndex = verweis("index", Datei("Stamm.mdb-shm"));
    const QString aufVersionen = verweis("versionen", Datei("Versionen.ini"));
    ASSERT_TRUE(QFile::link(anderswo.filePath("geteilt.ini"), Datei("Brevolux.ini")));
    const QString hart = anderswo.filePath("hart/Versionen.ini");
    ASSERT_TRUE(QDir().mkpath(anderswo.filePath("hart")));
    ASSERT_EQ(::link(QFile::encodeName(Datei("Stamm.mdb")).constData(),
                     QFile::encodeName(hart).constData()),
              0);

    const struct
    {
        const char* name;
        QString pfad;
        Art alsDatei; // Schutzart
        Art alsIni;   // AndereDatei
        const char* datei;
    } fälle[] = {
        {"the ini itself, a link to a shared file", Datei("Brevolux.ini"), Art::Programm,
         Art::Keine, "Brevolux.ini"},
        {"the shared file the ini leads to", anderswo.filePath("geteilt.ini"), Art::Programm,
         Art::Programm, "Brevolux.ini"},
        {"the other ini", Datei("Versionen.ini"), Art::Programm, Art::Keine, "Versionen.ini"},
        {"an ini linked to the database", aufStamm, Art::Datenbank, Art::Datenbank, "Stamm.mdb"},
        {"an ini linked to the index not there yet", aufIndex, Art::Datenbank, Art::Datenbank,
         "Stamm.mdb-shm"},
        {"an ini linked to the other ini", aufVersionen, Art::Programm, Art::Programm,
         "Versionen.ini"},
        {"an ini that is a second name of the database", hart, Art::Datenbank, Art::Datenbank,
         "Stamm.mdb"},
        {"the database named as an ini", Datei("Stamm.mdb"), Art::Datenbank, Art::Datenbank,
         "Stamm.mdb"},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        const Stammdateien::Schutz alsDatei = Stammdateien::Schutzart(fall.pfad);
        const Stammdateien::Schutz alsIni = Stammdateien::AndereDatei(fall.pfad);
        EXPECT_EQ(alsDatei.art, fall.alsDatei);
        EXPECT_EQ(alsDatei.datei, fall.datei);
        EXPECT_EQ(alsIni.art, fall.alsIni);
        if (fall.alsIni != Art::Keine) {
            EXPECT_EQ(alsIni.datei, fall.datei);
        }
    }
}

// An address of a setting names a file where Qt's network layer would open it as one: a
// "file:" address, also with a query or fragment cut off or spelled with escapes. It is refused
// when that file is one of the program's, with a message that names the address and the key.
TEST_F(Grunddienste, an_address_that_names_a_file_of_the_program_is_refused_naming_its_key)
{
    const QString ordnerUrl = QUrl::fromLocalFile(ordner.path()).toString();
    const struct
    {
        QString adresse;
        const char* datei; // the file of the program; none: let through
    } fälle[] = {
        {ordnerUrl + "/Stamm.mdb?/brevolux32.version", "Stamm.mdb"},
        {ordnerUrl + "/Stamm.mdb-shm#/BrevoluxAO.version", "Stamm.mdb-shm"},
        {"FILE://" + ordner.path() + "/Stamm%2Emdb-wal", "Stamm.mdb-wal"},
        {ordnerUrl + "/Brevolux.ini?/w0120323_01007.d00", "Brevolux.ini"},
        {ordnerUrl + "/Sicher/brevolux32.version", nullptr},
        {"http://127.0.0.1/Stamm.mdb", nullptr},
        {"qrc:/Stamm.mdb", nullptr},
        {"", nullptr},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.adresse.toStdString());
        dialoge->meldungen.clear();

        const bool zugelassen =
            Stammdateien::AdresseZulassen(fall.adresse, "Brevolux", "UpdateServer");

        EXPECT_EQ(zugelassen, !fall.datei);
        if (!fall.datei) {
            EXPECT_TRUE(dialoge->meldungen.isEmpty());
            continue;
        }
        const QString datei = Datei(fall.datei);
        EXPECT_EQ(Stammdateien::Adressdatei(fall.adresse), datei);
        EXPECT_EQ(dialoge->texte(),
                  QStringList{Stammdateien::Abweisung(datei).section('\n', 0, 0) +
                              QStringLiteral("\nDie Adresse \"%1\", die zu ihr führt, ist im "
                                             "Eintrag \"UpdateServer\" im Abschnitt [Brevolux] der "
                                             "Datei \"Brevolux.ini\" eingestellt. Bitte tragen Sie "
                                             "dort die Adresse eines Servers ein.")
                                  .arg(fall.adresse)});
    }
}

TEST_F(Grunddienste, special_folders_are_settings_empty_by_default)
{
    ProgrammIni.File(Datei(QStringLiteral("Brevolux.ini")));
    EXPECT_EQ(Spezialordner_ermitteln(42), QString());
    ProgrammIni.StringValue(SpezialordnerAbschnitt, QStringLiteral("42"),
                            QStringLiteral(" /opt/programme/ "));
    EXPECT_EQ(Spezialordner_ermitteln(42), QStringLiteral("/opt/programme"));
    EXPECT_EQ(Spezialordner_ermitteln(26), QString());
}

TEST_F(Grunddienste, error_message_names_number_procedure_and_description)
{
    Fehler_anzeigen(Fehler(3022, QStringLiteral("Doppelter Schlüssel")), QStringLiteral("ExportS"));
    Fehler_anzeigen(Fehler(6, QStringLiteral("Überlauf")));

    EXPECT_EQ(dialoge->texte(),
              QStringList({QStringLiteral("Fehler 3022 ist in der Prozedur 'ExportS' "
                                          "aufgetreten!\nDoppelter Schlüssel"),
                           QStringLiteral("Fehler 6 ist aufgetreten!\nÜberlauf")}));
}

// A step whose failure is passed over writes it to stderr; a refused change (a lost lock,
// another program's write lock held beyond the wait, a full disk, a read or write the system
// refused) is shown to the clerk as well.
TEST_F(Grunddienste, a_refused_change_passed_over_still_reaches_the_clerk)
{
    ProtokolliertÜbergehenAbweisungZeigen([] { throw Fehler(Fehlernummer::Datenbankfehler); });
    ProtokolliertÜbergehenAbweisungZeigen(
        [] { throw Fehler(Fehlernummer::SperreVerloren, QStringLiteral("los")); });
    ProtokolliertÜbergehenAbweisungZeigen([] { throw Fehler(Fehlernummer::Gesperrt); });
    AusnahmeProtokollierenAbweisungZeigen(
        Fehler(Fehlernummer::SperreVerloren, QStringLiteral("weg")));
    ProtokolliertÜbergehenAbweisungZeigen(
        [] { throw Fehler(Fehlernummer::DatenträgerVoll, QStringLiteral("voll")); });
    ProtokolliertÜbergehenAbweisungZeigen([] { throw Fehler(Fehlernummer::Datenträgerfehler); });
    ProtokolliertÜbergehenAbweisungZeigen([] { throw Fehler(Fehlernummer::Gerätefehler); });

    EXPECT_EQ(dialoge->texte(), QStringList({QStringLiteral("Fehler 3197 ist aufgetreten!\nlos"),
                                             QStringLiteral("Fehler 3218 ist aufgetreten!\n") +
                                                 Fehlertext(Fehlernummer::Gesperrt),
                                             QStringLiteral("Fehler 3197 ist aufgetreten!\nweg"),
                                             QStringLiteral("Fehler 61 ist aufgetreten!\nvoll"),
                                             QStringLiteral("Fehler 3043 ist aufgetreten!\n") +
                                                 Fehlertext(Fehlernummer::Datenträgerfehler)}));
}

// The steps of one command: every failure is passed over and the steps after it run; the first
// refused change is shown, a later one (of the same cause, as a rule) only logged.
TEST_F(Grunddienste, the_steps_of_one_command_show_one_refusal)
{
    Übergangsschritte schritte;
    QStringList gelaufen;
    const auto schritt = [&](const char* name, long nummer) {
        return schritte.Ausführen([&] {
            gelaufen << QString::fromLatin1(name);
            if (nummer)
                throw Fehler(nummer);
        });
    };

    EXPECT_FALSE(schritt("a failure passed over", Fehlernummer::Datenbankfehler));
    EXPECT_FALSE(schritte.Abgewiesen());
    EXPECT_FALSE(schritt("the first refusal", Fehlernummer::Gesperrt));
    EXPECT_TRUE(schritte.Abgewiesen());
    EXPECT_FALSE(schritt("a second refusal", Fehlernummer::Gesperrt));
    EXPECT_TRUE(schritt("a step that runs", 0));

    EXPECT_EQ(gelaufen, QStringList({"a failure passed over", "the first refusal",
                                     "a second refusal", "a step that runs"}));
    EXPECT_EQ(dialoge->texte(), QStringList{QStringLiteral("Fehler 3218 ist aufgetreten!\n") +
                                            Fehlertext(Fehlernummer::Gesperrt)});
}

// Message holders nested, the outer one stopped or gone before the inner one: the inner one
// keeps for as long as it lives, and afterwards every message is shown at once.
TEST_F(Grunddienste, nested_message_holders_may_stop_in_any_order)
{
    const struct
    {
        const char* name;
        bool äußererGeht; // the outer one is gone, not only stopped, before the inner one
    } fälle[] = {{"outer stopped first", false}, {"outer gone first", true}};
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        dialoge->meldungen.clear();
        auto äußerer = std::make_unique<Meldungsaufschub>();
        auto innerer = std::make_unique<Meldungsaufschub>();
        if (fall.äußererGeht)
            äußerer.reset();
        else
            äußerer->Anhalten();
        MsgBox(QStringLiteral("Innen"));
        EXPECT_TRUE(dialoge->meldungen.isEmpty());
        innerer->Zeigen();
        innerer.reset();
        MsgBox(QStringLiteral("Danach"));
        äußerer.reset();
        MsgBox(QStringLiteral("Zuletzt"));

        EXPECT_EQ(dialoge->texte(), QStringList({"Innen", "Danach", "Zuletzt"}));
    }
}

TEST_F(Grunddienste, a_fixed_clock_gives_now_and_today)
{
    Zeitdienst::JetztSetzen(QDateTime(QDate(2026, 5, 17), QTime(7, 30, 0)));

    // As the wall clock shows it, in the form of a stored date.
    EXPECT_EQ(Zeitdienst::Jetzt(), QDateTime(QDate(2026, 5, 17), QTime(7, 30, 0), Qt::UTC));
    EXPECT_EQ(Zeitdienst::Heute(), QDate(2026, 5, 17));
}

// A copy replaces what it is copied onto, but a file copied onto itself (under another spelling
// of its path) stays whole.
TEST_F(Grunddienste, a_copy_replaces_its_target_and_leaves_a_file_copied_onto_itself_whole)
{
    const QByteArray inhalt = QByteArray("Inhalt").repeated(300000);
    DateiSchreiben(Datei("Quelle.dat"), inhalt);
    DateiSchreiben(Datei("Ziel.dat"), "alter, längerer Inhalt, der ganz ersetzt wird");

    DateiKopieren(Datei("Quelle.dat"), Datei("Ziel.dat"));

    EXPECT_EQ(Dateiinhalt(Datei("Ziel.dat")), inhalt);
    EXPECT_EQ(FehlerBei([&] { DateiKopieren(Datei("Quelle.dat"), Datei("./Quelle.dat")); }),
              Fehlernummer::PfadDateizugriffsfehler);
    EXPECT_EQ(Dateiinhalt(Datei("Quelle.dat")), inhalt);
}

TEST_F(Grunddienste, test_points_reach_the_installed_handler_only)
{
    Eingriff(QStringLiteral("Stelle"), QStringLiteral("ohne Handler"));
    QStringList gesehen;
    Testeingriffe::Setzen([&](const QString& stelle, const QString& detail) {
        gesehen.append(stelle + ": " + detail);
        if (detail == QStringLiteral("brechen"))
            throw Fehler(Fehlernummer::DatenträgerVoll, QStringLiteral("Datenträger voll"));
    });

    Eingriff(QStringLiteral("Stelle"), QStringLiteral("/tmp/neu"));
    EXPECT_EQ(FehlerBei([] { Eingriff(QStringLiteral("Stelle"), QStringLiteral("brechen")); }), 61);
    const Testeingriffe::Handler vorher = Testeingriffe::Setzen({});
    Eingriff(QStringLiteral("Stelle"), QStringLiteral("danach"));

    EXPECT_TRUE(vorher);
    EXPECT_EQ(gesehen, QStringList({"Stelle: /tmp/neu", "Stelle: brechen"}));
}

} // namespace
