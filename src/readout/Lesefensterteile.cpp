/*
 * Fills and marks the list of fanciers, keeps the mode on the mode button, and turns a session's
 * calls into changes of a reading window's controls. The mode is held in the button's property:
 * LesemodusSetzen writes it together with the icon, and ModusLesen reads it back. The display and
 * the frame work on control pointers handed to them beforehand. They own none of these, so the
 * controls must exist for as long as calls come in.
 */
#include "Lesefensterteile.h"

#include "Datenbank.h"
#include "Datensatzgruppe.h"
#include "Lesebilder.h"
#include "Zuechterzeile.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

const char* TagEigenschaft = "Tag";
const QString Klubtext = QStringLiteral("Club");

// The icon alone: the picture of the own link (true) or of the club-striking program.
void LesemodusbildSetzen(QPushButton* knopf, bool eigeneLeitung)
{
    const QPixmap bild =
        LesebildZeichnen(eigeneLeitung ? Lesebild::EigeneVerbindung : Lesebild::Klubabschlag);
    knopf->setIcon(QIcon(bild));
    knopf->setIconSize(bild.size());
}

// The mode text and its picture.
void LesemodusSetzen(QPushButton* knopf, Lesemodus modus)
{
    knopf->setProperty(TagEigenschaft, Modustext(modus));
    LesemodusbildSetzen(knopf, modus == Lesemodus::EigeneLeitung);
}

} // namespace

Lesemodus ModusLesen(const QPushButton* knopf)
{
    // Any text but "Club" counts as the own line, also a property that was never set.
    return knopf->property(TagEigenschaft).toString() == Klubtext ? Lesemodus::Klubabschlag
                                                                  : Lesemodus::EigeneLeitung;
}

QString Modustext(Lesemodus modus)
{
    return modus == Lesemodus::Klubabschlag ? Klubtext : QStringLiteral("Esa");
}

void LesemodusLaden(QPushButton* knopf, bool klubabschlag)
{
    LesemodusSetzen(knopf, klubabschlag ? Lesemodus::Klubabschlag : Lesemodus::EigeneLeitung);
    knopf->setVisible(klubabschlag);
}

bool LesemodusWechseln(QPushButton* knopf, bool umschaltungLaeuft)
{
    // A refused click changes neither text nor icon, so the mode being switched to stays as
    // requested.
    if (umschaltungLaeuft)
        return false;
    knopf->setEnabled(false);
    LesemodusSetzen(knopf, ModusLesen(knopf) == Lesemodus::Klubabschlag ? Lesemodus::EigeneLeitung
                                                                        : Lesemodus::Klubabschlag);
    knopf->setEnabled(true);
    return true;
}

void Anhalteanfrage::Stellen(Leseanzeige& anzeige)
{
    anzeige.StatusSetzen(QStringLiteral("Mögliche Verbindungen werden getrennt..."));
    // emplace destroys a pointer object still held before it makes the new one, so repeated
    // requests do not stack.
    m_zeiger.emplace();
}

void ZüchterlisteFüllen(QListWidget* liste, Listenform form)
{
    const qsizetype einzug = form == Listenform::Sammelfenster ? 8 : 1;
    liste->clear();
    for (Datensatzgruppe züchter =
             OffeneDatenbank().Abfrage(QStringLiteral("SELECT * FROM Züchter ORDER BY VNr,ZNr"));
         !züchter.Ende(); züchter.ZumNächsten()) {
        // Created with the list as parent, the item is appended to it and owned by it.
        auto* zeile = new QListWidgetItem(Züchterzeile(züchter, einzug), liste);
        zeile->setData(Qt::UserRole, züchter.Zahl("ID"));
    }
}

void ZüchterMarkieren(QListWidget* liste, const QSet<qint32>& gelesen, qint32 aktuell)
{
    int gemerkt = -1;
    for (int i = 0; i < liste->count(); ++i) {
        QListWidgetItem* zeile = liste->item(i);
        const qint32 id = zeile->data(Qt::UserRole).toInt();
        // The marker is the last two characters, so "--" becomes "Ja"; marking a line twice leaves
        // it the same.
        if (gelesen.contains(id))
            zeile->setText(zeile->text().chopped(2) + QStringLiteral("Ja"));
        if (id == aktuell)
            gemerkt = i;
    }
    if (liste->count() > 0)
        liste->setCurrentRow(gemerkt >= 0 ? gemerkt : 0);
}

void Lesefensteranzeige::VerbindungZeigen(Verbindung verbindung)
{
    const Verbindungsbilder& bilder = m_teile.bilder;
    const auto verbunden = [&bilder](bool an) {
        bilder.ein->setVisible(an);
        bilder.aus->setVisible(!an);
    };
    switch (verbindung) {
    case Verbindung::BGVerbunden:
        verbunden(true);
        bilder.bg->show();
        bilder.schließen->setEnabled(false);
        break;
    // Unlike BGVerbunden, this leaves the close button as it was.
    case Verbindung::BGUebergeben:
        verbunden(true);
        bilder.bg->show();
        break;
    case Verbindung::NachBG:
    case Verbindung::WartenAufKlubabschlag:
        verbunden(false);
        bilder.bg->hide();
        bilder.schließen->setEnabled(true);
        break;
    case Verbindung::TerminalLiest:
        verbunden(true);
        bilder.terminal->show();
        break;
    case Verbindung::NachTerminal:
        verbunden(false);
        bilder.terminal->hide();
        break;
    case Verbindung::DumpsLesen:
        bilder.bg->show();
        break;
    case Verbindung::DumpsGelesen:
        bilder.bg->hide();
        break;
    }
}

void Lesefensteranzeige::StatusSetzen(const QString& text)
{
    m_teile.status->setText(text);
}

void Lesefensteranzeige::FreigebenSetzen(bool frei)
{
    // Qt disables the children with the window, yet a button disabled by its own call stays off
    // when the window is enabled again; SchließenFreigeben is for that.
    m_teile.fenster->setEnabled(frei);
}

void Lesefensteranzeige::SchließenFreigeben()
{
    m_teile.bilder.schließen->setEnabled(true);
}

void Lesefensteranzeige::Neuzeichnen()
{
    m_teile.fenster->repaint();
}

Lesemodus Lesefensterrahmen::Modus() const
{
    return ModusLesen(m_teile.modusknopf);
}

bool Lesefensterrahmen::ModusknopfFrei() const
{
    // isEnabled is also false while a parent widget is disabled.
    return m_teile.modusknopf->isEnabled();
}

void Lesefensterrahmen::ModusbildSetzen(bool eigeneLeitung)
{
    // Swaps the icon alone; the property, and with it Modus(), keeps its value.
    LesemodusbildSetzen(m_teile.modusknopf, eigeneLeitung);
}

bool Lesefensterrahmen::ÄltereTerminalversion() const
{
    return m_teile.ältereTerminalversion->isChecked();
}
