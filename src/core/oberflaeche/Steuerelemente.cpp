/*
 * Creates and configures the controls of dialogs: named buttons and boxes, input filters, widths
 * measured from font and style, button layouts, and readers that turn a control's state into a
 * value. Textfeld is the base that the other box factories refine. The width functions measure a
 * box once, as it is at the call, so font, margins and length limit have to be set before. New
 * controls belong to the parent passed in, while the button layouts come back without one.
 */
#include "Steuerelemente.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>

QPushButton* Knopf(QWidget* eltern, const QString& text, const QString& name)
{
    auto* knopf = new QPushButton(text, eltern);
    knopf->setObjectName(name);
    return knopf;
}

QLineEdit* Textfeld(QWidget* eltern, const QString& name, int länge)
{
    auto* feld = new QLineEdit(eltern);
    feld->setObjectName(name);
    if (länge > 0)
        feld->setMaxLength(länge);
    return feld;
}

QLineEdit* Ziffernfeld(QWidget* eltern, const QString& name, int länge)
{
    QLineEdit* feld = Textfeld(eltern, name);
    NurZiffern(feld, länge);
    return feld;
}

void NurZiffern(QLineEdit* feld, int länge)
{
    feld->setMaxLength(länge);
    // The box is the validator's parent, so the validator goes with it. The pattern also matches
    // an empty text, so an empty box counts as acceptable.
    feld->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), feld));
}

namespace {

// Corrects the text while judging it, as QValidator allows: "3.5" becomes "3,5". With no
// Intermediate state, an empty text and a lone "," are acceptable too, and whoever reads the box
// has to cope with both.
class Dezimalprüfer : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString& text, int&) const override
    {
        // One character replaces one, so the cursor position needs no correction.
        text.replace(QLatin1Char('.'), QLatin1Char(','));
        const bool ziffern = std::all_of(text.cbegin(), text.cend(), [](QChar c) {
            return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(',');
        });
        return ziffern && text.count(QLatin1Char(',')) <= 1 ? Acceptable : Invalid;
    }
};

} // namespace

void NurDezimal(QLineEdit* feld)
{
    feld->setValidator(new Dezimalprüfer(feld));
}

QLineEdit* Betragsfeld(QWidget* eltern, const QString& name)
{
    QLineEdit* feld = Textfeld(eltern, name);
    feld->setInputMask(QStringLiteral("9,99;_"));
    return feld;
}

QString Betragstext(const QLineEdit* feld)
{
    // All three digit places of the mask are required: a half-typed "1,5" gives "0,00", not
    // "1,50".
    return feld->hasAcceptableInput() ? feld->text() : QStringLiteral("0,00");
}

void Feldbreite(QLineEdit* feld, const QString& längsterText, int twips)
{
    // A style sheet or a font set for the widget class may reach the box only when it is polished;
    // measured earlier, the text could have the wrong font.
    feld->ensurePolished();
    // QLineEdit keeps 2 px on either side of its text and scrolls as soon as the text and the
    // 1 px cursor no longer fit.
    constexpr int textabstand = 2;
    const QMargins textrand = feld->textMargins();
    const QMargins inhaltsrand = feld->contentsMargins();
    // An advance of 80.3 px gives 81 + 1 + 4 = 86 px before the margins.
    const int innen = qCeil(QFontMetricsF(feld->font()).horizontalAdvance(längsterText)) + 1 +
                      2 * textabstand + textrand.left() + textrand.right() + inhaltsrand.left() +
                      inhaltsrand.right();
    // The frame option as QLineEdit builds it for its own size hint.
    QStyleOptionFrame rahmen;
    rahmen.initFrom(feld);
    rahmen.lineWidth = feld->hasFrame()
                           ? feld->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &rahmen, feld)
                           : 0;
    rahmen.midLineWidth = 0;
    rahmen.state |= QStyle::State_Sunken;
    if (feld->isReadOnly())
        rahmen.state |= QStyle::State_ReadOnly;
    const QSize nötig = feld->style()->sizeFromContents(
        QStyle::CT_LineEdit, &rahmen, QSize(innen, feld->sizeHint().height()), feld);
    // 1200 twips at 96 dpi are 1200 * 96 / 1440 = 80 px; 0 twips leave the measured width to
    // decide.
    const int entwurf = twips * feld->logicalDpiX() / 1440;
    feld->setFixedWidth(qMax(nötig.width(), entwurf));
}

void Ziffernbreite(QLineEdit* feld, int twips)
{
    // Set the length limit first: without one, maxLength() is 32767, and the box would become that
    // many zeros wide.
    Feldbreite(feld, QString(feld->maxLength(), u'0'), twips);
}

QFont Spaltenschrift()
{
    QFont schrift = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    schrift.setFamilies({QStringLiteral("Liberation Mono"), schrift.family()});
    schrift.setStyleHint(QFont::Monospace);
    schrift.setFixedPitch(true);
    return schrift;
}

QVBoxLayout* Knopfspalte(std::initializer_list<QWidget*> knöpfe)
{
    auto* spalte = new QVBoxLayout;
    for (QWidget* knopf : knöpfe)
        spalte->addWidget(knopf);
    // Takes the spare height, which would otherwise be spread among the buttons.
    spalte->addStretch();
    return spalte;
}

QHBoxLayout* Knopfzeile(std::initializer_list<QWidget*> knöpfe)
{
    auto* zeile = new QHBoxLayout;
    zeile->addStretch();
    for (QWidget* knopf : knöpfe)
        zeile->addWidget(knopf);
    return zeile;
}

// Places everything by pixel geometry, without a layout, so a later change of font or gaps does
// not move the boxes.
QWidget* Lückenzeile(QWidget* rahmen, QLabel* label, std::initializer_list<QLineEdit*> felder,
                     const QString& folgebreite, const QString& längsterText)
{
    static const QRegularExpression lücke(QStringLiteral(" {10,}"));
    static const QRegularExpression zugriffstaste(QStringLiteral("&(.)"));
    auto* zeile = new QWidget(rahmen);
    label->setParent(zeile);
    const QFontMetrics maß = label->fontMetrics();
    // Measures what is drawn: "&Name" counts as "Name", and "&&" as a single "&".
    const QString text = QString(label->text()).replace(zugriffstaste, QStringLiteral("\\1"));
    // The first box gives the row its height, so `felder` must not be empty.
    const int höhe = (*felder.begin())->sizeHint().height();
    const int rand = maß.horizontalAdvance(QLatin1Char(' '));
    int ende = maß.horizontalAdvance(text);
    QRegularExpressionMatchIterator lücken = lücke.globalMatch(text);
    for (QLineEdit* feld : felder) {
        // The boxes join the row after the label and so lie above it; the other way round the
        // label would cover them.
        feld->setParent(zeile);
        if (lücken.hasNext()) {
            const QRegularExpressionMatch m = lücken.next();
            // One blank stays free on either side: a gap of 12 blanks holds a box about 10 blanks
            // wide.
            feld->setGeometry(maß.horizontalAdvance(text.left(m.capturedStart())) + rand, 0,
                              maß.horizontalAdvance(m.captured()) - 2 * rand, höhe);
        } else {
            const int breite = maß.horizontalAdvance(folgebreite);
            feld->setGeometry(ende + rand, 0, breite, höhe);
            // `ende` is the right edge so far, so a further box starts one blank after this one.
            ende += rand + breite;
        }
    }
    const int breite = qMax(ende, maß.horizontalAdvance(längsterText));
    label->setGeometry(0, 0, breite, höhe);
    zeile->setFixedSize(breite, höhe);
    return zeile;
}

QString Einstellungswert(const QWidget* feld)
{
    if (const auto* kästchen = qobject_cast<const QCheckBox*>(feld))
        return kästchen->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    // Anything but a check box must be a QLineEdit here, as the static_cast does not test it.
    return static_cast<const QLineEdit*>(feld)->text();
}

std::optional<int> GewählteZahl(const QComboBox* liste)
{
    const QVariant zahl = liste->currentData();
    return zahl.isValid() ? std::optional(zahl.toInt()) : std::nullopt;
}

void TabreihenfolgeSetzen(const QList<QWidget*>& reihenfolge)
{
    // Each call puts the second control right after the first, so the pairs must run from front to
    // back: A-B, then B-C. A list of one or none changes nothing.
    for (qsizetype i = 1; i < reihenfolge.size(); ++i)
        QWidget::setTabOrder(reihenfolge[i - 1], reihenfolge[i]);
}
