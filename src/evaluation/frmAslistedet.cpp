/*
 * Edits two settings of the ace-point list in one section of the program ini. The constructor
 * builds the controls and ends with Form_Load, which fills them; cmdok_Click writes both values
 * back and accepts. Enter and Esc are handled here instead of by QDialog's defaults. Zeigen keeps
 * an accepted dialog for the next showing, so the ini is read when a dialog is constructed, not at
 * each showing.
 */
#include "frmAslistedet.h"

#include "Globale.h"
#include "Steuerelemente.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString listSort = QStringLiteral("ListSort");
const QString anzTauben = QStringLiteral("AnzTauben");
const QString preise = QStringLiteral("Preise");

} // namespace

const QString frmAslistedet::Abschnitt = QStringLiteral("ASPunktbr");

frmAslistedet::frmAslistedet(QWidget* parent) : Datenmaske(parent, Abbruch::ÜbergabeBehalten)
{
    setObjectName(QStringLiteral("frmAslistedet"));
    setWindowTitle(QStringLiteral("Einstellungen Aslistenberechnung"));

    auto* linie = new QFrame(this);
    linie->setFrameShape(QFrame::HLine);
    linie->setFrameShadow(QFrame::Sunken);

    txtAnzTauben = Ziffernfeld(this, QStringLiteral("txtAnzTauben"), 1);
    Ziffernbreite(txtAnzTauben);
    auto* beschriftung = new QLabel(QStringLiteral("Tauben bei schnellsten / besten"), this);
    cmdok = Knopf(this, QStringLiteral("Übernehmen"), QStringLiteral("cmdok"));
    connect(cmdok, &QPushButton::clicked, this, &frmAslistedet::cmdok_Click);

    // They only carry the order from opening to "Übernehmen": never shown, never focused.
    const char* const ordnungen[] = {"nach Preisen", "nach Aspunkten"};
    // Both buttons share one parent, so Qt's auto-exclusion unchecks one when the other is
    // checked.
    for (int i = 0; i < 2; ++i) {
        optPrAsp[i] = new QRadioButton(QString::fromUtf8(ordnungen[i]), this);
        optPrAsp[i]->setObjectName(QStringLiteral("optPrAsp(%1)").arg(i));
        optPrAsp[i]->setFocusPolicy(Qt::NoFocus);
        optPrAsp[i]->hide();
    }

    auto* anzahl = new QHBoxLayout;
    anzahl->addWidget(txtAnzTauben);
    anzahl->addWidget(beschriftung);
    anzahl->addStretch();
    auto* außen = new QVBoxLayout(this);
    außen->addWidget(linie);
    außen->addLayout(anzahl);
    außen->addLayout(Knopfzeile({cmdok}));
    außen->setSizeConstraint(QLayout::SetFixedSize);

    TabreihenfolgeSetzen({cmdok, txtAnzTauben});
    cmdok->setFocus();
    Form_Load();
}

void frmAslistedet::Form_Load()
{
    // Every value but "Preise", an absent key included, selects the second button, and
    // "Übernehmen" then stores "Punkte".
    optPrAsp[ProgrammIni.StringValue(Abschnitt, listSort) == preise ? 0 : 1]->setChecked(true);
    // A number the file holds beyond one digit (edited by hand) is shown and kept whole; one
    // too large to read shows an empty box, as a missing key does.
    Versuchen([this] {
        // A stored 0 leaves the box empty too, and "Übernehmen" then stores 5 unless a number is
        // typed.
        if (const qint32 anzahl = ProgrammIni.LongValue(Abschnitt, anzTauben)) {
            const QString text = QString::number(anzahl);
            // The limit must grow before the text is set, because QLineEdit cuts a text to its
            // maximum length: 12 needs two characters, and so does -3.
            txtAnzTauben->setMaxLength(qMax(1, static_cast<int>(text.size())));
            txtAnzTauben->setText(text);
        }
    });
}

void frmAslistedet::cmdok_Click()
{
    bool zahl = false;
    qint32 anzahl = txtAnzTauben->text().trimmed().toInt(&zahl);
    // A typed 0 is a number and is stored as 0; only a text that toInt rejects becomes 5.
    if (!zahl) {
        txtAnzTauben->setText(QStringLiteral("5"));
        anzahl = 5;
    }
    ProgrammIni.LongValue(Abschnitt, anzTauben, anzahl);
    ProgrammIni.StringValue(Abschnitt, listSort,
                            optPrAsp[0]->isChecked() ? preise : QStringLiteral("Punkte"));
    accept();
}

void frmAslistedet::keyPressEvent(QKeyEvent* ereignis)
{
    // No cancel button: Esc does nothing.
    if (ereignis->key() == Qt::Key_Escape)
        return;
    Datenmaske::keyPressEvent(ereignis);
}

bool frmAslistedet::eventFilter(QObject* objekt, QEvent* ereignis)
{
    // Enter presses "Übernehmen" when it has the focus and does nothing in the box.
    if (ereignis->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent*>(ereignis)->key();
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
            if (objekt == cmdok)
                cmdok_Click();
            // Consumed here, Enter never reaches QDialog, which would press a default button.
            return true;
        }
    }
    return Datenmaske::eventFilter(objekt, ereignis);
}

void Aslisteneinstellungen::Zeigen()
{
    if (!m_dialog)
        m_dialog = std::make_unique<frmAslistedet>();
    // Unsaved input goes with the discarded dialog, so it cannot turn up in the next showing.
    if (m_dialog->exec() != QDialog::Accepted)
        m_dialog.reset();
}
