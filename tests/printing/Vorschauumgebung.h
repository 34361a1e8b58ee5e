#pragma once

#include "DatenbankTestumgebung.h"
#include "Testdrucker.h"
#include "Testhauptfenster.h"

#include <QStringList>

// A database with the current schema, the program ini, a main window's tag, and the recording
// printer and scripted print dialog. Result pages are written as the evaluation stores them.
class Vorschauumgebung : public StammdatenTestumgebung
{
protected:
    void SetUp() override;

    // The prize list's title (`RV`.`Überschrift`) and its pages (`Preisliste`), in order.
    void RanglisteSpeichern(const QString& titel, const QStringList& seiten);
    // One `Züchterzettel` row.
    void ZettelSpeichern(const QVariant& kopf1, const QString& zettel,
                         const QStringList& köpfe = {});

    Testhauptfenster hauptfenster;
    Testdruckerschutz druck;
    Testdrucker& drucker = *druck.drucker;
    Testdruckdialog& druckdialog = *druck.dialog;
};
