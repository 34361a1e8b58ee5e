#pragma once

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

// "Geheimzahl ändern": takes a new six-digit PIN for the connected control unit. OK hands it
// over in the main window's tag (HauptTagSetzen); "Abbrechen", Escape and the close box leave
// the tag empty. The PIN is shown nowhere but masked in its box.
class frmGeheimzahl : public QDialog
{
    Q_OBJECT

public:
    // `besitzer`: the owner text of Label(0).
    explicit frmGeheimzahl(const QString& besitzer, QWidget* parent = nullptr);

    // Shows the dialog modally; the main window's tag holds the PIN afterwards, or "".
    static void Zeigen(const QString& besitzer);

    // Label(0) the owner, Label(1) the request.
    std::array<QLabel*, 2> Label{};
    QLineEdit* Geheimzahl = nullptr;
    QPushButton* cmdok = nullptr;
    QPushButton* cmdabbrechen = nullptr;
    QLabel* Image1 = nullptr;

    // OK only for exactly six digits, judged on the text, whichever way it came in.
    void Geheimzahl_Change();
    void cmdok_Click();
    void cmdabbrechen_Click();

protected:
    // Escape and the close box: as "Abbrechen".
    void reject() override;

private:
    void Form_Load();
};
