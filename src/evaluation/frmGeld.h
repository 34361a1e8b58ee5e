#pragma once

#include "Datenmaske.h"
#include "Inifile.h"

#include <QSet>
#include <array>

class QCheckBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QTabBar;
class QWidget;

// "Parameter und Beträge für Geldspiele festlegen": the amounts, series sizes and switches of
// the five money games, the sections `Geldspiel1` to `Geldspiel5` of the program ini. The
// dialog edits a working copy "geld.ini" of the program ini, made at opening and deleted at
// every way of closing; OK copies the five sections back key by key. It leaves the main
// window's tag alone.
class frmGeld : public Datenmaske
{
    Q_OBJECT

public:
    explicit frmGeld(QWidget* parent = nullptr);

    // Shows game k (1 to 5) after the series check of the game shown, which it stores first.
    void Register_Click(int k);
    // The series check, then the game shown stored and the five sections copied back.
    void cmdok_Click();
    // Every way of closing ends here: the working copy is deleted.
    void done(int ergebnis) override;

    // The game shown, 1 to 5; 0 before the first.
    int Gezeigt() const { return m_gezeigt; }

    // The tabs "Geldpiel 1" to "Geldpiel 5" and the lines under their digits.
    QTabBar* Register = nullptr;
    std::array<QWidget*, 5> Linie{};
    QFrame* Panel = nullptr;
    std::array<QLineEdit*, 9> Klasse{};
    std::array<QLineEdit*, 4> Poul{};
    std::array<QLineEdit*, 4> Sieg{};
    std::array<QLineEdit*, 2> Serienbetrag{};
    QLineEdit* Toto = nullptr;
    QLineEdit* Korbgeld = nullptr;
    QLineEdit* Liste = nullptr;
    QCheckBox* SerienCheck = nullptr;
    std::array<QLineEdit*, 2> Taubenanzahl{};
    QCheckBox* SiegFürAlle = nullptr;
    QCheckBox* TotoFürAlle = nullptr;
    QPushButton* cmdok = nullptr;
    QPushButton* cmdabbrechen = nullptr;

protected:
    void showEvent(QShowEvent* ereignis) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void Form_Load();
    void Form_Unload();
    void Geldspiel_laden(int spiel);
    void Geldspiel_speichern(int spiel);
    // The series check on the game shown; its message when it fails.
    bool SerienPrüfen();
    // Places the lines under the digits of the captions.
    void LinienSetzen();

    // The settings object on the working copy.
    Inifile GeldIni;
    // The copy holds what the program ini held at opening: only then may OK copy it back.
    bool m_kopieGültig = false;
    int m_gezeigt = 0;
    // The controls of a game's keys, in the keys' write order.
    QList<QWidget*> m_spielfelder;
    QSet<const QObject*> m_betragsfelder;
};

// Shows the dialog modally (menu "&Geldspielsätze").
void GeldspielsätzeBearbeiten();
