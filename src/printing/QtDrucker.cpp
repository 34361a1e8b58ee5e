/*
 * Draws text line by line with a QPainter on a QPrinter, as one document at a time. Beginnen opens
 * the document on first use; Drucken and NeueSeite call it themselves, and DokumentBeenden closes
 * it, so that the next text starts a new one. The painter's active state tells whether a document
 * is open, and m_y carries the position from one Drucken call to the next. A failed start, page
 * change or end is thrown as the error that Ausfall builds.
 */
#include "QtDrucker.h"

#include "Fehler.h"
#include "Stammdateien.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPrinterInfo>

QFont Schriftart(const QString& name, double punkte, bool fett)
{
    QFont schrift(name);
    if (name == Festbreitschrift) {
        schrift.setStyleHint(QFont::TypeWriter);
        schrift.setFixedPitch(true);
    }
    schrift.setPointSizeF(punkte);
    schrift.setBold(fett);
    schrift.setKerning(false);
    return schrift;
}

QStringList Druckzeilen(const QString& text)
{
    // A lone CR stays in its line. Empty parts are kept: "a\r\n\r\nb" gives "a", "" and "b", and
    // an empty text gives one empty line, so that it still moves the print position down.
    QString zeilen = text;
    zeilen.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return zeilen.split(QLatin1Char('\n'));
}

QtDrucker::QtDrucker(const QString& pdfDatei)
    : m_pdfDatei(pdfDatei), m_printer(QPrinter::HighResolution)
{
    if (!m_pdfDatei.isEmpty()) {
        m_printer.setOutputFormat(QPrinter::PdfFormat);
        m_printer.setOutputFileName(m_pdfDatei);
        m_printer.setPageSize(QPageSize(QPageSize::A4));
    }
    // Until SchriftSetzen is called the name is the family Qt resolves for the default font; after
    // that it is the name asked for, even when another font stands in for it.
    m_schriftname = QFontInfo(m_schrift).family();
}

QtDrucker::~QtDrucker()
{
    // The result of end() is dropped here, unlike in DokumentBeenden, because an exception must
    // not leave a destructor.
    if (m_painter.isActive())
        m_painter.end();
}

int QtDrucker::AnzahlDrucker() const
{
    return static_cast<int>(QPrinterInfo::availablePrinterNames().size()) +
           (m_pdfDatei.isEmpty() ? 0 : 1);
}

QSizeF QtDrucker::Druckbereich_mm() const
{
    return m_printer.pageLayout().paintRect(QPageLayout::Millimeter).size();
}

int QtDrucker::Papiercode() const
{
    return m_printer.pageLayout().pageSize().windowsId();
}

bool QtDrucker::SchriftVorhanden(const QString& name) const
{
    if (QFontDatabase::hasFamily(name))
        return true;
    if (name != Festbreitschrift)
        return false;
    // Debian has no "Courier New": a metric twin that fontconfig puts in its place, or any
    // fixed-pitch font, keeps the columns of the pages.
    QFont ersatz(name);
    ersatz.setStyleHint(QFont::TypeWriter);
    ersatz.setFixedPitch(true);
    // QFontInfo describes the font actually matched, not the one requested, so this tells whether
    // the substitute really is fixed-pitch.
    return QFontInfo(ersatz).fixedPitch();
}

void QtDrucker::SchriftSetzen(const QString& name, double punkte, bool fett)
{
    m_schrift = Schriftart(name, punkte, fett);
    m_schriftname = name;
    // Changes the font in the middle of a document; without an open one, Beginnen hands it to the
    // painter.
    if (m_painter.isActive())
        m_painter.setFont(Druckschrift());
}

QString QtDrucker::Schriftname() const
{
    return m_schriftname;
}

void QtDrucker::KopienSetzen(int kopien)
{
    m_printer.setCopyCount(kopien);
}

int QtDrucker::Kopien() const
{
    return m_printer.copyCount();
}

QFont QtDrucker::Druckschrift() const
{
    // Binding the font to the printer makes its point size count in the printer's resolution
    // instead of the screen's.
    return QFont(m_schrift, &m_printer);
}

void QtDrucker::Beginnen()
{
    if (m_painter.isActive())
        return;
    // The painter's start creates the output file: never the database's, whoever named it.
    if (const QString datei = Ausgabedatei(); Stammdateien::Geschützt(datei))
        throw Fehler(Fehlernummer::Druckerfehler, Stammdateien::Abweisung(datei));
    if (!m_painter.begin(&m_printer))
        throw Ausfall();
    m_painter.setFont(Druckschrift());
    m_y = 0;
}

void QtDrucker::Drucken(const QString& text)
{
    Beginnen();
    // Measured on the printer, so that the metrics are in the same device pixels as m_y and the
    // page height.
    const QFontMetricsF maße(m_painter.font(), &m_printer);
    const double höhe = m_printer.height();
    for (const QString& zeile : Druckzeilen(text)) {
        // A sheet that is full goes on by itself, as a list without page breaks expects.
        if (m_y > 0 && m_y + maße.height() > höhe)
            NeueSeite();
        m_painter.drawText(QPointF(0, m_y + maße.ascent()), zeile);
        m_y += maße.lineSpacing();
    }
}

void QtDrucker::NeueSeite()
{
    // Without an open document this starts one, whose first sheet then stays empty.
    Beginnen();
    if (!m_printer.newPage())
        throw Ausfall();
    m_y = 0;
}

QString QtDrucker::Ausgabedatei() const
{
    return m_printer.outputFileName();
}

void QtDrucker::DokumentBeenden()
{
    if (!m_painter.isActive())
        return;
    // Reset before end(), so that a failing end leaves the position at the top as well.
    m_y = 0;
    if (!m_painter.end())
        throw Ausfall();
}

Fehler QtDrucker::Ausfall() const
{
    if (const QString datei = Ausgabedatei(); !datei.isEmpty())
        return Fehler(Fehlernummer::Druckerfehler,
                      QStringLiteral("In die Datei \"%1\" kann nicht gedruckt werden.")
                          .arg(QDir::toNativeSeparators(datei)));
    if (const QString name = m_printer.printerName(); !name.isEmpty())
        return Fehler(
            Fehlernummer::Druckerfehler,
            QStringLiteral("Auf dem Drucker \"%1\" kann nicht gedruckt werden.").arg(name));
    return Fehler(Fehlernummer::Druckerfehler);
}
