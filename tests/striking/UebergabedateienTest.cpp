#include "Datenbank.h"
#include "Klubabschlagumgebung.h"
#include "modKlubabschlag.h"

#include <QFile>

namespace {

using namespace modKlubabschlag;

// The files the club-striking program leaves in the hand-over folder, as the reading windows
// take them: the program started for a read-out drops them while it runs.
class Uebergabedateien : public Klubabschlagumgebung
{
protected:
    void SetUp() override
    {
        Klubabschlagumgebung::SetUp();
        Clubabschlag_starten(*Datenbank, Abschlag, true);
        ASSERT_TRUE(zeuge.Aufruf());
    }

    QString Quelle(const QString& name, const QByteArray& inhalt)
    {
        const QString pfad = ordner.filePath(name);
        DateiSchreiben(pfad, inhalt);
        return pfad;
    }
};

TEST_F(Uebergabedateien, transfer_files_and_dumps_are_listed_oldest_first)
{
    const QDateTime zeit(QDate(2026, 6, 14), QTime(11, 30, 0));
    // The later file first, under the name that sorts first.
    zeuge.DateiAblegen(QStringLiteral("W0123401.d00"), Quelle(QStringLiteral("zwei"), "2\r\n"),
                       zeit.addSecs(1));
    zeuge.DateiAblegen(QStringLiteral("W0123402.d00"), Quelle(QStringLiteral("eins"), "1\r\n"),
                       zeit);
    zeuge.DateiAblegen(QStringLiteral("org/B0001.txt"), Quelle(QStringLiteral("bg"), "B\r\n"),
                       zeit);
    ASSERT_TRUE(zeuge.AufträgeErledigt());

    EXPECT_EQ(Dateien_nach_Datum(Übergabe(), QStringLiteral("*.d00")),
              QStringList({"W0123402.d00", "W0123401.d00"}));
    EXPECT_EQ(Dateiinhalt(Übergabe(QStringLiteral("W0123402.d00"))), "1\r\n");
    EXPECT_EQ(Dateien_nach_Datum(Übergabe(QStringLiteral("org")), QStringLiteral("*.txt")),
              QStringList{"B0001.txt"});
}

} // namespace
