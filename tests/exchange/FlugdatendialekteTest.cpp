/*
 * Runs every test here once for each of the three dialects of the flight-data import. A test
 * writes a small file from record lines, imports it through the dialect under test and compares
 * the messages shown and the rows stored with what it expects. Where the dialects part ways, the
 * expectation is chosen by the dialect's own flags or by its place in the list. The cases of a
 * table share one database and one dialog service, so each loop first removes the rows and
 * messages that the case before it left.
 */
#include "Flugdatenimportumgebung.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

// What the flight-data file W and the transfer files of remote and club striking share, each
// case in every dialect, and where the dialects differ.

INSTANTIATE_TEST_SUITE_P(Dialekte, Dialekttest,
                         testing::Values(&Wdialekt(), &Fernabschlagdialekt(),
                                         &Clubabschlagdialekt()),
                         Dialektname);

// Each case imports the same lines in whichever dialect is running and looks up the expectation by
// index, so a change to one reader shows up as a difference in its column alone.
TEST_P(Dialekttest, the_dialects_differ_in_header_order_blank_lines_clocks_and_the_next_race)
{
    // Record type 1, club 01, fancier 008, 000 pigeons set, a name filled up to 20 characters,
    // then latitude and longitude with eight digits each.
    const QByteArray anna = "101008000Anna                "
                            "51000000"
                            "07000000";
    // The clock digit 0 marks the pigeon as not clocked, so its arrival of zeros is not examined
    // and the case yields no message about it.
    const QByteArray annasTaube = Taube("01008", "  260001  12", "m", '0', "0000000000");
    // The dialects are told apart by address, which works because the suite is instantiated with
    // the addresses of the same objects. Any dialect other than the first two lands in column 2.
    const int index = dialekt == &Wdialekt() ? 0 : dialekt == &Fernabschlagdialekt() ? 1 : 2;
    struct Fall
    {
        const char* name;
        QList<QByteArray> zeilen;
        QString abfrage;
        std::array<QStringList, 3> erwartet; // W, remote striking, club striking
    };
    // The text that only the W reader shows in the first case: the stored release is 09.05 07:30,
    // while the header of that case carries 10.05 06:45.
    const QString frage = QStringLiteral(
        "Auflaßdaten stimmen nicht mit denen aus dem Reiseplan überein!\r\nReiseplan: 09.05 "
        "07:30\r\nDatei: 10.05 06:45\r\nWollen Sie die Daten aus der Datei übernehmen?");
    const QString auflaß = QStringLiteral("2026-05-09 07:30:00");
    // Each expectation lists the messages first and the rows of the query after them. An empty
    // list therefore means neither a message nor a row, as for the empty file in club striking,
    // and a single "8" means that the pigeon of fancier 8 was stored without a word.
    const QList<Fall> fälle{
        {"a header read or passed over",
         {Version, "010052606450000", Jörg, Uhr1},
         "SELECT Auflaß FROM Flüge",
         {QStringList{frage, auflaß}, {auflaß}, {auflaß}}},
        {"blank and star lines",
         {Version, Kopf, Jörg, "", "*Kommentar", "   ", anna, annasTaube},
         "SELECT ZNr FROM Züchter, Taubenflugdaten WHERE ID=ZüchterID",
         {QStringList{Reihenfolge, "8"}, {"8"}, {"8"}}},
        {"9 at the top",
         {Version, Kopf, "9xyz", anna, annasTaube},
         "SELECT ZNr FROM Züchter, Taubenflugdaten WHERE ID=ZüchterID",
         {QStringList{"8"}, {"8"}, {"8"}}},
        {"5 at the top",
         {Version, Kopf, Folgeflug, anna, annasTaube},
         "SELECT ZNr FROM Züchter, Taubenflugdaten WHERE ID=ZüchterID",
         {QStringList{"8"}, {Reihenfolge, "8"}, {Reihenfolge, "8"}}},
        {"clock digit 0",
         {Version, Kopf, Jörg, "201007008051830000905201542201510"},
         "SELECT Uhrnummer FROM Uhren",
         {QStringList{"0"}, {"3"}, {"3"}}},
        {"the next-race record",
         {Version, Kopf, Jörg, Folgeflug},
         "SELECT Nummer FROM Flugleiter",
         {QStringList{"012-2023"}, {}, {}}},
        // The W file's reader reads on after it and fails; a transfer file's block is empty.
        {"a file ending with its first fancier record",
         {Version, Kopf, Jörg},
         "SELECT TGesetzt FROM Züchterflugdaten",
         {QStringList{"Die Datei W012031926_0017.D00 ist unvollständig: sie endet in Zeile 3 mit "
                      "einem Züchtersatz, dem kein weiterer Satz folgt.\nDie Datenbank bleibt "
                      "unverändert."},
          {"2"},
          {"2"}}},
        {"an empty file",
         {},
         "SELECT * FROM Züchterflugdaten",
         {QStringList{"Übergabedatei ist leer!"}, {"Übergabedatei ist leer!"}, {}}},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // A later case must not find the entry, clock or race manager of an earlier one, since the
        // queries select without naming a case.
        for (const char* tabelle : {"Züchterflugdaten", "Uhren", "Flugleiter"})
            Datenbank->Ausführen(QStringLiteral("DELETE FROM ") + QString::fromUtf8(tabelle));
        dialoge->meldungen.clear();
        // The header is a 0 followed by day, month, year and time, so "01" picks the one dated
        // 10.05. Only a dialect that checks the header asks about it; an answer queued for the
        // others would stay behind for a later question. value(1) gives an empty line for the
        // empty file, where indexing would go out of range.
        if (dialekt->kopfPrüfen && fall.zeilen.value(1).startsWith("01"))
            dialoge->Antworten({vbNo});

        Import(fall.zeilen);

        // Messages and rows are compared as one list, so an unexpected message fails the case even
        // when the stored rows are right.
        EXPECT_EQ(dialoge->texte() + Abfrage(fall.abfrage), fall.erwartet[index]);
    }
}

// If CR and LF each end a line, both odd line ends leave empty lines between the records. These
// must vanish before the records are read, or they would stand between a fancier and his clock and
// pigeons.
TEST_P(Dialekttest, empty_lines_of_lf_cr_or_cr_cr_lf_line_ends_are_dropped)
{
    // One record of each kind, so that a line lost or doubled shows up in one of the counts. The
    // stake record is game 3 with the first amount 005, which gives the row 3|5 below.
    QList<QByteArray> zeilen{Version,
                             Kopf,
                             Jörg,
                             Uhr1,
                             Taube("01007", "  261234  78", "w", '1', "0905140509"),
                             Taube("01007", "  261235  78", "m", '0', "0000000000"),
                             "4010073005" + QByteArray(48, '0') + "012000000"};
    // Only a dialect that knows the next-race record gets one; elsewhere it would be out of order
    // and bring a message, as the case "5 at the top" shows.
    if (dialekt->folgeflugsatz)
        zeilen << Folgeflug;
    for (const QByteArray ende : {"\n\r", "\r\r\n"}) {
        SCOPED_TRACE(ende.toStdString());
        for (const char* tabelle :
             {"Züchterflugdaten", "Uhren", "Taubenflugdaten", "Geldsätze", "Flugleiter"})
            Datenbank->Ausführen(QStringLiteral("DELETE FROM ") + QString::fromUtf8(tabelle));
        dialoge->meldungen.clear();

        // The bytes are joined here because the line end itself is under test. The last record is
        // closed with it as well, so this file has no cut-off last line.
        EXPECT_TRUE(FlugdatenImportieren(
            *Datenbank, Datei(QStringLiteral("W012031926_0017.D00"), zeilen.join(ende) + ende),
            *dialekt));

        // The row counts alone would not notice a reader that complains about the empty lines and
        // then reads on.
        EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->texte().join('\n').toStdString();
        EXPECT_EQ(Abfrage("SELECT Count(*) FROM Taubenflugdaten"), QStringList{"2"});
        EXPECT_EQ(Abfrage("SELECT Count(*) FROM Uhren"), QStringList{"1"});
        EXPECT_EQ(Abfrage("SELECT SpielNr, K1 FROM Geldsätze"), QStringList{"3|5"});
        EXPECT_EQ(Abfrage("SELECT Nummer FROM Flugleiter"),
                  dialekt->folgeflugsatz ? QStringList{"012-2023"} : QStringList());
    }
}

// A last line without a line end may be a whole record from another program or the rest of a
// broken transfer. The test fixes where that border runs for each record type: a length that some
// form of the record has is read, anything shorter than every form refuses the whole file.
TEST_P(Dialekttest, a_last_line_without_line_end_is_cut_only_when_shorter_than_every_form)
{
    const QByteArray taube = Taube("01007", "  261234  78", "w", '0', "0000000000");
    const QString abgeschnitten = QStringLiteral("ist unvollständig: die letzte Zeile ist "
                                                 "abgeschnitten.");
    // A clock record made of its key alone counts as complete only in the dialects that also
    // replace the clock digit, that is in the transfer files.
    const bool fremd = dialekt->uhrDreiErsatz;
    struct Fall
    {
        const char* name;
        QByteArray letzte;
        QString grund; // "" when the file is read
    };
    // A pigeon record has its sex at place 19, its nominations up to 38, and its games up to 82.
    // An electronic ring of six characters brings it to 88 and one of ten to 92. So 86 characters
    // would leave a ring of four, which is no known form, and the message names 82 and 88 as the
    // neighbours.
    const QList<Fall> fälle{
        {"a whole pigeon", taube, ""},
        // The forms that the readers fill up, as another program writes them.
        {"a pigeon with an electronic ring of six", taube.left(88), ""},
        {"a pigeon without electronic ring", taube.left(82), ""},
        {"a pigeon ending after its nominations", taube.left(38), ""},
        {"a pigeon ending after its sex", taube.left(19), ""},
        {"a pigeon ending inside its electronic ring", taube.left(86),
         "hat in Zeile 5 die falsche Satzlänge: 86 statt 82 oder 88 Zeichen."},
        {"a pigeon cut before its sex", taube.left(15), abgeschnitten},
        {"a stake record of 40 characters", "4010071005" + QByteArray(30, '0'), ""},
        {"a clock record of its key alone", "201007", fremd ? "" : abgeschnitten},
        {"a fancier record cut in his key", "1010", abgeschnitten},
        {"a line of the closing message", "93Gut Flug!", ""},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Datenbank->Ausführen("DELETE FROM Züchterflugdaten");
        Datenbank->Ausführen("DELETE FROM Taubenflugdaten");
        // Taken after the deletions, so that a refused file is measured against exactly the state
        // it met.
        const QStringList vorher = ZeilenAbbild(*Datenbank);
        dialoge->meldungen.clear();

        const bool übernommen = FlugdatenImportieren(
            *Datenbank,
            Datei(QStringLiteral("W012031926_0017.D00"),
                  QList<QByteArray>{Version, Kopf, Jörg, Uhr1}.join("\r\n") + "\r\n" + fall.letzte),
            *dialekt);

        EXPECT_EQ(übernommen, fall.grund.isEmpty());
        if (fall.grund.isEmpty()) {
            // Pigeon records begin with 3, so only those cases may leave a pigeon row; the stake,
            // clock and closing lines are read without adding one.
            EXPECT_EQ(Anzahl(*Datenbank, "Taubenflugdaten"), fall.letzte.startsWith('3') ? 1 : 0);
        } else {
            EXPECT_EQ(dialoge->texte(), QStringList{"Die Datei W012031926_0017.D00 " + fall.grund +
                                                    "\nDie Datenbank bleibt unverändert."});
            EXPECT_EQ(ZeilenAbbild(*Datenbank), vorher);
        }
    }
}

// The fancier record is followed by a pigeon under the same key, which shows both what the record
// creates and whether the records that hang on it are taken or dropped.
TEST_P(Dialekttest, fancier_records_find_or_create_the_fancier)
{
    struct Fall
    {
        const char* name;
        QByteArray satz;
        QStringList texte;
        QString züchter; // VNr|ZNr|Name|Breite|Länge|MGNummer of the fancier created
        QString verein;  // the club created, if any
    };
    const QString null1 = QStringLiteral("Vereins- oder Züchternummer ist gleich Null !!!\r\n"
                                         "Züchter wird nicht übernommen!");
    // Coordinates lose their last digit when stored: 51012345 becomes 51012340 and 07123456
    // becomes 7123450, cut and not rounded. The byte \x81 is ü in the DOS code pages, so the name
    // arrives as Müller. A short record is filled with zeros, which makes the name twenty zeros
    // and both coordinates zero. With 60 minutes in the latitude, the longitude is stored as 0
    // too, although it is valid by itself.
    const QList<Fall> fälle{
        {"club 0", "100012003Null                5100000007000000101000000", {null1}, {}, {}},
        {"fancier 0", "102000003Null                5100000007000000101000000", {null1}, {}, {}},
        {"new fancier and club",
         "107012003M\x81ller Hans         5101234507123456101000123",
         {},
         "7|12|Müller Hans|51012340|7123450|123",
         "7|Verein 7"},
        {"blank name",
         "101012003                    5101234507123456101000000",
         {"Name für den Züchter 01012 fehlt!\r\nZüchter wird mit dem Namen 'Züchter01012' "
          "übernommen."},
         "1|12|Züchter01012|51012340|7123450|0",
         {}},
        {"short record",
         "101012003",
         {"Züchter 00000000000000000000\r\nLängenkoordinate ist gleich Null!",
          "Züchter 00000000000000000000\r\nBreitenkoordinate ist gleich Null!"},
         "1|12|00000000000000000000|0|0|0",
         {}},
        {"refused coordinates",
         "101012003Kurt                5160123407123456101000000",
         {"Züchter Kurt\r\nBreitenkoordinate ist falsch!\nEs dürfen nicht mehr als 59 "
          "Minuten sein!"},
         "1|12|Kurt|0|0|0",
         {}},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // Only Jörg and the clubs 1 and 100 remain, so the queries below, which leave these out,
        // return just what the current record created.
        Datenbank->Ausführen("DELETE FROM Züchter WHERE ID<>?", {jörg});
        Datenbank->Ausführen("DELETE FROM Vereine WHERE VNr NOT IN (1, 100)");
        dialoge->meldungen.clear();

        // mid(1, 5) is the key of club and fancier, for example 07012 from 107012003, so the
        // pigeon belongs to the fancier of the record before it. The import succeeds even when
        // that fancier is refused.
        EXPECT_TRUE(Import({Version, Kopf, fall.satz,
                            Taube(fall.satz.mid(1, 5), "  269999  12", "m", '0', "0000000000")}));

        EXPECT_EQ(dialoge->texte(), fall.texte);
        // The transfer files' short record has no membership number.
        QString züchter = fall.züchter;
        // The sixth field is exchanged for 0: "7|12|Müller Hans|51012340|7123450|123" is expected
        // as "7|12|Müller Hans|51012340|7123450|0". An empty expectation stays empty, since it
        // stands for no fancier at all.
        if (dialekt->züchterlänge < 54 && !züchter.isEmpty())
            züchter = züchter.section(u'|', 0, 4) + QStringLiteral("|0");
        EXPECT_EQ(Abfrage("SELECT VNr, ZNr, Name, Breite, Länge, MGNummer FROM Züchter WHERE "
                          "ID<>" +
                          QString::number(jörg)),
                  züchter.isEmpty() ? QStringList() : QStringList{züchter});
        EXPECT_EQ(Abfrage("SELECT VNr, Name FROM Vereine WHERE VNr NOT IN (1, 100)"),
                  fall.verein.isEmpty() ? QStringList() : QStringList{fall.verein});
        // A fancier refused for a zero number takes his pigeon with him; it must not end up with
        // anyone else.
        EXPECT_EQ(Anzahl(*Datenbank, "Tauben"), fall.züchter.isEmpty() ? 0 : 1);
        Datenbank->Ausführen("DELETE FROM Züchterflugdaten");
        Datenbank->Ausführen("DELETE FROM Tauben");
    }
    // A known fancier keeps his name and data.
    Import({Version, Kopf, "101007002Anders              0000000000000000101000000"});
    // The record calls him Anders and carries zeros for both coordinates, yet neither the name nor
    // the latitude is overwritten.
    EXPECT_EQ(Abfrage("SELECT Name, Breite FROM Züchter WHERE ID=" + QString::number(jörg)),
              QStringList{"Jörg Weiß|51012345"});
}

// The import goes on in all these cases: a faulty time is replaced and reported, and the clerk
// corrects it afterwards.
TEST_P(Dialekttest, clock_records_replace_faulty_times_with_the_release_day)
{
    struct Fall
    {
        const char* name;
        QByteArray satz;
        QString uhr; // Uhrnummer|Gestellt|Kontrolle|Kontrollschlag
        QString meldung;
        QString fernabschlag;
    };
    // After key and clock digit come the setting time with its date (10 places), the check date
    // (4), the check strike (6) and the check time (6), 33 in all, and the flag at 34. A bad check
    // date resets the strike as well, while a bad check hour resets only the check time and leaves
    // the strike at 20:15:42. The strike is a time without a day, stored on 1899-12-30. A record
    // without any times gets the defaults silently.
    const QList<Fall> fälle{
        {"no times",
         "2010072",
         "2|2026-05-09 00:00:00|2026-05-09 00:00:00|1899-12-30 00:00:00",
         {},
         "0"},
        {"check date 31.02.", "201007108051830003102201542201510",
         "1|2026-05-08 18:30:00|2026-05-09 00:00:00|1899-12-30 00:00:00",
         "Daten im Uhrensatz des Züchters 01007 sind nicht korrekt!\r\nStellzeit: 08.05 "
         "18:30:00\r\n"
         "Kontrollzeit: 31.02 20:15:10\r\nKontrollschlag: 20:15:42\r\nFehlerhafte Daten werden "
         "durch Auflaßdatum und 00:00:00 Uhr ersetzt!\r\nPrüfen Sie und evtl. korregieren Sie "
         "diese Daten nach der Übernahme.",
         "0"},
        {"check hour 25", "201007108051830000905201542251510",
         "1|2026-05-08 18:30:00|2026-05-09 00:00:00|1899-12-30 20:15:42",
         "Daten im Uhrensatz des Züchters 01007 sind nicht korrekt!\r\nStellzeit: 08.05 "
         "18:30:00\r\n"
         "Kontrollzeit: 09.05 25:15:10\r\nKontrollschlag: 20:15:42\r\nFehlerhafte Daten werden "
         "durch Auflaßdatum und 00:00:00 Uhr ersetzt!\r\nPrüfen Sie und evtl. korregieren Sie "
         "diese Daten nach der Übernahme.",
         "0"},
        {"flag at 34",
         Uhr1,
         "1|2026-05-08 18:30:00|2026-05-09 20:15:10|1899-12-30 20:15:42",
         {},
         "1"},
        {"33 characters keep the flag",
         Uhr1.left(33),
         "1|2026-05-08 18:30:00|2026-05-09 20:15:10|1899-12-30 20:15:42",
         {},
         "0"},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Datenbank->Ausführen("DELETE FROM Uhren");
        // Import can set this mark and a record without the flag leaves it alone, so a 1 from an
        // earlier case would hide what the current record does.
        Datenbank->Ausführen("UPDATE Züchter SET Fernabschlag=0");
        dialoge->meldungen.clear();

        EXPECT_TRUE(Import({Version, Kopf, Jörg, fall.satz}));

        EXPECT_EQ(dialoge->texte(),
                  fall.meldung.isEmpty() ? QStringList() : QStringList{fall.meldung});
        EXPECT_EQ(Abfrage("SELECT Uhrnummer, Gestellt, Kontrolle, Kontrollschlag FROM Uhren ORDER "
                          "BY Uhrnummer")
                      .value(0),
                  fall.uhr);
        // The transfer files mark every fancier as remote striking.
        EXPECT_EQ(
            Abfrage("SELECT Fernabschlag FROM Züchter"),
            QStringList{dialekt->fernabschlagSetzen ? QStringLiteral("1") : fall.fernabschlag});
    }
}

// The ring has 12 places: two for the country, two for the year, and eight that are either
// federation and number (four each) or one long number. The cases fix which marker leads to which
// reading.
TEST_P(Dialekttest, ring_markers_give_country_federation_and_running_number)
{
    struct Fall
    {
        QByteArray ring;
        QString taube; // Land|Jahrgang|Verband|LfdNr
    };
    // A blank, 0, D or X in the country places all mean D here. In "a 261 24 7 8" the federation
    // "1 24" closes up to 124, while in the number " 7 8" the blanks count as zeros and give 708.
    // For NL and B the eight places are one number and the federation is 0, so " 1 34567" reads
    // 1034567.
    const QList<Fall> fälle{
        {"  261234  78", "D|26|1234|78"},    {"D 261234 078", "D|26|1234|78"},
        {" 0261234 078", "D|26|1234|78"},    {"00261234 078", "D|26|1234|78"},
        {"D0261234 078", "D|26|1234|78"},    {" X261234 078", "D|26|1234|78"},
        {"X0261234 078", "D|26|1234|78"},    {"a 261 24 7 8", "A|26|124|708"},
        {"NL2601234567", "NL|26|0|1234567"}, {"B 26 1 34567", "B|26|0|1034567"},
    };
    QList<QByteArray> sätze;
    for (const Fall& fall : fälle) {
        // Several markers describe the same pigeon 26 1234 78. Without this deletion a marker read
        // wrongly would still find the row of the case before.
        Datenbank->Ausführen("DELETE FROM Tauben");
        Datenbank->Ausführen("DELETE FROM Züchterflugdaten");

        Block({Taube("01007", fall.ring, "w", '0', "0000000000")});

        EXPECT_EQ(Abfrage("SELECT Land, Jahrgang, Verband, LfdNr FROM Tauben"),
                  QStringList{fall.taube})
            << fall.ring.toStdString();
    }
}

// Four rings cover the four ways a record can meet the stored pigeons: owned by another fancier,
// known with Null values, known with values while the record has none, and not known at all.
TEST_P(Dialekttest, pigeons_are_created_moved_and_updated_by_their_ring)
{
    Testverband v(*Datenbank);
    const qint32 anna = v.Züchter(1, 8, QStringLiteral("Anna"), {{"KV", 12}, {"RV", 3}});
    const qint32 bekannt =
        v.Taube(anna, "D", 26, 1234, 78, {{"Geschlecht", "m"}, {"ERing", "1111111111"}});
    const qint32 ohneWerte =
        v.Taube(jörg, "D", 26, 1234, 79, {{"Geschlecht", QVariant()}, {"ERing", QVariant()}});
    const qint32 ringlos =
        v.Taube(jörg, "D", 26, 1234, 80, {{"Geschlecht", "w"}, {"ERing", "2222222222"}});
    // Anna's pigeon is already entered in the race, so the import meets an existing flight row and
    // not only an existing pigeon.
    v.ZüchterImFlug(1, anna, 1);
    v.TaubeImFlug(1, anna, bekannt);

    EXPECT_TRUE(
        Block({Taube("01007", "  261234  78", "w", '0', "0000000000"),
               Taube("01007", "  261234  79", "m", '0', "0000000000"),
               // 82 characters: no electronic ring.
               Taube("01007", "  261234  80", " ", '0', "0000000000", Ohne),
               Taube("01007", "  261234  81", "m", '0', "0000000000", Ohne + "          ")}));

    // Only the pigeon that changes hands is reported; the updates and the new pigeon pass without
    // a message.
    EXPECT_EQ(dialoge->texte(),
              QStringList{"Taube   261234  78w gehört bereits dem Züchter 01 008 Anna\r\nTaube "
                          "wird jetzt dem Züchter 01007 zugeordnet!"});
    // Ring 78 goes to Jörg with the sex and electronic ring of the file. Ring 79 keeps its Null
    // values although the record brings both. Ring 80 has its sex blanked but keeps 2222222222, as
    // 82 characters carry no electronic ring. Ring 81 is new, and its ten blanks are stored as
    // FFFFFFFFFF.
    EXPECT_EQ(Abfrage("SELECT ZüchterID, Geschlecht, ERing FROM Tauben ORDER BY LfdNr"),
              QStringList({QStringLiteral("%1|w|0A1B2C3D4E").arg(jörg),
                           QStringLiteral("%1|Null|Null").arg(jörg),
                           QStringLiteral("%1||2222222222").arg(jörg),
                           QStringLiteral("%1|m|FFFFFFFFFF").arg(jörg)}));
    // The flight row of the moved pigeon keeps its fancier.
    EXPECT_EQ(Abfrage("SELECT TaubenID, ZüchterID FROM Taubenflugdaten ORDER BY TaubenID").value(0),
              QStringLiteral("%1|%2").arg(bekannt).arg(anna));
    Q_UNUSED(ohneWerte)
    Q_UNUSED(ringlos)
}

// One pigeon is imported again and again with another clock digit or arrival, and the stored pair
// of clock and time shows which rule took hold.
TEST_P(Dialekttest, arrivals_are_checked_repaired_and_moved_out_of_the_night)
{
    // The night runs over midnight, from 21:00 to 05:00, so its start is later in the day than its
    // end.
    Datenbank->Ausführen("UPDATE RV SET NZeitvon='1899-12-30 21:00:00', "
                         "NZeitbis='1899-12-30 05:00:00'");
    // Clock 3 exists throughout the test, so the digit 7 has its target. Clock 2 is never stored,
    // which forces the fallback to clock 1.
    Datenbank->Ausführen("INSERT INTO Uhren (Flugnummer, ZüchterID, Uhrnummer, Gestellt, "
                         "Kontrolle, Kontrollschlag) VALUES (1, ?, 3, '2026-05-08 18:00:00', "
                         "'2026-05-09 20:00:00', '1899-12-30 20:00:00')",
                         {jörg});
    struct Fall
    {
        const char* name;
        char uhr;
        QByteArray ankunft;
        QString zeile; // Uhrnummer|Ankunft
        QString meldung;
    };
    // An arrival is day, month, hour, minute and second. With month 00 the day decides: 15 is not
    // before the release day 9 and stays in May, 05 is before it and moves to June. At 22:30 on
    // the 9th the arrival becomes 05:00 on the 10th, at 02:10 on the 10th it becomes 05:00 of the
    // same day, and 21:00:00 exactly is left as it is. An impossible date or time makes the pigeon
    // not clocked, with a message.
    const QList<Fall> fälle{
        {"not clocked", '0', "0905140509", "0|Null", {}},
        {"clocked", '1', "0905140509", "1|2026-05-09 14:05:09", {}},
        {"clock 7 is clock 3", '7', "0905140509", "3|2026-05-09 14:05:09", {}},
        {"clock 2 falls back to clock 1", '2', "0905140509", "1|2026-05-09 14:05:09", {}},
        {"missing month, day after the release", '1', "1500140509", "1|2026-05-15 14:05:09", {}},
        {"missing month, day before the release", '1', "0500140509", "1|2026-06-05 14:05:09", {}},
        {"evening", '1', "0905223000", "1|2026-05-10 05:00:00", {}},
        {"early morning", '1', "1005021000", "1|2026-05-10 05:00:00", {}},
        {"window start itself", '1', "0905210000", "1|2026-05-09 21:00:00", {}},
        {"31 April", '1', "3104140509", "0|Null",
         "Aunkunftdatum oder Zeit haben falsches Format!\r\nZüchter: 01007\r\nTaube:   261234  "
         "78w\r\nAnkunft: 31.04 14:05:09\r\nTaube wird als nicht konstatiert gekennzeichnet!"},
        {"minute 60", '1', "0905146009", "0|Null",
         "Aunkunftdatum oder Zeit haben falsches Format!\r\nZüchter: 01007\r\nTaube:   261234  "
         "78w\r\nAnkunft: 09.05 14:60:09\r\nTaube wird als nicht konstatiert gekennzeichnet!"},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Datenbank->Ausführen("DELETE FROM Taubenflugdaten");
        // Clock 1 is made anew in each case that needs it; one left over would hide a fallback
        // that no longer creates it.
        Datenbank->Ausführen("DELETE FROM Uhren WHERE Uhrnummer=1");
        dialoge->meldungen.clear();

        EXPECT_TRUE(Import(
            {Version, Kopf, Jörg, Taube("01007", "  261234  78", "w", fall.uhr, fall.ankunft)}));

        EXPECT_EQ(dialoge->texte(),
                  fall.meldung.isEmpty() ? QStringList() : QStringList{fall.meldung});
        EXPECT_EQ(Abfrage("SELECT Uhrnummer, Ankunft FROM Taubenflugdaten"),
                  QStringList{fall.zeile});
    }
    // The fallback made clock set 1 on the release day; a refused arrival keeps a stored one.
    Import({Version, Kopf, Jörg, Taube("01007", "  261234  78", "w", '2', "0905140509")});
    EXPECT_EQ(Abfrage("SELECT Gestellt, Kontrollschlag FROM Uhren WHERE Uhrnummer=1"),
              QStringList{"2026-05-09 00:00:00|1899-12-30 00:00:00"});
    // The refused arrival sets the clock to 0, but the time of the import before it stays in the
    // row.
    Import({Version, Kopf, Jörg, Taube("01007", "  261234  78", "w", '1', "3104140509")});
    EXPECT_EQ(Abfrage("SELECT Uhrnummer, Ankunft FROM Taubenflugdaten"),
              QStringList{"0|2026-05-09 14:05:09"});
}

// The file gives day and month without a year, so the reader has to choose the year by the
// release. The header of zeros keeps the release that each case sets in the database.
TEST_P(Dialekttest, an_arrival_on_29_february_counts_only_in_a_leap_year_nearest_to_the_release)
{
    struct Fall
    {
        const char* auflaß;
        QString zeile; // Uhrnummer|Ankunft
        bool meldung;
    };
    // For the release of 1 March 2028 the date lies one day back and is valid. For 2026 the
    // neighbouring leap years 2024 and 2028 are both too far off, so the arrival counts as a
    // faulty date.
    const QList<Fall> fälle{
        {"2028-03-01 07:30:00", "1|2028-02-29 14:05:09", false},
        // 29.02.2028 lies 458 days before this release, 28.02.2029 is nearer.
        {"2029-06-01 07:30:00", "0|Null", true},
        {"2026-05-09 07:30:00", "0|Null", true},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.auflaß);
        Datenbank->Ausführen("DELETE FROM Taubenflugdaten");
        Datenbank->Ausführen("UPDATE Flüge SET Auflaß=?", {QString::fromLatin1(fall.auflaß)});
        dialoge->meldungen.clear();

        // A header of zeros is passed over without a question.
        EXPECT_TRUE(Import({Version, "000000000000000", Jörg, Uhr1,
                            Taube("01007", "  261234  78", "w", '1', "2902140509")}));

        EXPECT_EQ(dialoge->texte(),
                  fall.meldung
                      ? QStringList{"Aunkunftdatum oder Zeit haben falsches Format!\r\nZüchter: "
                                    "01007\r\nTaube:   261234  78w\r\nAnkunft: 29.02 "
                                    "14:05:09\r\nTaube wird als nicht konstatiert gekennzeichnet!"}
                      : QStringList());
        EXPECT_EQ(Abfrage("SELECT Uhrnummer, Ankunft FROM Taubenflugdaten"),
                  QStringList{fall.zeile});
    }
}

// Race type 0 takes pigeons of both years, type 1 only those ringed before the race year, type 2
// only those ringed in it. With the release in 2026 this splits the rings of 25 and 26.
TEST_P(Dialekttest, the_age_filter_follows_the_race_type_and_the_race_year)
{
    struct Fall
    {
        int art;
        QStringList jahrgänge;
    };
    for (const Fall& fall : QList<Fall>{{0, {"25", "26"}}, {1, {"25"}}, {2, {"26"}}}) {
        SCOPED_TRACE(fall.art);
        // The expected years are those of the current race type alone, so the pigeon rows of the
        // type before must be gone together with the fancier's entry.
        Datenbank->Ausführen("DELETE FROM Züchterflugdaten");
        Datenbank->Ausführen("UPDATE Flüge SET Art=?", {fall.art});

        Block({Taube("01007", "  251234  78", "w", '0', "0000000000"),
               Taube("01007", "  261234  78", "w", '0', "0000000000")});

        EXPECT_EQ(Abfrage("SELECT Jahrgang FROM Tauben, Taubenflugdaten WHERE TaubenID=ID ORDER "
                          "BY Jahrgang"),
                  fall.jahrgänge);
    }
}

// One file with two pigeons and five stake records covers how single characters turn into stored
// figures and which stake records reach the database.
TEST_P(Dialekttest, nominations_games_and_stake_records)
{
    // The rows for games 3 and 2 are there beforehand: game 3 shows that a record without amounts
    // leaves a row alone, game 2 that a record with an amount replaces the whole row.
    Datenbank->Ausführen("INSERT INTO Geldsätze (Flugnummer, ZüchterID, SpielNr, K1) VALUES "
                         "(1, ?, 3, 7), (1, ?, 2, 9)",
                         {jörg, jörg});
    // Each of the five games takes eight characters: four single places and two series of two
    // digits. "1 1 1203" gives 1, 0, 1, 0, 12 and 3, as a blank counts as 0. Three empty games
    // follow, and the fifth ends with series 99.
    const QByteArray spiele = "1 1 1203" + QByteArray(24, '0') + "9 9 9999";
    EXPECT_TRUE(Block(
        {Taube("01007", "  261234  78", "w", '0', "0000000000",
               "v-P M0b9" + QByteArray("1207") + spiele + "0A1B2C3D4E"),
         Taube("01007", "  261234  79", "w", '0', "0000000000", "VWPMABCD0000" + spiele.left(8)),
         // Game 3 without any amount, game 6 and a blank game change nothing.
         "4010073" + QByteArray(60, '0'), "4010076" + QByteArray(60, '1'),
         "401007 " + QByteArray(60, '1'), "4010072" + QByteArray(57, '0') + "001",
         // A short record is filled with zeros.
         "4010071005" + QByteArray(30, '0')}));

    // The eight nominations are stored as bits, all of them together 255. In "v-P M0b9" the dash,
    // the blank and the 0 do not nominate, which takes away 128, 16 and 2 and leaves 109; any
    // other sign there counts, in lower case too. "1207" splits into 12 and 7. The second pigeon
    // ends after its first game, so its fifth is zero.
    EXPECT_EQ(Abfrage("SELECT Benennungen, AktionSK, Sonderserie, Klasse1, Poul1, Sieg1, Toto1, "
                      "SerieA1, SerieB1, Klasse5, SerieB5 FROM Taubenflugdaten ORDER BY TaubenID"),
              QStringList({"109|12|7|1|0|1|0|12|3|9|99", "255|0|0|1|0|1|0|12|3|0|0"}));
    // Game 1 comes from the short record with 005 in front. Game 2 lost its 9 because its record
    // holds only a 001 in the last place. Game 3 keeps its 7, and neither game 6 nor the blank
    // game has made a row.
    EXPECT_EQ(Abfrage("SELECT SpielNr, K1, K2, SerieB FROM Geldsätze ORDER BY SpielNr"),
              QStringList({"1|5|0|0", "2|0|0|1", "3|7|0|0"}));
}

// The number of pigeons set has two sources, the figure in the fancier record and the pigeon rows.
// Which one wins depends on the race type and on whether the file brings new pigeons, so the
// imports build on each other and their order matters.
TEST_P(Dialekttest, the_pigeons_set_follow_the_file_the_race_type_and_the_pigeon_rows)
{
    const QByteArray drei = "101007003J\x94rg                5101234507123456101000042";
    // The two pigeons differ by ring 78 or 79, and erste changes the federation of the first
    // alone. A second file with another federation thus brings one new pigeon and one already
    // known.
    const auto zweiTauben = [&](const QByteArray& züchter, const QByteArray& erste) {
        return QList<QByteArray>{Version,
                                 Kopf,
                                 züchter,
                                 Uhr1,
                                 Taube("01007", "  26" + erste + "  78", "w", '0', "0000000000"),
                                 Taube("01007", "  261234  79", "w", '0', "0000000000")};
    };
    // A main race takes the file's figure, a second file adds its own; the same file again
    // adds no pigeon row and sets the figure anew.
    Import(zweiTauben(drei, "1234"));
    EXPECT_EQ(Abfrage("SELECT TGesetzt FROM Züchterflugdaten"), QStringList{"3"});
    // Ring 1235 78 is new, so the 3 of this file is added to the 3 already stored.
    Import(zweiTauben(drei, "1235"));
    EXPECT_EQ(Abfrage("SELECT TGesetzt FROM Züchterflugdaten"), QStringList{"6"});
    // Both rings are known by now, so the figure is set to 3 again and does not grow to 9.
    Import(zweiTauben(drei, "1235"));
    EXPECT_EQ(Abfrage("SELECT TGesetzt FROM Züchterflugdaten"), QStringList{"3"});

    // An autumn race counts the pigeon rows; the file's figure does not count.
    Datenbank->Ausführen("DELETE FROM Züchterflugdaten");
    Datenbank->Ausführen("UPDATE Flüge SET Art=1");
    // The record claims 9 pigeons but two rows follow. The rings are of year 25 because race type
    // 1 passes over those of the race year.
    Import({Version, Kopf, "101007009J\x94rg                5101234507123456101000042",
            Taube("01007", "  251234  78", "w", '0', "0000000000"),
            Taube("01007", "  251234  79", "w", '0', "0000000000")});
    EXPECT_EQ(Abfrage("SELECT TGesetzt FROM Züchterflugdaten"), QStringList{"2"});
}

// The completion after the reading goes over every entry of the race, including fanciers who are
// not in the file. The file here holds Jörg alone, so what changes for Anna, Bernd and Clara comes
// from that step.
TEST_P(Dialekttest, the_completion_mends_every_entry_of_the_race_and_checks_the_limits)
{
    Testverband v(*Datenbank);
    const qint32 anna = v.Züchter(1, 8, QStringLiteral("Anna"), {{"KV", 12}, {"RV", 3}});
    const qint32 bernd = v.Züchter(1, 9, QStringLiteral("Bernd"), {{"KV", 12}, {"RV", 3}});
    const qint32 clara = v.Züchter(1, 10, QStringLiteral("Clara"), {{"KV", 12}, {"RV", 3}});
    // Anna is entered with too few pigeons set, Bernd without any pigeon, Clara has only clock 2.
    v.ZüchterImFlug(1, anna, 1);
    // Three rows against an entry of one pigeon set; 128 is the medal nomination, so Anna is also
    // one above the limit of two set below.
    for (int i = 0; i < 3; ++i)
        v.TaubeImFlug(1, anna, v.Taube(anna, "D", 26, 1, i + 1), {{"Benennungen", 128}});
    v.ZüchterImFlug(1, bernd, 0);
    v.ZüchterImFlug(1, clara, 5);
    Datenbank->Ausführen("INSERT INTO Uhren (Flugnummer, ZüchterID, Uhrnummer) VALUES (1, ?, 2), "
                         "(1, ?, 1)",
                         {clara, bernd});
    // Two medal nominations allowed in a silver race.
    ProgrammIni.StringValue(QStringLiteral("Benennungen"), QStringLiteral("MEDCheck"), "1");
    ProgrammIni.StringValue(QStringLiteral("Benennungen"), QStringLiteral("Silber"), "2");
    dialoge->Antworten({vbYes});

    EXPECT_TRUE(Block({Taube("01007", "  261234  78", "w", '0', "0000000000", "00010000")}));

    // Anna's figure is raised to her three rows. Bernd has neither a figure nor a pigeon, and his
    // entry is removed. Clara keeps her 5 although she has no pigeon row: the figure is only ever
    // raised here, not lowered.
    EXPECT_EQ(Abfrage("SELECT ZüchterID, TGesetzt FROM Züchterflugdaten ORDER BY ZüchterID"),
              QStringList({QStringLiteral("%1|2").arg(jörg), QStringLiteral("%1|3").arg(anna),
                           QStringLiteral("%1|5").arg(clara)}));
    // Anna had no clock and gets clock 1. Clara has clock 2, which is enough, so none is added.
    // Bernd's clock stays although his entry is gone.
    EXPECT_EQ(Abfrage("SELECT ZüchterID, Uhrnummer FROM Uhren ORDER BY ZüchterID, Uhrnummer"),
              QStringList({QStringLiteral("%1|1").arg(jörg), QStringLiteral("%1|1").arg(anna),
                           QStringLiteral("%1|1").arg(bernd), QStringLiteral("%1|2").arg(clara)}));
    // The limit of the race's medal class asked for Anna alone.
    EXPECT_EQ(
        dialoge->texte(),
        QStringList{"Bei dem Züchter 01 008 Anna\nsind zuviele (3) Benannten im Medaillen-Feld!"
                    "\nSollen die Benennungen in diesem Feld gelöscht werden?"});
    // Yes clears all three of Anna's medal nominations, not just the one too many; the 128 left is
    // Jörg's, from the nomination in place 4 of his record.
    EXPECT_EQ(Abfrage("SELECT Sum(Benennungen) FROM Taubenflugdaten"), QStringList{"128"});
    // The progress is compared from 98 on, which leaves out the steps of reading the file. The
    // values 0, 33 and 67 are the thirds for the three entries that remain.
    EXPECT_EQ(hauptfenster.läufe.mid(hauptfenster.läufe.indexOf(98)),
              Läufe({98, 100, 0, 33, 67, 99, 100}));
}

// The limits a run applies reach each of its fanciers, and what the clerk changes before the next
// run counts there: a tighter limit, and a settings file that can no longer be read (checks off,
// the clerk told once).
TEST_P(Dialekttest, each_run_applies_the_settings_as_they_stand_at_its_start)
{
    Testverband v(*Datenbank);
    QList<qint32> züchter;
    // Two fanciers over the same limit are needed to see that a setting reaches more than the
    // first one. The ring numbers 81, 82, 91 and 92 keep their pigeons distinct.
    for (const auto& [nummer, name] : {std::pair{8, "Anna"}, std::pair{9, "Bernd"}}) {
        const qint32 id = v.Züchter(1, nummer, QString::fromUtf8(name), {{"KV", 12}, {"RV", 3}});
        v.ZüchterImFlug(1, id, 2);
        for (int i = 1; i <= 2; ++i)
            v.TaubeImFlug(1, id, v.Taube(id, "D", 26, 1, nummer * 10 + i), {{"Benennungen", 128}});
        züchter << id;
    }
    // Two medal nominations make a sum of 256 and cleared ones make 0, so the sum per fancier
    // tells whether the clerk's answer was carried out.
    const auto medaillen = [&] {
        return Abfrage(QStringLiteral("SELECT ZüchterID, Sum(Benennungen) FROM Taubenflugdaten "
                                      "WHERE ZüchterID IN (%1, %2) GROUP BY ZüchterID")
                           .arg(züchter[0])
                           .arg(züchter[1]));
    };
    const QString datei = Pfad(QStringLiteral("Brevolux.ini"));
    // Every run imports the same file, so only the settings and the earlier answers can make one
    // run differ from the next.
    const auto importieren = [&] {
        dialoge->meldungen.clear();
        EXPECT_TRUE(Block({Taube("01007", "  261234  78", "w", '1', "0905140509")}));
        // A message held back while a transaction was open comes when events are served.
        QCoreApplication::processEvents();
        return dialoge->texte();
    };
    const auto frage = [](const char* züchter) {
        return QStringLiteral("Bei dem Züchter 01 %1\nsind zuviele (2) Benannten im "
                              "Medaillen-Feld!\nSollen die Benennungen in diesem Feld gelöscht "
                              "werden?")
            .arg(QString::fromUtf8(züchter));
    };
    // The race is a silver race: two medal nominations allowed.
    ProgrammIni.StringValue(QStringLiteral("Benennungen"), QStringLiteral("MEDCheck"), "1");
    ProgrammIni.StringValue(QStringLiteral("Benennungen"), QStringLiteral("Silber"), "2");

    // Two nominations at a limit of two are allowed: the question comes only above the limit.
    EXPECT_EQ(importieren(), QStringList());
    EXPECT_EQ(medaillen(), QStringList({QStringLiteral("%1|256").arg(züchter[0]),
                                        QStringLiteral("%1|256").arg(züchter[1])}));

    ProgrammIni.StringValue(QStringLiteral("Benennungen"), QStringLiteral("Silber"), "1");
    // The answers are used in the order of the fanciers: yes clears Anna's nominations, no leaves
    // Bernd above the limit, so he would be asked about again in the next run if the checks were
    // still on.
    dialoge->Antworten({vbYes, vbNo});
    EXPECT_EQ(importieren(), QStringList({frage("008 Anna"), frage("009 Bernd")}));
    EXPECT_EQ(medaillen(), QStringList({QStringLiteral("%1|0").arg(züchter[0]),
                                        QStringLiteral("%1|256").arg(züchter[1])}));

    // A folder under the file's name makes the settings unreadable, which a missing file would not
    // do in the same way.
    ASSERT_TRUE(QFile::remove(datei));
    ASSERT_TRUE(QDir().mkdir(datei));
    // The message about the settings file is the only one. Bernd still has two nominations against
    // the last limit of one, so a check that went on with the old settings would show here as a
    // question.
    EXPECT_EQ(importieren(),
              QStringList({QStringLiteral("Die Einstellungsdatei \"%1\" ist keine gewöhnliche "
                                          "Datei, sondern ein Ordner. Das Programm liest und "
                                          "beschreibt sie nicht.\nDas Programm arbeitet ohne "
                                          "seine Einstellungen weiter, und was Sie einstellen, "
                                          "wird nicht gespeichert. Auch der Startvermerk "
                                          "\"Started\" wird nicht geschrieben: Bricht ein Start "
                                          "ab, repariert der nächste Start die Datenbank nicht.")
                               .arg(datei)}));
    EXPECT_EQ(medaillen(), QStringList({QStringLiteral("%1|0").arg(züchter[0]),
                                        QStringLiteral("%1|256").arg(züchter[1])}));
    // The folder is still in place, but the clerk has been told already and the limits stay
    // unchecked.
    EXPECT_TRUE(importieren().isEmpty());
}

// The import has to be all or nothing: when one write fails, the rows written before it must be
// taken back too.
TEST_P(Dialekttest, a_failure_late_in_the_run_leaves_the_database_as_it_was)
{
    const QStringList vorher = ZeilenAbbild(*Datenbank);
    // From here on each insert into the stakes table fails. The stake record stands last in the
    // file, after the pigeon, so the reader gets well into the data before it meets the error.
    Störung(*Datenbank, "INSERT ON Geldsätze");

    EXPECT_FALSE(Block({Taube("01007", "  261234  78", "w", '1', "0905140509"),
                        "4010071005" + QByteArray(57, '0')}));

    Datenbank->Ausführen("DROP TRIGGER temp.Störung");
    EXPECT_EQ(ZeilenAbbild(*Datenbank), vorher);
    EXPECT_EQ(
        dialoge->texte(),
        QStringList{
            "Fehler 3000 ist in der Prozedur 'FImport' aufgetreten!\nDie Datenbank konnte den "
            "Vorgang nicht ausführen.\nDie Datenbank bleibt unverändert."});
    // The progress ends at 100 after a failure too, so the main window is not left with a
    // half-filled display.
    EXPECT_EQ(hauptfenster.läufe.mid(hauptfenster.läufe.size() - 1), Läufe({100}));
}

// Clock and arrival records carry no year. With the release on the last day of 2026 and the import
// in 2027, taking the year of the release or of the current date for all of them would be wrong
// for some; each date has to find its own.
TEST_P(Dialekttest, a_december_race_imported_in_january_keeps_its_year)
{
    Zeitdienst::JetztSetzen(QDateTime(QDate(2027, 1, 5), QTime(9, 0), Qt::UTC));
    Datenbank->Ausführen("UPDATE Flüge SET Auflaß='2026-12-31 07:30:00'");

    // The header repeats the stored release, 31.12.26 07:30, so no dialect has a reason to ask.
    // The second pigeon has month 00 and day 01, which lies before the release day 31 and
    // therefore moves to the next month, across the turn of the year.
    EXPECT_TRUE(Import({Version, "031122607300000", Jörg,
                        "2"
                        "01007"
                        "1"
                        "3012210000"
                        "0101"
                        "120000"
                        "120000",
                        Taube("01007", "  261234  78", "w", '1', "3112140509"),
                        Taube("01007", "  261234  79", "w", '1', "0100080000"),
                        Taube("01007", "  261234  80", "w", '1', "0101093000")}));

    EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->texte().join('\n').toStdString();
    // The setting date 30.12. stays in 2026 and the check date 01.01. falls in 2027, although both
    // come from the same record.
    EXPECT_EQ(Abfrage("SELECT Gestellt, Kontrolle FROM Uhren"),
              QStringList{"2026-12-30 21:00:00|2027-01-01 12:00:00"});
    // The missing month and the written 01 lead to the same day, 1 January 2027.
    EXPECT_EQ(Abfrage("SELECT Ankunft FROM Taubenflugdaten ORDER BY TaubenID"),
              QStringList({"2026-12-31 14:05:09", "2027-01-01 08:00:00", "2027-01-01 09:30:00"}));
}
