#pragma once

#include <QList>
#include <QString>

// While one lives, a message box with only an OK button (a message) is kept instead of shown,
// and Zeigen shows what was kept in its order: a command that must not wait for the clerk while
// its transaction is open tells him what it found once the transaction has ended. A box with
// other buttons (a question) is shown at once, since its answer is needed. The innermost one
// keeps; what it has not shown when it goes is dropped (the messages of a command that failed
// describe changes that were undone). They may stop in any order: one stopped while another
// inside it still keeps leaves that one keeping for the one around both.
class Meldungsaufschub
{
public:
    Meldungsaufschub();
    ~Meldungsaufschub();
    Meldungsaufschub(const Meldungsaufschub&) = delete;
    Meldungsaufschub& operator=(const Meldungsaufschub&) = delete;

    // Stops keeping: what it has kept waits for Zeigen; later messages are shown at once, or
    // kept by the one around it.
    void Anhalten();
    // Stops keeping and shows the kept messages (to the one around it, when there is one).
    void Zeigen();

    // For MsgBox: true when a living one has kept the message.
    static bool Behalten(const QString& text, int stil, const QString& titel);

private:
    struct Meldung
    {
        QString text;
        int stil;
        QString titel;
    };

    QList<Meldung> m_meldungen;
    Meldungsaufschub* m_äußerer; // the next one outwards that keeps, while this one keeps
    bool m_behält = true;
};
