/*
 * Checks how the communication settings are read from and written to the [Kommunikation] section
 * of the program's ini file, how port numbers and port texts are converted, and how the club
 * program is searched for. Most tests write the ini file as raw bytes, call one function and
 * compare the values read or the bytes left in the file. The search test also prepares program
 * files and answers for the file dialog, then looks at the stored path and the dialogs opened.
 */
#include "Kommunikationseinstellungen.h"
#include "Globale.h"
#include "Spezialordner.h"
#include "Testumgebung.h"

#include <QDir>

namespace {

using namespace Kommunikation;

class Kommunikationseinstellungen : public Testumgebung
{
protected:
    void SetUp() override
    {
        Testumgebung::SetUp();
        ini = Datei(QStringLiteral("Brevolux.ini"));
        // ProgrammIni is shared with the code under test. From here on, reading, writing and the
        // search all work on this test's own file.
        ProgrammIni.File(ini);
    }

    // An empty file at `pfad` (folders made as needed).
    void Anlegen(const QString& pfad)
    {
        // A failed ASSERT leaves just this helper, not the test that called it.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(pfad).path()));
        DateiSchreiben(pfad, {});
    }

    QString ClubPfad() const { return ProgrammIni.StringValue("Kommunikation", ClubAbsPfad); }

    QString ini;
};

// What Lesen makes of the stored texts; `Werte` compared field by field.
TEST_F(Kommunikationseinstellungen, read_each_key_by_its_rule)
{
    struct Fall
    {
        const char* name;
        QByteArray abschnitt; // lines of [Kommunikation]
        Werte erwartet;
    };
    Werte alleAn;
    alleAn.plovaCOM = 3;
    alleAn.taurisCOM = "na";
    alleAn.clubaCOM = "4";
    alleAn.unikonCOM = 2;
    alleAn.plovaTimeout = 25;
    alleAn.klubabschlag = alleAn.klubabschlagFunkuhr = alleAn.direktmodus = alleAn.mux =
        alleAn.ringKontrolle = alleAn.zuordnenRingInfo = alleAn.dataSicom = alleAn.echtzeit = true;
    // PlovaCOM=99999999999 does not fit a 32-bit number and reads as 0, while the Tauris and Cluba
    // ports keep whatever text is stored, even an empty one. The other fields stay at their
    // defaults although most of their keys hold a value.
    Werte fremd; // values no dialog writes
    fremd.plovaCOM = 0;
    fremd.taurisCOM = "x";
    fremd.clubaCOM = "";
    // Keys are found whatever their case, so ClubaCom and ClubaCOM both serve. ZuordnenRingInfo=01
    // stays off because it is compared as text; read as a number it would be 1.
    const QList<Fall> fälle{
        {"no section", "", Werte{}},
        {"everything on",
         "PlovaCOM=3\r\nTaurisCOM=na\r\nClubaCom=4\r\nUnikonCOM=2\r\nKlubabschlag=1\r\n"
         "Klubabschlag_Funkuhr=1\r\nPlovaTimeout=25\r\nDirektmodus=1\r\nMUX=1\r\n"
         "RingKontrolle=1\r\nZuordnenRingInfo=1\r\nDataSicom=1\r\nEchtzeit=True\r\n",
         alleAn},
        // switches read as numbers are on only at 1; the text switches only at "1" and "True"
        {"other values",
         "PlovaCOM=99999999999\r\nTaurisCOM=x\r\nClubaCOM=\r\nKlubabschlag=2\r\n"
         "Klubabschlag_Funkuhr=-1\r\nPlovaTimeout=abc\r\nDirektmodus=2\r\nMUX=True\r\n"
         "ZuordnenRingInfo=01\r\nDataSicom=True\r\nEchtzeit=true\r\n",
         fremd},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // The PlovaCOM=9 in the other section is a decoy that would show if the section were
        // ignored. The header [Kommunikation] is written for each case, so the first case reads an
        // empty section.
        DateiSchreiben(ini, "[Brevolux]\r\nPlovaCOM=9\r\n[Kommunikation]\r\n" + fall.abschnitt);
        const Werte w = Lesen();
        const Werte& e = fall.erwartet;
        EXPECT_EQ(w.plovaCOM, e.plovaCOM);
        EXPECT_EQ(w.taurisCOM, e.taurisCOM);
        EXPECT_EQ(w.clubaCOM, e.clubaCOM);
        EXPECT_EQ(w.unikonCOM, e.unikonCOM);
        EXPECT_EQ(w.plovaTimeout, e.plovaTimeout);
        EXPECT_EQ(w.klubabschlag, e.klubabschlag);
        EXPECT_EQ(w.klubabschlagFunkuhr, e.klubabschlagFunkuhr);
        EXPECT_EQ(w.direktmodus, e.direktmodus);
        EXPECT_EQ(w.mux, e.mux);
        EXPECT_EQ(w.ringKontrolle, e.ringKontrolle);
        EXPECT_EQ(w.zuordnenRingInfo, e.zuordnenRingInfo);
        EXPECT_EQ(w.dataSicom, e.dataSicom);
        EXPECT_EQ(w.echtzeit, e.echtzeit);
    }
}

TEST_F(Kommunikationseinstellungen, write_the_keys_named_in_order_and_leave_the_port_paths)
{
    // The file starts with a port path that Schreiben is not asked for, a key in another spelling
    // and a second section, all of which have to survive.
    DateiSchreiben(ini, "[Kommunikation]\r\nCOM3Pfad=/dev/ttyUSB0\r\nEchtzeit=True\r\n"
                        "ClubaCom=7\r\n\r\n[Benennungen]\r\nVBCheck=1\r\n");
    Werte w;
    w.plovaCOM = 3;
    w.taurisCOM = Porttext(std::nullopt);
    w.clubaCOM = Porttext(2);
    w.unikonCOM = 0;
    w.klubabschlag = true;
    w.plovaTimeout = 120;
    w.ringKontrolle = true;

    // The list decides which keys are written and in what order, not the fields set in w. Fields
    // left alone go out with their defaults, such as MUX=0. Echtzeit is written as True or False,
    // the other switches as 1 or 0.
    Schreiben(w, {Schlüssel::PlovaCOM, Schlüssel::TaurisCOM, Schlüssel::ClubaCOM,
                  Schlüssel::Klubabschlag, Schlüssel::Klubabschlag_Funkuhr, Schlüssel::UnikonCOM,
                  Schlüssel::PlovaTimeout, Schlüssel::Direktmodus, Schlüssel::MUX,
                  Schlüssel::RingKontrolle, Schlüssel::ZuordnenRingInfo, Schlüssel::DataSicom,
                  Schlüssel::Echtzeit});

    // An existing key keeps its place and spelling; new ones follow in the order written.
    EXPECT_EQ(Dateiinhalt(ini), QByteArray("[Kommunikation]\r\nCOM3Pfad=/dev/ttyUSB0\r\n"
                                           "Echtzeit=False\r\nClubaCom=2\r\nPlovaCOM=3\r\n"
                                           "TaurisCOM=na\r\nKlubabschlag=1\r\n"
                                           "Klubabschlag_Funkuhr=0\r\nUnikonCOM=0\r\n"
                                           "PlovaTimeout=120\r\nDirektmodus=0\r\nMUX=0\r\n"
                                           "RingKontrolle=1\r\nZuordnenRingInfo=0\r\n"
                                           "DataSicom=0\r\n\r\n[Benennungen]\r\nVBCheck=1\r\n"));
}

TEST_F(Kommunikationseinstellungen, a_plova_port_without_value_is_not_written)
{
    DateiSchreiben(ini, "[Kommunikation]\r\nPlovaCOM=4\r\n");
    Werte w;
    // Although PlovaCOM is in the list, a port without a value is skipped and the old 4 stays. The
    // Tauris port differs: Porttext turns a missing number into "na", which is written.
    w.plovaCOM = std::nullopt;
    w.echtzeit = true;

    Schreiben(w, {Schlüssel::PlovaCOM, Schlüssel::Echtzeit});

    EXPECT_EQ(Dateiinhalt(ini), QByteArray("[Kommunikation]\r\nPlovaCOM=4\r\nEchtzeit=True\r\n"));
}

TEST_F(Kommunikationseinstellungen, the_tv_view_is_on_at_the_number_1_and_written_as_1_or_0)
{
    // The value is read as a number, so blanks around the 1 do no harm, while "True" and a number
    // too large for 32 bits leave the view off.
    const struct
    {
        const char* zeile; // of [Kommunikation]
        bool an;
    } fälle[] = {
        {"", false},
        {"TVAnsicht=1", true},
        {"TVAnsicht=0", false},
        {"TVAnsicht=2", false},
        {"tvansicht= 1 ", true},
        {"TVAnsicht=True", false},
        {"TVAnsicht=99999999999", false},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.zeile);
        DateiSchreiben(ini, QByteArray("[Kommunikation]\r\n") + fall.zeile + "\r\n");
        EXPECT_EQ(TVAnsichtLesen(), fall.an);
    }
    // True comes first, so the second pass has to replace a stored 1 with 0.
    for (bool dunkel : {true, false}) {
        TVAnsichtSchreiben(dunkel);
        EXPECT_EQ(ProgrammIni.StringValue("Kommunikation", TVAnsicht),
                  QString::fromLatin1(dunkel ? "1" : "0"));
    }
}

TEST_F(Kommunikationseinstellungen, one_key_reads_as_a_number_and_unreadable_numbers_as_0)
{
    // The number comes back as stored, 2 and -1 included, whereas Lesen turns the same key into a
    // switch that is on at 1 alone.
    const struct
    {
        const char* zeile; // of [Kommunikation]
        qint32 zahl;
    } fälle[] = {
        {"", 0},
        {"Direktmodus=1", 1},
        {"direktmodus= 2 ", 2},
        {"Direktmodus=-1", -1},
        {"Direktmodus=True", 0},
        {"Direktmodus=99999999999", 0},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.zeile);
        DateiSchreiben(ini, QByteArray("[Kommunikation]\r\n") + fall.zeile + "\r\n");
        EXPECT_EQ(ZahlLesen(Schlüssel::Direktmodus), fall.zahl);
    }
}

TEST(Kommunikationsports, port_texts_and_numbers)
{
    struct Fall
    {
        QString text;
        std::optional<int> nummer;
    };
    // Blanks around the number are ignored, but the whole text has to be a number: "3x" gives no
    // port rather than 3. Any text that is no number gives none, so "na" needs no special spelling
    // here.
    const QList<Fall> fälle{{"3", 3},           {" 12 ", 12},         {"na", std::nullopt},
                            {"", std::nullopt}, {"3x", std::nullopt}, {"NA", std::nullopt}};
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.text.toStdString());
        EXPECT_EQ(Portnummer(fall.text), fall.nummer);
    }
    EXPECT_EQ(Porttext(5), QStringLiteral("5"));
    EXPECT_EQ(Porttext(std::nullopt), QStringLiteral("na"));
}

// The search in its order: the stored path, the default location, the file dialog.
TEST_F(Kommunikationseinstellungen, club_program_search_takes_the_first_place_that_holds_it)
{
    const QString programme = Datei("Programme");
    const QString vorgabe = programme + "/PLOVA CLUB-Abschlag/PLOVAClubabschlag.exe";
    const QString gespeichert = Datei("alt/PLOVAClubabschlag.exe");
    const QString gewählt = Datei("neu/PLOVAClubabschlag.exe");
    const QString anderes = Datei("neu/Clubabschlag.exe");
    // These two files are made once and last for all cases, since the loop clears just the "alt"
    // and "Programme" folders.
    Anlegen(gewählt);
    Anlegen(anderes);
    struct Fall
    {
        const char* name;
        bool gespeichertDa;
        bool ordnerGesetzt;
        QString vorgabeDatei;         // "" = none in the default folder
        // Three states matter: no value means the dialog must stay closed, an empty text means it
        // was cancelled, and a path is the file chosen.
        std::optional<QString> datei; // the file dialog's answer; nothing: it does not open
        bool gefunden;
        QString pfad; // ClubAbsPfad afterwards
    };
    // Differs from the default path only in the case of the file name. The search has to find it
    // all the same and store the name as it is on disk.
    const QString vorgabeKlein = programme + "/PLOVA CLUB-Abschlag/plovaclubabschlag.exe";
    const QList<Fall> fälle{
        {"stored path exists", true, true, vorgabe, std::nullopt, true, gespeichert},
        {"default location", false, true, vorgabe, std::nullopt, true, vorgabe},
        {"default location, name in other case", false, true, vorgabeKlein, std::nullopt, true,
         vorgabeKlein},
        {"no folder set: the dialog", false, false, vorgabe, gewählt, true, gewählt},
        {"nothing in the folder: the dialog", false, true, "", gewählt, true, gewählt},
        {"dialog cancelled", false, true, "", QString(), false, gespeichert},
        {"another program chosen", false, true, "", anderes, false, gespeichert},
        {"chosen file gone", false, true, "", Datei("weg/PLOVAClubabschlag.exe"), false,
         gespeichert},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // Both folders are emptied before each case, so a program file from the case before cannot
        // be found by mistake.
        QDir(Datei("alt")).removeRecursively();
        QDir(programme).removeRecursively();
        if (fall.gespeichertDa)
            Anlegen(gespeichert);
        if (!fall.vorgabeDatei.isEmpty())
            Anlegen(fall.vorgabeDatei);
        // The search takes its default folder from this entry, which lets the test put it among
        // its own files.
        ProgrammIni.StringValue(SpezialordnerAbschnitt, "42", fall.ordnerGesetzt ? programme : "");
        // Set anew for each case, because a successful search replaces the stored path. Without
        // this, the failing cases could not show that the old path is kept.
        ProgrammIni.StringValue("Kommunikation", ClubAbsPfad, gespeichert);
        dialoge->dateiwahlen.clear();
        // An answer is queued only where the dialog is expected, so none is left over for the next
        // case.
        if (fall.datei)
            dialoge->dateien.enqueue(*fall.datei);

        EXPECT_EQ(ClubprogrammSuchen(), fall.gefunden);

        // After a failed search the old path is still stored, even though its file is gone.
        EXPECT_EQ(ClubPfad(), fall.pfad);
        // Must be ASSERT: with an empty list, the access to element 0 below would be out of range.
        ASSERT_EQ(dialoge->dateiwahlen.size(), fall.datei ? 1 : 0);
        if (fall.datei) {
            const Dateiwahl& wahl = dialoge->dateiwahlen[0];
            EXPECT_FALSE(wahl.speichern);
            EXPECT_EQ(wahl.titel, QStringLiteral("PLOVAClubabschlag"));
            // The filter offers the one file name, yet the answer can still be another program,
            // which the search has to refuse.
            EXPECT_EQ(wahl.filter, QStringLiteral("PLOVAClubabschlag (PLOVAClubabschlag.exe)"));
            EXPECT_EQ(wahl.dateiname, QString());
        }
    }
}

} // namespace
