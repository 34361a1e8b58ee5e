// The limits the settings dialogs store are the ones the limit check enforces.

#include "Auswertungsumgebung.h"
#include "BenennungenPruefen.h"
#include "Datenbank.h"
#include "Dialogfuehrer.h"
#include "Eingabehilfen.h"
#include "Globale.h"
#include "frmBenannte.h"
#include "frmGeld.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class Grenzdurchgang : public Auswertungsumgebung
{
protected:
    void SetUp() override
    {
        Auswertungsumgebung::SetUp();
        ProgrammIni.File(Datei(QStringLiteral("Brevolux.ini")));
        AktFlugnummer = 1;
        FlugMedaille = 0;
    }
};

TEST_F(Grenzdurchgang, limits_and_series_sizes_set_in_the_dialogs_are_enforced_by_the_check)
{
    // Three pigeons with VB and medal nominations, all in series A 1 of game 2; two in its
    // series B 1.
    const qint32 anton = Züchter(1, 1, QStringLiteral("Anton"), 300000);
    Testverband v(*Datenbank);
    for (int i = 1; i <= 3; ++i) {
        const qint32 taube = v.Taube(anton, QStringLiteral("D"), 24, 6013, i);
        v.TaubeImFlug(1, anton, taube,
                      {{"Benennungen", 1 | 128}, {"SerieA2", 1}, {"SerieB2", i <= 2 ? 1 : 0}});
    }

    Dialogfuehrer führer;
    führer.Erwarten(QStringLiteral("frmBenannte"), [](QWidget* w) {
        auto* d = static_cast<frmBenannte*>(w);
        Ankreuzen(d->Check[0]);
        Tippen(d->Max[0], "2"); // VB: two of three
        Ankreuzen(d->Check[3]);
        Tippen(d->Max[3], "5"); // MED for races without a medal class
        Tippen(d->Medaillenklassen[1], "2");
        d->medaillie->setFocus();
        QTest::keyClick(d->medaillie, Qt::Key_Down);
        QTest::keyClick(d->medaillie, Qt::Key_Down); // "Silber"
        d->cmdok->click();
    });
    BenennungsparameterBearbeiten();
    führer.Erwarten(QStringLiteral("frmGeld"), [](QWidget* w) {
        auto* d = static_cast<frmGeld*>(w);
        QTest::keyClick(d->Klasse[0], Qt::Key_2, Qt::AltModifier);
        Ankreuzen(d->SerienCheck);
        Tippen(d->Taubenanzahl[0], "2");
        Tippen(d->Taubenanzahl[1], "2");
        d->cmdok->click();
    });
    GeldspielsätzeBearbeiten();
    ASSERT_EQ(führer.offeneSchritte(), 0);
    ASSERT_EQ(FlugMedaille, 2);

    dialoge->Antworten({vbYes, vbYes, vbYes});
    BenennungenPruefen(*Datenbank, anton);

    QStringList fragen;
    for (const auto& m : dialoge->meldungen)
        fragen << m.text.split(QLatin1Char('\n')).value(1);
    EXPECT_EQ(fragen, QStringList({"sind zuviele (3) Benannten im Verbandsmeisterschaft-Feld!",
                                   "sind zuviele (3) Benannten im Medaillen-Feld!",
                                   "sind zuviele (3) Tauben in der SerieA '01' !"}));
    // Series B holds two pigeons, as many as its size allows.
    EXPECT_EQ(Abfrage(QStringLiteral("SELECT Benennungen, SerieA2, SerieB2 FROM Taubenflugdaten "
                                     "WHERE ZüchterID=? ORDER BY TaubenID"),
                      {anton}),
              QStringList({"0|0|1", "0|0|1", "0|0|0"}));
}

} // namespace
