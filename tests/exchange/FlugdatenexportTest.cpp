/*
 * Runs ExportW against a freshly filled test database and compares what it leaves behind: W files
 * byte for byte, names of the S and T files, dialogs, messages, progress and the stored weather.
 * The fixture's SetUp fixes the clock and builds the races, fanciers, pigeons and stakes the
 * expected files depend on. A test queues its answers first, since windows, questions and save
 * dialogs open while ExportW is still running, then calls it and reads the records of `dialoge`,
 * `führer` and `hauptfenster`. Queued save paths are handed out in order, so they must follow the
 * export: own association first, then the guests. A table of cases covers the ends before the
 * first file is written.
 */
#include "Flugdatenexport.h"

#include "Austauschverband.h"
#include "Datenbank.h"
#include "Datenbankhilfen.h"
#include "Dialogfuehrer.h"
#include "Globale.h"
#include "Programm.h"
#include "Uebergabedatei.h"
#include "Wetterfeld.h"
#include "Zeitdienst.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

// The flight-data export: whole files against files written by hand, and every way it ends.

namespace {

// Key of the race manager row and also the text that closes the first record of a W file, so the
// hand-written files depend on it.
const QString Flugleiter = QStringLiteral("012-2023");
const QString LetzterFlug = QStringLiteral("Ist der ausgewählte Flug der letzte Flug?");
const QString Reisejahr =
    QStringLiteral("Bitte aktualisieren Sie die angelegten Flüge, das Auflassdatum stimmt nicht "
                   "mit dem aktuellen Jahr überein!");

// Month comes before day and the year is always 2026: Um(5, 9, 7, 30) is 9 May 2026, 07:30. UTC
// keeps the times independent of the time zone of the machine running the tests.
QDateTime Um(int monat, int tag, int stunde = 0, int minute = 0, int sekunde = 0)
{
    return QDateTime(QDate(2026, monat, tag), QTime(stunde, minute, sekunde), Qt::UTC);
}

// What the message window is confirmed with.
struct Mitteilung
{
    QString wetterA;
    QString wetterH;
    QString reklamation;
    QString text;
};

// Covers an umlaut, a line break inside the message and an empty second weather text. The
// hand-written files of race 1 contain these texts, and OhneMitteilung searches for the first of
// them.
const Mitteilung Mitteilung1{QStringLiteral("sonnig, 18 Grad"), QString(),
                             QStringLiteral("Mo 25.05. 12 Uhr"),
                             QStringLiteral("Gruß an alle\nBis bald")};

// The association 12/03 with two own clubs and guests of the associations 7/5 and 9/1. Race 1
// (Reims) and race 2 (Mühlhausen) are the races of the files written by hand; races 5 and 6
// hold three and four fanciers without pigeons, race 8 none.
class Flugdatenexporttest : public Austauschtest
{
public:
    // The rows here and the files under tests/data/austausch belong together: a changed
    // coordinate, number or time has to be changed in both.
    void SetUp() override
    {
        Austauschtest::SetUp();
        // The release-year check compares the schedule with this clock, so the races below have to
        // lie in 2026. The same day, 20 May 2026, stands in the version line built by VonHand and
        // in the guests-only test.
        Zeitdienst::JetztSetzen(Um(5, 20, 10));
        ProgrammIni.File(Pfad(QStringLiteral("Brevolux.ini")));
        ProgrammIni.StringValue(QStringLiteral("Reise"), QStringLiteral("Richtung"),
                                QStringLiteral("SO"));
        // The current race is a global that survives from one test to the next; resetting it lets
        // a test prove that the export set it.
        AktFlugnummer = 0;
        Testverband v(*Datenbank);
        v.Einfügen("Flugleiter", {{"Nummer", Flugleiter}, {"FLName", "Lehmann"}});
        // Club 2 is stored before club 1, and further down stake 3 before stake 1, so insertion
        // order and key order differ.
        v.Einfügen("Vereine", {{"VNr", 2}, {"Name", "Ost"}, {"Verband", 123}});
        v.Einfügen("Vereine", {{"VNr", 1}, {"Name", "Heimatliebe"}, {"Verband", 6013}});
        v.Verein(100, "Fremde");
        // VID ends up as the four digits in the file name: 17 gives _0017 and, for Mühlhausen, 987
        // gives _0987.
        const qint32 reims =
            v.Ort("Reims", 4021230, 49151230, {{"Platz", "Champagne"}, {"VID", 17}});
        const qint32 mühlhausen =
            v.Ort("Mühlhausen", 10283000, 51123400, {{"Platz", "Thüringen"}, {"VID", 987}});
        // The release date supplies the middle of the file name: 9 May 2026 lies in calendar week
        // 19, hence 1926 in W012031926_0017.D00. Races 2, 5 and 6 follow with 2026, 2126 and 2226.
        v.Flug(1, reims, Um(5, 9, 7, 30), {{"Art", 0}, {"Medaille", 2}});
        // Art decides the digit in the names of the association and pigeon files, not the race
        // number: 0 gives S1 and T1, 2 gives S3 and T3.
        v.Flug(2, mühlhausen, Um(5, 16, 6, 5), {{"Art", 2}, {"Medaille", QVariant()}});
        v.Flug(5, reims, Um(5, 23, 7), {{"Art", 0}});
        v.Flug(6, reims, Um(5, 30, 7), {{"Art", 0}});
        v.Flug(8, reims, Um(6, 6, 7), {{"Art", 0}});

        // Fanciers with this pair belong to the own association and go into W01203...; another
        // pair makes a guest, whose association gets a file of its own: 7 and 5 give W00705..., 9
        // and 1 give W00901...
        const Felder eigen{{"KV", 12}, {"RV", 3}};
        jörg = v.Züchter(1, 7, "Jörg Weiß",
                         eigen + Felder{{"Breite", 51012345},
                                        {"Länge", 7123456},
                                        {"Aktiv", 0},
                                        {"MGNummer", 42},
                                        {"Fernabschlag", true}});
        ost = v.Züchter(2, 3, "Ost-Züchter",
                        eigen + Felder{{"Breite", 49354321},
                                       {"Länge", 6543210},
                                       {"Aktiv", 9},
                                       {"MGNummer", QVariant()}});
        // A guest is listed under FremdVerein, not under the collecting club 100: the export names
        // this one "04 001 Janssen".
        janssen = v.Züchter(100, 1, "Janssen",
                            {{"KV", 7},
                             {"RV", 5},
                             {"FremdVerein", 4},
                             {"Breite", 52000000},
                             {"Länge", 5000000},
                             {"Aktiv", 1},
                             {"MGNummer", 123}});
        // A negative longitude, an empty Aktiv and no MGNummer at all, in the only fancier of the
        // third file.
        dubois = v.Züchter(100, 8, "Dubois",
                           {{"KV", 9},
                            {"RV", 1},
                            {"FremdVerein", 2},
                            {"Breite", 50000000},
                            {"Länge", -1123000},
                            {"Aktiv", QVariant()}});
        // Has no row in race 1 but is still written to its own file: the closing records there
        // begin with 101009000, which holds club 01 and fancier 009.
        abwesend =
            v.Züchter(1, 9, "Abwesend", eigen + Felder{{"Breite", 51000000}, {"Länge", 7000000}});
        // The guest counterpart of the absent fancier: same association and club as Janssen, in no
        // race, and missing from the guest file spelled out in the last test.
        v.Züchter(100, 2, "Fremd ohne Flug", {{"KV", 7}, {"RV", 5}, {"FremdVerein", 4}});

        // The last number is the count of pigeons entered and has to equal the TaubeImFlug rows of
        // this fancier and race, here 2 for the NL and the D pigeon. A difference makes the export
        // stop with an error and remove its files.
        v.ZüchterImFlug(1, jörg, 2);
        Felder geschlecht{{"Geschlecht", "W"}};
        const qint32 d =
            v.Taube(jörg, "D", 26, 1234, 78, {{"Geschlecht", "W"}, {"ERing", "0A1B2C3D4E"}});
        const qint32 nl = v.Taube(jörg, "NL", 25, 0, 1234567, {{"Geschlecht", "M"}});
        v.TaubeImFlug(1, jörg, nl, {{"Uhrnummer", 0}, {"Benennungen", 0}});
        // The pigeon with an arrival is entered after the one without, and only it carries marks
        // in the series and class fields.
        v.TaubeImFlug(1, jörg, d,
                      {{"Uhrnummer", 1},
                       {"Ankunft", Um(5, 9, 14, 5, 9)},
                       {"Benennungen", 129},
                       {"AktionSK", 3},
                       {"Klasse1", 1},
                       {"Sieg1", 1},
                       {"SerieA1", 3},
                       {"SerieB1", 12}});
        // The clock row belongs to Uhrnummer 1, the clock of the arrived pigeon.
        v.Einfügen("Uhren", {{"Flugnummer", 1},
                             {"ZüchterID", jörg},
                             {"Uhrnummer", 1},
                             {"Gestellt", Um(5, 8, 18, 30)},
                             {"Kontrolle", Um(5, 9, 20, 15, 10)},
                             {"Kontrollschlag",
                              QDateTime(QDate(1899, 12, 30), QTime(20, 15, 42), Qt::UTC)}});
        Geldsatz(1, jörg, 3, {{"K1", 5}, {"Toto", 12}});
        Geldsatz(1, jörg, 1, {});

        v.ZüchterImFlug(1, ost, 1);
        v.TaubeImFlug(1, ost, v.Taube(ost, "D ", 25, 77, 5));
        v.ZüchterImFlug(1, janssen, 1);
        v.TaubeImFlug(1, janssen, v.Taube(janssen, "B", 24, 0, 345678),
                      {{"Uhrnummer", 1}, {"Ankunft", Um(5, 9, 13)}});
        // In the race without a pigeon, but with a stake row: count 0 and no TaubeImFlug row
        // agree, so the export accepts it.
        v.ZüchterImFlug(1, dubois, 0);
        Geldsatz(1, dubois, 2, {});

        // Both fanciers of race 2 fly no pigeons, one own and one guest, so the race yields
        // exactly two W files.
        v.ZüchterImFlug(2, jörg, 0);
        v.ZüchterImFlug(2, janssen, 0);
        // Own fanciers only, so race 5 asks for a single save path. Race 6 adds Janssen and with
        // him a guest file.
        for (qint32 z : {jörg, ost, abwesend})
            v.ZüchterImFlug(5, z, 0);
        for (qint32 z : {jörg, ost, abwesend, janssen})
            v.ZüchterImFlug(6, z, 0);
    }

    // A stake row with all twenty amounts, 0 where `beträge` names none.
    static void Geldsatz(int flug, qint32 züchter, int spiel, const Felder& beträge)
    {
        Felder felder{{"Flugnummer", flug}, {"ZüchterID", züchter}, {"SpielNr", spiel}};
        for (const char* name : {"K1",    "K2",    "K3",    "K4",    "K5",     "K6",    "K7",
                                 "K8",    "K9",    "Poul1", "Poul2", "Poul3",  "Poul4", "Sieg1",
                                 "Sieg2", "Sieg3", "Sieg4", "Toto",  "SerieA", "SerieB"}) {
            QVariant wert = 0;
            // Looks up each column among the given amounts: {K1 5, Toto 12} stores 5 and 12 and
            // eighteen zeros. A name that is not in the list above is dropped silently, so a typo
            // shows up only as a 0 in the file.
            for (const auto& [feld, betrag] : beträge)
                if (feld == QLatin1String(name))
                    wert = betrag;
            felder.append({QString::fromLatin1(name), wert});
        }
        Testverband(*Datenbank).Einfügen("Geldsätze", felder);
    }

    // Answers of the next questions.
    void Antworten(std::initializer_list<int> antworten) { dialoge->Antworten(antworten); }

    // The race manager picked from the list.
    void FlugleiterWählen()
    {
        // Only queues the step; it runs when the export opens the window. Return confirms the
        // preselected entry and Space presses the focused button, so the keyboard path is tested
        // as well.
        führer.Erwarten(QStringLiteral("frmfleiter"), [](QWidget* w) {
            auto* liste = Steuerelement<QComboBox>(w, QStringLiteral("cmbfg"));
            EXPECT_EQ(liste->currentText(), QStringLiteral("012-2023 (Lehmann)"));
            QTest::keyClick(liste, Qt::Key_Return);
            QTest::keyClick(Steuerelement<QPushButton>(w, QStringLiteral("cmdOK")), Qt::Key_Space);
        });
    }

    // The message window confirmed with the texts, or cancelled after typing them.
    void Mitteilen(const Mitteilung& m, bool ok = true)
    {
        // `m` is captured by copy because the step runs long after this call has returned, when a
        // temporary such as the one in Mitteilen({}) no longer exists.
        führer.Erwarten(QStringLiteral("frmMsg"), [m, ok](QWidget* w) {
            Steuerelement<QLineEdit>(w, QStringLiteral("WetterA"))->setText(m.wetterA);
            Steuerelement<QLineEdit>(w, QStringLiteral("WetterH"))->setText(m.wetterH);
            Steuerelement<QLineEdit>(w, QStringLiteral("Reklamation"))->setText(m.reklamation);
            Steuerelement<QPlainTextEdit>(w, QStringLiteral("Mitteilung"))->setPlainText(m.text);
            Steuerelement<QPushButton>(w, ok ? QStringLiteral("cmdok")
                                             : QStringLiteral("cmdabbrechen"))
                ->click();
        });
    }

    // A path in the folder `unter` of the test's folder, queued for the next save dialog.
    QString Speichern(const QString& name, const QString& unter = QStringLiteral("aus"))
    {
        // The folder has to exist before the export opens the file, as creating a file does not
        // create its folder.
        QDir(ordner.path()).mkpath(unter);
        const QString pfad = QDir(Pfad(unter)).filePath(name);
        Wählen(pfad);
        return pfad;
    }

    // A file written by hand (tests/data/austausch/<name>) after the version line of the
    // export day.
    static QString VonHand(const QString& name)
    {
        // Latin-1 turns every byte into exactly one character, so the comparison stays exact for
        // umlauts and line ends and a failure is still readable. The version line is generated,
        // which keeps the stored files valid when the program version changes.
        return QString::fromLatin1(
            Übergabedatei::Versionszeile(Programm::Version, QDate(2026, 5, 20)) +
            Dateiinhalt(Testdaten(QStringLiteral("austausch/") + name)));
    }

    // A file's bytes one to one as characters, for a readable comparison.
    static QString Bytes(const QString& pfad) { return QString::fromLatin1(Dateiinhalt(pfad)); }

    // Race 1 run through to the message window, confirmed or cancelled; the own file's path.
    QString Flug1(bool ok = true)
    {
        // The order of the three paths is the order of the save dialogs: own file, association
        // 7/5, association 9/1. The guests' files are queued even when the message window is
        // cancelled, because that window comes after them.
        FlugleiterWählen();
        const QString eigen = Speichern(QStringLiteral("W012031926_0017.D00"));
        Speichern(QStringLiteral("W007051926_0017.D00"));
        Speichern(QStringLiteral("W009011926_0017.D00"));
        Mitteilen(Mitteilung1, ok);
        return eigen;
    }

    // The own file of race 1 without the weather and message records.
    static QString OhneMitteilung()
    {
        const QString vonHand = VonHand(QStringLiteral("flug1/W012031926_0017.D00"));
        // The weather record starts with 6, directly followed by the text of Mitteilung1. If that
        // text is not found, left(-1) returns the whole file and the comparison fails instead of
        // passing by accident.
        return vonHand.left(vonHand.indexOf(QStringLiteral("6sonnig")));
    }

    static QString Wetter()
    {
        return Datenbank->Einzelwert(QStringLiteral("SELECT Wetter FROM Flüge WHERE Nummer=1"))
            .toString();
    }

    Testhauptfenster hauptfenster;
    Dialogfuehrer führer;
    // Row keys handed out by the database in SetUp, for use in the queries of the tests.
    qint32 jörg = 0, ost = 0, janssen = 0, dubois = 0, abwesend = 0;
};

} // namespace

TEST_F(Flugdatenexporttest, race_1_gives_the_own_and_two_guest_files_as_written_by_hand)
{
    FlugleiterWählen();
    const QString eigen = Speichern(QStringLiteral("W012031926_0017.D00"));
    const QString gast1 = Speichern(QStringLiteral("W007051926_0017.D00"));
    // A different folder for the last file shows which of the chosen folders the S and T files
    // follow.
    const QString gast2 = Speichern(QStringLiteral("W009011926_0017.D00"), QStringLiteral("zwei"));
    Mitteilen(Mitteilung1);

    ExportW(*Datenbank, 1, false);

    EXPECT_EQ(führer.gesehen, QStringList({"frmfleiter", "frmMsg"}));
    EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->texte().join('\n').toStdString();
    EXPECT_EQ(AktFlugnummer, 1);
    ASSERT_EQ(dialoge->dateiwahlen.size(), 3);
    const QStringList namen{"W012031926_0017.D00", "W007051926_0017.D00", "W009011926_0017.D00"};
    for (int i = 0; i < 3; ++i) {
        const Dateiwahl& wahl = dialoge->dateiwahlen[i];
        EXPECT_TRUE(wahl.speichern);
        EXPECT_EQ(wahl.titel, QStringLiteral("Flugdaten speichern unter"));
        EXPECT_EQ(wahl.dateiname, namen[i]);
        EXPECT_EQ(wahl.filter, QStringLiteral("Flugdaten (w*.*) (w*.* W*.*)"));
    }
    // The second dialog opens in the folder chosen in the first.
    EXPECT_EQ(dialoge->dateiwahlen[1].ordner, Pfad(QStringLiteral("aus")));
    EXPECT_EQ(Bytes(eigen), VonHand(QStringLiteral("flug1/W012031926_0017.D00")));
    EXPECT_EQ(Bytes(gast1), VonHand(QStringLiteral("flug1/W007051926_0017.D00")));
    EXPECT_EQ(Bytes(gast2), VonHand(QStringLiteral("flug1/W009011926_0017.D00")));
    // The association and pigeon files go into the folder of the last W file, with the race's
    // prefix.
    EXPECT_EQ(QDir(Pfad(QStringLiteral("zwei"))).entryList(QDir::Files),
              QStringList({"S1_01203.D00", "T1_01203.D00", "W009011926_0017.D00"}));
    EXPECT_EQ(QDir(Pfad(QStringLiteral("aus"))).entryList(QDir::Files),
              QStringList({"W007051926_0017.D00", "W012031926_0017.D00"}));
    EXPECT_EQ(Wetter(), Wetterfeld::Bilden(Mitteilung1.wetterA, QString()));
    // Four fanciers; the association file's own progress follows.
    EXPECT_EQ(hauptfenster.lauftexte.value(0), QStringLiteral("Flugdaten werden exportiert...  "));
    // Four fanciers move the bar by 25 each, but the last one stops at 99; 100 appears only when
    // this part is finished.
    EXPECT_EQ(hauptfenster.läufe.mid(0, 6), QList<int>({0, 25, 50, 75, 99, 100}));
}

TEST_F(Flugdatenexporttest, another_race_as_the_last_one_has_no_schedule_records)
{
    FlugleiterWählen();
    // The question comes because the third argument below is true. Races 6 and 8 raise it even
    // with false, race 1 does not.
    dialoge->Antworten({vbYes});
    const QString eigen = Speichern(QStringLiteral("W012032026_0987.D00"));
    const QString gast = Speichern(QStringLiteral("W007052026_0987.D00"));
    Mitteilen({QString(), QString(), QString(), QStringLiteral("Danke")});

    ExportW(*Datenbank, 2, true);

    EXPECT_EQ(dialoge->texte(), QStringList{LetzterFlug});
    EXPECT_EQ(dialoge->meldungen[0].stil, vbYesNo);
    EXPECT_EQ(Bytes(eigen), VonHand(QStringLiteral("flug2/W012032026_0987.D00")));
    EXPECT_EQ(Bytes(gast), VonHand(QStringLiteral("flug2/W007052026_0987.D00")));
    // Race 2 is a young-bird race; the pigeon file holds the young birds only.
    const QDir aus(Pfad(QStringLiteral("aus")));
    EXPECT_TRUE(QFile::exists(aus.filePath("S3_01203.D00")));
    // Counts lines: of the four pigeons only Jörg's D pigeon carries the year 26 of this race. A
    // count of 1 also shows that this file has no version line.
    EXPECT_EQ(Dateiinhalt(aus.filePath("T3_01203.D00")).count("\r\n"), 1);
}

// An end before anything is written: the race, what is set up, the windows and texts shown.
struct Frühes
{
    // Becomes part of the test name, so it may hold only letters, digits and underscores and must
    // be unique in the table.
    const char* name;
    quint8 flug;
    // Runs after SetUp and directly before the export, to change rows and queue answers. The
    // helpers of the fixture are public because these functions are not members of it.
    std::function<void(Flugdatenexporttest&)> vorher;
    QStringList fenster;
    QStringList texte;
};

class FrühesEnde : public Flugdatenexporttest, public ::testing::WithParamInterface<Frühes>
{
};

const Frühes FrüheEnden[] = {
    {"a_race_of_last_year_in_the_schedule",
     5,
     [](Flugdatenexporttest&) {
         // The export is asked for race 5, whose own date is fine: one race of another year
         // anywhere in the schedule is enough to stop it.
         Testverband(*Datenbank).Flug(9, 1, QDateTime(QDate(2025, 9, 1), QTime(7, 0), Qt::UTC));
     },
     {},
     {Reisejahr}},
    {"a_race_without_release_date_in_the_schedule",
     5,
     [](Flugdatenexporttest&) {
         // A missing date counts as a wrong year and gives the same text, again for a race other
         // than the exported one.
         Datenbank->Ausführen("UPDATE Flüge SET Auflaß=NULL WHERE Nummer=8");
     },
     {},
     {Reisejahr}},
    {"the_race_manager_window_cancelled",
     5,
     [](Flugdatenexporttest& t) {
         t.führer.Erwarten("frmfleiter",
                           [](QWidget* w) { QTest::keyClick(w->focusWidget(), Qt::Key_Escape); });
     },
     {"frmfleiter"},
     {}},
    {"the_race_manager_window_closed",
     5,
     [](Flugdatenexporttest& t) {
         t.führer.Erwarten("frmfleiter", [](QWidget* w) { w->close(); });
     },
     {"frmfleiter"},
     {}},
    {"no_to_the_last_race_question",
     8,
     [](Flugdatenexporttest& t) {
         t.FlugleiterWählen();
         // Race 8 has no fanciers either, but No ends the export before that is noticed, so the
         // text about the empty race must not appear.
         t.Antworten({vbNo});
     },
     {"frmfleiter"},
     {LetzterFlug}},
    {"a_race_whose_site_vanished",
     8,
     [](Flugdatenexporttest& t) {
         // Points to a site that does not exist. The race is empty too, and only the site is
         // reported, which fixes the order of the two checks.
         Datenbank->Ausführen("UPDATE Flüge SET OrtID=999 WHERE Nummer=8");
         t.FlugleiterWählen();
         t.Antworten({vbYes});
     },
     {"frmfleiter"},
     {LetzterFlug, "Der Flug 8 hat keinen Auflaßort!"}},
    {"a_race_without_fanciers",
     8,
     [](Flugdatenexporttest& t) {
         t.FlugleiterWählen();
         t.Antworten({vbYes});
     },
     {"frmfleiter"},
     {LetzterFlug, "Flug 8 ist leer!"}},
};

TEST_P(FrühesEnde, writes_nothing)
{
    const Frühes& fall = GetParam();
    // A number no race has, so the check below can tell an untouched value from one the export has
    // set.
    AktFlugnummer = 3;
    fall.vorher(*this);

    ExportW(*Datenbank, fall.flug, false);

    EXPECT_EQ(führer.gesehen, fall.fenster);
    EXPECT_EQ(dialoge->texte(), fall.texte);
    EXPECT_TRUE(dialoge->dateiwahlen.isEmpty());
    // The race becomes current after the release-year check.
    EXPECT_EQ(AktFlugnummer, fall.fenster.isEmpty() ? 3 : fall.flug);
    // Every queued window step was used; a leftover one would mean that the export ended earlier
    // than the case claims.
    EXPECT_EQ(führer.offeneSchritte(), 0);
    EXPECT_TRUE(hauptfenster.läufe.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Flugdatenexport, FrühesEnde, ::testing::ValuesIn(FrüheEnden),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Flugdatenexporttest, three_fanciers_show_their_progress)
{
    FlugleiterWählen();
    Speichern(QStringLiteral("W012032126_0017.D00"));
    Mitteilen({});

    ExportW(*Datenbank, 5, false);

    // The steps are not even thirds: 34, 66 and 99 are expected exactly, and as with four fanciers
    // the last one stays below 100.
    EXPECT_EQ(hauptfenster.läufe.mid(0, 5), QList<int>({0, 34, 66, 99, 100}));
    EXPECT_EQ(dialoge->dateiwahlen[0].dateiname, QStringLiteral("W012032126_0017.D00"));
}

TEST_F(Flugdatenexporttest, a_cancelled_second_save_dialog_keeps_the_first_file_as_far_as_written)
{
    FlugleiterWählen();
    const QString eigen = Speichern(QStringLiteral("W012031926_0017.D00"));
    // An empty path is what a cancelled save dialog returns. It hits the file for association 7/5,
    // when the own fanciers have already been written.
    Wählen(QString());

    ExportW(*Datenbank, 1, false);

    EXPECT_EQ(dialoge->dateiwahlen.size(), 2);
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
    EXPECT_EQ(führer.gesehen, QStringList{"frmfleiter"});
    // The own fanciers' blocks, without the closing records.
    const QString vonHand = VonHand(QStringLiteral("flug1/W012031926_0017.D00"));
    // 101009000 begins the record of the absent fancier, the first of the closing records. They
    // are added only after the guests' files, so the own file ends right before it.
    EXPECT_EQ(Bytes(eigen), vonHand.left(vonHand.indexOf(QStringLiteral("101009000"))));
    EXPECT_EQ(QDir(Pfad(QStringLiteral("aus"))).entryList(QDir::Files),
              QStringList{"W012031926_0017.D00"});
    EXPECT_EQ(hauptfenster.läufe.last(), 100);
}

TEST_F(Flugdatenexporttest, a_pigeon_count_that_disagrees_in_the_second_group_removes_every_file)
{
    // Janssen has one pigeon in race 1, so 2 no longer matches. He is in the second file, which
    // means the own file already holds data when the error is found.
    Datenbank->Ausführen("UPDATE Züchterflugdaten SET TGesetzt=2 WHERE ZüchterID=?", {janssen});
    FlugleiterWählen();
    Speichern(QStringLiteral("W012031926_0017.D00"));
    Speichern(QStringLiteral("W007051926_0017.D00"));

    ExportW(*Datenbank, 1, false);

    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_EQ(dialoge->meldungen[0].text,
              QStringLiteral("Anzahl der gesetzten Tauben in den Züchterflugdaten (04 001 "
                             "Janssen)\r\nstimmen nicht mit den Taubenflugtauben des Züchters "
                             "überein!\r\nBitte ändern Sie die gesetzten Taubenzahl ab oder "
                             "fügen die Tauben von Hand ein."));
    EXPECT_EQ(dialoge->meldungen[0].stil, vbOKOnly | vbCritical);
    // The busy state has to be lifted before the message waits for the user.
    EXPECT_FALSE(dialoge->meldungen[0].beschäftigt);
    EXPECT_EQ(dialoge->dateiwahlen.size(), 2);
    EXPECT_EQ(führer.gesehen, QStringList{"frmfleiter"});
    // Unlike a cancelled dialog, which keeps the first file, this error also deletes the own file,
    // although its fanciers were in order.
    EXPECT_EQ(QDir(Pfad(QStringLiteral("aus"))).entryList(QDir::Files), QStringList());
    EXPECT_EQ(hauptfenster.läufe.last(), 100);
}

TEST_F(Flugdatenexporttest, a_cancelled_message_window_stores_the_weather_and_writes_no_more)
{
    const QString eigen = Flug1(false);

    ExportW(*Datenbank, 1, false);

    // The texts are typed before the window is cancelled, and the weather is saved all the same.
    // Cancelling only holds back the closing records and the S and T files.
    EXPECT_EQ(Wetter(), Wetterfeld::Bilden(Mitteilung1.wetterA, QString()));
    EXPECT_EQ(Bytes(eigen), OhneMitteilung());
    EXPECT_EQ(QDir(Pfad(QStringLiteral("aus"))).entryList({"S*", "T*"}), QStringList());
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

TEST_F(Flugdatenexporttest, a_failed_step_asks_yes_ends_the_export)
{
    // Makes updates of the race table fail, which hits the saving of the weather after the message
    // window. The three W files have been started by then.
    Störung(*Datenbank, QStringLiteral("UPDATE ON Flüge"));
    const QString eigen = Flug1();
    Antworten({vbYes});

    ExportW(*Datenbank, 1, false);

    ASSERT_EQ(dialoge->meldungen.size(), 1);
    const auto& frage = dialoge->meldungen[0];
    EXPECT_TRUE(frage.text.startsWith(
        QStringLiteral("Fehler 3000 ist in der Prozedur 'ExportF' aufgetreten!\n")));
    EXPECT_TRUE(frage.text.endsWith(QStringLiteral("\nWollen Sie den Vorgang abbrechen?")));
    // The second button is the default, so Return means No and the export goes on.
    EXPECT_EQ(frage.stil, vbYesNo | vbExclamation | vbDefaultButton2);
    EXPECT_FALSE(frage.beschäftigt);
    // The update failed, so the field keeps its initial content, which may be empty or 0.
    EXPECT_TRUE(Wetter().isEmpty() || Wetter() == QLatin1String("0"));
    // The files stay as written: no weather records, no association and pigeon files.
    EXPECT_EQ(Bytes(eigen), OhneMitteilung());
    EXPECT_EQ(QDir(Pfad(QStringLiteral("aus"))).entryList({"S*", "T*"}), QStringList());
}

TEST_F(Flugdatenexporttest, a_failed_step_asks_no_skips_it_and_goes_on)
{
    Störung(*Datenbank, QStringLiteral("UPDATE ON Flüge"));
    const QString eigen = Flug1();
    Antworten({vbNo});

    ExportW(*Datenbank, 1, false);

    ASSERT_EQ(dialoge->meldungen.size(), 1);
    // Only the update is skipped. The records still carry the weather, so they take it from the
    // window and not from the database.
    EXPECT_EQ(Bytes(eigen), VonHand(QStringLiteral("flug1/W012031926_0017.D00")));
    EXPECT_EQ(QDir(Pfad(QStringLiteral("aus"))).entryList({"S*", "T*"}),
              QStringList({"S1_01203.D00", "T1_01203.D00"}));
}

TEST_F(Flugdatenexporttest, a_race_of_guests_only_has_no_own_file_and_goes_on)
{
    FlugleiterWählen();
    Antworten({vbYes});
    // Leaves Janssen as the only fancier of race 6. Without own fanciers no dialog for an own file
    // appears, and the single queued path goes to the guest file.
    Datenbank->Ausführen("DELETE FROM Züchterflugdaten WHERE Flugnummer=6 AND ZüchterID<>?",
                         {janssen});
    const QString gast = Speichern(QStringLiteral("W007052226_0017.D00"));
    Mitteilen({QStringLiteral("Regen"), QString(), QString(), QString()});

    ExportW(*Datenbank, 6, false);

    EXPECT_EQ(dialoge->texte(), QStringList{LetzterFlug});
    // First record: 0, then 300526 and 0700 for the release on 30 May at 07:00, site and place
    // padded to 20 characters, latitude, longitude 4021230 filled to 04021230, and the race
    // manager. Second record: 1, club 04, fancier 001, the padded name, both coordinates, and
    // MGNummer 123 with leading zeros at the end. The weather appears twice, in the records
    // starting with 6 and with 9.
    EXPECT_EQ(Bytes(gast), QString::fromLatin1(
                               Übergabedatei::Versionszeile(Programm::Version, QDate(2026, 5, 20)) +
                               "030052607000000Reims               Champagne           "
                               "4915123004021230012-2023\r\n"
                               "104001000Janssen             5200000005000000100000123\r\n"
                               "6Regen\r\n90Regen\r\n"));
    // Both files are still written and carry the own association 12/03 in their names, though only
    // a guest took part.
    EXPECT_EQ(QDir(Pfad(QStringLiteral("aus"))).entryList({"S*", "T*"}),
              QStringList({"S1_01203.D00", "T1_01203.D00"}));
}
