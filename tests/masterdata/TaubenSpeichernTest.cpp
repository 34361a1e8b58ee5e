/*
 * Exercises the way of a pigeon from typed input to stored row: country codes, input checks, the
 * range of running numbers, the save with its ring conflicts, and the change of several marked
 * pigeons. TaubePrüfen checks a Taubeneingabe and may empty its federation, BereichVorbereiten
 * orders its range, TaubenSpeichern writes one pigeon per number, and the Anlegeprotokoll it fills
 * lets OhneSpeichernSchließen decide whether OK still has something to store. The tests call these
 * steps singly, so their helpers supply what an earlier step would have left. Answers to questions
 * are queued before the call, and stored rows are compared as texts.
 */
#include "TaubenSpeichern.h"
#include "Datenbankhilfen.h"
#include "Kleindatentraeger.h"
#include "Laenderliste.h"
#include "MsgBox.h"
#include "Taubenumgebung.h"

#include <QDir>
#include <QFile>
#include <array>

namespace {

// Positions in Länderliste, which is also what Taubeneingabe::land holds; -1 stands for no country
// chosen.
const int deutschland = 0, belgien = 1, österreich = 22;

// Members not set here keep their defaults. The default ring text is what appears as FFFFFFFFFF in
// the stored rows below.
Taubeneingabe Eingabe(int land, const QString& verband, const QString& jahrgang,
                      const QString& nummer, const QString& bis = {}, bool weibchen = false)
{
    Taubeneingabe e;
    e.land = land;
    e.verband = verband;
    e.jahrgang = jahrgang;
    e.nummer = nummer;
    e.bis = bis;
    e.weibchen = weibchen;
    return e;
}

// The country list.

TEST(Länderliste, codes_are_the_two_characters_before_the_parenthesis_without_blanks)
{
    // Has to hold before at(22) is called, since QList::at needs a valid index.
    ASSERT_EQ(Länderliste().size(), 48);
    EXPECT_EQ(Länderliste().at(22), QStringLiteral("Östereich (A )"));
    // The code is cut out by position and then trimmed: "(A )" gives "A " and so "A". The list
    // runs from 0 to 47, so -1 and 48 lie just outside and give an empty code instead of failing.
    const QList<QPair<int, QString>> fälle{{0, "D"},   {2, "BH"}, {5, "CZ"}, {8, "F"}, {22, "A"},
                                           {35, "CZ"}, {41, "N"}, {47, "H"}, {-1, ""}, {48, ""}};
    for (const auto& [index, code] : fälle)
        EXPECT_EQ(Länderkennzeichen(index), code) << index;
}

TEST(Länderliste, a_code_finds_the_first_entry_that_carries_it)
{
    // Not the exact reverse of Länderkennzeichen: CZ stands at 5 and 35, and the search returns 5.
    // A trailing blank does not matter, and an unknown or empty code gives -1.
    const QList<QPair<QString, int>> fälle{{"D", 0},  {"D ", 0},  {"CZ", 5}, {"A", 22},
                                           {"N", 41}, {"XX", -1}, {"", -1}};
    for (const auto& [code, index] : fälle)
        EXPECT_EQ(LandSuchen(code), index) << code.toStdString();
}

TEST(Länderliste, only_germany_and_austria_carry_a_federation_number)
{
    // Starts and ends one step outside the list, so no country and an index past the end have to
    // answer false as well.
    for (int i = -1; i <= 48; ++i)
        EXPECT_EQ(DeutschOderÖsterreich(i), i == deutschland || i == österreich) << i;
}

// The checks.

struct Prüffall
{
    const char* name;
    Taubeneingabe eingabe;
    std::optional<Taubenfeld> feld; // none: every check passes
    QString meldung;
    // The check changes the input it is given: it empties the federation of a country that carries
    // none. This is what has to be left afterwards.
    QString verbandDanach;
};

TEST(TaubePrüfen, runs_the_checks_in_their_order)
{
    const QString land = QStringLiteral("Länderkennzeichen ist erforderlich !");
    const QString verband = QStringLiteral(
        "Für eine deutsche oder östereichische Taube muß die Verbandsnummer eingegeben werden !");
    const QString jahrgang = QStringLiteral("Der Jahrgang der Taube muß eingegeben werden !");
    const QString null = QStringLiteral("Laufende Nummer darf nicht Null sein !");
    const QString vierStellen = QStringLiteral(
        "Laufende Nummer einer deutschen oder östereichischen Taube darf maximal 4 Stellen sein!");
    const QString bisVier = QStringLiteral("Laufende Nummer darf maximal 4 Stellen lang sein!");
    using F = Taubenfeld;
    // Several cases break more than one rule, and the field reported shows the order: country,
    // then federation, then year, then number. The four-digit limit counts characters, not the
    // value, so "00123" is refused although it means 123. It holds for Germany and Austria, and a
    // Belgian number may have eight digits. A number or range end made of zeros is refused for
    // Belgium too.
    const QList<Prüffall> fälle{
        {"nothing", Eingabe(-1, "", "", "", "12345"), F::Land, land, ""},
        {"no_federation_before_no_year", Eingabe(deutschland, "", "", ""), F::Verband, verband, ""},
        {"federation_zero", Eingabe(deutschland, "0", "21", "12"), F::Verband, verband, "0"},
        {"austria_too", Eingabe(österreich, "", "21", "12"), F::Verband, verband, ""},
        {"no_year", Eingabe(deutschland, "6013", "", ""), F::Jahrgang, jahrgang, "6013"},
        {"belgium_needs_no_federation", Eingabe(belgien, "", "", "12"), F::Jahrgang, jahrgang, ""},
        {"federation_emptied_then_year", Eingabe(belgien, "6013", "", "12"), F::Jahrgang, jahrgang,
         ""},
        {"no_number", Eingabe(deutschland, "6013", "21", ""), F::Nummer, null, "6013"},
        {"number_of_zeros", Eingabe(deutschland, "6013", "21", "000"), F::Nummer, null, "6013"},
        {"five_digits", Eingabe(deutschland, "6013", "21", "12345"), F::Nummer, vierStellen,
         "6013"},
        {"leading_zeros_count", Eingabe(österreich, "13", "21", "00123"), F::Nummer, vierStellen,
         "13"},
        {"range_end_five_digits", Eingabe(deutschland, "6013", "21", "12", "10000"), F::Bis,
         bisVier, "6013"},
        {"range_end_of_zeros", Eingabe(belgien, "", "21", "12", "00"), F::Bis, null, ""},
        {"german_pigeon", Eingabe(deutschland, "6013", "21", "12", "9999"), {}, {}, "6013"},
        {"belgian_eight_digits", Eingabe(belgien, "", "21", "10000000"), {}, {}, ""},
        {"belgian_federation_emptied", Eingabe(belgien, "6013", "21", "12"), {}, {}, ""},
    };
    // Taken by value because the check writes into the input and the list is const.
    for (Prüffall fall : fälle) {
        SCOPED_TRACE(fall.name);
        const std::optional<Taubenprüfung> ergebnis = TaubePrüfen(fall.eingabe);
        // The comparison below dereferences fall.feld, which is valid only if both optionals
        // agree.
        ASSERT_EQ(ergebnis.has_value(), fall.feld.has_value());
        if (ergebnis) {
            EXPECT_EQ(ergebnis->feld, *fall.feld);
            EXPECT_EQ(ergebnis->meldung, fall.meldung);
        }
        // Compared after a failed check too: in federation_emptied_then_year the federation is
        // already gone when the missing year is reported.
        EXPECT_EQ(fall.eingabe.verband, fall.verbandDanach);
    }
}

// The range.

class Bereich : public Taubenumgebung
{
};

TEST_F(Bereich, exchanges_a_reversed_range_and_fills_an_empty_end)
{
    const QList<std::array<QString, 4>> fälle{{"20", "15", "15", "20"},
                                              {"12", "", "12", "12"},
                                              {"1", "100", "1", "100"},
                                              {"5", "5", "5", "5"}};
    for (const auto& [nummer, bis, vonDanach, bisDanach] : fälle) {
        Taubeneingabe e = Eingabe(belgien, "", "21", nummer, bis);
        // True means that the save may go on; false comes from a No to the question about many
        // pigeons.
        EXPECT_TRUE(BereichVorbereiten(e));
        EXPECT_EQ(e.nummer, vonDanach);
        EXPECT_EQ(e.bis, bisDanach);
    }
    // From 1 to 100 is exactly 100 pigeons, the largest range that passes without a question.
    EXPECT_TRUE(dialoge->meldungen.isEmpty()); // 100 pigeons without a question
}

TEST_F(Bereich, asks_before_more_than_100_pigeons)
{
    dialoge->Antworten({vbNo, vbYes});
    // From 101 down to 1 is 101 pigeons, the smallest count that asks. The ends are exchanged
    // before the question, so the refused input already reads 1 to 101.
    Taubeneingabe abgelehnt = Eingabe(belgien, "", "21", "101", "1");
    EXPECT_FALSE(BereichVorbereiten(abgelehnt));
    EXPECT_EQ(abgelehnt.nummer, QStringLiteral("1")); // the exchange stays
    EXPECT_EQ(abgelehnt.bis, QStringLiteral("101"));
    Taubeneingabe angenommen = Eingabe(belgien, "", "21", "1", "101");
    EXPECT_TRUE(BereichVorbereiten(angenommen));

    ASSERT_EQ(dialoge->meldungen.size(), 2);
    EXPECT_EQ(dialoge->meldungen[0].text,
              QStringLiteral("Wollen Sie wirklich mehr als 100 Tauben hizufügen?\nDieser Vorgang "
                             "kann mehrere Minuten in Anspruch nehmen und\nkann (darf) nicht "
                             "abgebrochen werden !!!"));
    // The second button is No, so pressing Enter does not start the long run.
    EXPECT_EQ(dialoge->meldungen[0].stil, vbYesNo | vbExclamation | vbDefaultButton2);
}

// Saving.

class Taubenspeicher : public Taubenumgebung
{
protected:
    // Calls TaubenSpeichern with a finished order. Without a taubenID it creates pigeons, with one
    // it changes that pigeon.
    Speicherergebnis Speichern(Taubeneingabe eingabe, Taubenbefehl befehl = Taubenbefehl::OK,
                               std::optional<qint32> taubenID = std::nullopt)
    {
        // BereichVorbereiten is not called here, so an empty range end is filled as it would fill
        // it.
        if (eingabe.bis.isEmpty())
            eingabe.bis = eingabe.nummer;
        Taubenauftrag auftrag;
        auftrag.befehl = befehl;
        auftrag.züchterID = hier;
        auftrag.taubenID = taubenID;
        auftrag.eingabe = eingabe;
        // Stands in for the reload of the list and counts its calls. It captures the fixture,
        // which outlives the local order.
        auftrag.gespeichert = [this] { ++neuGeladen; };
        return TaubenSpeichern(*Datenbank, auftrag, protokoll);
    }

    Anlegeprotokoll protokoll;
    int neuGeladen = 0;
};

TEST_F(Taubenspeicher, stores_one_pigeon_per_running_number_for_the_current_fancier)
{
    const Speicherergebnis einzeln = Speichern(Eingabe(deutschland, "6013", "21", "12", "", true));
    // 15 to 17 gives three rows, and letzteID names the last of them, number 17.
    const Speicherergebnis bereich = Speichern(Eingabe(belgien, "", "5", "15", "17"));

    EXPECT_EQ(einzeln.ende, Speicherende::Fertig);
    EXPECT_EQ(LfdNr(*einzeln.letzteID), 12);
    EXPECT_EQ(bereich.ende, Speicherende::Fertig);
    EXPECT_EQ(LfdNr(*bereich.letzteID), 17);
    // The texts read country, federation, year, number, sex and ring. An empty federation is
    // stored as 0, and a pigeon not marked as female leaves the sex empty, hence the two blanks.
    EXPECT_EQ(Tauben(hier), QStringList({"B 0 5 15  FFFFFFFFFF", "B 0 5 16  FFFFFFFFFF",
                                         "B 0 5 17  FFFFFFFFFF", "D 6013 21 12 w FFFFFFFFFF"}));
    EXPECT_TRUE(Tauben(dort).isEmpty());
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
    EXPECT_EQ(neuGeladen, 0); // OK does not reload the list
    EXPECT_FALSE(protokoll.angelegt);
}

TEST_F(Taubenspeicher, create_and_next_keeps_its_record_and_reloads_once_for_the_range)
{
    // "01" to "3" stores the numbers 1, 2 and 3; the leading zero is lost in the row but kept in
    // the record.
    const Speicherergebnis ergebnis =
        Speichern(Eingabe(deutschland, "6013", "21", "01", "3"), Taubenbefehl::AnlegenUndNächste);

    // One reload after three pigeons: the callback runs once per order, not per row.
    EXPECT_EQ(neuGeladen, 1);
    EXPECT_TRUE(protokoll.angelegt);
    EXPECT_EQ(protokoll.letzteID, QString::number(*ergebnis.letzteID));
    EXPECT_EQ(LfdNr(*ergebnis.letzteID), 3);
    EXPECT_EQ(protokoll.ersteNummer, QStringLiteral("01")); // the text as typed
}

TEST_F(Taubenspeicher, edit_changes_the_pigeon_and_keeps_its_owner_and_ring_record)
{
    const qint32 taube = Taube(hier, "D", 21, 6013, 12, {{"ERing", "1A2B3C4D5E"}});
    Taubeneingabe e = Eingabe(österreich, "13", "22", "99");
    // Eingabe leaves the default ring text in the input, so the pigeon's own one is set to keep it
    // through the edit.
    e.eRing = QStringLiteral("1A2B3C4D5E");

    const Speicherergebnis ergebnis = Speichern(e, Taubenbefehl::OK, taube);

    // The same ID comes back: the row is changed in place, not deleted and created again.
    EXPECT_EQ(ergebnis.letzteID, taube);
    EXPECT_EQ(Tauben(hier), QStringList{"A 13 22 99  1A2B3C4D5E"});
}

TEST_F(Taubenspeicher, a_ring_of_the_current_fancier_ends_the_run_with_a_notice)
{
    Taube(hier, "D", 21, 6013, 5);

    const Speicherergebnis einzeln = Speichern(Eingabe(deutschland, "6013", "21", "5"));
    // The conflict hits the first and only number, so nothing is stored, there is no last ID, and
    // no count is shown.
    EXPECT_EQ(einzeln.ende, Speicherende::Fehlgeschlagen);
    EXPECT_FALSE(einzeln.letzteID);
    ASSERT_EQ(dialoge->meldungen.size(), 1); // no count
    EXPECT_EQ(dialoge->meldungen[0].text,
              QStringLiteral("Taube ist bereits bei diesem Züchter vorhanden!"));
    EXPECT_EQ(dialoge->meldungen[0].stil, vbOKOnly | vbInformation);

    // Empties the record so that the indexes for the second run start at 0 again.
    dialoge->meldungen.clear();
    // 3 and 4 are stored, 5 is already there and ends the run, and 6 to 8 are not tried. That
    // makes a partial result with a count of 2 and number 4 as the last pigeon.
    const Speicherergebnis bereich = Speichern(Eingabe(deutschland, "6013", "21", "3", "8"));
    EXPECT_EQ(bereich.ende, Speicherende::Teilweise);
    EXPECT_EQ(LfdNr(*bereich.letzteID), 4);
    EXPECT_EQ(dialoge->texte(), QStringList({"Taube ist bereits bei diesem Züchter vorhanden!",
                                             "2 Tauben wurden angelegt."}));
    EXPECT_EQ(dialoge->meldungen[1].stil, vbOKOnly | vbInformation);
    EXPECT_EQ(Tauben(hier).size(), 3); // 3, 4 and the one that was there
}

TEST_F(Taubenspeicher, another_fanciers_ring_moves_here_after_yes)
{
    // The ring text differs from the default, so the row found later shows whether it was created
    // anew or merely given a new owner.
    const qint32 fremd = Taube(dort, "D", 21, 6013, 5, {{"ERing", "AAAAAAAAAA"}});
    Testverband(*Datenbank).Taube(dort, "D", 21, 6013, 7);

    // One answer for each conflict, at 5 and at 7; a Yes does not carry over to the next one.
    dialoge->Antworten({vbYes, vbYes});
    const Speicherergebnis ergebnis =
        Speichern(Eingabe(deutschland, "6013", "21", "1", "10", true));

    EXPECT_EQ(ergebnis.ende, Speicherende::Fertig);
    // Eight numbers were free and two were taken over, so the range is complete.
    EXPECT_EQ(Tauben(hier).size(), 10);
    EXPECT_TRUE(Tauben(dort).isEmpty());
    // -1 means that no pigeon has this ID any more: the other fancier's row was deleted, and the
    // one stored here has its own ID.
    EXPECT_EQ(LfdNr(fremd), -1);
    // the row stored here carries the dialog's values, not those of the deleted one
    EXPECT_TRUE(Tauben(hier).contains(QStringLiteral("D 6013 21 5 w FFFFFFFFFF")));
    const QString frage = QStringLiteral(
        "Die Taube ist bereits beim Züchter 07 001 Weber vorhanden !!!\n\nSoll die Taube bei 07 "
        "001 Weber gelöscht\nund bei 03 012 Müller, Hans eingetragen werden?");
    EXPECT_EQ(dialoge->texte(), QStringList({frage, frage})); // once per conflict
    EXPECT_EQ(dialoge->meldungen[0].stil, vbYesNo | vbExclamation);
}

TEST_F(Taubenspeicher, no_keeps_the_ring_and_counts_what_was_stored)
{
    Taube(dort, "D", 21, 6013, 5);

    // The question comes at number 5. The No ends the whole run there, so 6 to 10 are not stored
    // although they are free.
    dialoge->Antworten({vbNo});
    const Speicherergebnis ergebnis =
        Speichern(Eingabe(deutschland, "6013", "21", "1", "10"), Taubenbefehl::AnlegenUndNächste);

    EXPECT_EQ(ergebnis.ende, Speicherende::Teilweise);
    EXPECT_EQ(Tauben(hier), QStringList({"D 6013 21 1  FFFFFFFFFF", "D 6013 21 2  FFFFFFFFFF",
                                         "D 6013 21 3  FFFFFFFFFF", "D 6013 21 4  FFFFFFFFFF"}));
    EXPECT_EQ(Tauben(dort).size(), 1);
    EXPECT_EQ(dialoge->letzterText(), QStringLiteral("4 Tauben wurden angelegt."));
    // A partial run has changed the list too, so it is reloaded as after a complete one.
    EXPECT_EQ(neuGeladen, 1);
    // the range did not complete: its first number is not remembered
    EXPECT_EQ(protokoll.letzteID, QString::number(*ergebnis.letzteID));
    EXPECT_TRUE(protokoll.ersteNummer.isEmpty());
}

TEST_F(Taubenspeicher, editing_to_another_fanciers_ring_deletes_his_pigeon_after_yes)
{
    const qint32 taube = Taube(hier, "D", 21, 6013, 12);
    Taube(dort, "D", 21, 6013, 99);

    dialoge->Antworten({vbYes});
    // The edited pigeon would get the ring 99 that the other fancier holds, so that row has to go
    // before this one can take its number.
    Speichern(Eingabe(deutschland, "6013", "21", "99"), Taubenbefehl::OK, taube);

    EXPECT_EQ(Tauben(hier), QStringList{"D 6013 21 99  FFFFFFFFFF"});
    // The edited pigeon keeps its ID; only the other fancier's row was deleted.
    EXPECT_EQ(LfdNr(taube), 99);
    EXPECT_TRUE(Tauben(dort).isEmpty());
}

TEST_F(Taubenspeicher, another_failure_shows_the_error_and_stores_nothing)
{
    // Built by hand because Speichern fills in an existing fancier.
    Taubenauftrag auftrag;
    auftrag.züchterID = 999; // no such fancier
    auftrag.eingabe = Eingabe(belgien, "", "21", "1", "5");
    const Speicherergebnis neu = TaubenSpeichern(*Datenbank, auftrag, protokoll);

    EXPECT_EQ(neu.ende, Speicherende::Fehlgeschlagen);
    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("Tauben")), 0);
    ASSERT_EQ(dialoge->meldungen.size(), 1);
    // Only the beginning is compared; what follows the line break, the cause itself, is left open.
    EXPECT_TRUE(dialoge->meldungen[0].text.startsWith(
        QStringLiteral("Fehler 3201 ist in der Prozedur 'cmdOK_click' aufgetreten!\n")));
    EXPECT_EQ(dialoge->meldungen[0].stil, vbExclamation);

    // a pigeon deleted since the list was loaded
    const Speicherergebnis bearbeitet =
        Speichern(Eingabe(belgien, "", "21", "1"), Taubenbefehl::OK, 4711);
    // An edit whose ID finds no row ends as a failure with a message. The multi-edit, by contrast,
    // passes over such a pigeon in silence.
    EXPECT_EQ(bearbeitet.ende, Speicherende::Fehlgeschlagen);
    EXPECT_EQ(dialoge->letzterText(),
              QStringLiteral("Fehler 3021 ist in der Prozedur 'cmdOK_click' aufgetreten!\nKein "
                             "aktueller Datensatz."));
}

// A disk that runs full while pigeons are stored: in the rollback journal the first insert
// fails, in the log the commit; SQLite undoes the whole transaction either way. The clerk reads
// that the disk is full, and the count and the record tell only the pigeons committed before a
// box.
TEST_F(Taubenspeicher, a_full_disk_shows_its_cause_and_counts_only_what_was_committed)
{
    // In the third case 1 to 19 are free and 20 belongs to the other fancier. The 19 are committed
    // before the question appears, and the space runs out afterwards, so 19 is what has to remain
    // of 2000. The question about more than 100 pigeons does not come, because it belongs to
    // BereichVorbereiten.
    const struct
    {
        const char* name;
        bool protokoll; // the program's log mode
        qint64 frei;
        const char* bis;
        qint32 fremd; // the running number of another fancier's pigeon, 0 for none
        qsizetype gespeichert;
    } fälle[] = {
        {"journal, full at the first pigeon", false, 0, "5", 0, 0},
        {"log, full at the commit", true, 0, "5", 0, 0},
        {"log, full after the question", true, 64 * 1024, "2000", 20, 19},
    };
    // Gives each case a folder of its own.
    int nummer = 0;
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        const QString voll = Datei(QStringLiteral("voll%1").arg(++nummer));
        Kleindatenträger platte(voll, 4 * 1024 * 1024);
        ASSERT_EQ(platte.Fehler(), QString());
        // The connection is closed before its file is copied, so the copy does not miss anything
        // still held by it.
        Datenbank.reset();
        // Each case starts from the same source file and writes only to its copy, so no case sees
        // the pigeons of another.
        ASSERT_TRUE(QFile::copy(Datenbankdatei(), voll + "/Stamm.mdb"));
        Datenbank = std::make_unique<Datenbankverbindung>(voll + "/Stamm.mdb");
        if (fall.protokoll)
            Datenbank->VorausprotokollFühren();
        if (fall.fremd)
            Taube(dort, "B", 21, 0, fall.fremd);
        // Filled last, because opening the copy, switching the mode and storing the other
        // fancier's pigeon still need space.
        platte.Füllen(fall.frei);
        dialoge->meldungen.clear();
        // Only the case with a foreign pigeon asks and needs this Yes.
        dialoge->Antworten({vbYes});
        protokoll = {};
        neuGeladen = 0;

        const Speicherergebnis ergebnis =
            Speichern(Eingabe(belgien, "", "21", "1", fall.bis), Taubenbefehl::AnlegenUndNächste);

        // The expected messages in the order they appear: the question if there is a conflict, the
        // error, and the count if anything was stored.
        QStringList texte;
        if (fall.fremd)
            texte << QStringLiteral("Die Taube ist bereits beim Züchter 07 001 Weber vorhanden "
                                    "!!!\n\nSoll die Taube bei 07 001 Weber gelöscht\nund bei 03 "
                                    "012 Müller, Hans eingetragen werden?");
        texte << QStringLiteral("Fehler 61 ist in der Prozedur 'cmdOK_click' aufgetreten!\n"
                                "Datenträger voll: Im Ordner \"%1\" ist kein Platz mehr frei.")
                     .arg(QDir::toNativeSeparators(voll));
        if (fall.gespeichert)
            texte << QStringLiteral("%1 Tauben wurden angelegt.").arg(fall.gespeichert);
        EXPECT_EQ(dialoge->texte(), texte);
        EXPECT_EQ(ergebnis.ende,
                  fall.gespeichert ? Speicherende::Teilweise : Speicherende::Fehlgeschlagen);
        const QStringList hierGespeichert = Tauben(hier);
        EXPECT_EQ(hierGespeichert.size(), fall.gespeichert);
        // The other fancier's pigeon is still there despite the Yes: its deletion was undone
        // together with the insert that failed.
        EXPECT_EQ(Tauben(dort).size(), fall.fremd ? 1 : 0);
        EXPECT_EQ(ergebnis.letzteID.has_value(), fall.gespeichert > 0);
        if (ergebnis.letzteID) {
            // Numbering starts at 1, so the last number stored equals the count.
            EXPECT_EQ(LfdNr(*ergebnis.letzteID), fall.gespeichert);
            EXPECT_EQ(protokoll.letzteID, QString::number(*ergebnis.letzteID));
        } else {
            EXPECT_TRUE(protokoll.letzteID.isEmpty());
        }
        EXPECT_EQ(neuGeladen, fall.gespeichert ? 1 : 0);
        // The connection has to be closed before platte goes out of scope at the end of the pass,
        // since its database file lies on that disk.
        Datenbank.reset();
    }
}

// OK after create-and-next.

TEST(OhneSpeichernSchließen, only_when_nothing_new_is_typed)
{
    // Pigeons were created, the last with ID 17, and the range began with the text "5".
    Anlegeprotokoll angelegt{true, "17", "5"};
    // Here the year comes before the federation, the reverse of the order in Eingabe.
    const Taubenvorgaben vorgaben{deutschland, "21", "6013"};
    struct Fall
    {
        const char* name;
        Anlegeprotokoll protokoll;
        Taubeneingabe eingabe;
        bool schließen;
    };
    // Closing needs a record of created pigeons, an empty or unchanged first number, no range end,
    // and country, year and federation equal to the defaults. One difference is enough to store:
    // "5" to "9" repeats the first number but asks for more pigeons.
    const QList<Fall> fälle{
        {"nothing_created", {}, Eingabe(deutschland, "6013", "21", ""), false},
        {"empty_number", angelegt, Eingabe(deutschland, "6013", "21", ""), true},
        {"same_first_number", angelegt, Eingabe(deutschland, "6013", "21", "5"), true},
        {"new_number", angelegt, Eingabe(deutschland, "6013", "21", "6"), false},
        {"range_end", angelegt, Eingabe(deutschland, "6013", "21", "5", "9"), false},
        {"other_federation", angelegt, Eingabe(deutschland, "6014", "21", "5"), false},
        // a new pigeon of another year or country with the same number is stored
        {"other_year", angelegt, Eingabe(deutschland, "6013", "22", "5"), false},
        {"other_country", angelegt, Eingabe(österreich, "6013", "21", "5"), false},
    };
    for (const Fall& fall : fälle)
        EXPECT_EQ(OhneSpeichernSchließen(fall.protokoll, fall.eingabe, vorgaben), fall.schließen)
            << fall.name;
}

// Multi-edit.

class Mehrfachänderung : public Taubenumgebung
{
protected:
    void SetUp() override
    {
        Taubenumgebung::SetUp();
        // The three pigeons differ in what the multi-edit has to respect: a German one with sex
        // and ring text, one whose five digits are too long for Germany, and one with a short
        // number that may change its country.
        d123 = Taube(hier, "D", 21, 6013, 123, {{"Geschlecht", "w"}, {"ERing", "1A2B3C4D5E"}});
        // A null sex here and an empty one below. The expected texts show "null" and nothing, so a
        // field that should be left alone cannot change from one to the other unnoticed.
        nl = Taube(hier, "NL", 5, 0, 12345, {{"Geschlecht", QVariant()}});
        b45 = Taube(hier, "B", 26, 0, 45, {{"Geschlecht", ""}});
    }

    // The order of the IDs is the order of the changes. The tests on cancel and on the last ID
    // depend on it.
    Speicherergebnis Ändern(const Taubeneingabe& eingabe)
    {
        return MarkierteÄndern(*Datenbank, {d123, nl, b45}, eingabe, hier);
    }

    // An input in which every field means "leave as it is". A fresh Taubeneingabe will not do,
    // because its sex and ring text are not empty.
    static Taubeneingabe Leer()
    {
        Taubeneingabe e;
        e.weibchen.reset();
        e.eRing.clear();
        return e;
    }

    qint32 d123 = 0, nl = 0, b45 = 0;
};

TEST_F(Mehrfachänderung, changes_only_the_fields_filled_in)
{
    Taubeneingabe e = Leer();
    e.jahrgang = QStringLiteral("24");
    const Speicherergebnis ergebnis = Ändern(e);

    EXPECT_EQ(ergebnis.ende, Speicherende::Fertig);
    // The last pigeon of the list, not the one with the highest running number.
    EXPECT_EQ(ergebnis.letzteID, b45);
    EXPECT_EQ(Tauben(hier), QStringList({"B 0 24 45  null", "D 6013 24 123 w 1A2B3C4D5E",
                                         "NL 0 24 12345 null null"}));

    // Starts from an empty input again, so the year of the first pass is not written a second
    // time.
    e = Leer();
    e.weibchen = true;
    e.verband = QStringLiteral("77"); // only the German pigeon has a federation
    Ändern(e);
    EXPECT_EQ(Tauben(hier), QStringList({"B 0 24 45 w null", "D 77 24 123 w 1A2B3C4D5E",
                                         "NL 0 24 12345 w null"}));
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

TEST_F(Mehrfachänderung, germany_for_a_long_running_number_asks_first)
{
    Taubeneingabe e = Leer();
    e.land = deutschland;
    e.verband = QStringLiteral("6013");
    // False is a value, not an empty field: it clears the "w" of the German pigeon and turns the
    // null of the Dutch one into an empty sex.
    e.weibchen = false;

    // Only 12345 is too long, so one answer is enough. OK goes on without the country change for
    // that pigeon; 45 becomes German and takes the federation 6013.
    dialoge->Antworten({vbOK});
    EXPECT_EQ(Ändern(e).ende, Speicherende::Fertig);
    // the Dutch pigeon keeps its country and so takes no federation, but its sex changes
    EXPECT_EQ(Tauben(hier), QStringList({"D 6013 26 45  null", "D 6013 21 123  1A2B3C4D5E",
                                         "NL 0 5 12345  null"}));
    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_EQ(dialoge->meldungen[0].text, QStringLiteral("Laufende Nummer ist zu lang!"));
    EXPECT_EQ(dialoge->meldungen[0].stil, vbOKCancel | vbExclamation);
}

TEST_F(Mehrfachänderung, cancel_at_the_question_keeps_what_was_changed_before)
{
    Taubeneingabe e = Leer();
    e.land = österreich;
    e.jahrgang = QStringLiteral("20");

    // The German pigeon is already changed when the second one asks. Cancel stops there: the Dutch
    // one keeps its year 5 as well, and the Belgian one is not reached.
    dialoge->Antworten({vbCancel});
    const Speicherergebnis ergebnis = Ändern(e);

    EXPECT_EQ(ergebnis.ende, Speicherende::Abgebrochen);
    // Names the pigeon changed before the question, not the one at which the run was cancelled.
    EXPECT_EQ(ergebnis.letzteID, d123);
    EXPECT_EQ(Tauben(hier), QStringList({"A 6013 20 123 w 1A2B3C4D5E", "B 0 26 45  null",
                                         "NL 0 5 12345 null null"}));
}

TEST_F(Mehrfachänderung, a_ring_conflict_asks_and_no_ends_without_a_count)
{
    // Moving the pigeon 123 from year 21 to 26 would give it exactly this ring.
    Taube(dort, "D", 26, 6013, 123);
    Taubeneingabe e = Leer();
    e.jahrgang = QStringLiteral("26");

    dialoge->Antworten({vbNo});
    const Speicherergebnis nein = Ändern(e);
    EXPECT_EQ(nein.ende, Speicherende::Fehlgeschlagen);
    // The ID is set although this pigeon kept its year 21, so it does not prove that anything was
    // changed.
    EXPECT_EQ(nein.letzteID, d123);
    EXPECT_EQ(dialoge->meldungen.size(), 1); // the question, no count
    EXPECT_EQ(Tauben(hier).first(), QStringLiteral("B 0 26 45  null"));
    EXPECT_EQ(Tauben(hier)[1], QStringLiteral("D 6013 21 123 w 1A2B3C4D5E"));

    // Nothing was changed after the No, so the same call meets the same conflict again, and this
    // time the other fancier's pigeon gives way.
    dialoge->Antworten({vbYes});
    EXPECT_EQ(Ändern(e).ende, Speicherende::Fertig);
    EXPECT_TRUE(Tauben(dort).isEmpty());
    EXPECT_EQ(Tauben(hier), QStringList({"B 0 26 45  null", "D 6013 26 123 w 1A2B3C4D5E",
                                         "NL 0 26 12345 null null"}));
}

TEST_F(Mehrfachänderung, a_pigeon_deleted_meanwhile_is_skipped)
{
    Taubeneingabe e = Leer();
    e.jahrgang = QStringLiteral("22");
    // No pigeon has the ID 4711. It is passed over without a message, the run still counts as
    // complete, and the last ID stays that of the pigeon really changed.
    const Speicherergebnis ergebnis = MarkierteÄndern(*Datenbank, {d123, 4711}, e, hier);

    EXPECT_EQ(ergebnis.ende, Speicherende::Fertig);
    EXPECT_EQ(ergebnis.letzteID, d123);
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

} // namespace
