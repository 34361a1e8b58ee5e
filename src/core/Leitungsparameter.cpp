/*
 * Reads serial line settings such as "9600,N,8,1" into the values QSerialPort takes. Lesen splits
 * the text at its commas and gives the last three fields to one helper each. The result is all or
 * nothing: one field that cannot be read makes the whole text invalid, so a caller never gets
 * half-filled settings.
 */
#include "Leitungsparameter.h"

#include <QStringList>

namespace {

// Accepts exactly one letter, in either case: "e" gives even parity, "even" gives nothing.
std::optional<QSerialPort::Parity> paritaetLesen(const QString& feld)
{
    if (feld.size() != 1)
        return std::nullopt;
    switch (feld.at(0).toUpper().unicode()) {
    case 'N':
        return QSerialPort::NoParity;
    case 'O':
        return QSerialPort::OddParity;
    case 'E':
        return QSerialPort::EvenParity;
    case 'M':
        return QSerialPort::MarkParity;
    case 'S':
        return QSerialPort::SpaceParity;
    }
    return std::nullopt;
}

std::optional<QSerialPort::DataBits> datenbitsLesen(const QString& feld)
{
    if (feld == QLatin1String("5"))
        return QSerialPort::Data5;
    if (feld == QLatin1String("6"))
        return QSerialPort::Data6;
    if (feld == QLatin1String("7"))
        return QSerialPort::Data7;
    if (feld == QLatin1String("8"))
        return QSerialPort::Data8;
    return std::nullopt;
}

std::optional<QSerialPort::StopBits> stoppbitsLesen(const QString& feld)
{
    if (feld == QLatin1String("1"))
        return QSerialPort::OneStop;
    if (feld == QLatin1String("1.5"))
        return QSerialPort::OneAndHalfStop;
    if (feld == QLatin1String("2"))
        return QSerialPort::TwoStop;
    return std::nullopt;
}

} // namespace

std::optional<Leitungsparameter> Leitungsparameter::Lesen(const QString& text)
{
    // Empty parts are kept, so "9600,,8,1" has four fields and fails on its parity, while
    // "9600,N,8" fails on the count.
    QStringList felder = text.split(QLatin1Char(','));
    if (felder.size() != 4)
        return std::nullopt;
    for (QString& feld : felder)
        feld = feld.trimmed();

    Leitungsparameter ergebnis;
    bool zahl = false;
    // An empty or overflowing field leaves `zahl` false. That must be tested first, because at(0)
    // needs at least one character.
    ergebnis.baud = felder[0].toInt(&zahl);
    // toInt would take a sign; a baud rate is digits only
    if (!zahl || ergebnis.baud <= 0 || !felder[0].at(0).isDigit())
        return std::nullopt;
    const auto paritaet = paritaetLesen(felder[1]);
    const auto datenbits = datenbitsLesen(felder[2]);
    const auto stoppbits = stoppbitsLesen(felder[3]);
    if (!paritaet || !datenbits || !stoppbits)
        return std::nullopt;
    ergebnis.paritaet = *paritaet;
    ergebnis.datenbits = *datenbits;
    ergebnis.stoppbits = *stoppbits;
    return ergebnis;
}
