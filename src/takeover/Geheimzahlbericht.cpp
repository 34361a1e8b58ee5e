/*
 * Words a finding of a changed PIN in three forms, as a question, a protocol line and a printed
 * page, and prints that page. The texts are built purely from the finding and the values passed
 * in, without database or printer. BerichtDrucken is separate and takes finished lines, so a page
 * can be built once and printed again after a failure.
 */
#include "Geheimzahlbericht.h"

#include "Datumsformat.h"
#include "Drucker.h"
#include "Fehler.h"
#include "Listenrahmen.h"
#include "Programm.h"

namespace {

// Shared by the question and the report, so that both use the same wording.
const QString Festgestellt = QStringLiteral("wurde eine geänderte Geheimzahl festgestellt!");

} // namespace

QString Geheimzahlfrage(const Geheimzahlfund& fund)
{
    // One text with line breaks; the empty entry sets the closing question apart from the finding.
    return QStringList{QStringLiteral("Züchter: ") + fund.züchter,
                       QStringLiteral("Bei der Taube ") + fund.ring +
                           QStringLiteral(" mit dem Ring ") + fund.eRingKurz,
                       Festgestellt,
                       QStringLiteral("Ankunft: ") + fund.ankunft,
                       QString(),
                       QStringLiteral("Wollen Sie diese Information drucken?")}
        .join(QLatin1Char('\n'));
}

QString Geheimzahlzeile(const Geheimzahlfund& fund)
{
    return QStringLiteral("Fehler: Taube ") + fund.ring + QStringLiteral(" mit Ring ") +
           fund.eRingKurz + QStringLiteral(" hat eine geänderte Geheimzahl !!!");
}

QStringList Geheimzahlbericht(const Geheimzahlfund& fund, int flug, const QDateTime& jetzt,
                              bool eingerückt)
{
    // The underline takes its length from this text, so a changed title keeps a fitting line.
    const QString titel = QStringLiteral("ABWEICHENDE GEHEIMZAHL");
    const QStringList zeilen{
        QString(),
        QString(),
        Programm::Kennung(),
        QStringLiteral("Ausdruck vom: ") + DatumFormatieren(jetzt, u"dd.mm.yyyy") +
            QStringLiteral(", ") + DatumFormatieren(jetzt, u"hh:nn") + QStringLiteral(" Uhr"),
        QString(),
        titel,
        QString(titel.size(), QLatin1Char('=')),
        QString(),
        QStringLiteral("Flugnummer: ") + QString::number(flug),
        QStringLiteral("Züchter: ") + fund.züchter,
        QStringLiteral("Taube: ") + fund.ring,
        QString(),
        QStringLiteral("Bei der Taube ") + fund.ring,
        QStringLiteral("mit der elektronischen Ringnummer ") + fund.eRingBericht,
        Festgestellt,
        QString(),
        QStringLiteral("Ankunft: ") + fund.ankunft,
    };
    if (!eingerückt)
        return zeilen;
    // Empty lines stay truly empty instead of becoming four blanks, so the number of lines and the
    // spacing are the same in both forms.
    QStringList eingerückteZeilen;
    for (const QString& zeile : zeilen)
        eingerückteZeilen << (zeile.isEmpty() ? zeile : QStringLiteral("    ") + zeile);
    return eingerückteZeilen;
}

void BerichtDrucken(Drucker& drucker, const QStringList& zeilen)
{
    // Closing the document lies inside the block as well, because a failure there can also leave
    // the job open.
    try {
        for (const QString& zeile : zeilen)
            drucker.Drucken(zeile);
        DokumentAbschließen(drucker);
    } catch (const Fehler& fehler) {
        // A report printed again after the failure must not add its lines to the half one.
        AuftragNachAusfallBeenden(drucker, fehler);
        // Passed on after the clean-up, so the caller learns of the failure and can offer to print
        // again.
        throw;
    }
}
