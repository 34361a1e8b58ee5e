/*
 * Prints one correction list per chosen fancier. Drucken settles printer, paper and footer lines
 * once, then reads each fancier's pigeons and hands them to Züchterliste, which prints them as a
 * document of their own. The two-column layout itself comes from Zweispaltenliste, which gets Form
 * and calls Eintrag through it. Failures in reading cost a header or one list, while a printer
 * failure leaves the loop and ends in Druckauftrag.
 */
#include "Korrekturliste.h"

#include "Bedienzeichen.h"
#include "Drucker.h"
#include "Druckerdienst.h"
#include "Globale.h"
#include "Listenrahmen.h"
#include "MsgBox.h"
#include "Zeitdienst.h"
#include "ZuechterNummerText.h"
#include "frmPrintzeile.h"

#include <QLineEdit>

namespace Korrekturliste {

QString Eintrag(const Feldzugriff& taube, int nummer)
{
    // The running number takes 5 characters, the mark 3 and the electronic ring 10, which leaves
    // 15 of the 33 for ring number and sex.
    return Laufnummer(nummer) + Zweispaltenliste::Ringnummer(taube) +
           Zweispaltenliste::Geschlecht(taube) + QStringLiteral("__ ") +
           Zweispaltenliste::ElektronischerRing(taube, ERingBreite, false);
}

// Heading and rule are 33 characters like an entry, so all three have to change together. A full
// line is 3 + 33 + 3 + 33 = 72 characters.
const Zweispaltenliste::Form Form{
    .einzug = 3,
    .spaltenabstand = 3,
    .zeile6Länge = 52,
    .seitentextVorsatz = {},
    .überschrift = QStringLiteral(" NR. VERBANDSNUMMER    EL. RING  "),
    .linie = QString(33, QLatin1Char('-')),
    .eintrag = Eintrag,
};

Zweispaltenliste::Kopf Kopf(const Verbandsangaben& verband, const Feldzugriff& züchter,
                            const QString& fußzeile1, const QString& fußzeile2,
                            const QDateTime& jetzt)
{
    return {
        Zweispaltenliste::Kopfzeilen(QStringLiteral("KORREKTURLISTE RV "), verband, züchter, jetzt),
        fußzeile1, fußzeile2};
}

namespace {

// One fancier's list as a document of its own.
void Züchterliste(Datenbankverbindung& db, Drucker& drucker, qint32 züchterID,
                  const QList<Zeilenabbild>& tauben, int proSpalte, const QString& fußzeile1,
                  const QString& fußzeile2)
{
    Listenfortschritt fortschritt(QStringLiteral("Korrekturliste für Züchter ") +
                                      ZuechterNummerText(db, züchterID, true) +
                                      QStringLiteral(" wird gedruckt...  "),
                                  static_cast<int>(tauben.size()));
    // The document opens with an empty line in the printer's own font.
    Druckschritt([&drucker] { drucker.Drucken(QString()); });
    // Other failures are reported and the list goes on, but a printer failure is thrown from here
    // up to Druckauftrag in Drucken.
    Druckschritt([&drucker] { Druckerdienst::SchriftEinrichten(drucker); });
    Zweispaltenliste::Kopf kopf;
    // When this fails, kopf stays empty and the list is still printed after the report. The time
    // is taken once here, so all pages of the list show the same one.
    MitFehlerbericht([&] {
        kopf = Kopf(VerbandLesen(db), Zweispaltenliste::Züchter(db, züchterID), fußzeile1,
                    fußzeile2, Zeitdienst::Jetzt());
    });
    Zweispaltenliste::Drucken(drucker, Form, kopf, tauben, proSpalte, fortschritt);
    fortschritt.Ende();
}

} // namespace

void Drucken(Datenbankverbindung& db, const QList<qint32>& züchter, bool nurJungtauben)
{
    if (züchter.isEmpty()) {
        MsgBox(QStringLiteral("Es wurde(n) kein(e) Züchter zum Drucken markiert!"), vbExclamation);
        return;
    }
    Drucker& drucker = DruckerHolen();
    // No value ends the command; otherwise the number of entries per column holds for all the
    // fanciers.
    const std::optional<int> proSpalte = Zweispaltenliste::PapierPrüfen(drucker);
    if (!proSpalte)
        return;
    QString fußzeile1, fußzeile2;
    {
        // The result of exec is not looked at: the text of both fields is taken however the dialog
        // was closed. The block ends the dialog before printing starts.
        frmPrintzeile dialog;
        dialog.exec();
        fußzeile1 = dialog.txtzeile1->text();
        fußzeile2 = dialog.txtzeile2->text();
    }
    // Stored before anything is printed: a list that fails keeps the lines for the next run.
    MitFehlerbericht([&] {
        // If storing fails, the lists are still printed with the lines as typed, because they come
        // from the local variables.
        ProgrammIni.StringValue(FußzeilenAbschnitt, Fußzeile1Schlüssel, fußzeile1);
        ProgrammIni.StringValue(FußzeilenAbschnitt, Fußzeile2Schlüssel, fußzeile2);
    });
    const auto auswahl = nurJungtauben ? Zweispaltenliste::Taubenauswahl::Jungtauben
                                       : Zweispaltenliste::Taubenauswahl::AlleTauben;
    // The fanciers after a printer failure would each fail the same way.
    Druckauftrag(drucker, [&] {
        Sanduhr sanduhr;
        for (const qint32 id : züchter) {
            // Set before the reading, so it also names a fancier whose reading fails or who has no
            // pigeons.
            AktZüchterID = id;
            QList<Zeilenabbild> tauben;
            // A failed reading skips only this fancier; the next one is still tried.
            if (!MitFehlerbericht([&] {
                    tauben = Zweispaltenliste::Tauben(db, id, auswahl, Zeitdienst::Heute().year());
                }))
                continue;
            if (tauben.isEmpty()) {
                MsgBox(QStringLiteral("Beim Züchter ") + ZuechterNummerText(db, id, true) +
                           QStringLiteral(" wurden keine Tauben gefunden!\nKorrekturliste für "
                                          "diesen Züchter wird nicht gedruckt!"),
                       vbInformation);
                continue;
            }
            Züchterliste(db, drucker, id, tauben, *proSpalte, fußzeile1, fußzeile2);
        }
    });
}

} // namespace Korrekturliste
