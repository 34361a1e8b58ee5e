#include "Datenbank.h"
#include "DatenbankTestumgebung.h"
#include "MsgBox.h"
#include "Namensraum.h"
#include "Protokollmitschnitt.h"
#include "SkriptDialogdienst.h"

#include <QCoreApplication>
#include <QDir>
#include <QScopeGuard>
#include <gtest/gtest.h>
#include <sys/mount.h>

namespace {

using Datenbankhinweise = DatenbankTestumgebung;

// Where the system shows no process's locks (here: no /proc), the lock watch's notice reaches
// the clerk through the application, not from the database layer: nothing while the opening
// and a transaction run, one message at the next pass of the event loop, and none at a later
// opening of the same run.
TEST_F(Datenbankhinweise, the_lock_watchs_notice_reaches_the_clerk_once_outside_the_database_layer)
{
    Datenbank.reset();
    const QString namensraum = EigenerMountNamensraum(true);
    if (!namensraum.isEmpty())
        GTEST_SKIP() << namensraum.toStdString();
    ASSERT_EQ(::mount("tmpfs", "/proc", "tmpfs", 0, nullptr), 0)
        << Systemfehler("mount tmpfs").toStdString();
    // The boxes shown before each pass of the event loop.
    QList<qsizetype> vorher;
    {
        // The later tests of this process need /proc again, whatever fails here.
        const auto zurück = qScopeGuard([] { EXPECT_EQ(::umount("/proc"), 0); });
        const Protokollmitschnitt protokoll;
        for (const int verein : {1, 2}) {
            StammdatenbankÖffnen();
            Transaktion transaktion(*Datenbank);
            Datenbank->Ausführen("INSERT INTO Vereine (VNr) VALUES (?)", {verein});
            transaktion.Bestätigen();
            vorher << dialoge->meldungen.size();
            QCoreApplication::processEvents();
            Datenbank.reset();
        }
    }

    EXPECT_EQ(vorher, QList<qsizetype>({0, 1}));
    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_TRUE(dialoge->meldungen[0].text.startsWith(
        QStringLiteral("Dieses Programm kann nicht prüfen, ob es seine Sperren auf die Datenbank "
                       "\"%1\" behält: ")
            .arg(QDir::toNativeSeparators(Datenbankdatei()))))
        << dialoge->meldungen[0].text.toStdString();
    EXPECT_EQ(dialoge->meldungen[0].stil, vbOKOnly | vbExclamation);
}

} // namespace
