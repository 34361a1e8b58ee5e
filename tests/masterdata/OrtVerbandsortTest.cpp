/*
 * Covers taking over a federation site into the release-site dialog: the button opens the pick
 * dialog, the picked site fills the boxes, and only OK writes to the database. The pick dialog is
 * closed again when the button's click returns, so a queued step records what it showed in the
 * fixture's fields and the test compares them afterwards. Coordinates are stored as degree, minute
 * and second digits down to hundredths, while the boxes hold tenths.
 */
#include "Abwarten.h"
#include "Dialogfuehrer.h"
#include "Koordinatenfeld.h"
#include "Testverband.h"
#include "Verbandsortliste.h"
#include "Verbandsortumgebung.h"
#include "frmOrt.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class Ortverbandsauswahl : public Verbandsortumgebung
{
protected:
    // Tag and key are set before the dialog is built, since it takes them from the main window:
    // "Neu" starts a new site, an empty tag with a key edits that site.
    std::unique_ptr<frmOrt> Öffnen(const QString& tag, std::optional<qint32> schlüssel = {})
    {
        hauptfenster.tag = tag;
        hauptfenster.schlüssel = schlüssel;
        auto dialog = std::make_unique<frmOrt>();
        // Shown without exec() it must not be modal: the test's dialog driver would take it
        // for a window that no step expects once the pick dialog has closed.
        dialog->setWindowModality(Qt::NonModal);
        EXPECT_TRUE(AktivZeigen(dialog.get()));
        return dialog;
    }

    // The pick dialog's step: records what it shows and what the release-site dialog's tag
    // holds, then types `suche` and presses OK (cancels when `suche` is empty).
    Dialogfuehrer::Schritt Auswählen(const frmOrt& ort, const QString& suche)
    {
        // `ort` is held by reference and must outlive the step; `suche` is copied.
        return [this, &ort, suche](QWidget* dialog) {
            auto* liste = Steuerelement<QListWidget>(dialog, QStringLiteral("Liste"));
            auto* legende = Steuerelement<QLabel>(dialog, QStringLiteral("lblzerti"));
            angezeigt = Zeilen(liste);
            titel = dialog->windowTitle();
            // The legend has to be visible and lie wholly below the list.
            legendeSichtbar = legende->isVisible() && legende->y() > liste->geometry().bottom();
            // Read while the pick dialog is open, because the tag is back to its old value once it
            // has closed.
            tagWährendAuswahl = ort.Tag;
            breiterAlsEntworfen = liste->width() > 412; // the pick dialog's own design
            if (suche.isEmpty()) {
                Steuerelement<QPushButton>(dialog, QStringLiteral("cmdAbbrechen"))->click();
                return;
            }
            Steuerelement<QLineEdit>(dialog, QStringLiteral("SuchText"))->setText(suche);
            Steuerelement<QPushButton>(dialog, QStringLiteral("cmdOK"))->click();
        };
    }

    // Name, locality, federation number, sign, longitude and latitude digits.
    static QStringList Felder(const frmOrt& dialog)
    {
        return {dialog.Ortsname->text(),   dialog.Platz->text(),    dialog.txtVID->text(),
                dialog.Vorzeichen->text(), dialog.Länge->Ziffern(), dialog.Breite->Ziffern()};
    }

    // Each step overwrites these, so after two picks they describe the second one.
    QStringList angezeigt;
    QString titel;
    bool legendeSichtbar = false;
    QString tagWährendAuswahl;
    bool breiterAlsEntworfen = false;
};

TEST_F(Ortverbandsauswahl, the_certified_sites_are_offered_and_the_pick_fills_the_boxes)
{
    KleineListe();
    auto dialog = Öffnen(QStringLiteral("Neu"));
    // A minus and a tag of its own are set beforehand, so that the pick emptying the one and
    // restoring the other can be seen.
    dialog->Vorzeichen->setText(QStringLiteral("-"));
    dialog->Tag = QStringLiteral("eigen");
    Dialogfuehrer führer;
    // The number in the first 20 characters finds the site.
    führer.Erwarten(QStringLiteral("frmSuchen"), Auswählen(*dialog, QStringLiteral("4711")));

    dialog->cmdVerbandsOrte->click();

    EXPECT_EQ(angezeigt, QStringList({bruggeZeile, ölmühleZeile, reimsZeile, würzburgZeile}));
    EXPECT_EQ(titel, QStringLiteral("Ort auswählen"));
    EXPECT_TRUE(legendeSichtbar);
    EXPECT_TRUE(breiterAlsEntworfen);
    EXPECT_EQ(tagWährendAuswahl, QString());
    // The locality cut to the box's 20 characters, the plain number, the sign box emptied.
    EXPECT_EQ(Felder(*dialog),
              QStringList({"Reims", "Champagne-Ardenne Vi", "4711", "", "0402123", "4915123"}));
    // Empty during the pick, the tag has its old value again afterwards.
    EXPECT_EQ(dialog->Tag, QStringLiteral("eigen"));
    EXPECT_TRUE(Orte().isEmpty()); // stored only by OK
    EXPECT_EQ(hauptfenster.tag, QStringLiteral("Neu"));

    dialog->cmdOK_Click();

    // The cut locality is what gets stored. The boxes' tenths become hundredths by a final zero:
    // 0402123 is saved as 4021230.
    EXPECT_EQ(Orte(),
              QStringList{QStringLiteral("Reims|Champagne-Ardenne Vi|4711|4021230|49151230")});
}

TEST_F(Ortverbandsauswahl, a_western_pick_sets_the_sign_and_an_eastern_one_empties_it_again)
{
    KleineListe();
    // 4°29'45,05" west: the last two digits are hundredths of a second, so the box has to round
    // 45,05 to 45,1.
    Verbandsort(QStringLiteral("Brest"), QStringLiteral("Bretagne"), -4294505, 48234000, true, 42);
    auto dialog = Öffnen(QStringLiteral("Neu"));
    Dialogfuehrer führer;
    // Both steps are queued before the first click, and each click uses up one. The search finds
    // "Brest" from lower-case letters.
    führer.Erwarten(QStringLiteral("frmSuchen"), Auswählen(*dialog, QStringLiteral("brest")));
    führer.Erwarten(QStringLiteral("frmSuchen"), Auswählen(*dialog, QStringLiteral("würz")));

    dialog->cmdVerbandsOrte_Click();
    // Kept now, because the second pick overwrites the boxes.
    const QStringList west = Felder(*dialog);
    dialog->cmdVerbandsOrte_Click();

    // The hundredths rounded to tenths, the half upwards.
    EXPECT_EQ(west, QStringList({"Brest", "Bretagne", "42", "-", "0429451", "4823400"}));
    // The list row shows 45,0 for the same longitude that the box rounds to 45,1.
    EXPECT_EQ(angezeigt.first(),
              QStringLiteral("* 0042 Brest               Bretagne                  "
                             "-04°29'45,0\"  48°23'40,0\""));
    EXPECT_EQ(Felder(*dialog),
              QStringList({"Würzburg", "Unterfranken, Parkpl", "1203", "", "0956000", "4947400"}));
}

TEST_F(Ortverbandsauswahl, cancelling_the_pick_leaves_every_box_and_the_tag_as_they_were)
{
    KleineListe();
    auto dialog = Öffnen(QStringLiteral("Neu"));
    // Values that no offered site has, so that a box changed by the cancelled pick would stand
    // out.
    dialog->Ortsname->setText(QStringLiteral("Eigener Ort"));
    dialog->Vorzeichen->setText(QStringLiteral("-"));
    dialog->Länge->setText(QStringLiteral("0100000"));
    dialog->Tag = QStringLiteral("eigen");
    Dialogfuehrer führer;
    führer.Erwarten(QStringLiteral("frmSuchen"), Auswählen(*dialog, QString()));

    dialog->cmdVerbandsOrte_Click();

    // Four rows were offered, which proves that the pick dialog did open before it was cancelled.
    EXPECT_EQ(angezeigt.size(), 4);
    EXPECT_EQ(Felder(*dialog), QStringList({"Eigener Ort", "", "", "-", "0100000", ""}));
    EXPECT_EQ(dialog->Tag, QStringLiteral("eigen"));
}

TEST_F(Ortverbandsauswahl, without_certified_sites_only_a_notice_shows)
{
    // The only federation site is not certified, so the list to pick from would be empty.
    Verbandsort(QStringLiteral("Bordeaux"), QStringLiteral("Gironde"), -573400, 44502100, false,
                3001);
    auto dialog = Öffnen(QStringLiteral("Neu"));
    dialog->Ortsname->setText(QStringLiteral("Eigener Ort"));
    Dialogfuehrer führer; // a pick dialog would fail the test

    dialog->cmdVerbandsOrte_Click();

    EXPECT_EQ(dialoge->texte(),
              QStringList{QStringLiteral("Es sind keine Orte zum Importieren verfügbar.")});
    EXPECT_EQ(dialoge->meldungen[0].stil, vbOKOnly | vbInformation);
    EXPECT_EQ(dialog->Ortsname->text(), QStringLiteral("Eigener Ort"));
}

TEST_F(Ortverbandsauswahl, a_pick_while_editing_replaces_the_fields_and_saving_updates_that_site)
{
    KleineListe();
    // A western site, so the sign box starts with a minus that the eastern pick has to remove.
    const qint32 alt = Testverband(*Datenbank)
                           .Ort(QStringLiteral("Alt"), -1000000, 50000000, {{"Platz", "Altplatz"}});
    auto dialog = Öffnen(QString(), alt);
    EXPECT_EQ(dialog->Vorzeichen->text(), QStringLiteral("-"));
    Dialogfuehrer führer;
    führer.Erwarten(QStringLiteral("frmSuchen"), Auswählen(*dialog, QStringLiteral("brü")));

    dialog->cmdVerbandsOrte_Click();
    dialog->cmdOK_Click();

    // A single row is left: the edited site was overwritten and no second one added. Its longitude
    // is positive now.
    EXPECT_EQ(Orte(), QStringList{QStringLiteral("Brügge|West-Vlaanderen|2210|3132900|51124500")});
    // Saving hands the key of the edited site to the main window, where the tag was empty before.
    EXPECT_EQ(hauptfenster.tag, QString::number(alt));
}

TEST_F(Ortverbandsauswahl, a_federation_site_fills_the_boxes_as_a_stored_site_shows)
{
    struct Fall
    {
        qint32 länge;
        qint32 breite;
        const char* vorzeichen;
        const char* längenziffern;
        const char* breitenziffern;
    };
    // The last digit decides: 9441234 ends in 4 and gives 944123, 9441235 ends in 5 and gives
    // 944124. The sign goes to its own box, and the digits are filled up to seven with zeros in
    // front.
    const Fall fälle[] = {
        {-12345, 51000000, "-", "0001235", "5100000"}, // 1234.5 tenths: halves away from 0
        {9441234, 49474049, "", "0944123", "4947405"},
        {9441235, 49474040, "", "0944124", "4947404"},
    };
    // One dialog serves all cases, so the second also shows that the minus left by the first is
    // emptied.
    auto dialog = Öffnen(QStringLiteral("Neu"));
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.länge);
        // Called directly, without the pick dialog, so that only the conversion is checked.
        dialog->VerbandsortEintragen({QStringLiteral("Ort"), QStringLiteral("Platz"),
                                      QStringLiteral("7"), fall.länge, fall.breite});
        EXPECT_EQ(dialog->Vorzeichen->text(), QString::fromLatin1(fall.vorzeichen));
        EXPECT_EQ(dialog->Länge->Ziffern(), QString::fromLatin1(fall.längenziffern));
        EXPECT_EQ(dialog->Breite->Ziffern(), QString::fromLatin1(fall.breitenziffern));
    }
}

TEST_F(Ortverbandsauswahl, the_federation_button_comes_last_in_the_tab_order)
{
    auto dialog = Öffnen(QStringLiteral("Neu"));
    EXPECT_EQ(dialog->cmdVerbandsOrte->text(), QStringLiteral("Verbandsorte"));
    EXPECT_EQ(dialog->cmdAbbrechen->nextInFocusChain(), dialog->cmdVerbandsOrte);
}

} // namespace
