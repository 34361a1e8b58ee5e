#pragma once

#include <QList>
#include <QPair>
#include <QString>

// One section as read at one moment: its keys and values, matched and read by the same rules as
// Inifile's StringValue and LongValue. A missing section holds no keys.
class Iniabschnitt
{
public:
    QString StringValue(const QString& schlüssel) const;
    qint32 LongValue(const QString& schlüssel) const;

private:
    friend class Inifile;
    // Key names and raw values in file order; the first match counts, as in the file.
    QList<QPair<QString, QString>> m_einträge;
};

// One key's value to write.
struct Inieintrag
{
    QString abschnitt;
    QString schlüssel;
    QString wert;
};

// One ini file, read and written in the Windows profile format: CP1252 text, "[section]"
// lines, "key=value" entries, section and key names matched without regard to case. Every
// call reads or writes the file at once; the object keeps nothing but the path, so several
// objects bound to the same file always see its current state. The file is read and written
// as a settings file (Einstellungsdatei): one that may not or cannot be read reads as missing
// and is never written, and the clerk is told once.
class Inifile
{
public:
    // The path last assigned ("" before the first assignment).
    const QString& File() const { return m_pfad; }
    // Binds the object to a path, unchecked.
    void File(const QString& pfad) { m_pfad = pfad; }

    // The value as text: after the first "=", without surrounding blanks, without one pair of
    // enclosing double or single quotes, at most 254 characters; "" when the key or the file is
    // missing.
    QString StringValue(const QString& abschnitt, const QString& schlüssel) const;
    // Writes the text unchanged, except that a carriage return or line feed becomes a blank. The
    // file, the section and the key are created when missing; an existing key keeps its place, a
    // new one goes to the end of its section; new lines end as the file's lines do (CRLF in a new
    // file). A file that may not or cannot be written loses the value (Einstellungsdatei tells
    // the clerk once).
    void StringValue(const QString& abschnitt, const QString& schlüssel, const QString& wert);

    // The value's leading number (see FührendeZahl), rounded half to even; a missing key gives
    // 0. Throws Fehler 6 (overflow) for a result outside the signed 32-bit range.
    qint32 LongValue(const QString& abschnitt, const QString& schlüssel) const;
    // Writes the plain decimal text ("-5").
    void LongValue(const QString& abschnitt, const QString& schlüssel, qint32 wert);
    // Writes the values in their order, each as StringValue writes it, with the file read and
    // saved once for all of them.
    void Schreiben(const QList<Inieintrag>& einträge);

    // The named sections, in the order asked, from one read of the file.
    QList<Iniabschnitt> Abschnitte(const QStringList& namen) const;

    // Removes the section with all its keys.
    void ClearSection(const QString& abschnitt);
    // Nothing to do: every write is on disk when it returns.
    void Flush() {}

private:
    QString m_pfad;
};
