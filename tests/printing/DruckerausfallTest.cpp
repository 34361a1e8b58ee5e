#include "Auflassortliste.h"
#include "Korrekturliste.h"
#include "Reiseplanliste.h"
#include "Ringliste.h"
#include "Zuechterlistendruck.h"

#include "Datenbank.h"
#include "Datenbankabbild.h"
#include "Dialogfuehrer.h"
#include "Fehler.h"
#include "Listenumgebung.h"
#include "Pdftext.h"
#include "QtDrucker.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>

// A printer that fails (482) ends the list after one message; a failure of one line is
// reported and the list goes on. Over the lists that print through the list frame.

namespace {

enum class Liste { Züchter, Koordinaten, Auflaßorte, Reiseplan, Ringe, Korrekturen };

struct Listenfall
{
    const char* name;
    Liste liste;
    bool mehrseitig; // pages with a page break between them
};

const Listenfall Listen[] = {
    {"fancier list", Liste::Züchter, true},
    {"fancier coordinate list", Liste::Koordinaten, true},
    {"release-site list", Liste::Auflaßorte, false},
    {"race schedule", Liste::Reiseplan, false},
    {"ring list", Liste::Ringe, true},
    {"correction lists of two fanciers", Liste::Korrekturen, true},
};

const QString Ausfalltext = QStringLiteral("In die Datei \"/fort/liste.pdf\" kann nicht gedruckt "
                                           "werden.");

// 51 own fanciers (two pages of the fancier lists), Meier's 101 pigeons (two pages of his ring
// and correction lists) and Weber's 3, four sites and 40 races.
class Ausfalldruck : public Listenumgebung
{
protected:
    void SetUp() override
    {
        Listenumgebung::SetUp();
        Testverband& v = *verband;
        Datenbank->TransaktionBeginnen();
        v.Verein(3, QStringLiteral("Heimat"));
        meier = v.Züchter(3, 12, QStringLiteral("Meier"), {{"Seriennummer", "12345"}});
        weber = v.Züchter(3, 13, QStringLiteral("Weber"));
        for (int znr = 20; znr < 69; ++znr)
            v.Züchter(3, znr, QStringLiteral("Züchter %1").arg(znr));
        for (int i = 1; i <= 101; ++i)
            v.Taube(meier, QStringLiteral("D"), 25, 123, i, {{"ERing", "0A1B2C3D4E"}});
        for (int i = 1; i <= 3; ++i)
            v.Taube(weber, QStringLiteral("NL"), 24, 0, i);
        const qint32 reims = v.Ort(QStringLiteral("Reims"), 4021230, 49151230);
        v.Ort(QStringLiteral("Bordeaux"), -573400, 44502100);
        v.Ort(QStringLiteral("Orléans"), 1543200, 47541200);
        v.Ort(QStringLiteral("Paris"), 2212000, 48512000);
        for (int nummer = 1; nummer <= 40; ++nummer)
            v.Flug(nummer, reims, QDateTime(QDate(2026, 5, 1).addDays(nummer - 1), QTime(7, 30)),
                   {{"Art", 0}});
        Datenbank->TransaktionBestätigen();
    }

    // What a list's run did with the printer: the calls in order, and the lines of its jobs.
    struct Lauf
    {
        QStringList aufrufe;
        QStringList zeilen;
    };

    // Prints the list; the call `ausfall` fails with a printer failure the `beim`-th time.
    Lauf Drucken(Liste liste, const QString& ausfall = {}, int beim = 1)
    {
        Lauf lauf;
        int gezählt = 0;
        drucker.blätter.clear();
        // The recording printer keeps one job's sheets: each is taken before the next begins.
        const auto sammeln = [&] {
            for (const QStringList& blatt : drucker.blätter)
                lauf.zeilen += blatt;
            drucker.blätter.clear();
        };
        drucker.eingriff = [&](const QString& aufruf) {
            lauf.aufrufe << aufruf;
            if (aufruf == QLatin1String("Beginnen") && !drucker.läuft)
                sammeln();
            if (aufruf == ausfall && ++gezählt == beim)
                throw Fehler(Fehlernummer::Druckerfehler, Ausfalltext);
        };
        ListeDrucken(liste);
        drucker.eingriff = nullptr;
        sammeln();
        return lauf;
    }

    void ListeDrucken(Liste liste)
    {
        switch (liste) {
        case Liste::Züchter:
            return ZüchterlisteDrucken(*Datenbank, 0);
        case Liste::Koordinaten:
            return ZüchterlisteDrucken(*Datenbank, 1);
        case Liste::Auflaßorte:
            return AuflaßorteDrucken(*Datenbank);
        case Liste::Reiseplan:
            return ReiseplanDrucken(*Datenbank);
        case Liste::Ringe:
            return Ringliste::Drucken(*Datenbank, meier,
                                      Zweispaltenliste::Taubenauswahl::AlleTauben);
        case Liste::Korrekturen:
            führer.Erwarten(QStringLiteral("frmPrintzeile"), [](QWidget* w) {
                Steuerelement<QPushButton>(w, QStringLiteral("cmdok"))->click();
            });
            Korrekturliste::Drucken(*Datenbank, {meier, weber}, false);
            EXPECT_EQ(führer.offeneSchritte(), 0);
            return;
        }
    }

    void Zurücksetzen()
    {
        dialoge->meldungen.clear();
        hauptfenster.läufe.clear();
        drucker.protokoll.clear();
    }

    qint32 meier = 0, weber = 0;
    Dialogfuehrer führer;
};

TEST_F(Ausfalldruck, a_printer_failure_ends_each_list_after_one_message_and_the_next_print_is_whole)
{
    const struct
    {
        const char* aufruf;
        int beim;
        bool nurMehrseitig;
    } ausfälle[] = {
        {"Beginnen", 1, false},        // the job is refused: a file that cannot be written
        {"Drucken", 14, false},        // a record's line in every list
        {"NeueSeite", 1, true},        // the page eject
        {"DokumentBeenden", 1, false}, // the end of the (first) document
    };
    for (const Listenfall& liste : Listen) {
        Zurücksetzen();
        const Lauf ganz = Drucken(liste.liste);
        ASSERT_TRUE(dialoge->meldungen.isEmpty()) << liste.name;
        for (const auto& fall : ausfälle) {
            if (fall.nurMehrseitig && !liste.mehrseitig)
                continue;
            SCOPED_TRACE(std::string(liste.name) + ", failing " + fall.aufruf);
            Zurücksetzen();
            const QStringList daten = ZeilenAbbild(*Datenbank);

            const Lauf lauf = Drucken(liste.liste, QString::fromLatin1(fall.aufruf), fall.beim);

            EXPECT_EQ(dialoge->texte(),
                      QStringList{QStringLiteral("Fehler 482 ist aufgetreten!\n") + Ausfalltext});
            EXPECT_EQ(dialoge->meldungen.value(0).symbol(), vbExclamation);
            EXPECT_FALSE(dialoge->meldungen.value(0).beschäftigt);
            // After the failure nothing but the end of the job it left open; an end that
            // failed is not tried again.
            qsizetype stelle = -1;
            for (int i = 0; i < fall.beim; ++i)
                stelle = lauf.aufrufe.indexOf(QString::fromLatin1(fall.aufruf), stelle + 1);
            ASSERT_GE(stelle, 0);
            EXPECT_EQ(lauf.aufrufe.mid(stelle + 1),
                      fall.aufruf == std::string("DokumentBeenden")
                          ? QStringList()
                          : QStringList{QStringLiteral("DokumentBeenden")});
            EXPECT_FALSE(drucker.läuft);
            // What went out is the list's beginning.
            EXPECT_EQ(lauf.zeilen, ganz.zeilen.mid(0, lauf.zeilen.size()));
            EXPECT_EQ(hauptfenster.läufe.value(hauptfenster.läufe.size() - 1), 100);
            EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
            EXPECT_EQ(ZeilenAbbild(*Datenbank), daten);

            // The printer works again: the list prints whole, in jobs of its own.
            Zurücksetzen();
            EXPECT_EQ(Drucken(liste.liste).zeilen, ganz.zeilen);
            EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->letzterText().toStdString();
        }
    }
}

// The program's own printer on a PDF file whose folder does not exist: each list tells it once,
// naming the file, and makes nothing.
TEST_F(Ausfalldruck, a_pdf_file_that_cannot_be_made_is_told_once_naming_it_in_every_list)
{
    const QString pdf = Datei(QStringLiteral("fehlt/liste.pdf"));
    DruckerSetzen(std::make_shared<QtDrucker>(pdf));
    for (const Listenfall& liste : Listen) {
        SCOPED_TRACE(liste.name);
        Zurücksetzen();

        ListeDrucken(liste.liste);

        EXPECT_EQ(dialoge->texte(),
                  QStringList{QStringLiteral("Fehler 482 ist aufgetreten!\nIn die Datei \"%1\" "
                                             "kann nicht gedruckt werden.")
                                  .arg(QDir::toNativeSeparators(pdf))});
        EXPECT_FALSE(QFileInfo::exists(Datei(QStringLiteral("fehlt"))));
        EXPECT_EQ(hauptfenster.läufe.value(hauptfenster.läufe.size() - 1), 100);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
}

// The PDF printer, but the line with that text fails alone: the printer is fine.
class Zeilenfehlerdrucker : public QtDrucker
{
public:
    Zeilenfehlerdrucker(const QString& pdf, QString zeile)
        : QtDrucker(pdf), m_zeile(std::move(zeile))
    {
    }

    void Drucken(const QString& text) override
    {
        if (text.contains(m_zeile))
            throw Fehler(Fehlernummer::TypenUnverträglich);
        QtDrucker::Drucken(text);
    }

private:
    QString m_zeile;
};

TEST_F(Ausfalldruck, a_line_that_fails_alone_is_reported_and_the_rest_of_the_list_is_printed)
{
    const QString pdf = Datei(QStringLiteral("reiseplan.pdf"));
    DruckerSetzen(std::make_shared<Zeilenfehlerdrucker>(pdf, QStringLiteral("  7. Reims")));

    ReiseplanDrucken(*Datenbank);

    EXPECT_EQ(dialoge->texte(), QStringList{"Fehler 13 ist aufgetreten!\nTypen unverträglich"});
    const QString gelesen = PdfSeiten(pdf, 6).join(u'\n'); // 0.6 em of 10 points
    EXPECT_TRUE(gelesen.contains(QStringLiteral("REISEPLAN")));
    for (int nummer = 1; nummer <= 40; ++nummer) {
        SCOPED_TRACE(nummer);
        EXPECT_EQ(gelesen.contains(QStringLiteral("%1. Reims").arg(nummer, 3)), nummer != 7);
    }
    EXPECT_TRUE(gelesen.contains(QStringLiteral(" 40. Reims                  09.06.2026    07:30   "
                                                "Hauptreise")));
    EXPECT_EQ(hauptfenster.läufe.value(hauptfenster.läufe.size() - 1), 100);
}

} // namespace
