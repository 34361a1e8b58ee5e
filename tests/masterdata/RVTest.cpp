/*
 * Tests the form for the association's own record and settings at two levels: through frmRV, whose
 * controls are filled and clicked, and through RVPrüfen and RVSpeichern without a window. The
 * dialog takes its values from the RV table and ProgrammIni on construction, so a test must set
 * both up before creating it. A click on OK writes the travel direction, runs the checks, saves
 * record and fanciers, and then writes the other settings. The tests pin that order by looking at
 * what is already stored when a check or the save fails.
 */
#include "Abwarten.h"
#include "Datenbank.h"
#include "DatenbankTestumgebung.h"
#include "Datenbankhilfen.h"
#include "Globale.h"
#include "RVAngaben.h"
#include "Testhauptfenster.h"
#include "Testverband.h"
#include "frmRV.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class Verbandsdialog : public StammdatenTestumgebung
{
protected:
    // The base SetUp has to run first, because the statements after it already use Datenbank. The
    // two fanciers differ on purpose: Müller carries the association's own numbers 123/5, while
    // Janssen is marked FremdVerein and has 7/8, so a save that reached too far would show up in
    // his row.
    void SetUp() override
    {
        StammdatenTestumgebung::SetUp();
        ProgrammIni.File(Datei(QStringLiteral("Brevolux.ini")));
        Datenbank->Ausführen(
            QStringLiteral("INSERT INTO RV (KVNr, RVNr, Name) VALUES (123, 5, 'RV Rhein')"));
        Testverband v(*Datenbank);
        v.Verein(3, QStringLiteral("Adler"));
        v.Verein(100, QStringLiteral("Fremde"));
        v.Züchter(3, 1, QStringLiteral("Müller"), {{"KV", 123}, {"RV", 5}});
        v.Züchter(100, 2, QStringLiteral("Janssen"), {{"KV", 7}, {"RV", 8}, {"FremdVerein", 1}});
    }

    static QString Ini(const char* abschnitt, const char* schlüssel)
    {
        return ProgrammIni.StringValue(QString::fromUtf8(abschnitt), QString::fromUtf8(schlüssel));
    }

    QString Einzelwert(const char* sql)
    {
        return Datenbank->Einzelwert(QString::fromUtf8(sql)).toString();
    }

    // Gives KV/RV of the fanciers as one string in ID order, "123/5 7/8" after SetUp, so one
    // comparison covers both the own and the foreign fancier. The sorted inner query is there to
    // feed group_concat in that order.
    QString Nummern()
    {
        return Einzelwert("SELECT group_concat(KV || '/' || RV, ' ') FROM "
                          "(SELECT * FROM Züchter ORDER BY ID)");
    }

    Testhauptfenster hauptfenster;
};

// An empty setting selects north without a question, and only the text "false" brings up the red
// label and the request to choose. A code that matches no direction, such as "X", ends on north
// west and is not questioned either.
TEST_F(Verbandsdialog, the_stored_direction_is_chosen_and_the_start_ups_marker_asks_for_one)
{
    struct Fall
    {
        const char* gespeichert;
        const char* gewählt;
        bool frage;
    };
    for (const Fall& fall :
         {Fall{"SO", "SO - Süd Ost", false}, Fall{"", "N - Norden", false},
          Fall{"false", "N - Norden", true}, Fall{"X", "NW - Nord West", false}}) {
        ProgrammIni.StringValue(QStringLiteral("Reise"), QStringLiteral("Richtung"),
                                QString::fromUtf8(fall.gespeichert));
        // Created anew for each case, after the setting is written, because the selection under
        // test is made while the dialog is being built.
        frmRV dialog;
        EXPECT_EQ(dialog.cmbRichtung->currentText(), QString::fromUtf8(fall.gewählt));
        EXPECT_EQ(dialog.lblinfo->text(), fall.frage ? QStringLiteral("Bitte wählen Sie die "
                                                                      "Reiserichtung aus!")
                                                     : QString());
        EXPECT_EQ(dialog.lblrichtung->styleSheet().contains(QStringLiteral("255, 0, 0")),
                  fall.frage);
    }
}

TEST_F(Verbandsdialog, loads_the_record_and_the_settings)
{
    ProgrammIni.StringValue(QStringLiteral("Verrechner"), QStringLiteral("Ort"),
                            QStringLiteral("Köln"));
    ProgrammIni.StringValue(QStringLiteral("Korbgeld"), QStringLiteral("Korb"),
                            QStringLiteral("2,50"));
    frmRV dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Parameter der Reisevereinigung"));
    EXPECT_EQ(dialog.KVNummer->text(), QStringLiteral("123"));
    EXPECT_EQ(dialog.RVNummer->text(), QStringLiteral("5"));
    EXPECT_EQ(dialog.RVName->text(), QStringLiteral("RV Rhein"));
    EXPECT_EQ(dialog.Ort->text(), QStringLiteral("Köln"));
    EXPECT_EQ(dialog.txtKorbgeld->text(), QStringLiteral("2,50"));
}

TEST_F(Verbandsdialog, the_checks_in_order_after_the_direction_is_written)
{
    // One input that fails exactly one check. The member pointer feld names the edit that must
    // receive the focus, and angezeigt is its text afterwards: a blank name stays as typed,
    // whereas an empty or "00" number is replaced by "0".
    struct Fall
    {
        QString name, rv, kv, meldung;
        QLineEdit* frmRV::*feld;
        QString angezeigt;
    };
    const QList<Fall> fälle{
        {QStringLiteral("  "), QStringLiteral("5"), QStringLiteral("123"),
         QStringLiteral("RV-Name erforderlich !!!"), &frmRV::RVName, QStringLiteral("  ")},
        {QStringLiteral("RV"), QString(), QStringLiteral("123"),
         QStringLiteral("RV-Nummer darf nicht Null sein !!!"), &frmRV::RVNummer,
         QStringLiteral("0")},
        {QStringLiteral("RV"), QStringLiteral("5"), QStringLiteral("00"),
         QStringLiteral("RegV-Nummer darf nicht Null sein !!!"), &frmRV::KVNummer,
         QStringLiteral("0")},
    };
    for (const Fall& fall : fälle) {
        dialoge->meldungen.clear();
        frmRV dialog;
        // The focus check further down needs a window that is shown and active, so constructing
        // the dialog is not enough here.
        EXPECT_TRUE(AktivZeigen(&dialog));
        // Entry 3 is the one stored as "SO". Finding that value after the loop proves that the
        // direction is kept even though every click was refused.
        dialog.cmbRichtung->setCurrentIndex(3);
        dialog.RVName->setText(fall.name);
        dialog.RVNummer->setText(fall.rv);
        dialog.KVNummer->setText(fall.kv);
        dialog.cmdOK->click();
        ASSERT_EQ(dialoge->meldungen.size(), 1);
        EXPECT_EQ(dialoge->meldungen[0].text, fall.meldung);
        EXPECT_EQ(dialoge->meldungen[0].titel, QStringLiteral("Eingabefehler"));
        EXPECT_EQ(dialoge->meldungen[0].stil, vbOKOnly | vbExclamation);
        EXPECT_TRUE((dialog.*fall.feld)->hasFocus());
        EXPECT_EQ((dialog.*fall.feld)->text(), fall.angezeigt);
        EXPECT_TRUE(dialog.isVisible());
    }
    EXPECT_EQ(Ini("Reise", "Richtung"), QStringLiteral("SO"));
    // QuaxoOnline belongs to the settings written after a successful save, so its absence shows
    // that the refused clicks got no further than the checks.
    EXPECT_EQ(Ini("Verrechner", "QuaxoOnline"), QString());
    EXPECT_EQ(Einzelwert("SELECT Name FROM RV"), QStringLiteral("RV Rhein"));
}

TEST_F(Verbandsdialog, new_numbers_go_to_every_own_fancier_and_the_settings_are_written)
{
    frmRV dialog;
    dialog.RVNummer->setText(QStringLiteral("6"));
    dialog.RVName->setText(QStringLiteral("RV Mosel"));
    dialog.Telefon->setText(QStringLiteral("0221 123"));
    // The money fields are filled with digits alone: "250" ends up as "2,50" in the settings,
    // while the single digit in the next field is stored as "0,00" and does not block the save.
    dialog.txtKorbgeld->setText(QStringLiteral("250"));
    dialog.txtListengeld->setText(QStringLiteral("1")); // incomplete
    dialog.cmdOK->click();

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Einzelwert("SELECT KVNr || '/' || RVNr || ' ' || Name FROM RV"),
              QStringLiteral("123/6 RV Mosel"));
    EXPECT_EQ(Nummern(), QStringLiteral("123/6 7/8")); // the foreign fancier keeps his
    EXPECT_EQ(Ini("Reise", "Richtung"), QStringLiteral("N"));
    EXPECT_EQ(Ini("Verrechner", "Telefon"), QStringLiteral("0221 123"));
    EXPECT_EQ(Ini("Verrechner", "QuaxoOnline"), QStringLiteral("0"));
    EXPECT_EQ(Ini("Korbgeld", "Korb"), QStringLiteral("2,50"));
    EXPECT_EQ(Ini("Korbgeld", "Liste"), QStringLiteral("0,00"));
}

TEST_F(Verbandsdialog, unchanged_numbers_touch_no_fancier_but_a_typed_05_counts_as_a_change)
{
    // Puts the own fancier out of step with the record on purpose. If OK rewrote the fanciers
    // without a change, his 1/5 would turn back into 123/5 and the first expectation would fail.
    Datenbank->Ausführen(QStringLiteral("UPDATE Züchter SET KV=1 WHERE VNr=3"));
    {
        frmRV dialog;
        dialog.cmdOK->click();
    }
    EXPECT_EQ(Nummern(), QStringLiteral("1/5 7/8"));

    frmRV dialog;
    // The comparison with the loaded number is made on the text, so "05" differs from "5" and
    // triggers the update, although the number that reaches the fancier is again 5.
    dialog.RVNummer->setText(QStringLiteral("05"));
    dialog.cmdOK->click();
    EXPECT_EQ(Nummern(), QStringLiteral("123/5 7/8"));
}

TEST_F(Verbandsdialog, a_failed_save_leaves_the_fanciers_numbers_and_the_record_as_they_were)
{
    // Makes every UPDATE on RV fail with error 3000. The new number 124 must then reach neither
    // the record nor the fanciers, and the dialog stays open with the input.
    Störung(*Datenbank, QStringLiteral("UPDATE ON RV"));
    frmRV dialog;
    dialog.show();
    dialog.KVNummer->setText(QStringLiteral("124"));
    dialog.cmdOK->click();

    EXPECT_EQ(dialoge->letzterText(),
              QStringLiteral("Fehler 3000 ist in der Prozedur 'cmdOK_click' aufgetreten!\n"
                             "Die Datenbank konnte den Vorgang nicht ausführen."));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Nummern(), QStringLiteral("123/5 7/8"));
    EXPECT_EQ(Ini("Reise", "Richtung"), QStringLiteral("N")); // written before the checks
    // The basket money is still unset because these settings follow the database save, unlike the
    // direction.
    EXPECT_EQ(Ini("Korbgeld", "Korb"), QString());
}

TEST_F(Verbandsdialog, cancel_writes_nothing)
{
    frmRV dialog;
    dialog.RVName->setText(QStringLiteral("Anders"));
    dialog.cmdAbbrechen->click();
    EXPECT_EQ(Einzelwert("SELECT Name FROM RV"), QStringLiteral("RV Rhein"));
    // Even the direction, which OK writes before anything else, must be absent after a cancel.
    EXPECT_EQ(Ini("Reise", "Richtung"), QString());
}

// The checks and the save without the dialog.

struct Angabenfall
{
    const char* name;
    RVEingabe eingabe;
    std::optional<RVFeld> feld; // none: every check passes
    QString meldung;
    // The text the field is to be given, "0" for a refused number. Without a value the field keeps
    // what was typed, as with a blank name.
    std::optional<QString> feldtext;
};

TEST(RVPrüfen, the_name_then_the_association_then_the_regional_number)
{
    const QString name = QStringLiteral("RV-Name erforderlich !!!");
    const QString rv = QStringLiteral("RV-Nummer darf nicht Null sein !!!");
    const QString kv = QStringLiteral("RegV-Nummer darf nicht Null sein !!!");
    const QString null = QStringLiteral("0");
    using F = RVFeld;
    // Several inputs break more than one rule, which fixes the order: a blank name wins over two
    // empty numbers, and "00" for the association wins over "0" for the region. " R" passes, so a
    // leading blank does no harm as long as a letter follows.
    const QList<Angabenfall> fälle{
        {"association", {"RV Rhein", "5", "123", {}, {}}, {}, {}, {}},
        {"blank_name_before_numbers_zero", {"  ", "", "", {}, {}}, F::RVName, name, {}},
        {"one_letter_name_numbers_1", {" R", "1", "1", {}, {}}, {}, {}, {}},
        {"association_number_empty", {"RV", "", "123", {}, {}}, F::RVNummer, rv, null},
        {"association_number_zeros_before_regional_zero",
         {"RV", "00", "0", {}, {}},
         F::RVNummer,
         rv,
         null},
        {"regional_number_zeros", {"RV", "5", "000", {}, {}}, F::KVNummer, kv, null},
    };
    for (const Angabenfall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        const std::optional<RVPrüfung> prüfung = RVPrüfen(fall.eingabe);
        // A result means that a check failed. This has to be an ASSERT, since the block below
        // dereferences fall.feld, which is empty for the passing cases.
        ASSERT_EQ(prüfung.has_value(), fall.feld.has_value());
        if (prüfung) {
            EXPECT_EQ(prüfung->feld, *fall.feld);
            EXPECT_EQ(prüfung->meldung, fall.meldung);
            EXPECT_EQ(prüfung->feldtext, fall.feldtext);
        }
    }
}

// Reuses the seeded database of the dialog tests, but calls RVSpeichern directly.
class RVAngaben : public Verbandsdialog
{
protected:
    QString Verband() { return Einzelwert("SELECT KVNr || '/' || RVNr || ' ' || Name FROM RV"); }
};

TEST_F(RVAngaben, numbers_as_loaded_leave_the_fanciers_alone_and_a_typed_05_is_a_change)
{
    Datenbank->Ausführen(QStringLiteral("UPDATE Züchter SET KV=1 WHERE VNr=3"));

    // The input holds the name, the association and regional number as typed, then the same two as
    // loaded. Here both pairs agree, so only the name is saved and the deliberately wrong KV of 1
    // survives.
    RVSpeichern(*Datenbank, {"RV Mosel", "5", "123", "5", "123"});
    EXPECT_EQ(Verband(), QStringLiteral("123/5 RV Mosel"));
    EXPECT_EQ(Nummern(), QStringLiteral("1/5 7/8"));

    RVSpeichern(*Datenbank, {"RV Mosel", "05", "123", "5", "123"});
    // The own fancier takes the numbers; the foreign one keeps his.
    EXPECT_EQ(Nummern(), QStringLiteral("123/5 7/8"));

    // A change in the regional number alone is enough to renumber the own fancier.
    RVSpeichern(*Datenbank, {"RV Mosel", "5", "124", "5", "123"});
    EXPECT_EQ(Verband(), QStringLiteral("124/5 RV Mosel"));
    EXPECT_EQ(Nummern(), QStringLiteral("124/5 7/8"));
}

TEST_F(RVAngaben, a_failure_leaves_the_record_and_the_fanciers_as_they_were)
{
    // Both numbers differ from the loaded ones, so a save that got through would also renumber the
    // own fancier. That makes his unchanged 123/5 meaningful.
    const RVEingabe eingabe{"RV Mosel", "6", "124", "5", "123"};
    Störung(*Datenbank, QStringLiteral("UPDATE ON RV"));
    EXPECT_EQ(FehlerBei([&] { RVSpeichern(*Datenbank, eingabe); }), 3000);
    EXPECT_EQ(Verband(), QStringLiteral("123/5 RV Rhein"));
    EXPECT_EQ(Nummern(), QStringLiteral("123/5 7/8"));

    // With no record left to change, the save ends with error 3021 instead, and the fanciers again
    // keep their numbers.
    Datenbank->Ausführen(QStringLiteral("DELETE FROM RV"));
    EXPECT_EQ(FehlerBei([&] { RVSpeichern(*Datenbank, eingabe); }), 3021);
    EXPECT_EQ(Nummern(), QStringLiteral("123/5 7/8"));
}

} // namespace
