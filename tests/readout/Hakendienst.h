#pragma once

#include "SkriptDialogdienst.h"

#include <QGuiApplication>
#include <functional>
#include <memory>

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

// Message boxes that note at each message whether the busy pointer stood (a message is to find
// the normal pointer), set as the dialog service.
inline std::shared_ptr<Hakendienst> Zeigermitschrift(QList<bool>& beschäftigt)
{
    auto haken = std::make_shared<Hakendienst>();
    haken->nach = [&beschäftigt](const QString&) {
        beschäftigt << (QGuiApplication::overrideCursor() != nullptr);
    };
    DialogdienstSetzen(haken);
    return haken;
}
