#include "Infofrage.h"

#include <QEventLoop>
#include <QFont>
#include <QLabel>
#include <QPushButton>

namespace {

// The buttons' slots from the frame's left edge, in twips (15 a pixel).
constexpr int Links = 1860 / 15;
constexpr int Mitte = 3120 / 15;
constexpr int Rechts = 4380 / 15;

void Setzen(QPushButton* knopf, int x)
{
    knopf->move(x, knopf->y());
}

} // namespace

Infofrage::Infofrage(QWidget* eltern)
    : QGroupBox(QStringLiteral("  Info  "), eltern), lblGeräteInfo(new QLabel(this)),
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
    lblGeräteInfo->setWordWrap(true);
    lblGeräteInfo->setGeometry(60 / 15, 180 / 15, 5355 / 15, 1065 / 15);
    lblGeräteInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (QPushButton* knopf : {cmdInfoWieder, cmdInfoCancel, cmdInfoOk}) {
        knopf->setGeometry(0, 930 / 15, (knopf == cmdInfoOk ? 1035 : 1215) / 15, 375 / 15);
        knopf->setAutoDefault(true); // Enter answers the button with the focus
    }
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
    Ruhestand();
}

void Infofrage::Meldung(const QString& text, bool warnung)
{
    Warten(text, warnung, cmdInfoOk);
}

bool Infofrage::Frage(const QString& text, const QString& okText, bool warnung)
{
    cmdInfoOk->setText(okText);
    cmdInfoCancel->setVisible(true);
    cmdInfoCancel->setEnabled(true);
    return Warten(text, warnung, cmdInfoOk) == Antwort::Ok;
}

Infofrage::Antwort Infofrage::Dreifach(const QString& text, bool warnung)
{
    cmdInfoOk->setText(QStringLiteral("Ignorieren"));
    Setzen(cmdInfoCancel, Links);
    Setzen(cmdInfoOk, Mitte);
    Setzen(cmdInfoWieder, Rechts);
    cmdInfoCancel->setVisible(true);
    cmdInfoWieder->setVisible(true);
    return Warten(text, warnung, cmdInfoWieder);
}

Infofrage::Antwort Infofrage::Warten(const QString& text, bool warnung, QPushButton* fokus)
{
    if (warnung)
        lblGeräteInfo->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0)"));
    // The frame's lines come as CR LF; a label breaks at LF.
    lblGeräteInfo->setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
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
    Setzen(cmdInfoWieder, Links);
    Setzen(cmdInfoCancel, Mitte);
    Setzen(cmdInfoOk, Rechts);
    cmdInfoWieder->setVisible(false);
    cmdInfoCancel->setVisible(false);
    cmdInfoOk->setVisible(true);
    cmdInfoOk->setEnabled(false);
    lblGeräteInfo->clear();
    lblGeräteInfo->setStyleSheet(QString());
}
