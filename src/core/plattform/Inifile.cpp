#include "Inifile.h"

#include "Codepage.h"
#include "Einstellungsdatei.h"
#include "FuehrendeZahl.h"
#include "RundenGerade.h"

#include <optional>

namespace {

constexpr qsizetype Lesegrenze = 254;

// The file as lines of bytes; a line keeps its "\r" when it had a CRLF ending, so that lines
// nobody touches are written back byte for byte.
struct Zeilen
{
    QList<QByteArray> zeilen;
    bool endetMitUmbruch = false;
    // New lines end like the file's first line; a new file gets CRLF.
    bool crlf = true;

    // Nothing when the file may not or cannot be read (Einstellungsdatei): writing then would
    // wipe its other keys.
    static std::optional<Zeilen> Lesen(const QString& pfad)
    {
        Zeilen z;
        const auto inhalt = Einstellungsdatei::Lesen(pfad);
        if (!inhalt)
            return std::nullopt;
        if (inhalt->isEmpty())
            return z;
        z.zeilen = inhalt->split('\n');
        z.endetMitUmbruch = inhalt->endsWith('\n');
        if (z.endetMitUmbruch)
            z.zeilen.removeLast();
        if (z.zeilen.size() > 1 || z.endetMitUmbruch)
            z.crlf = z.zeilen.first().endsWith('\r');
        return z;
    }

    void Schreiben(const QString& pfad) const
    {
        QByteArray inhalt = zeilen.join('\n');
        if (endetMitUmbruch)
            inhalt += '\n';
        Einstellungsdatei::Schreiben(pfad, inhalt);
    }

    // Inserts a new line in the file's line-end style before position pos.
    void Einfügen(qsizetype pos, const QString& text)
    {
        const QByteArray ende = crlf ? QByteArray("\r") : QByteArray();
        if (pos == zeilen.size() && !endetMitUmbruch && !zeilen.isEmpty())
            zeilen.last() += ende;
        zeilen.insert(pos, Codepage::AlsAnsi(text) + ende);
        if (pos == zeilen.size() - 1)
            endetMitUmbruch = true;
    }
};

QString ZeilenText(const QByteArray& zeile)
{
    return Codepage::AusAnsi(zeile.endsWith('\r') ? zeile.chopped(1) : zeile);
}

// The name of a "[section]" line, or nothing for any other line.
std::optional<QString> Abschnittsname(const QString& zeile)
{
    const QString t = zeile.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype ende = t.indexOf(QLatin1Char(']'));
    return (ende < 0 ? t.mid(1) : t.mid(1, ende - 1)).trimmed();
}

bool GleicherName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Lines [anfang, ende) of a section's body; anfang is the line after its header.
struct Bereich
{
    qsizetype kopf = -1;
    qsizetype anfang = 0;
    qsizetype ende = 0;
};

std::optional<Bereich> AbschnittSuchen(const Zeilen& z, const QString& abschnitt)
{
    for (qsizetype i = 0; i < z.zeilen.size(); ++i) {
        const auto name = Abschnittsname(ZeilenText(z.zeilen[i]));
        if (!name || !GleicherName(*name, abschnitt))
            continue;
        Bereich b{i, i + 1, i + 1};
        while (b.ende < z.zeilen.size() && !Abschnittsname(ZeilenText(z.zeilen[b.ende])))
            ++b.ende;
        return b;
    }
    return std::nullopt;
}

// The line of the key within the section, or -1.
qsizetype SchlüsselSuchen(const Zeilen& z, const Bereich& b, const QString& schlüssel)
{
    for (qsizetype i = b.anfang; i < b.ende; ++i) {
        const QString text = ZeilenText(z.zeilen[i]);
        const qsizetype gleich = text.indexOf(QLatin1Char('='));
        if (gleich >= 0 && GleicherName(text.left(gleich).trimmed(), schlüssel))
            return i;
    }
    return -1;
}

QString OhneAnführung(const QString& wert)
{
    if (wert.size() >= 2 &&
        (wert.front() == QLatin1Char('"') || wert.front() == QLatin1Char('\'')) &&
        wert.back() == wert.front())
        return wert.mid(1, wert.size() - 2);
    return wert;
}

// The value of a "key=value" line as the readers give it.
QString Zeilenwert(const QString& text)
{
    return OhneAnführung(text.mid(text.indexOf(QLatin1Char('=')) + 1).trimmed()).left(Lesegrenze);
}

std::optional<QString> WertLesen(const QString& pfad, const QString& abschnitt,
                                 const QString& schlüssel)
{
    const Zeilen z = Zeilen::Lesen(pfad).value_or(Zeilen());
    const auto b = AbschnittSuchen(z, abschnitt);
    if (!b)
        return std::nullopt;
    const qsizetype i = SchlüsselSuchen(z, *b, schlüssel);
    if (i < 0)
        return std::nullopt;
    return Zeilenwert(ZeilenText(z.zeilen[i]));
}

// Sets the key's value in the lines, creating the section and the key when missing.
void WertSetzen(Zeilen& z, const QString& abschnitt, const QString& schlüssel, const QString& text)
{
    // A value never adds lines or sections to the file.
    QString wert = text;
    wert.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const auto b = AbschnittSuchen(z, abschnitt);
    if (!b) {
        z.Einfügen(z.zeilen.size(), QLatin1Char('[') + abschnitt + QLatin1Char(']'));
        z.Einfügen(z.zeilen.size(), schlüssel + QLatin1Char('=') + wert);
    } else if (const qsizetype i = SchlüsselSuchen(z, *b, schlüssel); i >= 0) {
        // Replace the value only; the key keeps its spelling and the line its ending.
        QByteArray& zeile = z.zeilen[i];
        const bool cr = zeile.endsWith('\r');
        const QString zeilentext = ZeilenText(zeile);
        const QString name = zeilentext.left(zeilentext.indexOf(QLatin1Char('='))).trimmed();
        zeile = Codepage::AlsAnsi(name + QLatin1Char('=') + wert);
        if (cr)
            zeile += '\r';
    } else {
        // After the section's last entry, so that a blank line before the next section stays.
        qsizetype pos = b->ende;
        while (pos > b->anfang && ZeilenText(z.zeilen[pos - 1]).trimmed().isEmpty())
            --pos;
        z.Einfügen(pos, schlüssel + QLatin1Char('=') + wert);
    }
}

} // namespace

QString Inifile::StringValue(const QString& abschnitt, const QString& schlüssel) const
{
    return WertLesen(m_pfad, abschnitt, schlüssel).value_or(QString());
}

void Inifile::StringValue(const QString& abschnitt, const QString& schlüssel, const QString& text)
{
    Schreiben({{abschnitt, schlüssel, text}});
}

void Inifile::Schreiben(const QList<Inieintrag>& einträge)
{
    auto gelesen = Zeilen::Lesen(m_pfad);
    if (!gelesen)
        return;
    for (const Inieintrag& e : einträge)
        WertSetzen(*gelesen, e.abschnitt, e.schlüssel, e.wert);
    gelesen->Schreiben(m_pfad);
}

qint32 Inifile::LongValue(const QString& abschnitt, const QString& schlüssel) const
{
    return AlsLong(FührendeZahl(StringValue(abschnitt, schlüssel)));
}

QList<Iniabschnitt> Inifile::Abschnitte(const QStringList& namen) const
{
    const Zeilen z = Zeilen::Lesen(m_pfad).value_or(Zeilen());
    QList<Iniabschnitt> abschnitte;
    abschnitte.reserve(namen.size());
    for (const QString& name : namen) {
        Iniabschnitt& abschnitt = abschnitte.emplace_back();
        const auto b = AbschnittSuchen(z, name);
        if (!b)
            continue;
        for (qsizetype i = b->anfang; i < b->ende; ++i) {
            const QString text = ZeilenText(z.zeilen[i]);
            const qsizetype gleich = text.indexOf(QLatin1Char('='));
            if (gleich >= 0)
                abschnitt.m_einträge.append({text.left(gleich).trimmed(), Zeilenwert(text)});
        }
    }
    return abschnitte;
}

QString Iniabschnitt::StringValue(const QString& schlüssel) const
{
    for (const auto& [name, wert] : m_einträge)
        if (GleicherName(name, schlüssel))
            return wert;
    return {};
}

qint32 Iniabschnitt::LongValue(const QString& schlüssel) const
{
    return AlsLong(FührendeZahl(StringValue(schlüssel)));
}

void Inifile::LongValue(const QString& abschnitt, const QString& schlüssel, qint32 wert)
{
    StringValue(abschnitt, schlüssel, QString::number(wert));
}

void Inifile::ClearSection(const QString& abschnitt)
{
    auto gelesen = Zeilen::Lesen(m_pfad);
    if (!gelesen)
        return;
    Zeilen& z = *gelesen;
    bool geändert = false;
    while (const auto b = AbschnittSuchen(z, abschnitt)) {
        z.zeilen.remove(b->kopf, b->ende - b->kopf);
        geändert = true;
    }
    z.endetMitUmbruch = z.endetMitUmbruch && !z.zeilen.isEmpty();
    if (geändert)
        z.Schreiben(m_pfad);
}
