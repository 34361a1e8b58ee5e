#include "FRMMAIN.h"
#include "Globale.h"
#include "Hauptliste.h"
#include "Testverein.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QTest>

namespace {

using Hauptfensterliste = Fenstertest;

TEST_F(Hauptfensterliste, every_view_shows_from_its_menu_with_caption_heading_and_totals)
{
    struct Fall
    {
        QAction* FRMMAIN::*menü;
        const char* ansicht;
        int zeilen;
        QString rahmen;
        QString summen;
    };
    const QList<Fall> fälle{
        {&FRMMAIN::mnuVZ, "VZ", 15, QStringLiteral("Stammdaten Vereine und Züchter"),
         QStringLiteral(" Gesamt: 4 Vereine   4 Züchter   4 Tauben")},
        {&FRMMAIN::mnuO, "O", 2, QStringLiteral("Stammdaten der Auflaßorte"),
         QStringLiteral("2 Auflaßort(e)")},
        {&FRMMAIN::mnuFlugleiter, "FF", 2, QStringLiteral("Flugleiter"),
         QStringLiteral("2 Flugleiter")},
        {&FRMMAIN::mnuReiseplan, "F", 7, QStringLiteral("Reiseplan"), QStringLiteral("7 Flug(e)")},
    };
    for (const Fall& fall : fälle) {
        (fenster.get()->*fall.menü)->trigger();
        EXPECT_EQ(fenster->ListeTag, QString::fromLatin1(fall.ansicht));
        EXPECT_EQ(fenster->Liste->count(), fall.zeilen) << fall.ansicht;
        EXPECT_EQ(fenster->Frame->title(), fall.rahmen);
        EXPECT_EQ(fenster->StatusBar->text(), fall.summen);
        EXPECT_FALSE(fenster->Überschrift->text().isEmpty());
        EXPECT_FALSE(fenster->cmbOptional->isVisible());
    }
    EXPECT_EQ(fenster->Liste->item(6)->text().left(8), QStringLiteral("99   Bor"));
    EXPECT_EQ(fenster->Liste->item(6)->data(Qt::UserRole).toInt(), 99);
}

TEST_F(Hauptfensterliste,
       from_a_race_to_a_fanciers_pigeons_and_back_selects_where_the_user_came_from)
{
    Wählen(QStringLiteral("1 "));
    fenster->mnuFZ->trigger();
    EXPECT_EQ(fenster->ListeTag, QStringLiteral("FZ"));
    EXPECT_EQ(AktFlugnummer, 1);
    EXPECT_EQ(fenster->Frame->title(), QStringLiteral("Züchterflugdaten vom Flug 1"));
    EXPECT_TRUE(fenster->cmbOptional->isVisible());
    EXPECT_TRUE(fenster->OptionalÜberschrift->isVisible());
    EXPECT_TRUE(fenster->mnuFT->isEnabled());
    EXPECT_EQ(fenster->Liste->count(), 3);

    Wählen(QStringLiteral("07 001"));
    fenster->mnuFT->trigger();
    EXPECT_EQ(fenster->ListeTag, QStringLiteral("FT"));
    EXPECT_EQ(AktZüchterID, weber);
    EXPECT_EQ(fenster->Frame->title(), QStringLiteral("Taubenflugdaten von: 07 001 Weber"));
    EXPECT_EQ(fenster->StatusBar->text(), QStringLiteral("Gesamt 1 Tauben"));
    EXPECT_FALSE(fenster->cmbOptional->isVisible());

    fenster->mnuFZ->trigger();
    EXPECT_EQ(AktuelleZeile(), QStringLiteral("07 001    Weber                    1"));
    EXPECT_EQ(fenster->Frame->title(), QStringLiteral("Züchterflugdaten vom Flug 1"));

    fenster->mnuReiseplan->trigger();
    EXPECT_EQ(fenster->ListeTag, QStringLiteral("F"));
    EXPECT_TRUE(AktuelleZeile().startsWith(QStringLiteral("1    Reims")));
}

TEST_F(Hauptfensterliste, from_a_fancier_to_his_pigeons_and_back)
{
    fenster->mnuVZ->trigger();
    EXPECT_EQ(AktuelleZeile(), QString()); // the tag of the start selects nothing here
    Wählen(QStringLiteral("03 012"));
    fenster->mnuTauben->trigger();

    EXPECT_EQ(fenster->ListeTag, QStringLiteral("T"));
    EXPECT_EQ(AktZüchterID, müller);
    EXPECT_EQ(fenster->Frame->title(),
              QStringLiteral("Tauben von 03 012 Müller, Hans           07°12'34,6\"  "
                             "51°01'23,4\"     1"));
    EXPECT_EQ(fenster->StatusBar->text(), QStringLiteral("Gesamt : 3  Beringt: 1"));

    fenster->mnuVZ->trigger();
    EXPECT_EQ(fenster->ListeTag, QStringLiteral("VZ"));
    EXPECT_TRUE(AktuelleZeile().startsWith(QStringLiteral("03 012 Müller, Hans")));
    EXPECT_EQ(fenster->Liste->selectedItems().size(), 1);
}

TEST_F(Hauptfensterliste, the_pigeons_view_opens_only_from_the_clubs_view)
{
    fenster->mnuTauben->trigger();
    EXPECT_EQ(fenster->ListeTag, QStringLiteral("F"));
}

TEST_F(Hauptfensterliste, the_fanciers_of_a_race_need_a_chosen_race)
{
    fenster->Liste->setCurrentRow(-1);

    fenster->mnuFZ->trigger();

    EXPECT_EQ(dialoge->texte(), QStringList{QStringLiteral("Wählen Sie erst einen Flug aus.")});
    EXPECT_EQ(dialoge->meldungen.first().stil, vbOKOnly | vbExclamation);
    EXPECT_EQ(fenster->ListeTag, QStringLiteral("F"));
}

TEST_F(Hauptfensterliste, the_sums_choice_adds_and_removes_the_nomination_sums)
{
    Wählen(QStringLiteral("1 "));
    fenster->mnuFZ->trigger();
    EXPECT_EQ(fenster->cmbOptional->currentIndex(), -1);

    fenster->cmbOptional->setCurrentIndex(0);
    fenster->cmbOptional_Click();
    EXPECT_EQ(fenster->OptionalÜberschrift->text(), QStringLiteral(" V W P M A B C D AS"));
    EXPECT_TRUE(fenster->Liste->item(0)->text().endsWith(QStringLiteral("1 1 1 1 1     1  2")));
    EXPECT_TRUE(fenster->StatusBar->text().endsWith(QStringLiteral("Gesamt Medaille: 2")));

    fenster->cmbOptional->setCurrentIndex(1);
    fenster->cmbOptional_Click();
    EXPECT_EQ(fenster->OptionalÜberschrift->text(), QString());
    EXPECT_EQ(fenster->StatusBar->text(), QStringLiteral("Züchter gesamt: 3, Gesetzte gesamt: 6"));
}

TEST_F(Hauptfensterliste, a_reload_takes_the_keyboard_focus_unless_the_pigeon_dialog_is_open)
{
    QWidget anderes(fenster.get());
    anderes.setFocusPolicy(Qt::StrongFocus);
    anderes.show();

    anderes.setFocus();
    TaubeFormOffen = true;
    fenster->Liste_laden();
    EXPECT_FALSE(fenster->Liste->hasFocus());

    TaubeFormOffen = false;
    fenster->Liste_laden();
    EXPECT_TRUE(fenster->Liste->hasFocus());
}

TEST_F(Hauptfensterliste, an_unknown_view_empties_the_list_and_leaves_the_rest)
{
    Ansicht(QStringLiteral("X"));
    EXPECT_EQ(fenster->Liste->count(), 0);
    EXPECT_EQ(fenster->Frame->title(), QStringLiteral("Reiseplan"));
    EXPECT_EQ(fenster->StatusBar->text(), QStringLiteral("7 Flug(e)"));
}

} // namespace
