#pragma once

#include "Leitungswache.h"

#include <QDialog>
#include <array>
#include <memory>

class Plovaverbindung;
class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTimer;
class QWidget;
class SerielleSchnittstelle;

// "Geräte auslesen...", the two-line reader: watches two serial lines at once, wakes a base
// device plugged into either and takes its key, reads one device at a time into `PlovaDaten`,
// counts what is staged, and on "&Übernehmen" hands the staged records to the races named per
// site code, then shows the take-over protocol, which it saves.
//
// No command of the program opens it. Öffnen loads it and shows it; it lives until its buttons
// close it. Each line is the control-unit link on a serial control of its own with its own link
// byte; its receive event and its timer feed the line watch (Leitungswache).
class frmKarte : public QDialog
{
    Q_OBJECT

public:
    explicit frmKarte(QWidget* parent = nullptr);
    ~frmKarte() override;

    // What its opener hands down: only young birds are handled (`mnuJungtauben`).
    struct Vorgaben
    {
        bool jungtauben = false;
    };

    // Form_Load, then shown; false when it closed while loading (the pending-data question
    // cancelled, a port that does not open).
    bool Öffnen(const Vorgaben& vorgaben);

    // The window's handlers, under their names.
    bool Form_Load();
    void Form_Unload();
    void KarteCOM_OnComm(int index);
    void ctlTimer_Timer(int index);
    void cmdSpeichern_Click();
    void cmdSchließen_Click();
    void Zaehler_anzeigen();
    bool Schnittstellen_oeffnen();

    // ---- controls ----
    // 0 "Status Leitung 1", 1 "Bereits ausgelesen", 2 "Status Leitung 2".
    std::array<QGroupBox*, 3> Frame{};
    std::array<QLabel*, 2> StatusBar{};
    std::array<QWidget*, 2> Anzeige{};
    std::array<QLabel*, 2> AnzeigeText{};
    std::array<QProgressBar*, 2> AnzeigeBalken{};
    std::array<QLabel*, 2> Ein{};
    std::array<QLabel*, 2> Aus{};
    std::array<QLabel*, 2> BG{};
    QLabel* Computer = nullptr;
    QLabel* GesamtZüchter = nullptr;
    QLabel* TaubenGesetzt = nullptr;
    QLabel* TaubenKonstatiert = nullptr;
    QListWidget* Protokoll = nullptr;
    QPushButton* cmdSpeichern = nullptr;
    QPushButton* cmdSchließen = nullptr;
    std::array<SerielleSchnittstelle*, 2> KarteCOM{};
    std::array<QTimer*, 2> ctlTimer{};

    // A device read runs on one of the lines.
    bool LesenLaeuft = false;

    // The line's state as its watch keeps it.
    Leitungswache::Zustand Zustand(int index) const { return m_leitung[index].zustand; }

protected:
    // Esc and the close box act as "S&chließen" while it is enabled.
    void reject() override;
    void closeEvent(QCloseEvent* ereignis) override;

private:
    class Leitungsanzeige;
    class Übernahmeanzeige;

    void Ereignis(int index, Leitungswache::Ereignis ereignis, const QByteArray& empfangen);
    void PauseVorbei(int index);
    void PlovaBG_auslesen(int index);
    void Daten_uebernehmen();
    void PlovaDaten_uebernehmen(const QString& argument);
    void Protokollansicht();
    void ProtokollSpeichern();
    void BalkenZeigen(int index, bool zeigen);
    void LeitungZeigen(int index, bool an);
    void Entladen();

    Vorgaben m_vorgaben;
    std::array<Leitungswache::Leitung, 2> m_leitung{};
    std::array<std::unique_ptr<Plovaverbindung>, 2> m_verbindung;
    std::array<QTimer*, 2> m_pause{};
};
