/*
 * Asks the user for two weather texts, a complaint deadline and a free message for one race and
 * hands them back as one struct. The constructor builds the boxes and then fills the two weather
 * boxes from the database, and nothing is written back. `MitteilungErfragen` runs the dialog and
 * reads the result from it after it has closed. Only the dialog's result code tells OK from the
 * other ways of closing, as the texts are returned in either case.
 */
#include "frmMsg.h"

#include "Datenbank.h"
#include "Fehleranzeige.h"
#include "Steuerelemente.h"
#include "Wetterfeld.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

// The text of a multi-line box exactly as typed: lines separated by "\n", and unlike
// toPlainText a non-breaking space kept as it is.
QString Rohtext(const QPlainTextEdit* feld)
{
    // The raw text marks the end of a paragraph with U+2029 and a line break inside one with
    // U+2028, so both have to be turned into "\n".
    QString text = feld->document()->toRawText();
    for (QChar& zeichen : text) {
        if (zeichen == QChar::ParagraphSeparator || zeichen == QChar::LineSeparator)
            zeichen = QLatin1Char('\n');
    }
    return text;
}

} // namespace

frmMsg::frmMsg(qint16 flugnr, QWidget* parent)
    : Datenmaske(parent, Abbruch::ÜbergabeBehalten), Flugnr(flugnr)
{
    setObjectName(QStringLiteral("frmMsg"));
    setWindowTitle(QStringLiteral("Mitteilung an den Verrechner"));

    WetterA = Textfeld(this, QStringLiteral("WetterA"));
    WetterH = Textfeld(this, QStringLiteral("WetterH"));
    Reklamation = Textfeld(this, QStringLiteral("Reklamation"));
    Mitteilung = Steuerelement(new QPlainTextEdit(this), "Mitteilung");
    Mitteilung->setLineWrapMode(QPlainTextEdit::NoWrap);
    Mitteilung->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Mitteilung->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without this, Tab would type a tab character, and since Enter starts a new line here, the
    // keyboard could not leave the box.
    Mitteilung->setTabChangesFocus(true);

    auto* felder = new QGridLayout;
    const std::pair<const char*, QWidget*> zeilen[] = {
        {"Wetter Außlaßort:", WetterA},
        {"Wetter Heimatort:", WetterH},
        {"Reklamationsfrist bis:", Reklamation},
        {"Zusätzliche Mitteilung:", Mitteilung},
    };
    int zeile = 0;
    for (const auto& [text, feld] : zeilen) {
        auto* label = new QLabel(QString::fromUtf8(text), this);
        felder->addWidget(label, zeile, 0, Qt::AlignTop);
        felder->addWidget(feld, zeile++, 1);
    }
    WetterA->setMinimumWidth(WetterA->fontMetrics().horizontalAdvance(QString(50, u'x')));

    cmdok = Knopf(this, QStringLiteral("&OK"), QStringLiteral("cmdok"));
    cmdabbrechen = Knopf(this, QStringLiteral("Abbrechen"), QStringLiteral("cmdabbrechen"));
    connect(cmdok, &QPushButton::clicked, this, &frmMsg::cmdok_Click);
    connect(cmdabbrechen, &QPushButton::clicked, this, &frmMsg::reject);

    auto* außen = new QVBoxLayout(this);
    außen->addLayout(felder);
    außen->addLayout(Knopfzeile({cmdok, cmdabbrechen}));
    außen->setSizeConstraint(QLayout::SetFixedSize);

    TabreihenfolgeSetzen({WetterA, WetterH, Reklamation, Mitteilung, cmdok, cmdabbrechen});
    WetterA->setFocus();
    // Comes last because it writes into the weather boxes created above.
    Form_Load();
}

void frmMsg::Form_Load()
{
    try {
        // A race without stored weather gives no value: the boxes stay empty and no message
        // appears.
        if (const std::optional<Wetterfeld::Wetter> wetter =
                Wetterfeld::Lesen(OffeneDatenbank(), Flugnr)) {
            WetterA->setText(wetter->WetterA);
            WetterH->setText(wetter->WetterH);
        }
    } catch (const std::exception& fehler) {
        // The boxes stay empty; the message can still be typed.
        Fehler_anzeigen(fehler, QStringLiteral("Form_Load"));
    }
}

void frmMsg::cmdok_Click()
{
    accept();
}

Verrechnermitteilung frmMsg::Ergebnis() const
{
    // `result()` is `Rejected` until `accept()` has run, so a call on a dialog that is still open
    // also gives an empty `Tag`.
    return {result() == QDialog::Accepted ? QStringLiteral("1") : QString(), WetterA->text(),
            WetterH->text(), Reklamation->text(), Rohtext(Mitteilung)};
}

bool frmMsg::eventFilter(QObject* objekt, QEvent* ereignis)
{
    // The message box keeps Enter for a new line; the base moves on everywhere else.
    if (objekt == Mitteilung && ereignis->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent*>(ereignis)->key();
        // Goes straight to `QDialog` and so passes over the Enter handling of `Datenmaske`. Both
        // the main Enter key and the one on the number pad are covered.
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter)
            return QDialog::eventFilter(objekt, ereignis);
    }
    return Datenmaske::eventFilter(objekt, ereignis);
}

Verrechnermitteilung MitteilungErfragen(qint16 flugnr)
{
    // The dialog has to outlive `exec()`, because `Ergebnis` reads the texts from its boxes.
    frmMsg dialog(flugnr);
    dialog.exec();
    return dialog.Ergebnis();
}
