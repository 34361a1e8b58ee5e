/*
 * Lets the user enter a new race or change a stored one and writes it to the database. The
 * constructor builds the boxes and then runs Form_Load, which picks the mode, fills the site list
 * and, for an edit, has FlugLaden copy the record into the boxes. OK runs the other way: the boxes
 * are checked by Prüfen, gathered into a Reiseplan::Flug and passed to Reiseplan::Speichern. The
 * number stored at loading keys the edited race throughout, even when the user types another one.
 */
#include "frmFlug.h"

#include "Bedienzeichen.h"
#include "Datenbank.h"
#include "Datumzeitfeld.h"
#include "Einstellungsschluessel.h"
#include "Fehler.h"
#include "MsgBox.h"
#include "Reiseplan.h"
#include "Steuerelemente.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Box title for the date, time and day-count checks; the number and site checks pass no title of
// their own.
const QString eingabefehler = QStringLiteral("Eingabefehler");

// The medal class by the text of the chosen entry; nothing when none is chosen.
std::optional<int> Medaille(const QComboBox* liste)
{
    // The position in Medaillenklassen() is the class value itself. An unknown text gives -1,
    // which is turned into an empty result along with the case of no chosen entry.
    const qsizetype klasse = Medaillenklassen().indexOf(liste->currentText());
    if (liste->currentIndex() < 0 || klasse < 0)
        return std::nullopt;
    return static_cast<int>(klasse);
}

} // namespace

frmFlug::frmFlug(QWidget* parent) : Datenmaske(parent)
{
    setObjectName(QStringLiteral("frmFlug"));
    setWindowTitle(QStringLiteral("Flugparameter"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* rahmen = new QGroupBox(QStringLiteral("Allgemein"), this);
    Nummer = Ziffernfeld(rahmen, QStringLiteral("Nummer"), 2);
    Datum = new Datumsfeld(rahmen);
    Datum->setObjectName(QStringLiteral("Datum"));
    Orte = new QComboBox(rahmen);
    Orte->setObjectName(QStringLiteral("Orte"));
    Zeit = new Zeitfeld(rahmen);
    Zeit->setObjectName(QStringLiteral("Zeit"));
    Tage = Ziffernfeld(rahmen, QStringLiteral("Tage"), 1);
    Art = new QComboBox(rahmen);
    Art->setObjectName(QStringLiteral("Art"));
    // The position in this box doubles as the race type: loading sets the index from the stored
    // value and OK saves the index back. The order of this list must therefore match the values of
    // the constants.
    for (int art : {Reiseplan::Hauptreise, Reiseplan::Herbstreise, Reiseplan::Jungtierreise})
        Art->addItem(Reiseplan::FlugartText(art));
    // Qt makes the first entry added to an empty combo box current, so the choice is cleared here.
    // Otherwise an unreadable stored type would look like a chosen one and be saved.
    Art->setCurrentIndex(-1);
    medaillie = new QComboBox(rahmen);
    medaillie->setObjectName(QStringLiteral("medaillie"));
    medaillie->addItems(Medaillenklassen());
    medaillie->setCurrentIndex(-1);
    auto* felder = new QFormLayout(rahmen);
    felder->addRow(QStringLiteral("Flugnummer:"), Nummer);
    felder->addRow(QStringLiteral("Auflaßdatum:"), Datum);
    felder->addRow(QStringLiteral("Auflaßort:"), Orte);
    felder->addRow(QStringLiteral("Auflaßzeit:"), Zeit);
    felder->addRow(QStringLiteral("Konstatiertage:"), Tage);
    felder->addRow(QStringLiteral("Reiseart:"), Art);
    felder->addRow(QStringLiteral("Medaillien Flug:"), medaillie);

    cmdOK = Knopf(this, QStringLiteral("&OK"), QStringLiteral("cmdOK"));
    cmdAbbrechen = Knopf(this, QStringLiteral("Abbrechen"), QStringLiteral("cmdAbbrechen"));
    connect(cmdOK, &QPushButton::clicked, this, &frmFlug::cmdOK_Click);
    connect(cmdAbbrechen, &QPushButton::clicked, this, &frmFlug::reject);
    QVBoxLayout* knöpfe = Knopfspalte({cmdOK, cmdAbbrechen});
    auto* außen = new QHBoxLayout(this);
    // Ties the dialog to the size its layout asks for, so the user cannot resize it.
    außen->setSizeConstraint(QLayout::SetFixedSize);
    außen->addWidget(rahmen);
    außen->addLayout(knöpfe);

    // The medal list stands last in the column but comes after the buttons.
    const QList<QWidget*> reihenfolge{Nummer, Datum, Orte,         Zeit,     Tage,
                                      Art,    cmdOK, cmdAbbrechen, medaillie};
    TabreihenfolgeSetzen(reihenfolge);

    // Comes last because loading writes straight into the boxes created above.
    Form_Load();
}

void frmFlug::Form_Load()
{
    m_neu = NeuerDatensatz();
    // The sites in the order the query gives them, for a new race and an edit alike.
    Versuchen([this] {
        Datensatzgruppe rs = OffeneDatenbank().Abfrage(QStringLiteral("SELECT ID,Name FROM Orte"));
        // Each entry carries the site's ID as item data. Loading and saving go by that ID, so
        // neither the row position nor two sites of the same name matter.
        for (; !rs.Ende(); rs.ZumNächsten())
            Orte->addItem(rs.Wert("Name").toString(), rs.Wert("ID"));
    });
    Orte->setCurrentIndex(-1);
    if (m_neu) {
        setWindowTitle(QStringLiteral("neuen Flug anlegen"));
        // Starting values that already pass the checks for time and days. The number, site and
        // medal are not preset, and OK insists on the first two.
        Zeit->setText(QStringLiteral("00:00"));
        Tage->setText(QStringLiteral("1"));
        Art->setCurrentIndex(Reiseplan::Hauptreise);
        return;
    }
    setWindowTitle(QStringLiteral("Flugparameter ändern"));
    FlugLaden();
}

void frmFlug::FlugLaden()
{
    m_nummerGespeichert = Listenschlüssel().value_or(0);
    const int n = m_nummerGespeichert;
    // Declared outside the lambda because the steps below keep reading from the record. It stays
    // empty when the query throws, and then nothing more is loaded.
    std::optional<Datensatzgruppe> rs;
    Versuchen([&] {
        rs.emplace(
            OffeneDatenbank().Abfrage(QStringLiteral("SELECT * FROM Flüge WHERE Nummer=?"), {n}));
    });
    if (!rs)
        return;
    if (rs->Ende()) {
        NichtGefundenMelden(QStringLiteral("Flug"), QString::number(n));
        return;
    }
    // A Null field leaves its box empty; a value that does not fit chooses nothing.
    auto text = [&](const char* feld) { return rs->Wert(feld).toString(); };
    Versuchen([&] { Nummer->setText(text("Nummer")); });
    Versuchen([&] {
        // Looks the site up again instead of trusting the stored OrtID, as the site may have been
        // deleted since. A Null OrtID matches no row either and ends in the same message. The box
        // then has no choice, so Prüfen holds up OK until the user picks a site.
        const QVariant ort = OffeneDatenbank().Einzelwert(
            QStringLiteral("SELECT ID FROM Orte WHERE ID=?"), {rs->Wert("OrtID")});
        if (ort.isNull()) {
            MsgBox(QStringLiteral("Der mit diesem Flug verbundener Auflaßort existiert nicht "
                                  "mehr!\nBitte legen Sie einen neuen Auflaßort fest."),
                   vbOKOnly | vbInformation);
            return;
        }
        Orte->setCurrentIndex(Orte->findData(ort));
    });
    Versuchen([&] {
        const QDateTime auflaß = rs->Wert("Auflaß").toDateTime();
        if (!auflaß.isValid())
            return;
        Datum->setText(Datumzeiteingabe::DatumText(auflaß.date()));
        Zeit->setText(
            Datumzeiteingabe::ZeitText(auflaß.time(), Datumzeiteingabe::Zeitform::Minuten));
    });
    Versuchen([&] { Tage->setText(text("Tage")); });
    // A type outside the list chooses none; the save then keeps the stored one.
    Versuchen([&] {
        bool gelesen = false;
        const int art = rs->Wert("Art").toInt(&gelesen);
        if (gelesen && art >= 0 && art < Art->count()) {
            // Box and m_artGeladen are set together, so m_artGeladen stays empty whenever the
            // stored type could not be shown.
            Art->setCurrentIndex(art);
            m_artGeladen = art;
        }
    });
    // Missing, blank and 0 are "Keine".
    Versuchen([&] {
        const QString medaille = text("Medaille").trimmed();
        // An empty text counts as read and skips the conversion. For example, "2" becomes class 2,
        // blanks become MedailleKeine, and "x" fails in toInt and leaves the box without a choice.
        bool gelesen = medaille.isEmpty();
        const int klasse = gelesen ? Reiseplan::MedailleKeine : medaille.toInt(&gelesen);
        if (gelesen && klasse >= 0 && klasse < medaillie->count())
            medaillie->setCurrentIndex(klasse);
    });
}

bool frmFlug::Prüfen()
{
    // toInt gives 0 for an empty or unreadable text as well as for a typed 0, so one test covers
    // them all. The box is then set to "0" to show what was refused.
    if (Nummer->text().toInt() == 0) {
        Nummer->setText(QStringLiteral("0"));
        return Prüfungsfehler(Nummer, QStringLiteral("Flugnummer darf nicht Null sein!"));
    }
    if (Orte->currentIndex() < 0)
        return Prüfungsfehler(Orte, QStringLiteral("Bitte legen Sie den Auflaßort fest!"));
    // The date and time boxes return an empty optional for text they cannot read. cmdOK_Click
    // dereferences both without a further test and depends on these two checks.
    if (!Datum->Datum())
        return Prüfungsfehler(Datum, Datumzeiteingabe::Datumsformatfehler, eingabefehler);
    if (!Zeit->Zeit())
        return Prüfungsfehler(Zeit, Datumzeiteingabe::Zeitformatfehler, eingabefehler);
    if (Tage->text().toInt() == 0) {
        Tage->setText(QStringLiteral("0"));
        return Prüfungsfehler(Tage,
                              QStringLiteral("Anzahl der Konstatiertage darf nicht Null sein !!!"),
                              eingabefehler);
    }
    return true;
}

bool frmFlug::AltersfremdeEntfernenFragen()
{
    // No is the default button in both questions, so a hasty Enter does not delete flight data.
    const int stil = vbYesNo | vbQuestion | vbDefaultButton2;
    Beep();
    if (MsgBox(QStringLiteral("In dem Flug sindTauben vorhanden,\n"
                              "die bei einer Änderung aus dem Flug entfernt werden.\n"
                              "Wollen Sie die Flugart trotzdem ändern?"),
               stil, QStringLiteral("Flugart ändern")) != vbYes)
        return false;
    Beep();
    // Asked only after a Yes to the first question. Nothing is removed here; the answer goes to
    // Reiseplan::Speichern as a flag.
    return MsgBox(QStringLiteral("Sind Sie sicher, daß sie die Flugart ändern und\n"
                                 "die Tauben aus dem Flug entfernen wollen?"),
                  stil, QStringLiteral("Taubenflugdaten löschen")) == vbYes;
}

void frmFlug::cmdOK_Click()
{
    // Both boxes in their display form, whether or not the user ever left them.
    Datum->Verlassen();
    Zeit->Verlassen();
    if (!Prüfen())
        return;
    // accept() is reached only when the save did not throw. After an error the dialog stays open
    // with the user's entries.
    try {
        Datenbankverbindung& db = OffeneDatenbank();
        // Only hour and minute go into the release time below, so 06:30:45 would be saved as
        // 06:30:00.
        const QTime zeit = *Zeit->Zeit();
        Reiseplan::Flug flug;
        flug.nummer = Nummer->text().toInt();
        flug.ortID = Orte->currentData().toInt();
        // A wall-clock value: in UTC a time that the spring clock change skips stays valid.
        flug.auflaß = QDateTime(*Datum->Datum(), QTime(zeit.hour(), zeit.minute()), Qt::UTC);
        flug.tage = Tage->text().toInt();
        // With no type chosen, flug.art stays empty, which also skips the question about wrong-age
        // pigeons.
        if (Art->currentIndex() >= 0)
            flug.art = Art->currentIndex();
        flug.medaille = Medaille(medaillie);
        bool entfernen = false;
        // Also when the type was not changed: the user may clear out wrong-age pigeons.
        if (!m_neu && flug.art && Reiseplan::Altersfremde(db, m_nummerGespeichert, *flug.art)) {
            // A No does not cancel the save: the race type goes back to the loaded one and no
            // pigeons are removed, while the other changed fields are still written.
            entfernen = AltersfremdeEntfernenFragen();
            if (!entfernen)
                flug.art = m_artGeladen;
        }
        // The key is the number the race was loaded under, not the typed one. Changing race 5 to 7
        // passes flug.nummer 7 with key 5. A new race has no key.
        Reiseplan::Speichern(db, flug, m_neu ? std::nullopt : std::optional(m_nummerGespeichert),
                             entfernen);
        // Hands on the typed number, which is the valid one after a renumbering.
        ÜbergabeSetzen(QString::number(flug.nummer));
        accept();
    } catch (const Fehler& fehler) {
        SpeicherfehlerMelden(fehler, QStringLiteral("Der Flug existiert bereits !!!"));
    }
}

void FlugBearbeiten()
{
    // The constructor has already loaded the data when exec() shows the dialog. Its return value
    // is not needed, since a successful save reports through the tag.
    frmFlug dialog;
    dialog.exec();
}
