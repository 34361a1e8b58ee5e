/*
 * Checks how the federation's release sites become list lines and how a picked one becomes an own
 * site. The first two tests feed Verbandsorte rows through VerbandsorteAbfragen() and
 * Verbandsortzeilen() and compare the text. The others run VerbandsorteÜbernehmen() as a whole:
 * the pick dialog frmSuchen opens first, then frmOrt for the chosen site, and after OK a new site
 * is stored, measured and the main list reloaded. Steps for the dialogs are queued in a
 * Dialogfuehrer before the call, because the dialogs open and close inside it; most results are
 * compared once it has returned.
 */
#include "Verbandsortuebernahme.h"
#include "Datenbankhilfen.h"
#include "Dialogfuehrer.h"
#include "Koordinatenfeld.h"
#include "Testverband.h"
#include "Verbandsortliste.h"
#include "Verbandsortumgebung.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using Verbandsortliste_ = Verbandsortumgebung;

// Coordinates are whole numbers whose digits read degrees, minutes, seconds and hundredths of a
// second: 9441235 is 9° 44' 12,35", shown as 09°44'12,3". In the line the name takes 20 columns
// and the locality 25, followed by two blanks; a minus sign takes the second of them.
TEST_F(Verbandsortliste_, a_line_has_mark_number_name_locality_and_both_coordinates_in_columns)
{
    struct Fall
    {
        const char* name;
        QVariant ortsname;
        QVariant platz;
        qint32 länge;
        qint32 breite;
        bool zertifiziert;
        QVariant verbandsID;
        QString zeile;
    };
    const Fall fälle[] = {
        // the hundredths are cut, never rounded; a number below 1000 gets its zeros
        {"certified", "Ölmühle", "Grüne Aue – Straße 5", 9441235, 50234569, true, 42,
         QStringLiteral(
             "* 0042 Ölmühle             Grüne Aue – Straße 5       09°44'12,3\"  50°23'45,6\"")},
        // no mark and no number; the locality cut to 25
        {"uncertified", "Reims", "Champagne-Ardenne Ville Centre", 4021230, 49151230, false, 4711,
         QStringLiteral(
             "       Reims               Champagne-Ardenne Ville C  04°02'12,3\"  49°15'12,3\"")},
        // empty texts are blanks of their width; a western longitude keeps its sign
        {"empty_texts_west", "", QVariant(), -12345, 9441234, true, QVariant(),
         QStringLiteral("* 0000                                               -00°01'23,4\"  "
                        "09°44'12,3\"")},
        // only the last four digits of a longer number
        {"long_number", "Nord", "X", 123456, 1234567, true, 12345,
         QStringLiteral("* 2345 Nord                X                          00°12'34,5\"  "
                        "01°23'45,6\"")},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // Each case starts with an empty table, so the list must hold exactly one line; the UPDATE
        // further down can also do without a WHERE.
        Datenbank->Ausführen(QStringLiteral("DELETE FROM Verbandsorte"));
        const qint32 id = Verbandsort(fall.ortsname.toString(), fall.platz.toString(), fall.länge,
                                      fall.breite, fall.zertifiziert, fall.verbandsID);
        if (fall.platz.isNull())
            Datenbank->Ausführen(QStringLiteral("UPDATE Verbandsorte SET PlatzLang=NULL"));

        Datensatzgruppe orte = VerbandsorteAbfragen(*Datenbank, false);
        const Verbandsortliste liste = Verbandsortzeilen(orte);

        EXPECT_EQ(liste.zeilen, QList<Suchzeile>({{fall.zeile, id}}));
        EXPECT_EQ(liste.zertifizierte, fall.zertifiziert ? 1 : 0);
    }
}

// Ö counts as O here: Ölmühle stands between Nordheim and Reims, where a comparison by character
// code would put it after Würzburg. The certified selection keeps that order and leaves out
// Bordeaux and Nordheim.
TEST_F(Verbandsortliste_, the_sites_come_in_german_name_order_all_or_the_certified_ones)
{
    KleineListe();

    Datensatzgruppe alle = VerbandsorteAbfragen(*Datenbank, false);
    const Verbandsortliste liste = Verbandsortzeilen(alle);
    Datensatzgruppe zertifizierte = VerbandsorteAbfragen(*Datenbank, true);
    const Verbandsortliste auswahl = Verbandsortzeilen(zertifizierte);

    QStringList texte;
    for (const Suchzeile& zeile : liste.zeilen)
        texte << zeile.text;
    EXPECT_EQ(texte, QStringList({bordeauxZeile, bruggeZeile, nordheimZeile, ölmühleZeile,
                                  reimsZeile, würzburgZeile}));
    EXPECT_EQ(liste.zertifizierte, 4);
    texte.clear();
    for (const Suchzeile& zeile : auswahl.zeilen)
        texte << zeile.text;
    EXPECT_EQ(texte, QStringList({bruggeZeile, ölmühleZeile, reimsZeile, würzburgZeile}));
}

// Fixture for the whole run. The two fanciers have coordinates but differ in Aktiv, so a test can
// see whether the measuring looks at it. Auswählen() fills the fields below while frmSuchen is
// open, and the test reads them afterwards.
class Verbandsortübernahme : public Verbandsortumgebung
{
protected:
    void SetUp() override
    {
        Verbandsortumgebung::SetUp();
        Testverband v(*Datenbank);
        v.Verein(3, QStringLiteral("Adler"));
        v.Züchter(3, 1, QStringLiteral("Müller"),
                  {{"Länge", 7123456}, {"Breite", 51012345}, {"Aktiv", 1}});
        v.Züchter(3, 2, QStringLiteral("Weber"),
                  {{"Länge", 6543210}, {"Breite", 49354321}, {"Aktiv", 0}});
        // Known starting texts: "Bereit" must come back after loading, and "alt" tells an
        // untouched tag from one that was cleared.
        hauptfenster.statustext = QStringLiteral("Bereit");
        hauptfenster.tag = QStringLiteral("alt");
    }

    // The pick dialog's step: records what it shows, then types `suche` and presses OK
    // (cancels when `suche` is empty).
    Dialogfuehrer::Schritt Auswählen(const QString& suche)
    {
        // suche is captured by value because the step runs later, inside VerbandsorteÜbernehmen(),
        // when the caller's temporary string is gone.
        return [this, suche](QWidget* dialog) {
            auto* liste = Steuerelement<QListWidget>(dialog, QStringLiteral("Liste"));
            auto* legende = Steuerelement<QLabel>(dialog, QStringLiteral("lblzerti"));
            angezeigt = Zeilen(liste);
            titel = dialog->windowTitle();
            // A hidden legend is recorded as empty text, so a test that expects the text also
            // proves that it was visible.
            legendentext = legende->isVisible() ? legende->text() : QString();
            legendeUnterListe = legende->y() > liste->geometry().bottom();
            // Read while the dialog is open: the final text could not show when it was restored.
            statusWährendAuswahl = hauptfenster.statustext;
            if (suche.isEmpty()) {
                Steuerelement<QPushButton>(dialog, QStringLiteral("cmdAbbrechen"))->click();
                return;
            }
            // The text has to be in place before OK, since it decides which line is picked: "bord"
            // leads to Bordeaux, "4711" to Reims through its number.
            Steuerelement<QLineEdit>(dialog, QStringLiteral("SuchText"))->setText(suche);
            Steuerelement<QPushButton>(dialog, QStringLiteral("cmdOK"))->click();
        };
    }

    QStringList angezeigt;
    QString titel;
    QString legendentext;
    bool legendeUnterListe = false;
    QString statusWährendAuswahl;
};

// KleineListe() is not called, so Verbandsorte is empty. The run ends before it touches the status
// line or the tag, which still reads "alt".
TEST_F(Verbandsortübernahme, an_empty_list_is_reported_and_nothing_opens)
{
    Dialogfuehrer führer; // any window that showed would fail the test

    VerbandsorteÜbernehmen();

    EXPECT_EQ(dialoge->texte(),
              QStringList{QStringLiteral("Es sind keine Orte zum Importieren verfügbar.")});
    EXPECT_EQ(dialoge->meldungen[0].stil, vbOKOnly | vbInformation);
    EXPECT_FALSE(dialoge->meldungen[0].beschäftigt);
    EXPECT_TRUE(hauptfenster.statustexte.isEmpty());
    EXPECT_EQ(hauptfenster.tag, QStringLiteral("alt"));
    // Qt returns nullptr when no override cursor is set, so a wait cursor left behind would fail
    // here.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Verbandsortübernahme, every_site_is_listed_with_the_count_of_certified_ones_and_cancel_ends)
{
    KleineListe();
    Dialogfuehrer führer;
    führer.Erwarten(QStringLiteral("frmSuchen"), Auswählen(QString()));

    VerbandsorteÜbernehmen();

    EXPECT_EQ(angezeigt, QStringList({bordeauxZeile, bruggeZeile, nordheimZeile, ölmühleZeile,
                                      reimsZeile, würzburgZeile}));
    EXPECT_EQ(titel, QStringLiteral("Ort auswählen"));
    EXPECT_EQ(legendentext, QStringLiteral("*4 Zertifizierte Auflassorte Deutschland"));
    EXPECT_TRUE(legendeUnterListe);
    // The status line said what was loading and has its text back before the pick.
    EXPECT_EQ(hauptfenster.statustexte, QStringList({"Auflaßorte laden...", "Bereit"}));
    EXPECT_EQ(statusWährendAuswahl, QStringLiteral("Bereit"));
    // Cancelled: no release-site dialog (it would fail the test), nothing stored.
    EXPECT_EQ(hauptfenster.tag, QString());
    EXPECT_TRUE(Orte().isEmpty());
    EXPECT_TRUE(hauptfenster.neuGeladen.isEmpty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Verbandsortübernahme, only_uncertified_sites_are_listed_without_mark_and_count_0)
{
    // -573400 is 0° 57' 34,00" west. The number 3001 is stored but not shown, as the site is not
    // certified; the line therefore equals bordeauxZeile.
    Verbandsort(QStringLiteral("Bordeaux"), QStringLiteral("Gironde"), -573400, 44502100, false,
                3001);
    Dialogfuehrer führer;
    führer.Erwarten(QStringLiteral("frmSuchen"), Auswählen(QString()));

    VerbandsorteÜbernehmen();

    EXPECT_EQ(angezeigt, QStringList{bordeauxZeile});
    EXPECT_EQ(legendentext, QStringLiteral("*0 Zertifizierte Auflassorte Deutschland"));
}

TEST_F(Verbandsortübernahme, a_picked_site_is_stored_through_the_dialog_measured_and_selected)
{
    KleineListe();
    QStringList dialogfelder;
    Dialogfuehrer führer;
    führer.Erwarten(QStringLiteral("frmSuchen"), Auswählen(QStringLiteral("bord")));
    führer.Erwarten(QStringLiteral("frmOrt"), [&](QWidget* dialog) {
        dialogfelder << dialog->windowTitle() << hauptfenster.tag;
        for (const char* name : {"Ortsname", "Platz", "txtVID", "Vorzeichen"})
            dialogfelder << Steuerelement<QLineEdit>(dialog, QString::fromLatin1(name))->text();
        for (const char* name : {"Länge", "Breite"})
            dialogfelder
                << Steuerelement<Koordinatenfeld>(dialog, QString::fromUtf8(name))->Ziffern();
        Steuerelement<QPushButton>(dialog, QStringLiteral("cmdOK"))->click();
    });

    VerbandsorteÜbernehmen();

    // Sign and digits are split over two fields. The digits end at tenths of a second: 573400 / 10
    // = 57340, padded to "0057340", and 44502100 / 10 = 4450210. The number 3001 comes along
    // although the list did not show it.
    EXPECT_EQ(dialogfelder, QStringList({"Neuen Auflaßort anlegen", "Neu", "Bordeaux", "Gironde",
                                         "3001", "-", "0057340", "4450210"}));
    EXPECT_EQ(Orte(), QStringList{QStringLiteral("Bordeaux|Gironde|3001|-573400|44502100")});
    const qint64 id = Datenbank->Einzelwert(QStringLiteral("SELECT ID FROM Orte")).toLongLong();
    // Both fanciers measured at once, whatever their membership status, and the mean stored.
    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("ZüchterEntfernungen")), 2);
    EXPECT_FALSE(Datenbank->Einzelwert(QStringLiteral("SELECT RVEntfernung FROM Orte")).isNull());
    // Liste_laden() records the tag at the time of the reload: the tag held the new site's ID then
    // and was emptied afterwards.
    EXPECT_EQ(hauptfenster.neuGeladen, QStringList{QString::number(id)});
    EXPECT_EQ(hauptfenster.tag, QString());
}

TEST_F(Verbandsortübernahme, a_cancelled_release_site_dialog_stores_and_measures_nothing)
{
    KleineListe();
    Dialogfuehrer führer;
    führer.Erwarten(QStringLiteral("frmSuchen"), Auswählen(QStringLiteral("4711")));
    QString ortsname;
    führer.Erwarten(QStringLiteral("frmOrt"), [&](QWidget* dialog) {
        ortsname = Steuerelement<QLineEdit>(dialog, QStringLiteral("Ortsname"))->text();
        Steuerelement<QPushButton>(dialog, QStringLiteral("cmdAbbrechen"))->click();
    });

    VerbandsorteÜbernehmen();

    EXPECT_EQ(ortsname, QStringLiteral("Reims"));
    EXPECT_TRUE(Orte().isEmpty());
    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("ZüchterEntfernungen")), 0);
    EXPECT_TRUE(hauptfenster.neuGeladen.isEmpty());
    EXPECT_EQ(hauptfenster.tag, QString());
}

TEST_F(Verbandsortübernahme, a_site_whose_coordinates_exist_gives_its_number_to_the_existing_one)
{
    KleineListe();
    // Same coordinates as Reims in the small file, but another name and no number.
    Testverband(*Datenbank).Ort(QStringLiteral("Reims alt"), 4021230, 49151230);
    Dialogfuehrer führer;
    führer.Erwarten(QStringLiteral("frmSuchen"), Auswählen(QStringLiteral("4711")));
    führer.Erwarten(QStringLiteral("frmOrt"), [](QWidget* dialog) {
        Steuerelement<QPushButton>(dialog, QStringLiteral("cmdOK"))->click();
        // refused and still open: the user leaves it
        Steuerelement<QPushButton>(dialog, QStringLiteral("cmdAbbrechen"))->click();
    });

    VerbandsorteÜbernehmen();

    // The number is on the old site although frmOrt was left by Cancel, so it was written by the
    // OK click. Name and coordinates stay, and no second site appears.
    EXPECT_EQ(Orte(), QStringList{QStringLiteral("Reims alt||4711|4021230|49151230")});
    EXPECT_EQ(dialoge->texte(),
              QStringList{"Ein Auflaßort mit den gleichen Koordinaten ist bereits vorhanden!\n"
                          "Verbandsortenummer wird aktualisiert!"});
    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("ZüchterEntfernungen")), 0);
    EXPECT_TRUE(hauptfenster.neuGeladen.isEmpty());
}

TEST_F(Verbandsortübernahme, a_picked_site_gone_meanwhile_opens_an_empty_new_site)
{
    KleineListe();
    Dialogfuehrer führer;
    führer.Erwarten(QStringLiteral("frmSuchen"), [&](QWidget* dialog) {
        // Removed while the list is still on screen: the line can be picked, but its row is
        // already gone from the table.
        Datenbank->Ausführen(QStringLiteral("DELETE FROM Verbandsorte"));
        Auswählen(QStringLiteral("Reims"))(dialog);
    });
    QStringList felder;
    führer.Erwarten(QStringLiteral("frmOrt"), [&](QWidget* dialog) {
        felder << dialog->windowTitle();
        for (const char* name : {"Ortsname", "txtVID", "Vorzeichen"})
            felder << Steuerelement<QLineEdit>(dialog, QString::fromLatin1(name))->text();
        Steuerelement<QPushButton>(dialog, QStringLiteral("cmdAbbrechen"))->click();
    });

    VerbandsorteÜbernehmen();

    // The blank form appears without a message; the name in the picked line is not carried over.
    EXPECT_EQ(felder, QStringList({"Neuen Auflaßort anlegen", "", "", ""}));
    EXPECT_TRUE(dialoge->texte().isEmpty());
}

} // namespace
