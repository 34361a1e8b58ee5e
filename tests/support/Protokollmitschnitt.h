#pragma once

#include <QStringList>
#include <QtGlobal>

// Records the program's log lines (qWarning and the like) for the length of a scope instead of
// writing them to stderr; the handler before it comes back at its end. One at a time.
class Protokollmitschnitt
{
public:
    Protokollmitschnitt() : m_vorher(qInstallMessageHandler(Aufnehmen)) { Zeilen().clear(); }
    ~Protokollmitschnitt() { qInstallMessageHandler(m_vorher); }
    Protokollmitschnitt(const Protokollmitschnitt&) = delete;
    Protokollmitschnitt& operator=(const Protokollmitschnitt&) = delete;

    // The lines logged since the start, oldest first.
    static QStringList& Zeilen()
    {
        static QStringList zeilen;
        return zeilen;
    }

private:
    static void Aufnehmen(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        Zeilen().append(text);
    }

    QtMessageHandler m_vorher;
};
