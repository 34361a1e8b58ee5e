#pragma once

#include "Leitungsparameter.h"

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>

// The serial communication control: one port, named by its number ("COM" n, see
// Portzuordnung), opened and closed through PortOpen, polled through InBufferCount and Input.
// Bytes pass unchanged both ways; nothing on the wire is ever turned into text here.
class SerielleSchnittstelle : public QObject
{
    Q_OBJECT

public:
    explicit SerielleSchnittstelle(QObject* parent = nullptr);
    ~SerielleSchnittstelle() override;

    // Port number, 1 until set. Throws 8002 outside 1 to 255 and 8005 while the port is open.
    int CommPort() const { return m_nummer; }
    void CommPortSetzen(int nummer);

    // Settings text, "9600,N,8,1" until set (see Leitungsparameter). Throws 380 for a malformed
    // text and 8015 when the open port refuses it; the settings stay as they were then.
    QString Settings() const { return m_settings; }
    void SettingsSetzen(const QString& text);

    // Most bytes that one Input takes; 0 takes everything waiting. Throws 380 when negative.
    int InputLen() const { return m_inputLen; }
    void InputLenSetzen(int länge);

    // With n > 0, OnComm is raised from the event loop once n or more bytes wait; 0 never.
    // Throws 380 when negative.
    int RThreshold() const { return m_rThreshold; }
    void RThresholdSetzen(int anzahl);

    // Open state. Opening throws 8005 (open already, or in use by another program), 8006 (no
    // serial port at the path: a default path the platform does not list, or a path set by hand
    // that is no terminal, which the description then names), 8015 (settings refused) or 8010
    // (any other failure); the port then stays closed. A port whose holder has closed it but not
    // yet dropped its lock is opened once the lock goes (events run meanwhile and the busy
    // pointer shows; at most 10 s); a lock whose holder is gone, or whose process number another
    // process has since, is removed at once. What reached the line while no program
    // held the port is not kept, as with a real port. Closing never throws, and closing a closed
    // port does nothing.
    //
    // A path set by hand that is one of the database's files (Stammdateien::Geschützt) is
    // refused by its name with 8006 and Stammdateien::Abweisung, before anything opens it.
    bool PortOpen() const { return m_port.isOpen(); }
    void PortOpenSetzen(bool offen);

    // Count of bytes received and not yet taken by Input. Throws 8018 on a closed port, 57 when
    // reading from the device fails.
    int InBufferCount();

    // Count of bytes written and not yet passed to the device (the event loop passes them on).
    // Throws 8018 on a closed port, 57 once passing them on has failed.
    int OutBufferCount() const;

    // Takes up to InputLen received bytes (all with 0) out of the input buffer; empty when
    // nothing waits. Throws 8018 on a closed port, 57 when reading from the device fails.
    QByteArray Input();

    // Waits at most `millisekunden` for input when none waits, without serving events; returns
    // at once when bytes wait or as soon as some arrive. The polling loops of the device links
    // wait through it, so that a pass that brings nothing new means a gap on the line. Throws
    // 8018 on a closed port, 57 when reading from the device fails.
    void EingabeAbwarten(int millisekunden);

    // Sends the bytes. Throws 8018 on a closed port, 57 when the device takes no output.
    void Output(const QByteArray& daten);

    // A read or a write on the port failed (57) since it was opened: its line is gone (a
    // pseudo-terminal closed, a USB adapter pulled) or broken. Opening and closing clear it.
    bool Getrennt() const { return m_getrennt; }

    // The lock file that a program holding the device at `pfad` keeps while it holds it ("LCK.."
    // and the name below /dev with "/" as "_", in the system's lock folder); empty when there is
    // no lock folder.
    static QString Sperrdatei(const QString& pfad);
    // That lock folder: the first of the system's that this program may write to, as QSerialPort
    // picks it; empty when there is none.
    static QString Sperrordner();

Q_SIGNALS:
    // Bytes received (RThreshold or more waiting); raised from the event loop only, so that a
    // handler reading Input is never entered again from inside its own read.
    void OnComm();

private:
    void Hereinholen();
    // Throws 57 when the last read failed; clears the port's error.
    void Lesefehler();
    void FehlerLöschen();
    [[noreturn]] void Gerätefehler() const;
    void EmpfangMelden();
    [[noreturn]] void Öffnungsfehler(long nummer, const QString& zusatz = {}) const;

    QSerialPort m_port;
    int m_nummer = 1;
    QString m_settings = QStringLiteral("9600,N,8,1");
    Leitungsparameter m_parameter;
    int m_inputLen = 0;
    int m_rThreshold = 0;
    bool m_meldungVorgemerkt = false;
    // Set where OutBufferCount, which only looks, meets the failure.
    mutable bool m_getrennt = false;
};
