#pragma once

#include <QString>
#include <QWidget>

// The preview's sheet: one page text drawn top down from its top-left corner in "Courier New"
// at 9 points, each line about 2 mm in from the left edge; what passes the edges is cut off.
class Vorschaublatt : public QWidget
{
public:
    explicit Vorschaublatt(QWidget* parent = nullptr);

    // The text drawn: lines separated by CR LF. Clearing draws nothing.
    void TextSetzen(const QString& text);
    void Leeren() { TextSetzen({}); }
    const QString& Text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* ereignis) override;

private:
    QString m_text;
};
