/*
 * Runs the W import on short files built record by record and compares the resulting tables,
 * message boxes and progress values with expected ones. Each test starts from the fixture's race 1
 * with one known fancier; answers are queued before the import, and the boxes shown are read back
 * from the dialog double afterwards. Most tests loop over a table of cases on one database, so
 * each loop first resets the rows and recordings that the next case would otherwise inherit. The
 * last test writes its file with the export instead and expects the import to restore the same
 * rows.
 */
#include "Flugdatenimportumgebung.h"

#include "Wanduhr.h"

// The flight-data file W alone: the file name's question, refused files, the header's
// question, the order rules, the next-race record, the progress and the round trip with the
// export. What the transfer files share with it is in FlugdatendialekteTest.cpp.

TEST_F(Flugdatenimporttest, an_own_file_takes_fanciers_clocks_pigeons_and_stakes_without_a_question)
{
    // The records follow Jörg's clock record in the order pigeon, stakes, next race, club. The
    // three pieces of the pigeon's tail are 12, 16 and 24 characters, together the 52 that Ohne
    // fills with zeros, so the electronic ring keeps its place behind them. A wrong length in one
    // piece would shift all columns after it.
    EXPECT_TRUE(Block({Taube("01007", "  261234  78", "w", '1', "0905140509",
                             "V00M00000300" + QByteArray("1010031200000000") + QByteArray(24, '0') +
                                 "0A1B2C3D4E"),
                       "4010073005" + QByteArray(48, '0') + "012000000", Folgeflug,
                       "801   Heimatliebe                   06013"}));

    EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->texte().join('\n').toStdString();
    // The 2 is the count in Jörg's own record (002 after his key 01007), not the number of pigeon
    // records, of which this file has one.
    EXPECT_EQ(Abfrage("SELECT ZüchterID, TGesetzt FROM Züchterflugdaten"),
              QStringList{QStringLiteral("%1|2").arg(jörg)});
    // In the clock record the control strike comes before the check: after the date 0905 stand
    // 201542 and then 201510. The strike is stored as a time alone, on the zero day 1899-12-30,
    // while the check keeps its date.
    EXPECT_EQ(Abfrage("SELECT Uhrnummer, Gestellt, Kontrolle, Kontrollschlag FROM Uhren"),
              QStringList{"1|2026-05-08 18:30:00|2026-05-09 20:15:10|1899-12-30 20:15:42"});
    EXPECT_EQ(Abfrage("SELECT Fernabschlag FROM Züchter WHERE ID=" + QString::number(jörg)),
              QStringList{"1"});
    // The ring "  261234  78" splits into blank marker, year 26, federation 1234 and running
    // number 78; the blank marker becomes the country D. The comparison with Jörg's ID comes back
    // as 1 when the pigeon is his.
    EXPECT_EQ(Abfrage("SELECT ZüchterID=" + QString::number(jörg) +
                      ", Land, Jahrgang, Verband, LfdNr, Geschlecht, ERing FROM Tauben"),
              QStringList{"1|D|26|1234|78|w|0A1B2C3D4E"});
    // The arrival 0905140509 carries no year, and 2026 is the race's. V and M in the first piece
    // give 129 = 128 + 1, and its digit 3 gives AktionSK. In the second piece the pairs 03 and 12
    // become SerieA1 and SerieB1.
    EXPECT_EQ(Abfrage("SELECT Uhrnummer, Ankunft, Benennungen, AktionSK, Klasse1, Sieg1, "
                      "SerieA1, SerieB1, Klasse2 FROM Taubenflugdaten"),
              QStringList{"1|2026-05-09 14:05:09|129|3|1|1|3|12|0"});
    // After the key 01007 the record reads 3 for the game number and 005 for K1; the 012 behind
    // the 48 zeros is Toto.
    EXPECT_EQ(Abfrage("SELECT SpielNr, K1, Toto, K2 FROM Geldsätze"), QStringList{"3|5|12|0"});
    // The file gives the race manager's number only, so the new row gets the text Null as its
    // name.
    EXPECT_EQ(Abfrage("SELECT Nummer, FLName FROM Flugleiter"), QStringList{"012-2023|Null"});
    EXPECT_EQ(FlugMedaille, 2);
    EXPECT_EQ(hauptfenster.lauftexte,
              QStringList({"Flugdaten werden übernommen...   ", "Benannte werden geprüft..."}));
    EXPECT_EQ(hauptfenster.läufe.last(), 100);
}

// The three digits after W are compared with KV 12 and the next two with RV 3 of the association.
// W007051926 gives 7 and 5 and so raises the question; blanks in place of leading zeros still
// match.
TEST_F(Flugdatenimporttest, the_numbers_in_the_file_name_decide_whether_fanciers_are_foreign)
{
    struct Fall
    {
        const char* name;
        QString datei;
        std::optional<int> antwort;
        QStringList züchter; // KV|RV|VNr|FremdVerein|ZNr of the fancier in the race
    };
    const QList<Fall> fälle{
        {"own numbers", QStringLiteral("W012031926_0017.D00"), {}, {"12|3|1|0|7"}},
        {"own numbers without zeros", QStringLiteral("W 12 3x.D00"), {}, {"12|3|1|0|7"}},
        {"Yes: foreign fanciers of club 100",
         QStringLiteral("W007051926_0017.D00"),
         vbYes,
         {"7|5|100|1|7"}},
        {"No: own fanciers after all", QStringLiteral("W007051926_0017.D00"), vbNo, {"12|3|1|0|7"}},
        {"Cancel", QStringLiteral("WXYZAB.D00"), vbCancel, {}},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // Fancier rows stay from case to case, only their part in the race goes. The join below
        // therefore shows just the fancier whom this case's import entered.
        Datenbank->Ausführen("DELETE FROM Züchterflugdaten");
        dialoge->meldungen.clear();
        if (fall.antwort)
            dialoge->Antworten({*fall.antwort});

        Import({Version, Kopf, Jörg, Uhr1}, fall.datei);

        EXPECT_EQ(dialoge->texte(), fall.antwort ? QStringList{Fremdfrage} : QStringList());
        if (fall.antwort) {
            // The second button, No, is the default, so a hasty Enter does not take the fanciers
            // as foreign.
            EXPECT_EQ(dialoge->meldungen[0].stil, vbYesNoCancel | vbExclamation | vbDefaultButton2);
        }
        EXPECT_EQ(Abfrage("SELECT KV, RV, VNr, FremdVerein, ZNr FROM Züchter, Züchterflugdaten "
                          "WHERE ID=ZüchterID"),
                  fall.züchter);
    }
    // The foreign fancier got no club 7 of his own.
    EXPECT_EQ(Anzahl(*Datenbank, "Vereine"), 2);
}

// Every refusal must return false and leave all rows as they were, whatever was already read when
// the fault was found.
TEST_F(Flugdatenimporttest, refused_missing_and_empty_files_change_nothing)
{
    const QStringList vorher = ZeilenAbbild(*Datenbank);
    struct Fall
    {
        const char* name;
        QString datei;
        std::optional<QByteArray> inhalt; // none: no such file
        QStringList texte;
    };
    const QString unverändert = QStringLiteral("\nDie Datenbank bleibt unverändert.");
    const QList<Fall> fälle{
        {"no fancier record",
         QStringLiteral("W01203.D00"),
         Version + "\r\n" + Kopf + "\r\n",
         {"Die Datei W01203.D00 ist keine Übergabedatei." + unverändert}},
        {"cut last line",
         QStringLiteral("W01203.D00"),
         Version + "\r\n" + Kopf + "\r\n" + Jörg + "\r\n" + Uhr1.left(6),
         {"Die Datei W01203.D00 ist unvollständig: die letzte Zeile ist abgeschnitten." +
          unverändert}},
        // Its OEM names in columns that a W file keeps for ANSI text do not make it one.
        {"an association file S",
         QStringLiteral("W01203.D00"),
         "1012\r\n2 03  Testverband\r\n401007M\x81ller              5101234507123456          "
         "1000042\r\n",
         {"Die Datei W01203.D00 ist keine Übergabedatei." + unverändert}},
        {"ANSI name",
         QStringLiteral("W01203.D00"),
         "101007002J\xf6rg                5101234507123456101000042\r\n",
         {"Die Datei W01203.D00 ist im falschen Zeichensatz geschrieben (Zeile 1, Spalte 11)." +
          unverändert}},
        {"empty file", QStringLiteral("W01203.D00"), QByteArray(), {"Übergabedatei ist leer!"}},
        // A missing file has no name, whose numbers 0 are not the association's.
        {"missing file",
         QStringLiteral("W01203.D00"),
         std::nullopt,
         {Fremdfrage, "Übergabedatei ist leer!"}},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        dialoge->meldungen.clear();
        // Only the missing file raises the question on the numbers. It is answered Yes so that the
        // import goes on to the message about the empty file.
        if (!fall.inhalt)
            dialoge->Antworten({vbYes});
        const QString pfad =
            fall.inhalt ? Datei(fall.datei, *fall.inhalt) : Pfad(QStringLiteral("fehlt.D00"));

        EXPECT_FALSE(ImportW(*Datenbank, pfad));

        EXPECT_EQ(dialoge->texte(), fall.texte);
        EXPECT_EQ(ZeilenAbbild(*Datenbank), vorher);
    }
}

// Yes moves the race to the file's release, No imports but keeps the schedule's, and Cancel gives
// up the whole import.
TEST_F(Flugdatenimporttest, a_header_that_differs_from_the_race_asks_which_release_holds)
{
    const QString frage =
        QStringLiteral("Auflaßdaten stimmen nicht mit denen aus dem Reiseplan überein!\r\n"
                       "Reiseplan: 09.05 07:30\r\nDatei: 10.05 06:45\r\nWollen Sie die Daten "
                       "aus der Datei übernehmen?");
    struct Fall
    {
        const char* name;
        QByteArray kopf;
        std::optional<int> antwort;
        QString auflaß;
        bool übernommen;
    };
    // Only day, month and time count in the comparison: 0905250730 differs from the race in the
    // year alone and raises no question. 3104 is no date, as April has 30 days, and like the zeros
    // it is passed over while the fanciers are still imported.
    const QList<Fall> fälle{
        {"same release", Kopf, {}, "2026-05-09 07:30:00", true},
        {"another year in the header only", "009052507300000", {}, "2026-05-09 07:30:00", true},
        {"Yes", "010052606450000", vbYes, "2026-05-10 06:45:00", true},
        {"No", "010052606450000", vbNo, "2026-05-09 07:30:00", true},
        {"Cancel", "010052606450000", vbCancel, "2026-05-09 07:30:00", false},
        {"invalid header", "031042606450000", {}, "2026-05-09 07:30:00", true},
        {"zeros", "000000000000000", {}, "2026-05-09 07:30:00", true},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Datenbank->Ausführen("DELETE FROM Züchterflugdaten");
        Datenbank->Ausführen("UPDATE Flüge SET Auflaß='2026-05-09 07:30:00'");
        // Taken after the reset and before the import, so that the comparison after Cancel sees
        // only what this case did.
        const QStringList vorher = ZeilenAbbild(*Datenbank);
        dialoge->meldungen.clear();
        // Cleared so that a final 100 can only come from this case. With an empty list value() is
        // asked for index -1 and returns its default 100, which lets the cancelled import pass.
        hauptfenster.läufe.clear();
        if (fall.antwort)
            dialoge->Antworten({*fall.antwort});

        EXPECT_EQ(Import({Version, fall.kopf, Jörg, Uhr1}), fall.übernommen);

        EXPECT_EQ(dialoge->texte(), fall.antwort ? QStringList{frage} : QStringList());
        if (fall.antwort) {
            EXPECT_EQ(dialoge->meldungen[0].stil, vbYesNoCancel | vbExclamation);
        }
        EXPECT_EQ(Abfrage("SELECT Auflaß FROM Flüge"), QStringList{fall.auflaß});
        if (fall.übernommen) {
            EXPECT_EQ(Anzahl(*Datenbank, "Züchterflugdaten"), 1);
        } else {
            EXPECT_EQ(ZeilenAbbild(*Datenbank), vorher);
        }
        // Cancel comes before the progress begins; no progress is left open.
        EXPECT_EQ(hauptfenster.läufe.value(hauptfenster.läufe.size() - 1, 100), 100);
    }
    // After Yes the default clock sets lie on the file's day.
    Datenbank->Ausführen("DELETE FROM Uhren");
    // The last case left the release on 9 May, so the header of the 10th asks again. The file has
    // no clock record for Jörg, and the clock set made for him starts at midnight of the 10th, not
    // at the release time.
    dialoge->Antworten({vbYes});
    Import({Version, "010052606450000", Jörg, Folgeflug});
    EXPECT_EQ(Abfrage("SELECT Gestellt FROM Uhren"), QStringList{"2026-05-10 00:00:00"});
}

// A record that does not fit is reported once, and what follows is skipped without further
// messages until the next fancier record opens a block. The import still returns true.
TEST_F(Flugdatenimporttest, lines_out_of_order_give_one_message_and_are_skipped)
{
    const QByteArray anna = "101008000Anna                "
                            "51000000"
                            "07000000"
                            "101000000";
    const QByteArray annasTaube = Taube("01008", "  260001  12", "m", '0', "0000000000");
    struct Fall
    {
        const char* name;
        QList<QByteArray> zeilen;
        int meldungen;
        QStringList imFlug; // ZNr of the fanciers with pigeons
    };
    // In the fourth case the pigeon of 01008 inside Jörg's block raises the message. The next
    // pigeon carries Jörg's key again but is skipped too, since his block has ended; only Anna's
    // own record starts a new one, which leaves fancier 8 alone with pigeons.
    const QList<Fall> fälle{
        {"5 and 9 at the top pass silently",
         {Version, Kopf, Folgeflug, "9xyz", anna, annasTaube},
         0,
         {"8"}},
        {"a club record at the top",
         {Version, Kopf, "801   Heimatliebe                   06013", anna, annasTaube},
         1,
         {"8"}},
        // The first data line takes the header's place and is lost.
        {"no header",
         {Version, Jörg, Taube("01007", "  260002  12", "m", '0', "0000000000"), anna, annasTaube},
         1,
         {"8"}},
        {"a record of another fancier ends the block",
         {Version, Kopf, Jörg, Taube("01008", "  260003  12", "m", '0', "0000000000"),
          Taube("01007", "  260004  12", "m", '0', "0000000000"), anna, annasTaube},
         1,
         {"8"}},
        {"the same key starts the block again",
         {Version, Kopf, Jörg, Jörg, Taube("01007", "  260005  12", "m", '0', "0000000000")},
         0,
         {"7"}},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // The pigeons in the race must go with these rows: the last case expects fancier 7 alone,
        // although the cases before it entered pigeons of fancier 8.
        Datenbank->Ausführen("DELETE FROM Züchterflugdaten");
        dialoge->meldungen.clear();

        EXPECT_TRUE(Import(fall.zeilen));

        // The list holds the message as often as the case expects it, and is empty for 0.
        EXPECT_EQ(dialoge->texte(), QStringList(fall.meldungen, Reihenfolge));
        EXPECT_EQ(Abfrage("SELECT DISTINCT ZNr FROM Züchter, Taubenflugdaten WHERE ID=ZüchterID "
                          "ORDER BY ZNr"),
                  fall.imFlug);
    }
}

TEST_F(Flugdatenimporttest, the_next_race_record_names_the_race_manager_once)
{
    // The record beginning with F comes after the next race and must pass without a message.
    const QList<QByteArray> datei{
        Version, Kopf, Jörg, Uhr1, Folgeflug, "F01090526Reims               49151230040212302"};
    // The second import finds the manager already entered and must add no second row. In the third
    // file 7 characters and 38 blanks put 077-2024 at position 46, where Folgeflug has its number,
    // so only its place at the top keeps it out.
    Import(datei);
    Import(datei);
    // Without a block before it the record passes at the top unread.
    Import({Version, Kopf, "5000000" + QByteArray(38, ' ') + "077-2024", Jörg});

    EXPECT_EQ(Abfrage("SELECT Nummer FROM Flugleiter"), QStringList{"012-2023"});
    EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->texte().join('\n').toStdString();
}

// Reading reports strictly rising values up to 95; the first 98 marks the end of that phase.
TEST_F(Flugdatenimporttest, progress_stays_below_95_while_reading)
{
    QList<QByteArray> zeilen{Version, Kopf, Jörg, Uhr1};
    // The federation runs from 1000 to 1039, which gives 40 different pigeons and enough lines for
    // several progress steps.
    for (int i = 0; i < 40; ++i)
        zeilen << Taube("01007", "  26" + QByteArray::number(1000 + i) + "  78", "w", '0',
                        "0000000000");
    Import(zeilen);

    const QList<int>& läufe = hauptfenster.läufe;
    const qsizetype ende = läufe.indexOf(98);
    // Also fails when 98 was never reported, since indexOf then gives -1 and the loop below would
    // check nothing.
    ASSERT_GT(ende, 2);
    EXPECT_EQ(läufe.first(), 0);
    for (qsizetype i = 1; i < ende; ++i) {
        EXPECT_GT(läufe[i], läufe[i - 1]);
        EXPECT_LE(läufe[i], 95);
    }
}

TEST_F(Flugdatenimporttest, a_race_exported_and_imported_again_is_the_same_without_a_question)
{
    Testverband v(*Datenbank);
    v.Einfügen("Flugleiter", {{"Nummer", "012-2023"}, {"FLName", "Lehmann"}});
    const qint32 anna =
        v.Züchter(1, 8, QStringLiteral("Anna"), {{"KV", 12}, {"RV", 3}, {"Fernabschlag", true}});
    // Jörg is off and Anna is on, so the round trip has to carry both values of the flag.
    Datenbank->Ausführen("UPDATE Züchter SET Fernabschlag=0 WHERE ID=?", {jörg});
    v.ZüchterImFlug(1, jörg, 2);
    v.TaubeImFlug(1, jörg,
                  v.Taube(jörg, "D", 26, 1234, 78, {{"Geschlecht", "w"}, {"ERing", "0A1B2C3D4E"}}),
                  {{"Uhrnummer", 1},
                   {"Ankunft", QDateTime(QDate(2026, 5, 9), QTime(14, 5, 9), Qt::UTC)},
                   {"Benennungen", 131},
                   {"AktionSK", 3},
                   {"Sonderserie", 2},
                   {"Klasse1", 1},
                   {"Toto4", 1},
                   {"SerieA5", 12}});
    // A pigeon without clock or arrival, with a foreign country and a running number of seven
    // digits, more than the four places used for 78 in the ring "  261234  78".
    v.TaubeImFlug(1, jörg, v.Taube(jörg, "NL", 25, 0, 1234567, {{"Geschlecht", "m"}}));
    v.ZüchterImFlug(1, anna, 1);
    // Anna's pigeon arrives on the second day and on her second clock, so neither the race's day
    // nor clock 1 may be assumed.
    v.TaubeImFlug(
        1, anna, v.Taube(anna, "A", 25, 5, 4321, {{"Geschlecht", "m"}}),
        {{"Uhrnummer", 2}, {"Ankunft", QDateTime(QDate(2026, 5, 10), QTime(6, 0, 1), Qt::UTC)}});
    // The clock number also serves as the minute of the setting and the second of the check, so
    // Anna's two clocks differ in their times and a mix-up would show.
    for (const auto& [züchter, uhr] : {std::pair{jörg, 1}, {anna, 1}, {anna, 2}})
        v.Einfügen(
            "Uhren",
            Felder{{"Flugnummer", 1},
                   {"ZüchterID", züchter},
                   {"Uhrnummer", uhr},
                   {"Gestellt", QDateTime(QDate(2026, 5, 8), QTime(18, uhr), Qt::UTC)},
                   {"Kontrolle", QDateTime(QDate(2026, 5, 10), QTime(20, 15, uhr), Qt::UTC)},
                   {"Kontrollschlag", QDateTime(Wanduhr::TagNull, QTime(20, 15, 42), Qt::UTC)}});
    v.Einfügen("Geldsätze", {{"Flugnummer", 1},
                             {"ZüchterID", jörg},
                             {"SpielNr", 2},
                             {"K1", 5},
                             {"Toto", 12},
                             {"SerieB", 1}});
    // Only the manager's number is compared: the import creates the row anew with the name Null,
    // and Lehmann is lost.
    const QStringList abfragen{"SELECT * FROM Züchterflugdaten ORDER BY ZüchterID",
                               "SELECT * FROM Uhren ORDER BY ZüchterID, Uhrnummer",
                               "SELECT * FROM Taubenflugdaten ORDER BY TaubenID",
                               "SELECT * FROM Geldsätze ORDER BY ZüchterID, SpielNr",
                               "SELECT Nummer FROM Flugleiter",
                               "SELECT * FROM Tauben ORDER BY ID",
                               "SELECT * FROM Züchter"};
    const auto stand = [&] {
        QStringList zeilen;
        for (const QString& sql : abfragen)
            zeilen << Abfrage(sql);
        return zeilen;
    };
    const QStringList vorher = stand();
    // The name carries the association's numbers 012 and 03, otherwise the import would ask about
    // foreign fanciers.
    const QString datei = Pfad(QStringLiteral("W012031926_0000.D00"));
    ASSERT_EQ(FlugdatenExportieren(1, datei), QStringList({"frmfleiter", "frmMsg"}))
        << dialoge->texte().join(u'\n').toStdString();
    // Fanciers and pigeons stay, so the import must find them again by their keys and rings; a
    // duplicate or a changed field would show in the comparison.
    for (const char* tabelle : {"Züchterflugdaten", "Uhren", "Geldsätze", "Flugleiter"})
        Datenbank->Ausführen(QStringLiteral("DELETE FROM ") + QString::fromUtf8(tabelle));
    // Drops the boxes of the export, so that the check below covers the import alone.
    dialoge->meldungen.clear();

    EXPECT_TRUE(ImportW(*Datenbank, datei));

    EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->texte().join('\n').toStdString();
    EXPECT_EQ(stand(), vorher);
}
