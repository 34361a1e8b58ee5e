/*
 * Checks how a fancier's data is entered, validated, loaded and stored, both through the
 * frmZüchter dialog and through ZüchterPrüfen and ZüchterSpeichern called directly. The fixture
 * Zuechterdialog prepares one association row and three clubs, and the other two fixtures build on
 * it. A dialog test puts its order into hauptfenster, opens the dialog, fills boxes and calls
 * cmdOK_Click, then reads the outcome from the stored row, the messages recorded in dialoge and
 * hauptfenster.tag. Answers to yes/no questions must be queued with Antworten before the call that
 * asks. Two text helpers are checked first, without a fixture.
 */
#include "Abwarten.h"
#include "Angabenpruefung.h"
#include "Datenbank.h"
#include "DatenbankTestumgebung.h"
#include "Datenbankhilfen.h"
#include "Koordinatenfeld.h"
#include "Listeninhalt.h"
#include "Testhauptfenster.h"
#include "Testverband.h"
#include "Zuechterangaben.h"
#include "frmZuechter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

TEST(Zuechterangaben, an_email_needs_an_at_after_the_first_place_and_a_dot_near_its_end)
{
    struct Fall
    {
        const char* email;
        bool zulässig;
    };
    const Fall fälle[] = {{"", true},          {"   ", true},         {"a@b.de", true},
                          {"ab@cd.com", true}, {" a@b.de  ", true},   {"a.b@c.d", true},
                          {"a@b.info", false}, {"@b.de", false},      {"ab.de", false},
                          {"a@bde", false},    {"a@b.de.xyzw", false}};
    for (const Fall& fall : fälle) {
        // The loop runs all addresses through one expectation, so a failure needs the address in
        // its message to be traceable.
        SCOPED_TRACE(fall.email);
        EXPECT_EQ(EmailZulässig(QString::fromLatin1(fall.email)), fall.zulässig);
    }
}

// The metres fill at least six places, followed by a blank and the unit: 0 gets five padding
// blanks, 312456 none. A seven-digit distance is not cut but pushes the rest of the line one place
// to the right. The site name ends after 20 characters, so the 22 letters up to V stop at T.
TEST(Zuechterangaben, a_distance_line_has_the_metres_left_aligned_and_the_site_name_cut)
{
    EXPECT_EQ(Entfernungszeile(312456, QStringLiteral("Reims")),
              QStringLiteral("  312456 m     Reims"));
    EXPECT_EQ(Entfernungszeile(0, QStringLiteral("Metz")), QStringLiteral("  0      m     Metz"));
    EXPECT_EQ(Entfernungszeile(1234567, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUV")),
              QStringLiteral("  1234567 m     ABCDEFGHIJKLMNOPQRST"));
}

// Ticks or unticks the foreign-fancier box as a click does.
void FremdAnkreuzen(frmZüchter& dialog, bool an)
{
    dialog.Fremd->setChecked(an);
    // QCheckBox::setChecked does not emit clicked, so the click handler has to be called by hand
    // after the state has changed.
    dialog.Fremd_Click();
}

// Base of all fixtures here. It gives each test known association numbers and clubs, and the
// helpers to open the dialog, fill it and read back what was stored.
class Zuechterdialog : public StammdatenTestumgebung
{
protected:
    void SetUp() override
    {
        // Must come first, since the statements below already use the database the base class
        // provides.
        StammdatenTestumgebung::SetUp();
        // Leaves exactly one association row, with the numbers 7 and 3, which the expectations for
        // own and foreign fanciers rely on.
        Datenbank->Ausführen(QStringLiteral("DELETE FROM RV"));
        Datenbank->Ausführen(
            QStringLiteral("INSERT INTO RV (KVNr, RVNr, Name) VALUES (7, 3, 'RV Test')"));
        // Clubs 5 and 7 are the ordinary ones and 100 is where foreign fanciers are filed. Club 9
        // is left out on purpose of the list, as later tests use it as the club that does not
        // exist.
        for (const int vnr : {5, 7, 100})
            Verband().Verein(vnr, QStringLiteral("Verein %1").arg(vnr));
    }

    static Testverband Verband() { return Testverband(*Datenbank); }

    // The dialog as the main window's commands open it, shown and active.
    std::unique_ptr<frmZüchter> Öffnen(const QString& tag, std::optional<qint32> schlüssel = {})
    {
        // The order has to be in place before the dialog is built. The tag "Neu" asks for a new
        // fancier, an empty tag with a key for editing that row. After a successful save the same
        // tag holds the fancier's ID.
        hauptfenster.tag = tag;
        hauptfenster.schlüssel = schlüssel;
        auto dialog = std::make_unique<frmZüchter>();
        // The focus checks depend on an active window. EXPECT is used because the ASSERT macros
        // cannot return from a function that yields a value.
        EXPECT_TRUE(AktivZeigen(dialog.get()));
        return dialog;
    }

    // The boxes of an own fancier that passes every check.
    static void Ausfüllen(frmZüchter& dialog)
    {
        // Leading zeros are typed on purpose: the numbers are stored as 5 and 12.
        dialog.VNummer->setText(QStringLiteral("05"));
        dialog.ZNummer->setText(QStringLiteral("012"));
        dialog.ZName->setText(QStringLiteral("Meier"));
        // Seven digits stand for degrees, minutes, seconds and tenths: "0712345" is 7 degrees, 12
        // minutes, 34.5 seconds. The database keeps one more decimal place, so this is stored as
        // 7123450.
        dialog.Länge->setText(QStringLiteral("0712345"));
        dialog.Breite->setText(QStringLiteral("5112345"));
    }

    // The stored fields of a fancier, joined by "|".
    static QString Züchter(qint64 id)
    {
        Datensatzgruppe rs =
            Datenbank->Abfrage(QStringLiteral("SELECT * FROM Züchter WHERE ID=?"), {id});
        // A missing row gives a word of its own, so a comparison with an expected row fails
        // readably.
        if (rs.Ende())
            return QStringLiteral("fehlt");
        QStringList felder;
        // The order of this list fixes the order of the parts in every expected string, so a new
        // field goes at the end or all those strings change. Null and empty text both come out as
        // nothing between two bars; where the difference matters, a test has to query for it.
        for (const char* feld :
             {"VNr", "FremdVerein", "ZNr", "KV", "RV", "Name", "Länge", "Breite", "Aktiv",
              "MGNummer", "Seriennummer", "Email", "Fernabschlag", "ZuordPrint"})
            felder << rs.Wert(feld).toString();
        return felder.join(QLatin1Char('|'));
    }

    // Takes the highest ID as the newest row, so it is meant for use right after an insert.
    static qint64 LetzteID()
    {
        return Datenbank->Einzelwert(QStringLiteral("SELECT Max(ID) FROM Züchter")).toLongLong();
    }

    // Needs a widget that has the focus, which an activated dialog provides. The object names
    // compared with it are the names of the dialog's members.
    static QString Fokus() { return QApplication::focusWidget()->objectName(); }

    // Stands in for the main window and carries data both ways: tag, key and list row go to the
    // dialog, and the ID of the saved fancier comes back in the tag.
    Testhauptfenster hauptfenster;
};

// The two real clicks show both directions of the switch. Ticking the box unlocks the two numbers
// and keeps their values as a starting point. Unticking it discards what was typed, here 12 and 9,
// restores 7 and 3 and locks the boxes again.
TEST_F(Zuechterdialog, a_new_fancier_carries_the_associations_numbers_until_he_is_foreign)
{
    auto dialog = Öffnen(QStringLiteral("Neu"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Neuen Züchter anlegen"));
    EXPECT_EQ(dialog->cmbStatus->count(), 10);
    // The position in the list equals the status number at the start of each checked entry, and
    // that position is what gets stored as the status.
    EXPECT_EQ(dialog->cmbStatus->currentIndex(), 0);
    EXPECT_EQ(dialog->cmbStatus->itemText(0), QStringLiteral("0 Aktiv & Bezieher der Brieftaube"));
    EXPECT_EQ(dialog->cmbStatus->itemText(9),
              QStringLiteral("9 Jugendlicher Kat. 4 kein Bezieher"));
    EXPECT_FALSE(dialog->Fremd->isChecked());
    EXPECT_EQ(dialog->KV->text(), QStringLiteral("7"));
    EXPECT_EQ(dialog->RV->text(), QStringLiteral("3"));
    EXPECT_FALSE(dialog->KV->isEnabled());
    EXPECT_FALSE(dialog->RV->isEnabled());
    EXPECT_FALSE(dialog->cmbTransponder->isEnabled());
    EXPECT_EQ(dialog->Liste->count(), 0);
    // A fancier not stored yet has no further serial numbers to keep.
    EXPECT_FALSE(dialog->cmdWeitereSN->isEnabled());

    QTest::mouseClick(dialog->Fremd, Qt::LeftButton);
    EXPECT_TRUE(dialog->KV->isEnabled());
    EXPECT_TRUE(dialog->RV->isEnabled());
    EXPECT_EQ(dialog->KV->text(), QStringLiteral("7"));
    dialog->KV->setText(QStringLiteral("12"));
    dialog->RV->setText(QStringLiteral("9"));

    QTest::mouseClick(dialog->Fremd, Qt::LeftButton);
    EXPECT_EQ(dialog->KV->text(), QStringLiteral("7"));
    EXPECT_EQ(dialog->RV->text(), QStringLiteral("3"));
    EXPECT_FALSE(dialog->KV->isEnabled());
}

// The trailing blank in the name must survive, while "000012" is stored as the number 12.
TEST_F(Zuechterdialog, a_new_own_fancier_is_stored_with_every_field_and_hands_over_his_id)
{
    auto dialog = Öffnen(QStringLiteral("Neu"));
    Ausfüllen(*dialog);
    dialog->ZName->setText(QStringLiteral("Meier "));
    dialog->MNummer->setText(QStringLiteral("000012"));
    dialog->cmbStatus->setCurrentIndex(4);
    // Typed key by key rather than set, because the change to capitals happens on typing: "ab12"
    // is stored as "AB12".
    QTest::keyClicks(dialog->Seriennummer, "ab12");
    dialog->txtEmail->setText(QStringLiteral("meier@web.de"));
    dialog->chkFernabschlag->setChecked(true);

    dialog->cmdOK_Click();

    EXPECT_EQ(dialoge->meldungen.size(), 0);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(hauptfenster.tag, QString::number(LetzteID()));
    // The name as typed, the association's numbers, the new row's defaults for the rest.
    EXPECT_EQ(
        Züchter(LetzteID()),
        QStringLiteral("5|0|12|7|3|Meier |7123450|51123450|4|12|AB12|meier@web.de|true|false"));
}

// One way to spoil a valid entry: the change to make, the message expected and the object name of
// the box that must get the focus.
struct Prüffall
{
    const char* name;
    std::function<void(frmZüchter&)> ändern;
    QString meldung;
    const char* fokus;
};

// Lets GoogleTest print a case by its name instead of the bytes of the struct. It is found by
// argument lookup and so has to stay in the namespace of Prüffall.
void PrintTo(const Prüffall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

// Adds the parameter to the dialog fixture, so each case starts with a fresh database and an empty
// fancier table.
class Zuechterpruefung : public Zuechterdialog, public ::testing::WithParamInterface<Prüffall>
{
};

// Every case starts from boxes that would pass and then spoils one or two. With two faults only
// the message of the earlier check may appear, which pins the order of the checks: name, email,
// club, fancier number, coordinates, foreign numbers.
TEST_P(Zuechterpruefung, the_first_failing_check_names_its_field_and_nothing_is_stored)
{
    const Prüffall& fall = GetParam();
    auto dialog = Öffnen(QStringLiteral("Neu"));
    Ausfüllen(*dialog);
    fall.ändern(*dialog);

    dialog->cmdOK_Click();

    EXPECT_EQ(dialoge->texte(), QStringList{fall.meldung});
    // Stops the test here if the number of messages is wrong, since the next lines index into the
    // list.
    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_EQ(dialoge->meldungen[0].stil, vbOKOnly | vbExclamation);
    EXPECT_EQ(dialoge->meldungen[0].titel, QStringLiteral("Brevolux")); // none of its own
    EXPECT_EQ(Fokus(), QString::fromUtf8(fall.fokus));
    EXPECT_TRUE(dialog->isVisible());
    // An unchanged tag tells the main window that no fancier was saved.
    EXPECT_EQ(hauptfenster.tag, QStringLiteral("Neu"));
    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("Züchter")), 0);
}

const QString fremdmeldung = QStringLiteral("Ändern Sie RegV- oder RV-Nummer,\n"
                                            "wenn es ein Fremdzüchter sein sollte !");

// The last argument turns the case name into part of the test name, so names must be unique and
// consist of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(
    Fälle, Zuechterpruefung,
    ::testing::Values(
        Prüffall{"blank_name_before_a_wrong_email",
                 [](frmZüchter& d) {
                     // A name of blanks counts as empty, although a name that passes is stored
                     // with its blanks.
                     d.ZName->setText(QStringLiteral("  "));
                     d.txtEmail->setText(QStringLiteral("x"));
                 },
                 "Züchtername darf nicht leer sein !", "ZName"},
        Prüffall{"email_ending_in_four_letters_before_club_zero",
                 [](frmZüchter& d) {
                     d.txtEmail->setText(QStringLiteral("meier@web.info"));
                     d.VNummer->clear();
                 },
                 "Emailadresse falsch", "txtEmail"},
        Prüffall{"email_starting_with_at",
                 [](frmZüchter& d) { d.txtEmail->setText(QStringLiteral("@web.de")); },
                 "Emailadresse falsch", "txtEmail"},
        Prüffall{"club_zero_before_fancier_zero",
                 [](frmZüchter& d) {
                     // The club is judged by its value, so "00" is refused just like an empty box.
                     d.VNummer->setText(QStringLiteral("00"));
                     d.ZNummer->clear();
                 },
                 "Vereinsnummer darf nicht Null sein !", "VNummer"},
        Prüffall{"fancier_zero_before_the_coordinates",
                 [](frmZüchter& d) {
                     d.ZNummer->setText(QStringLiteral("000"));
                     d.Länge->clear();
                 },
                 "Züchternummer darf nicht Null sein !", "ZNummer"},
        // a box never entered is padded to zeros: the loft coordinates are mandatory
        Prüffall{"longitude_never_entered", [](frmZüchter& d) { d.Länge->clear(); },
                 "Koordinate darf nicht Null sein!", "Länge"},
        Prüffall{"latitude_seconds_60_before_the_foreign_check",
                 [](frmZüchter& d) {
                     // Read as 51 degrees, 23 minutes, 60.0 seconds, which is the first value over
                     // the limit of 59.
                     d.Breite->setText(QStringLiteral("5123600"));
                     FremdAnkreuzen(d, true);
                 },
                 "Koordinate ist falsch!\nEs dürfen nicht mehr als 59 Sekunden (\") sein!",
                 "Breite"},
        Prüffall{"foreign_with_the_associations_numbers",
                 [](frmZüchter& d) { FremdAnkreuzen(d, true); }, fremdmeldung, "Fremd"},
        // compared as numbers: "007" is the association's 7
        Prüffall{"foreign_with_the_associations_numbers_and_leading_zeros",
                 [](frmZüchter& d) {
                     FremdAnkreuzen(d, true);
                     d.KV->setText(QStringLiteral("007"));
                     d.RV->setText(QStringLiteral("03"));
                 },
                 fremdmeldung, "Fremd"}),
    [](const ::testing::TestParamInfo<Prüffall>& info) { return std::string(info.param.name); });

// Club 100 goes into VNr and the fancier's real club 7 into FremdVerein. On loading this is
// reversed: the club box shows 7, not 100. One number that differs from the association's is
// enough to be foreign, here 4 instead of 3 while the 7 stays the same.
TEST_F(Zuechterdialog, a_foreign_fancier_is_filed_in_club_100_with_his_own_club_and_numbers)
{
    auto dialog = Öffnen(QStringLiteral("Neu"));
    Ausfüllen(*dialog);
    dialog->VNummer->setText(QStringLiteral("07"));
    FremdAnkreuzen(*dialog, true);
    dialog->RV->setText(QStringLiteral("04")); // one number differing from the association's

    dialog->cmdOK_Click();

    EXPECT_EQ(dialoge->meldungen.size(), 0);
    const qint64 id = LetzteID();
    EXPECT_EQ(Züchter(id), QStringLiteral("100|7|12|7|4|Meier|7123450|51123450|0|0|||false|false"));

    // Opened again, his own club and numbers are there to edit.
    auto wieder = Öffnen(QString(), static_cast<qint32>(id));
    EXPECT_EQ(wieder->windowTitle(), QStringLiteral("Züchterdaten ändern"));
    EXPECT_TRUE(wieder->Fremd->isChecked());
    EXPECT_EQ(wieder->VNummer->text(), QStringLiteral("7"));
    EXPECT_EQ(wieder->KV->text(), QStringLiteral("7"));
    EXPECT_EQ(wieder->RV->text(), QStringLiteral("4"));
    EXPECT_TRUE(wieder->KV->isEnabled());
}

// Opening and saving without an edit still changes the row. The stored numbers 9 and 9 give way to
// the association's 7 and 3, the missing membership number becomes 0, the email loses its outer
// blanks and the serial number is filled to ten places. The longitude 7123456 is shown as 0712346
// and therefore saved as 7123460.
TEST_F(Zuechterdialog, an_own_fancier_is_loaded_and_saved_with_the_associations_current_numbers)
{
    const qint32 reims = Verband().Ort(QStringLiteral("Reims"), 4020000, 49150000);
    const qint32 metz = Verband().Ort(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUV"), 6100000, 49070000);
    const qint32 id = Verband().Züchter(5, 12, QStringLiteral("Meier"),
                                        {{"KV", 9},
                                         {"RV", 9},
                                         {"Länge", 7123456},
                                         {"Breite", 51123450},
                                         {"Aktiv", 6},
                                         {"MGNummer", QVariant()},
                                         {"Email", "  meier@web.de "},
                                         {"Fernabschlag", true},
                                         {"Seriennummer", "1234"}});
    Verband().Einfügen(QStringLiteral("ZüchterEntfernungen"),
                       {{"ZüchterID", id}, {"OrtID", metz}, {"Entfernung", 1234567}});
    // A distance of 0 must still appear in the list and not be taken for a missing one.
    Verband().Einfügen(QStringLiteral("ZüchterEntfernungen"),
                       {{"ZüchterID", id}, {"OrtID", reims}, {"Entfernung", 0}});

    auto dialog = Öffnen(QString(), id);

    EXPECT_EQ(dialog->VNummer->text(), QStringLiteral("5"));
    EXPECT_EQ(dialog->ZNummer->text(), QStringLiteral("12"));
    EXPECT_EQ(dialog->ZName->text(), QStringLiteral("Meier"));
    EXPECT_EQ(dialog->Länge->Ziffern(), QStringLiteral("0712346")); // rounded to tenths
    EXPECT_EQ(dialog->Breite->Ziffern(), QStringLiteral("5112345"));
    EXPECT_EQ(dialog->cmbStatus->currentIndex(), 6);
    EXPECT_EQ(dialog->MNummer->text(), QStringLiteral("000000"));
    EXPECT_EQ(dialog->txtEmail->text(), QStringLiteral("meier@web.de"));
    EXPECT_TRUE(dialog->chkFernabschlag->isChecked());
    EXPECT_EQ(dialog->Seriennummer->text(), QStringLiteral("0000001234"));
    EXPECT_FALSE(dialog->Fremd->isChecked());
    EXPECT_EQ(dialog->KV->text(), QStringLiteral("7"));
    EXPECT_EQ(dialog->RV->text(), QStringLiteral("3"));
    EXPECT_FALSE(dialog->KV->isEnabled());
    // In the order the database returns them, whatever that is.
    QStringList entfernungen = Zeilen(dialog->Liste);
    // Sorting as text puts the line for 0 metres before the one for 1234567, which gives the
    // comparison a fixed order.
    entfernungen.sort();
    EXPECT_EQ(entfernungen,
              QStringList({"  0      m     Reims", "  1234567 m     ABCDEFGHIJKLMNOPQRST"}));
    EXPECT_TRUE(dialog->cmdWeitereSN->isEnabled());

    dialog->cmdOK_Click();

    EXPECT_EQ(hauptfenster.tag, QString::number(id));
    EXPECT_EQ(
        Züchter(id),
        QStringLiteral("5|0|12|7|3|Meier|7123460|51123450|6|0|0000001234|meier@web.de|true|false"));
}

// The padding happens on loading, and saving keeps what is shown. "AB12" gets six leading blanks,
// "1234" six leading zeros, and a number that already has ten places stays as it is. A missing
// value is treated like an empty one.
TEST_F(Zuechterdialog, a_serial_number_shows_and_is_saved_in_ten_places)
{
    struct Fall
    {
        QVariant gespeichert;
        const char* angezeigt;
    };
    // Digits and empty with leading zeros, anything with letters with leading blanks.
    const Fall fälle[] = {{QStringLiteral("1234"), "0000001234"},
                          {QStringLiteral(""), "0000000000"},
                          {QVariant(), "0000000000"},
                          {QStringLiteral("AB12"), "      AB12"},
                          {QStringLiteral("1234567890"), "1234567890"}};
    int znr = 1;
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.angezeigt);
        // Each round takes the next fancier number, because a second row with the same club,
        // fancier and association numbers would be refused. The coordinates are needed for the
        // save to pass its checks.
        const qint32 id = Verband().Züchter(5, znr++, QStringLiteral("Meier"),
                                            {{"Länge", 7123450},
                                             {"Breite", 51123450},
                                             {"KV", 7},
                                             {"RV", 3},
                                             {"Seriennummer", fall.gespeichert}});
        auto dialog = Öffnen(QString(), id);
        EXPECT_EQ(dialog->Seriennummer->text(), QString::fromLatin1(fall.angezeigt));
        dialog->cmdOK_Click();
        EXPECT_EQ(
            Datenbank
                ->Einzelwert(QStringLiteral("SELECT Seriennummer FROM Züchter WHERE ID=?"), {id})
                .toString(),
            QString::fromLatin1(fall.angezeigt));
    }
}

// With one transponder there is nothing to choose, so it is shown but the box stays locked. With
// several, the first one inserted is shown, T200, and not the lowest. These fanciers have no
// coordinates, which is enough as they are only opened.
TEST_F(Zuechterdialog, the_transponder_box_opens_only_for_two_or_more)
{
    struct Fall
    {
        QStringList transponder;
        QString gezeigt;
        bool offen;
    };
    const Fall fälle[] = {{{}, QString(), false},
                          {{"T100"}, "T100", false},
                          {{"T200", "T100", "T300"}, "T200", true}};
    int znr = 1;
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.transponder.join(u',').toStdString());
        const qint32 id = Verband().Züchter(5, znr++, QStringLiteral("Meier"));
        for (const QString& t : fall.transponder)
            Verband().Einfügen(QStringLiteral("BGTransponder"), {{"ZID", id}, {"transponder", t}});
        auto dialog = Öffnen(QString(), id);
        EXPECT_EQ(dialog->cmbTransponder->count(), fall.transponder.size());
        EXPECT_EQ(dialog->cmbTransponder->currentText(), fall.gezeigt);
        EXPECT_EQ(dialog->cmbTransponder->isEnabled(), fall.offen);
    }
}

TEST_F(Zuechterdialog, moving_a_fancier_to_another_club_asks_first)
{
    const qint32 id = Verband().Züchter(5, 12, QStringLiteral("Meier"),
                                        {{"Länge", 7123450}, {"Breite", 51123450}});
    auto dialog = Öffnen(QString(), id);
    dialog->VNummer->setText(QStringLiteral("07"));
    // Queued before the click, because cmdOK_Click asks its question and uses the answer within
    // the same call.
    dialoge->Antworten({vbNo});

    dialog->cmdOK_Click();

    ASSERT_EQ(dialoge->meldungen.size(), 1);
    // The question quotes the club as typed, "07", not the number 7 it stands for.
    EXPECT_EQ(dialoge->meldungen[0].text,
              QStringLiteral("Sind Sie sicher, daß Sie den Züchter Meier\n in Verein 07 "
                             "verschieben möchten?"));
    EXPECT_EQ(dialoge->meldungen[0].stil, vbYesNo | vbQuestion);
    // Needs no condition, as the table holds a single fancier.
    EXPECT_EQ(Datenbank->Einzelwert(QStringLiteral("SELECT VNr FROM Züchter")).toInt(), 5);
    // After a No the dialog stays open at the club box, and the tag stays empty since nothing was
    // saved.
    EXPECT_EQ(Fokus(), QStringLiteral("VNummer"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(hauptfenster.tag, QString());

    dialoge->Antworten({vbYes});
    dialog->cmdOK_Click();
    EXPECT_EQ(Datenbank->Einzelwert(QStringLiteral("SELECT VNr FROM Züchter")).toInt(), 7);
    EXPECT_EQ(hauptfenster.tag, QString::number(id));
}

// The question depends on the fancier's real club, not on VNr. The foreign fancier is filed under
// 100 but shown with 7, and the own one moves from 5 to 100 with 5 kept as his club. Comparing the
// typed club with VNr alone would ask in the first case.
TEST_F(Zuechterdialog, a_fancier_whose_club_stays_the_same_is_not_asked_about)
{
    // A foreign fancier of club 7, and an own fancier of club 5 made foreign in his club.
    const qint32 fremd = Verband().Züchter(
        100, 1, QStringLiteral("Fremd"),
        {{"FremdVerein", 7}, {"KV", 12}, {"RV", 9}, {"Länge", 7123450}, {"Breite", 51123450}});
    const qint32 eigen = Verband().Züchter(5, 2, QStringLiteral("Eigen"),
                                           {{"Länge", 7123450}, {"Breite", 51123450}});

    auto dialog = Öffnen(QString(), fremd);
    dialog->cmdOK_Click();
    EXPECT_EQ(hauptfenster.tag, QString::number(fremd));

    // Opening resets the tag to empty, so the ID found there afterwards can only come from this
    // second save. The new dialog is built before the assignment destroys the first one.
    dialog = Öffnen(QString(), eigen);
    FremdAnkreuzen(*dialog, true);
    dialog->KV->setText(QStringLiteral("12"));
    dialog->cmdOK_Click();
    EXPECT_EQ(hauptfenster.tag, QString::number(eigen));
    // Only one number was changed to 12; the 3 was taken over from the association when the box
    // was ticked. The ten zeros come from loading an empty serial number.
    EXPECT_EQ(Züchter(eigen),
              QStringLiteral("100|5|2|12|3|Eigen|7123450|51123450|0|0|0000000000||false|false"));
    // No question was asked (an unexpected one fails the test).
    EXPECT_EQ(dialoge->meldungen.size(), 0);
}

TEST_F(Zuechterdialog, the_databases_refusals_are_the_duplicate_and_the_missing_club_message)
{
    // The association numbers are given here because a row without them gets 0 and 0 and would not
    // collide with the new fancier's 7 and 3. The typed "05" and "012" meet the stored 5 and 12 as
    // numbers.
    Verband().Züchter(5, 12, QStringLiteral("Erster"), {{"KV", 7}, {"RV", 3}});
    auto dialog = Öffnen(QStringLiteral("Neu"));
    Ausfüllen(*dialog);

    dialog->cmdOK_Click();
    EXPECT_EQ(dialoge->texte(),
              QStringList{"Der Züchter ist bereits in Stammdaten vorhanden!!!\n"
                          "RegV-, RV-, Vereins- und Züchternummer müssen eindeutig sein."});
    EXPECT_EQ(dialoge->meldungen[0].stil, vbOKOnly | vbExclamation);

    // Club 9 is not among the clubs of SetUp. The message repeats the typed "09".
    dialog->VNummer->setText(QStringLiteral("09"));
    dialog->cmdOK_Click();
    EXPECT_EQ(dialoge->letzterText(),
              QStringLiteral("Verein 09 nicht gefunden! Legen Sie evtl. erst den Verein an."));
    EXPECT_EQ(dialoge->meldungen[1].stil, vbOKOnly | vbExclamation);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(hauptfenster.tag, QStringLiteral("Neu"));
    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("Züchter")), 1);

    // Corrected, the same dialog saves.
    dialog->VNummer->setText(QStringLiteral("7"));
    // A refused save leaves the dialog usable: the entry is still treated as new and adds a second
    // row once the club exists.
    dialog->cmdOK_Click();
    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("Züchter")), 2);
    EXPECT_EQ(hauptfenster.tag, QString::number(LetzteID()));
}

// The dialog reports the missing row while opening and then stays open with empty boxes. The name
// is taken from the list row by position and not trimmed: "Meier, Hans" has 11 characters, so 9
// blanks follow it in the message.
TEST_F(Zuechterdialog, a_fancier_missing_at_opening_is_reported_by_the_name_in_the_list_row)
{
    // The name stands in the 20 characters from the 16th.
    hauptfenster.zeile = QStringLiteral(" 05 012        ") +
                         QStringLiteral("Meier, Hans         ") + QStringLiteral("  12 Tauben");
    auto dialog = Öffnen(QString(), 4711);

    EXPECT_EQ(dialoge->texte(),
              QStringList{QStringLiteral("Züchter Meier, Hans") + QString(9, QLatin1Char(' ')) +
                          QStringLiteral(" nicht gefunden !\n"
                                         "Aktualisieren Sie evtl. Ansicht der Liste.")});
    EXPECT_EQ(dialoge->meldungen[0].stil, vbOKOnly | vbExclamation);
    EXPECT_EQ(dialog->VNummer->text(), QString());
    EXPECT_EQ(dialog->ZName->text(), QString());
    EXPECT_FALSE(dialog->cmdWeitereSN->isEnabled());

    // Nothing was loaded, so the save fails at the first check, the one for the name.
    dialog->cmdOK_Click();
    EXPECT_EQ(dialoge->letzterText(), QStringLiteral("Züchtername darf nicht leer sein !"));
    dialog->cmdAbbrechen->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(hauptfenster.tag, QString());
}

// Without the selection the typed 7 would be added to the loaded 5 instead of replacing it.
TEST_F(Zuechterdialog, an_edited_fancier_opens_with_his_club_selected_so_typing_replaces_it)
{
    const qint32 id = Verband().Züchter(5, 12, QStringLiteral("Meier"));
    auto dialog = Öffnen(QString(), id);
    ASSERT_TRUE(dialog->VNummer->hasFocus());

    QTest::keyClicks(dialog->VNummer, "7");

    EXPECT_EQ(dialog->VNummer->text(), QStringLiteral("7"));
}

// Entering the empty box puts in a 0 and selects it, so typing "12" replaces it. Leaving pads the
// number to six places, "000012". Switching to another window or opening a popup also sends a
// focus-out event, but the user has not left the box, so "34" must stay unpadded.
TEST_F(Zuechterdialog, the_membership_number_box_fills_itself_on_real_focus_changes_only)
{
    auto dialog = Öffnen(QStringLiteral("Neu"));
    dialog->MNummer->setFocus(Qt::TabFocusReason);
    // Lets pending events run before the text and the selection are read.
    QApplication::processEvents();
    EXPECT_EQ(dialog->MNummer->text(), QStringLiteral("0"));
    EXPECT_EQ(dialog->MNummer->selectedText(), QStringLiteral("0"));
    QTest::keyClicks(dialog->MNummer, "12");
    dialog->ZName->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(dialog->MNummer->text(), QStringLiteral("000012"));

    dialog->MNummer->setFocus(Qt::TabFocusReason);
    dialog->MNummer->setText(QStringLiteral("34"));
    for (const Qt::FocusReason grund : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
        // Sent directly to the box, so only the handler runs and the focus does not really move.
        QFocusEvent ereignis(QEvent::FocusOut, grund);
        QApplication::sendEvent(dialog->MNummer, &ereignis);
        EXPECT_EQ(dialog->MNummer->text(), QStringLiteral("34"));
    }
}

// The serial number drops the hyphen, blank and dot and turns letters into capitals. The email
// drops the blank and the plus sign but keeps the case as well as the hyphen, underscore, dot and
// at sign. The club box takes digits only out of "1a2".
TEST_F(Zuechterdialog, the_boxes_take_only_their_characters)
{
    auto dialog = Öffnen(QStringLiteral("Neu"));
    QTest::keyClicks(dialog->Seriennummer, "ab-1 2.c");
    QTest::keyClicks(dialog->txtEmail, "Ab c+d@e_f-g.de");
    QTest::keyClicks(dialog->VNummer, "1a2");
    QTest::keyClicks(dialog->KV, "x"); // locked for an own fancier
    for (QLineEdit* feld : {dialog->Seriennummer, dialog->txtEmail}) {
        // Built by hand with key code 0, so that the letter reaches the box only as the text of
        // the event. Both boxes must refuse it.
        QKeyEvent umlaut(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("ä"));
        QApplication::sendEvent(feld, &umlaut);
    }
    EXPECT_EQ(dialog->Seriennummer->text(), QStringLiteral("AB12C"));
    EXPECT_EQ(dialog->txtEmail->text(), QStringLiteral("Abcd@e_f-g.de"));
    EXPECT_EQ(dialog->VNummer->text(), QStringLiteral("12"));
    EXPECT_EQ(dialog->KV->text(), QStringLiteral("7"));
}

// The fancier is chosen so that every control on the way is enabled: being foreign unlocks the two
// association numbers, two transponders unlock their box, and being stored unlocks the button for
// further serial numbers. Enter on the OK and cancel buttons only moves on and does not press
// them, so the dialog is still visible at the end.
TEST_F(Zuechterdialog, enter_walks_the_controls_in_their_order)
{
    const qint32 id = Verband().Züchter(100, 1, QStringLiteral("Fremd"),
                                        {{"FremdVerein", 7}, {"KV", 12}, {"RV", 9}});
    for (const char* t : {"T1", "T2"})
        Verband().Einfügen(QStringLiteral("BGTransponder"), {{"ZID", id}, {"transponder", t}});
    auto dialog = Öffnen(QString(), id);
    dialog->VNummer->setFocus();
    QStringList reihenfolge{Fokus()};
    // The starting control plus 17 steps gives the 18 names expected below.
    for (int i = 0; i < 17; ++i) {
        // The focused widget is fetched anew on each round, as every Enter moves the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        reihenfolge << Fokus();
    }
    EXPECT_EQ(reihenfolge,
              QStringList({"VNummer", "ZNummer", "MNummer", "ZName", "cmbStatus", "Seriennummer",
                           "Länge", "Breite", "Fremd", "KV", "RV", "cmdOK", "cmdAbbrechen", "Liste",
                           "cmbTransponder", "chkFernabschlag", "txtEmail", "cmdWeitereSN"}));
    EXPECT_TRUE(dialog->isVisible());
}

// The checks and the save without the dialog.

class Zuechterangabentest : public Zuechterdialog
{
protected:
    // An own fancier of club 5 that passes every check.
    static Züchtereingabe Gültig()
    {
        // The same values as in Ausfüllen, with the association's 7 and 3 added, which the dialog
        // would fill in itself. Because of them, setting only fremd is enough to fail the foreign
        // check.
        Züchtereingabe e;
        e.verein = QStringLiteral("05");
        e.züchter = QStringLiteral("012");
        e.name = QStringLiteral("Meier");
        e.kv = QStringLiteral("7");
        e.rv = QStringLiteral("3");
        e.länge = QStringLiteral("0712345");
        e.breite = QStringLiteral("5112345");
        return e;
    }
};

// Each row changes the valid entry and names the box expected to fail; a row without a box must
// pass. The last two entries hold the expected text: the coordinate rows use the fifth, the other
// failing rows the fourth. Unlike the dialog test, this one also covers the values just inside the
// limits, such as club 1, a name of one letter and 59 seconds.
TEST_F(Zuechterangabentest, the_checks_run_in_their_order_and_name_the_first_failing_box)
{
    const QString name = QStringLiteral("Züchtername darf nicht leer sein !");
    const QString email = QStringLiteral("Emailadresse falsch");
    const QString verein = QStringLiteral("Vereinsnummer darf nicht Null sein !");
    const QString züchter = QStringLiteral("Züchternummer darf nicht Null sein !");
    const QString null = QStringLiteral("Koordinate darf nicht Null sein!");
    const QString sekunden = QStringLiteral("Koordinate ist falsch!\n"
                                            "Es dürfen nicht mehr als 59 Sekunden (\") sein!");
    const QString fremd = QStringLiteral("Ändern Sie RegV- oder RV-Nummer,\n"
                                         "wenn es ein Fremdzüchter sein sollte !");
    using F = Züchterfeld;
    const QList<Angabenfall<Züchtereingabe, Züchterfeld>> fälle{
        {"own_fancier", [](Züchtereingabe&) {}, {}, {}, {}},
        {"blank_name_before_a_wrong_email",
         [](Züchtereingabe& e) {
             e.name = QStringLiteral("  ");
             e.email = QStringLiteral("x");
         },
         F::ZName,
         name,
         {}},
        {"one_letter_name", [](Züchtereingabe& e) { e.name = QStringLiteral(" M"); }, {}, {}, {}},
        {"wrong_email_before_club_zero",
         [](Züchtereingabe& e) {
             e.email = QStringLiteral("meier@web.info");
             e.verein.clear();
         },
         F::txtEmail,
         email,
         {}},
        {"club_zeros",
         [](Züchtereingabe& e) { e.verein = QStringLiteral("00"); },
         F::VNummer,
         verein,
         {}},
        {"club_empty_before_fancier_zero",
         [](Züchtereingabe& e) {
             e.verein.clear();
             e.züchter.clear();
         },
         F::VNummer,
         verein,
         {}},
        {"club_1", [](Züchtereingabe& e) { e.verein = QStringLiteral("1"); }, {}, {}, {}},
        {"fancier_zero_before_the_coordinates",
         [](Züchtereingabe& e) {
             e.züchter = QStringLiteral("000");
             e.länge.clear();
         },
         F::ZNummer,
         züchter,
         {}},
        {"fancier_1", [](Züchtereingabe& e) { e.züchter = QStringLiteral("1"); }, {}, {}, {}},
        {"longitude_zero_before_the_foreign_check",
         [](Züchtereingabe& e) {
             e.länge = QStringLiteral("0000000");
             e.fremd = true;
         },
         F::Länge,
         {},
         null},
        {"latitude_seconds_60",
         [](Züchtereingabe& e) { e.breite = QStringLiteral("5123600"); },
         F::Breite,
         {},
         sekunden},
        {"latitude_seconds_59",
         [](Züchtereingabe& e) { e.breite = QStringLiteral("5123590"); },
         {},
         {},
         {}},
        {"foreign_with_the_associations_numbers",
         [](Züchtereingabe& e) { e.fremd = true; },
         F::Fremd,
         fremd,
         {}},
        // compared as numbers: "007" is the association's 7
        {"foreign_with_the_associations_numbers_and_leading_zeros",
         [](Züchtereingabe& e) {
             e.fremd = true;
             e.kv = QStringLiteral("007");
             e.rv = QStringLiteral("03");
         },
         F::Fremd,
         fremd,
         {}},
        {"foreign_with_one_number_of_his_own",
         [](Züchtereingabe& e) {
             e.fremd = true;
             e.rv = QStringLiteral("4");
         },
         {},
         {},
         {}},
    };
    // Each case gets its own start from Gültig, and the recorded messages are passed along for the
    // checks that use the fifth entry.
    AngabenPrüfen(
        fälle, Gültig(),
        [](const Züchtereingabe& eingabe) { return ZüchterPrüfen(*Datenbank, eingabe); }, *dialoge);
}

// The entry carries 7 and 3, which would fail with the row of SetUp in place. With no row there is
// nothing to compare with, so the check returns no failure.
TEST_F(Zuechterangabentest, without_an_association_record_a_foreign_fancier_may_carry_any_numbers)
{
    Datenbank->Ausführen(QStringLiteral("DELETE FROM RV"));
    Züchtereingabe eingabe = Gültig();
    eingabe.fremd = true;
    EXPECT_FALSE(ZüchterPrüfen(*Datenbank, eingabe).has_value());
}

TEST_F(Zuechterangabentest, a_new_fancier_is_stored_with_every_field_as_typed)
{
    Züchtereingabe eigen = Gültig();
    eigen.name = QStringLiteral("Meier ");
    eigen.mitglied = QStringLiteral("000012");
    eigen.status = 4;
    // Stored with its two blanks and not filled to ten places; that padding belongs to loading in
    // the dialog.
    eigen.seriennummer = QStringLiteral("  AB12");
    eigen.fernabschlag = true;
    eigen.email = QStringLiteral("meier@web.de");
    Züchtereingabe fremd = Gültig();
    fremd.verein = QStringLiteral("07");
    fremd.fremd = true;
    fremd.rv = QStringLiteral("04");
    fremd.seriennummer = QString(); // a box never filled stores '', not Null

    // No ID means a new row, and the result is the ID it was given. The two entries share the
    // fancier number 12 but do not collide, as one is filed in club 5 and the other in club 100.
    const std::optional<qint64> eigenID = ZüchterSpeichern(*Datenbank, std::nullopt, eigen);
    const std::optional<qint64> fremdID = ZüchterSpeichern(*Datenbank, std::nullopt, fremd);

    ASSERT_TRUE(eigenID && fremdID);
    EXPECT_EQ(
        Züchter(*eigenID),
        QStringLiteral("5|0|12|7|3|Meier |7123450|51123450|4|12|  AB12|meier@web.de|true|false"));
    // A foreign fancier in club 100, his own club kept apart; an empty membership box is 0.
    EXPECT_EQ(Züchter(*fremdID),
              QStringLiteral("100|7|12|7|4|Meier|7123450|51123450|0|0|||false|false"));
    // Züchter shows Null and empty text alike, so the absence of Null needs its own query.
    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("Züchter"),
                     QStringLiteral("Seriennummer IS NULL OR Email IS NULL")),
              0);
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

// The question names the fancier as just typed, "Meier, Hans", not as stored. After a No the
// result is empty and the whole row is unchanged, including the old name. After a Yes the same
// entry is saved under its old ID.
TEST_F(Zuechterangabentest, moving_a_fancier_to_another_club_asks_and_no_stores_nothing)
{
    const qint32 id = Verband().Züchter(5, 12, QStringLiteral("Meier"));
    Züchtereingabe eingabe = Gültig();
    eingabe.verein = QStringLiteral("07");
    eingabe.name = QStringLiteral("Meier, Hans");

    dialoge->Antworten({vbNo});
    EXPECT_EQ(ZüchterSpeichern(*Datenbank, id, eingabe), std::nullopt);
    EXPECT_EQ(Züchter(id), QStringLiteral("5|0|12|0|0|Meier|0|0|0|0|||false|false"));

    dialoge->Antworten({vbYes});
    EXPECT_EQ(ZüchterSpeichern(*Datenbank, id, eingabe), std::optional<qint64>(id));
    EXPECT_TRUE(Züchter(id).startsWith(QStringLiteral("7|0|12|7|3|Meier, Hans|")));

    ASSERT_EQ(dialoge->meldungen.size(), 2);
    EXPECT_EQ(dialoge->meldungen[0].text,
              QStringLiteral("Sind Sie sicher, daß Sie den Züchter Meier, Hans\n in Verein 07 "
                             "verschieben möchten?"));
    EXPECT_EQ(dialoge->meldungen[0].stil, vbYesNo | vbQuestion);
}

// The same rule as in the dialog test, here for the saving function alone. The first row keeps 7
// as its real club although VNr is 100, and the second changes VNr from 5 to 100 while 5 moves
// into FremdVerein.
TEST_F(Zuechterangabentest, a_fancier_whose_club_stays_the_same_is_stored_without_a_question)
{
    // A foreign fancier whose own club is 7, and an own fancier of club 5 made foreign.
    const qint32 fremd = Verband().Züchter(100, 1, QStringLiteral("Fremd"), {{"FremdVerein", 7}});
    const qint32 eigen = Verband().Züchter(5, 2, QStringLiteral("Eigen"));
    Züchtereingabe eingabe = Gültig();
    eingabe.fremd = true;
    // Makes the numbers 7 and 9, so they differ from the association's.
    eingabe.rv = QStringLiteral("9");

    eingabe.verein = QStringLiteral("7");
    eingabe.züchter = QStringLiteral("1");
    EXPECT_EQ(ZüchterSpeichern(*Datenbank, fremd, eingabe), std::optional<qint64>(fremd));
    eingabe.verein = QStringLiteral("5");
    eingabe.züchter = QStringLiteral("2");
    EXPECT_EQ(ZüchterSpeichern(*Datenbank, eigen, eingabe), std::optional<qint64>(eigen));

    EXPECT_TRUE(Züchter(eigen).startsWith(QStringLiteral("100|5|2|7|9|")));
    EXPECT_TRUE(dialoge->meldungen.isEmpty()); // an unexpected question fails the test
}

// The function shows no message itself; the caller gets the error number and chooses the text.
// Here 3022 stands for a second fancier with the same numbers, 3201 for the unknown club 9 and
// 3021 for an ID without a row.
TEST_F(Zuechterangabentest, the_database_refusals_reach_the_caller_and_store_nothing)
{
    const qint32 erster =
        Verband().Züchter(5, 12, QStringLiteral("Erster"), {{"KV", 7}, {"RV", 3}});
    Züchtereingabe ohneVerein = Gültig();
    ohneVerein.verein = QStringLiteral("9");
    Züchtereingabe geändert = Gültig();
    geändert.name = QStringLiteral("Geändert");

    EXPECT_EQ(FehlerBei([&] { ZüchterSpeichern(*Datenbank, std::nullopt, Gültig()); }), 3022);
    EXPECT_EQ(FehlerBei([&] { ZüchterSpeichern(*Datenbank, std::nullopt, ohneVerein); }), 3201);
    // An ID that does not exist must not turn into an insert, which the unchanged count of 1
    // confirms.
    EXPECT_EQ(FehlerBei([&] { ZüchterSpeichern(*Datenbank, erster + 1, geändert); }), 3021);

    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("Züchter")), 1);
    EXPECT_TRUE(Züchter(erster).contains(QStringLiteral("|Erster|")));
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

} // namespace
