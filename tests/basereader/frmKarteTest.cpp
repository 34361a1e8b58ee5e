#include "Abwarten.h"
#include "Datenbank.h"
#include "Datenbankhilfen.h"
#include "Dialogfuehrer.h"
#include "Globale.h"
#include "Lesestand.h"
#include "Lesetestumgebung.h"
#include "Zeitdienst.h"
#include "frmKarte.h"
#include "frmOrtFlug.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using Leitungswache::Zustand;

namespace {

// The two-line reader against two base devices on the pseudo-terminals of COM2 and COM3.
class Karte : public Lesetestumgebung
{
protected:
    void SetUp() override
    {
        Lesetestumgebung::SetUp();
        Zeitdienst::JetztSetzen(QDateTime(QDate(2024, 5, 25), QTime(14, 3, 7)));
        verband->Taube(züchter, "D", 24, 123, 1, {{"ERing", "00000001FF"}});
        verband->Taube(züchter, "D", 24, 123, 2, {{"ERing", "00000002FF"}});
        bussard = verband->Züchter(5, 8, QStringLiteral("Bussard"), {{"KV", 123}, {"RV", 4}});
        verband->Taube(bussard, "D", 24, 123, 3, {{"ERing", "00000003FF"}});
    }
    void TearDown() override
    {
        fenster.reset();
        zweites.reset();
        Lesetestumgebung::TearDown();
    }

    // The second device, on line 2, of the fancier 05 008.
    Bediengerätsimulator& Zweites(const QList<QByteArray>& flugdaten)
    {
        zweites = std::make_unique<Bediengerätsimulator>(ports.Anschließen(TaurisPort).Master());
        Daten daten;
        daten.züchternummer = "01230405008";
        daten.flugdaten = flugdaten;
        zweites->DatenSetzen(daten);
        zweites->Starten();
        return *zweites;
    }

    bool Öffnen()
    {
        fenster = std::make_unique<frmKarte>();
        return fenster->Öffnen({});
    }

    bool Wartend() const
    {
        return fenster->Zustand(0) == Zustand::Wartend && fenster->Zustand(1) == Zustand::Wartend;
    }

    QStringList Gestaged()
    {
        return Zeilen(*Datenbank, QStringLiteral("SELECT ZüchterID,Ring,Uhrzeit,Tag,OrtsID,Status "
                                                 "FROM PlovaDaten ORDER BY ZüchterID,Ring"));
    }

    qint32 bussard = 0;
    std::unique_ptr<Bediengerätsimulator> zweites;
    std::unique_ptr<frmKarte> fenster;
};

} // namespace

TEST_F(Karte, two_devices_waking_at_once_are_read_one_after_the_other)
{
    Gerät({Flugsatz("00000001", "101010", "25", '!', "0003")});
    Zweites({Flugsatz("00000003", "111111", "25", '*', "0003")});
    ASSERT_TRUE(Öffnen());
    EXPECT_EQ(fenster->StatusBar[0]->text(), QStringLiteral("Warte auf Verbindung..."));
    EXPECT_EQ(fenster->GesamtZüchter->text(), QStringLiteral("0"));
    EXPECT_FALSE(fenster->cmdSpeichern->isEnabled());

    gerät->Einstecken();
    zweites->Einstecken();
    QSet<QString> status;
    bool schließenZuFrüh = false;
    bool speichernNachErstem = false;
    bool geweckt = false;
    ASSERT_TRUE(AbwartenBis(
        [&] {
            for (QLabel* s : fenster->StatusBar)
                status << s->text();
            geweckt = geweckt || !Wartend();
            if (!Wartend() && fenster->cmdSchließen->isEnabled())
                schließenZuFrüh = true;
            if (!Wartend() && fenster->cmdSpeichern->isEnabled())
                speichernNachErstem = true;
            return geweckt && Wartend() && fenster->cmdSchließen->isEnabled();
        },
        true, 30000));

    EXPECT_EQ(Gestaged(), (QStringList{QString::number(züchter) + "|00000001FF|101010|25|0003|!",
                                       QString::number(bussard) + "|00000003FF|111111|25|0003|*"}));
    EXPECT_TRUE(status.contains(QStringLiteral("Verbindung aktiv. Warte auf freie Leitung...")));
    EXPECT_FALSE(schließenZuFrüh);
    EXPECT_TRUE(speichernNachErstem);
    EXPECT_EQ(fenster->GesamtZüchter->text(), QStringLiteral("2"));
    EXPECT_EQ(fenster->TaubenGesetzt->text(), QStringLiteral("2"));
    EXPECT_EQ(fenster->TaubenKonstatiert->text(), QStringLiteral("1"));
    EXPECT_TRUE(fenster->cmdSpeichern->isEnabled());
    EXPECT_EQ(fenster->StatusBar[1]->text(), QStringLiteral("Warte auf Verbindung..."));
    EXPECT_EQ(dialoge->texte(), QStringList());
    // Each device checked its confirmation frame against its own link byte.
    EXPECT_EQ(gerät->Protokoll(), QStringList());
    EXPECT_EQ(zweites->Protokoll(), QStringList());
    EXPECT_EQ(Lesestand::LetztesAuslesen(), QStringLiteral("25.05.2024 14:03:07"));
    EXPECT_TRUE(fenster->isEnabled());
}

TEST_F(Karte, a_device_that_refuses_the_connect_is_reported_under_its_line_and_frees_it)
{
    Zweites({Flugsatz("00000003", "111111", "25", '*')})
        .StörungHinzufügen({Art::NAK, Schritt::Verbinden});
    ASSERT_TRUE(Öffnen());
    zweites->Einstecken();
    bool geweckt = false;
    ASSERT_TRUE(AbwartenBis(
        [&] {
            geweckt = geweckt || !Wartend();
            return geweckt && Wartend();
        },
        true, 30000));
    EXPECT_EQ(dialoge->texte(),
              QStringList{"Leitung 2:\nFehler beim Herstellen der Verbindung zum "
                          "PLOVA-Bediengerät!\nVergewissern Sie sich, daß das Bediengerät auf "
                          "<PC-Kommunikation> steht."});
    EXPECT_EQ(Gestaged(), QStringList());
    EXPECT_TRUE(fenster->cmdSchließen->isEnabled());
    EXPECT_TRUE(fenster->isEnabled());
}

TEST_F(Karte, the_opening_asks_about_pending_data_and_follows_the_answer)
{
    struct Fall
    {
        const char* name;
        int antwort;
        bool offen;
        qint64 plova;
        QString gesamt;
        bool speichern;
    };
    const Fall fälle[] = {
        {"Abbrechen", vbCancel, false, 1, QStringLiteral("1"), false},
        {"Nein", vbNo, true, 0, QStringLiteral("0"), false},
        {"Ja", vbYes, true, 1, QStringLiteral("1"), true},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Datenbank->Ausführen(QStringLiteral("DELETE FROM PlovaDaten"));
        Datenbank->Ausführen(
            QStringLiteral("INSERT INTO PlovaDaten (ZüchterID,Ring,Uhrzeit,Tag,Wettdaten,Status) "
                           "VALUES (?,'00000001FF','101010','25',?,'!')"),
            {züchter, QString(34, u'0')});
        Datenbank->Ausführen(QStringLiteral("INSERT INTO TmpUhr (ZID) VALUES (?)"), {züchter});
        Lesestand::LetztesAuslesenSchreiben(QDateTime(QDate(2024, 5, 24), QTime(8, 0)));
        dialoge->meldungen.clear();
        dialoge->Antworten({fall.antwort});

        EXPECT_EQ(Öffnen(), fall.offen);

        EXPECT_EQ(dialoge->texte(),
                  QStringList{"Es sind noch Daten vom 24.05.2024 08:00:00 vorhanden!\n\n"
                              "Ja     : Auslesen fortsetzten.\n"
                              "Nein : Daten zurücksetzen. Neuer Flug."});
        EXPECT_EQ(Anzahl(*Datenbank, "PlovaDaten"), fall.plova);
        EXPECT_EQ(fenster->KarteCOM[0]->PortOpen(), fall.offen);
        EXPECT_EQ(fenster->KarteCOM[1]->PortOpen(), fall.offen);
        if (!fall.offen)
            continue;
        EXPECT_EQ(fenster->GesamtZüchter->text(), fall.gesamt);
        EXPECT_EQ(fenster->TaubenKonstatiert->text(), fall.gesamt);
        EXPECT_EQ(fenster->cmdSpeichern->isEnabled(), fall.speichern);
        // "Nein" starts a new flight: the clock records go with the staged rows.
        EXPECT_EQ(Anzahl(*Datenbank, "TmpUhr"), fall.plova);
        EXPECT_EQ(Lesestand::LetztesAuslesen().isEmpty(), fall.antwort == vbNo);
        fenster->cmdSchließen->click();
        EXPECT_FALSE(fenster->KarteCOM[0]->PortOpen());
        Datenbank->Ausführen(QStringLiteral("DELETE FROM TmpUhr"));
    }
}

TEST_F(Karte, the_opening_fails_without_a_port_number)
{
    Einstellen("PlovaCOM", QString());
    EXPECT_FALSE(Öffnen());
    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_TRUE(dialoge->letzterText().startsWith(
        QStringLiteral("Beim Öffnen der Schnittstellen ist Fehler 8002 aufgetreten!\n")))
        << qPrintable(dialoge->letzterText());
}
