#include "Datenbank.h"
#include "Startaufrufe.h"
#include "Starttestumgebung.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

const QString NichtGefunden =
    "Datenbank nicht gefunden!\nWollen Sie die Daten einer Datensicherung zurückholen?";

// The start-up with the real restore window; a backup of the installed database (with club 7)
// lies in "Sicher", made on 1 April 2024 at 9:30.
class ZurueckholenBeimStart : public Starttestumgebung
{
protected:
    void SetUp() override
    {
        Starttestumgebung::SetUp();
        Startaufruf.MDBExport = Startaufrufe{}.MDBExport;
        Ausführen("INSERT INTO Vereine (VNr,Name) VALUES (7,'Gesichert')");
        QDir().mkpath(Datei("Sicher"));
        const QString volumen = Datei("Sicher/D001v001.vtd");
        ASSERT_TRUE(QFile::copy(Datenbankdatei(), volumen));
        QFile datei(volumen);
        ASSERT_TRUE(datei.open(QIODevice::ReadWrite));
        ASSERT_TRUE(datei.setFileTime(QDateTime(QDate(2024, 4, 1), QTime(9, 30)),
                                      QFileDevice::FileModificationTime));
    }

    void ausDemOrdnerZurückholen()
    {
        führer.Erwarten("MDBExport", [](QWidget* w) {
            Steuerelement<QRadioButton>(w, "GetMDBDir")->click();
            Steuerelement<QPushButton>(w, "cmdok")->click();
        });
    }

    static void beschädigen(const QString& datei)
    {
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(8192, 'x'));
    }

    // The restore question for the file that beschädigen leaves.
    QString beschädigtFrage() const
    {
        return QStringLiteral(
                   "Die Datenbank ist wahrscheinlich beschädigt.\nDie Datei \"%1\" ist keine "
                   "Datenbank, oder ihr Anfang ist zerstört.\nWollen Sie die Daten der letzten "
                   "Datensicherung zurückholen?")
            .arg(Datenbankdatei());
    }
};

const QString Zurückgeholt =
    "Die Datensicherung vom '01.04.2024 09:30' wurde erfolgreich zurückgeholt.";

TEST_F(ZurueckholenBeimStart, a_missing_database_is_restored_and_the_start_goes_on_with_it)
{
    ASSERT_TRUE(QFile::remove(Datenbankdatei()));
    dialoge->Antworten({vbYes});
    ausDemOrdnerZurückholen();
    IntroErwarten();

    ASSERT_TRUE(Starten());

    EXPECT_EQ(dialoge->texte(), QStringList({NichtGefunden, Zurückgeholt}));
    ASSERT_TRUE(Datenbank);
    EXPECT_EQ(Datenbank->Einzelwert("SELECT Name FROM Vereine WHERE VNr=7"), "Gesichert");
    EXPECT_EQ(protokoll(), QStringList({"DatenbankKonvertieren", "frmRV", "frmKommunikation"}));
}

TEST_F(ZurueckholenBeimStart, a_damaged_database_is_replaced_and_kept_as_AltStamm)
{
    beschädigen(Datenbankdatei());
    const QByteArray beschädigt = [&] {
        QFile f(Datenbankdatei());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    dialoge->Antworten({vbYes, vbYes, vbYes});
    ausDemOrdnerZurückholen();
    IntroErwarten();

    ASSERT_TRUE(Starten());

    EXPECT_EQ(dialoge->texte(),
              QStringList({beschädigtFrage(),
                           "Datensicherung vom '01.04.2024 09:30' wurde erfolgreich "
                           "zurückgeholt.\nWollen Sie die aktuellen Daten durch diese Daten "
                           "ersetzen?",
                           "Wollen Sie die aktuellen Daten wirklich durch diese Daten ersetzen?",
                           Zurückgeholt}));
    ASSERT_TRUE(Datenbank);
    EXPECT_EQ(Datenbank->Einzelwert("SELECT Name FROM Vereine WHERE VNr=7"), "Gesichert");
    QFile alt(Datei("AltStamm.mdb"));
    ASSERT_TRUE(alt.open(QIODevice::ReadOnly));
    EXPECT_EQ(alt.readAll(), beschädigt);
}

// A damaged page used to open without a word, the file's table definitions being whole: the
// start finds it, names it, and the restore replaces the file.
TEST_F(ZurueckholenBeimStart, a_damaged_page_is_found_at_start_and_the_backup_replaces_the_file)
{
    const qint64 seite = TabellenseiteVerdrehen(Datenbankdatei(), "Vereine");
    const QByteArray beschädigt = Dateiinhalt(Datenbankdatei());
    dialoge->Antworten({vbYes, vbYes, vbYes});
    ausDemOrdnerZurückholen();
    IntroErwarten();

    ASSERT_TRUE(Starten());

    const QStringList texte = dialoge->texte();
    ASSERT_EQ(texte.size(), 4);
    EXPECT_TRUE(texte[0].startsWith(
        QStringLiteral("Die Datenbank ist wahrscheinlich beschädigt.\nIn der Datenbank \"%1\" ")
            .arg(Datenbankdatei())));
    EXPECT_TRUE(texte[0].contains(QStringLiteral("(Seite %1)").arg(seite)))
        << texte[0].toStdString();
    EXPECT_EQ(texte.last(), Zurückgeholt);
    ASSERT_TRUE(Datenbank);
    EXPECT_EQ(Datenbank->Einzelwert("SELECT Name FROM Vereine WHERE VNr=7"), "Gesichert");
    EXPECT_EQ(Dateiinhalt(Datei("AltStamm.mdb")), beschädigt);
}

// A start after one that broke off repairs the file first: the repair reports once that it
// cannot read it, then the start-up offers the restore.
TEST_F(ZurueckholenBeimStart, a_damaged_database_after_a_broken_off_start_is_reported_once)
{
    beschädigen(Datenbankdatei());
    ini.StringValue("Brevolux", "Started", "False");
    dialoge->Antworten({vbYes, vbYes, vbYes});
    ausDemOrdnerZurückholen();
    IntroErwarten();

    ASSERT_TRUE(Starten());

    const QStringList texte = dialoge->texte();
    ASSERT_EQ(texte.size(), 5);
    EXPECT_TRUE(texte[0].startsWith("Fehler 3049 ist aufgetreten!\n"));
    EXPECT_EQ(texte.mid(1, 1), QStringList{beschädigtFrage()});
    EXPECT_EQ(texte.last(), Zurückgeholt);
    ASSERT_TRUE(Datenbank);
    EXPECT_EQ(Datenbank->Einzelwert("SELECT Name FROM Vereine WHERE VNr=7"), "Gesichert");
}

// Answers every box as Enter does: with its default button. A run that keeps asking is cut
// off (and fails) after 30 boxes.
class Entertaste : public Dialogdienst
{
public:
    int MsgBox(const QString& text, int stil, const QString&) override
    {
        texte.append(text);
        static const QList<QList<int>> knöpfe = {{vbOK},
                                                 {vbOK, vbCancel},
                                                 {vbAbort, vbRetry, vbIgnore},
                                                 {vbYes, vbNo, vbCancel},
                                                 {vbYes, vbNo},
                                                 {vbRetry, vbCancel}};
        const QList<int>& liste = knöpfe.value(stil & 7, knöpfe.front());
        if (texte.size() > 30) {
            ADD_FAILURE() << "Enter goes round: " << text.toStdString();
            return liste.back();
        }
        return liste.value((stil >> 8) & 3, liste.front());
    }
    QString InputBox(const QString& text, const QString&, const QString&) override
    {
        ADD_FAILURE() << "unexpected input box: " << text.toStdString();
        return {};
    }
    QString DateiWählen(const Dateiwahl&) override
    {
        ADD_FAILURE() << "unexpected file dialog";
        return {};
    }
    QStringList texte;
};

TEST_F(ZurueckholenBeimStart, Enter_on_every_question_ends_a_start_without_a_backup_at_hand)
{
    beschädigen(Datenbankdatei());
    auto enter = std::make_shared<Entertaste>();
    DialogdienstSetzen(enter);
    // Enter in the window: OK, the restore from disk; no medium is in the drive. Asked twice,
    // the third failure counts as No.
    for (int i = 0; i < 2; ++i)
        führer.Erwarten("MDBExport", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); });

    EXPECT_FALSE(Starten());

    const QString einlegen = "Bitte legen Sie die Diskette Nr. '1' in Laufwerk 'A:' ein.";
    const QStringList runde{beschädigtFrage(), einlegen, einlegen};
    ASSERT_EQ(enter->texte.size(), 7);
    EXPECT_EQ(enter->texte.mid(0, 6), runde + runde);
    EXPECT_TRUE(enter->texte[6].startsWith("Fehler 3049 ist beim Programmstart aufgetreten!\n"));
    EXPECT_EQ(führer.offeneSchritte(), 0);
    EXPECT_FALSE(Datenbank);
}

// A restore window left without restoring does not end the start: the question comes back
// once, and the second restore lets the start go on with the backup.
TEST_F(ZurueckholenBeimStart, a_restore_window_left_at_first_is_offered_again)
{
    beschädigen(Datenbankdatei());
    dialoge->Antworten({vbYes, vbYes, vbYes, vbYes});
    führer.Erwarten("MDBExport",
                    [](QWidget* w) { Steuerelement<QPushButton>(w, "cmdabbrechen")->click(); });
    ausDemOrdnerZurückholen();
    IntroErwarten();

    ASSERT_TRUE(Starten());

    const QStringList texte = dialoge->texte();
    ASSERT_EQ(texte.size(), 5);
    EXPECT_EQ(texte.mid(0, 2), QStringList({beschädigtFrage(), beschädigtFrage()}));
    EXPECT_EQ(texte.last(), Zurückgeholt);
    ASSERT_TRUE(Datenbank);
    EXPECT_EQ(Datenbank->Einzelwert("SELECT Name FROM Vereine WHERE VNr=7"), "Gesichert");
    EXPECT_EQ(ini.StringValue("Brevolux", "Started"), "True");
}

} // namespace
