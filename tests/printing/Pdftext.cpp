/*
 * Turns a printed PDF into text that a test can compare. PdfSeiten runs the pdftotext program and
 * splits its output into pages; PdfZeilen then cleans the lines of one of them.
 */
#include "Pdftext.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <limits>

QStringList PdfSeiten(const QString& pfad, double zeichenbreite)
{
    QProcess pdftotext;
    pdftotext.start(
        QStringLiteral("pdftotext"),
        {QStringLiteral("-fixed"), QString::number(zeichenbreite), pfad, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed: " << pdftotext.readAllStandardError().toStdString();
        return {};
    }
    // Pages end in form feeds.
    return QString::fromUtf8(pdftotext.readAllStandardOutput())
        .split(QLatin1Char('\f'), Qt::SkipEmptyParts);
}

QStringList PdfZeilen(const QString& seite)
{
    QStringList zeilen;
    qsizetype rand = std::numeric_limits<qsizetype>::max();
    for (const QString& zeile : seite.split(QLatin1Char('\n'))) {
        QString ohneRest = zeile;
        while (ohneRest.endsWith(QLatin1Char(' ')))
            ohneRest.chop(1);
        // Empty lines would give a margin of 0 and are left out. With the trailing blanks gone,
        // the difference is the leading ones: 6 - 4 = 2 for two blanks and four letters.
        if (!ohneRest.isEmpty())
            rand = qMin(rand, ohneRest.size() - ohneRest.trimmed().size());
        zeilen << ohneRest;
    }
    while (!zeilen.isEmpty() && zeilen.first().isEmpty())
        zeilen.removeFirst();
    while (!zeilen.isEmpty() && zeilen.last().isEmpty())
        zeilen.removeLast();
    for (QString& zeile : zeilen)
        zeile.remove(0, rand);
    return zeilen;
}
