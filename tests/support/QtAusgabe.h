#pragma once

#include <QString>
#include <ostream>

// Failed comparisons show texts as texts, blanks included, instead of their bytes.
inline void PrintTo(const QString& text, std::ostream* aus)
{
    *aus << '"' << text.toStdString() << '"';
}
