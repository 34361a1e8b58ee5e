#include "Fremdtabelle.h"

#include "Datenbankverbindung.h"
#include "Fehler.h"
#include "Feldwerte.h"

#include <QFile>
#include <QFileInfo>
#include <memory>
#include <optional>

// mdbtools.h includes glib inside its extern "C" block, where glib's C++ parts do not compile.
#include <glib.h>
#include <mdbtools.h>

namespace {

// What a reader found: the field names and the rows' values in field order.
struct Gelesen
{
    QStringList felder;
    std::vector<QVariantList> zeilen;
};

// The number's standard text with what it concerns (a path, a name) in parentheses.
Fehler fehlerBei(long nummer, const QString& betroffen)
{
    return Fehler(nummer, QStringLiteral("%1 (%2)").arg(Fehlertext(nummer), betroffen));
}

Fehler beschädigt(const QString& pfad)
{
    return fehlerBei(Fehlernummer::KeineDatenbank, pfad);
}

struct MdbSchließen
{
    void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
};
struct TabelleFreigeben
{
    void operator()(MdbTableDef* tabelle) const { mdb_free_tabledef(tabelle); }
};
struct TextFreigeben
{
    void operator()(char* text) const { g_free(text); }
};

// A text that libmdb converted (texts arrive as UTF-8).
QString mdbText(char* text)
{
    const std::unique_ptr<char, TextFreigeben> frei(text);
    return text ? QString::fromUtf8(text) : QString();
}

MdbColumn* spalte(MdbTableDef* tabelle, unsigned int i)
{
    return static_cast<MdbColumn*>(g_ptr_array_index(tabelle->columns, i));
}

// Null flags of the row just fetched: libmdb gives a Null text and an empty one the same
// length 0, so the row is taken apart once more for its null mask.
std::vector<bool> nullmaske(MdbTableDef* tabelle)
{
    MdbHandle* mdb = tabelle->entry->mdb;
    std::vector<bool> null(tabelle->num_cols, false);
    int anfang = 0;
    size_t länge = 0;
    if (tabelle->cur_row == 0 || mdb_find_row(mdb, tabelle->cur_row - 1, &anfang, &länge) != 0)
        return null;
    std::vector<MdbField> felder(tabelle->num_cols);
    const int anzahl = mdb_crack_row(tabelle, anfang & 0x1fff, länge, felder.data());
    for (int i = 0; i < anzahl; ++i)
        if (felder[i].colnum >= 0 && static_cast<unsigned>(felder[i].colnum) < null.size())
            null[felder[i].colnum] = felder[i].is_null;
    return null;
}

bool istText(const MdbColumn* s)
{
    return s->col_type == MDB_TEXT || s->col_type == MDB_MEMO;
}

// The value of a column of the row just fetched; `null` tells a Null text from an empty one.
QVariant jetWert(MdbHandle* mdb, MdbColumn* s, bool null)
{
    // A Boolean keeps its value in the null mask: a set bit is True.
    if (s->col_type == MDB_BOOL)
        return s->cur_value_len == 0;
    if (s->cur_value_len == 0)
        return istText(s) && !null ? QVariant(QString(QLatin1String(""))) : QVariant();
    const int anfang = s->cur_value_start;
    switch (s->col_type) {
    case MDB_BYTE:
        return int(mdb_get_byte(mdb->pg_buf, anfang));
    case MDB_INT:
        return int(static_cast<qint16>(mdb_get_int16(mdb->pg_buf, anfang)));
    case MDB_LONGINT:
        return int(static_cast<qint32>(mdb_get_int32(mdb->pg_buf, anfang)));
    case MDB_FLOAT:
        return double(mdb_get_single(mdb->pg_buf, anfang));
    case MDB_DOUBLE:
        return mdb_get_double(mdb->pg_buf, anfang);
    case MDB_DATETIME:
        // The date format set when the file was opened is the stored form of our own layer.
        return Feldwerte::DatumAusText(
            mdbText(mdb_col_to_string(mdb, mdb->pg_buf, anfang, s->col_type, s->cur_value_len)));
    case MDB_NUMERIC:
        return mdbText(mdb_numeric_to_string(mdb, anfang, s->col_scale, s->col_prec)).toDouble();
    case MDB_MONEY:
        return mdbText(mdb_money_to_string(mdb, anfang)).toDouble();
    default:
        return mdbText(mdb_col_to_string(mdb, mdb->pg_buf, anfang, s->col_type, s->cur_value_len));
    }
}

// The user table of that name, without regard to case.
MdbCatalogEntry* tabelleSuchen(MdbHandle* mdb, const QString& name)
{
    for (unsigned int i = 0; i < mdb->catalog->len; ++i) {
        auto* eintrag = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (eintrag->object_type == MDB_TABLE && mdb_is_user_table(eintrag) &&
            QString::compare(QString::fromUtf8(eintrag->object_name), name, Qt::CaseInsensitive) ==
                0)
            return eintrag;
    }
    return nullptr;
}

Gelesen jetLesen(const QString& pfad, const QString& name)
{
    const std::unique_ptr<MdbHandle, MdbSchließen> mdb(
        mdb_open(QFile::encodeName(pfad).constData(), MDB_NOFLAGS));
    // libmdb reads past the end of a cut file without noticing: a file is whole pages.
    if (!mdb || QFileInfo(pfad).size() % mdb->fmt->pg_size != 0)
        throw beschädigt(pfad);
    mdb_set_date_fmt(mdb.get(), "%Y-%m-%d %H:%M:%S");
    if (!mdb_read_catalog(mdb.get(), MDB_TABLE))
        throw beschädigt(pfad);
    MdbCatalogEntry* eintrag = tabelleSuchen(mdb.get(), name);
    if (!eintrag)
        throw fehlerBei(Fehlernummer::TabelleNichtGefunden, name);
    const std::unique_ptr<MdbTableDef, TabelleFreigeben> tabelle(mdb_read_table(eintrag));
    if (!tabelle || !mdb_read_columns(tabelle.get()))
        throw beschädigt(pfad);

    Gelesen gelesen;
    for (unsigned int i = 0; i < tabelle->num_cols; ++i)
        gelesen.felder.append(QString::fromUtf8(spalte(tabelle.get(), i)->name));
    mdb_rewind_table(tabelle.get());
    while (mdb_fetch_row(tabelle.get())) {
        std::optional<std::vector<bool>> null; // only rows with an empty text need it
        QVariantList werte;
        werte.reserve(tabelle->num_cols);
        for (unsigned int i = 0; i < tabelle->num_cols; ++i) {
            MdbColumn* s = spalte(tabelle.get(), i);
            if (istText(s) && s->cur_value_len == 0 && !null)
                null = nullmaske(tabelle.get());
            werte.append(jetWert(mdb.get(), s, null && (*null)[i]));
        }
        gelesen.zeilen.push_back(std::move(werte));
    }
    // A page missing inside the file ends the rows early without an error: the table's own
    // count tells.
    if (gelesen.zeilen.size() != tabelle->num_rows)
        throw beschädigt(pfad);
    return gelesen;
}

Gelesen sqliteLesen(const QString& pfad, const QString& name)
{
    Datenbankverbindung db(pfad);
    const QString tabelle = db.Tabellenname(name);
    auto zeilen = db.Abfrage(QStringLiteral("SELECT * FROM \"%1\"").arg(tabelle));
    Gelesen gelesen;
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
    if (!QFileInfo(pfad).isFile() || !datei.open(QIODevice::ReadOnly))
        throw fehlerBei(Fehlernummer::DateiNichtGefunden, pfad);
    return datei.read(32);
}

} // namespace

Datenbankformat DatenbankformatErkennen(const QByteArray& anfang)
{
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
    Gelesen gelesen;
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
    return m_tabelle.Wert(m_zeile, m_tabelle.Feldposition(feldname));
}
