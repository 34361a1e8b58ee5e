/*
 * Reads and saves whole settings files, and tells the clerk once per file when that is refused or
 * fails. Reading checks the name for protected files first, then the type and size by name, and
 * both again on the opened descriptor before the bytes are collected in a growing buffer. Saving
 * makes the protection and type checks, follows a link to its end and replaces the file there
 * through a passing file beside it. Failures on both ways end in one reporting function, which
 * shares a set of the files already told with the reset for a new run.
 */
#include "Einstellungsdatei.h"

#include "Dateioperationen.h"
#include "MsgBox.h"
#include "Namensweg.h"
#include "Stammdateien.h"
#include "Wartewaechter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The absolute paths already told in this run; Melden adds to them and Zurücksetzen empties them.
QSet<QString>& Gemeldet()
{
    static QSet<QString> gemeldet;
    return gemeldet;
}

// Shown at once when no transaction is open, else when the program next serves its events, which
// it does only after the transaction: a box inside it would keep every other program from
// writing for as long as the clerk takes.
void Zeigen(const QString& text)
{
    if (!Wartewaechter::TransaktionOffen()) {
        MsgBox(text, vbOKOnly | vbExclamation);
        return;
    }
    // The queued call enters Zeigen again and so tests again: if a transaction is open at that
    // moment too, the text is queued once more. Without an application object no box appears, and
    // the line Melden wrote to stderr is all that remains.
    if (QCoreApplication* anwendung = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            anwendung, [text] { Zeigen(text); }, Qt::QueuedConnection);
}

// What the clerk loses with the file; `gelesen`: what it holds was read.
QString Folgen(const QString& pfad, bool gelesen)
{
    // Only the last part of the path decides the wording, so a "Brevolux.ini" in any folder gets
    // the text about the start mark.
    const QString name = QFileInfo(pfad).fileName();
    if (name.compare(QLatin1String("Brevolux.ini"), Qt::CaseInsensitive) == 0)
        return (gelesen ? QStringLiteral("Das Programm arbeitet mit den gelesenen Einstellungen "
                                         "weiter, aber was Sie einstellen, wird nicht "
                                         "gespeichert. ")
                        : QStringLiteral("Das Programm arbeitet ohne seine Einstellungen weiter, "
                                         "und was Sie einstellen, wird nicht gespeichert. ")) +
               QStringLiteral("Auch der Startvermerk \"Started\" wird nicht geschrieben: Bricht "
                              "ein Start ab, repariert der nächste Start die Datenbank nicht.");
    const QString was = name.compare(QLatin1String("Versionen.ini"), Qt::CaseInsensitive) == 0
                            ? QStringLiteral("Die Mindestversionen der Geräte darin werden")
                            : QStringLiteral("Die Einstellungen darin werden");
    return was + (gelesen ? QStringLiteral(" nicht gespeichert.")
                          : QStringLiteral(" nicht gelesen und nicht gespeichert."));
}

void Melden(const QString& pfad, const QString& grund, bool gelesen)
{
    // The key is the absolute path with links left unresolved: a relative and a full spelling
    // count as one file, a link and its target as two. The reason is not part of the key, so a
    // second, different failure of the same file stays silent.
    const QString datei = QFileInfo(pfad).absoluteFilePath();
    if (Gemeldet().contains(datei))
        return;
    // Entered before the box is shown, so that a further failure of the file while the box is open
    // or still queued brings no second one.
    Gemeldet().insert(datei);
    const QString text = grund + QLatin1Char('\n') + Folgen(pfad, gelesen);
    qWarning("%s", qPrintable(text));
    Zeigen(text);
}

QString Genannt(const QString& pfad)
{
    return QDir::toNativeSeparators(pfad);
}

QString Verweis(const QString& pfad, const Stammdateien::Schutz& schutz)
{
    if (schutz.art == Stammdateien::Art::Datenbank)
        return QStringLiteral("Die Einstellungsdatei \"%1\" führt über einen Verweis oder einen "
                              "zweiten Namen zur Datei \"%2\" der Datenbank. Das Programm liest "
                              "und beschreibt sie nicht, denn das könnte die Datenbank zerstören.")
            .arg(Genannt(pfad), schutz.datei);
    return QStringLiteral("Die Einstellungsdatei \"%1\" führt über einen Verweis oder einen "
                          "zweiten Namen zur Datei \"%2\" dieses Programms. Das Programm liest "
                          "und beschreibt sie nicht, denn das könnte diese Datei zerstören.")
        .arg(Genannt(pfad), schutz.datei);
}

QString KeineDatei(const QString& pfad, mode_t art)
{
    const QString was = S_ISDIR(art)                   ? QStringLiteral("ein Ordner")
                        : S_ISCHR(art) || S_ISBLK(art) ? QStringLiteral("ein Gerät")
                        : S_ISFIFO(art)                ? QStringLiteral("eine Pipe")
                        : S_ISSOCK(art)                ? QStringLiteral("ein Socket")
                                                       : QStringLiteral("etwas anderes");
    return QStringLiteral("Die Einstellungsdatei \"%1\" ist keine gewöhnliche Datei, sondern %2. "
                          "Das Programm liest und beschreibt sie nicht.")
        .arg(Genannt(pfad), was);
}

// `größe` is the size the system reports or, for a file that grew during reading, the count of
// bytes read so far, which is then 1048577.
QString ZuGroß(const QString& pfad, qint64 größe)
{
    return QStringLiteral("Die Einstellungsdatei \"%1\" ist mit %2 Bytes zu groß für eine "
                          "Einstellungsdatei (höchstens %3 Bytes). Das Programm liest und "
                          "beschreibt sie nicht.")
        .arg(Genannt(pfad))
        .arg(größe)
        .arg(Einstellungsdatei::Höchstgröße);
}

QString Lesefehler(const QString& pfad, int fehler)
{
    const Fehler grund = DateifehlerBilden(std::error_code(fehler, std::generic_category()), pfad);
    return QStringLiteral("Die Einstellungsdatei \"%1\" kann nicht gelesen werden (Fehler %2: "
                          "%3).")
        .arg(Genannt(pfad))
        .arg(grund.Nummer())
        .arg(Fehlertext(grund.Nummer()));
}

// ENOTDIR means that a part of the path above the name is no folder, so no file can be there
// either. Lesen treats both as a missing file, without a message; a link that leads nowhere gives
// ENOENT and counts the same.
bool Fehlt(int fehler)
{
    return fehler == ENOENT || fehler == ENOTDIR;
}

// Why the file with these details may not be read; "" when it may.
QString Unlesbar(const QString& pfad, const struct stat& angaben)
{
    // The type comes before the size, because st_size says nothing useful about a device or a
    // pipe.
    if (!S_ISREG(angaben.st_mode))
        return KeineDatei(pfad, angaben.st_mode);
    // A file of exactly 1048576 bytes still passes; one byte more is refused.
    if (angaben.st_size > Einstellungsdatei::Höchstgröße)
        return ZuGroß(pfad, angaben.st_size);
    return {};
}

} // namespace

namespace Einstellungsdatei {

std::optional<QByteArray> Lesen(const QString& pfad)
{
    if (pfad.isEmpty())
        return QByteArray();
    // Nothing returned means refused, while empty bytes mean a missing or empty file; callers must
    // keep the two apart, as Kopieren does.
    const auto abgewiesen = [&pfad](const QString& grund) -> std::optional<QByteArray> {
        Melden(pfad, grund, false);
        return std::nullopt;
    };
    if (const Stammdateien::Schutz schutz = Stammdateien::AndereDatei(pfad))
        return abgewiesen(Verweis(pfad, schutz));
    const QByteArray name = QFile::encodeName(pfad);
    struct stat angaben = {};
    if (::stat(name.constData(), &angaben) != 0)
        return Fehlt(errno) ? QByteArray() : abgewiesen(Lesefehler(pfad, errno));
    // Nothing but a regular file is opened: opening a device may already act on it.
    if (const QString grund = Unlesbar(pfad, angaben); !grund.isEmpty())
        return abgewiesen(grund);
    // Without waiting, should a pipe have taken the file's place meanwhile.
    const int datei = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (datei < 0)
        return Fehlt(errno) ? QByteArray() : abgewiesen(Lesefehler(pfad, errno));
    const auto schließen = qScopeGuard([datei] { ::close(datei); });
    // The name may lead to another file since the stat above, so type and size are checked again
    // on the descriptor that is really read.
    if (::fstat(datei, &angaben) != 0)
        return abgewiesen(Lesefehler(pfad, errno));
    if (const QString grund = Unlesbar(pfad, angaben); !grund.isEmpty())
        return abgewiesen(grund);
    // A file that grows meanwhile is read up to one byte past the limit.
    QByteArray inhalt(std::min<qint64>(angaben.st_size, Höchstgröße) + 1, Qt::Uninitialized);
    // The buffer has one byte more than the reported size, so that the end is found without
    // growing it: for 100 bytes it holds 101, the first read can bring 100, the next has room for
    // one, returns 0 and ends the loop.
    qint64 gelesen = 0;
    for (;;) {
        // A full buffer must grow before the next read: a read with no room returns 0 and would
        // pass for the end of the file. A full buffer of 101 becomes 202, and doubling stops at
        // 1048577, where a full buffer proves the file too large.
        if (gelesen == inhalt.size()) {
            if (gelesen > Höchstgröße)
                return abgewiesen(ZuGroß(pfad, gelesen));
            inhalt.resize(std::min<qint64>(inhalt.size() * 2, Höchstgröße + 1));
        }
        const ssize_t n =
            ::read(datei, inhalt.data() + gelesen, static_cast<size_t>(inhalt.size() - gelesen));
        // A signal interrupted the read before any byte came; it is simply repeated.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return abgewiesen(Lesefehler(pfad, errno));
        if (n == 0)
            break;
        gelesen += n;
    }
    // Cuts off the uninitialized rest behind the bytes read.
    inhalt.truncate(gelesen);
    return inhalt;
}

bool Schreiben(const QString& pfad, const QByteArray& inhalt)
{
    if (pfad.isEmpty()) {
        qWarning("A settings file without a name cannot be written");
        return false;
    }
    if (const Stammdateien::Schutz schutz = Stammdateien::AndereDatei(pfad)) {
        Melden(pfad, Verweis(pfad, schutz), true);
        return false;
    }
    // A failing stat is no reason to stop: a missing file is created by the save, and other errors
    // show up in the steps below.
    struct stat angaben = {};
    if (::stat(QFile::encodeName(pfad).constData(), &angaben) == 0 && !S_ISREG(angaben.st_mode)) {
        Melden(pfad, KeineDatei(pfad, angaben.st_mode), true);
        return false;
    }
    try {
        // The file a link leads to, whose place the new one takes beside it; the link stays.
        const QString ziel = QFile::decodeName(Namensweg::Gehen(QFile::encodeName(pfad)).Name());
        // One the clerk may not change stays as it is, though its folder would take a new one.
        if (::access(QFile::encodeName(ziel).constData(), W_OK) != 0 && errno != ENOENT)
            DateifehlerWerfen(ziel);
        // The passing name is formed from `ziel`, not from `pfad`: with a link the two can lie in
        // different folders, and the replacement needs both files in the same one.
        ÜberZwischendateiErsetzen(Zwischendatei(ziel), ziel, inhalt);
        return true;
    } catch (const Fehler& fehler) {
        // Reached for every Fehler thrown while following the link, checking the write permission
        // or replacing the file; the caller sees only false.
        Melden(pfad,
               QStringLiteral("Die Einstellungsdatei \"%1\" kann nicht geschrieben werden (%2).")
                   .arg(Genannt(pfad), fehler.Beschreibung()),
               true);
        return false;
    }
}

QString Zwischendatei(const QString& datei)
{
    return datei + QStringLiteral(".neu");
}

bool Kopieren(const QString& quelle, const QString& ziel)
{
    // A missing source reads as empty bytes, so `ziel` is then written empty; only a refused or
    // failed read leaves it untouched.
    const auto inhalt = Lesen(quelle);
    return inhalt && Schreiben(ziel, *inhalt);
}

void Zurücksetzen()
{
    // Boxes already queued are not withdrawn; they still appear.
    Gemeldet().clear();
}

} // namespace Einstellungsdatei
