/*
 * Exercises recordsets over an SQLite database from the caller's side: finding fields, carrying
 * values in and out without changing them, moving, editing, deleting and seeking. The fixture
 * stores one club and two fanciers. A test then opens rows with Abfrage or Tabelle, changes them
 * with Bearbeiten or Hinzufügen followed by Setzen and Speichern, and often checks the result both
 * through the recordset and with separate SQL through Einzelwert. Refused calls are checked by the
 * error number that FehlerBei returns, where 0 means that nothing was thrown.
 */
#include "Datenbank.h"
#include "DatenbankTestumgebung.h"
#include "Datenbankfehler.h"
#include "DeutscheZeit.h"

#include <ctime>

namespace {

// Common data for the tests below. They use literal keys, so a change to the rows stored here also
// changes the IDs and counts they expect.
class Datensatzgruppen : public DatenbankTestumgebung
{
protected:
    void SetUp() override
    {
        DatenbankTestumgebung::SetUp();
        // The two fanciers get the IDs 1 and 2, the same as their ZNr. Tests rely on this: they
        // look up ID=2 and expect the next added row to get ID 3.
        Datenbank->Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (1, 'Blau')");
        for (int znr = 1; znr <= 2; ++znr)
            Datenbank->Ausführen("INSERT INTO Züchter (VNr, ZNr, Name) VALUES (1, ?, ?)",
                                 {znr, QStringLiteral("Züchter %1").arg(znr)});
    }

    // Adds a pigeon by plain SQL, so the test's recordsets play no part in it, and returns its ID.
    // Jahrgang 24 and Verband 6013 are fixed; seeks must repeat them, and birds differ only in the
    // values passed in. The first argument is the fancier's ID, not the ZNr.
    qint64 taube(qint64 züchter, const QString& land, int lfdNr, const QString& ring)
    {
        Datenbank->Ausführen("INSERT INTO Tauben (ZüchterID, Land, Jahrgang, Verband, LfdNr, "
                             "Geschlecht, ERing) VALUES (?, ?, 24, 6013, ?, '', ?)",
                             {züchter, land, lfdNr, ring});
        return Datenbank->LetzteEingefügteID();
    }

    // Walks from the first row whatever the position was before, and leaves the recordset at its
    // end. A caller that needs a current row afterwards has to move again.
    static QStringList alle(Datensatzgruppe& liste, const QString& feld)
    {
        QStringList werte;
        for (liste.ZumErsten(); !liste.Ende(); liste.ZumNächsten())
            werte.append(liste.Wert(feld).toString());
        return werte;
    }
};

// A helper that takes "a row", as the text helpers do.
QString nameDerZeile(const Feldzugriff& zeile)
{
    return zeile.Wert("name").toString();
}

TEST_F(Datensatzgruppen, fields_are_found_by_name_without_regard_to_case_or_umlauts)
{
    // Both tables have a Name and a VNr column, so the joined rows hold duplicate field names.
    auto zeilen = Datenbank->Abfrage(
        "SELECT * FROM Züchter INNER JOIN Vereine ON Vereine.VNr=Züchter.VNr ORDER BY ZNr");

    EXPECT_EQ(zeilen.Wert("züchter.name"), QVariant("Züchter 1"));
    EXPECT_EQ(zeilen.Wert("VEREINE.NAME"), QVariant("Blau"));
    EXPECT_EQ(zeilen.Wert("zNR"), QVariant(1));
    // The unqualified name fits two columns here. The first one in the row wins, which is the
    // fancier's because Züchter stands first in the join. The call also shows that a recordset can
    // be passed where a Feldzugriff is expected.
    EXPECT_EQ(nameDerZeile(zeilen), "Züchter 1");
    EXPECT_EQ(FehlerBei([&] { zeilen.Wert("Vorname"); }), Fehlernummer::FeldNichtGefunden);

    taube(2, "D", 1, "FFFFFFFFFF");
    auto tauben = Datenbank->Abfrage("SELECT ZüchterID FROM Tauben");
    EXPECT_EQ(tauben.Feldnamen(), QStringList({"ZüchterID"}));
    EXPECT_EQ(tauben.Wert("züchterid"), QVariant(2));
    // Ü against ü needs case folding beyond ASCII; a comparison that folds only A to Z would miss
    // this field.
    EXPECT_EQ(tauben.Wert("ZÜCHTERID"), QVariant(2));
}

// One value's way through the database. The written value may differ from the one read: a QDate
// comes back as a QDateTime at midnight, and an invalid date comes back as Null. An empty QVariant
// in the last two members means that Null is expected.
struct Rundreise
{
    const char* name;
    const char* tabelle;
    const char* feld;
    QVariant geschrieben;
    QVariant gelesen;
    QVariant gespeichert; // the value as SQLite holds it
};

class Werte : public Datensatzgruppen, public ::testing::WithParamInterface<Rundreise>
{
};

// Writes one field of a new row, then reads the row through a second recordset, so the value has
// to come from the database and not from the edit buffer of the first.
TEST_P(Werte, round_trip_through_a_recordset)
{
    const Rundreise& fall = GetParam();
    auto tabelle = Datenbank->Tabelle(fall.tabelle);
    tabelle.Hinzufügen();
    tabelle.Setzen(fall.feld, fall.geschrieben);
    tabelle.Speichern();
    // The key of the saved row is the only link to the query below. Using _rowid_ there spares the
    // test from knowing what the key column of each table is called.
    const qint64 zeile = tabelle.ZuletztGeändert();

    auto gelesen = Datenbank->Abfrage(
        QStringLiteral("SELECT * FROM %1 WHERE _rowid_=?").arg(fall.tabelle), {zeile});
    EXPECT_EQ(gelesen.Wert(fall.feld), fall.gelesen);
    // QVariant compares numbers of different types by value, so an int and a 64-bit integer of the
    // same value are equal. Only this check notices a changed type.
    EXPECT_EQ(gelesen.Wert(fall.feld).typeId(), fall.gelesen.typeId());
    // Zahl has to agree with Qt's own conversion even for values that are not numbers: the memo
    // "0123" gives 123, while "kein Datum" and Null give 0.
    EXPECT_EQ(gelesen.Zahl(fall.feld), fall.gelesen.toLongLong());
    // The CAST makes the column an expression without a declared type, so the stored text is
    // compared and not a value turned into a date or number. Null stays Null through the CAST.
    EXPECT_EQ(
        Datenbank->Einzelwert(QStringLiteral("SELECT CAST(%1 AS TEXT) FROM %2 WHERE _rowid_=?")
                                  .arg(fall.feld, fall.tabelle),
                              {zeile}),
        fall.gespeichert);
}

// Built without a time spec, so this is local time. The expected value has the same clock reading
// tagged UTC, which means that storing must not shift the hours.
const QDateTime auflaß(QDate(2024, 5, 18), QTime(7, 30, 15));

// A stored date as the layer hands it out: as stored, tagged UTC.
QDateTime gespeichert(QDate datum, QTime zeit)
{
    return QDateTime(datum, zeit, Qt::UTC);
}

// A time without a date is stored on 1899-12-30, so 22:15 becomes "1899-12-30 22:15:00". Text is
// stored as given: "2024-05-18" keeps its short form but reads as midnight, and "2024-02-30
// 07:30:15" stays text because that day does not exist. 5000000000 exceeds 32 bits and must come
// back as a 64-bit value. The memo with a zero byte passes its length 6, since the literal would
// otherwise end at that byte. The names become parts of test names, so they must be unique and use
// only ASCII letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Datensatzgruppen, Werte,
    ::testing::Values(
        Rundreise{"datum_und_zeit", "Flüge", "Auflaß", auflaß,
                  gespeichert(QDate(2024, 5, 18), QTime(7, 30, 15)), "2024-05-18 07:30:15"},
        Rundreise{"nur_datum", "Flüge", "Auflaß", QDate(2024, 5, 18),
                  gespeichert(QDate(2024, 5, 18), QTime(0, 0)), "2024-05-18 00:00:00"},
        Rundreise{"tageszeit_am_tag_null", "RV", "NZeitvon", QTime(22, 15),
                  gespeichert(QDate(1899, 12, 30), QTime(22, 15)), "1899-12-30 22:15:00"},
        Rundreise{"datum_null", "RV", "NZeitbis", QVariant(), QVariant(), QVariant()},
        Rundreise{"datum_ungueltig", "Flüge", "Auflaß", QDateTime(), QVariant(), QVariant()},
        Rundreise{"nur_datum_ungueltig", "Flüge", "Auflaß", QDate(), QVariant(), QVariant()},
        Rundreise{"tageszeit_ungueltig", "RV", "NZeitvon", QTime(), QVariant(), QVariant()},
        // Date texts written as text: read as dates when they are dates, else as the text.
        Rundreise{"datumstext", "Flüge", "Auflaß", "2024-05-18 07:30:15",
                  gespeichert(QDate(2024, 5, 18), QTime(7, 30, 15)), "2024-05-18 07:30:15"},
        Rundreise{"nur_datumstext", "Flüge", "Auflaß", "2024-05-18",
                  gespeichert(QDate(2024, 5, 18), QTime(0, 0)), "2024-05-18"},
        Rundreise{"kein_tag_des_kalenders", "Flüge", "Auflaß", "2024-02-30 07:30:15",
                  "2024-02-30 07:30:15", "2024-02-30 07:30:15"},
        Rundreise{"datum_mit_umlaut", "Flüge", "Auflaß", "2024-05-18 07:30:1ä",
                  "2024-05-18 07:30:1ä", "2024-05-18 07:30:1ä"},
        Rundreise{"kein_datum", "Flüge", "Auflaß", "kein Datum", "kein Datum", "kein Datum"},
        Rundreise{"mitternacht", "Flüge", "Auflaß", QDateTime(QDate(2024, 5, 19), QTime(0, 0)),
                  gespeichert(QDate(2024, 5, 19), QTime(0, 0)), "2024-05-19 00:00:00"},
        Rundreise{"zahl_null", "RV", "Listenteilung", QVariant(), QVariant(), QVariant()},
        Rundreise{"text_null", "RV", "Name", QVariant(), QVariant(), QVariant()},
        Rundreise{"ja", "Züchter", "Aktiv", true, true, "1"},
        Rundreise{"nein", "Züchter", "Aktiv", false, false, "0"},
        Rundreise{"single", "RV", "ProzentPreise", 12.5, 12.5, "12.5"},
        Rundreise{"single_ganz", "RV", "Abstufung", 3.0, 3.0, "3.0"},
        Rundreise{"long_negativ", "Orte", "Länge", -81234500, -81234500, "-81234500"},
        Rundreise{"long_breiter_als_int", "Orte", "Länge", Q_INT64_C(5000000000),
                  Q_INT64_C(5000000000), "5000000000"},
        Rundreise{"zahl_als_text", "RV", "KVNr", "123", 123, "123"},
        Rundreise{"text_mit_umlauten", "RV", "Überschrift", "Preisliste Äße", "Preisliste Äße",
                  "Preisliste Äße"},
        Rundreise{"memo_aus_ziffern", "Preisliste", "Eintrag", "0123", "0123", "0123"},
        Rundreise{"memo_mit_allen_zeichen", "TaurisDaten", "Taubenflugdaten",
                  QString::fromLatin1("A\0\x01\xff\x80Z", 6),
                  QString::fromLatin1("A\0\x01\xff\x80Z", 6),
                  QString::fromLatin1("A\0\x01\xff\x80Z", 6)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Datensatzgruppen, times_around_the_clock_changes_keep_their_date_and_time)
{
    DeutscheZeit zeitzone;
    // In German local time 02:30 is skipped on 2024-03-31 and happens twice on 2024-10-27, so a
    // detour through local time could move either one. 03:00 is the first time after the spring
    // jump.
    for (const char* text : {"2024-03-31 02:30:00", "2024-10-27 02:30:00", "2024-03-31 03:00:00"}) {
        SCOPED_TRACE(text);
        // Leaves one flight in the table, so the queries without a WHERE below can only meet the
        // row of this round.
        Datenbank->Ausführen("DELETE FROM Flüge");
        Datenbank->Ausführen("INSERT INTO Flüge (Nummer, Auflaß) VALUES (1, ?)", {text});
        auto flug = Datenbank->Abfrage("SELECT * FROM Flüge", {}, Zugriff::Ändern);

        const QDateTime auflaß = flug.Wert("Auflaß").toDateTime();
        EXPECT_EQ(flug.Wert("Auflaß").typeId(), QMetaType::QDateTime);
        EXPECT_EQ(auflaß.toString("yyyy-MM-dd HH:mm:ss"), text);
        // Tagged UTC: nothing converts it, and no look-up of the local time zone is needed.
        EXPECT_EQ(auflaß.timeSpec(), Qt::UTC);
        flug.Bearbeiten();
        // Writes back exactly what was read. The stored text must come out the same, character for
        // character.
        flug.Setzen("Auflaß", auflaß);
        flug.Speichern();
        EXPECT_EQ(Datenbank->Einzelwert("SELECT Auflaß FROM Flüge").toDateTime(), auflaß);
        EXPECT_EQ(Datenbank->Einzelwert("SELECT CAST(Auflaß AS TEXT) FROM Flüge"), QVariant(text));
    }
}

TEST_F(Datensatzgruppen, a_number_reads_as_its_value_in_every_state_of_the_recordset)
{
    auto züchter = Datenbank->Abfrage("SELECT * FROM Züchter ORDER BY ZNr", {}, Zugriff::Ändern);
    EXPECT_EQ(züchter.Zahl("ZNr"), 1);
    EXPECT_EQ(züchter.Zahl("znr"), 1);
    // Text that is no number counts as 0, but an unknown field is an error and must not pass as 0.
    EXPECT_EQ(züchter.Zahl("Name"), 0);
    EXPECT_EQ(FehlerBei([&] { züchter.Zahl("Vorname"); }), Fehlernummer::FeldNichtGefunden);

    // The rows in memory, a pending edit, a row being added.
    EXPECT_EQ(züchter.Anzahl(), 2);
    EXPECT_EQ(züchter.Zahl("ZNr"), 1);
    züchter.Bearbeiten();
    züchter.Setzen("ZNr", 7);
    // The pending value is visible before it is saved.
    EXPECT_EQ(züchter.Zahl("ZNr"), 7);
    züchter.Verwerfen();
    züchter.Hinzufügen();
    // ZNr has not been set in the new row, so it reads as 0 and not as the 1 of the row that was
    // current before.
    EXPECT_EQ(züchter.Zahl("ZNr"), 0);
    züchter.Verwerfen();

    züchter.ZumLetzten();
    // One step past the last row there is no value to read, and Zahl must throw there and not
    // answer 0.
    züchter.ZumNächsten();
    EXPECT_EQ(FehlerBei([&] { züchter.Zahl("ZNr"); }), Fehlernummer::KeinAktuellerDatensatz);
}

TEST_F(Datensatzgruppen, adding_gives_the_new_key_and_leaves_unset_fields_at_their_defaults)
{
    // The table name is given in lower case on purpose; it must find Züchter.
    auto züchter = Datenbank->Tabelle("züchter");
    züchter.Hinzufügen();
    züchter.Setzen("VNr", 1);
    züchter.Setzen("ZNr", 3);
    EXPECT_EQ(züchter.Wert("ZNr"), QVariant(3));
    // While the row is being added, a field that was not set reads as Null. Its default shows only
    // once the row is stored.
    EXPECT_TRUE(züchter.Wert("Name").isNull());
    züchter.Speichern();

    EXPECT_EQ(züchter.ZuletztGeändert(), 3);
    EXPECT_EQ(Datenbank->LetzteEingefügteID(), 3);
    // SQLite applies a column default only when the INSERT leaves the column out. Writing Null for
    // fields that were not set would give Null here instead of 0.
    EXPECT_EQ(Datenbank->Einzelwert("SELECT FremdVerein FROM Züchter WHERE ID=3"), QVariant(0));
}

TEST_F(Datensatzgruppen, an_edit_is_stored_and_shown_or_dropped)
{
    auto züchter = Datenbank->Abfrage("SELECT * FROM Züchter WHERE ZNr=?", {2}, Zugriff::Ändern);
    züchter.Bearbeiten();
    züchter.Setzen("Name", "Neu");
    züchter.Speichern();
    // A second edit of the same row, begun after the first was saved. Dropping it must lead back
    // to "Neu", the saved state, and not to the name the query first read.
    züchter.Bearbeiten();
    züchter.Setzen("Name", "Verworfen");
    züchter.Verwerfen();

    EXPECT_EQ(züchter.Wert("Name"), QVariant("Neu"));
    // Holds the key of an edited row too, not just of an added one.
    EXPECT_EQ(züchter.ZuletztGeändert(), 2);
    EXPECT_EQ(Datenbank->Einzelwert("SELECT Name FROM Züchter WHERE ID=2"), QVariant("Neu"));
}

TEST_F(Datensatzgruppen, null_stays_null_through_read_edit_and_save)
{
    Datenbank->Ausführen("INSERT INTO Züchter (VNr, ZNr) VALUES (1, 3)");
    auto züchter = Datenbank->Abfrage("SELECT * FROM Züchter WHERE ZNr=3", {}, Zugriff::Ändern);
    ASSERT_TRUE(züchter.Wert("Name").isNull());

    // Written back as read: Null as a null QString.
    züchter.Bearbeiten();
    // toString turns Null into a null QString. Code that copies a field this way must not turn
    // Null into the empty text.
    züchter.Setzen("Name", züchter.Wert("Name").toString());
    züchter.Setzen("Seriennummer", QString());
    // In Qt 6 a QVariant that holds a null QString is not itself null. This passes only if the
    // pending value is given out as a real Null, even before saving.
    EXPECT_TRUE(züchter.Wert("Name").isNull());
    EXPECT_TRUE(züchter.Wert("Seriennummer").isNull());
    züchter.Speichern();
    EXPECT_TRUE(züchter.Wert("Name").isNull());
    // Checks both columns in one value: an empty text stored in Name would give "textnull".
    EXPECT_EQ(Datenbank->Einzelwert("SELECT typeof(Name) || typeof(Seriennummer) FROM Züchter "
                                    "WHERE ZNr=3"),
              QVariant("nullnull"));

    // The empty text stays the empty text.
    züchter.Bearbeiten();
    // QString("") is empty but not null, unlike QString() above, and the difference has to survive
    // the save.
    züchter.Setzen("Name", QString(""));
    EXPECT_EQ(züchter.Wert("Name"), QVariant(QString("")));
    EXPECT_FALSE(züchter.Wert("Name").isNull());
    züchter.Speichern();
    // quote gives '' for the empty text and NULL for Null, so the two cannot be confused here.
    EXPECT_EQ(Datenbank->Einzelwert("SELECT quote(Name) FROM Züchter WHERE ZNr=3"), QVariant("''"));

    // The same rule when adding a row, where a field set to Null goes into an INSERT and not an
    // UPDATE.
    auto tabelle = Datenbank->Tabelle("Züchter");
    tabelle.Hinzufügen();
    tabelle.Setzen("VNr", 1);
    tabelle.Setzen("ZNr", 4);
    tabelle.Setzen("Name", QString());
    EXPECT_TRUE(tabelle.Wert("Name").isNull());
    tabelle.Speichern();
    EXPECT_EQ(Datenbank->Einzelwert("SELECT count(*) FROM Züchter WHERE ZNr=4 AND Name IS NULL"),
              QVariant(1));
    auto gelesen = Datenbank->Abfrage("SELECT Name FROM Züchter WHERE ZNr=4");
    EXPECT_TRUE(gelesen.Wert("Name").isNull());
}

TEST_F(Datensatzgruppen, a_saved_edit_reads_back_as_stored_and_a_vanished_row_refuses_it)
{
    auto züchter = Datenbank->Abfrage("SELECT * FROM Züchter ORDER BY ZNr", {}, Zugriff::Ändern);
    züchter.Bearbeiten();
    // Text goes into a number column. SQLite stores it as the integer 7, and the recordset must
    // then show the stored value and type, not the text it was given.
    züchter.Setzen("ZNr", "7");
    züchter.Speichern();
    EXPECT_EQ(züchter.Wert("ZNr"), QVariant(7));
    EXPECT_EQ(züchter.Wert("ZNr").typeId(), QMetaType::Int);

    züchter.ZumNächsten();
    // Removes the row behind the recordset's back. Bearbeiten and Setzen still work on the copy in
    // hand, so the loss comes to light in Speichern.
    Datenbank->Ausführen("DELETE FROM Züchter WHERE ZNr=2");
    züchter.Bearbeiten();
    züchter.Setzen("Name", "Verloren");
    EXPECT_EQ(FehlerBei([&] { züchter.Speichern(); }), Fehlernummer::DatensatzGelöscht);
    // A failed save must not bring the row back as a new one: just the row edited first is left.
    EXPECT_EQ(Datenbank->Einzelwert("SELECT count(*) FROM Züchter"), QVariant(1));
}

TEST_F(Datensatzgruppen, a_deleted_row_leaves_and_the_next_move_reaches_the_row_after_it)
{
    Datenbank->Ausführen("INSERT INTO Züchter (VNr, ZNr, Name) VALUES (1, 3, 'Züchter 3')");
    auto züchter = Datenbank->Tabelle("Züchter");
    // Puts the recordset on the middle one of three rows, so there is a neighbour on both sides of
    // the gap.
    züchter.ZumNächsten();

    züchter.Löschen();
    // After Löschen there is no current row until the next move, so reading must not quietly yield
    // a neighbour's value.
    EXPECT_EQ(FehlerBei([&] { züchter.Wert("Name"); }), Fehlernummer::KeinAktuellerDatensatz);
    // Goes from the gap to ZNr 3. If Löschen had already moved on, this step would skip that row.
    züchter.ZumNächsten();

    EXPECT_EQ(züchter.Wert("Name"), QVariant("Züchter 3"));
    EXPECT_EQ(züchter.Anzahl(), 2);
    EXPECT_EQ(Datenbank->Einzelwert("SELECT group_concat(ZNr) FROM Züchter").toString(), "1,3");
}

TEST_F(Datensatzgruppen, rows_deleted_while_looping_leave_the_loop_going_to_the_end)
{
    for (int znr = 3; znr <= 5; ++znr)
        Datenbank->Ausführen("INSERT INTO Züchter (VNr, ZNr) VALUES (1, ?)", {znr});
    const struct
    {
        const char* name;
        QList<int> löschen; // ZNr of the rows the loop deletes
        QString übrig;
    } fälle[] = {
        {"die_letzte", {5}, "1,2,3,4"},
        {"jede_zweite", {1, 3, 5}, "2,4"},
        {"alle", {1, 2, 3, 4, 5}, ""},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // Each case needs the five rows again. The transaction is not committed, so its end at the
        // close of the round has to undo the deletions.
        Transaktion transaktion(*Datenbank);
        int besucht = 0;
        // Declared in the loop header, the recordset is gone before the transaction ends. A
        // deleted row still takes its own ZumNächsten, hence five visits even when all rows go,
        // and after deleting the last row that step must reach the end without an error.
        for (auto züchter =
                 Datenbank->Abfrage("SELECT * FROM Züchter ORDER BY ZNr", {}, Zugriff::Ändern);
             !züchter.Ende(); züchter.ZumNächsten(), ++besucht)
            if (fall.löschen.contains(züchter.Wert("ZNr").toInt()))
                züchter.Löschen();

        EXPECT_EQ(besucht, 5);
        // With no rows left group_concat gives Null, which toString turns into a text equal to "".
        EXPECT_EQ(Datenbank->Einzelwert("SELECT group_concat(ZNr) FROM Züchter").toString(),
                  fall.übrig);
    }
}

TEST_F(Datensatzgruppen, moves_follow_the_rows_and_refuse_to_leave_them)
{
    // Descending order puts ZNr 2 at position 0 and ZNr 1 at position 1, so row order and number
    // cannot be mixed up.
    auto züchter = Datenbank->Abfrage("SELECT * FROM Züchter ORDER BY ZNr DESC");
    EXPECT_FALSE(züchter.Anfang());
    EXPECT_EQ(züchter.Position(), 0);
    züchter.ZumLetzten();
    EXPECT_EQ(züchter.Wert("ZNr"), QVariant(1));
    EXPECT_EQ(züchter.Position(), 1);
    züchter.ZumVorherigen();
    EXPECT_EQ(züchter.Wert("ZNr"), QVariant(2));
    // Stepping back from the first row is allowed once and ends before it, at position -1.
    züchter.ZumVorherigen();
    EXPECT_TRUE(züchter.Anfang());
    EXPECT_EQ(züchter.Position(), -1);
    züchter.ZumErsten();
    züchter.ZumNächsten();
    züchter.ZumNächsten();
    EXPECT_TRUE(züchter.Ende());
    // The step from the last row to the end is allowed; another one from there is refused.
    EXPECT_EQ(FehlerBei([&] { züchter.ZumNächsten(); }), Fehlernummer::KeinAktuellerDatensatz);
    EXPECT_EQ(züchter.Anzahl(), 2);

    // An empty result is at its beginning and its end at once, which lets a loop that tests Ende
    // first run zero times.
    auto leer = Datenbank->Abfrage("SELECT * FROM Tauben");
    EXPECT_TRUE(leer.Anfang());
    EXPECT_TRUE(leer.Ende());
    EXPECT_EQ(leer.Anzahl(), 0);
    EXPECT_EQ(FehlerBei([&] { leer.ZumLetzten(); }), Fehlernummer::KeinAktuellerDatensatz);
}

TEST_F(Datensatzgruppen, a_recordset_keeps_the_rows_of_the_moment_it_was_opened)
{
    for (int lfdNr = 1; lfdNr <= 5; ++lfdNr)
        taube(1, "D", lfdNr, "FFFFFFFFFF");
    auto tauben = Datenbank->Abfrage("SELECT * FROM Tauben ORDER BY LfdNr");
    tauben.ZumNächsten();

    // Changes the table ahead of the current row. Nothing has asked for a count or for the later
    // rows yet, so the recordset must hold them without being prompted: 3 to 5 are still seen, and
    // the new 9 is not.
    Datenbank->Ausführen("DELETE FROM Tauben WHERE LfdNr>=3");
    Datenbank->Ausführen("INSERT INTO Tauben (ZüchterID, Land, LfdNr) VALUES (1, 'D', 9)");

    EXPECT_EQ(tauben.Wert("LfdNr"), QVariant(2));
    QStringList gesehen;
    for (; !tauben.Ende(); tauben.ZumNächsten())
        gesehen.append(tauben.Wert("LfdNr").toString());
    EXPECT_EQ(gesehen, QStringList({"2", "3", "4", "5"}));
}

TEST_F(Datensatzgruppen, editing_the_index_field_of_every_row_visits_each_row_once)
{
    for (int lfdNr = 1; lfdNr <= 4; ++lfdNr)
        taube(1, "D", lfdNr, QStringLiteral("0000000%1FF").arg(lfdNr));

    // The query filters and sorts by the very field the loop changes. "00000001FF" becomes
    // "100000001FF", which sorts behind the rows not yet visited, so a walk along the live index
    // would meet it again.
    auto tauben = Datenbank->Abfrage("SELECT * FROM Tauben WHERE ERing>'0' ORDER BY ERing", {},
                                     Zugriff::Ändern);
    int runden = 0;
    for (; !tauben.Ende(); tauben.ZumNächsten(), ++runden) {
        tauben.Bearbeiten();
        tauben.Setzen("ERing", "1" + tauben.Wert("ERing").toString());
        tauben.Speichern();
    }

    EXPECT_EQ(runden, 4);
    // A row edited twice would begin with "11" and drop out of this count.
    EXPECT_EQ(Datenbank->Einzelwert("SELECT count(*) FROM Tauben WHERE ERing LIKE '10%'"),
              QVariant(4));
}

TEST_F(Datensatzgruppen, what_cannot_change_refuses_with_the_engines_numbers)
{
    // One recordset for each reason to refuse: a join, a query opened without Zugriff::Ändern, a
    // query with a computed column, and a table that could be changed but has no edit begun and no
    // index chosen.
    auto verbund = Datenbank->Abfrage(
        "SELECT * FROM Züchter, Vereine WHERE Züchter.VNr=Vereine.VNr", {}, Zugriff::Ändern);
    auto gelesen = Datenbank->Abfrage("SELECT * FROM Züchter");
    auto züchter = Datenbank->Abfrage("SELECT *, ZNr+1 AS Folge FROM Züchter", {}, Zugriff::Ändern);
    auto tabelle = Datenbank->Tabelle("Züchter");

    EXPECT_EQ(FehlerBei([&] { verbund.Bearbeiten(); }), Fehlernummer::NurLesen);
    EXPECT_EQ(FehlerBei([&] { gelesen.Hinzufügen(); }), Fehlernummer::NurLesen);
    EXPECT_EQ(FehlerBei([&] { züchter.Bearbeiten(); }), Fehlernummer::NurLesen);
    EXPECT_EQ(FehlerBei([&] { tabelle.Setzen("Name", "x"); }),
              Fehlernummer::AktualisierenOhneBearbeiten);
    EXPECT_EQ(FehlerBei([&] { tabelle.Speichern(); }), Fehlernummer::AktualisierenOhneBearbeiten);
    // Only a recordset from Tabelle takes an index. A query refuses even though the name given is
    // a valid index of other tables.
    EXPECT_EQ(FehlerBei([&] { gelesen.IndexSetzen("PrimaryKey"); }),
              Fehlernummer::NichtUnterstützt);
    // Suchen needs an index chosen first, as the values it gets are matched to the fields of that
    // index.
    EXPECT_EQ(FehlerBei([&] { tabelle.Suchen({1}); }), Fehlernummer::KeinAktuellerIndex);
    EXPECT_EQ(FehlerBei([&] { tabelle.IndexSetzen("Fehlt"); }), Fehlernummer::KeinIndex);
}

TEST_F(Datensatzgruppen, only_a_query_whose_rows_are_rows_of_one_table_can_change)
{
    Datenbank->Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (2, 'Rot')");
    // Shows the same columns as the table, so only its being a view can make it read-only.
    Datenbank->Ausführen("CREATE VIEW Blaue AS SELECT * FROM Züchter WHERE VNr=1");
    // The cases show that searching the SQL for keywords is not enough. DISTINCT in a comment,
    // GROUP BY in a string or max in a subquery leave the rows alone, and max(ZNr, 1) with two
    // arguments is a plain function of one row. max(Name) with one argument folds the table into a
    // single row that is no longer a row of the table. A window function only adds to the order
    // here and keeps the rows.
    const struct
    {
        const char* sql;
        bool änderbar; // false: Bearbeiten, Hinzufügen and Löschen throw 3027
    } fälle[] = {
        {"SELECT * FROM Züchter ORDER BY ID", true},
        {"SELECT ID, Name FROM Züchter WHERE ZNr=? ORDER BY Name COLLATE DEUTSCH", true},
        {"select * from main.züchter AS z where z.VNr=1 order by z.ZNr desc", true},
        {"/* SELECT DISTINCT */ SELECT * FROM \"Züchter\" WHERE Name<>'x GROUP BY y' -- max(ID)",
         true},
        {"SELECT ALL * FROM Züchter INDEXED BY Züchter_VNr WHERE ZNr IS NOT DISTINCT FROM 1", true},
        {"SELECT * FROM Züchter WHERE VNr IN (SELECT VNr FROM Vereine WHERE Name='Blau')", true},
        {"SELECT * FROM Züchter WHERE ZNr=(SELECT max(ZNr) FROM Züchter GROUP BY VNr)", true},
        {"SELECT * FROM Züchter WHERE max(ZNr, 1)=1 AND min(ZNr, 2, 3)=1", true},
        {"SELECT ID, Name FROM Züchter ORDER BY count(*) FILTER (WHERE ZNr>1) OVER (), ID", true},
        {"SELECT * FROM Züchter GROUP BY VNr", false},
        {"SELECT Name, ID FROM Züchter WHERE ZNr>0 GROUP BY Name HAVING ZNr>0", false},
        {"SELECT DISTINCT * FROM Züchter", false},
        {"SELECT /* all */ DISTINCT ID, Name FROM Züchter", false},
        {"SELECT *, count(*) FROM Züchter", false},
        {"SELECT ID, coalesce(min(Name), '') AS Name FROM Züchter", false},
        {"SELECT ID, max(Name) FROM Züchter", false},
        {"SELECT ID, avg(ZNr) FROM Züchter", false},
        {"SELECT ID, total(ZNr) FROM Züchter", false},
        {"SELECT ID, group_concat(Name) FROM Züchter", false},
        {"SELECT Züchter.* FROM Züchter JOIN Vereine ON Vereine.VNr=Züchter.VNr", false},
        {"SELECT Züchter.* FROM Züchter, Vereine WHERE Vereine.VNr=Züchter.VNr", false},
        {"SELECT z.* FROM Züchter z NATURAL JOIN (SELECT 1 AS Eins)", false},
        {"SELECT z.* FROM Züchter z LEFT JOIN Vereine v ON v.VNr=z.VNr", false},
        {"SELECT Züchter.* FROM Züchter, (SELECT 1)", false},
        {"SELECT * FROM (SELECT * FROM Züchter)", false},
        {"SELECT * FROM Züchter UNION SELECT * FROM Züchter", false},
        {"SELECT * FROM Züchter WHERE ZNr=1 UNION ALL SELECT * FROM Züchter WHERE ZNr=2", false},
        {"WITH z AS (SELECT * FROM Züchter) SELECT * FROM z", false},
        {"SELECT * FROM Blaue", false},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.sql);
        // Binds 1 only where the SQL has a placeholder.
        const QVariantList parameter =
            QString(fall.sql).contains('?') ? QVariantList{1} : QVariantList{};
        // Undoes the edit of this case, since the read-only cases further down expect the original
        // names. The recordset is declared after it and so goes first.
        Transaktion transaktion(*Datenbank);
        auto zeilen = Datenbank->Abfrage(fall.sql, parameter, Zugriff::Ändern);
        // Without a current row, Bearbeiten and Löschen could fail for that reason alone, and the
        // case would prove nothing about the query.
        ASSERT_FALSE(zeilen.Ende());
        if (fall.änderbar) {
            // The change reaches the row shown, and only that one.
            const QVariant id = zeilen.Wert("ID");
            EXPECT_EQ(FehlerBei([&] {
                          zeilen.Bearbeiten();
                          zeilen.Setzen("Name", "Geändert");
                          zeilen.Speichern();
                      }),
                      0);
            // If the edit had reached both rows this would give "1,2", and if it had reached the
            // wrong one, the other ID.
            EXPECT_EQ(Datenbank->Einzelwert("SELECT group_concat(ID) FROM Züchter "
                                            "WHERE Name='Geändert'"),
                      QVariant(id.toString()));
            continue;
        }
        EXPECT_EQ(FehlerBei([&] { zeilen.Bearbeiten(); }), Fehlernummer::NurLesen);
        EXPECT_EQ(FehlerBei([&] { zeilen.Hinzufügen(); }), Fehlernummer::NurLesen);
        EXPECT_EQ(FehlerBei([&] { zeilen.Löschen(); }), Fehlernummer::NurLesen);
        // A refused call must not have changed, added or removed anything before it threw.
        EXPECT_EQ(Datenbank->Einzelwert("SELECT group_concat(ZNr || Name) FROM Züchter"),
                  QVariant("1Züchter 1,2Züchter 2"));
    }
}

TEST_F(Datensatzgruppen, seek_on_primary_key_finds_a_ring_in_any_case)
{
    // Same year, association and number as the bird searched for, so only the country tells the
    // two apart.
    taube(1, "D", 123, "FFFFFFFFFF");
    const qint64 gesucht = taube(2, "NL", 123, "FFFFFFFFFF");
    auto tauben = Datenbank->Tabelle("Tauben");
    tauben.IndexSetzen("PrimaryKey");

    // Values go in the order of the index fields: country, year, association, number. "nl" has to
    // find the stored "NL".
    tauben.Suchen({"nl", 24, 6013, 123});
    ASSERT_FALSE(tauben.KeinTreffer());
    EXPECT_EQ(tauben.Wert("ID").toLongLong(), gesucht);
    tauben.Bearbeiten();
    // A row found by a seek can be edited like one reached by moving. The last check makes sure
    // the change went to that bird.
    tauben.Setzen("Geschlecht", "w");
    tauben.Speichern();

    // A miss leaves no row current: the earlier hit must not stay in place, or a caller who
    // forgets KeinTreffer would edit the wrong bird.
    tauben.Suchen({"D", 24, 6013, 124});
    EXPECT_TRUE(tauben.KeinTreffer());
    EXPECT_TRUE(tauben.Ende());
    EXPECT_EQ(Datenbank->Einzelwert("SELECT Geschlecht FROM Tauben WHERE ID=?", {gesucht}),
              QVariant("w"));
}

TEST_F(Datensatzgruppen, seek_on_ring_key_tells_fanciers_with_the_same_ring_apart)
{
    taube(1, "D", 1, "12AB34CDFF");
    const qint64 zweite = taube(2, "D", 2, "12AB34CDFF");
    auto tauben = Datenbank->Tabelle("Tauben");
    tauben.IndexSetzen("RingKey");

    // The second value is the fancier's ID. Both birds carry this ring, so without it the seek
    // could stop at the first.
    tauben.Suchen({"12ab34cdff", 2});

    ASSERT_FALSE(tauben.KeinTreffer());
    EXPECT_EQ(tauben.Wert("ID").toLongLong(), zweite);
    // Moving on from a hit follows the index. The hit is the last entry there, behind the same
    // ring of fancier 1, so the next step is the end.
    tauben.ZumNächsten();
    EXPECT_TRUE(tauben.Ende());
    // The start of a ring is not a match; the whole value has to be equal.
    tauben.Suchen({"12AB34CD", 2});
    EXPECT_TRUE(tauben.KeinTreffer());
}

TEST_F(Datensatzgruppen, a_table_with_an_index_lists_its_rows_in_index_order)
{
    taube(1, "NL", 5, "FFFFFFFFFF");
    taube(1, "D", 7, "FFFFFFFFFF");
    taube(1, "D", 6, "FFFFFFFFFF");
    auto tauben = Datenbank->Tabelle("Tauben");

    // Without an index the rows come in the order they were added.
    EXPECT_EQ(alle(tauben, "LfdNr"), QStringList({"5", "7", "6"}));
    // Changes the order of a table that is already open and has been read to its end. D comes
    // before NL, then 6 before 7, although 7 was added first. The index name ignores case as well.
    tauben.IndexSetzen("primarykey");
    EXPECT_EQ(alle(tauben, "LfdNr"), QStringList({"6", "7", "5"}));
}

TEST_F(Datensatzgruppen, a_closed_recordset_or_one_whose_database_closed_refuses_use)
{
    auto züchter = Datenbank->Abfrage("SELECT * FROM Züchter");
    auto tabelle = Datenbank->Tabelle("Züchter");
    tabelle.Schließen();

    EXPECT_EQ(FehlerBei([&] { tabelle.Ende(); }), Fehlernummer::ObjektGeschlossen);
    // Destroys the database while both recordsets still exist. Using one must give an error
    // instead of reaching into the closed connection, and their own clean-up runs later still,
    // when the test ends.
    Datenbank.reset();
    EXPECT_EQ(FehlerBei([&] { züchter.Wert("Name"); }), Fehlernummer::ObjektGeschlossen);
}

} // namespace
