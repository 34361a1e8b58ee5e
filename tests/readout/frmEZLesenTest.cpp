#include "frmEZLesen.h"
#include "Datenbank.h"
#include "Datenbankhilfen.h"
#include "Echtzeitlayout.h"
#include "Farbschema.h"
#include "Globale.h"
#include "Infofrage.h"
#include "Lesetestumgebung.h"
#include "MsgBox.h"
#include "Testdrucker.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

class Echtzeitfenster : public Lesetestumgebung
{
protected:
    void SetUp() override
    {
        Lesetestumgebung::SetUp();
        EZLesenAktiv = false;
    }
    void TearDown() override
    {
        fenster.hide();
        EZLesenAktiv = false;
        Lesetestumgebung::TearDown();
    }

    // Loads the window and, unless the load unloaded it, shows it as the reading command does,
    // as after its first activation: these tests look at the window without its session.
    bool Laden()
    {
        const bool geladen = fenster.Form_Load();
        if (geladen) {
            fenster.Aktiviert = true;
            fenster.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&fenster));
        }
        return geladen;
    }

    frmEZLesen fenster;
};

} // namespace

TEST_F(Echtzeitfenster, the_pending_question_comes_for_either_staging_and_its_answer_is_kept)
{
    struct Fall
    {
        const char* name;
        bool plova;
        bool tauris;
        int antwort; // 0: no question
        bool geladen;
        qint64 plovaZeilen;
        qint64 taurisZeilen;
    };
    const Fall fälle[] = {
        {"nothing staged", false, false, 0, true, 0, 0},
        {"unit data, Yes keeps", true, false, vbYes, true, 1, 0},
        {"terminal data only, No resets", false, true, vbNo, true, 0, 0},
        {"both, Cancel unloads", true, true, vbCancel, false, 1, 1},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Datenbank->Ausführen(QStringLiteral("DELETE FROM PlovaDaten"));
        Datenbank->Ausführen(QStringLiteral("DELETE FROM TaurisDaten"));
        Stagen(fall.plova, fall.tauris);
        const int vorher = fenster.FortsetzenAntwort;
        dialoge->meldungen.clear();
        if (fall.antwort)
            dialoge->Antworten({fall.antwort});
        EXPECT_EQ(Laden(), fall.geladen);
        EXPECT_EQ(EZLesenAktiv, fall.geladen);
        EXPECT_EQ(fenster.isVisible(), fall.geladen);
        EXPECT_EQ(dialoge->texte().size(), fall.antwort ? 1 : 0);
        if (fall.antwort) {
            EXPECT_EQ(dialoge->texte().value(0),
                      QStringLiteral("Es sind noch Daten vom  vorhanden!\n\nJa     : Auslesen "
                                     "fortsetzten.\nNein : Daten zurücksetzen. Neuer Flug."));
            EXPECT_EQ(dialoge->meldungen.value(0).standardknopf(), vbDefaultButton2);
        }
        // Without a question the last answer stands.
        EXPECT_EQ(fenster.FortsetzenAntwort, fall.antwort ? fall.antwort : vorher);
        EXPECT_EQ(Anzahl(*Datenbank, "PlovaDaten"), fall.plovaZeilen);
        EXPECT_EQ(Anzahl(*Datenbank, "TaurisDaten"), fall.taurisZeilen);
        fenster.hide();
    }
}

TEST_F(Echtzeitfenster, the_load_lists_every_fancier_unread_and_the_counters_mark_the_race)
{
    verband->Verein(100, QStringLiteral("Fremde"));
    const qint32 fremder = verband->Züchter(100, 8, QStringLiteral("Bussa"),
                                            {{"KV", 12}, {"RV", 3}, {"FremdVerein", 45}});
    const qint32 ort = verband->Ort(QStringLiteral("Hannover"), 5200000, 9700000);
    const QDateTime auflass(QDate(2024, 5, 18), QTime(7, 0, 0));
    verband->Flug(1, ort, auflass);
    verband->ZüchterImFlug(1, fremder);
    verband->TaubeImFlug(1, fremder, verband->Taube(fremder, "D", 24, 123, 1));
    verband->TaubeImFlug(1, fremder, verband->Taube(fremder, "D", 24, 123, 2),
                         {{QStringLiteral("Ankunft"), auflass.addSecs(3600)}});
    AktFlugnummer = 1;
    ASSERT_TRUE(Laden());
    const QStringList zeilen{QString(8, u' ') + "05 007 " + QString("Adler").leftJustified(25),
                             " 012 03 45 008 " + QString("Bussa").leftJustified(25)};
    ASSERT_EQ(fenster.Liste->count(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(fenster.Liste->item(i)->text(), zeilen[i] + "--");
    EXPECT_EQ(fenster.GesamtZüchter->text(), QStringLiteral("0"));

    AktZüchterID = fremder;
    fenster.Zaehler_anzeigen();
    EXPECT_EQ(fenster.GesamtZüchter->text(), QStringLiteral("1"));
    EXPECT_EQ(fenster.TaubenGesetzt->text(), QStringLiteral("2"));
    EXPECT_EQ(fenster.TaubenKonstatiert->text(), QStringLiteral("1"));
    EXPECT_EQ(fenster.Liste->item(0)->text(), zeilen[0] + "--");
    EXPECT_EQ(fenster.Liste->item(1)->text(), zeilen[1] + "Ja");
    EXPECT_EQ(fenster.Liste->currentRow(), 1);
    // A terminal just read is marked before its take-over.
    Stagen(false, true);
    fenster.Zaehler_anzeigen();
    EXPECT_EQ(fenster.Liste->item(0)->text(), zeilen[0] + "Ja");
}

TEST_F(Echtzeitfenster, the_load_with_club_striking_clears_the_transfer_files_and_shows_the_toggle)
{
    ASSERT_TRUE(QDir().mkpath(Datei(QStringLiteral("Clubabschlag"))));
    const QString übergabe = Datei(QStringLiteral("Clubabschlag/A01.d00"));
    const QString anderes = Datei(QStringLiteral("Clubabschlag/A01.txt"));
    for (const QString& name : {übergabe, anderes}) {
        QFile datei(name);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    }
    for (bool klub : {false, true}) {
        SCOPED_TRACE(klub ? "club striking" : "own link");
        Einstellen("Klubabschlag", QString::number(klub ? 1 : 0));
        ASSERT_TRUE(Laden());
        EXPECT_EQ(fenster.KlubabschlagEin, klub);
        EXPECT_EQ(fenster.cmdClubEsa->isVisible(), klub);
        EXPECT_EQ(fenster.Modus(), QString::fromLatin1(klub ? "Club" : "Esa"));
        EXPECT_EQ(QFile::exists(übergabe), !klub);
        EXPECT_TRUE(QFile::exists(anderes));
        EXPECT_FALSE(fenster.ModusGewechselt);
        fenster.hide();
    }
    // Two clicks before the session's next turn: the marker back, the change still pending.
    QTest::mouseClick(fenster.cmdClubEsa, Qt::LeftButton);
    EXPECT_EQ(fenster.Modus(), QStringLiteral("Esa"));
    EXPECT_TRUE(fenster.ModusGewechselt);
    QTest::mouseClick(fenster.cmdClubEsa, Qt::LeftButton);
    EXPECT_EQ(fenster.Modus(), QStringLiteral("Club"));
    EXPECT_TRUE(fenster.ModusGewechselt);
    // While the session switches, a click changes nothing.
    fenster.ModusGewechselt = false;
    fenster.UmschaltungLaeuft = true;
    QTest::mouseClick(fenster.cmdClubEsa, Qt::LeftButton);
    EXPECT_EQ(fenster.Modus(), QStringLiteral("Club"));
    EXPECT_FALSE(fenster.ModusGewechselt);
}

TEST_F(Echtzeitfenster, esc_the_close_box_and_the_button_ask_to_close_and_keep_the_window)
{
    const std::function<void()> wege[] = {
        [this] { QTest::keyClick(&fenster, Qt::Key_Escape); },
        [this] { fenster.close(); },
        [this] { QTest::mouseClick(fenster.cmdSchließen, Qt::LeftButton); },
    };
    for (const auto& weg : wege) {
        ASSERT_TRUE(Laden());
        fenster.Abbruch = false;
        fenster.StatusBar->clear();
        weg();
        EXPECT_TRUE(fenster.Abbruch);
        EXPECT_EQ(fenster.StatusBar->text(),
                  QStringLiteral("Mögliche Verbindungen werden getrennt..."));
        EXPECT_TRUE(fenster.isVisible());
        EXPECT_TRUE(EZLesenAktiv);
        fenster.hide();
    }
    EXPECT_FALSE(fenster.chkTauris->isVisible());
    EXPECT_FALSE(fenster.chkTauris->isChecked());
    EXPECT_FALSE(fenster.lstProtokoll->isVisible());
}

TEST_F(Echtzeitfenster, the_arrow_keys_run_from_one_live_list_into_the_other)
{
    struct Fall
    {
        const char* name;
        int oben;      // lines of lstFlugdaten
        int unten;     // lines of lstLetzten
        bool vonOben;  // arrow down from lstFlugdaten, else arrow up from lstLetzten
        int start;     // the row selected before the key
        bool wechselt; // the focus moves to the other list
        int ziel;      // the row selected after the key in the list with the focus
    };
    const Fall fälle[] = {
        {"down on the last line", 3, 2, true, 2, true, 0},
        {"down inside the list", 3, 2, true, 0, false, 1},
        {"down in an empty list", 0, 2, true, -1, true, 0},
        {"down into an empty list", 1, 0, true, 0, true, -1},
        {"up on the first line", 3, 2, false, 0, true, 2},
        {"up inside the list", 3, 2, false, 1, false, 0},
        // The list's own key effect selects its first line.
        {"up without a selection", 3, 2, false, -1, false, 0},
        {"up into an empty list", 0, 1, false, 0, true, -1},
    };
    ASSERT_TRUE(Laden());
    fenster.activateWindow();
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        for (auto [liste, zeilen] : {std::pair{fenster.lstFlugdaten, fall.oben},
                                     std::pair{fenster.lstLetzten, fall.unten}}) {
            liste->clear();
            for (int i = 0; i < zeilen; ++i)
                liste->addItem(QString::number(i));
            liste->setCurrentRow(-1);
        }
        QListWidget* von = fall.vonOben ? fenster.lstFlugdaten : fenster.lstLetzten;
        QListWidget* nach = fall.vonOben ? fenster.lstLetzten : fenster.lstFlugdaten;
        von->setFocus();
        von->setCurrentRow(fall.start);
        QTest::keyClick(von, fall.vonOben ? Qt::Key_Down : Qt::Key_Up);
        QListWidget* fokus = fall.wechselt ? nach : von;
        EXPECT_EQ(fenster.focusWidget(), fokus);
        EXPECT_EQ(fokus->currentRow(), fall.ziel);
    }
}

TEST_F(Echtzeitfenster, the_tv_view_and_its_font_size_come_from_the_settings)
{
    struct Fall
    {
        const char* name;
        const char* tv;
        const char* schrift;
        bool dunkel;
        double punkte;
    };
    const Fall fälle[] = {
        {"tv view with a comma size", "1", "20,5", true, 20.5},
        {"tv view, size only blanks", "1", "  ", true, 15.75},
        {"no tv view, size set", "0", "20,5", false, 15.75},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Einstellen("TVAnsicht", QString::fromLatin1(fall.tv));
        ProgrammIni.StringValue(QStringLiteral("TV"), QStringLiteral("Schrift"),
                                QString::fromLatin1(fall.schrift));
        ASSERT_TRUE(Laden());
        EXPECT_EQ(fenster.chkDunkel->isChecked(), fall.dunkel);
        EXPECT_EQ(fenster.lstFlugdaten->palette().color(QPalette::Base),
                  fall.dunkel ? QColor(Qt::black) : QColor(Qt::white));
        EXPECT_EQ(fenster.palette().color(QPalette::Window),
                  *Farbschema::Für(QStringLiteral("frmEZLesen"), fall.dunkel).hintergrund);
        for (QListWidget* liste : {fenster.lstFlugdaten, fenster.lstLetzten})
            EXPECT_DOUBLE_EQ(liste->font().pointSizeF(), fall.punkte);
        fenster.hide();
    }
    // A click switches the scheme back, per control.
    ASSERT_TRUE(Laden());
    QTest::mouseClick(fenster.chkDunkel, Qt::LeftButton);
    EXPECT_TRUE(fenster.chkDunkel->isChecked());
    for (QWidget* element : fenster.findChildren<QWidget*>()) {
        const Farbschema::Farben farben = Farbschema::Für(element->objectName(), true);
        if (farben.text) {
            EXPECT_EQ(element->palette().color(QPalette::WindowText), *farben.text)
                << element->objectName().toStdString();
        }
    }
}

TEST_F(Echtzeitfenster, the_controls_sit_where_the_layout_pass_puts_them)
{
    ASSERT_TRUE(Laden());
    constexpr int t = Echtzeitlayout::TwipsJePixel;
    for (int mehr : {0, 60}) {
        SCOPED_TRACE(mehr);
        const QSize rand = fenster.frameGeometry().size() - fenster.size();
        fenster.resize(QSize(Echtzeitlayout::MindestBreite / t + mehr,
                             Echtzeitlayout::MindestHöhe / t + mehr) -
                       rand);
        QCoreApplication::processEvents();
        const QRect außen = fenster.frameGeometry();
        const auto plätze = Echtzeitlayout::Berechnen(außen.width() * t, außen.height() * t);
        for (const char* name : {"lstFlugdaten", "lstLetzten", "frmInfo", "cmdSchließen"}) {
            const QRect r = plätze.value(QString::fromUtf8(name));
            auto* element = fenster.findChild<QWidget*>(QString::fromUtf8(name));
            ASSERT_NE(element, nullptr) << name;
            EXPECT_EQ(element->geometry(),
                      QRect(r.x() / t, r.y() / t, r.width() / t, r.height() / t))
                << name;
        }
    }
}

TEST_F(Echtzeitfenster, the_readers_messages_and_questions_are_answered_in_the_frame)
{
    struct Fall
    {
        const char* name;
        int stil;
        const char* okText;             // the caption of cmdInfoOk while the frame waits
        QPushButton* Infofrage::*knopf; // the answer
        int antwort;
        bool rot;
    };
    const Fall fälle[] = {
        {"message", vbOKOnly | vbInformation, "OK", &Infofrage::cmdInfoOk, vbOK, false},
        {"critical message", vbOKOnly | vbCritical, "OK", &Infofrage::cmdInfoOk, vbOK, true},
        {"retry", vbRetryCancel | vbExclamation, "Wiederholen", &Infofrage::cmdInfoOk, vbRetry,
         true},
        {"retry cancelled", vbRetryCancel, "Wiederholen", &Infofrage::cmdInfoCancel, vbCancel,
         false},
        {"ok or cancel", vbOKCancel, "OK", &Infofrage::cmdInfoOk, vbOK, false},
        {"yes or no", vbYesNo, "Ja", &Infofrage::cmdInfoCancel, vbNo, false},
        {"three answers, ignore", vbAbortRetryIgnore, "Ignorieren", &Infofrage::cmdInfoOk, vbIgnore,
         false},
        {"three answers, abort", vbAbortRetryIgnore, "Ignorieren", &Infofrage::cmdInfoCancel,
         vbAbort, false},
        {"three answers, retry", vbAbortRetryIgnore, "Ignorieren", &Infofrage::cmdInfoWieder,
         vbRetry, false},
    };
    ASSERT_TRUE(Laden());
    Infofrage* rahmen = fenster.frmInfo;
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // A reader's command frame has the window disabled; the frame must still answer.
        fenster.FreigebenSetzen(false);
        QString text, okText;
        bool rot = false;
        QTimer::singleShot(0, &fenster, [&] {
            text = rahmen->lblGeräteInfo->text();
            okText = rahmen->cmdInfoOk->text();
            rot = !rahmen->lblGeräteInfo->styleSheet().isEmpty();
            QTest::mouseClick(rahmen->*fall.knopf, Qt::LeftButton);
        });
        EXPECT_EQ(static_cast<Leseanzeige&>(fenster).Meldung(QStringLiteral("Zeile"), fall.stil),
                  fall.antwort);
        EXPECT_EQ(text, QStringLiteral("Zeile"));
        EXPECT_EQ(okText, QString::fromLatin1(fall.okText));
        EXPECT_EQ(rot, fall.rot);
        EXPECT_FALSE(fenster.isEnabled());
        EXPECT_TRUE(rahmen->lblGeräteInfo->text().isEmpty());
        EXPECT_FALSE(rahmen->cmdInfoCancel->isVisible());
        EXPECT_FALSE(rahmen->cmdInfoWieder->isVisible());
    }
    fenster.FreigebenSetzen(true);
}

TEST_F(Echtzeitfenster, the_take_over_asks_in_the_frame_and_writes_into_the_hidden_protocol)
{
    ASSERT_TRUE(Laden());
    Uebernahmefenster& übernahme = fenster.Uebernahme();
    Infofrage* rahmen = fenster.frmInfo;
    const auto antworten = [&](QPushButton* Infofrage::*knopf) {
        QTimer::singleShot(0, &fenster,
                           [rahmen, knopf] { QTest::mouseClick(rahmen->*knopf, Qt::LeftButton); });
    };
    const std::pair<QPushButton * Infofrage::*, Fehlerantwort> drei[] = {
        {&Infofrage::cmdInfoCancel, Fehlerantwort::Abbrechen},
        {&Infofrage::cmdInfoOk, Fehlerantwort::Ignorieren},
        {&Infofrage::cmdInfoWieder, Fehlerantwort::Wiederholen},
    };
    for (auto [knopf, antwort] : drei) {
        antworten(knopf);
        EXPECT_EQ(übernahme.Fehlerfrage(QStringLiteral("Fehler"), true), antwort);
    }
    antworten(&Infofrage::cmdInfoOk);
    EXPECT_EQ(übernahme.Fehlerfrage(QStringLiteral("Fehler"), false), Fehlerantwort::Abbrechen);
    antworten(&Infofrage::cmdInfoOk);
    EXPECT_TRUE(übernahme.Geheimzahlfrage(QStringLiteral("Titel"), QStringLiteral("PIN?")));
    antworten(&Infofrage::cmdInfoCancel);
    EXPECT_FALSE(übernahme.Geheimzahlfrage(QStringLiteral("Titel"), QStringLiteral("PIN?")));
    Testdrucker drucker;
    EXPECT_TRUE(übernahme.DruckerBereit(drucker));
    drucker.drucker = 0;
    QString gezeigt;
    QTimer::singleShot(0, &fenster, [&] {
        gezeigt = rahmen->lblGeräteInfo->text();
        QTest::mouseClick(rahmen->cmdInfoOk, Qt::LeftButton);
    });
    EXPECT_FALSE(übernahme.DruckerBereit(drucker));
    EXPECT_EQ(gezeigt, QStringLiteral("Im System ist kein Drucker installiert!"));
    EXPECT_TRUE(dialoge->texte().isEmpty());

    übernahme.Protokoll(QStringLiteral("Zeile 1"));
    übernahme.Status(QStringLiteral("Übernahme..."));
    EXPECT_EQ(fenster.lstProtokoll->count(), 1);
    EXPECT_FALSE(fenster.lstProtokoll->isVisible());
    EXPECT_EQ(fenster.StatusBar->text(), QStringLiteral("Übernahme..."));
}

TEST_F(Echtzeitfenster, a_failing_load_goes_on_with_club_striking_and_unloads_without)
{
    Datenbank->Ausführen(QStringLiteral("ALTER TABLE Züchter RENAME TO ZüchterWeg"));
    Einstellen("Klubabschlag", QStringLiteral("1"));
    ASSERT_TRUE(Laden());
    EXPECT_TRUE(EZLesenAktiv);
    EXPECT_EQ(fenster.Liste->count(), 0);
    fenster.hide();

    Einstellen("Klubabschlag", QStringLiteral("0"));
    EXPECT_ANY_THROW(fenster.Form_Load());
    EXPECT_FALSE(EZLesenAktiv);
    EXPECT_FALSE(fenster.isVisible());
    Datenbank->Ausführen(QStringLiteral("ALTER TABLE ZüchterWeg RENAME TO Züchter"));
}
