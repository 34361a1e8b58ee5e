#pragma once

#include <QChar>
#include <QString>
#include <optional>

// The text rules of the evaluation parameters dialog, free of widgets.
namespace Verrechnungseingabe {

// The Zeitverrechnung label for the box text "metres per minute": the seconds that 100 m take
// at the speed given by the text's leading number, whole (halves to the even number) or with
// two decimals ("…100m=8 Sek.", "…100m=7,50 Sek."). Nothing when that number is 0: the label
// then keeps its text.
std::optional<QString> Zeitverrechnungstext(const QString& verrechnung, bool ganzeSekunden);

// A character a time box takes: a digit or ":".
bool Zeittaste(QChar taste);

} // namespace Verrechnungseingabe
