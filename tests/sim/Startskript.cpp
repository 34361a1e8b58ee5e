/*
 * Holds started copies of a generated shell script by means of a file: the script looks every 0.05
 * seconds until `pfad` plus ".los" exists, and Freigeben creates that file.
 */
#include "Startskript.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace {

// The text as one word of the shell, between double quotes.
QByteArray Gequotet(const QString& text)
{
    QByteArray wort = QFile::encodeName(text);
    // The backslash comes first: done last, it would double those just put before the other
    // characters, and a$b would end as a\\$b, where the shell expands $b again.
    for (const char zeichen : {'\\', '"', '$', '`'})
        wort.replace(QByteArray(1, zeichen), QByteArray("\\") + zeichen);
    return '"' + wort + '"';
}

QString Freigabe(const QString& pfad)
{
    return pfad + QStringLiteral(".los");
}

} // namespace

Startskript::Startskript(QString pfad, const QString& programm) : m_pfad(std::move(pfad))
{
    const QByteArray text = "#!/bin/sh\n"
                            "while [ -e \"$0\" ] && [ ! -e " +
                            Gequotet(Freigabe(m_pfad)) + " ] && [ -d /proc/" +
                            QByteArray::number(::getpid()) +
                            " ]; do sleep 0.05; done\n"
                            "exec " +
                            Gequotet(programm) + " \"$@\"\n";
    // Removing first gives the script a new file, so a shell still reading the old one does not
    // see its text change.
    QFile::remove(m_pfad);
    QFile datei(m_pfad);
    m_angelegt = QDir().mkpath(QFileInfo(m_pfad).absolutePath()) &&
                 datei.open(QIODevice::WriteOnly) && datei.write(text) == text.size() &&
                 datei.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void Startskript::Freigeben()
{
    QFile freigabe(Freigabe(m_pfad));
    [[maybe_unused]] const bool angelegt = freigabe.open(QIODevice::WriteOnly);
}
