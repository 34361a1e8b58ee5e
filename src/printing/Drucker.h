#pragma once

#include <QSizeF>
#include <QString>
#include <memory>

// The printer of the program: what the print preview and the printed lists need of it. Text
// is printed in lines, top down from the top-left corner of the printable area; in a
// fixed-pitch font a blank is one column, so columns are placed with blanks. The settings
// (font, copies, the printer and paper chosen in the print dialog) stay on the object from one
// command to the next. The program's own object prints on the system printer or a PDF file
// (QtDrucker); tests install a recording one.
class Drucker
{
public:
    virtual ~Drucker() = default;

    // The number of printers that can be printed on; 0 = "no printer installed".
    virtual int AnzahlDrucker() const = 0;
    // The printable width and height of the current paper in millimetres.
    virtual QSizeF Druckbereich_mm() const = 0;
    // The paper-size code of the current paper (9 A4, 40 German standard fanfold).
    virtual int Papiercode() const = 0;

    // Whether the printer offers the font (name compared exactly).
    virtual bool SchriftVorhanden(const QString& name) const = 0;
    // Sets the font for the lines printed from now on.
    virtual void SchriftSetzen(const QString& name, double punkte, bool fett) = 0;
    // The name of the current font: as last set, else the printer's own.
    virtual QString Schriftname() const = 0;

    virtual void KopienSetzen(int kopien) = 0;
    virtual int Kopien() const = 0;

    // Starts the print job without printing anything; does nothing while one runs. Throws
    // Fehler 482 when the printer refuses the job, also (writing nothing) when its file is the
    // database or a file of it.
    virtual void Beginnen() = 0;
    // Prints the text and a line end, starting the job when none runs. A CR LF inside the text
    // starts a new line at the left edge; a line that no longer fits on the sheet goes on the
    // next one. Throws Fehler 482 when the printer fails.
    virtual void Drucken(const QString& text) = 0;
    // Ends the sheet; the next line starts at the top of a new one.
    virtual void NeueSeite() = 0;
    // Ends the job, which goes to the printer; does nothing when none runs.
    virtual void DokumentBeenden() = 0;

    // The file the job is written into ("" for a printer).
    virtual QString Ausgabedatei() const { return {}; }
};

// The program's printer: the one installed, else a QtDrucker on the system's default printer,
// or on the PDF file of the program ini's key `PDFDatei` in section `Drucker` when that is set
// (a relative path lies in the program folder). The key is read at every call: while it names
// the same target the printer keeps its settings; a changed key gives a new printer on the new
// target. The reference holds until the next call.
Drucker& DruckerHolen();
// Why the printer may not print into its file: the refusal when that is the database or a file
// of it (Stammdateien::Geschützt), naming the key `PDFDatei` where the file is the setting's;
// "" when it may.
QString Druckzielabweisung(const Drucker& drucker);
// Whether the printer may print into its file: false after the refusal (OK, exclamation icon).
bool DruckzielZulassen(const Drucker& drucker);

// Installs the printer and returns the one it replaces (null while the program's own is in
// use); null goes back to the program's own.
std::shared_ptr<Drucker> DruckerSetzen(std::shared_ptr<Drucker> drucker);

// The fixed-pitch font that every page and list is printed in.
inline const QString Festbreitschrift = QStringLiteral("Courier New");
