#pragma once

#include <QSerialPort>
#include <QString>
#include <optional>

// Line settings as a settings text gives them: "9600,O,8,1" is baud, parity (N none, O odd,
// E even, M mark, S space), data bits (5 to 8) and stop bits (1, 1.5 or 2).
struct Leitungsparameter
{
    qint32 baud = 9600;
    QSerialPort::Parity parität = QSerialPort::NoParity;
    QSerialPort::DataBits datenbits = QSerialPort::Data8;
    QSerialPort::StopBits stoppbits = QSerialPort::OneStop;

    // The settings of a text, std::nullopt when it is malformed. Letters may be in either case,
    // blanks around a field are skipped.
    static std::optional<Leitungsparameter> Lesen(const QString& text);
};
