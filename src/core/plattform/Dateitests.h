#pragma once

#include <QString>
#include <QStringList>

// The folder and the name joined with one "/" ("/" is added unless the folder ends with one).
QString PfadVerbinden(const QString& ordner, const QString& name);

// True when a directory search for the path finds a normal file: an existing file that is
// neither hidden (a name beginning with ".") nor a device, socket or pipe. The last part of
// the path may hold the wildcards "*" and "?"; names are matched without regard to case, as on
// the old platform. An empty path or any failure gives false.
bool DateiExistiert(const QString& pfad);

// The path under which that search finds the file (the name as the folder spells it, the first
// in name order when a pattern matches several), "" when it finds none.
QString DateiFinden(const QString& pfad);

// Every file that search finds, in name order.
QStringList DateienFinden(const QString& pfad);

// The same search with folders included: the path of an existing folder or normal file, ""
// when there is none.
QString EintragFinden(const QString& pfad);

// True when EintragFinden finds the path.
bool VerzeichnisExistiert(const QString& pfad);

// The number of lines of the file: a line ends at a carriage return, with or without a
// following line feed; a last line without an end counts; an empty file has 0. Any file is
// read, text or not; a missing or unreadable file gives 0.
qint32 ZeilenZaehlen(const QString& pfad);
