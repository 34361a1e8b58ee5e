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

// Whether the busy pointer stood at each message shown, in order (a message is to find the
// normal pointer).
inline QList<bool> Zeigerstände(const SkriptDialogdienst& dialoge)
{
    QList<bool> beschäftigt;
    for (const SkriptDialogdienst::Meldung& meldung : dialoge.meldungen)
        beschäftigt << meldung.beschäftigt;
    return beschäftigt;
}
