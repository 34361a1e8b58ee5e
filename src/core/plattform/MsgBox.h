#pragma once

#include <QString>
#include <memory>

// Buttons, icons and default button of a message box; combine with |.
enum MsgBoxStil : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

// The answer of a message box.
enum MsgBoxAntwort : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

// What a file dialog asks for.
struct Dateiwahl
{
    bool speichern = false; // a save dialog, else an open dialog
    QString titel;
    QString filter;           // Qt's form: "Textdateien (*.txt);;Alle Dateien (*)"
    QString ordner;           // the folder it opens in
    QString dateiname;        // the name it proposes
    bool verzeichnis = false; // chooses a folder instead of a file (the filter does not count)
    // A save that appends to the file chosen: an existing file is no reason to ask.
    bool anhängen = false;
};

// Shows message, input and file dialogs; the program installs the Qt one, tests a scripted one.
class Dialogdienst
{
public:
    virtual ~Dialogdienst() = default;
    virtual int MsgBox(const QString& text, int stil, const QString& titel) = 0;
    // Returns the typed text, or "" when the user cancelled.
    virtual QString InputBox(const QString& text, const QString& titel, const QString& vorgabe) = 0;
    // Returns the chosen file's path, or "" when the user cancelled.
    virtual QString DateiWählen(const Dateiwahl& wahl) = 0;
};

// Installs the service and returns the one it replaces (null before the first call).
std::shared_ptr<Dialogdienst> DialogdienstSetzen(std::shared_ptr<Dialogdienst> dienst);

// A message box; without a title it carries the program's name.
int MsgBox(const QString& text, int stil = vbOKOnly, const QString& titel = {});

// An input box; returns "" when cancelled.
QString InputBox(const QString& text, const QString& titel = {}, const QString& vorgabe = {});

// The folder the file dialogs open in unless a caller names another; the start-up sets the
// program folder.
void DateidialogOrdnerSetzen(const QString& ordner);
QString DateidialogOrdner();

// A file dialog; an empty folder in the request means the file dialogs' folder. Returns the
// chosen path, or "" when cancelled. A file or folder of the database (Stammdateien::Geschützt)
// is refused with Stammdateien::Abweisung, and the dialog comes again.
QString DateiWählen(Dateiwahl wahl);
