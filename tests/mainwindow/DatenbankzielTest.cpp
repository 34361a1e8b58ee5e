#include "Datenbank.h"
#include "Dialogfuehrer.h"
#include "Sqlitedateien.h"
#include "Stammdateien.h"
#include "Starttestumgebung.h"
#include "Testeingriffe.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <sys/inotify.h>
#include <unistd.h>
#include <utility>

// The database and the files beside it named as the PDF file of the settings, as the print
// dialog's file and as the backup's target, in a running program: each is refused with a
// message before anything is written, and the next start finds the database as it was. So are
// the program's own other files: its settings, its start lock and the copies it keeps so that
// nothing is lost ("Copy.mdb", "AltStamm.mdb" of the restore, and the start's copies of the
// database and of what lay beside it), which keep their bytes.

namespace {

enum class Weg {
    PdfEinstellung, // [Drucker] PDFDatei, then "Extras > Züchterliste drucken"
    Druckdialog,    // the preview's "Drucken..." with Qt's print dialog writing to a file
    Sicherungsziel, // "Datensicherung" into a folder
};

struct Zielfall
{
    const char* name;
    Weg weg;
    const char* datei;  // in the program folder
    bool liegt = false; // a copy the program keeps lies there before the start
};

void PrintTo(const Zielfall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

// What the test sees of the open database's files without a descriptor of its own: the file and
// its log through SQLite's file layer, the log's index by its kind and size, and whether this
// process still holds its lock on the index.
struct Stand
{
    QByteArray datei;
    QByteArray log;
    bool indexIstDatei = false;
    qint64 indexgröße = 0;
    bool indexgesperrt = false;
    bool operator==(const Stand&) const = default;
};

Stand Lesen(const QString& stamm)
{
    const QFileInfo index(stamm + "-shm");
    return {DurchSqliteLesen(stamm), DurchSqliteLesen(stamm + "-wal"), index.isFile(), index.size(),
            EigeneSperre(stamm + "-shm")};
}

class Datenbankziel : public Starttestumgebung, public ::testing::WithParamInterface<Zielfall>
{
protected:
    void SetUp() override
    {
        Starttestumgebung::SetUp();
        Ausführen("INSERT INTO RV (KVNr,RVNr,Name) VALUES (1,2,'RV Rhein')");
        Ausführen("INSERT INTO Vereine (VNr,Name) VALUES (100,'Fremde'), (3,'Drei')");
        Ausführen("INSERT INTO Züchter (VNr,ZNr,Name) VALUES (3,1,'Müller')");
        Ausführen("INSERT INTO Preisliste (Eintrag) VALUES ('Seite 1')");
        ini.StringValue(QStringLiteral("Reise"), QStringLiteral("Richtung"), QStringLiteral("S"));
    }

    // The preview of the prize list, its "Drucken..." and in Qt's print dialog the file typed
    // and OK: the dialog stays with the message, and is cancelled.
    void ImDruckdialog(const QString& datei)
    {
        // Active again for a moment when the print dialog has closed.
        führer.Dulden(QStringLiteral("frmVorschau"));
        führer.Erwarten(QStringLiteral("frmVorschau"), [](QWidget* vorschau) {
            Steuerelement<QPushButton>(vorschau, "cmdDrucken")->click();
            Steuerelement<QPushButton>(vorschau, "cmdSchließen")->click();
        });
        führer.Erwarten({}, [this, datei](QWidget* fenster) {
            auto* dialog = qobject_cast<QPrintDialog*>(fenster);
            ASSERT_NE(dialog, nullptr);
            auto* knöpfe =
                dialog->findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
            Steuerelement<QLineEdit>(dialog, "filename")->setText(datei);
            knöpfe->button(QDialogButtonBox::Ok)->click();
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(dialoge->meldungen.size(), 1);
            knöpfe->button(QDialogButtonBox::Cancel)->click();
        });
        hauptfenster->mnuVorschau->trigger();
    }

    // "Datensicherung", "In Ordner sichern" into the folder typed: the window stays with the
    // message, and is closed.
    void AlsSicherungsziel(const QString& ordner)
    {
        führer.Erwarten(QStringLiteral("MDBExport"), [this, ordner](QWidget* fenster) {
            Steuerelement<QCheckBox>(fenster, "DiskVerteiler")->setChecked(false);
            Steuerelement<QCheckBox>(fenster, "HDVerteiler")->setChecked(true);
            Steuerelement<QLineEdit>(fenster, "DirSicher")->setText(ordner);
            Steuerelement<QPushButton>(fenster, "cmdok")->click();
            EXPECT_TRUE(fenster->isVisible());
            EXPECT_EQ(dialoge->meldungen.size(), 1);
            Steuerelement<QPushButton>(fenster, "cmdabbrechen")->click();
        });
        hauptfenster->mnuDExport->trigger();
    }
};

TEST_P(Datenbankziel, is_refused_with_a_message_and_nothing_of_the_database_changes)
{
    const Zielfall& fall = GetParam();
    const QString datei = Datei(QString::fromLatin1(fall.datei));
    const QString stamm = Datenbankdatei();
    if (fall.liegt)
        DurchSqliteKopieren(stamm, datei);
    const QByteArray gelegen = Dateiinhalt(datei);
    ini.StringValue(QStringLiteral("Drucker"), QStringLiteral("PDFDatei"),
                    fall.weg == Weg::PdfEinstellung ? QString::fromLatin1(fall.datei)
                                                    : QStringLiteral("ausdruck.pdf"));
    IntroErwarten();
    ASSERT_TRUE(Starten());
    Datenbank->Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (9, 'Neun')");
    const Stand vorher = Lesen(stamm);
    ASSERT_FALSE(vorher.log.isEmpty());
    ASSERT_TRUE(vorher.indexgesperrt);
    const QByteArray einstellungen = Dateiinhalt(Datei("Brevolux.ini"));
    const qint64 sperre = QFileInfo(Datei("Brevolux.lock")).size();
    dialoge->meldungen.clear();

    switch (fall.weg) {
    case Weg::PdfEinstellung:
        hauptfenster->mnuZüchterliste->trigger();
        EXPECT_EQ(dialoge->texte(),
                  QStringList{Stammdateien::Abweisung(datei, "Drucker", "PDFDatei")});
        break;
    case Weg::Druckdialog:
        ImDruckdialog(datei);
        EXPECT_EQ(dialoge->texte(), QStringList{Stammdateien::Abweisung(datei)});
        break;
    case Weg::Sicherungsziel:
        AlsSicherungsziel(datei);
        EXPECT_EQ(dialoge->texte(), QStringList{Stammdateien::Abweisung(datei)});
        break;
    }

    EXPECT_EQ(führer.offeneSchritte(), 0);
    if (fall.liegt) {
        EXPECT_TRUE(dialoge->texte().value(0).contains(
            QStringLiteral("Sie ist seine Datei \"%1\" oder führt zu ihr.").arg(fall.datei)));
        EXPECT_EQ(Dateiinhalt(datei), gelegen);
        EXPECT_FALSE(gelegen.isEmpty());
    }
    // The backup closed the database and opened it again; the other ways left it open.
    if (fall.weg != Weg::Sicherungsziel) {
        EXPECT_EQ(Lesen(stamm), vorher);
    }
    for (const QString& begleiter : Stammdateien::Begleitdateien(stamm))
        EXPECT_FALSE(QFileInfo(begleiter).isDir()) << begleiter.toStdString();
    EXPECT_FALSE(QFileInfo::exists(stamm + "-journal"));
    EXPECT_FALSE(QFileInfo::exists(Datei("ausdruck.pdf")));
    // Not even prepared: the backup empties the result tables first.
    EXPECT_EQ(Datenbank->Einzelwert("SELECT count(*) FROM Preisliste"), 1);
    // The preview keeps its size there: only the other ways leave the settings as they were,
    // and none loses them.
    if (fall.weg != Weg::Druckdialog) {
        EXPECT_EQ(Dateiinhalt(Datei("Brevolux.ini")), einstellungen);
    }
    ASSERT_EQ(ini.LongValue("Brevolux", "UpdAO2021"), 1);
    EXPECT_EQ(QFileInfo(Datei("Brevolux.lock")).size(), sperre);
    EXPECT_FALSE(QFileInfo::exists(Datei("Copy.mdb")));

    ASSERT_TRUE(WiederStarten());
    EXPECT_EQ(dialoge->texte(), QStringList());
    EXPECT_EQ(protokoll(), QStringList{"DatenbankKonvertieren"});
    EXPECT_EQ(Datenbank->Einzelwert("SELECT Name FROM Vereine WHERE VNr=9"), "Neun");
}

// Qt's print dialog built otherwise than the program knows it: one of the children that the
// program guards is missing under its name (hidden here as Qt is built). Then "Drucken..." in
// the preview and "Drucker einrichten" refuse printing into a file with a message instead of
// showing a dialog in which Qt would open the file typed (the database's index here) itself; the
// database keeps its bytes and the program its lock, and no file is printed.
class Ungeschützter : public Starttestumgebung
{
protected:
    void SetUp() override
    {
        Starttestumgebung::SetUp();
        Ausführen("INSERT INTO RV (KVNr,RVNr,Name) VALUES (1,2,'RV Rhein')");
        Ausführen("INSERT INTO Preisliste (Eintrag) VALUES ('Seite 1')");
        ini.StringValue(QStringLiteral("Reise"), QStringLiteral("Richtung"), QStringLiteral("S"));
    }
};

TEST_F(Ungeschützter, print_dialog_refuses_printing_into_a_file_and_leaves_the_database)
{
    const QString refusal = QStringLiteral(
        "Drucken in eine Datei ist über den Druckdialog nicht möglich: Das Programm kann die dort "
        "gewählte Datei nicht prüfen, bevor der Dialog sie öffnet.\nUm auf einem Drucker zu "
        "drucken, entfernen Sie den Eintrag \"PDFDatei\" im Abschnitt [Drucker] der Datei "
        "\"Brevolux.ini\".");
    const QString stamm = Datenbankdatei();
    ini.StringValue(QStringLiteral("Drucker"), QStringLiteral("PDFDatei"),
                    QStringLiteral("ausdruck.pdf"));
    IntroErwarten();
    ASSERT_TRUE(Starten());
    Datenbank->Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (9, 'Neun')");
    const Stand vorher = Lesen(stamm);
    ASSERT_TRUE(vorher.indexgesperrt);
    const struct
    {
        const char* name;
        const char* kind; // its object name; "" for the button box, found by its type
        bool einrichten;  // "Drucker einrichten" rather than the preview's "Drucken..."
    } fälle[] = {
        {"the name box missing", "filename", false},
        {"the browse button missing", "fileBrowser", false},
        {"the printer list missing", "printers", false},
        {"the buttons not where they were", "", false},
        {"the set-up form, the name box missing", "filename", true},
    };
    // Should the dialog come after all, the clerk types the database's index as the file to
    // print into and presses OK, then cancels.
    QPointer<QLineEdit> namensfeld;
    bool getippt = false;
    führer.Dulden(QStringLiteral("frmVorschau"));
    führer.Dulden(QString(), [&](QWidget* fenster) {
        // Qt's own question whether to overwrite the file: No.
        if (!qobject_cast<QPrintDialog*>(fenster)) {
            static_cast<QDialog*>(fenster)->reject();
            return;
        }
        auto* knöpfe = fenster->findChild<QDialogButtonBox*>();
        ASSERT_TRUE(namensfeld && knöpfe);
        if (!std::exchange(getippt, true)) {
            namensfeld->setText(stamm + "-shm");
            knöpfe->button(QDialogButtonBox::Ok)->click();
        }
        if (fenster->isVisible())
            knöpfe->button(QDialogButtonBox::Cancel)->click();
    });
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Testeingriffe::Setzen([&fall, &namensfeld](const QString& stelle, const QString&) {
            if (stelle != QLatin1String("Druckdialog gebaut"))
                return;
            for (QWidget* fenster : QApplication::allWidgets()) {
                auto* dialog = qobject_cast<QPrintDialog*>(fenster);
                if (!dialog)
                    continue;
                namensfeld = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
                if (*fall.kind) {
                    auto* kind = dialog->findChild<QWidget*>(QString::fromLatin1(fall.kind));
                    ASSERT_NE(kind, nullptr);
                    kind->setObjectName(QStringLiteral("verborgen"));
                } else {
                    dialog->findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly)
                        ->setParent(new QWidget(dialog));
                }
            }
        });
        dialoge->meldungen.clear();
        führer.gesehen.clear();
        getippt = false;

        if (fall.einrichten) {
            hauptfenster->mnuDrucker->trigger();
        } else {
            führer.Erwarten(QStringLiteral("frmVorschau"), [](QWidget* vorschau) {
                Steuerelement<QPushButton>(vorschau, "cmdDrucken")->click();
                Steuerelement<QPushButton>(vorschau, "cmdSchließen")->click();
            });
            hauptfenster->mnuVorschau->trigger();
        }

        Testeingriffe::Setzen({});
        EXPECT_EQ(dialoge->texte(), QStringList{refusal});
        EXPECT_EQ(führer.gesehen, fall.einrichten ? QStringList() : QStringList{"frmVorschau"});
        EXPECT_EQ(Lesen(stamm), vorher);
        EXPECT_FALSE(QFileInfo::exists(Datei("ausdruck.pdf")));
    }
    EXPECT_EQ(führer.offeneSchritte(), 0);
    ASSERT_TRUE(WiederStarten());
    EXPECT_EQ(dialoge->texte(), QStringList());
    EXPECT_EQ(Datenbank->Einzelwert("SELECT Name FROM Vereine WHERE VNr=9"), "Neun");
}

// A name through a symbolic link to a subfolder of the program folder and "..": the system
// follows the link first and takes ".." from the subfolder, so "<L>/../Stamm.mdb" is the
// database, with the link inside the folder or outside it. So is the log, the index or the
// journal of a database that "Stamm.mdb" links to elsewhere, where SQLite keeps them (asked of
// SQLite), whether they are there or not. Named as the PDF file of the settings and printed
// ("Reiseplan drucken"), or as the control unit's port (the port opened by "Reiseplanorte
// löschen"), it is refused with one box naming it before anything opens it (the system reports
// no opening of the database and no write of the settings by any name, and no opening of a
// file in the linked database's folder): the database keeps its bytes and this process its
// lock, the settings their bytes, and the next start finds all as it was. The start itself,
// also of the linked database, shows nothing. A bare port name lies below /dev, where the
// serial port opens it.
enum class Verweisweg {
    Pdf,  // [Drucker] PDFDatei, then "Extras > Reiseplan drucken"
    Port, // [Kommunikation] COM1Pfad of the control unit's port 1
};

enum class Verweisort {
    Innen,  // the link in another subfolder of the program folder
    Außen,  // the link in a folder elsewhere
    Geräte, // no link: a bare port name, "shm/../../<folder>/<file>" below /dev
    // "Stamm.mdb" a link to the file in a folder elsewhere, which SQLite resolves and names its
    // journal, log and index after: one of those named by its whole path as SQLite gives it, or
    // relative (from the program folder for the PDF file, below /dev for the port) with a
    // relative link.
    Datenbankverweis,
    RelativerDatenbankverweis,
};

struct Verweisfall
{
    const char* name;
    Verweisweg weg;
    Verweisort ort;
    const char* datei; // in the program folder; "-wal", "-shm", "-journal" of a linked database
};

bool Datenbankverweis(const Verweisfall& fall)
{
    return fall.ort == Verweisort::Datenbankverweis ||
           fall.ort == Verweisort::RelativerDatenbankverweis;
}

void PrintTo(const Verweisfall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

// What the system saw done to files, by whatever name, while the object watched them: each
// opening ("geöffnet") and each closing after a write ("geschrieben"), as "<file> <what>".
class Dateiwache
{
public:
    // A folder among them stands for every file in it ("<folder>/<file> geöffnet").
    explicit Dateiwache(const QStringList& dateien)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        for (const QString& datei : dateien)
            m_namen.insert(::inotify_add_watch(m_fd, QFile::encodeName(datei).constData(),
                                               IN_OPEN | IN_CLOSE_WRITE),
                           QFileInfo(datei).fileName());
    }
    ~Dateiwache() { ::close(m_fd); }
    Dateiwache(const Dateiwache&) = delete;
    Dateiwache& operator=(const Dateiwache&) = delete;

    QStringList Ereignisse() const
    {
        QStringList ereignisse;
        alignas(inotify_event) char puffer[4096];
        for (ssize_t n; (n = ::read(m_fd, puffer, sizeof puffer)) > 0;)
            for (ssize_t i = 0; i < n;) {
                const auto* ereignis = reinterpret_cast<const inotify_event*>(puffer + i);
                const QString datei =
                    m_namen.value(ereignis->wd) +
                    (ereignis->len > 0 ? '/' + QFile::decodeName(ereignis->name) : QString());
                if (ereignis->mask & IN_OPEN)
                    ereignisse << datei + " geöffnet";
                if (ereignis->mask & IN_CLOSE_WRITE)
                    ereignisse << datei + " geschrieben";
                i += static_cast<ssize_t>(sizeof(inotify_event) + ereignis->len);
            }
        return ereignisse;
    }

private:
    int m_fd;
    QMap<int, QString> m_namen;
};

class Verweisziel : public Starttestumgebung, public ::testing::WithParamInterface<Verweisfall>
{
protected:
    void SetUp() override
    {
        Starttestumgebung::SetUp();
        Ausführen("INSERT INTO RV (KVNr,RVNr,Name) VALUES (1,2,'RV Rhein')");
        Ausführen("INSERT INTO Orte (Name, Länge, Breite) VALUES ('Reims', 4021230, 49151230)");
        Ausführen("INSERT INTO Flüge (Nummer, OrtID, Auflaß) VALUES (1, 1, "
                  "'2026-05-03 07:30:00')");
        ini.StringValue(QStringLiteral("Reise"), QStringLiteral("Richtung"), QStringLiteral("S"));
        ASSERT_TRUE(QDir().mkpath(Datei("Listen")));
        ASSERT_TRUE(QDir().mkpath(Datei("Zettel")));
    }

    // The name of the case: through its link, or below /dev; a linked database is moved and
    // linked here, before the start.
    QString Name(const Verweisfall& fall)
    {
        const QString datei = QString::fromLatin1(fall.datei);
        if (Datenbankverweis(fall))
            return Verwiesen(fall);
        if (fall.ort == Verweisort::Geräte)
            return "shm/../.." + Datei(datei);
        const QString verweis =
            fall.ort == Verweisort::Innen ? Datei("Zettel/L") : anderswo.filePath("L");
        EXPECT_TRUE(QFile::link(Datei("Listen"), verweis));
        return verweis + "/../" + datei;
    }

    QString Verwiesen(const Verweisfall& fall)
    {
        const bool relativ = fall.ort == Verweisort::RelativerDatenbankverweis;
        const QString programm = QFileInfo(ordner.path()).canonicalFilePath();
        sqlite = Verlinken(Datenbankdatei(), anderswo.path(),
                           relativ ? Verweis::Relativ : Verweis::Absolut);
        const QString endung = QString::fromLatin1(fall.datei);
        const QString begleiter = endung == "-wal"   ? sqlite.log
                                  : endung == "-shm" ? sqlite.index
                                                     : sqlite.journal;
        EXPECT_EQ(begleiter, sqlite.datei + endung);
        if (!relativ)
            return begleiter;
        return fall.weg == Verweisweg::Port ? "shm/../.." + begleiter
                                            : QDir(programm).relativeFilePath(begleiter);
    }

    QTemporaryDir anderswo;
    Sqlitenamen sqlite; // of a linked database
};

TEST_P(Verweisziel, a_link_to_a_subfolder_and_dot_dot_is_refused_before_anything_opens_it)
{
    const Verweisfall& fall = GetParam();
    const QString name = Name(fall);
    // The name as the port opens it, as the printer opens it.
    const QString geöffnet = name.startsWith("shm/")        ? "/dev/" + name
                             : QFileInfo(name).isRelative() ? Datei(name)
                                                            : name;
    // The file as SQLite has it open.
    const QString stamm = Datenbankverweis(fall) ? sqlite.datei : Datenbankdatei();
    if (fall.weg == Verweisweg::Pdf) {
        ini.StringValue(QStringLiteral("Drucker"), QStringLiteral("PDFDatei"), name);
    } else {
        ini.StringValue(QStringLiteral("Drucker"), QStringLiteral("PDFDatei"),
                        QStringLiteral("ausdruck.pdf"));
        ini.StringValue(QStringLiteral("Kommunikation"), QStringLiteral("PlovaCOM"),
                        QStringLiteral("1"));
        ini.StringValue(QStringLiteral("Kommunikation"), QStringLiteral("COM1Pfad"), name);
    }
    IntroErwarten();
    ASSERT_TRUE(Starten());
    EXPECT_EQ(dialoge->texte(), QStringList());
    Datenbank->Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (9, 'Neun')");
    const Stand vorher = Lesen(stamm);
    ASSERT_FALSE(vorher.log.isEmpty());
    ASSERT_TRUE(vorher.indexgesperrt);
    const QByteArray einstellungen = Dateiinhalt(Datei("Brevolux.ini"));
    const QStringList dort =
        QDir(anderswo.path())
            .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    dialoge->meldungen.clear();
    QStringList beobachtet{stamm, Datei("Brevolux.ini")};
    if (Datenbankverweis(fall))
        beobachtet << anderswo.path();
    const Dateiwache wache(beobachtet);

    if (fall.weg == Verweisweg::Pdf)
        hauptfenster->mnuReiseplanDrucken->trigger();
    else
        hauptfenster->mnuOrteLöschen->trigger();

    // The settings are read again, as every print and every port reads them; nothing else.
    for (const QString& ereignis : wache.Ereignisse())
        EXPECT_EQ(ereignis, "Brevolux.ini geöffnet");

    const QString gehört =
        QString::fromLatin1(fall.datei) != "Brevolux.ini"
            ? QStringLiteral("Die Datei \"%1\" gehört zur Datenbank dieses Programms. Sie kann "
                             "hier weder gelesen noch beschrieben werden, denn das könnte die "
                             "Datenbank zerstören.\n")
            : QStringLiteral("Die Datei \"%1\" gehört zu diesem Programm: Sie ist seine Datei "
                             "\"Brevolux.ini\" oder führt zu ihr. Sie kann hier weder gelesen noch "
                             "beschrieben werden, denn das Programm braucht sie, wie sie ist.\n");
    const QString eingestellt = fall.weg == Verweisweg::Pdf
                                    ? QStringLiteral("\"PDFDatei\" im Abschnitt [Drucker]")
                                    : QStringLiteral("\"COM1Pfad\" im Abschnitt [Kommunikation]");
    const QString abweisung =
        gehört.arg(geöffnet) + QStringLiteral("Sie ist im Eintrag %1 der Datei \"Brevolux.ini\" "
                                              "eingestellt. Bitte tragen Sie dort eine andere "
                                              "Datei ein.")
                                   .arg(eingestellt);
    EXPECT_EQ(dialoge->texte(),
              QStringList{fall.weg == Verweisweg::Pdf
                              ? abweisung
                              : QStringLiteral("Beim Öffnen der PLOVA-Schnittstelle ist Fehler "
                                               "8006 aufgetreten!\n") +
                                    abweisung});
    EXPECT_EQ(Lesen(stamm), vorher);
    EXPECT_EQ(Dateiinhalt(Datei("Brevolux.ini")), einstellungen);
    EXPECT_FALSE(QFileInfo::exists(Datei("ausdruck.pdf")));
    EXPECT_EQ(QDir(anderswo.path())
                  .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
              dort);
    EXPECT_EQ(QDir(Datei("Listen")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList());
    EXPECT_EQ(QDir(Datei("Zettel")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              fall.ort == Verweisort::Innen ? QStringList{"L"} : QStringList());
    EXPECT_FALSE(hauptfenster->Comm.PortOpen());

    ASSERT_TRUE(WiederStarten());
    EXPECT_EQ(dialoge->texte(), QStringList());
    EXPECT_EQ(Datenbank->Einzelwert("SELECT Name FROM Vereine WHERE VNr=9"), "Neun");
    EXPECT_EQ(Datenbank->Einzelwert("PRAGMA integrity_check"), "ok");
}

INSTANTIATE_TEST_SUITE_P(
    Wege, Verweisziel,
    ::testing::Values(
        Verweisfall{"pdf_link_inside_database", Verweisweg::Pdf, Verweisort::Innen, "Stamm.mdb"},
        Verweisfall{"pdf_link_outside_database", Verweisweg::Pdf, Verweisort::Außen, "Stamm.mdb"},
        Verweisfall{"pdf_link_inside_ini", Verweisweg::Pdf, Verweisort::Innen, "Brevolux.ini"},
        Verweisfall{"pdf_link_outside_ini", Verweisweg::Pdf, Verweisort::Außen, "Brevolux.ini"},
        Verweisfall{"port_link_inside_database", Verweisweg::Port, Verweisort::Innen, "Stamm.mdb"},
        Verweisfall{"port_link_outside_database", Verweisweg::Port, Verweisort::Außen, "Stamm.mdb"},
        Verweisfall{"port_link_inside_ini", Verweisweg::Port, Verweisort::Innen, "Brevolux.ini"},
        Verweisfall{"port_link_outside_ini", Verweisweg::Port, Verweisort::Außen, "Brevolux.ini"},
        Verweisfall{"port_bare_name_below_dev_database", Verweisweg::Port, Verweisort::Geräte,
                    "Stamm.mdb"},
        Verweisfall{"pdf_linked_database_log", Verweisweg::Pdf, Verweisort::Datenbankverweis,
                    "-wal"},
        Verweisfall{"pdf_linked_database_index", Verweisweg::Pdf, Verweisort::Datenbankverweis,
                    "-shm"},
        Verweisfall{"pdf_linked_database_journal", Verweisweg::Pdf, Verweisort::Datenbankverweis,
                    "-journal"},
        Verweisfall{"pdf_relatively_linked_database_log", Verweisweg::Pdf,
                    Verweisort::RelativerDatenbankverweis, "-wal"},
        Verweisfall{"pdf_relatively_linked_database_index", Verweisweg::Pdf,
                    Verweisort::RelativerDatenbankverweis, "-shm"},
        Verweisfall{"pdf_relatively_linked_database_journal", Verweisweg::Pdf,
                    Verweisort::RelativerDatenbankverweis, "-journal"},
        Verweisfall{"port_linked_database_log", Verweisweg::Port, Verweisort::Datenbankverweis,
                    "-wal"},
        Verweisfall{"port_linked_database_index", Verweisweg::Port, Verweisort::Datenbankverweis,
                    "-shm"},
        Verweisfall{"port_linked_database_journal", Verweisweg::Port, Verweisort::Datenbankverweis,
                    "-journal"},
        Verweisfall{"port_relatively_linked_database_log", Verweisweg::Port,
                    Verweisort::RelativerDatenbankverweis, "-wal"},
        Verweisfall{"port_relatively_linked_database_index", Verweisweg::Port,
                    Verweisort::RelativerDatenbankverweis, "-shm"},
        Verweisfall{"port_relatively_linked_database_journal", Verweisweg::Port,
                    Verweisort::RelativerDatenbankverweis, "-journal"}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Wege, Datenbankziel,
    ::testing::Values(
        Zielfall{"pdf_setting_database", Weg::PdfEinstellung, "Stamm.mdb"},
        Zielfall{"pdf_setting_log", Weg::PdfEinstellung, "Stamm.mdb-wal"},
        Zielfall{"pdf_setting_index", Weg::PdfEinstellung, "Stamm.mdb-shm"},
        Zielfall{"print_dialog_database", Weg::Druckdialog, "Stamm.mdb"},
        Zielfall{"print_dialog_log", Weg::Druckdialog, "Stamm.mdb-wal"},
        Zielfall{"print_dialog_index", Weg::Druckdialog, "Stamm.mdb-shm"},
        Zielfall{"backup_database", Weg::Sicherungsziel, "Stamm.mdb"},
        Zielfall{"backup_log", Weg::Sicherungsziel, "Stamm.mdb-wal"},
        Zielfall{"backup_index", Weg::Sicherungsziel, "Stamm.mdb-shm"},
        Zielfall{"pdf_setting_program_ini", Weg::PdfEinstellung, "Brevolux.ini"},
        Zielfall{"pdf_setting_start_lock", Weg::PdfEinstellung, "Brevolux.lock"},
        Zielfall{"pdf_setting_safety_copy", Weg::PdfEinstellung, "Copy.mdb"},
        Zielfall{"print_dialog_versions_ini", Weg::Druckdialog, "Versionen.ini"},
        Zielfall{"pdf_setting_restore_copy", Weg::PdfEinstellung, "AltStamm.mdb", true},
        Zielfall{"print_dialog_restore_copy", Weg::Druckdialog, "AltStamm.mdb", true},
        Zielfall{"pdf_setting_copy_before_a_journal", Weg::PdfEinstellung, "Stamm.mdb.vor-Journal",
                 true},
        Zielfall{"pdf_setting_log_put_aside", Weg::PdfEinstellung, "Stamm.mdb-wal.fremd2", true},
        Zielfall{"pdf_setting_damaged_log_kept", Weg::PdfEinstellung, "Stamm.mdb-wal.defekt"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
