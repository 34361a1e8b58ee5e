#include "Infofrage.h"

#include "Beschriftungsbreite.h"
#include "Wartewaechter.h"

#include <QEventLoop>
#include <QFont>
#include <QPushButton>
#include <algorithm>
#include <array>

namespace {

// The frame's design in twips: the message label, the buttons' row, their slots from the
// frame's left edge and their widths; no button passes the label's right edge. The label
// reaches into the buttons' row: its text runs there only left of the buttons.
constexpr QRect Textfeld(60, 180, 5355, 1065);
constexpr int Links = 1860;
constexpr int Mitte = 3120;
constexpr int Rechts = 4380;
constexpr int KnopfOben = 930;
constexpr int KnopfHöhe = 375;
constexpr int OkBreite = 1035;
constexpr int KnopfBreite = 1215;
constexpr int Abstand = Mitte - Links - KnopfBreite;

} // namespace

Infofrage::Infofrage(QWidget* eltern)
    : QGroupBox(QStringLiteral("  Info  "), eltern), lblGeräteInfo(new Infotext(this)),
      cmdInfoWieder(new QPushButton(QStringLiteral("Wiederholen"), this)),
      cmdInfoCancel(new QPushButton(QStringLiteral("Abbrechen"), this)),
      cmdInfoOk(new QPushButton(QStringLiteral("OK"), this))
{
    setObjectName(QStringLiteral("frmInfo"));
    lblGeräteInfo->setObjectName(QStringLiteral("lblGeräteInfo"));
    cmdInfoWieder->setObjectName(QStringLiteral("cmdInfoWieder"));
    cmdInfoCancel->setObjectName(QStringLiteral("cmdInfoCancel"));
    cmdInfoOk->setObjectName(QStringLiteral("cmdInfoOk"));
    QFont schrift = lblGeräteInfo->font();
    schrift.setPointSize(12);
    schrift.setBold(true);
    lblGeräteInfo->setFont(schrift);
    for (QPushButton* knopf : {cmdInfoWieder, cmdInfoCancel, cmdInfoOk})
        knopf->setAutoDefault(true); // Enter answers the button with the focus
    const auto antwort = [this](Antwort a) {
        return [this, a] {
            m_antwort = a;
            if (m_warten)
                m_warten->quit();
        };
    };
    connect(cmdInfoOk, &QPushButton::clicked, this, antwort(Antwort::Ok));
    connect(cmdInfoCancel, &QPushButton::clicked, this, antwort(Antwort::Abbrechen));
    connect(cmdInfoWieder, &QPushButton::clicked, this, antwort(Antwort::Wiederholen));
    m_maßstab = Echtzeitlayout::MaßstabFür(font(), logicalDpiX());
    Ruhestand();
}

void Infofrage::MaßstabSetzen(const Echtzeitlayout::Maßstab& maßstab)
{
    m_maßstab = maßstab;
    Anordnen();
}

void Infofrage::Reihe(QPushButton* links, QPushButton* mitte, QPushButton* rechts)
{
    m_reihe = {links, mitte, rechts};
    Anordnen();
}

void Infofrage::Anordnen()
{
    QRect text = m_maßstab.Pixel(Textfeld);
    // Below the frame's title, however high the toolkit draws it.
    text.setTop(std::max(text.top(), contentsRect().top()));
    lblGeräteInfo->setGeometry(text);
    // From the right: a button whose caption needs more than its design width grows, and
    // moves left where it would pass the text's right edge or its right neighbour.
    constexpr std::array<int, 3> spalten{Links, Mitte, Rechts};
    int grenze = m_maßstab.Pixel(Textfeld.x() + Textfeld.width());
    for (int i = 2; i >= 0; --i) {
        QPushButton* knopf = m_reihe[i];
        const int breite = std::max(m_maßstab.Pixel(knopf == cmdInfoOk ? OkBreite : KnopfBreite),
                                    Beschriftungsbreite(knopf));
        const int links = std::min(m_maßstab.Pixel(spalten[i]), grenze - breite);
        knopf->setGeometry(links, m_maßstab.Pixel(KnopfOben), breite, m_maßstab.Pixel(KnopfHöhe));
        grenze = links - m_maßstab.Pixel(Abstand);
    }
    // The text keeps the buttons' distance from the leftmost one shown.
    int frei = text.width();
    for (const QPushButton* knopf : m_reihe)
        if (!knopf->isHidden())
            frei = std::min(frei, knopf->x() - m_maßstab.Pixel(Abstand) - text.x());
    lblGeräteInfo->KnopfzeileSetzen(m_maßstab.Pixel(KnopfOben - Abstand) - text.top(), frei);
}

void Infofrage::Meldung(const QString& text, bool warnung)
{
    Warten(text, warnung, cmdInfoOk);
}

bool Infofrage::Frage(const QString& text, const QString& okText, bool warnung)
{
    cmdInfoOk->setText(okText);
    Anordnen();
    cmdInfoCancel->setVisible(true);
    cmdInfoCancel->setEnabled(true);
    return Warten(text, warnung, cmdInfoOk) == Antwort::Ok;
}

Infofrage::Antwort Infofrage::Dreifach(const QString& text, bool warnung)
{
    cmdInfoOk->setText(QStringLiteral("Ignorieren"));
    Reihe(cmdInfoCancel, cmdInfoOk, cmdInfoWieder);
    cmdInfoCancel->setVisible(true);
    cmdInfoWieder->setVisible(true);
    return Warten(text, warnung, cmdInfoWieder);
}

Infofrage::Antwort Infofrage::Warten(const QString& text, bool warnung, QPushButton* fokus)
{
    WartenPrüfen(QStringLiteral("Info: ") + text);
    if (warnung)
        lblGeräteInfo->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0)"));
    // The frame's lines come as CR LF; a label breaks at LF.
    lblGeräteInfo->setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // The buttons of this form are shown: the text keeps clear of them.
    Anordnen();
    cmdInfoOk->setEnabled(true);
    fokus->setFocus();
    QEventLoop warten;
    m_warten = &warten;
    m_antwort = Antwort::Ok;
    warten.exec();
    m_warten = nullptr;
    const Antwort antwort = m_antwort;
    Ruhestand();
    return antwort;
}

void Infofrage::Ruhestand()
{
    cmdInfoOk->setText(QStringLiteral("OK"));
    Reihe(cmdInfoWieder, cmdInfoCancel, cmdInfoOk);
    cmdInfoWieder->setVisible(false);
    cmdInfoCancel->setVisible(false);
    cmdInfoOk->setVisible(true);
    cmdInfoOk->setEnabled(false);
    lblGeräteInfo->clear();
    lblGeräteInfo->setStyleSheet(QString());
}
