#pragma once

#include "Datenmaske.h"

class Koordinatenfeld;
class QLineEdit;
class QPushButton;

// The release-site dialog: a new site, or the site of the main list's current row (view "O"),
// with its name, locality, federation site number and coordinates; a western longitude has
// "-" in the sign box. After a save the main window's tag holds the site's ID; the caller
// measures the loft distances and reloads the list. The boxes are public: the federation
// take-over fills them for a new site before it shows the dialog.
class frmOrt : public Datenmaske
{
    Q_OBJECT

public:
    explicit frmOrt(QWidget* parent = nullptr);

    // Returns at once, without showing the dialog, when the site to edit was not found.
    int exec() override;

    void cmdOK_Click();

    QLineEdit* Ortsname = nullptr;
    QLineEdit* Platz = nullptr;
    QLineEdit* txtVID = nullptr;
    QLineEdit* Vorzeichen = nullptr;
    Koordinatenfeld* Länge = nullptr;
    Koordinatenfeld* Breite = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdAbbrechen = nullptr;

private:
    void Form_Load();
    // The longitude as stored: the box value times ten, negative for the sign "-".
    qint32 GespeicherteLänge() const;
    // A save refused for a site that exists at these coordinates: with a federation site
    // number in the box, that site takes the number.
    void DoppelteKoordinaten();

    bool m_nichtGefunden = false;
};

// Shows the dialog modally (the main window's new and edit commands).
void OrtBearbeiten();
