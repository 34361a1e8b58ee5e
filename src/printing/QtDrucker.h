#pragma once

#include "Drucker.h"

#include <QFont>
#include <QPainter>
#include <QPrinter>
#include <QStringList>

class Fehler;

// The font of that name as the printer and the preview draw it: "Courier New" with the
// fixed-pitch hint, so that a fixed-pitch font stands in where the system lacks it; no kerning,
// which would move the columns.
QFont Schriftart(const QString& name, double punkte, bool fett);

// The lines of a text as the printer and the preview draw them: split at CR LF and at a lone LF.
QStringList Druckzeilen(const QString& text);

// The printer over QPrinter and QPainter: the system's default printer, or a PDF file when a
// path is given. Lines are drawn with the font's line spacing.
class QtDrucker : public Drucker
{
public:
    // An empty path prints on the system printer.
    explicit QtDrucker(const QString& pdfDatei = {});
    ~QtDrucker() override;

    // The system's printers (QPrinterInfo), plus one for a PDF file.
    int AnzahlDrucker() const override;
    QSizeF Druckbereich_mm() const override;
    // QPageSize::windowsId() of the paper.
    int Papiercode() const override;

    // A font of the system; "Courier New" also when a fixed-pitch font stands in for it
    // (Liberation Mono on Linux), so that only a system without any fixed-pitch font lacks it.
    bool SchriftVorhanden(const QString& name) const override;
    void SchriftSetzen(const QString& name, double punkte, bool fett) override;
    QString Schriftname() const override;

    void KopienSetzen(int kopien) override;
    int Kopien() const override;

    void Beginnen() override;
    void Drucken(const QString& text) override;
    void NeueSeite() override;
    void DokumentBeenden() override;
    // The printer's output file (QPrinter::outputFileName), as the print dialog left it.
    QString Ausgabedatei() const override;

    // The PDF file printed on, "" for the system printer.
    const QString& PdfDatei() const { return m_pdfDatei; }
    // The Qt printer, for the print dialog and for the paper.
    QPrinter& Gerät() { return m_printer; }

private:
    // The font as the painter needs it on this printer.
    QFont Druckschrift() const;
    // The printer's failure (482), naming its file or the printer, so that the clerk knows
    // which one failed.
    Fehler Ausfall() const;

    QString m_pdfDatei;
    QPrinter m_printer;
    QPainter m_painter;
    QFont m_schrift;
    QString m_schriftname;
    // Top of the next line, in device pixels from the top of the printable area.
    double m_y = 0;
};
