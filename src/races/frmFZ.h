#pragma once

#include "Datenmaske.h"
#include "Zuechterflugdaten.h"

#include <array>

class Datumsfeld;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Zeitfeld;

// The fancier flight-data dialog ("Züchterflugdaten"): the pigeons set, up to three clock sets
// and the stakes of the five money games of the fancier on the main list's current row (view
// "FZ") in the current race. After a save the main window's tag holds the fancier's ID. Opened
// with "Neu" in the tag (the fancier was just added to the race), "Abbrechen" and the close box
// offer to take him out of the race again.
class frmFZ : public Datenmaske
{
    Q_OBJECT

public:
    explicit frmFZ(QWidget* parent = nullptr);

    // OK by any path (click, Alt+O, keypad plus): a focused date or time box takes its display
    // form first, then the checks and the save.
    void cmdok_Click();
    // The button "Abbrechen" and Esc: in new mode a No to the question keeps the dialog open.
    void cmdabbrechen_Click();
    void reject() override;

    // The stake box of money game `spiel` (1 to 5) for field `feld` in the order of
    // Züchterflugdaten::Geldfeldnamen (0 is K1, 19 SerieB).
    QLineEdit* Geldfeld(int spiel, int feld) const;

    static constexpr int Zeilen = Züchterflugdaten::Uhrenzeilen;

    QLabel* Überschrift = nullptr;
    QLineEdit* TGesetzt = nullptr;
    std::array<QLineEdit*, Zeilen> Uhrnummer{};
    std::array<Datumsfeld*, Zeilen> GestelltD{};
    std::array<Zeitfeld*, Zeilen> GestelltZ{};
    std::array<Datumsfeld*, Zeilen> KontrolleD{};
    std::array<Zeitfeld*, Zeilen> KontrolleZ{};
    std::array<Zeitfeld*, Zeilen> Kontrollschlag{};
    QPushButton* cmdok = nullptr;
    QPushButton* cmdabbrechen = nullptr;

protected:
    // The close box: in new mode the question whether the fancier leaves the race; the dialog
    // closes on either answer.
    void closeEvent(QCloseEvent* ereignis) override;
    void changeEvent(QEvent* ereignis) override;
    void keyReleaseEvent(QKeyEvent* ereignis) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    QGroupBox* UhrenAufbauen();
    QGroupBox* GeldspieleAufbauen();
    // Enter follows the tab order too.
    void Tabreihenfolge();
    void Form_Load();
    // A clock row's date and time boxes are open exactly while its number box holds a digit.
    void Uhrnummer_Change(int zeile);
    Züchterflugdaten::Eingabe Eingabe() const;
    QWidget* Prüffeld(Züchterflugdaten::Feld feld, int zeile) const;
    // Whether the keypad plus was released.
    static bool IstZiffernblockplus(const QEvent* ereignis);
    // Takes the fancier added a moment ago out of the race; a failure is shown and false.
    static bool ZüchterEntfernen(const QString& prozedur);

    // Game n at index n - 1, its boxes in the order of the Geldsätze fields.
    std::array<std::array<QLineEdit*, Züchterflugdaten::Geldfelder>, Züchterflugdaten::Spiele>
        m_geld{};
    // The fancier: the key of the main list's current row when the dialog opened.
    qint32 m_züchter = -1;
};

// Shows the dialog modally (the main window's edit command in view "FZ" and the adding of a
// fancier to a race).
void ZüchterflugdatenBearbeiten();
