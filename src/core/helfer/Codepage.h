#pragma once

#include <QByteArray>
#include <QString>

// Texts in memory are Unicode; files and devices carry bytes in the OEM code page (CP850) or
// the ANSI code page (CP1252). These functions convert at that boundary, one byte per
// character. A character that has no place in the code page becomes "?", as the old platform
// wrote it; a character outside the Basic Multilingual Plane counts as one character.
namespace Codepage {

QByteArray AlsOem(const QString& text);
QString AusOem(const QByteArray& bytes);

QByteArray AlsAnsi(const QString& text);
QString AusAnsi(const QByteArray& bytes);

} // namespace Codepage

// The old program converted between the code pages in memory. With Unicode texts the
// conversion that remains is the restriction to the target code page: the result holds the
// text as the target code page can carry it, every character without a place there being "?",
// and it is exactly as long as the text (in characters).
// OemZuAnsi: the text as it reads in the ANSI code page (CP1252).
QString OemZuAnsi(const QString& text);
// AnsiZuOem: the text as it reads in the OEM code page (CP850).
QString AnsiZuOem(const QString& text);
