/*
 * Passes message, input and file dialogs to one installed, shared service. Each call first goes
 * through WartenPrüfen, except a message that a Meldungsaufschub keeps; without a service the
 * caller gets the answer for a cancelled dialog.
 */
#include "MsgBox.h"

#include "Fehleranzeige.h"
#include "Meldungsaufschub.h"
#include "Programm.h"
#include "Stammdateien.h"
#include "Wartewaechter.h"

#include <QtGlobal>

static std::shared_ptr<Dialogdienst>& aktuellerDienst()
{
    static std::shared_ptr<Dialogdienst> dienst;
    return dienst;
}

std::shared_ptr<Dialogdienst> DialogdienstSetzen(std::shared_ptr<Dialogdienst> dienst)
{
    // A refused change that a step passes over still reaches the clerk.
    AbweisungsanzeigeSetzen([](const Fehler& fehler) { Fehler_anzeigen(fehler); });
    // After the swap the parameter holds the earlier service, so the caller can put it back later.
    std::swap(aktuellerDienst(), dienst);
    return dienst;
}

int MsgBox(const QString& text, int stil, const QString& titel)
{
    // The low three bits hold the buttons: vbExclamation (48) leaves 0, a message that may be
    // kept, while vbYesNo | vbQuestion (36) leaves 4, a question that must be shown.
    if ((stil & 7) == vbOKOnly && Meldungsaufschub::Behalten(text, stil, titel))
        return vbOK;
    WartenPrüfen(QStringLiteral("MsgBox: ") + text);
    auto& dienst = aktuellerDienst();
    if (!dienst) {
        qWarning("MsgBox without a dialog service: %s", qPrintable(text));
        return vbCancel;
    }
    return dienst->MsgBox(text, stil, titel.isEmpty() ? Programm::Name : titel);
}

static QString& dateidialogOrdner()
{
    static QString ordner;
    return ordner;
}

void DateidialogOrdnerSetzen(const QString& ordner)
{
    dateidialogOrdner() = ordner;
}

QString DateidialogOrdner()
{
    return dateidialogOrdner();
}

QString DateiWählen(Dateiwahl wahl)
{
    WartenPrüfen(QStringLiteral("Dateiauswahl: ") + wahl.titel);
    auto& dienst = aktuellerDienst();
    if (!dienst)
        return {};
    // The request was passed by value, so filling in the folder does not change the caller's copy.
    if (wahl.ordner.isEmpty())
        wahl.ordner = dateidialogOrdner();
    // The program's own database is no file to read or write as a file, nor a folder to make or
    // write in: the clerk chooses again.
    for (;;) {
        // Each round sends the same request, so a refused choice brings back the dialog with its
        // first folder and proposed name.
        const QString datei = dienst->DateiWählen(wahl);
        if (Stammdateien::Zulassen(datei))
            return datei;
    }
}

QString InputBox(const QString& text, const QString& titel, const QString& vorgabe)
{
    WartenPrüfen(QStringLiteral("InputBox: ") + text);
    auto& dienst = aktuellerDienst();
    if (!dienst)
        return {};
    return dienst->InputBox(text, titel.isEmpty() ? Programm::Name : titel, vorgabe);
}
