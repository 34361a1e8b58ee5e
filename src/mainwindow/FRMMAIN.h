#pragma once

#include "Hauptfenster.h"

#include <QMainWindow>

class QLabel;
class QListWidget;
class QProgressBar;

// The main window: owns the main list, the progress bar and the status line.
class FRMMAIN : public QMainWindow, public Hauptfenster
{
    Q_OBJECT

public:
    explicit FRMMAIN(QWidget* parent = nullptr);
    ~FRMMAIN() override;

    void Lauf(int prozent, const QString& text = {}) override;
    void Liste_laden() override;
    QString Tag() const override { return m_tag; }
    void TagSetzen(const QString& tag) override { m_tag = tag; }
    QString StatusText() const override;
    void StatusTextSetzen(const QString& text) override;

    QListWidget* Liste = nullptr;
    QProgressBar* Laufbalke = nullptr;
    QLabel* StatusBar = nullptr;

    // The online check (mode 1 program version, 2 release-site list): 0 newer on the server,
    // 1 not newer, 2 no usable answer. A usable answer replaces OnlineStand. updateServer is
    // [Brevolux] UpdateServer ("" = default server), lupdao is [Brevolux] LUPDAO.
    int NeueVersionVorhanden(int modus, const QString& updateServer, long lupdao);
    // What the update server reported at the last usable check.
    QString OnlineStand;

private:
    QString m_tag;
    // The caption shown before a progress run began.
    QString m_statusTag;
};
