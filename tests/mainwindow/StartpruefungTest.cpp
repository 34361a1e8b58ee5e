#include "Abbruch.h"
#include "Datenbank.h"
#include "Datenbankdatei.h"
#include "Datenbankhilfen.h"
#include "Installation.h"
#include "Kleindatentraeger.h"
#include "Programmordner.h"
#include "Startaufrufe.h"
#include "Starttestumgebung.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

// RV 1/2 with club 100 and club 1 of `züchter` fanciers, ten pigeons each: a database that a
// later start finds.
void VereinigungFüllen(const QString& datei, int züchter)
{
    Datenbankverbindung db(datei);
    Transaktion transaktion(db);
    db.Ausführen("INSERT INTO RV (KVNr,RVNr,Name) VALUES (1,2,'RV Rhein')");
    db.Ausführen("INSERT INTO Vereine (VNr,Name) VALUES (100,'Fremde')");
    db.Ausführen("INSERT INTO Vereine (VNr,Name) VALUES (1,'Eins')");
    for (int z = 1; z <= züchter; ++z) {
        db.Ausführen("INSERT INTO Züchter (KV,RV,VNr,ZNr,Name) VALUES (1,2,1,?,?)",
                     {z, QStringLiteral("Züchter %1").arg(z)});
        const qint64 id = db.LetzteEingefügteID();
        for (int t = 1; t <= 10; ++t)
            db.Ausführen("INSERT INTO Tauben (ZüchterID,Land,Jahrgang,Verband,LfdNr) "
                         "VALUES (?,'DV',24,601,?)",
                         {id, z * 100 + t});
    }
    transaktion.Bestätigen();
}

// Notes the database file's bytes whenever a message comes up.
class Merkdialoge : public SkriptDialogdienst
{
public:
    explicit Merkdialoge(QString datei) : m_datei(std::move(datei)) {}
    int MsgBox(const QString& text, int stil, const QString& titel) override
    {
        beiMeldung.append(Dateiinhalt(m_datei));
        return SkriptDialogdienst::MsgBox(text, stil, titel);
    }
    QList<QByteArray> beiMeldung;

private:
    QString m_datei;
};

// The restore question with the damage, `schaden` a pattern.
QRegularExpression Beschädigt(const QString& schaden)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(
        QRegularExpression::escape("Die Datenbank ist wahrscheinlich beschädigt.\n") + schaden +
        QRegularExpression::escape(
            "\nWollen Sie die Daten der letzten Datensicherung zurückholen?")));
}

// The start-up with files beside "Stamm.mdb", which holds 60 fanciers; another database of
// the program ("Anderer/Stamm.mdb") holds 250.
class Begleitdateien : public Starttestumgebung
{
protected:
    void SetUp() override
    {
        Starttestumgebung::SetUp();
        merk = std::make_shared<Merkdialoge>(Datenbankdatei());
        dialoge = merk;
        DialogdienstSetzen(dialoge);
        VereinigungFüllen(Datenbankdatei(), 60);
        ini.StringValue("Reise", "Richtung", "S");
        ASSERT_TRUE(QDir().mkpath(Datei("Anderer")));
        Installation::DatenbankAnlegen(anderer());
        VereinigungFüllen(anderer(), 250);
    }

    QString anderer() const { return Datei("Anderer/Stamm.mdb"); }

    // A run on the other database killed in the middle of changes to many of its rows.
    void andererAbgebrochen(Abbruchweise weise)
    {
        AbgebrochenSchreiben(anderer(), weise,
                             {"UPDATE Züchter SET Name=Name || ' geändert'",
                              "DELETE FROM Tauben WHERE LfdNr % 3 = 0"});
    }

    // Copies what the kill left beside the other database beside "Stamm.mdb"; returns the
    // bytes by ending.
    QMap<QString, QByteArray> danebenlegen(const QStringList& endungen)
    {
        QMap<QString, QByteArray> inhalt;
        for (const QString& endung : endungen) {
            inhalt[endung] = Dateiinhalt(anderer() + endung);
            EXPECT_FALSE(inhalt[endung].isEmpty()) << endung.toStdString();
            DateiSchreiben(Datenbankdatei() + endung, inhalt[endung]);
        }
        return inhalt;
    }

    // Whether "Stamm.mdb" opens damaged with what lies beside it: a copy checked elsewhere.
    bool mitBegleiternBeschädigt()
    {
        const QString probe = Datei("Probe.mdb");
        Datenbankdatei::Kopieren(Datenbankdatei(), probe);
        const bool beschädigt = !Datenbankdatei::Intakt(probe);
        for (const QString& datei : Datenbankdatei::Begleitdateien(probe) + QStringList{probe})
            QFile::remove(datei);
        return beschädigt;
    }

    // Everything in the program folder but the running program's lock.
    QStringList ordnerinhalt() const
    {
        QStringList namen = QDir(Programmordner::Pfad()).entryList(QDir::Files, QDir::Name);
        namen.removeIf([](const QString& name) { return name.endsWith(".lock"); });
        return namen;
    }

    std::shared_ptr<Merkdialoge> merk;
};

struct FremdFall
{
    const char* name;
    Abbruchweise weise;
    QStringList endungen;
    const char* was;
};

class FremdeBegleitdateien : public Begleitdateien, public ::testing::WithParamInterface<FremdFall>
{
};

// A copy of "Stamm.mdb" brought into a folder where a crashed run of another database left its
// journal or log: they go aside, the file is used as it was, and the clerk is told.
TEST_P(FremdeBegleitdateien, are_put_aside_and_the_database_stays_as_it_was)
{
    const FremdFall& fall = GetParam();
    andererAbgebrochen(fall.weise);
    const QMap<QString, QByteArray> begleiter = danebenlegen(fall.endungen);
    ASSERT_TRUE(mitBegleiternBeschädigt());
    const QByteArray vorher = Dateiinhalt(Datenbankdatei());
    IntroErwarten();

    ASSERT_TRUE(Starten());

    QStringList fremd;
    for (const QString& endung : fall.endungen)
        fremd.append("Stamm.mdb" + endung + ".fremd");
    EXPECT_EQ(dialoge->texte(),
              QStringList{QStringLiteral(
                              "Neben der Datenbank \"%1\" lag %2, das nicht zu ihr gehört: Mit ihm "
                              "war die Datenbank fehlerhaft, ohne es ist sie in Ordnung.\nDas "
                              "Programm hat es nicht übernommen und die Datenbank so gelassen, wie "
                              "sie war. Nach dieser Meldung liegt es als %3 im selben Ordner.")
                              .arg(Datenbankdatei(), QString::fromUtf8(fall.was),
                                   fremd.size() == 1 ? fremd[0] : fremd.join(" und "))});
    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_EQ(dialoge->meldungen[0].stil, vbOKOnly | vbExclamation);
    // The file the clerk goes on with, byte for byte as it was.
    EXPECT_EQ(merk->beiMeldung, QList<QByteArray>{vorher});
    for (const QString& endung : fall.endungen)
        EXPECT_EQ(Dateiinhalt(Datenbankdatei() + endung + ".fremd"), begleiter[endung]);
    ASSERT_TRUE(Datenbank);
    EXPECT_EQ(Anzahl(*Datenbank, "Züchter"), 60);
    EXPECT_EQ(Anzahl(*Datenbank, "Tauben"), 600);
    Datenbank.reset();
    QStringList erwartet = QStringList{"Brevolux.ini", "Stamm.mdb", "Versionen.ini"} + fremd;
    erwartet.sort();
    EXPECT_EQ(ordnerinhalt(), erwartet);
}

INSTANTIATE_TEST_SUITE_P(Programmstart, FremdeBegleitdateien,
                         ::testing::Values(FremdFall{"journal",
                                                     Abbruchweise::Journal,
                                                     {"-journal"},
                                                     "ein Journal (Stamm.mdb-journal)"},
                                           FremdFall{
                                               "log",
                                               Abbruchweise::Programm,
                                               {"-wal", "-shm"},
                                               "ein Protokoll (Stamm.mdb-wal und Stamm.mdb-shm)"},
                                           FremdFall{"log_without_its_index",
                                                     Abbruchweise::Programm,
                                                     {"-wal"},
                                                     "ein Protokoll (Stamm.mdb-wal)"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A run of the program killed while it had the database open leaves its last commits in the
// log beside it: the next start takes them in without a word, as every start always did.
TEST_F(Begleitdateien, the_programs_own_log_after_a_kill_is_taken_in_without_a_word)
{
    AbgebrochenSchreiben(Datenbankdatei(), Abbruchweise::Programm,
                         {"INSERT INTO Züchter (KV,RV,VNr,ZNr,Name) VALUES (1,2,1,61,'Neu')",
                          "DELETE FROM Tauben WHERE LfdNr % 2 = 0"});
    ASSERT_TRUE(QFile::exists(Datenbankdatei() + "-wal"));
    // What its log makes of the file: a copy of both opened and closed elsewhere.
    const QString probe = Datei("Anderer/Probe.mdb");
    Datenbankdatei::Kopieren(Datenbankdatei(), probe);
    {
        Datenbankverbindung(probe).Einzelwert("SELECT count(*) FROM Züchter");
    }
    const QByteArray erwartet = Dateiinhalt(probe);
    QByteArray beimIntro;
    führer.Erwarten("frmintro", [&](QWidget*) { beimIntro = Dateiinhalt(Datenbankdatei()); });

    ASSERT_TRUE(Starten());

    EXPECT_EQ(dialoge->texte(), QStringList());
    EXPECT_EQ(beimIntro, erwartet);
    ASSERT_TRUE(Datenbank);
    EXPECT_EQ(Anzahl(*Datenbank, "Züchter"), 61);
    EXPECT_EQ(Anzahl(*Datenbank, "Tauben"), 300);
    Datenbank.reset();
    EXPECT_EQ(ordnerinhalt(), QStringList({"Brevolux.ini", "Stamm.mdb", "Versionen.ini"}));
}

// --- a damaged file ---

struct SchadenFall
{
    const char* name;
    // Damages the file; returns the damage as the clerk reads it, a pattern.
    std::function<QString(const QString& datei)> beschädigen;
};

class BeschädigteStammdatenbank : public Begleitdateien,
                                  public ::testing::WithParamInterface<SchadenFall>
{
};

// Opening reads only the table definitions, so a damaged page used to show only when a query
// tripped over it: the check at start finds it first, names it, and offers the restore.
TEST_P(BeschädigteStammdatenbank, is_found_at_start_and_offered_the_restore)
{
    const QString schaden = GetParam().beschädigen(Datenbankdatei());
    const QByteArray vorher = Dateiinhalt(Datenbankdatei());
    dialoge->Antworten({vbNo});

    EXPECT_FALSE(Starten());

    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_TRUE(Beschädigt(schaden).match(dialoge->meldungen[0].text).hasMatch())
        << dialoge->meldungen[0].text.toStdString();
    EXPECT_EQ(dialoge->meldungen[0].stil, vbYesNo | vbCritical);
    EXPECT_EQ(Dateiinhalt(Datenbankdatei()), vorher);
    EXPECT_EQ(ordnerinhalt(), QStringList({"Brevolux.ini", "Stamm.mdb", "Versionen.ini"}));
    EXPECT_FALSE(Datenbank);
    // Ended before the intro: the next start repairs the file first.
    EXPECT_EQ(ini.StringValue("Brevolux", "Started"), "False");
}

QString Seitenmuster(const QString& datei, qint64 seite)
{
    return QRegularExpression::escape(
               QStringLiteral("In der Datenbank \"%1\" ").arg(QDir::toNativeSeparators(datei))) +
           QStringLiteral("(ist eine|sind \\d+) von \\d+ Seiten zerstört \\(Seite ([\\d, "
                          "und]* )?%1( [\\d, und]*)?\\)\\.")
               .arg(seite);
}

INSTANTIATE_TEST_SUITE_P(
    Programmstart, BeschädigteStammdatenbank,
    ::testing::Values(
        SchadenFall{"flipped_bytes_in_a_data_page",
                    [](const QString& datei) {
                        return Seitenmuster(datei, TabellenseiteVerdrehen(datei, "Züchter"));
                    }},
        SchadenFall{"a_zeroed_page_in_the_middle",
                    [](const QString& datei) {
                        QByteArray inhalt = Dateiinhalt(datei);
                        const qint64 seite = inhalt.size() / 4096 / 2;
                        inhalt.replace((seite - 1) * 4096, 4096, QByteArray(4096, '\0'));
                        DateiSchreiben(datei, inhalt);
                        return Seitenmuster(datei, seite);
                    }},
        SchadenFall{"cut_to_an_odd_length",
                    [](const QString& datei) {
                        const QByteArray inhalt = Dateiinhalt(datei);
                        const qint64 länge = inhalt.size() - 3 * 4096 + 1001;
                        DateiSchreiben(datei, inhalt.left(länge));
                        return QRegularExpression::escape(
                            QStringLiteral("Die Datei \"%1\" ist nur %2 Bytes lang, die "
                                           "Datenbank darin braucht aber %3 Bytes: Die Datei "
                                           "wurde abgeschnitten.")
                                .arg(QDir::toNativeSeparators(datei))
                                .arg(länge)
                                .arg(inhalt.size()));
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// A foreign journal beside a file that is damaged in itself: the damage is reported with what
// lies beside the file, and both stay as they lay, so that the next start, which repairs first
// after a start that broke off, finds them and says the same before the repair.
TEST_F(Begleitdateien, a_foreign_journal_beside_a_damaged_file_stays_and_the_damage_is_reported)
{
    andererAbgebrochen(Abbruchweise::Journal);
    const qint64 seite = TabellenseiteVerdrehen(Datenbankdatei(), "Züchter");
    const QMap<QString, QByteArray> begleiter = danebenlegen({"-journal"});
    const QByteArray vorher = Dateiinhalt(Datenbankdatei());

    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        dialoge->meldungen.clear();
        dialoge->Antworten({vbNo});

        EXPECT_FALSE(Starten());

        ASSERT_EQ(dialoge->meldungen.size(), 1);
        const QString text = dialoge->meldungen[0].text;
        EXPECT_TRUE(Beschädigt(Seitenmuster(Datenbankdatei(), seite) +
                               QRegularExpression::escape(
                                   "\nNeben ihr liegt ein Journal (Stamm.mdb-journal). Das "
                                   "Programm hat beide so gelassen, wie sie waren."))
                        .match(text)
                        .hasMatch())
            << text.toStdString();
        EXPECT_EQ(Dateiinhalt(Datenbankdatei()), vorher);
        EXPECT_EQ(Dateiinhalt(Datenbankdatei() + "-journal"), begleiter["-journal"]);
        EXPECT_EQ(ordnerinhalt(), QStringList({"Brevolux.ini", "Stamm.mdb", "Stamm.mdb-journal"}));
        EXPECT_EQ(ini.StringValue("Brevolux", "Started"), "False");
        EXPECT_EQ(protokoll(), QStringList());
        Neustart();
    }
}

// The restore after that question: the start goes on with the restored file and does not take
// its own interruption for a start that broke off, which would repair the restored file.
TEST_F(Begleitdateien, after_a_restore_for_a_damaged_file_the_start_goes_on_without_a_repair)
{
    andererAbgebrochen(Abbruchweise::Journal);
    TabellenseiteVerdrehen(Datenbankdatei(), "Züchter");
    danebenlegen({"-journal"});
    Startaufruf.MDBExport = [this] {
        protokoll().append("MDBExport");
        QFile::remove(Datenbankdatei());
        Installation::DatenbankAnlegen(Datenbankdatei());
        VereinigungFüllen(Datenbankdatei(), 7);
        return true;
    };
    dialoge->Antworten({vbYes});
    IntroErwarten();

    ASSERT_TRUE(Starten());

    EXPECT_EQ(protokoll(), QStringList({"MDBExport", "DatenbankKonvertieren"}));
    ASSERT_TRUE(Datenbank);
    EXPECT_EQ(Anzahl(*Datenbank, "Züchter"), 7);
}

// No room for the copies the check needs: the start stops with the full-disk message before it
// has changed anything.
TEST_F(Begleitdateien, no_room_for_the_copies_stops_the_start_before_anything_changes)
{
    const QString voll = Datei("Voll");
    Kleindatenträger platte(voll, 2 * 1024 * 1024);
    ASSERT_EQ(platte.Fehler(), QString());
    for (const QString name : {"Stamm.mdb", "Brevolux.ini"})
        ASSERT_TRUE(QFile::copy(Datei(name), voll + "/" + name));
    AbgebrochenSchreiben(voll + "/Stamm.mdb", Abbruchweise::Programm,
                         {"DELETE FROM Tauben WHERE LfdNr % 2 = 0"});
    QMap<QString, QByteArray> vorher;
    for (const QString& name : QDir(voll).entryList({"Stamm.mdb*"}, QDir::Files))
        vorher[name] = Dateiinhalt(voll + "/" + name);
    ASSERT_EQ(vorher.keys(), QStringList({"Stamm.mdb", "Stamm.mdb-shm", "Stamm.mdb-wal"}));
    platte.Füllen(16 * 1024);
    ASSERT_LT(platte.Frei(), vorher["Stamm.mdb"].size());
    Programmordner::Setzen(voll);

    EXPECT_FALSE(Starten());

    EXPECT_EQ(dialoge->texte(),
              QStringList{QStringLiteral("Fehler 61 ist beim Programmstart aufgetreten!\n"
                                         "Datenträger voll: Im Ordner \"%1\" ist kein Platz mehr "
                                         "frei. Die Datenbank und die Dateien neben ihr sind "
                                         "unverändert.")
                              .arg(voll)});
    EXPECT_FALSE(Datenbank);
    EXPECT_EQ(ordnerinhalt(), QStringList({"Brevolux.ini", "Füllung", "Stamm.mdb", "Stamm.mdb-shm",
                                           "Stamm.mdb-wal"}));
    for (const QString& name : vorher.keys())
        EXPECT_EQ(Dateiinhalt(voll + "/" + name), vorher[name]) << name.toStdString();
}

} // namespace
