/*
 * Brings remote-strike flight data into a race, either from a file the user picks or from the
 * server for the fanciers marked for it. Both ways meet in ImportFernabschlagW, which imports into
 * the race in the global AktFlugnummer, so each handler sets that number from the travel plan's
 * choice before importing. Messages of download and import are appended to one info panel laid
 * over the buttons. The handlers do their work inside MitFehlerfalle, under a name of their own.
 */
#include "frmFernabschlag.h"

#include "Aussenprogramm.h"
#include "Austauschdatei.h"
#include "Austauschlauf.h"
#include "Bedienhelfer.h"
#include "Datenbank.h"
#include "Fehlerfalle.h"
#include "Fernabschlagbild.h"
#include "Fernabschlagdownload.h"
#include "Flugdatenimport.h"
#include "Globale.h"
#include "Kalenderwoche.h"
#include "MsgBox.h"
#include "Programmordner.h"
#include "Steuerelemente.h"
#include "Texthelfer.h"
#include "frmFernabschlagFlugart.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>

// `gewählt` matters only with `reiseplan` set; otherwise the window works on the race already in
// AktFlugnummer.
frmFernabschlag::frmFernabschlag(bool reiseplan, std::optional<quint8> gewählt, QWidget* parent)
    : QDialog(parent), m_reiseplan(reiseplan), m_gewählt(gewählt)
{
    setObjectName(QStringLiteral("frmFernabschlag"));
    setWindowTitle(QStringLiteral("Fernabschlag"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setFixedSize(319, 314);

    Image1 = new Fernabschlagbild(this);
    Image1->setGeometry(10, 2, 300, 169);
    cmdFernabschlagDatei =
        Knopf(this, QStringLiteral("Datei einlesen"), QStringLiteral("cmdFernabschlagDatei"));
    cmdFernabschlagDatei->setGeometry(10, 178, 301, 39);
    Command1 = Knopf(this, QStringLiteral("Online Daten laden"), QStringLiteral("Command1"));
    Command1->setGeometry(10, 222, 301, 39);
    cmdUhrenstreifen =
        Knopf(this, QStringLiteral("Uhrenstreifen anzeigen"), QStringLiteral("cmdUhrenstreifen"));
    cmdUhrenstreifen->setGeometry(10, 266, 301, 39);

    // Created after the picture and the buttons, and nearly as large as the window, so it covers
    // them once shown. It stays hidden until a handler needs it.
    frmFUe = Steuerelement(new QGroupBox(QStringLiteral("Info"), this), "frmFUe");
    frmFUe->setGeometry(8, 4, 303, 303);
    txtinfo = Steuerelement(new QPlainTextEdit(frmFUe), "txtinfo");
    txtinfo->setGeometry(6, 16, 291, 249);
    txtinfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cmdok = Knopf(frmFUe, QStringLiteral("OK"), QStringLiteral("cmdok"));
    cmdok->setGeometry(4, 268, 295, 29);
    frmFUe->hide();

    connect(cmdFernabschlagDatei, &QPushButton::clicked, this,
            &frmFernabschlag::cmdFernabschlagDatei_Click);
    connect(Command1, &QPushButton::clicked, this, &frmFernabschlag::Command1_Click);
    connect(cmdUhrenstreifen, &QPushButton::clicked, this,
            &frmFernabschlag::cmdUhrenstreifen_Click);
    connect(cmdok, &QPushButton::clicked, this, &frmFernabschlag::cmdok_Click);
}

void frmFernabschlag::showEvent(QShowEvent* ereignis)
{
    QDialog::showEvent(ereignis);
    FormZentrieren(this);
}

// With a travel plan, true guarantees that m_gewählt holds a value; the handlers dereference it on
// that ground and must call this first. Without a plan the answer is true and AktFlugnummer is
// left as it stands.
bool frmFernabschlag::FlugGewählt() const
{
    if (m_reiseplan && !m_gewählt) {
        MsgBox(QStringLiteral("Wählen Sie erst einen Flug aus dem Reiseplan aus."),
               vbOKOnly | vbExclamation);
        return false;
    }
    return true;
}

// AktFlugnummer must already name the target race, since the race is not a parameter. Import lines
// go to the info panel as they arrive.
void frmFernabschlag::ImportFernabschlagW(const QString& Datei)
{
    FlugdatenImportieren(OffeneDatenbank(), Datei, Fernabschlagdialekt(),
                         [this](const QString& zeile) { InfoAnhängen(zeile); });
}

void frmFernabschlag::cmdFernabschlagDatei_Click()
{
    if (!FlugGewählt())
        return;
    MitFehlerfalle(QStringLiteral("FernabschlagDatei"), [this] {
        const QString pfad =
            ImportdateiWählen(
                QStringLiteral("Fernabschlag Flugdaten importieren"),
                Austauschfilter(QStringLiteral("Fernabschlag Flugdaten"), QStringLiteral("w*.*")))
                .trimmed();
        // An empty path ends the handler before AktFlugnummer is changed or the panel opens.
        if (pfad.isEmpty())
            return;
        if (m_reiseplan)
            AktFlugnummer = *m_gewählt;
        frmFUe->show();
        frmFUe->raise();
        ImportFernabschlagW(pfad);
    });
}

void frmFernabschlag::Command1_Click()
{
    frmFUe->show();
    frmFUe->raise();
    // Reset at each click, so that the choice of an earlier run is not the starting value for the
    // flight type window.
    Flugart = 0;
    if (!FlugGewählt())
        return;
    MitFehlerfalle(QStringLiteral("Command1_Click"), [this] {
        // Tested before the flight type is asked for and before AktFlugnummer changes, so a run
        // without a server leaves the current race alone.
        const QString server = FernabschlagServer();
        if (server.isEmpty()) {
            MsgBox(QStringLiteral("Für den Fernabschlag ist kein Server eingestellt."),
                   vbOKOnly | vbExclamation);
            return;
        }
        frmFernabschlagFlugart wahl(Flugart, this);
        wahl.exec();
        // Has to precede the query below, which looks up the release of the race in AktFlugnummer,
        // and the imports, which write into that race.
        if (m_reiseplan)
            AktFlugnummer = *m_gewählt;
        Datenbankverbindung& db = OffeneDatenbank();
        const Datensatzgruppe flug =
            db.Abfrage(QStringLiteral("SELECT Auflaß FROM Flüge WHERE Nummer=?"), {AktFlugnummer});
        if (flug.Ende()) {
            MsgBox(QStringLiteral("Die KW des Fluges konnte nicht ermittelt werden!"),
                   vbOKOnly | vbCritical);
            return;
        }
        // A race without a release has no week: the stems go without it.
        const QVariant auflaß = flug.Wert("Auflaß");
        // Two digits, as the file names need them: week 7 becomes "07".
        const QString woche =
            auflaß.isNull() ? QString() : MitNullen(Kalenderwoche(auflaß.toDateTime().date()), 2);
        // Returns only when the loop over the fanciers is done or broken off. The download's lines
        // and those of each import share the panel, so a fancier's import lines stand before his
        // clock strip line.
        FernabschlagLaden(
            db, server, woche, Flugart, [this](const QString& zeile) { InfoAnhängen(zeile); },
            [this](const QString& datei) { ImportFernabschlagW(datei); });
    });
}

void frmFernabschlag::InfoAnhängen(const QString& zeile)
{
    // Text is inserted at the cursor, which the user may have moved by clicking or selecting;
    // going to the end first keeps the order and leaves a selection from being overwritten.
    txtinfo->moveCursor(QTextCursor::End);
    // The editor works with bare line feeds, so each CR LF becomes one. Inserting, unlike
    // appendPlainText, adds no paragraph of its own, so the line breaks are those of the text.
    txtinfo->insertPlainText(QString(zeile).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void frmFernabschlag::cmdUhrenstreifen_Click()
{
    MitFehlerfalle(QStringLiteral("cmdUhrenstreifen_Click"), [] {
        // Opens the download folder as a whole, where transfer files lie beside the strips; the
        // user picks the strip there.
        Außenprogramm::DesktopÖffnen(
            Programmordner::VorhandeneDatei(QStringLiteral("fernabschlag")));
    });
}

void frmFernabschlag::cmdok_Click()
{
    // OK closes the whole window with the result Accepted, not just the panel.
    frmFUe->hide();
    accept();
}
