/*
 * Tries the control as push button, check box and label in turn; anything else, a null pointer
 * included, falls through to 0. Only the button is measured from font and style metrics, the other
 * two by their size hints.
 */
#include "Beschriftungsbreite.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

int Beschriftungsbreite(const QWidget* element)
{
    if (const auto* knopf = qobject_cast<const QPushButton*>(element)) {
        if (knopf->text().isEmpty())
            return 0;
        // Not the size hint: the style may give a button more than its caption needs.
        QStyleOptionButton option;
        option.initFrom(knopf);
        const QStyle* stil = knopf->style();
        // The style's button margin stands for both sides together and counts once; the frame
        // width is per side and counts twice.
        int rand = stil->pixelMetric(QStyle::PM_ButtonMargin, &option, knopf) +
                   2 * stil->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, knopf);
        // An auto-default button reserves the indicator's room even while it isn't the default.
        if (knopf->autoDefault() || knopf->isDefault())
            rand += 2 * stil->pixelMetric(QStyle::PM_ButtonDefaultIndicator, &option, knopf);
        return knopf->fontMetrics().size(Qt::TextShowMnemonic, knopf->text()).width() + rand;
    }
    if (const auto* kästchen = qobject_cast<const QCheckBox*>(element))
        return kästchen->text().isEmpty() ? 0 : kästchen->sizeHint().width();
    if (const auto* beschriftung = qobject_cast<const QLabel*>(element))
        return beschriftung->text().isEmpty() || beschriftung->wordWrap()
                   ? 0
                   : beschriftung->sizeHint().width();
    return 0;
}
