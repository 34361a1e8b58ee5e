#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QToolButton;

// The preview's record navigator: buttons for the first, previous, next and last page and a
// caption between them. It keeps the current page's index; every move, also onto the page
// already shown, calls the handler, as the old record navigator did.
class Seitennavigator : public QWidget
{
public:
    explicit Seitennavigator(QWidget* parent = nullptr);

    // The handler of every move (Data_Reposition).
    std::function<void()> beiBewegung;

    // Sets the number of pages; the position stays until the next move.
    void AnzahlSetzen(int anzahl);
    int Anzahl() const { return m_anzahl; }
    // 0-based index of the current page, -1 when there is none.
    int Position() const { return m_position; }
    // Moves to the page (kept within the pages) and calls the handler.
    void Bewegen(int position);

    void TextSetzen(const QString& text);
    QString Text() const;

    QToolButton* Erster = nullptr;
    QToolButton* Vorheriger = nullptr;
    QToolButton* Nächster = nullptr;
    QToolButton* Letzter = nullptr;

private:
    QLabel* m_text = nullptr;
    int m_anzahl = 0;
    int m_position = -1;
};
