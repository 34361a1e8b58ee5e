#pragma once

#include "Datenmaske.h"
#include "Ortsangaben.h"

class Koordinatenfeld;
class QLineEdit;
class QPushButton;
struct Verbandsort;

// The release-site dialog: a new site, or the site of the main list's current row (view "O"),
// with its name, locality, federation site number and coordinates; a western longitude has
// "-" in the sign box. After a save the main window's tag holds the site's ID; the caller
// measures the loft distances and reloads the list. The boxes are public: the federation
// take-over fills them for a new site before it shows the dialog. The button "Verbandsorte"
// fills them from a certified federation site picked in the pick dialog.
class frmOrt : public Datenmaske
{
    Q_OBJECT

public:
    explicit frmOrt(QWidget* parent = nullptr);

    // Returns at once, without showing the dialog, when the site to edit was not found.
    int exec() override;

    void cmdOK_Click();
    // The pick of a certified federation site; nothing is stored until OK.
    void cmdVerbandsOrte_Click();
    // The boxes filled with the federation site: name, locality (its first 20 characters),
    // federation number, the coordinates as shown for a stored site and the sign "-" for a
    // western one (the sign box emptied otherwise).
    void VerbandsortEintragen(const Verbandsort& ort);

    // The dialog's own tag: the federation pick hands the picked site's ID over in it.
    QString Tag;

    QLineEdit* Ortsname = nullptr;
    QLineEdit* Platz = nullptr;
    QLineEdit* txtVID = nullptr;
    QLineEdit* Vorzeichen = nullptr;
    Koordinatenfeld* Länge = nullptr;
    Koordinatenfeld* Breite = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdAbbrechen = nullptr;
    QPushButton* cmdVerbandsOrte = nullptr;

private:
    void Form_Load();
    Ortseingabe Eingabe() const;
    QWidget* Prüffeld(Ortsfeld feld) const;
    // A save refused for a site that exists at these coordinates, with a federation site
    // number in the box: that site takes the number.
    void DoppelteKoordinaten(const Ortseingabe& eingabe);

    bool m_nichtGefunden = false;
};

// Shows the dialog modally (the main window's new and edit commands).
void OrtBearbeiten();
