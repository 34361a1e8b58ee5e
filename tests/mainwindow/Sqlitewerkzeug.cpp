/*
 * Drives the sqlite3 command line tool through its standard input and keeps the test in step with
 * it: each batch of SQL is followed by a numbered mark, and the call returns once that mark comes
 * back or the tool has ended.
 */
#include "Sqlitewerkzeug.h"

#include <gtest/gtest.h>

Sqlitewerkzeug::Sqlitewerkzeug(const QString& datei)
{
    m_werkzeug.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), datei});
    EXPECT_TRUE(m_werkzeug.waitForStarted()) << "sqlite3 did not start (Debian package sqlite3)";
    Ausführen(QStringLiteral(".timeout 5000"));
}

Sqlitewerkzeug::~Sqlitewerkzeug()
{
    // After Beenden() the process is gone and there is nothing to kill.
    if (!Läuft())
        return;
    m_werkzeug.kill();
    m_werkzeug.waitForFinished();
}

void Sqlitewerkzeug::Ausführen(const QString& sql)
{
    // The tool prints the mark once everything before it has run.
    const QByteArray marke = "fertig " + QByteArray::number(++m_schritte) + '\n';
    m_werkzeug.write(sql.toUtf8() + "\n.print " + marke);
    QByteArray ausgabe;
    // Output may arrive in pieces, so it is gathered until the mark ends it. A tool stopped by
    // -bail prints no mark; Läuft() then ends the loop.
    while (!ausgabe.endsWith(marke) && Läuft()) {
        m_werkzeug.waitForReadyRead(60000);
        ausgabe += m_werkzeug.readAllStandardOutput();
    }
    EXPECT_TRUE(ausgabe.endsWith(marke))
        << sql.toStdString() << ": " << m_werkzeug.readAllStandardError().toStdString();
}

Sqlitewerkzeug::Ende Sqlitewerkzeug::Beenden()
{
    m_werkzeug.write(".quit\n");
    m_werkzeug.closeWriteChannel();
    EXPECT_TRUE(m_werkzeug.waitForFinished(60000));
    return {m_werkzeug.exitStatus() == QProcess::NormalExit && m_werkzeug.exitCode() == 0,
            QString::fromUtf8(m_werkzeug.readAllStandardError())};
}
