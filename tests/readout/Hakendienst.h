#pragma once

#include "SkriptDialogdienst.h"

#include <functional>

// The scripted message boxes, with an action after a message (a click the clerk makes then).
class Hakendienst : public SkriptDialogdienst
{
public:
    int MsgBox(const QString& text, int stil, const QString& titel) override
    {
        const int antwort = SkriptDialogdienst::MsgBox(text, stil, titel);
        if (nach)
            nach(text);
        return antwort;
    }
    std::function<void(const QString&)> nach;
};
