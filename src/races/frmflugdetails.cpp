/*
 * Asks for the race to be read out, together with its naming limits and the communication
 * settings. Loading fills the races, limits and port lists and then locks the window until a race
 * is chosen. That choice unlocks it and loads the limits of the race's medal class, through the
 * handler of the class list or directly. The take-over checks the ports, writes both groups of
 * settings and leaves the race number in AktFlugnummer. Two lists run in parallel and must be
 * filled in step: Medaillen with the entries of cmbflug, m_benennungsfelder with the keys of
 * Benennungsschluessel().
 */
#include "frmflugdetails.h"

#include "ComPorts.h"
#include "Datenbank.h"
#include "Einstellungsschluessel.h"
#include "Fehlerfalle.h"
#include "FuehrendeZahl.h"
#include "Globale.h"
#include "Kommunikationseinstellungen.h"
#include "MsgBox.h"
#include "Portzuordnung.h"
#include "Reiseplan.h"
#include "RundenGerade.h"
#include "Steuerelemente.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

using Kommunikation::Schlüssel;

namespace {

// The order in which the take-over writes the section `Kommunikation`.
const QList<Schlüssel> kommunikationsreihenfolge{
    Schlüssel::PlovaCOM,
    Schlüssel::TaurisCOM,
    Schlüssel::ClubaCOM,
    Schlüssel::Klubabschlag,
    Schlüssel::Klubabschlag_Funkuhr,
    Schlüssel::UnikonCOM,
    Schlüssel::PlovaTimeout,
    Schlüssel::Direktmodus,
    Schlüssel::MUX,
    Schlüssel::RingKontrolle,
    Schlüssel::ZuordnenRingInfo,
    Schlüssel::DataSicom,
    Schlüssel::Echtzeit,
};

const QString keinGerätText = QStringLiteral("nicht vorhanden");

// A maximum box: two digits, "0" at first.
QLineEdit* Maximum(QWidget* eltern, const QString& name)
{
    QLineEdit* feld = Ziffernfeld(eltern, name, 2);
    feld->setText(QStringLiteral("0"));
    Ziffernbreite(feld, 400);
    return feld;
}

// Fills a port list with "COM<k>" for each port k (item data k) and, with `keinGerät`, the entry
// "nicht vorhanden" last; the entry of port `gewählt` is selected, none when it is not listed.
// Filled and selected without running the list's handler: a port selected while its entry is the
// last one at that moment runs no program search.
void PortlisteFüllen(QComboBox* liste, const QList<int>& ports, std::optional<int> gewählt,
                     bool keinGerät)
{
    const QSignalBlocker sperre(liste);
    for (int k : ports)
        liste->addItem(QStringLiteral("COM") + QString::number(k), k);
    if (keinGerät)
        liste->addItem(keinGerätText);
    // The search goes by item data, not by text. It gives -1 for a port that is not listed, which
    // selects nothing; "nicht vorhanden" carries no data and so matches no port number.
    liste->setCurrentIndex(gewählt ? liste->findData(*gewählt) : -1);
}

// Selects the last entry, which is "nicht vorhanden" in the lists filled with it. The list's
// handler runs on the change; for ClubaCom it returns at once on this entry.
void Letzten(QComboBox* liste)
{
    liste->setCurrentIndex(liste->count() - 1);
}

// Leaves an existing choice alone. On an empty list the index stays -1, so callers cannot count on
// an entry being selected afterwards.
void ErstenFallsKeiner(QComboBox* liste)
{
    if (liste->currentIndex() < 0)
        liste->setCurrentIndex(0);
}

// A stored port number that names no port present (its device path is missing).
bool Fehlt(std::optional<int> gespeichert, const QList<int>& ports)
{
    // Neither an empty value nor 0 counts as a missing port. With COM1 and COM3 present, a stored
    // 5 is missing, a stored 3 or 0 is not.
    return gespeichert && *gespeichert != 0 && !ports.contains(*gespeichert);
}

} // namespace

frmflugdetails::frmflugdetails(std::optional<int> vorwahl, QWidget* parent)
    : Datenmaske(parent, Abbruch::ÜbergabeBehalten)
{
    setObjectName(QStringLiteral("frmflugdetails"));
    setWindowTitle(QStringLiteral("Flugangaben"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    frmflugwahl = Steuerelement(new QGroupBox(QStringLiteral("Flug wählen"), this), "frmflugwahl");
    cmbflug = Steuerelement(new QComboBox(frmflugwahl), "cmbflug");
    (new QVBoxLayout(frmflugwahl))->addWidget(cmbflug);

    frmSchnittstelle = Steuerelement(new QGroupBox(this), "frmSchnittstelle");
    auto* schnittstelle = new QHBoxLayout(frmSchnittstelle);
    // Both helpers create their boxes as children of frmSchnittstelle and lay them out there, so
    // it has to exist before they are called.
    schnittstelle->addWidget(AnschlüsseAufbauen());
    schnittstelle->addWidget(AngabenAufbauen());

    cmdCancel = Knopf(this, QStringLiteral("Abbrechen"), QStringLiteral("cmdCancel"));
    cmduebernehmen = Knopf(this, QStringLiteral("Übernehmen"), QStringLiteral("cmduebernehmen"));

    auto* außen = new QVBoxLayout(this);
    außen->setSizeConstraint(QLayout::SetFixedSize);
    außen->addWidget(frmflugwahl);
    außen->addWidget(BenennungenAufbauen());
    außen->addWidget(frmSchnittstelle);
    außen->addLayout(Knopfzeile({cmdCancel, cmduebernehmen}));

    // Choosing from code runs the same handling as a click.
    connect(cmbflug, &QComboBox::currentIndexChanged, this,
            Fehlerfalle(QStringLiteral("cmbflug_Click"), [this] { cmbflug_Click(); }));
    connect(medaillie, &QComboBox::currentIndexChanged, this,
            Fehlerfalle(QStringLiteral("medaillie_Click"), [this] { Benennungen_laden(); }));
    connect(chkClub, &QCheckBox::toggled, this, &frmflugdetails::chkClub_Click);
    connect(ClubaCom, &QComboBox::currentIndexChanged, this, &frmflugdetails::ClubaCom_Click);
    connect(
        cmduebernehmen, &QPushButton::clicked, this,
        Fehlerfalle(QStringLiteral("cmduebernehmen_Click"), [this] { cmduebernehmen_Click(); }));
    connect(cmdCancel, &QPushButton::clicked, this, &frmflugdetails::reject);

    // Comes after the connections: the preselected race has to reach cmbflug_Click(), otherwise
    // the window would stay locked with a race showing.
    Form_Load(vorwahl);
}

QWidget* frmflugdetails::BenennungenAufbauen()
{
    frmBenennungen =
        Steuerelement(new QGroupBox(QStringLiteral("Benennungen"), this), "frmBenennungen");
    medaillie = Steuerelement(new QComboBox(frmBenennungen), "medaillie");
    // An entry's position is the class number stored with a race. FlügeLaden() checks stored
    // classes against the length of this list, so it must be filled before the races are loaded.
    medaillie->addItems(Medaillenklassen());
    medaillie->setCurrentIndex(-1);
    auto* gitter = new QGridLayout(frmBenennungen);
    gitter->addWidget(new QLabel(QStringLiteral("Medaillien Flug:"), frmBenennungen), 0, 0);
    gitter->addWidget(medaillie, 0, 1, 1, 2, Qt::AlignLeft);

    // The controls follow the keys' order: each switch key with the maximum key after it as
    // one row; the four medal maxima (between MED and A) as one row.
    const QList<Einstellungsschluessel>& schlüssel = Benennungsschluessel();
    auto* medaillenzeile = new QHBoxLayout;
    for (qsizetype i = 0; i < schlüssel.size(); ++i) {
        const QString& name = schlüssel[i].name;
        const int zeile = gitter->rowCount();
        const auto art = std::find_if(Benennungsarten().begin(), Benennungsarten().end(),
                                      [&](const Benennungsart& a) { return a.schalter == name; });
        if (art != Benennungsarten().end()) {
            auto* schalter = new QCheckBox(art->titel, frmBenennungen);
            schalter->setObjectName(name);
            // Steps on to the maximum key that belongs to the switch. With the switch at position
            // 4 the box is named after key 5, and the loop continues at 6. A switch key must
            // therefore never be the last one in the list.
            QLineEdit* grenze = Maximum(frmBenennungen, schlüssel[++i].name);
            gitter->addWidget(schalter, zeile, 0);
            gitter->addWidget(grenze, zeile, 1);
            gitter->addWidget(new QLabel(art->codes, frmBenennungen), zeile, 2);
            // Two fields for two keys, in key order. Loading and take-over match field i to key i,
            // so a field left out here would shift all that follow.
            m_benennungsfelder << schalter << grenze;
            continue;
        }
        // Only the first maximum without a switch places the shared row in the grid. The box added
        // right after makes the row non-empty, so the next ones just join it.
        if (medaillenzeile->isEmpty())
            gitter->addLayout(medaillenzeile, zeile, 0, 1, 3, Qt::AlignLeft);
        QLineEdit* grenze = Maximum(frmBenennungen, name);
        medaillenzeile->addWidget(grenze);
        medaillenzeile->addWidget(
            new QLabel(QStringLiteral("( ") + name + QStringLiteral(" )"), frmBenennungen));
        m_benennungsfelder << grenze;
    }
    return frmBenennungen;
}

QWidget* frmflugdetails::AnschlüsseAufbauen()
{
    Frame[0] =
        Steuerelement(new QGroupBox(QStringLiteral("Anschlüsse"), frmSchnittstelle), "Frame(0)");
    PlovaCom = Steuerelement(new QComboBox(Frame[0]), "PlovaCom");
    TaurisCom = Steuerelement(new QComboBox(Frame[0]), "TaurisCom");
    UnikonCom = Steuerelement(new QComboBox(Frame[0]), "UnikonCom");
    ClubaCom = Steuerelement(new QComboBox(Frame[0]), "ClubaCom");
    chkClub = Steuerelement(new QCheckBox(QStringLiteral("Clubabschlag:"), Frame[0]), "chkClub");
    chkCA_FU = Steuerelement(new QCheckBox(QStringLiteral("mit Funkuhr"), Frame[0]), "chkCA_FU");
    auto* unikon = new QLabel(QStringLiteral("Unikon:"), Frame[0]);
    // The Unikon port is kept, never shown.
    unikon->hide();
    UnikonCom->hide();

    auto* gitter = new QGridLayout(Frame[0]);
    gitter->addWidget(new QLabel(QStringLiteral("PLOVA:"), Frame[0]), 0, 0);
    gitter->addWidget(PlovaCom, 0, 1);
    gitter->addWidget(new QLabel(QStringLiteral("TauRIS:"), Frame[0]), 1, 0);
    gitter->addWidget(TaurisCom, 1, 1);
    gitter->addWidget(unikon, 2, 0);
    gitter->addWidget(UnikonCom, 2, 1);
    gitter->addWidget(chkClub, 3, 0);
    gitter->addWidget(ClubaCom, 3, 1);
    gitter->addWidget(chkCA_FU, 4, 1);
    gitter->setRowStretch(5, 1);
    // Each visible port list gets a hidden label in its own row for the message that the stored
    // port is missing. The map is keyed by the list, so PortsLaden() finds label and device name
    // from it.
    for (const auto& [liste, zeile, gerät] :
         {std::tuple{PlovaCom, 0, QStringLiteral("PLOVA")},
          std::tuple{TaurisCom, 1, QStringLiteral("TauRIS")},
          std::tuple{ClubaCom, 3, QStringLiteral("Clubabschlag")}}) {
        auto* hinweis = new QLabel(Frame[0]);
        hinweis->setObjectName(liste->objectName() + QStringLiteral("Fehlt"));
        hinweis->hide();
        gitter->addWidget(hinweis, zeile, 2);
        m_fehltHinweise.insert(liste, {hinweis, gerät});
    }
    return Frame[0];
}

QWidget* frmflugdetails::AngabenAufbauen()
{
    Frame[1] = Steuerelement(
        new QGroupBox(QStringLiteral("Zusätzliche Angaben zu PLOVA"), frmSchnittstelle),
        "Frame(1)");
    const auto schalter = [this](const QString& text, const char* name) {
        return Steuerelement(new QCheckBox(text, Frame[1]), name);
    };
    CheckMUX = schalter(QStringLiteral("Duale Schnittstellenkarte verwenden"), "CheckMUX");
    TimeoutLimit = Textfeld(Frame[1], QStringLiteral("TimeoutLimit"), 3);
    // The run of blanks in the text is the gap meant for the box TimeoutLimit. The label is
    // created without a parent and goes to Lückenzeile together with the box.
    auto* timeout = new QLabel(QStringLiteral("Timeout bei Kommunikation:               Sekunden"));
    CheckDirekt = schalter(QStringLiteral("Direkte Kommunikation zum Bediengerät"), "CheckDirekt");
    RinginfoKontrolle =
        schalter(QStringLiteral("Überprüfung der Züchterkennung (Ringinfo)"), "RinginfoKontrolle");
    chkEchtzeit = schalter(QStringLiteral("Geräteauslesen in Echtzeitverarbeitung"), "chkEchtzeit");
    chkRinginfoZuord =
        schalter(QStringLiteral("Ringinformation schreiben beim Zuordnen"), "chkRinginfoZuord");
    chkDataSicom =
        schalter(QStringLiteral("Abfrage Datenübertragung nach W Datei Export"), "chkDataSicom");

    auto* zeilen = new QVBoxLayout(Frame[1]);
    zeilen->addWidget(CheckMUX);
    zeilen->addWidget(Lückenzeile(Frame[1], timeout, {TimeoutLimit}, QStringLiteral("00:00:000")));
    for (QWidget* w : {CheckDirekt, RinginfoKontrolle, chkEchtzeit, chkRinginfoZuord, chkDataSicom})
        zeilen->addWidget(w);
    return Frame[1];
}

void frmflugdetails::Form_Load(std::optional<int> vorwahl)
{
    // Each part loads on its own: a failure is reported and the rest still loads.
    const QString prozedur = QStringLiteral("Form_Load");
    MitFehlerfalle(prozedur, [this] { FlügeLaden(); });
    MitFehlerfalle(prozedur, [this] { Benennungen_laden(); });
    MitFehlerfalle(prozedur, [this] { PortsLaden(); });
    // Has to follow the loading: PortsLaden() switches the club controls on or off by their check
    // box, and the lock must have the last word until a race is chosen.
    Steuerelemente_freigeben(false);
    // The preselection is a position in the list, not a race number; one outside the list is
    // ignored, such as 5 with three races. Selecting it runs cmbflug_Click(), which unlocks the
    // window, so it must come after the lock.
    if (vorwahl && *vorwahl >= 0 && *vorwahl < cmbflug->count())
        cmbflug->setCurrentIndex(*vorwahl);
}

void frmflugdetails::FlügeLaden()
{
    // The tables are joined by the place's ID, so a race whose OrtID matches no place does not
    // appear in the list.
    Datensatzgruppe rs = OffeneDatenbank().Abfrage(
        QStringLiteral("SELECT Flüge.*,Orte.Name FROM Flüge,Orte WHERE OrtID=ID ORDER BY Nummer"));
    // Filled without a choice: the list chooses its first entry as it gets it.
    const QSignalBlocker sperre(cmbflug);
    for (; !rs.Ende(); rs.ZumNächsten()) {
        cmbflug->addItem(Reiseplan::FlugEintragText(rs.Wert("Nummer"), rs.Wert("Name"),
                                                    rs.Wert("Auflaß"), rs.Wert("Art")),
                         rs.Wert("Nummer"));
        // One class is appended for each race, even an unusable one, because Medaillen is indexed
        // by list position. With four classes a stored 3 is kept, while 4 becomes -1, which
        // selects no class.
        const qint64 klasse = rs.Wert("Medaille").toLongLong(); // empty: 0
        Medaillen.append(klasse >= 0 && klasse < medaillie->count() ? static_cast<int>(klasse)
                                                                    : -1);
    }
    // Takes back the list's own choice while the signals are still blocked. Without this,
    // selecting the first race later would be no change, and cmbflug_Click() would not run for it.
    cmbflug->setCurrentIndex(-1);
}

// Works in three steps that build on each other: the lists are filled silently with the stored
// ports, stored ports that are not present are noted, and then each list still without a choice
// gets its fallback. The fallbacks run with signals on, so choosing a port for the club device may
// start the program search.
void frmflugdetails::PortsLaden()
{
    using namespace Kommunikation;
    const Werte werte = Lesen();
    const QList<int> ports = VorhandeneComPorts();
    PortlisteFüllen(PlovaCom, ports, werte.plovaCOM, false);
    PortlisteFüllen(ClubaCom, ports, Portnummer(werte.clubaCOM), true);
    PortlisteFüllen(TaurisCom, ports, Portnummer(werte.taurisCOM), true);
    // Filled without a choice, since the stored Unikon value is a position and not a port number;
    // it is applied further down.
    PortlisteFüllen(UnikonCom, ports, std::nullopt, false);
    for (const auto& [liste, gespeichert] :
         {std::pair{PlovaCom, werte.plovaCOM}, std::pair{TaurisCom, Portnummer(werte.taurisCOM)},
          std::pair{ClubaCom, Portnummer(werte.clubaCOM)}}) {
        if (!Fehlt(gespeichert, ports))
            continue;
        // Remembered beyond the label, because FehlendePorts() names these ports if the take-over
        // finds none in the system.
        m_fehlendePorts.insert(liste, *gespeichert);
        // The list takes its first port instead: the clerk sees so before "Übernehmen".
        const auto& [hinweis, gerät] = m_fehltHinweise.value(liste);
        hinweis->setText(gerät + QStringLiteral(": COM") + QString::number(*gespeichert) +
                         QStringLiteral(" fehlt"));
        hinweis->show();
    }

    ErstenFallsKeiner(PlovaCom);
    // Must come before the fallback to the first entry, which would otherwise assign a port to a
    // device that is stored as absent.
    if (werte.clubaCOM == KeinGerät)
        Letzten(ClubaCom);
    chkCA_FU->setChecked(werte.klubabschlagFunkuhr);
    // A stored port that is neither listed nor "na": the first port, and the program search.
    ErstenFallsKeiner(ClubaCom);
    chkClub->setChecked(werte.klubabschlag);
    // toggled fires only on a change, so a stored "off" would leave the dependent controls as they
    // were. The direct call brings them into line in both cases.
    chkClub_Click();
    if (werte.taurisCOM == KeinGerät)
        Letzten(TaurisCom);
    ErstenFallsKeiner(TaurisCom);
    // Unikon is stored as a position counted from 1: with COM1, COM3 and COM7 listed, a stored 2
    // selects COM3. A value of 0 or beyond the list falls back to the first entry.
    if (werte.unikonCOM >= 1 && werte.unikonCOM <= UnikonCom->count())
        UnikonCom->setCurrentIndex(werte.unikonCOM - 1);
    ErstenFallsKeiner(UnikonCom);

    // A stored 0 is shown as 10, and a take-over without a change then writes that 10.
    TimeoutLimit->setText(werte.plovaTimeout == 0 ? QStringLiteral("10")
                                                  : QString::number(werte.plovaTimeout));
    // Optionen holds pointers to members of Werte in the same order as the boxes from
    // Optionsfelder(): option i belongs to box i. The take-over reads them back by the same
    // pairing, so both must be extended together.
    for (size_t i = 0; i < Kommunikation::Optionen.size(); ++i)
        Optionsfelder()[i]->setChecked(werte.*Kommunikation::Optionen[i]);
}

// Locks or unlocks everything in the window, labels and group boxes included. The choice of race
// and the cancel button are exempt, so that the locked window can still be used and left.
void frmflugdetails::Steuerelemente_freigeben(bool an)
{
    // The controls of this window only: a list's popup is a window of its own.
    for (QWidget* element : findChildren<QWidget*>()) {
        if (element->window() == this)
            element->setEnabled(an);
    }
    // The group box is needed as well as its list: a child stays disabled as long as its parent
    // is.
    for (QWidget* element : {static_cast<QWidget*>(frmflugwahl), static_cast<QWidget*>(cmbflug),
                             static_cast<QWidget*>(cmdCancel)})
        element->setEnabled(true);
}

void frmflugdetails::cmbflug_Click()
{
    const int index = cmbflug->currentIndex();
    // Index -1 means that no race is chosen; the window then stays as it is.
    if (index < 0 || cmbflug->currentText().trimmed().isEmpty())
        return;
    // Comes first because it enables every control, the club port included; the last line of this
    // method ties that port to its check box again.
    Steuerelemente_freigeben(true);
    const int klasse = Medaillen.value(index, -1);
    // The class shown already: its template is loaded again, so that the values shown are
    // always the chosen race's.
    if (medaillie->currentIndex() == klasse)
        Benennungen_laden();
    else
        medaillie->setCurrentIndex(klasse);
    ClubaCom->setEnabled(chkClub->isChecked());
}

void frmflugdetails::Benennungen_laden()
{
    const QString vorlage = Benennungsvorlage(medaillie->currentIndex());
    // Without a template for the class the values come from the section the take-over writes to,
    // so those saved last appear. The section is read once and then asked for each key.
    const Iniabschnitt abschnitt =
        ProgrammIni.Abschnitte({vorlage.isEmpty() ? BenennungenAbschnitt : vorlage}).first();
    const QList<Einstellungsschluessel>& schlüssel = Benennungsschluessel();
    for (qsizetype i = 0; i < schlüssel.size(); ++i) {
        const qint32 wert = abschnitt.LongValue(schlüssel[i].name);
        // The cast gives null for a line edit, which is how the two kinds of field are told apart;
        // the static_cast relies on there being no third kind. Only the value 1 ticks a switch, so
        // a 2 leaves it off.
        if (auto* schalter = qobject_cast<QCheckBox*>(m_benennungsfelder[i]))
            schalter->setChecked(wert == 1);
        else
            static_cast<QLineEdit*>(m_benennungsfelder[i])->setText(QString::number(wert));
    }
}

void frmflugdetails::chkClub_Click()
{
    ClubaCom->setEnabled(chkClub->isChecked());
    chkCA_FU->setEnabled(chkClub->isChecked());
}

// Runs for the user's choice and for the fallback in PortsLaden(), but not while the list is
// filled. When no club program is found, the list is set to its last entry. That change calls this
// handler again, and the test for the last entry ends the chain there.
void frmflugdetails::ClubaCom_Click()
{
    const int index = ClubaCom->currentIndex();
    if (index < 0 || index == ClubaCom->count() - 1)
        return;
    if (!Kommunikation::ClubprogrammSuchen())
        Letzten(ClubaCom);
}

// Gives the text of the message that stops the take-over, or an empty text when it may go on. It
// relies on PlovaCom listing just the ports found, without a "nicht vorhanden" entry, so that an
// empty list means no port in the system.
QString frmflugdetails::FehlendePorts() const
{
    // With a port in the system every list shows one (the first where the stored one is gone).
    if (PlovaCom->count() > 0)
        return {};
    // Gives "COM5 (path)" for a list whose stored port 5 was noted as missing, and an empty text
    // for a list without such a note.
    const auto fehlend = [this](QComboBox* liste) {
        const auto port = m_fehlendePorts.find(liste);
        return port == m_fehlendePorts.end()
                   ? QString()
                   : QStringLiteral("COM%1 (%2)").arg(*port).arg(Portzuordnung::Pfad(*port));
    };
    QStringList zeilen{QStringLiteral("PLOVA: ") + (fehlend(PlovaCom).isEmpty()
                                                        ? QStringLiteral("keine im System")
                                                        : fehlend(PlovaCom))};
    // The terminal is polled only without direct mode, the club port used only with club
    // striking.
    if (!CheckDirekt->isChecked() && !fehlend(TaurisCom).isEmpty())
        zeilen << QStringLiteral("TauRIS: ") + fehlend(TaurisCom);
    if (chkClub->isChecked() && !fehlend(ClubaCom).isEmpty())
        zeilen << QStringLiteral("Clubabschlag: ") + fehlend(ClubaCom);
    // The PLOVA line is there in any case, so a single line means that only PLOVA is concerned.
    // With PLOVA on 3 and TauRIS on 5, both missing and direct mode off, there are two lines and
    // the plural heading.
    return (zeilen.size() == 1 ? QStringLiteral("Zum Auslesen fehlt diese Schnittstelle:\n")
                               : QStringLiteral("Zum Auslesen fehlen diese Schnittstellen:\n")) +
           zeilen.join(QLatin1Char('\n')) +
           QStringLiteral("\nSchließen Sie das Gerät an und starten Sie das Auslesen erneut.");
}

void frmflugdetails::cmduebernehmen_Click()
{
    using namespace Kommunikation;
    // Without a port the read-out would end at its opening (8006); the lists showing none must
    // not write their settings back either (the Unikon position would become 0).
    if (const QString fehlend = FehlendePorts(); !fehlend.isEmpty()) {
        MsgBox(fehlend, vbExclamation);
        return;
    }
    // All values are gathered before the first write, so an error while reading the boxes leaves
    // the stored settings unchanged.
    Werte werte;
    werte.plovaCOM = GewählteZahl(PlovaCom); // no port listed: the stored one stays
    werte.taurisCOM = Porttext(GewählteZahl(TaurisCom));
    werte.clubaCOM = Porttext(GewählteZahl(ClubaCom));
    werte.klubabschlag = chkClub->isChecked();
    werte.klubabschlagFunkuhr = chkCA_FU->isChecked();
    // The counterpart to PortsLaden(): the position counted from 1, not the COM number.
    werte.unikonCOM = UnikonCom->currentIndex() + 1;
    // Before anything is written: a number beyond the range stops the take-over whole.
    werte.plovaTimeout = AlsLong(FührendeZahl(TimeoutLimit->text()));
    for (size_t i = 0; i < Kommunikation::Optionen.size(); ++i)
        werte.*Kommunikation::Optionen[i] = Optionsfelder()[i]->isChecked();

    const QList<Einstellungsschluessel>& schlüssel = Benennungsschluessel();
    // The values go to BenennungenAbschnitt whatever section they were loaded from, so changes
    // made here for one race are not written back under the name of a class's template.
    QList<Inieintrag> einträge;
    for (qsizetype i = 0; i < schlüssel.size(); ++i)
        einträge.append(
            {BenennungenAbschnitt, schlüssel[i].name, Einstellungswert(m_benennungsfelder[i])});
    ProgrammIni.Schreiben(einträge);
    Schreiben(werte, kommunikationsreihenfolge);
    // Set only after both groups of settings are written; an exception before this point skips it,
    // and the window is not accepted. The target has eight bits, so race numbers have to lie
    // between 0 and 255.
    AktFlugnummer = static_cast<quint8>(cmbflug->currentData().toInt());
    accept();
}

bool FlugangabenAbfragen(std::optional<int> vorwahl)
{
    // Cleared before the window opens, so that after a cancel the number is 0 and not that of an
    // earlier call. It is set again only by the take-over, the case in which this function returns
    // true.
    AktFlugnummer = 0;
    frmflugdetails fenster(vorwahl);
    return fenster.exec() == QDialog::Accepted;
}
