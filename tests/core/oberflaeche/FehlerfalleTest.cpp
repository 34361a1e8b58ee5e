/*
 * Clicks real buttons whose handlers throw, and checks that each error ends as one message to the
 * user with the pointer reset. The first test wraps the handler in Fehlerfalle, which reports
 * under the name it was given. The second uses bare handlers, so the exception reaches the
 * application object, which reports it under the button's object name. Both read the messages from
 * the scripted dialogs instead of showing them.
 */
#include "Bedienzeichen.h"
#include "Fehlerfalle.h"
#include "Fehler.h"
#include "SkriptDialogdienst.h"
#include "Testanwendung.h"
#include "Testumgebung.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <stdexcept>

namespace {

using Fehlerfallen = Testumgebung;

TEST_F(Fehlerfallen, a_handler_reports_an_error_under_its_name_and_resets_the_pointer)
{
    QPushButton knopf;
    knopf.setObjectName(QStringLiteral("cmdTest"));
    int läufe = 0;
    QObject::connect(&knopf, &QPushButton::clicked, &knopf,
                     Fehlerfalle(QStringLiteral("cmdTest_Click"), [&läufe] {
                         Mauszeiger(11);
                         // Only the first run throws, so the second click shows that the handler
                         // still runs after an error and adds no message.
                         if (++läufe == 1)
                             throw Fehler(Fehlernummer::KeinAktuellerDatensatz);
                     }));

    QTest::mouseClick(&knopf, Qt::LeftButton);

    EXPECT_EQ(dialoge->texte(), QStringList{QStringLiteral(
                                    "Fehler 3021 ist in der Prozedur 'cmdTest_Click' aufgetreten!\n"
                                    "Kein aktueller Datensatz.")});
    // A null override cursor means the one set before the throw is gone.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    QTest::mouseClick(&knopf, Qt::LeftButton);
    EXPECT_EQ(läufe, 2);
    EXPECT_EQ(dialoge->meldungen.size(), 1);
    // The second run ended without an error. The override cursor belongs to the whole application,
    // so it is reset here for the tests that follow.
    Mauszeiger(0);
}

TEST_F(Fehlerfallen, the_application_reports_what_escaped_every_handler_and_its_loop_goes_on)
{
    // One row for each way to throw: a Fehler keeps its number and text, a standard exception gets
    // number 0 and its what(), and anything else gets number 0 and a general text.
    const struct
    {
        const char* name;
        std::function<void()> werfen;
        const char* meldung;
    } fälle[] = {
        {"Fehler", [] { throw Fehler(Fehlernummer::DoppelterSchlüssel); },
         "Fehler 3022 ist in der Prozedur 'cmdOK' aufgetreten!\nDie Änderungen wurden nicht "
         "gespeichert, da sie doppelte Werte in einem eindeutigen Index ergeben würden."},
        {"std", [] { throw std::runtime_error("kaputt"); },
         "Fehler 0 ist in der Prozedur 'cmdOK' aufgetreten!\nkaputt"},
        {"unbekannt", [] { throw 7; },
         "Fehler 0 ist in der Prozedur 'cmdOK' aufgetreten!\n"
         "Anwendungs- oder objektdefinierter Fehler"},
    };
    ASSERT_NE(dynamic_cast<Anwendung*>(QCoreApplication::instance()), nullptr);
    // A static flag that outlives the test, so it is set just around the loop and taken back at
    // the end.
    Testanwendung::entkommenErwartet = true;
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        dialoge->meldungen.clear();
        QPushButton knopf;
        knopf.setObjectName(QStringLiteral("cmdOK"));
        QObject::connect(&knopf, &QPushButton::clicked, &knopf, [&fall] {
            Mauszeiger(11);
            fall.werfen();
        });

        // The click comes from the running event loop, as the clerk's does.
        QEventLoop schleife;
        // Both timers are due at once and run in the order they were started: click, then quit.
        // That exec() returns shows the loop went on after the exception.
        QTimer::singleShot(0, &knopf, [&knopf] { QTest::mouseClick(&knopf, Qt::LeftButton); });
        QTimer::singleShot(0, &schleife, &QEventLoop::quit);
        schleife.exec();

        EXPECT_EQ(dialoge->texte(), QStringList{QString::fromUtf8(fall.meldung)});
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
    Testanwendung::entkommenErwartet = false;
}

} // namespace
