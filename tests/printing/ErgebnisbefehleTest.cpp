/*
 * Runs the menu commands mnuVorschau, mnuZL and mnuZZ without and then with stored pages. Without
 * pages a command must leave one information message and the main window's tag as it was; with
 * pages it must set its own tag and open the preview. The fixture collects the messages in
 * dialoge, and a Dialogfuehrer step reads the preview and closes it, since the modal window would
 * otherwise hold up the command.
 */
#include "Vorschauumgebung.h"

#include "Dialogfuehrer.h"
#include "Ergebnisbefehle.h"
#include "Seitennavigator.h"
#include "frmVorschau.h"

#include <QGuiApplication>
#include <QPushButton>

namespace {

using Ergebnisbefehle = Vorschauumgebung;

struct Befehl
{
    const char* name;
    void (*befehl)();
    const char* meldung;
};

const Befehl befehle[] = {
    {"mnuVorschau", mnuVorschau_Click, "Es wurde noch keine Rangliste berechnet!"},
    {"mnuZL", mnuZL_Click, "Es wurden noch keine Züchterzusammenfassung erstellt!"},
    {"mnuZZ", mnuZZ_Click, "Es wurden noch keine Züchterzettel erstellt!"},
};

TEST_F(Ergebnisbefehle, on_an_empty_database_each_command_only_says_that_nothing_was_computed)
{
    for (const Befehl& befehl : befehle) {
        SCOPED_TRACE(befehl.name);
        // The messages belong to the fixture and would carry over to the next command, so the
        // check for exactly one would fail on the second pass.
        dialoge->meldungen.clear();
        // VZ is none of the tags the commands set, so finding it again proves that the command
        // left the tag alone.
        hauptfenster.tag = QStringLiteral("VZ");
        Dialogfuehrer führer; // no window may open

        befehl.befehl();

        ASSERT_EQ(dialoge->meldungen.size(), 1);
        EXPECT_EQ(dialoge->meldungen[0].text, QString::fromUtf8(befehl.meldung));
        EXPECT_EQ(dialoge->meldungen[0].stil, vbInformation);
        EXPECT_EQ(hauptfenster.tag, QStringLiteral("VZ"));
        EXPECT_TRUE(führer.gesehen.isEmpty());
    }
}

TEST_F(Ergebnisbefehle, after_an_ace_point_evaluation_alone_there_are_no_fancier_sheets)
{
    // Neither page stored here is of the kind Zettel, so mnuZZ must go by the kind and not by
    // whether something is stored.
    ZettelSpeichern(QStringLiteral("ASListe"), QStringLiteral("AS-PUNKTE"));
    ZettelSpeichern(QStringLiteral("Züchterliste"), QStringLiteral("ZUSAMMENFASSUNG"));
    Dialogfuehrer führer;

    mnuZZ_Click();

    EXPECT_EQ(dialoge->texte(), QStringList({"Es wurden noch keine Züchterzettel erstellt!"}));
}

TEST_F(Ergebnisbefehle, with_stored_pages_each_command_shows_them_in_the_modal_preview)
{
    RanglisteSpeichern(QStringLiteral("Flug 3"), {QStringLiteral("eins"), QStringLiteral("zwei")});
    ZettelSpeichern(QStringLiteral("Züchterliste"), QStringLiteral("ZUSAMMENFASSUNG"));
    ZettelSpeichern(QStringLiteral("Müller"), QStringLiteral("Zettel"));
    ZettelSpeichern(QStringLiteral("Weber"), QStringLiteral("Zettel"));
    ZettelSpeichern(QStringLiteral("Janssen"), QStringLiteral("Zettel"));
    struct Fall
    {
        void (*befehl)();
        const char* tag;
        const char* gezeigt;
    };
    const Fall fälle[] = {
        {mnuVorschau_Click, "RL", "Rangliste| Seite 1 von 2"},
        {mnuZL_Click, "ZL", "Züchterzusammenfassung| Seite 1 von 1"},
        {mnuZZ_Click, "ZZ", "Züchterzettel| Zettel 1 von 3"},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.tag);
        hauptfenster.tag = QStringLiteral("VZ");
        QString gezeigt;
        // Starts as true so that a step that never ran fails the check below.
        bool beschäftigt = true;
        Dialogfuehrer führer;
        führer.Erwarten(QStringLiteral("frmVorschau"), [&](QWidget* fenster) {
            auto* vorschau = static_cast<frmVorschau*>(fenster);
            gezeigt = vorschau->windowTitle() + QLatin1Char('|') + vorschau->Data->Text();
            // Read while the window is still open; after the command the cursor is checked once
            // more.
            beschäftigt = QGuiApplication::overrideCursor() != nullptr;
            vorschau->cmdSchließen->click();
        });

        fall.befehl();

        EXPECT_EQ(führer.offeneSchritte(), 0);
        EXPECT_EQ(gezeigt, QString::fromUtf8(fall.gezeigt));
        EXPECT_FALSE(beschäftigt) << "busy cursor while the first page stands";
        EXPECT_EQ(hauptfenster.tag, QString::fromUtf8(fall.tag));
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(dialoge->meldungen.isEmpty());
    }
}

} // namespace
