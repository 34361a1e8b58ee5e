#include "Startlauf.h"

#include "Testumgebung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether any user can run the file where it lies: every folder above it can be passed.
bool FürAlleErreichbar(const QString& datei)
{
    struct stat angaben = {};
    QString pfad = QFileInfo(datei).absoluteFilePath();
    // The file itself must be readable and executable for others; the folders above it need only
    // the execute bit, which is what lets a path pass through them. One folder with mode 0700
    // anywhere up to the root makes the answer false.
    if (::stat(QFile::encodeName(pfad).constData(), &angaben) != 0 ||
        (angaben.st_mode & (S_IROTH | S_IXOTH)) != (S_IROTH | S_IXOTH))
        return false;
    for (QDir ordner = QFileInfo(pfad).dir();; ordner.cdUp()) {
        if (::stat(QFile::encodeName(ordner.absolutePath()).constData(), &angaben) != 0 ||
            !(angaben.st_mode & S_IXOTH))
            return false;
        if (ordner.isRoot())
            return true;
    }
}

Startlauf Ausführen(const QString& programm, const QStringList& argumente, uid_t benutzer,
                    gid_t gruppe)
{
    QProcess lauf;
    // Errors go straight to the test's own error output, so standard output holds nothing but the
    // parts split below.
    lauf.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // User 0 means no change of user. Otherwise the groups must go before the user, since after
    // setuid the process no longer has the right to change them.
    if (benutzer != 0)
        lauf.setChildProcessModifier([benutzer, gruppe] {
            // Between fork and exec: plain system calls only. A copy that stays root ends.
            if (::setgroups(0, nullptr) != 0 || ::setgid(gruppe) != 0 || ::setuid(benutzer) != 0)
                ::_exit(3);
        });
    lauf.start(programm, argumente);
    EXPECT_TRUE(lauf.waitForFinished(120000)) << "the stand-in did not end";
    Startlauf ergebnis;
    // On Unix an end by a signal counts as CrashExit. Only a run that was not killed must return
    // exit code 0.
    ergebnis.getötet = lauf.exitStatus() == QProcess::CrashExit;
    EXPECT_TRUE(ergebnis.getötet || lauf.exitCode() == 0)
        << "the stand-in failed with " << lauf.exitCode();
    // Each message ends with a zero byte, the final answer does not: "A\0weiter" splits into "A"
    // and "weiter". The loop therefore stops before the last part, which is read after it.
    const QList<QByteArray> teile = lauf.readAllStandardOutput().split('\0');
    for (qsizetype i = 0; i + 1 < teile.size(); ++i) {
        // A test point passed, not a message: '\1', then the count of steps there.
        if (teile[i].startsWith('\1'))
            ergebnis.umgeschrieben.append(teile[i].mid(1).toInt());
        else if (teile[i].startsWith('\2')) // the sync it is killed before
            ergebnis.festgeschrieben = QString::fromUtf8(teile[i].mid(1));
        else if (teile[i].startsWith('\3')) // its end: the count of its steps
            ergebnis.schritte = teile[i].mid(1).toInt();
        else
            ergebnis.meldungen.append(QString::fromUtf8(teile[i]));
    }
    // A killed run gives no answer, so `weiter` stays empty, which differs from false.
    if (!ergebnis.getötet && !teile.isEmpty())
        ergebnis.weiter = teile.last() == "weiter";
    return ergebnis;
}

} // namespace

namespace {

QString Stellenname(Abbruchstelle stelle)
{
    switch (stelle) {
    case Abbruchstelle::Begleiter:
        return QStringLiteral("begleiter");
    case Abbruchstelle::Austausch:
        return QStringLiteral("austausch");
    case Abbruchstelle::Volumen:
        return QStringLiteral("volumen");
    case Abbruchstelle::Umbenennen:
        return QStringLiteral("umbenennen");
    case Abbruchstelle::Entfernen:
        return QStringLiteral("entfernen");
    case Abbruchstelle::Kürzen:
        return QStringLiteral("kuerzen");
    case Abbruchstelle::Festschreiben:
        return QStringLiteral("festschreiben");
    default:
        return QStringLiteral("schreiben");
    }
}

} // namespace

Startlauf BefehlslaufAusführen(const QString& ordner, const QString& befehl, int schritt,
                               Abbruchstelle stelle, const QString& bereich)
{
    // With the folder "Sicher" and Umbenennen this gives "umbenennen:Sicher".
    const QString wo =
        bereich.isEmpty() ? Stellenname(stelle) : Stellenname(stelle) + ':' + bereich;
    return Ausführen(QStringLiteral(BREVOLUX_STARTLAUF),
                     {ordner, QString::number(schritt), wo, befehl}, 0, 0);
}

Startlauf StartlaufAusführen(const QString& ordner, std::optional<int> schritt, bool alsNiemand,
                             Abbruchstelle stelle)
{
    QString programm = QStringLiteral(BREVOLUX_STARTLAUF);
    uid_t benutzer = 0;
    gid_t gruppe = 0;
    if (alsNiemand && ::geteuid() == 0) {
        const passwd* niemand = ::getpwnam("nobody");
        EXPECT_TRUE(niemand) << "no user \"nobody\"";
        if (!niemand)
            return {};
        benutzer = niemand->pw_uid;
        gruppe = niemand->pw_gid;
        if (!FürAlleErreichbar(programm)) {
            const QString kopie =
                QFileInfo(ordner).absoluteDir().filePath(QStringLiteral("startlauf"));
            // QFile::copy does not overwrite, so a copy left by an earlier start on the same
            // folder has to go first.
            QFile::remove(kopie);
            EXPECT_TRUE(QFile::copy(programm, kopie) &&
                        QFile::setPermissions(kopie, QFile::ReadOwner | QFile::ExeOwner |
                                                         QFile::ReadOther | QFile::ExeOther));
            programm = kopie;
        }
    }
    QStringList argumente{ordner};
    if (schritt)
        argumente.append(QString::number(*schritt));
    // The check step is passed by leaving the place out, as Stellenname would turn it into
    // "schreiben". Step 4 at Kürzen gives the folder, "4" and "kuerzen"; without a step only the
    // folder is passed.
    if (schritt && stelle != Abbruchstelle::Prüfschritt)
        argumente.append(Stellenname(stelle));
    return Ausführen(programm, argumente, benutzer, gruppe);
}

QString OrdnerFürAlle(const QTemporaryDir& oben)
{
    EXPECT_TRUE(oben.isValid());
    const QString ordner = oben.filePath(QStringLiteral("Programm"));
    EXPECT_TRUE(QDir().mkpath(ordner));
    const auto alle = QFile::ReadOther | QFile::ExeOther;
    // QTemporaryDir creates its folder for the owner alone, so others must be let in here before
    // they can reach the one below.
    EXPECT_TRUE(QFile::setPermissions(oben.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                       QFile::ExeOwner | alle));
    EXPECT_TRUE(QFile::setPermissions(ordner, QFile::ReadOwner | QFile::WriteOwner |
                                                  QFile::ExeOwner | alle | QFile::WriteOther));
    return ordner;
}

QMap<QString, QByteArray> Ordnerstand(const QString& ordner)
{
    QMap<QString, QByteArray> stand;
    // Hidden files and subfolders are not listed, so a comparison of two snapshots does not notice
    // them.
    for (const QString& name : QDir(ordner).entryList(QDir::Files))
        if (!name.endsWith(QStringLiteral(".lock")))
            stand[name] = Dateiinhalt(QDir(ordner).filePath(name));
    return stand;
}

QMap<QString, QString> Dateiangaben(const QString& ordner)
{
    QMap<QString, QString> angaben;
    for (const QString& name :
         QDir(ordner).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        struct stat st = {};
        // lstat describes a link itself, not its target. An entry that has vanished since the
        // listing is skipped.
        if (::lstat(QFile::encodeName(QDir(ordner).filePath(name)).constData(), &st) != 0)
            continue;
        // The inode shows a file replaced by another of the same name, even with equal size. The
        // nanoseconds have no leading zeros, so the text is fit for comparing, not for reading as
        // a decimal number.
        angaben[name] = QStringLiteral("%1 %2 %3.%4")
                            .arg(st.st_ino)
                            .arg(st.st_size)
                            .arg(st.st_mtim.tv_sec)
                            .arg(st.st_mtim.tv_nsec);
    }
    return angaben;
}

LaufendesProgramm::LaufendesProgramm(const QString& ordner, const QString& halt)
    : m_prozess(std::make_unique<QProcess>())
{
    m_prozess->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_prozess->start(QStringLiteral(BREVOLUX_STARTLAUF),
                     {ordner, QStringLiteral("0"),
                      halt.isEmpty() ? QStringLiteral("schreiben") : QStringLiteral("halt:") + halt,
                      QStringLiteral("Laufen")});
    Abwarten();
}

void LaufendesProgramm::Abwarten()
{
    // After the messages of its start (each ended by a zero byte) it says where it stands.
    const QList<QByteArray> stände{QByteArray("angehalten"), QByteArray("läuft"),
                                   QByteArray("beendet")};
    QByteArray ausgabe;
    QList<QByteArray> teile;
    // A state word counts only once its zero byte has arrived: "A\0läuft\0" splits into "A",
    // "läuft" and an empty part, so the word is last but one. A word cut off in mid-read stays
    // last and does not match. Each call also refreshes `teile`, which the code below uses.
    const auto steht = [&] {
        teile = ausgabe.split('\0');
        return teile.size() >= 2 && stände.contains(teile[teile.size() - 2]);
    };
    // The limit of two minutes holds for each wait, not for the whole start.
    while (!steht() && m_prozess->waitForReadyRead(120000))
        ausgabe += m_prozess->readAllStandardOutput();
    EXPECT_TRUE(steht()) << "the program did not answer";
    if (teile.size() < 2)
        return;
    for (qsizetype i = 0; i + 2 < teile.size(); ++i)
        m_meldungen.append(QString::fromUtf8(teile[i]));
    const QByteArray stand = teile[teile.size() - 2];
    // Both flags are set anew, so going on from a halt clears the first, and "beendet" leaves both
    // false.
    m_angehalten = stand == "angehalten";
    m_läuft = stand == "läuft";
}

void LaufendesProgramm::Weiter()
{
    ASSERT_TRUE(m_angehalten) << "the program stands at no halt";
    m_prozess->write("\n");
    // QProcess buffers what is written; this pushes the line out without an event loop.
    m_prozess->waitForBytesWritten(120000);
    Abwarten();
}

// After Beenden or Töten the process no longer runs and nothing is left to do.
LaufendesProgramm::~LaufendesProgramm()
{
    if (m_prozess->state() != QProcess::NotRunning)
        Töten();
}

void LaufendesProgramm::Beenden()
{
    // The end of its standard input is the sign for the program to close.
    m_prozess->closeWriteChannel();
    EXPECT_TRUE(m_prozess->waitForFinished(120000)) << "the program did not end";
}

void LaufendesProgramm::Töten()
{
    m_prozess->kill();
    EXPECT_TRUE(m_prozess->waitForFinished(120000)) << "the program did not end";
}

void ZweimalAbgewiesen(const QString& ordner, const QString& meldung)
{
    // Taken once before both starts, so the second is also measured against the untouched folder.
    const QMap<QString, QByteArray> vorher = Ordnerstand(ordner);
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);

        const Startlauf lauf = StartlaufAusführen(ordner, std::nullopt, true);

        EXPECT_EQ(lauf.weiter, false);
        EXPECT_EQ(lauf.meldungen, QStringList{meldung});
        EXPECT_EQ(Ordnerstand(ordner), vorher);
    }
}
