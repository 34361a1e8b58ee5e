#pragma once

#include <QFont>
#include <QLabel>
#include <QList>
#include <QRectF>

// The message of the real-time window's information frame (`lblGeräteInfo`), laid out so that
// it is read whole: its lines break at word boundaries, inside a word only where the word is
// longer than a line (a device path); they take the label's full width above the frame's button
// row and, beside it, only the room left of the leftmost button shown; and the type is the
// largest from the label's own size down in half points at which the whole text fits. Only a
// text that does not fit even in KleinstePunkte runs past the label's bottom.
class Infotext : public QLabel
{
public:
    // A line as shown, in the label's coordinates.
    struct Zeile
    {
        QString text;
        QRectF platz;
    };

    static constexpr double KleinstePunkte = 6;

    explicit Infotext(QWidget* eltern);

    // The button row: from `oben` down (pixels from the label's top edge) only the first
    // `breite` pixels from the label's left edge are free for text.
    void KnopfzeileSetzen(int oben, int breite);

    // The type the text is shown in, and its lines in that type.
    QFont Schrift() const;
    QList<Zeile> Zeilen() const;

protected:
    void paintEvent(QPaintEvent* ereignis) override;

private:
    struct Satz
    {
        QFont schrift;
        QList<Zeile> zeilen;
    };
    Satz Setzen() const;

    int m_knopfzeileOben = 0;
    int m_knopfzeileBreite = 0;
};
