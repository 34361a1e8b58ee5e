#include "Abbruch.h"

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
    ASSERT_EQ(zeuge.exitStatus(), QProcess::CrashExit) << "the run ended instead of being killed";
}
