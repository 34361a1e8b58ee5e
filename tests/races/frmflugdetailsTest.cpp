#include "frmflugdetails.h"
#include "Abwarten.h"
#include "Datenbank.h"
#include "Dialogfuehrer.h"
#include "Einstellungsschluessel.h"
#include "Globale.h"
#include "Portzuordnung.h"
#include "Programmschnittstelle.h"
#include "PseudoComPorts.h"
#include "Reiseplan.h"
#include "Reiseplantestumgebung.h"
#include "SerielleSchnittstelle.h"
#include "Spezialordner.h"
#include "Testverband.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

const QStringList keineBenennungen(20, QStringLiteral("0"));

// The twenty values of the live section, and of the gold template, in the keys' order
// (VBCheck, VBMax, WPCheck, WPMax, PPCheck, PPMax, MEDCheck, MEDMax, Bronze, Silber, Gold,
// Sportuhr, ACheck, AMax, BCheck, BMax, CCheck, CMax, DCheck, DMax).
const QStringList live{"1", "8", "1", "8", "1", "4", "0", "10", "10", "8",
                       "6", "4", "1", "8", "0", "0", "0", "0",  "0",  "0"};
const QStringList gold{"0", "5", "1", "3", "0", "2", "1", "6", "9", "7",
                       "5", "3", "0", "1", "1", "2", "1", "3", "1", "4"};

// The race schedule of Reiseplantestumgebung and race 4 (autumn race at Bordeaux, silver),
// listed 1 to 4; race 5 has lost its site and is not listed. Ports COM2 and COM5 are present,
// counted through a registered serial control. The live nominations and the gold template are
// stored, no silver template; there is no club-striking unit ("na").
class frmflugdetailsTest : public Reiseplantestumgebung
{
protected:
    void SetUp() override
    {
        Reiseplantestumgebung::SetUp();
        Testverband v(*Datenbank);
        v.Flug(4, bordeaux, QDateTime(QDate(2025, 9, 7), QTime(8, 15)),
               {{"Art", 1}, {"Medaille", 2}});
        v.Flug(5, 999, QDateTime(QDate(2025, 9, 14), QTime(8, 15)));
        ports.Anschließen(2);
        ports.Anschließen(5);
        CommSetzen(&comm);
        ini = Datei(QStringLiteral("Brevolux.ini"));
        ProgrammIni.File(ini);
        Abschnitt(QStringLiteral("Benennungen"), live);
        Abschnitt(QStringLiteral("BenennungenGold"), gold);
        Kommunikation("ClubaCOM=na\r\n");
    }

    static void Abschnitt(const QString& name, const QStringList& werte)
    {
        const QList<Einstellungsschluessel>& schlüssel = Benennungsschluessel();
        for (qsizetype i = 0; i < schlüssel.size(); ++i)
            ProgrammIni.StringValue(name, schlüssel[i].name, werte[i]);
    }

    // The stored [Kommunikation] lines, after the other sections.
    void Kommunikation(const QByteArray& zeilen)
    {
        ProgrammIni.ClearSection(QStringLiteral("Kommunikation"));
        DateiSchreiben(ini, Dateiinhalt(ini) + "[Kommunikation]\r\n" + zeilen);
    }

    QString Wert(const char* schlüssel) const
    {
        return ProgrammIni.StringValue(QStringLiteral("Kommunikation"),
                                       QString::fromLatin1(schlüssel));
    }

    // The twenty values the window shows, in the keys' order.
    static QStringList Benennungswerte(frmflugdetails& d)
    {
        QStringList werte;
        for (const Einstellungsschluessel& s : Benennungsschluessel()) {
            if (const auto* schalter = d.findChild<QCheckBox*>(s.name))
                werte << (schalter->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
            else
                werte << Steuerelement<QLineEdit>(&d, s.name)->text();
        }
        return werte;
    }

    static QStringList Einträge(const QComboBox* liste)
    {
        QStringList texte;
        for (int i = 0; i < liste->count(); ++i)
            texte << liste->itemText(i);
        return texte;
    }

    // Opens the window as the reading command does and runs `schritt` on it; the outcome.
    static bool Abfragen(std::optional<int> vorwahl,
                         const std::function<void(frmflugdetails&)>& schritt)
    {
        Dialogfuehrer führer;
        führer.Erwarten(QStringLiteral("frmflugdetails"), [&](QWidget* w) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(w, Hängegrenze));
            schritt(*static_cast<frmflugdetails*>(w));
        });
        return FlugangabenAbfragen(vorwahl);
    }

    static void Übernehmen(frmflugdetails& d)
    {
        QTest::mouseClick(d.cmduebernehmen, Qt::LeftButton);
    }

    PseudoComPorts ports;
    SerielleSchnittstelle comm;
    QString ini;
};

} // namespace

TEST_F(frmflugdetailsTest, lists_the_races_with_their_medal_classes_and_the_present_ports)
{
    frmflugdetails d;

    EXPECT_EQ(d.windowTitle(), QStringLiteral("Flugangaben"));
    QStringList flüge;
    for (int nummer : {1, 2, 3, 4})
        flüge << Reiseplan::FlugEintragText(Flugwert(nummer, "Nummer"),
                                            nummer % 2 ? "Reims" : "Bordeaux",
                                            Flugwert(nummer, "Auflaß"), Flugwert(nummer, "Art"));
    EXPECT_EQ(Einträge(d.cmbflug), flüge);
    EXPECT_TRUE(flüge[3].startsWith(QStringLiteral("4    Bordeaux            07. Sep  08:15")));
    QList<int> nummern;
    for (int i = 0; i < d.cmbflug->count(); ++i)
        nummern << d.cmbflug->itemData(i).toInt();
    EXPECT_EQ(nummern, QList<int>({1, 2, 3, 4}));
    EXPECT_EQ(d.Medaillen, QList<int>({3, 0, 0, 2})); // race 3's empty class is 0
    EXPECT_EQ(d.cmbflug->currentIndex(), -1);
    EXPECT_EQ(Einträge(d.medaillie),
              QStringList({"Keine", "Bronze", "Silber", "Gold", "Sportuhr"}));

    EXPECT_EQ(Einträge(d.PlovaCom), QStringList({"COM2", "COM5"}));
    EXPECT_EQ(Einträge(d.UnikonCom), QStringList({"COM2", "COM5"}));
    EXPECT_EQ(Einträge(d.TaurisCom), QStringList({"COM2", "COM5", "nicht vorhanden"}));
    EXPECT_EQ(Einträge(d.ClubaCom), QStringList({"COM2", "COM5", "nicht vorhanden"}));
    EXPECT_EQ(d.PlovaCom->itemData(1).toInt(), 5);
    EXPECT_TRUE(d.UnikonCom->isHidden());
    // The live values before a race is chosen.
    EXPECT_EQ(Benennungswerte(d), live);
    EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->letzterText().toStdString();
}

TEST_F(frmflugdetailsTest, the_race_of_the_position_given_is_chosen_and_opens_the_window)
{
    struct Fall
    {
        std::optional<int> vorwahl;
        int flug;       // list position chosen, -1 none
        QString klasse; // medal class shown
    };
    const QList<Fall> fälle{
        {std::nullopt, -1, ""}, {0, 0, "Gold"}, {3, 3, "Silber"}, {4, -1, ""}, {-1, -1, ""}};
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.vorwahl.value_or(-99));
        frmflugdetails d(fall.vorwahl);
        const bool gewählt = fall.flug >= 0;
        EXPECT_EQ(d.cmbflug->currentIndex(), fall.flug);
        EXPECT_EQ(d.medaillie->currentText(), fall.klasse);
        // Until a race is chosen only the race list and "Abbrechen" are usable.
        for (QWidget* immer :
             {static_cast<QWidget*>(d.frmflugwahl), static_cast<QWidget*>(d.cmbflug),
              static_cast<QWidget*>(d.cmdCancel)})
            EXPECT_TRUE(immer->isEnabled()) << immer->objectName().toStdString();
        for (const char* name : {"cmduebernehmen", "frmBenennungen", "medaillie", "VBMax", "Bronze",
                                 "frmSchnittstelle", "PlovaCom", "TimeoutLimit", "chkEchtzeit"})
            EXPECT_EQ(Steuerelement<QWidget>(&d, name)->isEnabled(), gewählt) << name;
    }
}

TEST_F(frmflugdetailsTest, a_race_loads_the_template_of_its_medal_class)
{
    frmflugdetails d;
    struct Fall
    {
        int flug;
        QString klasse;
        QStringList werte;
    };
    // Gold, then the live section for "Keine" and an empty class, a missing silver template as
    // zeros, and gold again.
    const QList<Fall> fälle{{0, "Gold", gold},
                            {1, "Keine", live},
                            {3, "Silber", keineBenennungen},
                            {2, "Keine", live},
                            {0, "Gold", gold}};
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.flug);
        d.cmbflug->setCurrentIndex(fall.flug);
        EXPECT_EQ(d.medaillie->currentText(), fall.klasse);
        EXPECT_EQ(Benennungswerte(d), fall.werte);
    }

    // The class chosen by hand loads its template; what was typed is replaced.
    d.medaillie->setCurrentIndex(0);
    EXPECT_EQ(Benennungswerte(d), live);
    d.medaillie->setCurrentIndex(3);
    EXPECT_EQ(Benennungswerte(d), gold);
    EXPECT_EQ(FlugMedaille, 0); // the window never sets the class under check
}

TEST_F(frmflugdetailsTest, another_race_of_the_class_shown_loads_its_template_again)
{
    frmflugdetails d(1);
    ASSERT_EQ(d.medaillie->currentText(), QStringLiteral("Keine"));
    auto* vbMax = Steuerelement<QLineEdit>(&d, "VBMax");
    vbMax->setText(QStringLiteral("3"));
    Steuerelement<QCheckBox>(&d, "DCheck")->click();

    d.cmbflug->setCurrentIndex(2);

    EXPECT_EQ(Benennungswerte(d), live);
}

TEST_F(frmflugdetailsTest, stored_limits_show_as_their_numbers)
{
    ProgrammIni.StringValue("Benennungen", "VBMax", "07");
    ProgrammIni.StringValue("Benennungen", "WPMax", "");
    ProgrammIni.StringValue("Benennungen", "VBCheck", "2");
    ProgrammIni.StringValue("Benennungen", "Bronze", "x");

    frmflugdetails d(1);

    const QStringList werte = Benennungswerte(d);
    EXPECT_EQ(werte.mid(0, 4), QStringList({"0", "7", "1", "0"}));
    EXPECT_EQ(werte[8], QStringLiteral("0"));
}

// "Übernehmen" writes both sections in their orders and forms; keys already there keep their
// places, the port path of the section stays.
TEST_F(frmflugdetailsTest, take_over_writes_both_sections_and_sets_the_race)
{
    DateiSchreiben(ini,
                   "[Kommunikation]\r\nCOM3Pfad=/dev/ttyUSB0\r\nClubaCOM=na\r\nEchtzeit=True\r\n"
                   "\r\n[BenennungenGold]\r\nVBMax=5\r\n");
    AktFlugnummer = 9;
    hauptfenster.tag = QStringLiteral("7");

    const bool übernommen = Abfragen(1, [](frmflugdetails& d) {
        Steuerelement<QCheckBox>(&d, "MEDCheck")->click();
        auto* medMax = Steuerelement<QLineEdit>(&d, "MEDMax");
        medMax->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(medMax, "12");
        auto* bronze = Steuerelement<QLineEdit>(&d, "Bronze");
        bronze->setFocus(Qt::TabFocusReason);
        QTest::keyClick(bronze, Qt::Key_Backspace);
        d.PlovaCom->setCurrentIndex(1);
        d.chkEchtzeit->click();
        d.CheckMUX->click();
        d.chkRinginfoZuord->click();
        d.TimeoutLimit->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(d.TimeoutLimit, "30");
        Übernehmen(d);
    });

    EXPECT_TRUE(übernommen);
    EXPECT_EQ(AktFlugnummer, 2);
    EXPECT_EQ(hauptfenster.tag, QStringLiteral("7"));
    EXPECT_EQ(Dateiinhalt(ini),
              QByteArray("[Kommunikation]\r\nCOM3Pfad=/dev/ttyUSB0\r\nClubaCOM=na\r\n"
                         "Echtzeit=False\r\nPlovaCOM=5\r\nTaurisCOM=2\r\nKlubabschlag=0\r\n"
                         "Klubabschlag_Funkuhr=0\r\nUnikonCOM=1\r\nPlovaTimeout=30\r\n"
                         "Direktmodus=0\r\nMUX=1\r\nRingKontrolle=0\r\nZuordnenRingInfo=1\r\n"
                         "DataSicom=0\r\n\r\n[BenennungenGold]\r\nVBMax=5\r\n"
                         "[Benennungen]\r\nVBCheck=0\r\nVBMax=0\r\nWPCheck=0\r\nWPMax=0\r\n"
                         "PPCheck=0\r\nPPMax=0\r\nMEDCheck=1\r\nMEDMax=12\r\nBronze=\r\n"
                         "Silber=0\r\nGold=0\r\nSportuhr=0\r\nACheck=0\r\nAMax=0\r\n"
                         "BCheck=0\r\nBMax=0\r\nCCheck=0\r\nCMax=0\r\nDCheck=0\r\nDMax=0\r\n"));
    EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->letzterText().toStdString();
}

// What the window shows of the stored keys and writes back when the clerk changes nothing.
TEST_F(frmflugdetailsTest, stored_settings_are_shown_and_written_back_in_their_forms)
{
    struct Fall
    {
        const char* name;
        QByteArray gespeichert;
        QList<QPair<const char*, QString>> gezeigt; // box and its text
        QList<QPair<const char*, QString>> geschrieben;
    };
    const QList<Fall> fälle{
        {"nothing stored but no club unit",
         "ClubaCOM=na\r\n",
         {{"PlovaCom", "COM2"}, {"TaurisCom", "COM2"}, {"TimeoutLimit", "10"}},
         {{"PlovaCOM", "2"},
          {"TaurisCOM", "2"},
          {"ClubaCOM", "na"},
          {"UnikonCOM", "1"},
          {"PlovaTimeout", "10"},
          {"Klubabschlag", "0"},
          {"Echtzeit", "False"},
          {"ZuordnenRingInfo", "0"}}},
        {"time-out 0 and a real-time switch",
         "ClubaCOM=na\r\nPlovaTimeout=0\r\nEchtzeit=True\r\n",
         {{"TimeoutLimit", "10"}},
         {{"PlovaTimeout", "10"}, {"Echtzeit", "True"}}},
        {"time-out 25, real-time as a number",
         "ClubaCOM=na\r\nPlovaTimeout=25\r\nEchtzeit=1\r\n",
         {{"TimeoutLimit", "25"}},
         {{"PlovaTimeout", "25"}, {"Echtzeit", "False"}}},
        {"ports listed",
         "PlovaCOM=5\r\nTaurisCOM=5\r\nClubaCOM=5\r\nUnikonCOM=2\r\n",
         {{"PlovaCom", "COM5"}, {"TaurisCom", "COM5"}, {"ClubaCom", "COM5"}, {"UnikonCom", "COM5"}},
         {{"PlovaCOM", "5"}, {"TaurisCOM", "5"}, {"ClubaCOM", "5"}, {"UnikonCOM", "2"}}},
        {"ports not listed",
         "ClubaCOM=na\r\nPlovaCOM=3\r\nTaurisCOM=x\r\nUnikonCOM=3\r\n",
         {{"PlovaCom", "COM2"}, {"TaurisCom", "COM2"}, {"UnikonCom", "COM2"}},
         {{"PlovaCOM", "2"}, {"TaurisCOM", "2"}, {"UnikonCOM", "1"}}},
        {"Unikon position 0 and no terminal",
         "ClubaCOM=na\r\nUnikonCOM=0\r\nTaurisCOM=na\r\n",
         {{"UnikonCom", "COM2"}, {"TaurisCom", "nicht vorhanden"}},
         {{"UnikonCOM", "1"}, {"TaurisCOM", "na"}}},
        {"every switch on",
         "ClubaCOM=na\r\nKlubabschlag=1\r\nKlubabschlag_Funkuhr=1\r\nDirektmodus=1\r\nMUX=1\r\n"
         "RingKontrolle=1\r\nZuordnenRingInfo=1\r\nDataSicom=1\r\n",
         {{"ClubaCom", "nicht vorhanden"}},
         {{"Klubabschlag", "1"},
          {"Klubabschlag_Funkuhr", "1"},
          {"Direktmodus", "1"},
          {"MUX", "1"},
          {"RingKontrolle", "1"},
          {"ZuordnenRingInfo", "1"},
          {"DataSicom", "1"}}},
        {"switches with other values",
         "ClubaCOM=na\r\nKlubabschlag=2\r\nDirektmodus=True\r\nZuordnenRingInfo=True\r\n"
         "DataSicom=01\r\n",
         {},
         {{"Klubabschlag", "0"},
          {"Direktmodus", "0"},
          {"ZuordnenRingInfo", "0"},
          {"DataSicom", "0"}}},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        QFile::remove(ini);
        Kommunikation(fall.gespeichert);
        const bool übernommen = Abfragen(0, [&](frmflugdetails& d) {
            for (const auto& [name, text] : fall.gezeigt) {
                if (auto* liste = d.findChild<QComboBox*>(QString::fromLatin1(name)))
                    EXPECT_EQ(liste->currentText(), text) << name;
                else
                    EXPECT_EQ(Steuerelement<QLineEdit>(&d, name)->text(), text) << name;
            }
            Übernehmen(d);
        });
        EXPECT_TRUE(übernommen);
        for (const auto& [schlüssel, text] : fall.geschrieben)
            EXPECT_EQ(Wert(schlüssel), text) << schlüssel;
        EXPECT_TRUE(dialoge->dateiwahlen.isEmpty());
    }
}

TEST_F(frmflugdetailsTest, the_time_out_is_written_as_its_leading_number)
{
    struct Fall
    {
        QString getippt;
        QString geschrieben;
    };
    const QList<Fall> fälle{{"", "0"}, {"7x", "7"}, {"045", "45"}, {"abc", "0"}, {"120", "120"}};
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.getippt.toStdString());
        Kommunikation("ClubaCOM=na\r\nPlovaTimeout=25\r\n");
        EXPECT_TRUE(Abfragen(0, [&](frmflugdetails& d) {
            // Entering the box selects its text, so typing replaces it.
            d.TimeoutLimit->setFocus(Qt::TabFocusReason);
            if (fall.getippt.isEmpty())
                QTest::keyClick(d.TimeoutLimit, Qt::Key_Delete);
            else
                QTest::keyClicks(d.TimeoutLimit, fall.getippt);
            Übernehmen(d);
        }));
        EXPECT_EQ(Wert("PlovaTimeout"), fall.geschrieben);
    }
}

// A time-out beyond the whole-number range stops the take-over before any key is written.
TEST_F(frmflugdetailsTest, a_time_out_beyond_the_range_writes_nothing)
{
    const QByteArray vorher = Dateiinhalt(ini);
    bool offen = false;
    Dialogfuehrer führer;
    führer.Erwarten(QStringLiteral("frmflugdetails"), [&](QWidget* w) {
        auto& d = *static_cast<frmflugdetails*>(w);
        d.TimeoutLimit->setText(QStringLiteral("9e9"));
        Übernehmen(d);
        offen = d.isVisible();
        d.reject();
    });

    EXPECT_FALSE(FlugangabenAbfragen(0));

    EXPECT_TRUE(offen);
    EXPECT_EQ(Dateiinhalt(ini), vorher);
    EXPECT_EQ(AktFlugnummer, 0);
    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_TRUE(dialoge->meldungen[0].text.startsWith(
        QStringLiteral("Fehler 6 ist in der Prozedur 'cmduebernehmen_Click' aufgetreten!")));
}

// Network and virtual ports are pseudo-terminals the system does not list: set by hand in the
// program ini, they are offered all the same; a path that is no terminal is not.
TEST_F(frmflugdetailsTest, offers_the_ports_set_by_hand_that_the_system_does_not_list)
{
    Pseudoterminal netz;
    const QString datei = Datei(QStringLiteral("keinport"));
    QFile(datei).open(QIODevice::WriteOnly);
    Kommunikation("ClubaCOM=na\r\nCOM7Pfad=" + netz.Pfad().toUtf8() +
                  "\r\nCOM9Pfad=" + datei.toUtf8() + "\r\n");
    Portzuordnung::AusProgrammIni();
    Portzuordnung::PortlisteSetzen([] { return QStringList(); });

    frmflugdetails d;
    EXPECT_EQ(Einträge(d.PlovaCom), QStringList({"COM7"}));
    EXPECT_EQ(Einträge(d.TaurisCom), QStringList({"COM7", "nicht vorhanden"}));
}

// A stored port gone from the system (COM2 and COM5 present): its list takes the first port, and
// the note beside it names the port stored, so that the clerk sees the change before
// "Übernehmen" and picks the device's port himself.
TEST_F(frmflugdetailsTest, a_stored_port_that_is_missing_is_named_beside_the_port_taken_instead)
{
    struct Fall
    {
        const char* name;
        QByteArray gespeichert;
        QString plova; // the notes beside the unit's and the terminal's list, "" for none
        QString tauris;
    };
    const QList<Fall> fälle{
        {"the unit's port gone, the terminal on the first port",
         "PlovaCOM=1\r\nTaurisCOM=2\r\nClubaCOM=na\r\n", "PLOVA: COM1 fehlt", ""},
        {"the terminal's port gone", "PlovaCOM=5\r\nTaurisCOM=4\r\nClubaCOM=na\r\n", "",
         "TauRIS: COM4 fehlt"},
        {"both gone", "PlovaCOM=3\r\nTaurisCOM=1\r\nClubaCOM=na\r\n", "PLOVA: COM3 fehlt",
         "TauRIS: COM1 fehlt"},
        {"both present", "PlovaCOM=2\r\nTaurisCOM=5\r\nClubaCOM=na\r\n", "", ""},
        {"no terminal", "PlovaCOM=5\r\nTaurisCOM=na\r\nClubaCOM=na\r\n", "", ""},
    };
    const auto hinweis = [](frmflugdetails& d, const char* name) {
        const auto* label = d.findChild<QLabel*>(QString::fromLatin1(name));
        EXPECT_TRUE(label) << name;
        return label && label->isVisible() ? label->text() : QString();
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        QFile::remove(ini);
        Kommunikation(fall.gespeichert);
        EXPECT_TRUE(Abfragen(0, [&](frmflugdetails& d) {
            EXPECT_EQ(hinweis(d, "PlovaComFehlt"), fall.plova);
            EXPECT_EQ(hinweis(d, "TaurisComFehlt"), fall.tauris);
            EXPECT_EQ(hinweis(d, "ClubaComFehlt"), QString());
            if (!fall.plova.isEmpty()) {
                // The first listed port is preselected; the clerk picks the unit's with the keys.
                EXPECT_EQ(d.PlovaCom->currentText(), QStringLiteral("COM2"));
                d.PlovaCom->setFocus();
                QTest::keyClick(d.PlovaCom, Qt::Key_Down);
                EXPECT_EQ(d.PlovaCom->currentText(), QStringLiteral("COM5"));
            }
            if (!fall.tauris.isEmpty()) {
                EXPECT_EQ(d.TaurisCom->currentText(), QStringLiteral("COM2"));
            }
            Übernehmen(d);
        }));
        if (!fall.plova.isEmpty()) {
            EXPECT_EQ(Wert("PlovaCOM"), QStringLiteral("5"));
        }
        EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->letzterText().toStdString();
    }
}

// Without a serial port in the system (the unit's USB adapter unplugged) every list shows none:
// "Übernehmen" names the ports the read-out would open, each stored one with its device path,
// and stays; the program ini keeps every byte, the ports and the Unikon position included.
TEST_F(frmflugdetailsTest, without_a_port_the_take_over_names_the_ports_missing_and_writes_nothing)
{
    Portzuordnung::ZuordnungSetzen({}); // COM2 and COM5 on their default paths, not listed
    const QString anschließen =
        QStringLiteral("\nSchließen Sie das Gerät an und starten Sie das Auslesen erneut.");
    struct Fall
    {
        const char* name;
        QByteArray gespeichert;
        QString meldung;
    };
    const QList<Fall> fälle{
        {"the unit's and the terminal's port",
         "PlovaCOM=4\r\nTaurisCOM=4\r\nClubaCOM=na\r\nUnikonCOM=1\r\n",
         "Zum Auslesen fehlen diese Schnittstellen:\nPLOVA: COM4 (/dev/ttyS3)\nTauRIS: COM4 "
         "(/dev/ttyS3)" +
             anschließen},
        {"the terminal not polled in direct mode",
         "PlovaCOM=4\r\nTaurisCOM=3\r\nClubaCOM=na\r\nUnikonCOM=1\r\nDirektmodus=1\r\n",
         "Zum Auslesen fehlt diese Schnittstelle:\nPLOVA: COM4 (/dev/ttyS3)" + anschließen},
        {"the club port with club striking",
         "PlovaCOM=2\r\nTaurisCOM=na\r\nClubaCOM=5\r\nKlubabschlag=1\r\n",
         "Zum Auslesen fehlen diese Schnittstellen:\nPLOVA: COM2 (/dev/ttyS1)\nClubabschlag: "
         "COM5 (/dev/ttyS4)" +
             anschließen},
        {"none stored", "TaurisCOM=na\r\nClubaCOM=na\r\nUnikonCOM=1\r\n",
         "Zum Auslesen fehlt diese Schnittstelle:\nPLOVA: keine im System" + anschließen},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        QFile::remove(ini);
        Kommunikation(fall.gespeichert);
        const QByteArray vorher = Dateiinhalt(ini);
        dialoge->meldungen.clear();
        bool offen = false;
        EXPECT_FALSE(Abfragen(0, [&](frmflugdetails& d) {
            EXPECT_EQ(d.PlovaCom->count(), 0);
            EXPECT_EQ(d.UnikonCom->count(), 0);
            EXPECT_EQ(Einträge(d.ClubaCom), QStringList({"nicht vorhanden"}));
            EXPECT_EQ(d.TaurisCom->currentText(), QStringLiteral("nicht vorhanden"));
            Übernehmen(d);
            offen = d.isVisible();
            // The clerk, told, cancels.
            QTest::keyClick(&d, Qt::Key_Escape);
        }));
        EXPECT_TRUE(offen);
        EXPECT_EQ(dialoge->texte(), QStringList{fall.meldung});
        EXPECT_EQ(Dateiinhalt(ini), vorher);
        EXPECT_EQ(AktFlugnummer, 0);
        EXPECT_TRUE(dialoge->dateiwahlen.isEmpty());
    }
}

TEST_F(frmflugdetailsTest, the_club_switch_enables_the_club_port_and_the_radio_clock)
{
    Kommunikation("ClubaCOM=na\r\nKlubabschlag=0\r\n");
    frmflugdetails d(0);
    EXPECT_FALSE(d.ClubaCom->isEnabled());
    EXPECT_TRUE(d.chkCA_FU->isEnabled()); // a chosen race leaves it usable

    d.chkClub->click();
    EXPECT_TRUE(d.ClubaCom->isEnabled());
    EXPECT_TRUE(d.chkCA_FU->isEnabled());
    d.chkClub->click();
    EXPECT_FALSE(d.ClubaCom->isEnabled());
    EXPECT_FALSE(d.chkCA_FU->isEnabled());
    EXPECT_EQ(d.ClubaCom->currentText(), QStringLiteral("nicht vorhanden"));
    EXPECT_TRUE(dialoge->dateiwahlen.isEmpty());
}

// The club program is looked for when a club port is chosen: at load only for a stored port
// that is neither listed nor "na".
TEST_F(frmflugdetailsTest, a_club_port_looks_for_the_club_program)
{
    const QString programm = Datei(QStringLiteral("Club/PLOVAClubabschlag.exe"));
    ASSERT_TRUE(QDir().mkpath(Datei(QStringLiteral("Club"))));
    DateiSchreiben(programm, {});
    DateiSchreiben(Datei(QStringLiteral("Club/Anderes.exe")), {});
    struct Fall
    {
        const char* name;
        QByteArray gespeichert;
        QString datei; // the file dialog's answer
        QString liste; // the club list's choice afterwards
        QString pfad;  // ClubAbsPfad afterwards
    };
    const QList<Fall> fälle{
        {"unlisted port, file chosen", "ClubaCOM=9\r\n", programm, "COM2", programm},
        {"unlisted port, dialog cancelled", "ClubaCOM=9\r\n", "", "nicht vorhanden", ""},
        {"empty port, another file", "ClubaCOM=\r\n", Datei("Club/Anderes.exe"), "nicht vorhanden",
         ""},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        QFile::remove(ini);
        Kommunikation(fall.gespeichert + "Klubabschlag=1\r\n");
        dialoge->dateiwahlen.clear();
        dialoge->dateien.enqueue(fall.datei);

        frmflugdetails d;

        EXPECT_EQ(d.ClubaCom->currentText(), fall.liste);
        EXPECT_EQ(dialoge->dateiwahlen.size(), 1);
        EXPECT_EQ(Wert("ClubAbsPfad"), fall.pfad);
    }

    // Found once, it is not looked for again; a listed port or "na" runs no search at load.
    for (const QByteArray& gespeichert :
         {QByteArray("ClubaCOM=5\r\n"), QByteArray("ClubaCOM=na\r\n")}) {
        QFile::remove(ini);
        Kommunikation(gespeichert + "ClubAbsPfad=" + programm.toUtf8() + "\r\n");
        dialoge->dateiwahlen.clear();
        frmflugdetails d(0);
        d.chkClub->click();
        d.ClubaCom->setCurrentIndex(0);
        EXPECT_TRUE(dialoge->dateiwahlen.isEmpty());
        EXPECT_EQ(d.ClubaCom->currentText(), QStringLiteral("COM2"));
    }
}

// "Abbrechen", Esc and the close box leave the ini as it was, except a club program path found
// meanwhile.
TEST_F(frmflugdetailsTest, cancelling_writes_nothing_but_a_club_program_found)
{
    const QString programm = Datei(QStringLiteral("PLOVAClubabschlag.exe"));
    DateiSchreiben(programm, {});
    struct Fall
    {
        const char* name;
        std::function<void(frmflugdetails&)> schließen;
    };
    const QList<Fall> fälle{
        {"Abbrechen", [](frmflugdetails& d) { QTest::mouseClick(d.cmdCancel, Qt::LeftButton); }},
        {"Esc", [](frmflugdetails& d) { QTest::keyClick(d.cmbflug, Qt::Key_Escape); }},
        {"close box", [](frmflugdetails& d) { d.close(); }},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        QFile::remove(ini);
        Abschnitt(QStringLiteral("Benennungen"), live);
        Kommunikation("ClubaCOM=na\r\nKlubabschlag=0\r\nPlovaTimeout=25\r\n");
        const QByteArray vorher = Dateiinhalt(ini);
        AktFlugnummer = 3;
        dialoge->dateien.enqueue(programm);

        const bool übernommen = Abfragen(std::nullopt, [&](frmflugdetails& d) {
            // The clerk chooses a race by key, edits, finds the club program, then cancels.
            d.cmbflug->setFocus();
            QTest::keyClick(d.cmbflug, Qt::Key_Down);
            EXPECT_EQ(d.cmbflug->currentIndex(), 0);
            auto* vbMax = Steuerelement<QLineEdit>(&d, "VBMax");
            vbMax->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(vbMax, "3");
            d.chkClub->click();
            d.ClubaCom->setCurrentIndex(1);
            d.TimeoutLimit->clear();
            fall.schließen(d);
        });

        EXPECT_FALSE(übernommen);
        EXPECT_EQ(AktFlugnummer, 0);
        EXPECT_EQ(Dateiinhalt(ini), vorher + "ClubAbsPfad=" + programm.toUtf8() + "\r\n");
    }
}

TEST_F(frmflugdetailsTest, limit_boxes_take_two_digits_and_select_their_text_on_entry)
{
    frmflugdetails d(0);
    ASSERT_TRUE(AktivZeigen(&d));
    for (const char* name : {"VBMax", "DMax", "Sportuhr"}) {
        SCOPED_TRACE(name);
        auto* feld = Steuerelement<QLineEdit>(&d, name);
        feld->setText(QStringLiteral("4"));
        d.cmbflug->setFocus(Qt::TabFocusReason);
        feld->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(feld->selectedText(), QStringLiteral("4"));
        QTest::keyClicks(feld, "1a57");
        EXPECT_EQ(feld->text(), QStringLiteral("15"));
    }
    // The time-out box takes any three characters.
    d.TimeoutLimit->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(d.TimeoutLimit, "1a57");
    EXPECT_EQ(d.TimeoutLimit->text(), QStringLiteral("1a5"));
}

TEST_F(frmflugdetailsTest, a_load_failure_is_reported_and_the_races_still_listed)
{
    CommSetzen(nullptr);

    frmflugdetails d;

    EXPECT_EQ(d.cmbflug->count(), 4);
    EXPECT_EQ(Benennungswerte(d), live);
    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_TRUE(dialoge->meldungen[0].text.startsWith(
        QStringLiteral("Fehler 91 ist in der Prozedur 'Form_Load' aufgetreten!")));
}
