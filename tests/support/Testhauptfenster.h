#pragma once

#include "Hauptfenster.h"

#include <QStringList>

// A main window without a window: registers itself for its lifetime and records the status
// texts, the progress and the list reloads.
class Testhauptfenster : public Hauptfenster
{
public:
    Testhauptfenster();
    ~Testhauptfenster() override;
    Testhauptfenster(const Testhauptfenster&) = delete;
    Testhauptfenster& operator=(const Testhauptfenster&) = delete;

    void Lauf(int prozent, const QString& text = {}) override
    {
        läufe.append(prozent);
        if (prozent == 0)
            lauftexte.append(text);
    }
    void Liste_laden() override { ++listenLadungen; }
    QString Tag() const override { return tag; }
    void TagSetzen(const QString& neu) override { tag = neu; }
    std::optional<qint32> AktuellerSchlüssel() const override { return schlüssel; }
    QList<qint32> MarkierteSchlüssel() const override { return markiert; }
    QString AktuelleZeile() const override { return zeile; }
    QString StatusText() const override { return statustext; }
    void StatusTextSetzen(const QString& text) override;
    bool Freigegeben() const override { return freigegeben; }
    void FreigegebenSetzen(bool wert) override
    {
        freigegeben = wert;
        freigaben.append(wert);
    }
    void LaufbalkeTextSetzen(const QString& text) override { balkentexte.append(text); }
    void LaufbalkeFüllartSetzen(int art) override { füllart = art; }
    void LaufbalkeProzentanzeigeSetzen(bool zeigen) override
    {
        prozentanzeige = zeigen;
        prozentanzeigen.append(zeigen);
    }
    void LaufbalkeProzentSetzen(int prozent) override { prozente.append(prozent); }

    QString tag;
    // The key of the main list's current row that the dialogs read.
    std::optional<qint32> schlüssel;
    // The keys of the marked rows.
    QList<qint32> markiert;
    // The text of that row.
    QString zeile;
    QString statustext;
    // Every status text set, in order.
    QStringList statustexte;
    // Every progress reported, in order.
    QList<int> läufe;
    // The text of every progress 0 (the start of a run, whose text the status bar shows).
    QStringList lauftexte;
    // How often the main list was reloaded.
    int listenLadungen = 0;
    // The enabled state, and every state set, in order.
    bool freigegeben = true;
    QList<bool> freigaben;
    // The progress panel: every caption, fill, percentage display and percentage set.
    QStringList balkentexte;
    int füllart = 1;
    bool prozentanzeige = false;
    QList<bool> prozentanzeigen;
    QList<int> prozente;

private:
    Hauptfenster* m_vorher;
};
