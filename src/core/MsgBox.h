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

// Shows message and input boxes; the program installs the Qt one, tests a scripted one.
class Dialogdienst
{
public:
    virtual ~Dialogdienst() = default;
    virtual int MsgBox(const QString& text, int stil, const QString& titel) = 0;
    // Returns the typed text, or "" when the user cancelled.
    virtual QString InputBox(const QString& text, const QString& titel, const QString& vorgabe) = 0;
};

// Installs the service and returns the one it replaces (null before the first call).
std::shared_ptr<Dialogdienst> DialogdienstSetzen(std::shared_ptr<Dialogdienst> dienst);

// A message box; without a title it carries the program's name.
int MsgBox(const QString& text, int stil = vbOKOnly, const QString& titel = {});

// An input box; returns "" when cancelled.
QString InputBox(const QString& text, const QString& titel = {}, const QString& vorgabe = {});
