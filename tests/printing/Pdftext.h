#pragma once

#include <QString>
#include <QStringList>

// The pages of a PDF file as pdftotext reads them, read on a grid of the fixed-pitch font's
// character width in points (0.6 em: 5.34 for "Courier New" at 8.9 points, 6 at 10), so that
// every character comes back in its column. A failing pdftotext fails the test.
QStringList PdfSeiten(const QString& pfad, double zeichenbreite);

// The lines of one page without the paper's left margin (the blanks that all lines share),
// without trailing blanks and without the empty lines at its ends.
QStringList PdfZeilen(const QString& seite);
