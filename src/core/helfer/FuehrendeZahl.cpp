#include "FuehrendeZahl.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace {

bool istLeer(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool istZiffer(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The value of a digit up to base 16; -1 for any other character.
int ZiffernWert(QChar c)
{
    if (istZiffer(c))
        return c.unicode() - '0';
    const char16_t g = c.toUpper().unicode();
    return g >= u'A' && g <= u'F' ? g - u'A' + 10 : -1;
}

// Walks the text, skipping blanks before every character it looks at.
class Leser
{
public:
    explicit Leser(const QString& text) : m_text(text) {}

    // The next character after blanks, without taking it; QChar() at the end.
    QChar Nächstes()
    {
        while (m_pos < m_text.size() && istLeer(m_text[m_pos]))
            ++m_pos;
        return m_pos < m_text.size() ? m_text[m_pos] : QChar();
    }
    void Nehmen() { ++m_pos; }

    // Takes the next character into ziel when it is one of zeichen.
    bool NehmenWenn(const char* zeichen, std::string& ziel)
    {
        const QChar c = Nächstes();
        if (c.isNull() || c.unicode() > 127 || !std::strchr(zeichen, c.toLatin1()))
            return false;
        ziel += c.toLatin1();
        Nehmen();
        return true;
    }

private:
    const QString& m_text;
    qsizetype m_pos = 0;
};

// Digits of the given base after "&H" or "&O", read as a plain whole number.
double GanzeZahl(Leser& leser, int basis)
{
    double wert = 0;
    for (int ziffer = ZiffernWert(leser.Nächstes()); ziffer >= 0 && ziffer < basis;
         ziffer = ZiffernWert(leser.Nächstes())) {
        wert = wert * basis + ziffer;
        leser.Nehmen();
    }
    return wert;
}

} // namespace

double FührendeZahl(const QString& text)
{
    Leser leser(text);
    if (leser.Nächstes() == QLatin1Char('&')) {
        leser.Nehmen();
        const QChar art = leser.Nächstes().toUpper();
        leser.Nehmen();
        if (art == QLatin1Char('H'))
            return GanzeZahl(leser, 16);
        if (art == QLatin1Char('O'))
            return GanzeZahl(leser, 8);
        return 0;
    }

    // Collect the number without blanks, then convert it independently of the locale.
    std::string zahl;
    std::string vorzeichen;
    leser.NehmenWenn("+-", vorzeichen);
    bool ziffern = false;
    while (leser.NehmenWenn("0123456789", zahl))
        ziffern = true;
    if (leser.NehmenWenn(".", zahl)) {
        while (leser.NehmenWenn("0123456789", zahl))
            ziffern = true;
    }
    if (!ziffern)
        return 0;
    bool negativerExponent = false;
    std::string e;
    if (leser.NehmenWenn("eE", e)) {
        std::string exponent = "e";
        std::string zeichen;
        if (leser.NehmenWenn("+-", zeichen))
            exponent += zeichen;
        bool exponentZiffern = false;
        while (leser.NehmenWenn("0123456789", exponent))
            exponentZiffern = true;
        if (exponentZiffern) {
            zahl += exponent;
            negativerExponent = zeichen == "-";
        }
    }

    double wert = 0;
    if (std::from_chars(zahl.data(), zahl.data() + zahl.size(), wert).ec ==
        std::errc::result_out_of_range)
        wert = negativerExponent ? 0.0 : HUGE_VAL;
    return vorzeichen == "-" ? -wert : wert;
}
