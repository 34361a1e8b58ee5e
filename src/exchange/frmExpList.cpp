/*
 * Builds a dialog for two numbers, output choices and list choices, then has the lists rebuilt
 * from three files on the removable drive. A click on cmdList runs ListenErstellen under an error
 * trap. That method checks the entries first, then the drive and its files, and returns with a
 * notice at the first check that fails. Only when all of them pass does it pad the numbers,
 * disable the window and hand everything to Listen_rekonstruieren. The entries live in the widgets
 * alone, so each run reads them afresh.
 */
#include "frmExpList.h"

#include "Austauschdatei.h"
#include "Bedienzeichen.h"
#include "Fehlerfalle.h"
#include "Listenrekonstruktion.h"
#include "MsgBox.h"
#include "Steuerelemente.h"
#include "Wechsellaufwerk.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Listenrekonstruktion;

namespace {

// A check that ends the command with its message.
void Hinweis(const QString& text)
{
    MsgBox(text, vbInformation);
}

} // namespace

frmExpList::frmExpList(QWidget* parent) : Datenmaske(parent, Abbruch::ÜbergabeBehalten)
{
    setObjectName(QStringLiteral("frmExpList"));
    setWindowTitle(QStringLiteral("Exportdatei-Listen erstellen"));

    Label1 = Steuerelement(
        new QLabel(QStringLiteral("Die Funktion erstellt Listen, die die Daten der Exportdateien "
                                  "enthalten. Um eine solche Liste zu erstellen muß sich in dem "
                                  "Diskettenlaufwerk 'A:' eine Diskette mit den 3 Dateien (W, "
                                  "S, T) befinden."),
                   this),
        "Label1");
    Label1->setWordWrap(true);

    // The position of a caption is its index in fra: entry 0 holds the number boxes, 1 the output
    // choices, 2 the list choices. The code below relies on this order.
    const char* const rahmen[] = {"Auswahl", "Die Liste ...", "Aktion(en)"};
    for (int i = 0; i < 3; ++i) {
        fra[i] = new QGroupBox(QString::fromUtf8(rahmen[i]), this);
        fra[i]->setObjectName(QStringLiteral("fra(%1)").arg(i));
    }
    // Two and three digits: a longer number would lose its first digits to the padding.
    txtVNr = Ziffernfeld(fra[0], QStringLiteral("txtVNr"), 2);
    txtZNr = Ziffernfeld(fra[0], QStringLiteral("txtZNr"), 3);
    Ziffernbreite(txtVNr);
    Ziffernbreite(txtZNr);
    auto* nummern = new QGridLayout(fra[0]);
    nummern->addWidget(new QLabel(QStringLiteral("V.-Nr:"), fra[0]), 0, 0);
    nummern->addWidget(txtVNr, 0, 1);
    nummern->addWidget(new QLabel(QStringLiteral("Z.-Nr:"), fra[0]), 1, 0);
    nummern->addWidget(txtZNr, 1, 1);

    chkSave = Steuerelement(new QCheckBox(QStringLiteral("... speichern"), fra[1]), "chkSave");
    chkPrint = Steuerelement(new QCheckBox(QStringLiteral("... ausdrucken"), fra[1]), "chkPrint");
    auto* ausgabe = new QVBoxLayout(fra[1]);
    ausgabe->addWidget(chkSave);
    ausgabe->addWidget(chkPrint);

    chkRList =
        Steuerelement(new QCheckBox(QStringLiteral("Ringliste erstellen"), fra[2]), "chkRList");
    chkAList = Steuerelement(new QCheckBox(QStringLiteral("Einsatzliste für Auflaßorte"), fra[2]),
                             "chkAList");
    auto* aktionen = new QVBoxLayout(fra[2]);
    aktionen->addWidget(chkRList);
    aktionen->addWidget(chkAList);

    cmdList = Knopf(this, QStringLiteral("Liste(n) erstellen"), QStringLiteral("cmdList"));
    cmdabbrechen = Knopf(this, QStringLiteral("Abbrechen"), QStringLiteral("cmdabbrechen"));
    connect(cmdList, &QPushButton::clicked, this, &frmExpList::cmdList_Click);
    connect(cmdabbrechen, &QPushButton::clicked, this, &frmExpList::cmdabbrechen_Click);

    auto* rahmenzeile = new QHBoxLayout;
    for (QGroupBox* r : fra)
        rahmenzeile->addWidget(r);
    auto* außen = new QVBoxLayout(this);
    außen->addWidget(Label1);
    außen->addLayout(rahmenzeile);
    außen->addLayout(Knopfzeile({cmdList, cmdabbrechen}));
    // The window keeps the size its layout asks for, so the user cannot resize it.
    außen->setSizeConstraint(QLayout::SetFixedSize);

    // The order follows the groups from left to right and ends with the buttons; a new control has
    // to be added here too.
    TabreihenfolgeSetzen(
        {txtVNr, txtZNr, chkSave, chkPrint, chkRList, chkAList, cmdList, cmdabbrechen});
    txtVNr->setFocus();
}

void frmExpList::cmdabbrechen_Click()
{
    reject();
}

void frmExpList::cmdList_Click()
{
    MitFehlerfalle(QStringLiteral("cmdList"), [this] { ListenErstellen(); });
    // Reached after a notice, a trapped error and a finished run alike. Inside ListenErstellen it
    // would be skipped by an exception, and the window would stay disabled.
    setEnabled(true);
}

void frmExpList::ListenErstellen()
{
    const Ausgabe ausgabe{chkPrint->isChecked(), chkSave->isChecked()};
    if (!ausgabe.drucken && !ausgabe.speichern)
        return Hinweis(
            QStringLiteral("Sie müssen angeben, ob Sie die Liste drucken oder speichern wollen!"));
    if (!chkRList->isChecked() && !chkAList->isChecked())
        return Hinweis(QStringLiteral("Sie müssen (min.) eine Aktion auswählen!"));
    // Only emptiness is tested here: a single digit passes and is padded further down.
    if (txtVNr->text().isEmpty() || txtZNr->text().isEmpty())
        return Hinweis(QStringLiteral("Sie müssen noch Angaben zum Züchter machen!"));

    const Wechsellaufwerk& laufwerk = WechsellaufwerkHolen();
    // The check comes before the folder is listed, so that a missing medium ends the command
    // through the error trap and not as missing files.
    laufwerk.Prüfen(false);
    const QString ordner = laufwerk.Pfad();
    const QStringList namen = Dateiliste(ordner);
    // With two names the three files cannot all be there. Three or more names only show that they
    // may be, so the search below decides.
    if (namen.size() < 3)
        return Hinweis(QStringLiteral("Die benötigten Dateien (W, S, T) befinden sich nicht auf "
                                      "der Diskette in Laufwerk 'A:'!"));
    const std::optional<Exportdateien> dateien = ExportdateienSuchen(namen);
    if (!dateien)
        return Hinweis(
            QStringLiteral("Die benötigten Dateien (W, S, T) befinden sich nicht auf der "
                           "Diskette in Laufwerk 'A:',!\r\nFalls doch, so stellen Sie sicher, "
                           "daß sich keine anderen Dateien mirt den Anfangsbuchstaben auf der "
                           "Diskette befinden!"));

    // The padded numbers go back into the boxes, so the user sees the values searched for: one
    // digit in txtVNr becomes two characters, two in txtZNr become three. A check that failed
    // earlier leaves the entry as typed.
    txtVNr->setText(Endziffern(txtVNr->text(), 2));
    txtZNr->setText(Endziffern(txtZNr->text(), 3));
    const Züchterangaben züchter{dateien->kv, dateien->rv, txtVNr->text(), txtZNr->text(), {}};

    // Disabled only after the last check, so that no second click or changed entry can interfere
    // while the lists are built.
    setEnabled(false);
    // Bound to this scope: it ends with the method, also when building the lists throws.
    Sanduhr sanduhr;
    Listen_rekonstruieren(züchter, ordner, *dateien, {chkRList->isChecked(), chkAList->isChecked()},
                          ausgabe);
}
