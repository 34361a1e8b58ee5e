// The stand-in of the club-striking program ends only by its test: a copy of the race office
// program beside the tests, ending every club program it finds, leaves it running; one killed all
// the same is told at once.

#include "Clubabschlagzeuge.h"
#include "Abwarten.h"
#include "Testumgebung.h"
#include "Zeitdienst.h"

#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>

namespace {

class Klubprogrammzeuge : public Testumgebung
{
protected:
    void SetUp() override
    {
        Testumgebung::SetUp();
        ASSERT_TRUE(zeuge.Angelegt());
        zeuge.FremdesEnde = [this](const QString& text) { fremdesEnde << text; };
        qint64 id = 0;
        ASSERT_TRUE(QProcess::startDetached(zeuge.Pfad(), {}, {}, &id));
        ASSERT_TRUE(zeuge.Aufruf());
        prozess = QString::number(id);
    }

    // The signals sent by a process of its own, as another program sends them; it stays until
    // the stand-in has noted them all, so that its name is still there to be read.
    void Senden(const QStringList& signale) const
    {
        const QString skript =
            QStringLiteral("for s in %1; do kill -s $s $0; done; i=0; while [ $i -lt 12000 ] && "
                           "[ \"$(wc -l < \"$1\" 2>/dev/null)\" != %2 ]; do i=$((i+1)); sleep "
                           "0.01; done")
                .arg(signale.join(u' '))
                .arg(signale.size());
        ASSERT_EQ(QProcess::execute(QStringLiteral("/bin/sh"),
                                    {QStringLiteral("-c"), skript, prozess,
                                     zeuge.Pfad() + QStringLiteral(".signale")}),
                  0);
    }

    bool Läuft() const
    {
        return QFile::exists(QStringLiteral("/proc/%1/exe").arg(prozess)) &&
               !QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(prozess)).isEmpty();
    }

    QStringList Signale() const
    {
        return QString::fromUtf8(Dateiinhalt(zeuge.Pfad() + QStringLiteral(".signale")))
            .split(u'\n', Qt::SkipEmptyParts);
    }

    Clubabschlagzeuge zeuge{ordner.filePath(QStringLiteral("Club/PLOVAClubabschlag.exe"))};
    QString prozess;
    QStringList fremdesEnde;
};

} // namespace

TEST_F(Klubprogrammzeuge, passes_over_the_signals_of_others_and_ends_by_its_tests)
{
    Senden({"TERM", "INT", "HUP"});
    ASSERT_EQ(Signale().size(), 3);
    EXPECT_TRUE(Läuft());
    for (const QString& zeile : Signale())
        EXPECT_TRUE(zeile.contains(QStringLiteral(" from process ")) &&
                    zeile.endsWith(QStringLiteral("(sh) passed over")))
            << zeile.toStdString();

    EXPECT_TRUE(zeuge.Beenden());
    // The wait clock looks at the stand-in: an end by its test is no failure.
    Zeitdienst::Wartetakt();
    EXPECT_TRUE(fremdesEnde.isEmpty());
}

TEST_F(Klubprogrammzeuge, a_copy_killed_all_the_same_is_told_once_at_the_next_look)
{
    Senden({"TERM"});
    ASSERT_EQ(Signale().size(), 1);
    ::kill(prozess.toInt(), SIGKILL);
    ASSERT_TRUE(AbwartenBis([this] { return !Läuft(); }));

    Zeitdienst::Wartetakt();
    Zeitdienst::Wartetakt();

    ASSERT_EQ(fremdesEnde.size(), 1);
    EXPECT_TRUE(
        fremdesEnde[0].contains(QStringLiteral("(process %1) ended, not by its test").arg(prozess)))
        << fremdesEnde[0].toStdString();
    EXPECT_TRUE(fremdesEnde[0].contains(Signale().value(0))) << fremdesEnde[0].toStdString();
}
