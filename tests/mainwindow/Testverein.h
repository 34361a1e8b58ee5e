#pragma once

#include "DatenbankTestumgebung.h"
#include "Testverband.h"

// An association for the main list: clubs 3, 5 (no fanciers), 7 and 100 (foreign fanciers);
// fanciers with and without pigeons; pigeons with and without an electronic ring, young birds
// of 2026 (today is 15 June 2026); two sites; races of every type and medal class; race 1 with
// three fanciers and nominated pigeons; two race managers.
class Testverein : public StammdatenTestumgebung
{
protected:
    void SetUp() override;

    qint32 müller = 0, schmidt = 0, weber = 0, janssen = 0;
    qint32 taubeD123 = 0, taubeNL = 0, taubeD45 = 0, taubeWeber = 0;
    qint32 reims = 0, bordeaux = 0;
};

class FRMMAIN;

// The association in the real main window, offscreen, showing the race schedule; the program
// ini in the test's folder.
class Fenstertest : public Testverein
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Switches the main list to the view and reloads it.
    void Ansicht(const QString& ansicht);
    // Makes the row whose text begins with `anfang` (after blanks) the current one.
    void Wählen(const QString& anfang);
    // Marks the rows whose texts begin with these (after blanks), the last one current.
    void Markieren(const QStringList& anfänge);
    // The current row as the window reports it to its commands: its text without the outer
    // blanks ("" without one) and its key (-1 without one).
    QString AktuelleZeile() const;
    qint32 AktuellerSchlüssel() const;
    void Taste(int taste, Qt::KeyboardModifiers umschalt = Qt::NoModifier);

    std::unique_ptr<FRMMAIN> fenster;
};
