// The ring commands of the pigeon view: the ring delete, and the electronic rings on the ring
// antenna and the control unit. Lines are rewritten in place where a command changes one ring.

#include "Bedienzeichen.h"
#include "Bereinigung.h"
#include "Datenbank.h"
#include "ERingLesen.h"
#include "FRMMAIN.h"
#include "Fehleranzeige.h"
#include "Globale.h"
#include "Hauptliste.h"
#include "Hauptlistenspalten.h"
#include "MsgBox.h"
#include "Plovaverbindung.h"
#include "Ringantenne.h"
#include "Ringbefehle.h"
#include "Ringblock.h"
#include "Ringnummern.h"
#include "Zeitdienst.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>

namespace {

// A device step of a ring command: the busy pointer, the status text kept and replaced, the
// main window disabled. Whatever way the command ends, the pointer is normal, the window
// enabled, the status text back and the link closed.
class Geräteschritt
{
public:
    Geräteschritt(FRMMAIN& fenster, Plovaverbindung& verbindung)
        : m_fenster(fenster), m_verbindung(verbindung)
    {
    }
    ~Geräteschritt()
    {
        Freigeben();
        m_verbindung.PortSchließen();
    }
    Geräteschritt(const Geräteschritt&) = delete;
    Geräteschritt& operator=(const Geräteschritt&) = delete;

    void Beginnen(const QString& text)
    {
        if (!m_statusTag)
            m_statusTag = m_fenster.StatusText();
        m_fenster.StatusTextSetzen(text);
        m_fenster.setEnabled(false);
    }
    // The common frame of a ring read: the read with the busy pointer, the pointer normal after.
    quint8 RingLesen(QString& text)
    {
        Mauszeiger(11);
        Beginnen(QStringLiteral("Ringinformation wird gelesen...  "));
        const quint8 ergebnis = RingInfoLesen(m_verbindung, text);
        Mauszeiger(0);
        return ergebnis;
    }
    void Freigeben()
    {
        Mauszeiger(0);
        m_fenster.setEnabled(true);
        if (m_statusTag)
            m_fenster.StatusTextSetzen(*m_statusTag);
        m_statusTag.reset();
    }

private:
    FRMMAIN& m_fenster;
    Plovaverbindung& m_verbindung;
    std::optional<QString> m_statusTag;
};

// Set for the length of a scope.
class Schalter
{
public:
    explicit Schalter(bool& schalter) : m_schalter(schalter) { m_schalter = true; }
    ~Schalter() { m_schalter = false; }
    Schalter(const Schalter&) = delete;
    Schalter& operator=(const Schalter&) = delete;

private:
    bool& m_schalter;
};

// The line of the pigeon `taubenID` (the first with that item data), or null.
QListWidgetItem* Taubenzeile(const QListWidget* liste, qint32 taubenID)
{
    for (int i = 0; i < liste->count(); ++i) {
        if (liste->item(i)->data(Qt::UserRole).toInt() == taubenID)
            return liste->item(i);
    }
    return nullptr;
}

// The ring's information before an assignment, with RingKontrolle read from the ring and
// settled with the user: the read result (Leer when nothing is read) and the text to store.
// Nothing when the user cancels.
std::optional<quint8> Ringinformation(FRMMAIN& fenster, Geräteschritt& schritt,
                                      Plovaverbindung& verbindung, qint64 kennzahl, QString& text)
{
    if (!Ringbefehle::RingKontrolle())
        return Ringantenne::Leer;
    const quint8 ergebnis = schritt.RingLesen(text);
    schritt.Freigeben();
    switch (ergebnis) {
    case Ringantenne::Gelesen:
        if (text == Ringbefehle::Züchtertext(kennzahl))
            break;
        switch (MsgBox(QStringLiteral("Ring ist breits mit Daten eines anderen Züchters "
                                      "beschrieben!\nRinginfo: ") +
                           NummerMaske(text, 0) +
                           QStringLiteral("\nWollen Sie den Ring: \nWenn der Nachweis des "
                                          "Ringeigentums erbracht ist, Ringinformation "
                                          "überschreiben (Ja)\nZuordnen mit Ringinformation "
                                          "(Nein)\nden Ring nicht zurordnen (Abbrechen)"),
                       vbYesNoCancel | vbCritical | vbDefaultButton2)) {
        case vbCancel:
            return std::nullopt;
        case vbYes: {
            // Only a confirmed write gives the pigeon the fancier's text: a failed one may have
            // left the ring erased.
            LetzteRingInfo.clear();
            const Schalter überschreiben(RingUeberschreiben);
            const Schalter still(OhneErfolgsmeldung);
            fenster.mnuRingBeschreiben_Click();
            text = LetzteRingInfo;
            break;
        }
        default:
            break;
        }
        break;
    case Ringantenne::Leer:
        if (Ringbefehle::ZuordnenRingInfo()) {
            LetzteRingInfo.clear();
            const Schalter still(OhneErfolgsmeldung);
            RingBeschreiben(verbindung, OffeneDatenbank(), Ringblockcodec::Züchtercode, kennzahl);
            text = LetzteRingInfo;
        }
        break;
    default:
        // Information that failed to read is never stored.
        text.clear();
        break;
    }
    return ergebnis;
}

// The ring stored with the pigeon, the lines of the fancier's pigeons that lost it and the
// pigeon's own line rewritten, the status counts, then on to the next line after a young bird.
void RingEintragen(FRMMAIN& fenster, const QByteArray& ring, qint32 taubenID, const QString& text)
{
    Datenbankverbindung& db = OffeneDatenbank();
    const Ringbefehle::Zuordnung zuordnung =
        Ringbefehle::RingZuordnen(db, ring, taubenID, AktZüchterID, text);
    QListWidget* liste = fenster.Liste;
    for (const qint32 id : zuordnung.geräumt) {
        if (QListWidgetItem* zeile = Taubenzeile(liste, id))
            zeile->setText(Bereinigung::ZeileOhneRing(zeile->text()));
    }
    if (!zuordnung.zugeordnet)
        return;
    if (QListWidgetItem* zeile = Taubenzeile(liste, taubenID)) {
        const bool leer = text == QString::fromLatin1(Ringblockcodec::LeererText);
        zeile->setText(Bereinigung::ZeileMitRing(zeile->text(),
                                                 QString::fromLatin1(ring) + QStringLiteral("FF"),
                                                 leer ? QString() : text));
    }

    // Counted by the list's own rule, so that the number agrees with its totals line.
    const bool jung = fenster.mnuJungtauben->isChecked();
    Datensatzgruppe ringe = db.Abfrage(
        jung ? QStringLiteral("SELECT ERing FROM Tauben WHERE Jahrgang=AktuellerJahrgang() AND "
                              "ZüchterID=?")
             : QStringLiteral("SELECT ERing FROM Tauben WHERE ZüchterID=?"),
        {AktZüchterID});
    int beringt = 0;
    for (; !ringe.Ende(); ringe.ZumNächsten()) {
        if (Beringt(ringe.Wert(QStringLiteral("ERing")).toString()))
            ++beringt;
    }
    fenster.StatusTextSetzen(
        (jung ? QStringLiteral("Jungtauben gesamt : ") : QStringLiteral("Gesamt: ")) +
        QStringLiteral("%1  Beringt: %2").arg(liste->count()).arg(beringt));

    Beep();
    Warten(500, true);

    const bool jungtaube =
        db.Einzelwert(QStringLiteral("SELECT Jahrgang=AktuellerJahrgang() FROM Tauben WHERE ID=?"),
                      {taubenID})
            .toBool();
    const int aktuell = liste->currentRow();
    if (jungtaube && aktuell >= 0 && aktuell < liste->count() - 1)
        liste->setCurrentRow(aktuell + 1, liste->selectedItems().size() == 1
                                              ? QItemSelectionModel::ClearAndSelect
                                              : QItemSelectionModel::Select);
}

} // namespace

void FRMMAIN::RingLöschen()
{
    if (Liste->count() == 0)
        return;
    bool läuft = false;
    try {
        int entfernt = 0;
        const qsizetype markiert = Liste->selectedItems().size();
        if (markiert < 2) {
            QListWidgetItem* zeile = Liste->currentItem();
            if (!zeile || !Bereinigung::ZeileHatRing(zeile->text()))
                return;
            if (MsgBox(QStringLiteral("Ring von der Taube\n") +
                           Hauptlistenspalten::Taube.Text(zeile->text()).trimmed() +
                           QStringLiteral("\nwirklich löschen?"),
                       vbYesNo | vbExclamation | vbDefaultButton2) != vbYes)
                return;
            Bereinigung::RingLöschen(OffeneDatenbank(), zeile->data(Qt::UserRole).toInt());
            zeile->setText(Bereinigung::ZeileOhneRing(zeile->text()));
            entfernt = 1;
        } else {
            if (MsgBox(QStringLiteral("Sind Sie sicher, daß Sie die Ringe von %1 markierten "
                                      "Tauben löschen wollen?")
                           .arg(markiert),
                       vbYesNo | vbExclamation | vbDefaultButton2) != vbYes)
                return;
            QList<Bereinigung::Ringzeile> zeilen;
            for (int i = 0; i < Liste->count(); ++i) {
                const QListWidgetItem* zeile = Liste->item(i);
                zeilen.append(
                    {zeile->text(), zeile->data(Qt::UserRole).toInt(), zeile->isSelected()});
            }
            Lauf(0, QStringLiteral("Ringe werden gelöscht...    "));
            läuft = true;
            Sanduhr sanduhr;
            // One transaction: a failure removes no ring, so no line is rewritten either.
            const QList<int> positionen = Bereinigung::RingeLöschen(
                OffeneDatenbank(), zeilen, [this](int prozent) { Lauf(prozent); });
            for (int i : positionen)
                Liste->item(i)->setText(Bereinigung::ZeileOhneRing(zeilen[i].text));
            Lauf(100);
            läuft = false;
            entfernt = static_cast<int>(positionen.size());
        }
        if (entfernt > 0)
            StatusBar->setText(Bereinigung::BeringtVermindern(StatusBar->text(), entfernt));
    } catch (const std::exception& fehler) {
        if (läuft)
            Lauf(100); // puts the status text back
        Fehler_anzeigen(fehler, QStringLiteral("RingLöschen"));
    }
}

void FRMMAIN::mnuRingLesen_Click()
{
    Plovaverbindung& verbindung = PlovaHolen();
    try {
        if (!verbindung.PlovaPortOeffnen())
            return;
        QString text;
        quint8 ergebnis = 0;
        {
            Geräteschritt schritt(*this, verbindung);
            ergebnis = schritt.RingLesen(text);
        }
        Ringbefehle::LeseergebnisMelden(ergebnis, text);
    } catch (const std::exception& fehler) {
        // "Fehler <n> ist aufgetreten!" with the description, after the window is back
        Fehler_anzeigen(fehler);
    }
}

void FRMMAIN::mnuRingBeschreiben_Click()
{
    try {
        const std::optional<qint64> kennzahl =
            Ringbefehle::Zuechterkennzahl(OffeneDatenbank(), AktZüchterID, false);
        Plovaverbindung& verbindung = PlovaHolen();
        if (!kennzahl || !verbindung.PlovaPortOeffnen())
            return;
        {
            Geräteschritt schritt(*this, verbindung);
            QString text;
            const quint8 ergebnis = schritt.RingLesen(text);
            Ringbefehle::NachLesenSchreiben(verbindung, OffeneDatenbank(), ergebnis, text,
                                            *kennzahl);
        }
        if (ListeTag == QLatin1String("T")) {
            const int zeile = Liste->currentRow();
            Liste_laden();
            if (Liste->count() > 0)
                Liste->item(0)->setSelected(false);
            if (zeile >= 0 && zeile < Liste->count())
                Liste->setCurrentRow(zeile, QItemSelectionModel::Select);
        }
    } catch (const std::exception& fehler) {
        // "Fehler <n> ist aufgetreten!" with the description, after the window is back
        Fehler_anzeigen(fehler);
    }
}

void FRMMAIN::Ring_zuordnen()
{
    // The waits serve events, so the list's key or button 4 can come in again meanwhile.
    if (ZuordnungLaeuft)
        return;
    const Schalter läuft(ZuordnungLaeuft);
    RingUeberschreiben = false;
    try {
        const QListWidgetItem* auswahl = Liste->currentItem();
        if (!auswahl)
            return;
        const qint32 taubenID = auswahl->data(Qt::UserRole).toInt();
        const std::optional<qint64> kennzahl =
            Ringbefehle::Zuechterkennzahl(OffeneDatenbank(), AktZüchterID, true);
        Plovaverbindung& verbindung = PlovaHolen();
        if (!kennzahl || !verbindung.PlovaPortOeffnen())
            return;
        QByteArray ring;
        QString text;
        {
            Geräteschritt schritt(*this, verbindung);
            const std::optional<quint8> ergebnis =
                Ringinformation(*this, schritt, verbindung, *kennzahl, text);
            if (!ergebnis)
                return;
            schritt.Beginnen(QStringLiteral("El. Ring wird gelesen...  "));
            ring = ERingLesen(verbindung);
            if (!ring.isEmpty() && !Ringbefehle::RingZulässig(ring)) {
                MsgBox(QStringLiteral("Kein zulässiger Ring!"), vbCritical);
                return;
            }
            if (ring.isEmpty())
                return;
            if ((*ergebnis == Ringantenne::Fehlerhaft || *ergebnis == Ringantenne::Prüffehler) &&
                Ringbefehle::InformationPflicht(ring)) {
                schritt.Freigeben();
                MsgBox(QStringLiteral("Ringinformation konnte nicht ordnungsgemäß gelesen werden!"),
                       vbExclamation);
                return;
            }
        }
        RingEintragen(*this, ring, taubenID, text);
    } catch (const std::exception& fehler) {
        // "Fehler <n> ist aufgetreten!" with the description, after the window is back
        Fehler_anzeigen(fehler);
    }
}

void FRMMAIN::RingAufAntenneLöschen()
{
    Plovaverbindung& verbindung = PlovaHolen();
    if (!verbindung.PlovaPortOeffnen())
        return;
    RingInfoLoeschen(verbindung);
    verbindung.PortSchließen();
}
