#pragma once

#include "Leseanzeige.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

// A reading window waits for the next device and lets the clerk act: shown and enabled, its
// close button too (the window shows the waiting text a moment before it gives the button
// back), `wartetext` in its status and no message in its frame, where it has one.
inline bool WartetBedienbar(const QWidget* lesen, const QString& wartetext = Leseanzeige::Wartetext)
{
    const auto* status = lesen->findChild<const QLabel*>(QStringLiteral("StatusBar"));
    const auto* schließen = lesen->findChild<const QPushButton*>(QStringLiteral("cmdSchließen"));
    const auto* meldung = lesen->findChild<const QPushButton*>(QStringLiteral("cmdInfoOk"));
    return lesen->isVisible() && lesen->isEnabled() && schließen && schließen->isEnabled() &&
           status && status->text() == wartetext && !(meldung && meldung->isEnabled());
}
