/*
 * Checks the release-site dialog and, further down, its check and save functions without the
 * dialog. A test puts a tag and perhaps a key into the test main window, opens the dialog, fills
 * the boxes and calls the OK handler; a successful save leaves the site's key in the tag, while a
 * refusal keeps the dialog open and the tag as it was. Typed coordinates are seven digits down to
 * tenths of a second, stored ones are signed numbers down to hundredths, so 0402000 is stored as
 * 4020000.
 */
#include "Abwarten.h"
#include "Angabenpruefung.h"
#include "Datenbank.h"
#include "DatenbankTestumgebung.h"
#include "Datenbankhilfen.h"
#include "Dialogfuehrer.h"
#include "Koordinatenfeld.h"
#include "Ortsangaben.h"
#include "Testhauptfenster.h"
#include "Testverband.h"
#include "frmOrt.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class Ortdialog : public StammdatenTestumgebung
{
protected:
    // The dialog as the main window's commands open it, shown and active.
    std::unique_ptr<frmOrt> Öffnen(const QString& tag, std::optional<qint32> schlüssel = {})
    {
        // The dialog takes tag and key from the main window, so both are set before it is built.
        // Without a key there is no site to load, as for "Neu".
        hauptfenster.tag = tag;
        hauptfenster.schlüssel = schlüssel;
        auto dialog = std::make_unique<frmOrt>();
        EXPECT_TRUE(AktivZeigen(dialog.get()));
        return dialog;
    }

    // Leaves the locality and the federation number alone; a test that needs them sets them
    // itself.
    static void Ausfüllen(frmOrt& dialog, const QString& name, const QString& vorzeichen,
                          const QString& länge, const QString& breite)
    {
        dialog.Ortsname->setText(name);
        dialog.Vorzeichen->setText(vorzeichen);
        dialog.Länge->setText(länge);
        dialog.Breite->setText(breite);
    }

    // Name, Platz, VID, Länge, Breite of a site, joined by "|".
    QString Ort(qint64 id) const
    {
        Datensatzgruppe rs = Datenbank->Abfrage(
            QStringLiteral("SELECT Name, Platz, VID, Länge, Breite FROM Orte WHERE ID=?"), {id});
        // A text that no stored site gives, so a row that isn't there shows up plainly in the
        // failed comparison.
        if (rs.Ende())
            return QStringLiteral("fehlt");
        QStringList felder;
        // A null column turns into empty text here, so this result can't tell the two apart; where
        // it matters, a test asks for IS NULL itself.
        for (const char* feld : {"Name", "Platz", "VID", "Länge", "Breite"})
            felder << rs.Wert(feld).toString();
        return felder.join(QLatin1Char('|'));
    }

    // Built anew at each call on the current database, so that no test has to hold one.
    static Testverband Verband() { return Testverband(*Datenbank); }

    Testhauptfenster hauptfenster;
};

TEST_F(Ortdialog, a_new_site_is_stored_trimmed_with_its_coordinates_and_hands_over_its_id)
{
    struct Fall
    {
        const char* vorzeichen;
        const char* gespeichert;
    };
    // "+" and an empty sign box are east; "-" is west. The single digit 5 is 50 degrees.
    const Fall fälle[] = {{"", "Reims|Marne|0|50000000|49123450"},
                          {"+", "Reims|Marne|0|50000000|49123450"},
                          {"-", "Reims|Marne|0|-50000000|49123450"}};
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.vorzeichen);
        // The first two cases have the same coordinates, so a site left from the round before
        // would be refused as a duplicate.
        Datenbank->Ausführen(QStringLiteral("DELETE FROM Orte"));
        auto dialog = Öffnen(QStringLiteral("Neu"));
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Neuen Auflaßort anlegen"));
        // The longitude "5" is filled up with zeros at the end to 5000000 and stored as 50000000.
        // The blanks around the name have to go.
        Ausfüllen(*dialog, QStringLiteral("  Reims "), QString::fromLatin1(fall.vorzeichen),
                  QStringLiteral("5"), QStringLiteral("4912345"));
        dialog->Platz->setText(QStringLiteral(" Marne  "));

        dialog->cmdOK_Click();

        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_TRUE(dialog->isHidden());
        // The table was emptied above, so the highest key is that of the site just saved.
        const qint64 id =
            Datenbank->Einzelwert(QStringLiteral("SELECT Max(ID) FROM Orte")).toLongLong();
        // The key replaces "Neu", which is how the caller learns which site was stored.
        EXPECT_EQ(hauptfenster.tag, QString::number(id));
        EXPECT_EQ(Ort(id), QString::fromLatin1(fall.gespeichert));
        EXPECT_EQ(dialoge->meldungen.size(), 0);
    }
}

TEST_F(Ortdialog, a_western_site_loads_with_its_sign_and_keeps_it_when_saved_unchanged)
{
    // Hundredths from an exchange file show rounded to tenths and are stored so.
    const qint32 brest = Verband().Ort(QStringLiteral("Brest"), -4294505, 48234000,
                                       {{"Platz", "Bretagne"}, {"VID", 815}});
    auto dialog = Öffnen(QString(), brest);

    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Parameter des Auflaßortes ändern"));
    EXPECT_EQ(dialog->Ortsname->text(), QStringLiteral("Brest"));
    EXPECT_EQ(dialog->Platz->text(), QStringLiteral("Bretagne"));
    EXPECT_EQ(dialog->txtVID->text(), QStringLiteral("815"));
    // The federation number is shown for a stored site but can't be edited.
    EXPECT_FALSE(dialog->txtVID->isEnabled());
    EXPECT_EQ(dialog->Vorzeichen->text(), QStringLiteral("-"));
    // The stored -4294505 is 429450,5 tenths, rounded away from zero to 429451; the minus stands
    // in its own box.
    EXPECT_EQ(dialog->Länge->Ziffern(), QStringLiteral("0429451"));
    EXPECT_EQ(dialog->Breite->Ziffern(), QStringLiteral("4823400"));

    dialog->cmdOK_Click();

    EXPECT_EQ(hauptfenster.tag, QString::number(brest));
    // Saving without a change still writes the rounded value: -4294505 has become -4294510. The
    // federation number, in a disabled box, is kept.
    EXPECT_EQ(Ort(brest), QStringLiteral("Brest|Bretagne|815|-4294510|48234000"));
    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("Orte")), 1);
}

TEST_F(Ortdialog, an_own_site_shows_federation_number_0_and_keeps_it)
{
    // Created without a locality or a federation number; the box then shows 0, and the locality
    // stays empty after saving.
    const qint32 reims = Verband().Ort(QStringLiteral("Reims"), 4020000, 49150000);
    auto dialog = Öffnen(QString(), reims);
    EXPECT_EQ(dialog->txtVID->text(), QStringLiteral("0"));
    EXPECT_EQ(dialog->Vorzeichen->text(), QString());
    dialog->Ortsname->setText(QStringLiteral("Reims-Nord"));

    dialog->cmdOK_Click();

    // Its own coordinates are no duplicate.
    EXPECT_EQ(dialoge->meldungen.size(), 0);
    EXPECT_EQ(hauptfenster.tag, QString::number(reims));
    EXPECT_EQ(Ort(reims), QStringLiteral("Reims-Nord||0|4020000|49150000"));
}

struct Prüffall
{
    const char* name;
    const char* ortsname;
    const char* länge;
    const char* breite;
    QString meldung;
    // Object name of the box that must have the focus after the refusal.
    const char* fokus;
};

// GoogleTest prints a parameter through this function; without it a failure would show the
// struct's raw bytes.
void PrintTo(const Prüffall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

class Ortprüfung : public Ortdialog, public ::testing::WithParamInterface<Prüffall>
{
};

// Runs once for each case below. The sign box stays empty, since no case depends on it.
TEST_P(Ortprüfung, a_refused_check_names_its_field_and_stores_nothing)
{
    const Prüffall& fall = GetParam();
    auto dialog = Öffnen(QStringLiteral("Neu"));
    Ausfüllen(*dialog, QString::fromUtf8(fall.ortsname), QString(), QString::fromLatin1(fall.länge),
              QString::fromLatin1(fall.breite));

    dialog->cmdOK_Click();

    EXPECT_EQ(dialoge->texte(), QStringList{fall.meldung});
    // Stops the test when there isn't exactly one message, because the next line reads the first.
    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_EQ(dialoge->meldungen[0].stil, vbOKOnly | vbExclamation);
    // The focus is looked up by object name, so a renamed control needs its case below changed as
    // well.
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromUtf8(fall.fokus));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(hauptfenster.tag, QStringLiteral("Neu"));
    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("Orte")), 0);
}

// The last argument names each run after its case. GoogleTest allows only letters, digits and
// underscores there, so the case names keep to these.
INSTANTIATE_TEST_SUITE_P(
    Fälle, Ortprüfung,
    ::testing::Values(
        // the name first, even when the coordinates are wrong too
        Prüffall{"empty_name", "", "5160000", "", "Name des Ortes darf nicht leer sein !",
                 "Ortsname"},
        Prüffall{"blank_name", "   ", "0512345", "4812345", "Name des Ortes darf nicht leer sein !",
                 "Ortsname"},
        // boxes never entered are padded to zeros: a coordinate is mandatory
        Prüffall{"no_coordinates", "Reims", "", "", "Koordinate darf nicht Null sein!", "Länge"},
        Prüffall{"longitude_minutes_60", "Reims", "5160000", "4812345",
                 "Koordinate ist falsch!\nEs dürfen nicht mehr als 59 Minuten (') sein!", "Länge"},
        // "516" typed is padded to 51° 60' 00,0"
        Prüffall{"latitude_minutes_60_after_padding", "Reims", "0512345", "516",
                 "Koordinate ist falsch!\nEs dürfen nicht mehr als 59 Minuten (') sein!",
                 "Breite"}),
    [](const ::testing::TestParamInfo<Prüffall>& info) { return std::string(info.param.name); });

TEST_F(Ortdialog, duplicate_coordinates_without_federation_number_store_nothing)
{
    // The same place that is typed below: 0402000 and 4915000 become 4020000 and 49150000.
    const qint32 reims = Verband().Ort(QStringLiteral("Reims"), 4020000, 49150000);
    // An empty box, a 0 and a blank all count as no federation number, so the message lacks the
    // line about updating it.
    for (const char* vid : {"", "0", " "}) {
        SCOPED_TRACE(vid);
        // The record of messages lasts through the whole test, so it is emptied for each round.
        dialoge->meldungen.clear();
        auto dialog = Öffnen(QStringLiteral("Neu"));
        Ausfüllen(*dialog, QStringLiteral("Zweites Reims"), QStringLiteral("+"),
                  QStringLiteral("0402000"), QStringLiteral("4915000"));
        dialog->txtVID->setText(QString::fromLatin1(vid));

        dialog->cmdOK_Click();

        EXPECT_EQ(
            dialoge->texte(),
            QStringList{"Ein Auflaßort mit den gleichen Koordinaten ist bereits vorhanden!\n"});
        EXPECT_EQ(dialoge->meldungen[0].stil, vbOKOnly | vbExclamation);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(hauptfenster.tag, QStringLiteral("Neu"));
        // Still the one site, and the name typed for the second hasn't reached it.
        EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("Orte")), 1);
        EXPECT_EQ(Ort(reims), QStringLiteral("Reims||0|4020000|49150000"));
    }
}

TEST_F(Ortdialog, duplicate_coordinates_with_federation_number_give_it_to_the_existing_site)
{
    // A western site: the longitude is compared with its sign.
    const qint32 brest = Verband().Ort(QStringLiteral("Brest"), -4294500, 48234000);
    // The same digits east of Greenwich. If the sign were ignored, this site would match too and
    // could receive the number.
    const qint32 ost = Verband().Ort(QStringLiteral("Brest-Ost"), 4294500, 48234000);
    auto dialog = Öffnen(QStringLiteral("Neu"));
    Ausfüllen(*dialog, QStringLiteral("Brest (Verband)"), QStringLiteral("-"),
              QStringLiteral("0429450"), QStringLiteral("4823400"));
    dialog->txtVID->setText(QStringLiteral("4711"));

    dialog->cmdOK_Click();

    // The second line appears only because a federation number was typed.
    EXPECT_EQ(dialoge->texte(),
              QStringList{"Ein Auflaßort mit den gleichen Koordinaten ist bereits vorhanden!\n"
                          "Verbandsortenummer wird aktualisiert!"});
    // The existing site takes over the number alone; its name stays "Brest", not the one typed.
    EXPECT_EQ(Ort(brest), QStringLiteral("Brest||4711|-4294500|48234000"));
    EXPECT_EQ(Ort(ost), QStringLiteral("Brest-Ost||0|4294500|48234000"));
    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("Orte")), 2);
    // Passing on the number doesn't count as a save: the dialog stays open with its input, and the
    // tag is still "Neu".
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->Ortsname->text(), QStringLiteral("Brest (Verband)"));
    EXPECT_EQ(hauptfenster.tag, QStringLiteral("Neu"));

    // Closed afterwards, the caller gets nothing to measure.
    dialog->close();
    EXPECT_EQ(hauptfenster.tag, QString());
}

TEST_F(Ortdialog, an_edit_moved_onto_another_sites_coordinates_is_refused_and_changes_nothing)
{
    const qint32 reims = Verband().Ort(QStringLiteral("Reims"), 4020000, 49150000);
    const qint32 metz = Verband().Ort(QStringLiteral("Metz"), 6100000, 49070000);
    auto dialog = Öffnen(QString(), metz);
    // Metz is moved onto exactly the coordinates of Reims. Its federation number is 0, so nothing
    // is passed on to Reims either.
    dialog->Länge->setText(QStringLiteral("0402000"));
    dialog->Breite->setText(QStringLiteral("4915000"));

    dialog->cmdOK_Click();

    EXPECT_EQ(dialoge->texte(),
              QStringList{"Ein Auflaßort mit den gleichen Koordinaten ist bereits vorhanden!\n"});
    EXPECT_EQ(Ort(metz), QStringLiteral("Metz||0|6100000|49070000"));
    EXPECT_EQ(Ort(reims), QStringLiteral("Reims||0|4020000|49150000"));
    // Empty since opening; a successful save would have put the site's key here.
    EXPECT_EQ(hauptfenster.tag, QString());
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(Ortdialog, a_site_missing_at_opening_is_reported_with_the_list_row_and_the_dialog_closes)
{
    const qint32 verdun = Verband().Ort(QStringLiteral("Verdun"), 5230000, 49090000);
    Datenbank->Ausführen(QStringLiteral("DELETE FROM Orte"));
    // Not empty, so that the last line can tell an untouched tag from the emptied one that
    // cancelling leaves.
    hauptfenster.tag = QStringLiteral("bearbeiten");
    hauptfenster.schlüssel = verdun;
    // The first piece is 20 characters long, the name and 14 blanks. The message quotes just these
    // and leaves out the rest of the row.
    hauptfenster.zeile =
        QStringLiteral("Verdun              ") + QStringLiteral("Lothringen  312 km");
    Dialogfuehrer führer; // any window that showed would fail the test
    frmOrt dialog;

    // exec() returns by itself, since no step is queued that could close a window.
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);

    EXPECT_EQ(dialoge->texte(),
              QStringList{QStringLiteral("Auflaßort Verdun") + QString(14, QLatin1Char(' ')) +
                          QStringLiteral(" nicht gefunden !\n"
                                         "Aktualisieren Sie evtl. Ansicht der Liste.")});
    EXPECT_EQ(dialoge->meldungen[0].stil, vbOKOnly | vbExclamation);
    EXPECT_EQ(hauptfenster.tag, QStringLiteral("bearbeiten"));
}

TEST_F(Ortdialog, a_site_deleted_while_it_was_edited_fails_with_the_general_message)
{
    const qint32 verdun = Verband().Ort(QStringLiteral("Verdun"), 5230000, 49090000);
    auto dialog = Öffnen(QString(), verdun);
    // The dialog has already loaded the site, so the loss is noticed only when OK looks for the
    // row to change.
    Datenbank->Ausführen(QStringLiteral("DELETE FROM Orte"));

    dialog->cmdOK_Click();

    EXPECT_EQ(dialoge->texte(),
              QStringList{"Fehler 3021 ist in der Prozedur 'cmdOK_click' aufgetreten!\n"
                          "Kein aktueller Datensatz."});
    EXPECT_TRUE(dialog->isVisible());
    // The edit isn't turned into a new site: the table stays empty and the dialog open.
    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("Orte")), 0);
    EXPECT_EQ(hauptfenster.tag, QString());
}

TEST_F(Ortdialog, the_sign_box_takes_minus_plus_and_backspace_only)
{
    auto dialog = Öffnen(QStringLiteral("Neu"));
    // The letter, the digit and the blank are dropped, which leaves the minus.
    QTest::keyClicks(dialog->Vorzeichen, "a1 -");
    EXPECT_EQ(dialog->Vorzeichen->text(), QStringLiteral("-"));
    QTest::keyClick(dialog->Vorzeichen, Qt::Key_Backspace);
    // The box holds one sign, so the minus typed after the plus has no effect.
    QTest::keyClicks(dialog->Vorzeichen, "+-");
    EXPECT_EQ(dialog->Vorzeichen->text(), QStringLiteral("+"));
}

TEST_F(Ortdialog, entering_a_coordinate_box_selects_its_digit_places_for_typing_over)
{
    auto dialog = Öffnen(QStringLiteral("Neu"));
    dialog->Vorzeichen->setFocus();
    QTest::keyClick(dialog->Vorzeichen, Qt::Key_Return);
    // Lets the selection made on entering the box take place, queued or not, before it is checked.
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), dialog->Länge);
    // A box entered without any input shows seven zeros.
    EXPECT_EQ(dialog->Länge->Ziffern(), QStringLiteral("0000000"));
    // The dialog's select-all of a text box does not take the seconds sign along.
    EXPECT_EQ(dialog->Länge->selectionStart(), 0);
    // The 14 characters take in the seven digits and the signs between them.
    EXPECT_EQ(dialog->Länge->selectedText().size(), 14);
    // The digit replaces the whole selection. While the box has the focus it isn't filled up, so
    // "4" stands alone.
    QTest::keyClicks(dialog->Länge, "4");
    EXPECT_EQ(dialog->Länge->Ziffern(), QStringLiteral("4"));
}

TEST_F(Ortdialog, enter_walks_the_fields_in_their_order)
{
    auto dialog = Öffnen(QStringLiteral("Neu"));
    dialog->Ortsname->setFocus();
    QStringList reihenfolge{dialog->Ortsname->objectName()};
    // Six presses from the first box reach the other six stops. The federation number box is not
    // among them.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        reihenfolge << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(reihenfolge, QStringList({"Ortsname", "Platz", "Vorzeichen", "Länge", "Breite",
                                        "cmdOK", "cmdAbbrechen"}));
    // Enter on a button moves on as well, and saves nothing.
    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("Orte")), 0);
}

// The checks and the save without the dialog.

class Ortsangaben : public Ortdialog
{
protected:
    // A site east of Greenwich that passes every check.
    static Ortseingabe Gültig()
    {
        // In order: name, locality, federation number, sign, longitude, latitude. Here the three
        // in the middle are empty, which means no locality, number 0 and east.
        return {
            QStringLiteral("Reims"),  QString(), QString(), QString(), QStringLiteral("0402000"),
            QStringLiteral("4915000")};
    }
};

TEST_F(Ortsangaben, the_name_then_the_longitude_then_the_latitude)
{
    const QString name = QStringLiteral("Name des Ortes darf nicht leer sein !");
    const QString minuten = QStringLiteral("Koordinate ist falsch!\n"
                                           "Es dürfen nicht mehr als 59 Minuten (') sein!");
    const QString null = QStringLiteral("Koordinate darf nicht Null sein!");
    using F = Ortsfeld;
    // After the field come two texts. A refused name returns its message for the caller to show; a
    // wrong coordinate returns an empty one, because the coordinate check has already shown its
    // own.
    const QList<Angabenfall<Ortseingabe, Ortsfeld>> fälle{
        {"site", [](Ortseingabe&) {}, {}, {}, {}},
        {"empty_name_before_wrong_coordinates",
         [](Ortseingabe& e) {
             // Both are wrong, 5160000 being 51° 60', but only the name may be reported.
             e.name.clear();
             e.länge = QStringLiteral("5160000");
         },
         F::Ortsname,
         name,
         {}},
        {"blank_name",
         [](Ortseingabe& e) { e.name = QStringLiteral("   "); },
         F::Ortsname,
         name,
         {}},
        {"one_letter_name", [](Ortseingabe& e) { e.name = QStringLiteral(" R "); }, {}, {}, {}},
        {"longitude_zero_before_latitude_zero",
         [](Ortseingabe& e) {
             // With both at zero the longitude has to be the field named.
             e.länge = QStringLiteral("0000000");
             e.breite = QStringLiteral("0000000");
         },
         F::Länge,
         {},
         null},
        {"latitude_minutes_60",
         [](Ortseingabe& e) { e.breite = QStringLiteral("5160000"); },
         F::Breite,
         {},
         minuten},
        {"latitude_minutes_59",
         [](Ortseingabe& e) { e.breite = QStringLiteral("5159000"); },
         {},
         {},
         {}},
        // the sign plays no part in the check
        {"western_site", [](Ortseingabe& e) { e.vorzeichen = QStringLiteral("-"); }, {}, {}, {}},
    };
    // Each case changes a fresh copy of the valid input, so the cases don't affect one another.
    AngabenPrüfen(fälle, Gültig(), OrtPrüfen, *dialoge);
}

TEST_F(Ortsangaben, a_site_is_stored_trimmed_with_its_sign_and_federation_number)
{
    struct Fall
    {
        const char* vorzeichen;
        const char* verbandsnummer;
        const char* gespeichert;
    };
    // "+" and an empty sign box are east, "-" is west; an empty federation number is 0.
    const Fall fälle[] = {{"", "", "Reims|Marne|0|4020000|49150000"},
                          {"+", " 815 ", "Reims|Marne|815|4020000|49150000"},
                          {"-", "0", "Reims|Marne|0|-4020000|49150000"}};
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.vorzeichen);
        // Two of the cases have the same coordinates and would be refused as duplicates if the
        // earlier site were still there.
        Datenbank->Ausführen(QStringLiteral("DELETE FROM Orte"));
        Ortseingabe eingabe = Gültig();
        eingabe.name = QStringLiteral("  Reims ");
        eingabe.platz = QStringLiteral(" Marne  ");
        eingabe.vorzeichen = QString::fromLatin1(fall.vorzeichen);
        eingabe.verbandsnummer = QString::fromLatin1(fall.verbandsnummer);

        // Without a key a new site is added, and its key is returned.
        const qint64 id = OrtSpeichern(*Datenbank, std::nullopt, eingabe);

        EXPECT_EQ(Ort(id), QString::fromLatin1(fall.gespeichert));
    }
}

TEST_F(Ortsangaben, an_edit_changes_the_site_and_an_empty_locality_stores_empty_text)
{
    const qint32 reims = Verband().Ort(QStringLiteral("Reims"), 4020000, 49150000,
                                       {{"Platz", "Marne"}, {"VID", 17}});
    Ortseingabe eingabe = Gültig();
    // The locality stays empty as in Gültig(), so the stored "Marne" has to be overwritten with
    // empty text.
    eingabe.name = QStringLiteral("Reims-Nord");
    // Set to the stored number again, since an empty one would be saved as 0.
    eingabe.verbandsnummer = QStringLiteral("17");

    EXPECT_EQ(OrtSpeichern(*Datenbank, reims, eingabe), reims);

    // Its own coordinates are no duplicate.
    EXPECT_EQ(Ort(reims), QStringLiteral("Reims-Nord||17|4020000|49150000"));
    // Asked separately, because Ort() shows null and empty text alike.
    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("Orte"), QStringLiteral("Platz IS NULL")), 0);
    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("Orte")), 1);
}

TEST_F(Ortsangaben, refusals_reach_the_caller_and_a_federation_number_goes_to_the_site_found)
{
    // A western site: the longitude is compared with its sign.
    const qint32 brest = Verband().Ort(QStringLiteral("Brest"), -4294500, 48234000);
    const qint32 ost = Verband().Ort(QStringLiteral("Brest-Ost"), 4294500, 48234000);
    // The typed place is that of the western site; the eastern one has the same digits without the
    // sign.
    Ortseingabe eingabe{QStringLiteral("Brest (Verband)"),
                        QString(),
                        QStringLiteral("4711"),
                        QStringLiteral("-"),
                        QStringLiteral("0429450"),
                        QStringLiteral("4823400")};

    // A duplicate is refused with 3022 both for a new site and for an edit of another one. The
    // dialog picks its message by this number.
    EXPECT_EQ(FehlerBei([&] { OrtSpeichern(*Datenbank, std::nullopt, eingabe); }), 3022);
    EXPECT_EQ(FehlerBei([&] { OrtSpeichern(*Datenbank, ost, eingabe); }), 3022);
    // The key after the last one belongs to no site. The input's coordinates are not taken, so the
    // error is 3021 and not the duplicate's 3022.
    EXPECT_EQ(FehlerBei([&] { OrtSpeichern(*Datenbank, ost + 1, Gültig()); }), 3021);
    // None of the three refused calls has added a row.
    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("Orte")), 2);

    // Passing on the number is a call of its own; the refused saves above didn't do it. The site
    // is found by its signed coordinates.
    VerbandsnummerÜbertragen(*Datenbank, eingabe);

    EXPECT_EQ(Ort(brest), QStringLiteral("Brest||4711|-4294500|48234000"));
    EXPECT_EQ(Ort(ost), QStringLiteral("Brest-Ost||0|4294500|48234000"));
}

TEST(MitVerbandsnummer, a_federation_number_is_typed_unless_the_box_is_empty_or_0)
{
    // Blanks around the number don't count: " 0 " is still no number, while " 17 " is one.
    const QList<QPair<QString, bool>> fälle{{"", false},    {"  ", false}, {"0", false},
                                            {" 0 ", false}, {"1", true},   {"4711", true},
                                            {" 17 ", true}};
    for (const auto& [nummer, typed] : fälle) {
        SCOPED_TRACE(nummer.toStdString());
        // The other fields stay empty, since the answer depends on the number alone.
        Ortseingabe eingabe;
        eingabe.verbandsnummer = nummer;
        EXPECT_EQ(MitVerbandsnummer(eingabe), typed);
    }
}

} // namespace
