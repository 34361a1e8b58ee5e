/*
 * Fills an SQLite database with repeatable rows and then damages it below the level of SQL, by
 * changing bytes of its file. A test writes the ballast, looks up the leaf pages of the table,
 * spoils one of them by page number and can compare what is still readable with the rows written.
 * The damage functions load the whole file, change it in memory and write it back, so the rows
 * must be committed before.
 */
#include "Zellschaden.h"

#include "Seitenschaden.h"
#include "Testumgebung.h"

#include <QRandomGenerator>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

qint64 Seitengröße(const QString& datei)
{
    // The connection is a temporary that ends with this statement, before the callers read and
    // rewrite the file.
    return Datenbankverbindung(datei).Einzelwert("PRAGMA page_size").toLongLong();
}

// The cell pointers of the leaf page, each changed by `ändern`.
template <typename Funktion> void ZeigerÄndern(const QString& datei, qint64 seite, Funktion ändern)
{
    // Page 1 starts with the 100-byte file header, so its page header is not at the page's start
    // as assumed below.
    ASSERT_GT(seite, 1);
    const qint64 größe = Seitengröße(datei);
    QByteArray inhalt = Dateiinhalt(datei);
    // SQLite counts pages from 1: with 4,096 bytes each, page 3 starts at offset 8,192.
    char* anfang = inhalt.data() + (seite - 1) * größe;
    ASSERT_EQ(anfang[0], '\x0d') << "no leaf page of a table";
    const int zellen = qFromBigEndian<quint16>(anfang + 3);
    for (int zelle = 0; zelle < zellen; ++zelle) {
        // The header of a leaf page takes 8 bytes and each pointer 2, so the pointer of cell 2 is
        // at byte 12 of the page.
        char* zeiger = anfang + 8 + 2 * zelle;
        qToBigEndian<quint16>(ändern(zelle, qFromBigEndian<quint16>(zeiger)), zeiger);
    }
    DateiSchreiben(datei, inhalt);
}

} // namespace

QMap<qint64, QByteArray> BallastAnlegen(Datenbankverbindung& db, int zeilen)
{
    QMap<qint64, QByteArray> geschrieben;
    Transaktion transaktion(db);
    db.Ausführen("CREATE TABLE Ballast (ID INTEGER PRIMARY KEY, Daten BLOB)");
    // The fixed seed makes every run write the same bytes.
    QRandomGenerator zufall(121);
    for (qint64 id = 1; id <= zeilen; ++id) {
        QByteArray daten(300, Qt::Uninitialized);
        for (char& byte : daten)
            byte = static_cast<char>(zufall.generate() & 0xff);
        db.Ausführen("INSERT INTO Ballast (ID, Daten) VALUES (?, ?)", {id, daten});
        geschrieben[id] = daten;
    }
    transaktion.Bestätigen();
    return geschrieben;
}

QMap<qint64, QByteArray> BallastLesen(Datenbankverbindung& db)
{
    QMap<qint64, QByteArray> zeilen;
    auto liste = db.Abfrage("SELECT ID, Daten FROM Ballast ORDER BY ID");
    for (; !liste.Ende(); liste.ZumNächsten())
        zeilen[liste.Wert(0).toLongLong()] = liste.Wert(1).toByteArray();
    return zeilen;
}

QList<Blatt> Blätter(const QString& datei, const QString& tabelle)
{
    QList<Blatt> blätter;
    Datenbankverbindung db(datei);
    // Inner and overflow pages are left out. The path spells the way down the tree, so its order
    // lists the leaves in key order.
    auto liste = db.Abfrage("SELECT pageno, ncell FROM dbstat WHERE name=? AND pagetype='leaf' "
                            "ORDER BY path",
                            {tabelle});
    for (; !liste.Ende(); liste.ZumNächsten())
        blätter.append({liste.Wert(0).toLongLong(), liste.Wert(1).toInt()});
    return blätter;
}

void ZellzeigerSetzen(const QString& datei, qint64 seite, int zelle, quint16 ziel)
{
    // The other pointers are written back unchanged; a cell number beyond the page's count changes
    // nothing.
    ZeigerÄndern(datei, seite,
                 [&](int nummer, quint16 alt) { return nummer == zelle ? ziel : alt; });
}

void ZellzeigerVerdrehen(const QString& datei, qint64 seite)
{
    // The mask changes every pointer, 0x0FA0 to 0x55FA for example, and a second call restores
    // them all.
    ZeigerÄndern(datei, seite, [](int, quint16 alt) { return quint16(alt ^ 0x5a5a); });
}

void BlattVerderben(const QString& datei, qint64 seite, Blattschaden schaden, quint32 zufall)
{
    QRandomGenerator würfel(zufall);
    // A wrong cell count leaves the pointers alone and is written further down; the other kinds
    // change each pointer of the page.
    if (schaden != Blattschaden::Zellzahl) {
        ZeigerÄndern(datei, seite, [&](int, quint16 alt) -> quint16 {
            switch (schaden) {
            case Blattschaden::UmEins:
                return alt + 1;
            case Blattschaden::UmDrei:
                return alt + 3;
            default:
                // Any 16-bit value can come up, inside the page or beyond it; the same `zufall`
                // repeats the same damage.
                return static_cast<quint16>(würfel.bounded(0x10000));
            }
        });
        return;
    }
    const qint64 größe = Seitengröße(datei);
    QByteArray inhalt = Dateiinhalt(datei);
    char* anfang = inhalt.data() + (seite - 1) * größe;
    ASSERT_EQ(anfang[0], '\x0d') << "no leaf page of a table";
    // Raises the count by 1 to 20, so a page of 13 cells claims 14 to 33 and the surplus pointers
    // are read from bytes that are none.
    qToBigEndian<quint16>(qFromBigEndian<quint16>(anfang + 3) + 1 + würfel.bounded(20), anfang + 3);
    DateiSchreiben(datei, inhalt);
}

void WurzelSetzen(const QString& datei, const QString& tabelle, qint64 seite)
{
    WurzelÄndern(datei, tabelle, seite);
}

void LandImSatzÄndern(QByteArray& datei, const QByteArray& kennung)
{
    // The first occurrence counts, so `kennung` must not appear earlier in the file. The distance
    // of 6 holds only while year, club and number take 1, 2 and 2 bytes, since SQLite stores an
    // integer in as few bytes as its value allows.
    const qsizetype ring = datei.indexOf(kennung);
    // The row's values before it: country, year, club (2 bytes), number (2 bytes).
    ASSERT_GT(ring, 6);
    ASSERT_EQ(datei.at(ring - 6), 'D');
    // One letter replaces another, so the lengths noted in the record's header stay right.
    datei[ring - 6] = 'E';
}
