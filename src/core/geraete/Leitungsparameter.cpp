/*
 * Turns a settings text such as "9600,O,8,1" into typed serial port settings, or into nothing when
 * a field does not fit. Lesen splits and trims the text, reads the baud rate as a number and looks
 * up the other three fields in the tables through nachschlagen.
 */
#include "Leitungsparameter.h"

#include <QStringList>
#include <utility>

namespace {

template <typename Wert, std::size_t N>
std::optional<Wert> nachschlagen(const std::pair<const char*, Wert> (&tabelle)[N],
                                 const QString& feld)
{
    // Compares the whole field, so an empty one or "81" matches no entry.
    for (const auto& [text, wert] : tabelle) {
        if (feld.compare(QLatin1String(text), Qt::CaseInsensitive) == 0)
            return wert;
    }
    return std::nullopt;
}

const std::pair<const char*, QSerialPort::Parity> paritätTexte[] = {
    {"N", QSerialPort::NoParity},   {"O", QSerialPort::OddParity},   {"E", QSerialPort::EvenParity},
    {"M", QSerialPort::MarkParity}, {"S", QSerialPort::SpaceParity},
};
const std::pair<const char*, QSerialPort::DataBits> datenbitTexte[] = {
    {"5", QSerialPort::Data5},
    {"6", QSerialPort::Data6},
    {"7", QSerialPort::Data7},
    {"8", QSerialPort::Data8},
};
// The point in "1.5" matters: "9600,N,8,1,5" would split into five fields and be refused.
const std::pair<const char*, QSerialPort::StopBits> stoppbitTexte[] = {
    {"1", QSerialPort::OneStop},
    {"1.5", QSerialPort::OneAndHalfStop},
    {"2", QSerialPort::TwoStop},
};

} // namespace

std::optional<Leitungsparameter> Leitungsparameter::Lesen(const QString& text)
{
    QStringList felder = text.split(QLatin1Char(','));
    if (felder.size() != 4)
        return std::nullopt;
    for (QString& feld : felder)
        feld = feld.trimmed();

    Leitungsparameter ergebnis;
    bool zahl = false;
    // An empty field leaves zahl false, which ends the test below before at(0) reaches for a first
    // character.
    ergebnis.baud = felder[0].toInt(&zahl);
    // toInt would take a sign; a baud rate is digits only
    if (!zahl || ergebnis.baud <= 0 || !felder[0].at(0).isDigit())
        return std::nullopt;
    const auto parität = nachschlagen(paritätTexte, felder[1]);
    const auto bits = nachschlagen(datenbitTexte, felder[2]);
    const auto stopp = nachschlagen(stoppbitTexte, felder[3]);
    if (!parität || !bits || !stopp)
        return std::nullopt;
    ergebnis.parität = *parität;
    ergebnis.datenbits = *bits;
    ergebnis.stoppbits = *stopp;
    return ergebnis;
}
