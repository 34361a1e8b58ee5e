/*
 * Leaves a SQLite file as a killed process leaves it, either through a helper program that kills
 * itself or through two outside processes killed from here. A normal close could let SQLite clear
 * the log away, so neither way ends with one.
 */
#include "Abbruch.h"

#include "Fremdprogramm.h"

#include <QProcess>
#include <gtest/gtest.h>

void AbgebrochenSchreiben(const QString& datei, Abbruchweise weise, const QStringList& sql)
{
    QProcess zeuge;
    zeuge.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    zeuge.start(QStringLiteral(BREVOLUX_ABBRUCHZEUGE),
                QStringList{datei, weise == Abbruchweise::Programm  ? QStringLiteral("programm")
                                   : weise == Abbruchweise::Journal ? QStringLiteral("journal")
                                                                    : QStringLiteral("fremd")}
                    << sql);
    ASSERT_TRUE(zeuge.waitForFinished(60000));
    // On an error the helper exits normally with 1 or 2; its own SIGKILL is what counts as
    // CrashExit.
    ASSERT_EQ(zeuge.exitStatus(), QProcess::CrashExit) << "the run ended instead of being killed";
}

void TeilweiseEingeschrieben(const QString& datei, const QStringList& geschrieben,
                             const QStringList& offen)
{
    Fremdprogramm schreiber(datei);
    ASSERT_EQ(schreiber.Ausführen(QStringLiteral("PRAGMA journal_mode=WAL")), "wal\nok");
    // Else a commit could start a checkpoint of its own and write back statements of `offen` too.
    ASSERT_EQ(schreiber.Ausführen(QStringLiteral("PRAGMA wal_autocheckpoint=0")), "0\nok");
    for (const QString& sql : geschrieben)
        ASSERT_EQ(schreiber.Ausführen(sql), "ok") << sql.toStdString();
    Fremdprogramm leser(datei);
    // BEGIN alone takes no snapshot in SQLite; the SELECT after it starts the read that holds the
    // log.
    ASSERT_EQ(leser.Ausführen(QStringLiteral("BEGIN")), "ok");
    ASSERT_TRUE(
        leser.Ausführen(QStringLiteral("SELECT count(*) FROM sqlite_master")).endsWith("ok"));
    // Every frame so far into the file: busy 0, and the log's frames all written.
    const QString stand = schreiber.Ausführen(QStringLiteral("PRAGMA wal_checkpoint"));
    // A reply of "0|5|5" and then "ok" gives 0, 5 and 5: not busy, five frames in the log, five
    // written back.
    const QStringList werte = stand.section(u'\n', 0, 0).split(u'|');
    ASSERT_TRUE(werte.size() == 3 && werte[0] == "0" && werte[1] == werte[2])
        << stand.toStdString();
    for (const QString& sql : offen)
        ASSERT_EQ(schreiber.Ausführen(sql), "ok") << sql.toStdString();
    schreiber.Töten();
    leser.Töten();
}
