/*
 * Prints to real PDF files with QtDrucker and reads them back as text, or checks that a refused or
 * failed job leaves no file. Jobs go through the preview's cmdDrucken, with the print dialog's
 * answer queued in druckdialog beforehand, or straight to the printer with Drucken, NeueSeite and
 * DokumentBeenden. PdfDruck installs a printer with a fixed file, while PdfEinstellung lets the
 * program take the file from its ini. Qt's own dialogs are driven by Dialogfuehrer steps, and
 * messages are read from dialoge.
 */
#include "Vorschauumgebung.h"

#include "Dialogfuehrer.h"
#include "Pdftext.h"
#include "QtDruckdialog.h"
#include "QtDrucker.h"
#include "Sqlitedateien.h"
#include "Stammdateien.h"
#include "frmVorschau.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

namespace {

// The preview's pages: "Courier New" at 8.9 points.
const double Zeichenbreite = 5.34;

// The printer is installed after the base SetUp so that it is the one in force, and it is also
// kept here because some tests call it directly.
class PdfDruck : public Vorschauumgebung
{
protected:
    void SetUp() override
    {
        Vorschauumgebung::SetUp();
        pdf = Datei(QStringLiteral("ausdruck.pdf"));
        qtDrucker = std::make_shared<QtDrucker>(pdf);
        DruckerSetzen(qtDrucker);
    }

    QString pdf;
    std::shared_ptr<QtDrucker> qtDrucker;
};

TEST_F(PdfDruck, a_prize_list_page_printed_to_pdf_reads_back_column_for_column)
{
    const QStringList liste{
        QStringLiteral("RANG NAME                 VNR ZNR  ENTFERNUNG  PREIS"),
        QStringLiteral("   1 Müller, Hans          03 012   312,456 km    1"),
        QStringLiteral("  12 Weber                 07 001    98,100 km   12"),
        QStringLiteral(" 123 Janssen               34 008     7,000 km  123"),
    };
    RanglisteSpeichern(QStringLiteral("Flug 3 Reims 2026"), {liste.join(QStringLiteral("\r\n"))});
    // Set before the preview is created, as the tag tells it which stored pages to show.
    hauptfenster.tag = QStringLiteral("RL");
    frmVorschau vorschau;
    Druckwahl alle;
    druckdialog.antworten.enqueue(alle);

    vorschau.cmdDrucken->click();

    EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->letzterText().toStdString();
    ASSERT_TRUE(QFile::exists(pdf));
    // The fixed grid keeps runs of blanks, so the right-aligned numbers can be compared with the
    // source lines unchanged.
    const QStringList seiten = PdfSeiten(pdf, Zeichenbreite);
    ASSERT_EQ(seiten.size(), 1);
    // Above the list stand the page number, a blank line, and the title with a rule of its 17
    // characters. The four blanks before -1- survive because PdfZeilen cuts only the margin common
    // to all lines, set here by lines such as the title.
    EXPECT_EQ(PdfZeilen(seiten[0]), QStringList({
                                        "    -1-",
                                        "",
                                        "Flug 3 Reims 2026",
                                        "-----------------",
                                        liste[0],
                                        liste[1],
                                        liste[2],
                                        liste[3],
                                    }));
}

// A PDF file that cannot be written (its folder is missing): printing from the preview ends
// with a message naming the file, rather than as if the pages were printed.
TEST_F(PdfDruck, a_pdf_file_that_cannot_be_written_is_told_naming_it)
{
    const QString unerreichbar = Datei(QStringLiteral("fehlt/ausdruck.pdf"));
    DruckerSetzen(std::make_shared<QtDrucker>(unerreichbar));
    RanglisteSpeichern(QStringLiteral("Flug 3 Reims 2026"), {QStringLiteral("Zeile 1")});
    hauptfenster.tag = QStringLiteral("RL");
    frmVorschau vorschau;
    // The queued answer confirms the print dialog, so the job really reaches the printer and fails
    // there.
    druckdialog.antworten.enqueue(Druckwahl());

    vorschau.cmdDrucken->click();

    EXPECT_EQ(dialoge->texte(),
              QStringList{QStringLiteral("Fehler 482 ist aufgetreten!\nIn die Datei \"%1\" kann "
                                         "nicht gedruckt werden.")
                              .arg(QDir::toNativeSeparators(unerreichbar))});
    EXPECT_FALSE(QFileInfo::exists(unerreichbar));
    EXPECT_TRUE(vorschau.Balke->isHidden());
}

TEST_F(PdfDruck, lines_go_on_to_a_new_sheet_when_one_is_full_and_after_a_page_break)
{
    // 150 lines are more than one sheet holds, but fit on two.
    for (int i = 1; i <= 150; ++i)
        qtDrucker->Drucken(QStringLiteral("Zeile %1").arg(i));
    qtDrucker->NeueSeite();
    qtDrucker->Drucken(QStringLiteral("nach dem Umbruch"));
    qtDrucker->DokumentBeenden();

    const QStringList seiten = PdfSeiten(pdf, Zeichenbreite);
    ASSERT_EQ(seiten.size(), 3);
    EXPECT_EQ(PdfZeilen(seiten[0]).first(), QStringLiteral("Zeile 1"));
    const QStringList zweite = PdfZeilen(seiten[1]);
    EXPECT_EQ(zweite.last(), QStringLiteral("Zeile 150"));
    // No line may be lost or doubled at the break. The sheet's capacity is not written down: if
    // the first sheet held 80 lines, the second would have to begin with Zeile 81.
    EXPECT_EQ(QStringLiteral("Zeile %1").arg(PdfZeilen(seiten[0]).size() + 1), zweite.first());
    EXPECT_EQ(PdfZeilen(seiten[2]), QStringList({"nach dem Umbruch"}));
}

TEST_F(PdfDruck, the_pdf_printer_counts_as_installed_and_reports_paper_codes_and_fonts)
{
    EXPECT_GE(qtDrucker->AnzahlDrucker(), 1);
    struct Fall
    {
        QPageSize::PageSizeId papier;
        int code;
    };
    for (const Fall& fall :
         {Fall{QPageSize::A4, 9}, Fall{QPageSize::FanFoldGerman, 40}, Fall{QPageSize::Letter, 1}}) {
        // The paper is changed on the device itself, so Papiercode must follow the device's
        // present setting.
        qtDrucker->Gerät().setPageSize(QPageSize(fall.papier));
        EXPECT_EQ(qtDrucker->Papiercode(), fall.code);
    }
    qtDrucker->Gerät().setPageSize(QPageSize(QPageSize::A4));
    const QSizeF bereich = qtDrucker->Druckbereich_mm();
    // The printable area depends on the margins, so only bounds are checked: no larger than the A4
    // sheet of 210 by 297 mm, and not much smaller.
    EXPECT_GT(bereich.width(), 150);
    EXPECT_LE(bereich.width(), 210);
    EXPECT_GT(bereich.height(), 250);
    EXPECT_LE(bereich.height(), 297);

    // fonts-liberation's fixed-pitch twin stands in for "Courier New".
    EXPECT_TRUE(qtDrucker->SchriftVorhanden(QStringLiteral("Courier New")));
    EXPECT_FALSE(qtDrucker->SchriftVorhanden(QStringLiteral("Keine solche Schrift")));
    qtDrucker->SchriftSetzen(QStringLiteral("Courier New"), 8.9, false);
    EXPECT_EQ(qtDrucker->Schriftname(), QStringLiteral("Courier New"));

    // Ending a job that never started writes nothing.
    qtDrucker->DokumentBeenden();
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PdfDruck, the_qt_print_dialogs_on_the_pdf_printer_keep_its_file_and_report_cancel)
{
    QtDruckdialog dialog;
    Druckwahl wahl;
    wahl.letzteSeite = 4;
    Dialogfuehrer führer;
    const auto annehmen = [](QWidget* fenster) { static_cast<QDialog*>(fenster)->accept(); };
    const auto abbrechen = [](QWidget* fenster) { static_cast<QDialog*>(fenster)->reject(); };
    // The steps answer the dialogs in the order they are queued: the first Drucken is accepted,
    // the second cancelled, and the last step belongs to Einrichten.
    führer.Erwarten({}, annehmen);
    führer.Erwarten({}, abbrechen);
    führer.Erwarten({}, [](QWidget* fenster) {
        EXPECT_EQ(fenster->windowTitle(), QStringLiteral("Drucker einrichten"));
        static_cast<QDialog*>(fenster)->accept();
    });

    EXPECT_TRUE(dialog.Drucken(*qtDrucker, wahl));
    EXPECT_FALSE(wahl.seitenbereich);
    EXPECT_EQ(wahl.kopien, 1);
    EXPECT_FALSE(dialog.Drucken(*qtDrucker, wahl));
    EXPECT_TRUE(dialog.Einrichten(*qtDrucker));
    EXPECT_EQ(führer.offeneSchritte(), 0);
    // Accepting the dialogs must neither change the output file nor turn the printer away from
    // PDF.
    EXPECT_EQ(qtDrucker->Gerät().outputFileName(), pdf);
    EXPECT_EQ(qtDrucker->Gerät().outputFormat(), QPrinter::PdfFormat);
}

// In Qt's print dialog a file of the database is refused before Qt opens it to see that it can
// write there (closing it would give up SQLite's locks), and the dialog stays for another
// name; the browse button is the program's file dialog. Another file passes Qt's own test.
TEST_F(PdfDruck, the_qt_print_dialog_refuses_a_file_of_the_database_before_qt_opens_it)
{
    const QString stamm = Datei("Stamm.mdb");
    ASSERT_TRUE(QFileInfo::exists(stamm));
    QtDruckdialog dialog;
    Druckwahl wahl;
    // A single click on the browse button uses up both answers: the first names a file of the
    // database and is refused, after which the file dialog comes up again.
    dialoge->dateien.enqueue(stamm + "-wal");
    dialoge->dateien.enqueue(Datei("neu.pdf"));
    Dialogfuehrer führer;
    führer.Erwarten({}, [&](QWidget* fenster) {
        auto* knöpfe = fenster->findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
        auto* name = Steuerelement<QLineEdit>(fenster, "filename");
        Steuerelement<QToolButton>(fenster, "fileBrowser")->click();
        EXPECT_EQ(name->text(), Datei("neu.pdf"));
        // A typed name does not pass through the file dialog, so OK has to refuse it as well.
        name->setText(stamm);
        knöpfe->button(QDialogButtonBox::Ok)->click();
        EXPECT_TRUE(fenster->isVisible());
        name->setText(Datei("neu.pdf"));
        knöpfe->button(QDialogButtonBox::Ok)->click();
    });

    EXPECT_TRUE(dialog.Drucken(*qtDrucker, wahl));

    EXPECT_EQ(führer.offeneSchritte(), 0);
    // There is one message for each refusal, in order: the -wal file at the browse button, then
    // the typed name at OK.
    EXPECT_EQ(dialoge->texte(), QStringList({Stammdateien::Abweisung(stamm + "-wal"),
                                             Stammdateien::Abweisung(stamm)}));
    ASSERT_EQ(dialoge->dateiwahlen.size(), 2);
    EXPECT_TRUE(dialoge->dateiwahlen[0].speichern);
    EXPECT_EQ(qtDrucker->Ausgabedatei(), Datei("neu.pdf"));
    EXPECT_FALSE(QFileInfo::exists(Datei("neu.pdf"))); // Qt's test leaves nothing behind
}

// The program's own printer under the settings of the program ini.
class PdfEinstellung : public Vorschauumgebung
{
};

TEST_F(PdfEinstellung, a_key_written_by_hand_while_the_program_runs_counts_at_the_next_print)
{
    DruckerSetzen(nullptr); // the program's own printer; the print dialog stays scripted
    RanglisteSpeichern(QStringLiteral("Flug 3 Reims 2026"), {QStringLiteral("Zeile 1")});
    hauptfenster.tag = QStringLiteral("RL");
    auto* ohneSchlüssel = dynamic_cast<QtDrucker*>(&DruckerHolen());
    // The cast gives null for another kind of printer, and the next line would then dereference
    // it.
    ASSERT_NE(ohneSchlüssel, nullptr);
    EXPECT_EQ(ohneSchlüssel->PdfDatei(), QString());

    for (const char* name : {"erster.pdf", "zweiter.pdf"}) {
        SCOPED_TRACE(name);
        // The second pass replaces the key under the running program, so a printer that kept its
        // first file would leave zweiter.pdf unwritten.
        DateiSchreiben(Datei(QStringLiteral("Brevolux.ini")),
                       QByteArray("[Drucker]\r\nPDFDatei=") + name + "\r\n");
        frmVorschau vorschau;
        druckdialog.antworten.enqueue(Druckwahl());

        vorschau.cmdDrucken->click();

        EXPECT_TRUE(PdfSeiten(Datei(QString::fromLatin1(name)), Zeichenbreite)
                        .join(QString())
                        .contains(QStringLiteral("Zeile 1")));
    }
    // While the key stays, the printer keeps what was set on it.
    DruckerHolen().KopienSetzen(2);
    // A printer built anew at each DruckerHolen would have lost the 2 copies.
    EXPECT_EQ(DruckerHolen().Kopien(), 2);
    // With the key gone, the next DruckerHolen gives a printer without a PDF file again.
    DateiSchreiben(Datei(QStringLiteral("Brevolux.ini")), "[Drucker]\r\n");
    EXPECT_EQ(dynamic_cast<QtDrucker&>(DruckerHolen()).PdfDatei(), QString());
}

// A key that names a file of the database: the preview's "Drucken..." says so naming the key,
// before the print dialog, and prints nothing.
TEST_F(PdfEinstellung, a_key_naming_a_file_of_the_database_is_refused_before_the_print_dialog)
{
    DruckerSetzen(nullptr);
    RanglisteSpeichern(QStringLiteral("Flug 3 Reims 2026"), {QStringLiteral("Zeile 1")});
    hauptfenster.tag = QStringLiteral("RL");
    // The key holds a bare file name; the full path in the expected message shows that it is
    // resolved to the database's folder.
    DateiSchreiben(Datei(QStringLiteral("Brevolux.ini")), "[Drucker]\r\nPDFDatei=Stamm.mdb\r\n");
    const QByteArray vorher = DurchSqliteLesen(Datei("Stamm.mdb"));
    frmVorschau vorschau;

    vorschau.cmdDrucken->click();

    EXPECT_EQ(dialoge->texte(),
              QStringList{Stammdateien::Abweisung(Datei("Stamm.mdb"), "Drucker", "PDFDatei")});
    // No answer was queued and no offer is recorded, so the print dialog never opened.
    EXPECT_TRUE(druckdialog.angebote.isEmpty());
    EXPECT_EQ(DurchSqliteLesen(Datei("Stamm.mdb")), vorher);
}

} // namespace
