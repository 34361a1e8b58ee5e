/*
 * Builds the row of four move buttons around a caption and keeps the current page index for its
 * owner. The buttons funnel through one move method, which limits the index and then calls the
 * handler, so the owner reads the new position inside the handler. The page count has to be set
 * before a move has any effect.
 */
#include "Seitennavigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

namespace {

QToolButton* Knopf(QWidget* eltern, const QString& name, QStyle::StandardPixmap bild)
{
    auto* knopf = new QToolButton(eltern);
    knopf->setObjectName(name);
    knopf->setIcon(eltern->style()->standardIcon(bild));
    knopf->setAutoRaise(true);
    return knopf;
}

} // namespace

Seitennavigator::Seitennavigator(QWidget* parent) : QWidget(parent)
{
    Erster = Knopf(this, QStringLiteral("Erster"), QStyle::SP_MediaSkipBackward);
    Vorheriger = Knopf(this, QStringLiteral("Vorheriger"), QStyle::SP_MediaSeekBackward);
    Nächster = Knopf(this, QStringLiteral("Nächster"), QStyle::SP_MediaSeekForward);
    Letzter = Knopf(this, QStringLiteral("Letzter"), QStyle::SP_MediaSkipForward);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("Beschriftung"));
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont schrift(QStringLiteral("Arial"));
    schrift.setPointSizeF(11.25);
    schrift.setBold(true);
    m_text->setFont(schrift);

    auto* reihe = new QHBoxLayout(this);
    reihe->setContentsMargins(0, 0, 0, 0);
    reihe->setSpacing(0);
    reihe->addWidget(Erster);
    reihe->addWidget(Vorheriger);
    reihe->addWidget(m_text, 1);
    reihe->addWidget(Nächster);
    reihe->addWidget(Letzter);

    connect(Erster, &QToolButton::clicked, this, [this] { Bewegen(0); });
    connect(Vorheriger, &QToolButton::clicked, this, [this] { Bewegen(m_position - 1); });
    connect(Nächster, &QToolButton::clicked, this, [this] { Bewegen(m_position + 1); });
    connect(Letzter, &QToolButton::clicked, this, [this] { Bewegen(m_anzahl - 1); });
}

// A smaller count can leave the index beyond the last page until the next move limits it. Only a
// count of 0 resets it at once, to -1.
void Seitennavigator::AnzahlSetzen(int anzahl)
{
    m_anzahl = anzahl;
    if (m_anzahl == 0)
        m_position = -1;
}

void Seitennavigator::Bewegen(int position)
{
    if (m_anzahl == 0)
        return;
    // With 5 pages, the next button on index 4 asks for 5 and stays on 4; from -1, the previous
    // button asks for -2 and lands on 0.
    m_position = qBound(0, position, m_anzahl - 1);
    if (beiBewegung)
        beiBewegung();
}

void Seitennavigator::TextSetzen(const QString& text)
{
    m_text->setText(text);
}

QString Seitennavigator::Text() const
{
    return m_text->text();
}
