// Runs the program's start in a process of its own, as a test needs it when the start is to be
// killed or to run as another user: startlauf <ordner> [<schritt>]. The start runs on the program
// folder <ordner> offscreen, the intro's wait cut to nothing. Every message box is answered (a
// question with No) and its text written to standard output, a zero byte after each, and at the
// end "weiter" or "beendet". With <schritt>, the process kills itself at that step of the start
// check (the test point "Startprüfung"), a message box counting as a step that the kill comes
// in the middle of.

#include "FRMMAIN.h"
#include "MsgBox.h"
#include "Programmordner.h"
#include "Testeingriffe.h"
#include "Zeitdienst.h"

#include <QApplication>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

int schritte = 0;
int abbruchschritt = 0;

void Schritt()
{
    if (++schritte == abbruchschritt)
        ::kill(::getpid(), SIGKILL);
}

class Antwortende : public Dialogdienst
{
public:
    int MsgBox(const QString& text, int stil, const QString&) override
    {
        Schritt();
        const QByteArray bytes = text.toUtf8();
        std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()) + 1, stdout);
        std::fflush(stdout);
        return (stil & 7) == vbOKOnly ? vbOK : vbNo;
    }
    QString InputBox(const QString&, const QString&, const QString&) override { return {}; }
    QString DateiWählen(const Dateiwahl&) override { return {}; }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Programmordner::Setzen(QString::fromLocal8Bit(argv[1]));
    abbruchschritt = argc > 2 ? std::atoi(argv[2]) : 0;
    DialogdienstSetzen(std::make_shared<Antwortende>());
    Zeitdienst::WartefaktorSetzen(0.0);
    Testeingriffe::Setzen([](const QString& stelle, const QString&) {
        if (stelle == QStringLiteral("Startprüfung"))
            Schritt();
    });
    bool weiter = false;
    {
        FRMMAIN hauptfenster;
        weiter = hauptfenster.Form_Load();
        // The shutdown puts the database to rest, as the program's end does.
        if (weiter)
            hauptfenster.close();
    }
    std::fputs(weiter ? "weiter" : "beendet", stdout);
    return 0;
}
