#pragma once

#include "Datenmaske.h"

#include <QHash>
#include <QList>
#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QGroupBox;
class QLineEdit;
class QPushButton;

// "Flugangaben", the first step of every device read-out: the race the read-out belongs to,
// the nomination limits loaded from the template of that race's medal class, and the interface
// settings. "Übernehmen" writes the sections `Benennungen` and `Kommunikation` of the program
// ini, sets `AktFlugnummer` and accepts; "Abbrechen", Esc and the close box reject and write
// nothing (a club program path found meanwhile stays written). It leaves the main window's tag
// alone. Without any port in the system "Übernehmen" writes nothing and stays: it names the
// ports the read-out would open, each stored one with its device path.
class frmflugdetails : public Datenmaske
{
    Q_OBJECT

public:
    // `vorwahl`: the position in the race list of the race to choose at once; nothing, or a
    // position beyond the list, chooses none.
    explicit frmflugdetails(std::optional<int> vorwahl = std::nullopt, QWidget* parent = nullptr);

    // A race chosen (by the user or from code): the whole window usable, the race's medal
    // class chosen and its template loaded.
    void cmbflug_Click();
    // The 20 nomination values from the template of the medal class shown (the live section
    // `Benennungen` for "Keine" or none); what was typed before is replaced.
    void Benennungen_laden();
    // Club striking on or off: the club port list and the radio-clock switch follow it.
    void chkClub_Click();
    // A club port chosen: the club-striking program is looked for; not found, the list returns
    // to "nicht vorhanden".
    void ClubaCom_Click();
    // Writes the keys, sets the current race and accepts.
    void cmduebernehmen_Click();
    // Every control usable or not; the race frame, the race list and "Abbrechen" always usable.
    void Steuerelemente_freigeben(bool an);

    QGroupBox* frmflugwahl = nullptr;
    QComboBox* cmbflug = nullptr;
    QGroupBox* frmBenennungen = nullptr;
    QComboBox* medaillie = nullptr;
    QGroupBox* frmSchnittstelle = nullptr;
    // "Anschlüsse" and "Zusätzliche Angaben zu PLOVA" (object names "Frame(0)", "Frame(1)").
    std::array<QGroupBox*, 2> Frame{};
    QComboBox* PlovaCom = nullptr;
    QComboBox* TaurisCom = nullptr;
    QComboBox* UnikonCom = nullptr;
    QComboBox* ClubaCom = nullptr;
    QCheckBox* chkClub = nullptr;
    QCheckBox* chkCA_FU = nullptr;
    QCheckBox* CheckMUX = nullptr;
    QLineEdit* TimeoutLimit = nullptr;
    QCheckBox* CheckDirekt = nullptr;
    QCheckBox* RinginfoKontrolle = nullptr;
    QCheckBox* chkEchtzeit = nullptr;
    QCheckBox* chkRinginfoZuord = nullptr;
    QCheckBox* chkDataSicom = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmduebernehmen = nullptr;

    // The medal class of each race entry, in list order (-1 for a class outside 0 to 4).
    QList<int> Medaillen;

private:
    // The six link options in the order of Kommunikation::Optionen.
    std::array<QCheckBox*, 6> Optionsfelder() const
    {
        return {CheckDirekt, CheckMUX,         RinginfoKontrolle,
                chkEchtzeit, chkRinginfoZuord, chkDataSicom};
    }
    void Form_Load(std::optional<int> vorwahl);
    QWidget* BenennungenAufbauen();
    QWidget* AnschlüsseAufbauen();
    QWidget* AngabenAufbauen();
    void FlügeLaden();
    void PortsLaden();
    // Without any port in the system the message naming the ports the read-out would open (the
    // unit's; the terminal's when polled, the club port with club striking), each stored one
    // with its device path; empty while there is a port.
    QString FehlendePorts() const;

    // The check boxes and maximum boxes of the `Benennungen` keys, in the keys' order.
    QList<QWidget*> m_benennungsfelder;
    // The port lists whose stored port is missing, with that port number.
    QHash<QComboBox*, int> m_fehlendePorts;
    // Beside each port list of a device the note that names its stored port when it is
    // missing (object names "PlovaComFehlt", "TaurisComFehlt", "ClubaComFehlt"), with the
    // device's name as the window shows it.
    QHash<QComboBox*, std::pair<QLabel*, QString>> m_fehltHinweise;
};

// Shows the window modally, as the reading command does before every read-out, with the race
// at `vorwahl` chosen (the position of the main list's one selected line in the race schedule;
// nothing otherwise). `AktFlugnummer` is 0 until a take-over. True when the user took the
// details over, false when cancelled.
bool FlugangabenAbfragen(std::optional<int> vorwahl);
