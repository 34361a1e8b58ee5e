/*
 * Talks to a second process over its standard input and output: one SQL statement per line goes
 * in, and the rows come back, closed by an "ok" or "fehler" line. Senden and Antwort are the two
 * halves of Ausführen, so the answer to one statement must be read before that to the next.
 * Zwischenschreiber uses this split to place an insert at a test point in the middle of the
 * program's own command; its two flags carry the state from the test point handler to Prüfen.
 */
#include "Fremdprogramm.h"

#include "Testeingriffe.h"

#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>

QString Offenmeldung(const QString& datei, const QString& tutNicht, const QString& abbrechen)
{
    // One arg() call with three texts fills all places in a single pass, so a "%2" inside the file
    // name stays as it is.
    return QStringLiteral("Die Datenbank \"%1\" ist in einem anderen Programm geöffnet. Solange "
                          "sie dort geöffnet ist, %2\nSchließen Sie die Datenbank in dem anderen "
                          "Programm, und wählen Sie dann \"Wiederholen\". \"Abbrechen\" %3.")
        .arg(QDir::toNativeSeparators(datei), tutNicht, abbrechen);
}

QString NichtsGeändert(const QString& tutNicht)
{
    return tutNicht + QStringLiteral(", denn es könnte dabei Änderungen des anderen Programms "
                                     "zerstören; es hat nichts an ihr geändert.");
}

Fremdprogramm::Fremdprogramm(const QString& datei)
{
    m_prozess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_prozess.start(QStringLiteral(BREVOLUX_FREMDPROGRAMM), {datei});
    EXPECT_TRUE(m_prozess.waitForStarted());
}

QString Fremdprogramm::Ausführen(const QString& sql)
{
    Senden(sql);
    return Antwort();
}

QString Fremdprogramm::BeiDerBoxSchreiben(const QString& text, qsizetype zeichen)
{
    // The insert gives no rows, so the answer is a single line: with "Die Datenbank" and 3
    // characters the result is "Die: ok".
    return text.left(zeichen) + QStringLiteral(": ") +
           Ausführen(QStringLiteral("INSERT INTO Fremd VALUES (1)"));
}

void Fremdprogramm::Senden(const QString& sql)
{
    // The line break ends the statement for the other side, so sql must hold none itself: each
    // further line would run as a statement with an answer of its own.
    m_prozess.write(sql.toUtf8() + '\n');
    m_prozess.waitForBytesWritten(60000);
}

QString Fremdprogramm::Antwort()
{
    QStringList zeilen;
    while (zeilen.isEmpty() ||
           (zeilen.last() != QLatin1String("ok") && !zeilen.last().startsWith("fehler "))) {
        // A line already in the buffer must be taken before waiting, since waitForReadyRead waits
        // for new data. The 60 seconds start afresh with each wait; when they pass or the process
        // ends, the lines so far come back with a marker that no caller takes for "ok".
        if (!m_prozess.canReadLine() && !m_prozess.waitForReadyRead(60000))
            return zeilen.join(u'\n') + QStringLiteral("\n(keine Antwort)");
        while (m_prozess.canReadLine())
            zeilen.append(QString::fromUtf8(m_prozess.readLine()).chopped(1));
    }
    return zeilen.join(u'\n');
}

bool Fremdprogramm::Beenden()
{
    // The end of its input makes the other program leave its loop and close the database; its exit
    // code is 0 only if that close succeeded. A second call, as from the destructor after Prüfen,
    // finds the process ended and only reads the result again.
    if (m_prozess.state() != QProcess::NotRunning) {
        m_prozess.closeWriteChannel();
        m_prozess.waitForFinished(60000);
    }
    return m_prozess.exitStatus() == QProcess::NormalExit && m_prozess.exitCode() == 0;
}

void Fremdprogramm::Töten()
{
    m_prozess.kill();
    EXPECT_TRUE(m_prozess.waitForFinished(60000));
}

Zwischenschreiber::Zwischenschreiber(const QString& datei, const QString& stelle, bool wartet,
                                     int verein)
    : m_programm(datei)
{
    // Long enough for any command of the program to end.
    EXPECT_EQ(m_programm.Ausführen(QStringLiteral("PRAGMA busy_timeout=60000")), "60000\nok");
    // SQLite reads the file only when a statement needs it, so this query makes the program really
    // have read it. The count itself does not matter: of "3\nok" only "ok" is compared.
    EXPECT_EQ(m_programm.Ausführen(QStringLiteral("SELECT count(*) FROM Vereine")).right(2), "ok");
    const QString einfügen =
        QStringLiteral("INSERT INTO Vereine (VNr, Name) VALUES (%1, 'Anderes')").arg(verein);
    Testeingriffe::Setzen(
        [this, stelle, einfügen, wartet](const QString& gekommen, const QString&) {
            // A waiting commit has landed before the program looks for other programs again:
            // in that moment it would see the commit's locks.
            if (gekommen == QLatin1String("Umschreiben geschrieben") && m_ausstehend) {
                m_ausstehend = false;
                EXPECT_EQ(m_programm.Antwort(), "ok");
            }
            // Only the first arrival at the test point inserts; a second insert would use the same
            // club number.
            if (gekommen != stelle || m_gesendet)
                return;
            m_gesendet = true;
            // While the program holds its write lock, the answer cannot come before this handler
            // returns, so waiting for it here would block both sides until the timeout.
            if (wartet) {
                m_programm.Senden(einfügen);
                m_ausstehend = true;
            } else {
                EXPECT_EQ(m_programm.Ausführen(einfügen), "ok");
            }
        });
}

Zwischenschreiber::~Zwischenschreiber()
{
    Testeingriffe::Setzen({});
}

void Zwischenschreiber::Prüfen()
{
    Testeingriffe::Setzen({});
    EXPECT_TRUE(m_gesendet) << "the test point never came";
    // Still pending when the test point came but "Umschreiben geschrieben" did not follow it.
    if (m_ausstehend) {
        EXPECT_EQ(m_programm.Antwort(), "ok");
    }
    EXPECT_TRUE(m_programm.Beenden());
}
