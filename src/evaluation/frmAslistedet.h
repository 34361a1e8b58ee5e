#pragma once

#include "Datenmaske.h"

#include <array>
#include <memory>

class QLineEdit;
class QPushButton;
class QRadioButton;

// "Einstellungen Aslistenberechnung": how many of a fancier's best pigeons count in the
// ace-point list (`AnzTauben`), and the ranking order (`ListSort`), carried through unchanged
// by two option buttons that are never shown. Both live in the program ini's section
// `ASPunktbr`; "Übernehmen" stores them, the close box stores nothing. No cancel button, no
// message; Esc does nothing. It leaves the main window's tag alone.
class frmAslistedet : public Datenmaske
{
    Q_OBJECT

public:
    explicit frmAslistedet(QWidget* parent = nullptr);

    // Stores both keys and closes (accepted) with the controls kept as they are. A box whose
    // text is no whole number (empty, blanks) stores 5 and shows it.
    void cmdok_Click();

    static const QString Abschnitt; // "ASPunktbr"

    QLineEdit* txtAnzTauben = nullptr;
    // (0) "nach Preisen", (1) "nach Aspunkten"; never visible (object names "optPrAsp(0)" and
    // "optPrAsp(1)").
    std::array<QRadioButton*, 2> optPrAsp{};
    QPushButton* cmdok = nullptr;

protected:
    void keyPressEvent(QKeyEvent* ereignis) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void Form_Load();
};

// The ace-list settings for the ace-point command: one dialog kept for the program's run (the
// command's owner holds this object). Shown again after "Übernehmen", the dialog is as it was
// left, without reading the section again; after the close box it is discarded, and the next
// showing loads it afresh from the section.
class Aslisteneinstellungen
{
public:
    // Shows the dialog modally and returns when it ends. The caller always goes on, however it
    // ended, and reads `AnzTauben` and `ListSort` from the section afterwards.
    void Zeigen();

private:
    std::unique_ptr<frmAslistedet> m_dialog;
};
