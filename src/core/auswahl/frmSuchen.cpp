/*
 * Lets the user search for and pick a fancier, a pigeon or a place; `Tag` selects the mode.
 * Form_Activate fits the texts and buttons to the mode when the dialog is shown. Each change of
 * the search text then either moves the selection among the lines already in the list or, in the
 * pigeon modes, fills the list from the database. Every line carries its record's key, which
 * cmdOK_Click hands back through shared variables or a tag; reject stores -1 instead.
 */
#include "frmSuchen.h"

#include "Bedienhelfer.h"
#include "Bedienzeichen.h"
#include "Datenbank.h"
#include "Fehleranzeige.h"
#include "Globale.h"
#include "Hauptfenster.h"
#include "MsgBox.h"
#include "Steuerelemente.h"
#include "Suchabfragen.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// A typed character that the pigeon modes' search box refuses: anything printable but a digit.
bool Abgewiesen(const QKeyEvent* taste)
{
    // Keys without text (arrows, function keys) and control characters such as Backspace or Enter
    // must pass, or the box could not be edited or confirmed. Pasted text does not come through
    // here; Suchzahl sorts it out later.
    const QString text = taste->text();
    if (text.isEmpty())
        return false;
    const QChar zeichen = text.front();
    const bool steuerzeichen = zeichen.unicode() < 0x20 || zeichen.unicode() == 0x7f;
    return !steuerzeichen && (zeichen < QLatin1Char('0') || zeichen > QLatin1Char('9'));
}

} // namespace

frmSuchen::frmSuchen(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSuchen"));
    // Placed by hand, not by a layout: the release-site callers resize the dialog and move
    // its controls before showing it.
    resize(560, 340);
    // The list lines are padded with blanks into columns, which line up only in a fixed-pitch
    // font.
    const QFont festbreit = Spaltenschrift();

    Label = new QLabel(this);
    Label->setObjectName(QStringLiteral("Label"));
    Label->setGeometry(8, 10, 120, 22);
    SuchText = new QLineEdit(this);
    SuchText->setObjectName(QStringLiteral("SuchText"));
    SuchText->setGeometry(130, 8, 290, 24);
    Liste = new QListWidget(this);
    Liste->setObjectName(QStringLiteral("Liste"));
    Liste->setGeometry(8, 40, 412, 264);
    Liste->setFont(festbreit);
    Liste->setSelectionMode(QAbstractItemView::SingleSelection);
    // Every line is one line of fixed-pitch text: thousands of lines lay out at once.
    Liste->setUniformItemSizes(true);
    lblzerti = new QLabel(QStringLiteral("* Zertifizierte Auflassorte Deutschland"), this);
    lblzerti->setObjectName(QStringLiteral("lblzerti"));
    lblzerti->setGeometry(8, 310, 412, 22);
    lblzerti->setFont(festbreit);
    lblzerti->hide();

    cmdOK = Knopf(this, QStringLiteral("OK"), QStringLiteral("cmdOK"));
    cmdOK->setGeometry(432, 8, 120, 28);
    // Enter in the search box thus confirms the dialog.
    cmdOK->setDefault(true);
    cmdAbbrechen = Knopf(this, QStringLiteral("Abbrechen"), QStringLiteral("cmdAbbrechen"));
    cmdAbbrechen->setGeometry(432, 42, 120, 28);
    cmdNeu = Knopf(this, QStringLiteral("&Neu  (Einfg)"), QStringLiteral("cmdNeu"));
    cmdNeu->setGeometry(432, 230, 120, 28);
    // This button and cmdAlle stay hidden until Form_Activate finds mode "T".
    cmdNeu->hide();
    cmdAlle = Knopf(this, QStringLiteral("&Alle   (*)      "), QStringLiteral("cmdAlle"));
    cmdAlle->setGeometry(432, 264, 120, 28);
    cmdAlle->hide();

    setTabOrder(SuchText, Liste);
    setTabOrder(Liste, cmdOK);
    setTabOrder(cmdOK, cmdAbbrechen);
    setTabOrder(cmdAbbrechen, cmdNeu);
    setTabOrder(cmdNeu, cmdAlle);
    SuchText->setFocus();

    // textChanged also fires when code changes the text, unlike textEdited. cmdAlle_Click and
    // TaubenSuchen depend on that.
    connect(SuchText, &QLineEdit::textChanged, this, &frmSuchen::SuchText_Change);
    connect(Liste, &QListWidget::itemDoubleClicked, this, &frmSuchen::cmdOK_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmSuchen::cmdOK_Click);
    connect(cmdAbbrechen, &QPushButton::clicked, this, &frmSuchen::reject);
    connect(cmdNeu, &QPushButton::clicked, this, &frmSuchen::cmdNeu_Click);
    connect(cmdAlle, &QPushButton::clicked, this, &frmSuchen::cmdAlle_Click);
    // The dialog sees the keys before its controls.
    for (QWidget* steuerelement :
         {static_cast<QWidget*>(SuchText), static_cast<QWidget*>(Liste),
          static_cast<QWidget*>(cmdOK), static_cast<QWidget*>(cmdAbbrechen),
          static_cast<QWidget*>(cmdNeu), static_cast<QWidget*>(cmdAlle)})
        steuerelement->installEventFilter(this);
}

// Appends to what the list holds; a caller that wants a fresh list clears it first.
void frmSuchen::ZeilenHinzufügen(const QList<Suchzeile>& zeilen)
{
    // One insertion for all: item by item the list lays itself out again each time.
    QStringList texte;
    texte.reserve(zeilen.size());
    for (const Suchzeile& zeile : zeilen)
        texte.append(zeile.text);
    // Text and key are matched by position: with 3 lines already present, zeilen[0] becomes row 3.
    const int erste = Liste->count();
    Liste->addItems(texte);
    // The keys go with the new lines before anyone sees them: a change signal per line would
    // make the view look at each line again, and the key is shown nowhere.
    const QSignalBlocker stumm(Liste->model());
    for (int i = 0; i < zeilen.size(); ++i)
        Liste->item(erste + i)->setData(Qt::UserRole, zeilen[i].id);
}

void frmSuchen::ZeileHinzufügen(const QString& text, qint32 id)
{
    ZeilenHinzufügen({{text, id}});
}

// Both modes share the digit filter, the database search and the shortcut for a single hit. Only
// "T" has the buttons for a new pigeon and for all pigeons.
bool frmSuchen::Taubenmodus() const
{
    return Tag == QLatin1String("T") || Tag == QLatin1String("ST");
}

// Runs on every showing and activation, so whatever is added here must bear repeating. `Tag` and
// NeuBefehl have to be set before the dialog is shown; an unknown `Tag` leaves title and label as
// they are.
void frmSuchen::Form_Activate()
{
    FormZentrieren(this);
    struct Modus
    {
        const char* tag;
        const char* titel;
        const char* frage;
    };
    static const Modus modi[] = {
        {"Z", "Züchter auswählen", "Name / Nummer:"},
        {"T", "Taube auswählen / suchen", "Laufende Nummer:"},
        {"ST", "Taube suchen", "Laufende Nummer:"},
        {"O", "Ort auswählen", "Ortsname:"},
        {"OVID", "Ort auswählen", "Ortsname:"},
    };
    for (const Modus& modus : modi) {
        if (Tag == QLatin1String(modus.tag)) {
            setWindowTitle(QString::fromUtf8(modus.titel));
            Label->setText(QString::fromUtf8(modus.frage));
        }
    }
    if (Tag == QLatin1String("T")) {
        cmdNeu->show();
        // Without a NeuBefehl the button is visible but disabled, which also makes the Insert key
        // do nothing.
        cmdNeu->setEnabled(static_cast<bool>(NeuBefehl));
        cmdAlle->show();
    }
}

void frmSuchen::SuchText_Change()
{
    const QString text = SuchText->text();
    // Only "T" empties its list with the text. "ST" keeps its last hits, and the other modes keep
    // their lines because nothing here would load them again.
    if (text.isEmpty()) {
        if (Tag == QLatin1String("T"))
            Liste->clear();
        return;
    }
    // Errors are shown here because an exception must not leave a slot and run through Qt's event
    // loop.
    try {
        Sanduhr sanduhr;
        // A fancier's line is searched in full, a place's line only in its first 20 characters, so
        // a match further right does not count.
        if (Tag == QLatin1String("Z"))
            Positionieren(text, -1);
        else if (Tag == QLatin1String("O") || Tag == QLatin1String("OVID"))
            Positionieren(text, 20);
        else if (Taubenmodus())
            TaubenSuchen(text);
    } catch (const std::exception& fehler) {
        Fehler_anzeigen(fehler, QStringLiteral("SuchText_Change"));
    }
}

// Selects the first line that contains the text, ignoring case. Without a match the earlier
// selection stays. A negative `breite` means the whole line.
void frmSuchen::Positionieren(const QString& text, qsizetype breite)
{
    for (int i = 0; i < Liste->count(); ++i) {
        const QString zeile = Liste->item(i)->text();
        const QStringView teil = breite < 0 ? QStringView(zeile) : QStringView(zeile).left(breite);
        if (teil.contains(text, Qt::CaseInsensitive)) {
            Liste->setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
            return;
        }
    }
}

// Mode "T" looks for the exact running number within the age restriction of ListeTag; "ST"
// compares the last four digits and heeds NurJungtauben. Database errors go up to SuchText_Change.
void frmSuchen::TaubenSuchen(const QString& text)
{
    Datenbankverbindung& db = OffeneDatenbank();
    QList<Suchzeile> zeilen;
    if (Tag == QLatin1String("T") && text == QLatin1String("alle")) {
        // This calls SuchText_Change again with an empty text, which returns before any search.
        // `text` stays valid because it refers to the outer call's own copy, not to the box.
        SuchText->clear(); // empties the list too
        zeilen = Suchabfragen::Tauben(db, AktZüchterID, ListeTag);
    } else if (const std::optional<qint64> zahl = Suchabfragen::Suchzahl(text)) {
        // A text that is no whole number finds nothing.
        zeilen = Tag == QLatin1String("T")
                     ? Suchabfragen::Tauben(db, AktZüchterID, ListeTag, *zahl)
                     : Suchabfragen::TaubenMitEndziffern(db, AktZüchterID, *zahl, NurJungtauben);
    }
    // Cleared only after the query, so that a failed number search leaves the earlier hits in
    // place.
    Liste->clear();
    ZeilenHinzufügen(zeilen);
}

// Also runs on a double click. Nothing is handed back and the dialog stays open while the list is
// empty or no line is selected.
void frmSuchen::cmdOK_Click()
{
    if (Liste->count() == 0)
        return;
    // A single hit needs no selection: typing the number and pressing Enter is enough.
    if (Taubenmodus() && Liste->count() == 1)
        Liste->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    const QList<QListWidgetItem*> gewählt = Liste->selectedItems();
    if (gewählt.isEmpty()) {
        MsgBox(QStringLiteral("Es wurde keine Auswahl getroffen!"), vbOKOnly | vbExclamation);
        return;
    }
    const QListWidgetItem* zeile = gewählt.first();
    // The key that ZeilenHinzufügen stored with the line.
    const qint32 id = zeile->data(Qt::UserRole).toInt();
    // A fancier's key goes to AktZüchterID and a pigeon's to SuchErgebnisID, each with the line's
    // text as the tag. For a place the key itself, written as text, is the tag.
    if (Tag == QLatin1String("Z")) {
        AktZüchterID = id;
        HauptTagSetzen(Suchabfragen::Züchtertext(zeile->text()));
    } else if (Taubenmodus()) {
        SuchErgebnisID = id;
        HauptTagSetzen(zeile->text());
    } else if (Tag == QLatin1String("O")) {
        HauptTagSetzen(QString::number(id));
    } else if (Tag == QLatin1String("OVID") && OrtTagSetzen) {
        OrtTagSetzen(QString::number(id));
    }
    accept();
}

// Escape and closing the window end here too, so -1 marks each of these as cancelled. It must be
// stored before the base class ends the dialog.
void frmSuchen::reject()
{
    if (Tag == QLatin1String("Z"))
        AktZüchterID = -1;
    else
        SuchErgebnisID = -1;
    QDialog::reject();
}

void frmSuchen::cmdNeu_Click()
{
    try {
        if (NeuBefehl)
            NeuBefehl();
    } catch (const std::exception& fehler) {
        Fehler_anzeigen(fehler, QStringLiteral("cmdNeu_Click"));
    }
    // The list is not queried again: the user types the new pigeon's number.
    SuchText->setFocus();
}

// The changed text starts the search at once, and TaubenSuchen recognises the word. It then
// empties the box, so a second press is a change again and reloads the list.
void frmSuchen::cmdAlle_Click()
{
    SuchText->setText(QStringLiteral("alle"));
}

bool frmSuchen::event(QEvent* ereignis)
{
    // Also on showing: a window manager may keep a new window from becoming active.
    if (ereignis->type() == QEvent::WindowActivate || ereignis->type() == QEvent::Show)
        Form_Activate();
    return QDialog::event(ereignis);
}

// Returning true swallows the key before the control sees it; everything else goes on to the base
// class.
bool frmSuchen::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (objekt == SuchText && ereignis->type() == QEvent::FocusIn)
        TextMarkieren(SuchText);
    if (ereignis->type() != QEvent::KeyPress)
        return QDialog::eventFilter(objekt, ereignis);
    const auto* taste = static_cast<QKeyEvent*>(ereignis);
    if (Tag == QLatin1String("T")) {
        // click() does nothing on a disabled button, but the key is swallowed all the same.
        if (taste->key() == Qt::Key_Insert) {
            cmdNeu->click();
            return true;
        }
        // Only the asterisk of the number pad counts. The one on the main keys goes on, and the
        // search box refuses it as a non-digit.
        if (taste->key() == Qt::Key_Asterisk && (taste->modifiers() & Qt::KeypadModifier)) {
            cmdAlle->click();
            return true;
        }
    }
    if (objekt == SuchText && Taubenmodus() && Abgewiesen(taste))
        return true;
    return QDialog::eventFilter(objekt, ereignis);
}
