#pragma once

#include "Echtzeitlayout.h"
#include "Infotext.h"

#include <QGroupBox>
#include <array>

class QEventLoop;
class QPushButton;

// The real-time reading window's information frame "  Info  ": its messages and questions
// appear here instead of boxes that would cover the ranking. Each form waits in a local event
// loop, without a time-out, until one of its buttons is pressed, and then puts the frame back
// in its resting state: the text empty and black, "OK" disabled at the right, the two other
// buttons hidden in their own places. The places are the design's twips at the window's scale;
// a button whose caption needs more room grows and keeps inside the text's right edge. The text
// (Infotext) keeps clear of the buttons shown and takes a smaller type where it needs one.
class Infofrage : public QGroupBox
{
public:
    enum class Antwort { Ok, Abbrechen, Wiederholen };

    explicit Infofrage(QWidget* eltern = nullptr);

    // A message with OK.
    void Meldung(const QString& text, bool warnung = false);
    // A question with two answers: OK captioned `okText`, and "Abbrechen". True for OK.
    bool Frage(const QString& text, const QString& okText = QStringLiteral("OK"),
               bool warnung = false);
    // The take-over's three answers, left to right "Abbrechen", "Ignorieren", "Wiederholen",
    // the focus on "Wiederholen"; Ok stands for Ignorieren.
    Antwort Dreifach(const QString& text, bool warnung = true);

    // Places the label and the buttons for the scale (at first the one of the frame's font).
    void MaßstabSetzen(const Echtzeitlayout::Maßstab& maßstab);

    Infotext* lblGeräteInfo;
    QPushButton* cmdInfoWieder;
    QPushButton* cmdInfoCancel;
    QPushButton* cmdInfoOk;

private:
    Antwort Warten(const QString& text, bool warnung, QPushButton* fokus);
    void Ruhestand();
    // The buttons in the slots from left to right, placed there.
    void Reihe(QPushButton* links, QPushButton* mitte, QPushButton* rechts);
    void Anordnen();

    QEventLoop* m_warten = nullptr;
    Antwort m_antwort = Antwort::Ok;
    Echtzeitlayout::Maßstab m_maßstab;
    std::array<QPushButton*, 3> m_reihe{};
};
