// The main list: its reload, the view menus, and what its buttons, keys and mouse do.

#include "Bedienzeichen.h"
#include "Datenbank.h"
#include "FRMMAIN.h"
#include "Globale.h"
#include "Hauptliste.h"
#include "Hauptlistenspalten.h"
#include "MsgBox.h"
#include "ZuechterNummerText.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyleOptionGroupBox>

namespace {

// The list's own keys, or nothing for a key it leaves to the list box.
std::optional<Listentaste> Taste(const QKeyEvent* ereignis)
{
    // The plus, minus and asterisk of the main key block give nothing, so they stay with the list
    // box; the same characters count as list keys only with the keypad modifier. Enter needs no
    // such test, because Qt reports the keypad's Enter as a key code of its own and both codes map
    // to one Listentaste.
    const bool ziffernblock = ereignis->modifiers() & Qt::KeypadModifier;
    switch (ereignis->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Listentaste::Enter;
    case Qt::Key_Backspace:
        return Listentaste::Rücktaste;
    case Qt::Key_Insert:
        return Listentaste::Einfügen;
    case Qt::Key_Delete:
        return Listentaste::Entfernen;
    case Qt::Key_F3:
        return Listentaste::F3;
    case Qt::Key_F4:
        return Listentaste::F4;
    case Qt::Key_Plus:
        return ziffernblock ? std::optional(Listentaste::PlusZiffernblock) : std::nullopt;
    case Qt::Key_Minus:
        return ziffernblock ? std::optional(Listentaste::MinusZiffernblock) : std::nullopt;
    case Qt::Key_Asterisk:
        return ziffernblock ? std::optional(Listentaste::MalZiffernblock) : std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace

// Takes everything it shows from members, so ListeTag, AktZüchterID, AktFlugnummer and the tag
// must be set before the call.
void FRMMAIN::Liste_laden()
{
    Sanduhr sanduhr;
    Schaltflächen_setzen();
    Liste->clear();
    OptionalÜberschrift->hide();
    cmbOptional->hide();

    Listenwahl wahl;
    wahl.ansicht = ListeTag;
    wahl.züchterID = AktZüchterID;
    wahl.flugnummer = AktFlugnummer;
    wahl.nurJungtauben = mnuJungtauben->isChecked();
    wahl.benanntensummen = cmbOptional->currentIndex() == 0;
    // The key of the row to select, as text: "37" is a record, "V5" the heading of club 5 in view
    // "VZ".
    wahl.übergabe = Tag();
    const std::optional<Listeninhalt> inhalt = ListeAufbauen(
        OffeneDatenbank(), wahl, [this](int prozent, const QString& text) { Lauf(prozent, text); });
    // Without a result the list stays empty, as cleared above, while frame title, heading and
    // status line keep their texts.
    if (inhalt) {
        // Views "T", "FZ" and "FT" leave this empty because their menu handlers have already
        // written a title with the fancier or flight in it.
        if (!inhalt->rahmen.isEmpty()) {
            Frame->setTitle(inhalt->rahmen);
            // The caption at once, not the list and buttons inside the frame with it.
            QStyleOptionGroupBox rahmen;
            // initFrom takes over the widget's general state but not the caption, from which the
            // style measures the label's rectangle.
            rahmen.initFrom(Frame);
            rahmen.text = Frame->title();
            Frame->repaint(Frame->style()->subControlRect(QStyle::CC_GroupBox, &rahmen,
                                                          QStyle::SC_GroupBoxLabel, Frame));
        }
        Überschrift->setText(inhalt->überschrift);
        // Keeps the list box from painting while the rows go in one by one.
        Liste->setUpdatesEnabled(false);
        for (const Listenzeile& zeile : inhalt->zeilen) {
            auto* eintrag = new QListWidgetItem(zeile.text);
            // The key that AktuellerSchlüssel and MarkierteSchlüssel read back; the row's text
            // alone does not identify its record.
            eintrag->setData(Qt::UserRole, zeile.schlüssel);
            Liste->addItem(eintrag);
        }
        Liste->setUpdatesEnabled(true);
        StatusBar->setText(inhalt->summenzeile);
        // The second heading and its combo box were hidden at the start, so they reappear only
        // here, and stay hidden when "FZ" could not be built.
        if (ListeTag == QLatin1String("FZ")) {
            OptionalÜberschrift->show();
            cmbOptional->show();
            mnuFT->setEnabled(Liste->count() > 0);
        }
    }
    sanduhr.Freigeben();
    if (inhalt && inhalt->auswahl >= 0) {
        Liste->setCurrentRow(inhalt->auswahl, QItemSelectionModel::ClearAndSelect);
    } else {
        // Set through the view, "no current row" is one the list box keeps. Left as the reload
        // leaves it, the list box makes its first row current, unmarked, whenever it gains the
        // focus, and every command on the current row would take a row nobody chose.
        Liste->setCurrentIndex(QModelIndex());
    }
    if (!TaubeFormOffen)
        Liste->setFocus();
}

// Brings the current row in line with the marks before the list gets the focus: a current row
// without a mark gives way to a marked one, or to none if nothing is marked. NoUpdate changes the
// current row and leaves all marks as they are.
void FRMMAIN::ListeFokussieren()
{
    QListWidgetItem* aktuell = Liste->currentItem();
    if (!aktuell || !aktuell->isSelected()) {
        const QList<QListWidgetItem*> markiert = Liste->selectedItems();
        if (!markiert.isEmpty())
            Liste->setCurrentItem(markiert.last(), QItemSelectionModel::NoUpdate);
        else if (aktuell)
            // Set through the view: a list box left without a current row makes one of its own
            // when it gains the focus (see Liste_laden).
            Liste->setCurrentIndex(QModelIndex());
    }
    // Without a window manager nothing gives the activation back once a dialog has closed,
    // and a window that closed itself may still count as active until events run.
    const QWidget* aktiv = QApplication::activeWindow();
    if (!aktiv || !aktiv->isVisible())
        activateWindow();
    Liste->setFocus();
}

// The heading and the reload both go by index 0 of the combo box: it shows the heading of the sums
// here, and in Liste_laden it asks for the sums themselves.
void FRMMAIN::cmbOptional_Click()
{
    OptionalÜberschrift->setText(cmbOptional->currentIndex() == 0 ? BenanntensummenÜberschrift
                                                                  : QString());
    Liste_laden();
}

// What the number means depends on the view: a club or fancier in "VZ", a flight number in "F", a
// fancier in "FZ", a pigeon in "T" and "FT". Callers must know which view is showing.
std::optional<qint32> FRMMAIN::AktuellerSchlüssel() const
{
    const QListWidgetItem* eintrag = Liste->currentItem();
    if (!eintrag)
        return std::nullopt;
    return eintrag->data(Qt::UserRole).toInt();
}

QList<qint32> FRMMAIN::MarkierteSchlüssel() const
{
    QList<qint32> schlüssel;
    // Walks the rows by index, so the keys come back in the order of the list from top to bottom.
    for (int i = 0; i < Liste->count(); ++i) {
        if (Liste->item(i)->isSelected())
            schlüssel.append(Liste->item(i)->data(Qt::UserRole).toInt());
    }
    return schlüssel;
}

QString FRMMAIN::AktuelleZeile() const
{
    const QListWidgetItem* eintrag = Liste->currentItem();
    return eintrag ? eintrag->text() : QString();
}

// AktFlugnummer changes only on success; without a current row the former flight stays chosen.
bool FRMMAIN::FlugWählen(const QString& hinweis)
{
    const std::optional<quint8> flug = GewählterFlug(hinweis);
    if (!flug)
        return false;
    AktFlugnummer = *flug;
    return true;
}

std::optional<quint8> FRMMAIN::GewählterFlug(const QString& hinweis)
{
    const std::optional<qint32> schlüssel = AktuellerSchlüssel();
    if (!schlüssel) {
        MsgBox(hinweis, vbOKOnly | vbExclamation);
        return std::nullopt;
    }
    // The row's key is taken as the flight number, which holds in view "F", and it must lie
    // between 0 and 255 to survive the cast.
    return static_cast<quint8>(*schlüssel);
}

void FRMMAIN::AnsichtZeigen(const QString& ansicht)
{
    ListeTag = ansicht;
    Liste_laden();
}

// Coming from a fancier's pigeons, the reload selects that fancier again: AktZüchterID 37 becomes
// the tag "37", which matches his row and no club heading, as those need a leading V.
void FRMMAIN::mnuVZ_Click()
{
    if (ListeTag == QLatin1String("T"))
        TagSetzen(QString::number(AktZüchterID));
    AnsichtZeigen(QStringLiteral("VZ"));
}

void FRMMAIN::mnuTauben_Click()
{
    const std::optional<qint32> schlüssel = AktuellerSchlüssel();
    if (ListeTag != QLatin1String("VZ") || !schlüssel)
        return;
    // The title must be read from the current row before AnsichtZeigen, because the reload clears
    // the list.
    Frame->setTitle(
        QStringLiteral("Tauben von ") +
        Hauptlistenspalten::ZüchterzeileOhneMarke.Text(Liste->currentItem()->text()).trimmed());
    AktZüchterID = *schlüssel;
    AnsichtZeigen(QStringLiteral("T"));
}

void FRMMAIN::mnuO_Click()
{
    AnsichtZeigen(QStringLiteral("O"));
}

void FRMMAIN::mnuReiseplan_Click()
{
    // Both views belong to one flight, so the reload of the plan selects that flight's row.
    if (ListeTag == QLatin1String("FZ") || ListeTag == QLatin1String("FT"))
        TagSetzen(QString::number(AktFlugnummer));
    AnsichtZeigen(QStringLiteral("F"));
}

void FRMMAIN::mnuFlugleiter_Click()
{
    AnsichtZeigen(QStringLiteral("FF"));
}

void FRMMAIN::mnuFZ_Click()
{
    // From the plan the current row decides the flight, and without one the view does not change.
    // From elsewhere AktFlugnummer still holds, and the tag makes the reload select the current
    // fancier.
    if (ListeTag == QLatin1String("F")) {
        if (!FlugWählen())
            return;
    } else {
        TagSetzen(QString::number(AktZüchterID));
    }
    Frame->setTitle(QStringLiteral("Züchterflugdaten vom Flug %1").arg(AktFlugnummer));
    AnsichtZeigen(QStringLiteral("FZ"));
}

// The current row's key must be a fancier's, as in view "FZ". AktFlugnummer is left alone, so the
// pigeons shown are those of the flight chosen before.
void FRMMAIN::mnuFT_Click()
{
    const std::optional<qint32> schlüssel = AktuellerSchlüssel();
    if (!schlüssel)
        return;
    AktZüchterID = *schlüssel;
    Frame->setTitle(QStringLiteral("Taubenflugdaten von: ") +
                    ZuechterNummerText(OffeneDatenbank(), AktZüchterID, true));
    AnsichtZeigen(QStringLiteral("FT"));
}

void FRMMAIN::Cmd_Click(int index)
{
    // Looked up before it runs, since a command may change ListeTag and the test below needs the
    // command that was carried out.
    const Befehl befehl = Schaltflächenbefehl(ListeTag, index);
    Ausführen(befehl);
    // The race managers' dialog on a row and the pigeon search on an empty list leave the
    // focus where it is.
    if (befehl == Befehl::FlugleiterBearbeiten ||
        (befehl == Befehl::Taubensuche && Liste->count() == 0))
        return;
    Liste->setFocus();
}

void FRMMAIN::Liste_Click()
{
    const QListWidgetItem* eintrag = Liste->currentItem();
    if (!eintrag)
        return;
    const QString text = eintrag->text();
    const bool vz = ListeTag == QLatin1String("VZ");
    if (vz) {
        const bool züchter = IstZüchterzeile(text);
        for (QAction* e : {mnuTauben, mnuZüchterdaten, mnuSchreiben, mnuRingliste->menuAction(),
                           mnuEinsatzlisten->menuAction()})
            Freigeben(e, züchter);
        if (Kestrum())
            Freigeben(mnuZTSchreiben, züchter);
    }
    // Buttons 2 and 3 act on a row, so in "VZ" they are blocked on rows without a record; in other
    // views they are released. The member keeps the last answer.
    m_zeilenknöpfe = !(vz && OhneDatensatz(text));
    SchaltflächeFreigeben(2, m_zeilenknöpfe);
    SchaltflächeFreigeben(3, m_zeilenknöpfe);
}

void FRMMAIN::Liste_DblClick()
{
    if (ListeTag != QLatin1String("FF") && Schaltflächen(ListeTag))
        Ausführen(Befehl::Bearbeiten);
}

// True means the key is used up: eventFilter returns it and the list box never sees the key.
bool FRMMAIN::Liste_KeyDown(QKeyEvent* taste)
{
    const bool ziffernblock = taste->modifiers() & Qt::KeypadModifier;
    const Qt::KeyboardModifiers umschalt =
        taste->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // Must precede Taste, which maps the keypad's asterisk without looking at Ctrl and Alt. The
    // comparison is exact, so Shift held as well does not match.
    if (ListeTag == QLatin1String("T") && ziffernblock && taste->key() == Qt::Key_Asterisk &&
        umschalt == (Qt::ControlModifier | Qt::AltModifier)) {
        RingAufAntenneLöschen();
        Liste->setFocus();
        return true;
    }
    const std::optional<Listentaste> listentaste = Taste(taste);
    if (!listentaste)
        return false;
    Listenzustand zustand;
    zustand.aktuelleZeile = Liste->currentItem() != nullptr;
    zustand.taubenFreigegeben = mnuTauben->isEnabled();
    zustand.zuordnungLäuft = ZuordnungLaeuft;
    const Befehl befehl = Tastenbefehl(ListeTag, *listentaste, zustand);
    // Goes through button 3, so that the focus rule in Cmd_Click applies to the search too.
    if (befehl == Befehl::Taubensuche)
        Cmd_Click(3);
    else
        Ausführen(befehl);
    // A list key is used up whatever command Tastenbefehl returned for it.
    return true;
}

bool FRMMAIN::Liste_KeyUp(QKeyEvent* taste)
{
    bool verbraucht = false;
    // Ctrl+A acts on release and with no other modifier; the keypad bit is masked out first.
    if (taste->key() == Qt::Key_A &&
        (taste->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
        Liste->selectAll();
        verbraucht = true;
    }
    // Keys change marks as well, so every release that reaches here rechecks the menu entry that
    // depends on them.
    Liste_MouseDown();
    return verbraucht;
}

void FRMMAIN::Liste_MouseDown()
{
    Freigeben(mnuAlleFluegeZurücksetzen,
              ListeTag == QLatin1String("F") && Liste->selectedItems().size() == Liste->count());
}

// Key events arrive at the list box itself but mouse presses at its viewport, hence two objects.
// Releases from auto-repeat are passed over, so holding a key counts as one release.
bool FRMMAIN::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (objekt == Liste) {
        if (ereignis->type() == QEvent::KeyPress)
            return Liste_KeyDown(static_cast<QKeyEvent*>(ereignis));
        if (ereignis->type() == QEvent::KeyRelease &&
            !static_cast<QKeyEvent*>(ereignis)->isAutoRepeat())
            return Liste_KeyUp(static_cast<QKeyEvent*>(ereignis));
    } else if (objekt == Liste->viewport() && ereignis->type() == QEvent::MouseButtonPress) {
        // Once the list box has handled the press and changed its marks.
        QMetaObject::invokeMethod(this, &FRMMAIN::Liste_MouseDown, Qt::QueuedConnection);
    }
    return QMainWindow::eventFilter(objekt, ereignis);
}
