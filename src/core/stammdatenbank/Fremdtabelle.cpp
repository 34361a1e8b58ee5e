/*
 * Loads one table of a Jet or SQLite file into memory and then answers lookups from that copy
 * alone. The constructor reads the file's first bytes, lets DatenbankformatErkennen pick the
 * reader, and keeps the field names, the rows and an index from case-folded name to position. Both
 * readers yield one value per field in each row, so a position from Feldposition fits every row.
 */
#include "Fremdtabelle.h"

#include "Datenbankverbindung.h"
#include "Fehler.h"
#include "Jetdatei.h"

#include <QFile>
#include <QFileInfo>
#include <optional>

namespace {

// The number's standard text with what it concerns (a path, a name) in parentheses.
Fehler fehlerBei(long nummer, const QString& betroffen)
{
    // Both arguments go into one arg call, so a "%1" inside a path or name stays as it is.
    return Fehler(nummer, QStringLiteral("%1 (%2)").arg(Fehlertext(nummer), betroffen));
}

Fehler beschädigt(const QString& pfad)
{
    return fehlerBei(Fehlernummer::KeineDatenbank, pfad);
}

Tabelleninhalt jetLesen(const QString& pfad, const QString& name)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        throw fehlerBei(Fehlernummer::DateiNichtGefunden, pfad);
    std::optional<Tabelleninhalt> gelesen;
    // The reader's own error does not know the path, so it is replaced by one that does. A missing
    // table is no exception but nullopt, tested after the try so that it keeps its own number.
    try {
        gelesen = JettabelleLesen(datei.readAll(), name);
    } catch (const Fehler&) {
        throw beschädigt(pfad);
    }
    if (!gelesen)
        throw fehlerBei(Fehlernummer::TabelleNichtGefunden, name);
    return std::move(*gelesen);
}

Tabelleninhalt sqliteLesen(const QString& pfad, const QString& name)
{
    Datenbankverbindung db(pfad);
    const QString tabelle = db.Tabellenname(name);
    auto zeilen = db.Abfrage(QStringLiteral("SELECT * FROM \"%1\"").arg(tabelle));
    Tabelleninhalt gelesen;
    // Taken before the loop, so the names do not depend on there being a row.
    gelesen.felder = zeilen.Feldnamen();
    for (; !zeilen.Ende(); zeilen.ZumNächsten()) {
        QVariantList werte;
        werte.reserve(gelesen.felder.size());
        for (int i = 0; i < gelesen.felder.size(); ++i)
            werte.append(zeilen.Wert(i));
        gelesen.zeilen.push_back(std::move(werte));
    }
    return gelesen;
}

QByteArray dateianfang(const QString& pfad)
{
    QFile datei(pfad);
    // Something that exists but is no regular file, such as a folder, also counts as not found.
    if (!QFileInfo(pfad).isFile() || !datei.open(QIODevice::ReadOnly))
        throw fehlerBei(Fehlernummer::DateiNichtGefunden, pfad);
    // The longest signature tested takes 20 bytes, 4 and then 16; a shorter file just matches
    // none.
    return datei.read(32);
}

} // namespace

Datenbankformat DatenbankformatErkennen(const QByteArray& anfang)
{
    // The literal's explicit zero byte is part of the comparison, 16 bytes in all.
    if (anfang.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return Datenbankformat::Sqlite;
    const QByteArray jetKopf = QByteArrayLiteral("\x00\x01\x00\x00");
    if (anfang.startsWith(jetKopf) &&
        (anfang.mid(4).startsWith(QByteArrayLiteral("Standard Jet DB\0")) ||
         anfang.mid(4).startsWith(QByteArrayLiteral("Standard ACE DB\0"))))
        return Datenbankformat::Jet;
    return Datenbankformat::Unbekannt;
}

Fremdtabelle::Fremdtabelle(const QString& pfad, const QString& name)
{
    Tabelleninhalt gelesen;
    switch (DatenbankformatErkennen(dateianfang(pfad))) {
    case Datenbankformat::Jet:
        gelesen = jetLesen(pfad, name);
        break;
    case Datenbankformat::Sqlite:
        gelesen = sqliteLesen(pfad, name);
        break;
    case Datenbankformat::Unbekannt:
        throw beschädigt(pfad);
    }
    m_feldnamen = gelesen.felder;
    m_zeilen = std::move(gelesen.zeilen);
    // Of two fields whose names differ only in case the first wins.
    for (int i = m_feldnamen.size() - 1; i >= 0; --i)
        m_spalte.insert(m_feldnamen[i].toCaseFolded(), i);
}

int Fremdtabelle::Feldposition(const QString& name) const
{
    const auto i = m_spalte.constFind(name.toCaseFolded());
    if (i == m_spalte.cend())
        throw fehlerBei(Fehlernummer::FeldNichtGefunden, name);
    return *i;
}

QVariant Fremdzeile::Wert(const QString& feldname) const
{
    // Looks the name up again at each call; loops over many rows can fetch the position once
    // instead.
    return m_tabelle.Wert(m_zeile, m_tabelle.Feldposition(feldname));
}
