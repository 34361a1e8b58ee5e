/*
 * Carries the take-over's protocol from the window's list into a log file. Speichern leads the
 * way: it asks for the path, switches the window to its saving layout, and lets Anhängen write the
 * lines that Zeilen collects from the list. Anhängen reports progress through a callback and
 * failures by throwing, so it needs no window; Speichern turns both into what the user sees.
 */
#include "Uebernahmeprotokoll.h"

#include "Bedienzeichen.h"
#include "Codepage.h"
#include "Fehler.h"
#include "Fehleranzeige.h"
#include "Fehlernummern.h"
#include "MsgBox.h"
#include "Zeitdienst.h"

#include <QFile>
#include <QListWidget>
#include <QPushButton>

namespace Uebernahmeprotokoll {

void Fenster::Protokoll(const QString& zeile)
{
    m_liste.addItem(zeile);
}

QStringList Fenster::Zeilen() const
{
    QStringList zeilen;
    for (int i = 0; i < m_liste.count(); ++i)
        zeilen << m_liste.item(i)->text();
    return zeilen;
}

void Ansicht(QListWidget& liste, QPushButton& speichern, QPushButton& schließen,
             std::initializer_list<QWidget*> verbergen)
{
    speichern.setText(QStringLiteral("&Protokoll speichern"));
    schließen.setText(QStringLiteral("&Fertig"));
    for (QWidget* element : verbergen)
        element->hide();
    liste.raise();
    liste.show();
}

bool Speichern(Fenster& fenster, const QString& titel)
{
    const QString pfad = DateiWählen(titel);
    // From here the normal pointer returns on every way out, a cancelled dialog included.
    Sanduhr sanduhr;
    // Tested before the window changes its layout, so a cancelled dialog leaves the display as it
    // was.
    if (pfad.isEmpty())
        return false;
    fenster.Status(QStringLiteral("Protokoll wird gespeichert..."));
    fenster.Speicheransicht();
    fenster.AnzeigeEin();
    try {
        Anhängen(pfad, fenster.Zeilen(),
                 [&fenster](int prozent) { fenster.AnzeigeProzent(prozent); });
        return true;
    } catch (const std::exception& fehler) {
        // Released before the error box, which would otherwise stand under the busy pointer.
        sanduhr.Freigeben();
        Fehler_anzeigen(fehler);
        return false;
    }
}

QString DateiWählen(const QString& titel)
{
    Dateiwahl wahl;
    wahl.speichern = true;
    wahl.anhängen = true;
    wahl.titel = titel;
    wahl.filter = QStringLiteral("Protokoll-Dateien (*.log)");
    // The name holds no year, so the same day of another year proposes the same file, and its
    // lines would be appended there.
    wahl.dateiname =
        QStringLiteral("P") + Zeitdienst::Heute().toString(QStringLiteral("ddMM")) + ".log";
    // The leading colons pick the global dialog function instead of this one.
    return ::DateiWählen(wahl);
}

void Anhängen(const QString& pfad, const QStringList& zeilen,
              const std::function<void(int prozent)>& fortschritt)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Append))
        throw Fehler(Fehlernummer::PfadDateizugriffsfehler);
    const qsizetype anzahl = zeilen.size();
    for (qsizetype i = 0; i < anzahl; ++i) {
        // The floating-point divisor keeps short lists from dividing by zero: for the first of 8
        // lines, 1 / 0.08 = 12.5 is shown as 12. An empty list skips the loop and still leaves a
        // created file.
        fortschritt(static_cast<int>((i + 1) / (anzahl / 100.0)));
        const QByteArray zeile = Codepage::AlsAnsi(zeilen[i]) + "\r\n";
        if (datei.write(zeile) != zeile.size())
            throw Fehler(Fehlernummer::PfadDateizugriffsfehler);
    }
    // QFile buffers its writes, so a full disk may only show here; without this test Speichern
    // could report success for it.
    if (!datei.flush())
        throw Fehler(Fehlernummer::PfadDateizugriffsfehler);
}

} // namespace Uebernahmeprotokoll
