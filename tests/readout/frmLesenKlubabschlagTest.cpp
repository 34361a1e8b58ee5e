#include "Abwarten.h"
#include "Clubabschlagzeuge.h"
#include "Datenbank.h"
#include "Datenbankhilfen.h"
#include "Dialogfuehrer.h"
#include "Globale.h"
#include "Hakendienst.h"
#include "Lesetestumgebung.h"
#include "Zeitdienst.h"
#include "frmLesen.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

// A dump of the club-striking program for the fancier number given (ten digits).
QByteArray Dump(const QByteArray& nummer, const QList<QByteArray>& sätze,
                const QList<QByteArray>& einträge)
{
    QByteArray flug = "3";
    for (qsizetype i = 0; i < sätze.size(); ++i)
        flug += (i ? "\t" : "") + sätze[i];
    QByteArray zuordnung = "4";
    for (const QByteArray& eintrag : einträge)
        zuordnung += eintrag + '\t';
    return "0" + QByteArray(10, 'K') + nummer +
           "00A1B2C3\r\n1Name\r\n"
           "2170520241200001805202406000018052024063000\r\n" +
           flug + "\r\n" + zuordnung;
}

class Klubabschlagsitzung : public Lesetestumgebung
{
protected:
    static constexpr int KlubPort = 4;

    void SetUp() override
    {
        Lesetestumgebung::SetUp();
        // In this test's own folder: its processes are the only ones the program looks for.
        zeugeHalter = std::make_unique<Clubabschlagzeuge>(
            Datei(QStringLiteral("PLOVA CLUB-Abschlag/PLOVAClubabschlag.exe")));
        ASSERT_TRUE(zeuge().Angelegt());
        zeuge().FremdesEnde = FremdesEndeSchließt(fenster);
        haken = std::make_shared<Hakendienst>();
        dialoge = haken;
        DialogdienstSetzen(haken);
        Zeitdienst::JetztSetzen(QDateTime(QDate(2024, 5, 18), QTime(18, 0, 0)));
        Einstellen("Klubabschlag", QStringLiteral("1"));
        Einstellen("ClubAbsPfad", zeuge().Pfad());
        Einstellen("ClubaCOM", QString::number(KlubPort));
        Einstellen("PlovaTimeout", QStringLiteral("2"));
        ports.Anschließen(KlubPort);
        ASSERT_TRUE(QDir().mkpath(Datei(QStringLiteral("Clubabschlag/org"))));
        // The association the program is started with.
        Datenbank->Ausführen(QStringLiteral("DELETE FROM RV"));
        verband->Einfügen(QStringLiteral("RV"), {{QStringLiteral("KVNr"), 123},
                                                 {QStringLiteral("RVNr"), 4},
                                                 {QStringLiteral("Name"), "RV Test"}});
        const qint32 ort = verband->Ort(QStringLiteral("Hannover"), 5200000, 9700000);
        verband->Flug(1, ort, QDateTime(QDate(2024, 5, 18), QTime(7, 0, 0)));
        verband->Taube(züchter, "D", 24, 123, 1, {{"ERing", "00000001FF"}});
        verband->Taube(züchter, "D", 24, 123, 2, {{"ERing", "00000002FF"}});
        bussard = verband->Züchter(5, 8, QStringLiteral("Bussard"), {{"KV", 123}, {"RV", 4}});
        verband->Taube(bussard, "D", 24, 123, 3, {{"ERing", "00000003FF"}});
    }
    void TearDown() override
    {
        KlubabschlagModus = false;
        zeugeHalter.reset();
        Lesetestumgebung::TearDown();
    }

    // A dump source file, dropped by the stand-in into "org" with the time given.
    void Ablegen(const QString& name, const QByteArray& bytes, const QDateTime& geändert)
    {
        const QString quelle = Datei(QStringLiteral("quelle_") + name);
        QFile datei(quelle);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write(bytes);
        datei.close();
        zeuge().DateiAblegen(QStringLiteral("org/") + name, quelle, geändert);
    }

    Clubabschlagzeuge& zeuge() { return *zeugeHalter; }
    std::unique_ptr<Clubabschlagzeuge> zeugeHalter;
    std::shared_ptr<Hakendienst> haken;
    qint32 bussard = 0;
    frmLesen fenster;
    Dialogfuehrer führer{60000};
};

} // namespace

TEST_F(Klubabschlagsitzung, dumps_and_a_handed_over_unit_are_read_and_taken_over_into_the_race)
{
    // Named against their order: the oldest is taken first.
    const QDateTime zeit(QDate(2024, 5, 18), QTime(17, 0, 0));
    Ablegen(QStringLiteral("3.txt"),
            Dump("1230405007",
                 {Flugsatz("00000001", "101010", "18", '!', "0001"),
                  Flugsatz("00000002", "000000", "00", '*', "0001")},
                 {"00000001D0123240001W", "00000002D0123240002M"}),
            zeit);
    Ablegen(QStringLiteral("2.txt"),
            Dump("1230405009", {Flugsatz("00000009", "101010", "18", '!', "0001")}, {}),
            zeit.addSecs(1));
    Ablegen(QStringLiteral("1.txt"),
            Dump("1230405008", {Flugsatz("00000003", "102020", "18", '!', "0001")},
                 {"00000003D0123240003W"}),
            zeit.addSecs(2));

    // Adler's unit, handed over once the dumps are in: pigeon 2 clocked since.
    Bediengerätsimulator einheit(ports.Anschließen(KlubPort).Master());
    Bediengerätsimulator::Daten daten;
    daten.züchternummer = "01230405007";
    daten.uhrenzeiten = "17052024120000"
                        "18052024060000"
                        "18052024063000";
    daten.flugdaten = {Flugsatz("00000001", "101010", "18", '!', "0001"),
                       Flugsatz("00000002", "111111", "18", '!', "0001")};
    daten.rufabstandMs = 50;
    einheit.DatenSetzen(daten);
    einheit.Starten();
    einheit.Einstecken();

    QStringList zähler;
    const auto zählerstand = [this] {
        return fenster.GesamtZüchter->text() + u'|' + fenster.TaubenGesetzt->text() + u'|' +
               fenster.TaubenKonstatiert->text();
    };
    // Once the counters show both dumps (they enable "&Übernehmen"), the unit is handed over.
    const Ereigniswache übergabe(
        {fenster.cmdSpeichern}, {QEvent::EnabledChange},
        [this] {
            return fenster.cmdSpeichern->isEnabled() &&
                   fenster.GesamtZüchter->text() == QStringLiteral("2");
        },
        [&] {
            zähler << zählerstand();
            zeuge().AltesBgAblegen();
        });
    // The clerk takes over once the handed-over unit has been read.
    haken->nach = [&](const QString& text) {
        if (!text.startsWith(QStringLiteral("Gerät von ")))
            return;
        zähler << zählerstand();
        QTimer::singleShot(0, &fenster,
                           [this] { QTest::mouseClick(fenster.cmdSpeichern, Qt::LeftButton); });
    };
    // The window shows again after each box and the connection dialog comes and goes with the
    // unit, as the machine's load has it; race 1 is picked for the read-out's site.
    QStringList beschriftungen;
    führer.Dulden(QStringLiteral("frmLesen"));
    führer.Dulden(QStringLiteral("frmWaitForBG"));
    führer.Erwarten(QStringLiteral("frmLesen"), [](QWidget*) {});
    führer.Erwarten(QStringLiteral("frmOrtFlug"), [&](QWidget* picker) {
        beschriftungen << Steuerelement<QLabel>(picker, "Ort")->text();
        auto* liste = Steuerelement<QListWidget>(picker, "Reiseplan");
        for (int i = 0; i < liste->count(); ++i)
            if (liste->item(i)->data(Qt::UserRole).toInt() == 1)
                liste->setCurrentRow(i);
        QTest::mouseClick(Steuerelement<QPushButton>(picker, "cmdOK"), Qt::LeftButton);
    });
    const QString protokoll = Datei(QStringLiteral("P1805.log"));
    dialoge->dateien.enqueue(protokoll);
    // The take-over's log shown and the window enabled again: the clerk closes it.
    const Ereigniswache schließen(
        {&fenster, fenster.Protokoll}, {QEvent::EnabledChange, QEvent::Show},
        [this] { return fenster.Protokoll->isVisible() && fenster.isEnabled(); },
        [this] { QTest::mouseClick(fenster.cmdSpeichern, Qt::LeftButton); });
    fenster.Öffnen({});

    EXPECT_EQ(führer.offeneSchritte(), 0);
    EXPECT_EQ(beschriftungen, QStringList{"Alle PLOVA-Daten"});
    const QString fehlt = QStringLiteral(
        "Züchter 123 04 05 009 nicht in Stammdaten gefunden!\nRekonstruieren Sie evtl. die Daten "
        "des Züchters\nund versuchen Sie dann erneut die Flugdaten auszulesen.");
    EXPECT_EQ(dialoge->texte().count(fehlt), 1);
    // The counters after the dumps: two fanciers, three pigeons set, two clocked; after the
    // unit pigeon 2 clocked as well.
    EXPECT_EQ(zähler, (QStringList{"2|3|2", "2|3|3"}));
    EXPECT_EQ(QDir(Datei(QStringLiteral("Clubabschlag/org"))).entryList(QDir::Files),
              QStringList());
    EXPECT_EQ(QDir(Datei(QStringLiteral("Clubabschlag/fehler"))).entryList(QDir::Files),
              QStringList{"2.txt"});
    // Adler's dump first; his unit's clocking of pigeon 2 merged into the row his dump staged.
    EXPECT_EQ(Zeilen(*Datenbank, QStringLiteral("SELECT ZüchterID,Ring,Uhrzeit,Status FROM "
                                                "PlovaDaten ORDER BY rowid")),
              (QStringList{QString::number(züchter) + "|00000001FF|101010|!",
                           QString::number(züchter) + "|00000002FF|111111|!",
                           QString::number(bussard) + "|00000003FF|102020|!"}));
    // Both fanciers are in the race with their pigeons.
    EXPECT_EQ(Zeilen(*Datenbank, QStringLiteral("SELECT ZüchterID FROM Züchterflugdaten WHERE "
                                                "Flugnummer=1 ORDER BY ZüchterID")),
              (QStringList{QString::number(züchter), QString::number(bussard)}));
    EXPECT_EQ(Anzahl(*Datenbank, "Taubenflugdaten", "Flugnummer=1"), 3);
}
