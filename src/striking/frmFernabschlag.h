#pragma once

#include <QDialog>
#include <optional>

class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class Fernabschlagbild;

// "Fernabschlag": the remote-strike window. "Datei einlesen" imports a transfer file picked by
// the user into the race; "Online Daten laden" asks for the kind of race (frmFernabschlagFlugart)
// and downloads and imports every remote-strike fancier's files (FernabschlagLaden);
// "Uhrenstreifen anzeigen" opens the download folder "fernabschlag" of the program folder. A
// command covers the buttons with the panel "Info", whose text takes the command's lines and
// whose "OK" closes the window.
class frmFernabschlag : public QDialog
{
    Q_OBJECT

public:
    // `reiseplan`: the main list shows the race schedule (view "F"), `gewählt` its selected
    // race when it has one; the list cannot change while the window is open.
    frmFernabschlag(bool reiseplan, std::optional<quint8> gewählt, QWidget* parent = nullptr);

    // The kind of race of a download: 0 a race of the association, 1 another race.
    qint16 Flugart = 0;

    // Imports a transfer file into race AktFlugnummer (the flight-data import in the remote
    // striking's dialect) and appends its closing line to `txtinfo`.
    void ImportFernabschlagW(const QString& Datei);

    Fernabschlagbild* Image1 = nullptr;
    QPushButton* cmdFernabschlagDatei = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* cmdUhrenstreifen = nullptr;
    QGroupBox* frmFUe = nullptr;
    QPlainTextEdit* txtinfo = nullptr;
    QPushButton* cmdok = nullptr;

    void cmdFernabschlagDatei_Click();
    void Command1_Click();
    void cmdUhrenstreifen_Click();
    void cmdok_Click();

protected:
    void showEvent(QShowEvent* ereignis) override;

private:
    // In the race schedule a race must be selected; a notice otherwise.
    bool FlugGewählt() const;
    // Appends a line (ended by CR LF) to `txtinfo`.
    void InfoAnhängen(const QString& zeile);

    const bool m_reiseplan;
    const std::optional<quint8> m_gewählt;
};
