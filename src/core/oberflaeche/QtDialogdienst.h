#pragma once

#include "MsgBox.h"

// Message and input boxes as Qt dialogs.
class QtDialogdienst : public Dialogdienst
{
public:
    int MsgBox(const QString& text, int stil, const QString& titel) override;
    QString InputBox(const QString& text, const QString& titel, const QString& vorgabe) override;
    QString DateiWählen(const Dateiwahl& wahl) override;
};
