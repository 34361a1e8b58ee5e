#include "Datenbank.h"
#include "Datumzeitfeld.h"
#include "Dialogfuehrer.h"
#include "FRMMAIN.h"
#include "Globale.h"
#include "Listeninhalt.h"
#include "Testverein.h"
#include "frmFT.h"
#include "frmSuchen.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

// The pigeon flight-data dialog opened from the main window: the edit of view "FT" and
// adding a pigeon to a race.

namespace {

class Taubenflugbefehle : public Fenstertest
{
protected:
    void SetUp() override
    {
        Fenstertest::SetUp();
        // Müller's clock set 1 in race 1 (released 03.05.2026 07:30), room for more pigeons.
        Testverband(*Datenbank)
            .Einfügen(QStringLiteral("Uhren"),
                      {{"Flugnummer", 1}, {"ZüchterID", müller}, {"Uhrnummer", 1}});
        Datenbank->Ausführen(
            QStringLiteral("UPDATE Züchterflugdaten SET TGesetzt=10 WHERE ZüchterID=?"), {müller});
        AktFlugnummer = 1;
        AktZüchterID = müller;
        Ansicht(QStringLiteral("FT"));
    }

    QVariant Wert(qint32 taube, const QString& feld) const
    {
        return Datenbank->Einzelwert(
            QStringLiteral("SELECT %1 FROM Taubenflugdaten WHERE Flugnummer=1 AND TaubenID=?")
                .arg(feld),
            {taube});
    }

    // A new pigeon of Müller, picked in the pick dialog when it is added to the race.
    qint32 NeueTaubeWählen()
    {
        const qint32 taube =
            Testverband(*Datenbank).Taube(müller, QStringLiteral("D"), 26, 6013, 777);
        führer.Erwarten(QStringLiteral("frmSuchen"), [](QWidget* w) {
            auto* suchen = static_cast<frmSuchen*>(w);
            QTest::keyClicks(suchen->SuchText, "777");
            suchen->cmdOK->click();
        });
        return taube;
    }

    Dialogfuehrer führer;
};

} // namespace

TEST_F(Taubenflugbefehle, the_edit_of_view_FT_opens_the_current_pigeon_and_reloads_after_a_save)
{
    fenster->Liste->setCurrentRow(IDs(fenster->Liste).indexOf(taubeD123));
    ASSERT_EQ(AktuellerSchlüssel(), taubeD123);
    ASSERT_TRUE(fenster->Cmd[1]->isEnabled());
    QString geladen;
    führer.Erwarten(QStringLiteral("frmFT"), [&](QWidget* w) {
        auto* d = static_cast<frmFT*>(w);
        geladen = d->Uhrnummer->text() + u'|' + d->KonstTag->text() + u'|' + d->Zeit->text();
        d->KonstTag->setText(QStringLiteral("2"));
        d->Zeit->setText(QStringLiteral("06:10:00"));
        d->cmdOK->click();
    });

    QTest::keyClick(fenster->Liste, Qt::Key_Return);

    EXPECT_EQ(führer.offeneSchritte(), 0);
    EXPECT_EQ(geladen, QStringLiteral("1|1|11:45:07"));
    EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->letzterText().toStdString();
    EXPECT_EQ(Wert(taubeD123, "Ankunft || ''").toString(), QStringLiteral("2026-05-04 06:10:00"));
    // Reloaded: the line shows the new arrival (the list is ordered by it) and is selected.
    EXPECT_EQ(AktuellerSchlüssel(), taubeD123);
    EXPECT_TRUE(fenster->Liste->currentItem()->text().contains(QStringLiteral(" 04.05 06:10:00 ")))
        << fenster->Liste->currentItem()->text().toStdString();
}

TEST_F(Taubenflugbefehle, a_pigeon_just_added_keeps_its_row_when_the_dialog_is_left_with_esc)
{
    const qint32 taube = NeueTaubeWählen();
    QString tagBeimÖffnen = QStringLiteral("?");
    QString vorgaben;
    führer.Erwarten(QStringLiteral("frmFT"), [&](QWidget* w) {
        auto* d = static_cast<frmFT*>(w);
        tagBeimÖffnen = fenster->Tag();
        vorgaben = d->Uhrnummer->text() + u'|' + d->KonstTag->text() + u'|' + d->Zeit->text();
        QTest::keyClick(d->Uhrnummer, Qt::Key_Escape);
    });

    fenster->Cmd[0]->click();

    EXPECT_EQ(führer.offeneSchritte(), 0);
    EXPECT_EQ(führer.gesehen, QStringList({"frmSuchen", "frmFT"}));
    EXPECT_EQ(tagBeimÖffnen, QString()); // emptied by the load
    EXPECT_EQ(vorgaben, QStringLiteral("1|9|23:00:00"));
    EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->letzterText().toStdString();
    // The row stays as it was inserted: nothing written.
    EXPECT_EQ(Wert(taube, "Count(*)").toInt(), 1);
    EXPECT_TRUE(Wert(taube, "Ankunft").isNull());
    EXPECT_EQ(Wert(taube, "Uhrnummer").toInt(), 0);
    EXPECT_EQ(AktuellerSchlüssel(), taube);
    EXPECT_EQ(fenster->Liste->count(), 4);
}

TEST_F(Taubenflugbefehle, a_pigeon_just_added_is_saved_with_the_presets_by_the_keypad_plus)
{
    const qint32 taube = NeueTaubeWählen();
    führer.Erwarten(QStringLiteral("frmFT"), [](QWidget* w) {
        auto* d = static_cast<frmFT*>(w);
        d->WP->setChecked(true);
        QTest::keyClick(d->WP, Qt::Key_Plus, Qt::KeypadModifier);
    });

    fenster->Cmd[0]->click();

    EXPECT_EQ(führer.offeneSchritte(), 0);
    EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->letzterText().toStdString();
    // The ninth day from the release date at 23:00:00; the association has no neutral window.
    EXPECT_EQ(Wert(taube, "Ankunft || ''").toString(), QStringLiteral("2026-05-11 23:00:00"));
    EXPECT_EQ(Wert(taube, "Uhrnummer").toInt(), 1);
    EXPECT_EQ(Wert(taube, "Benennungen").toInt(), 2);
    EXPECT_EQ(AktuellerSchlüssel(), taube);
}
