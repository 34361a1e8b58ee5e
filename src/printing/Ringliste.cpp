/*
 * Prints a breeder's pigeons as a numbered ring list. Drucken reads all pigeons and the further
 * serial numbers before it touches the printer, then runs the printing inside Druckauftrag. Form
 * carries the fixed layout together with Zeile, which builds a pigeon's entry, while Kopf builds
 * the header and footer from the data of this run; Zweispaltenliste::Drucken receives both.
 */
#include "Ringliste.h"

#include "Bedienzeichen.h"
#include "Datenbankverbindung.h"
#include "Drucker.h"
#include "Druckerdienst.h"
#include "Listenrahmen.h"
#include "MsgBox.h"
#include "Seriennummern.h"
#include "Zeitdienst.h"

namespace Ringliste {

QString WeitereSeriennummern(Datenbankverbindung& db, qint32 züchterID)
{
    const QStringList nummern = SeriennummernLaden(db, züchterID);
    if (nummern.isEmpty())
        return {};
    // The closing comma is part of the text: "12" and "34" give "12,34,", then blanks up to the
    // fixed width. The last argument cuts a longer text to that width.
    return (nummern.join(QLatin1Char(',')) + QLatin1Char(','))
        .leftJustified(WeitereSeriennummernBreite, QLatin1Char(' '), true);
}

QString Zeile(const Feldzugriff& taube, int nummer)
{
    return Laufnummer(nummer) + Zweispaltenliste::Ringnummer(taube) + QLatin1Char(' ') +
           Zweispaltenliste::Geschlecht(taube) + QStringLiteral("   ") +
           Zweispaltenliste::ElektronischerRing(taube, ERingBreite, true);
}

// Caption and rule are both 32 characters wide. The footer in Kopf repeats 32 and the gap of 5 as
// literals, so a change of width here has to be made there too.
const Zweispaltenliste::Form Form{
    .einzug = 4,
    .spaltenabstand = 5,
    .zeile6Länge = 48,
    .seitentextVorsatz = QStringLiteral("... "),
    .überschrift = QStringLiteral(" NR. VERBANDSNUMMER     EL. RING"),
    .linie = QString(32, QLatin1Char('-')),
    .eintrag = Zeile,
};

Zweispaltenliste::Kopf Kopf(const Verbandsangaben& verband, const Feldzugriff& züchter,
                            const QString& weitereSeriennummern, const QDateTime& jetzt)
{
    Zweispaltenliste::Kopf kopf;
    kopf.zeilen =
        Zweispaltenliste::Kopfzeilen(QStringLiteral("RINGLISTE RV "), verband, züchter, jetzt);
    // Index 5 is the sixth header line, so Kopfzeilen has to return at least six. Blank text is
    // skipped, or a stray comma would be left behind.
    if (!weitereSeriennummern.trimmed().isEmpty())
        kopf.zeilen[5] += QLatin1Char(',') + weitereSeriennummern;
    kopf.fuß1 = QString(32, QLatin1Char('_')) + QString(5, QLatin1Char(' ')) +
                QString(32, QLatin1Char('_'));
    kopf.fuß2 = QStringLiteral("      Zuordnungskommission                       Züchter");
    return kopf;
}

void Drucken(Datenbankverbindung& db, qint32 züchterID, Zweispaltenliste::Taubenauswahl auswahl)
{
    QList<Zeilenabbild> tauben;
    if (!MitFehlerbericht([&] {
            tauben = Zweispaltenliste::Tauben(db, züchterID, auswahl, Zeitdienst::Heute().year());
        }))
        return;
    if (tauben.isEmpty()) {
        MsgBox(QStringLiteral("Keine Tauben gefunden!"), vbInformation);
        return;
    }
    QString weitere;
    // A failure here is only reported; the list is then printed without the further numbers.
    MitFehlerbericht([&] { weitere = WeitereSeriennummern(db, züchterID); });
    Drucker& drucker = DruckerHolen();
    // No value ends the command before the progress display and the print job start.
    const std::optional<int> proSpalte = Zweispaltenliste::PapierPrüfen(drucker);
    if (!proSpalte)
        return;
    // The result is not needed: Druckauftrag has already shown a printer failure, and nothing
    // follows.
    Druckauftrag(drucker, [&] {
        Listenfortschritt fortschritt(QStringLiteral("Ringliste wird gedruckt...     "),
                                      static_cast<int>(tauben.size()));
        Sanduhr sanduhr;
        Druckschritt([&drucker] { drucker.KopienSetzen(1); });
        Druckschritt([&drucker] { Druckerdienst::SchriftEinrichten(drucker); });
        Zweispaltenliste::Kopf kopf;
        // Reading the header data does not touch the printer, so any failure is reported and the
        // list goes on with the header still empty.
        MitFehlerbericht([&] {
            kopf = Kopf(VerbandLesen(db), Zweispaltenliste::Züchter(db, züchterID), weitere,
                        Zeitdienst::Jetzt());
        });
        Zweispaltenliste::Drucken(drucker, Form, kopf, tauben, *proSpalte, fortschritt);
        sanduhr.Freigeben();
        fortschritt.Ende();
    });
}

} // namespace Ringliste
