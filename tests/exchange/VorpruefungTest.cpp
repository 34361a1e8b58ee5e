#include "Auflassortdatei.h"
#include "Austauschverband.h"
#include "Codepage.h"
#include "Datenbank.h"
#include "Datenbankabbild.h"
#include "Reiseplandatei.h"
#include "Stammdatendatei.h"
#include "Taubendatei.h"

#include <QStringEncoder>
#include <functional>

// The check of a whole file before an import asks or changes anything, over the imports that
// use it: a wrong or damaged file is refused with one message and the database unchanged.

namespace {

struct Import
{
    const char* name;
    std::function<bool(Datenbankverbindung&)> starten;
    QString bezeichnung; // "Auflaßortdatei"
    QString leer;        // the import's own message for an empty file
    QString satz;        // a good record of the file
    QByteArray richtig;  // that record in the file's code page
    QByteArray falsch;   // that record in the wrong code page
};

const QString Prüfen =
    QStringLiteral("Prüfen Sie evtl. mit einem Editor-Programm das Format dieser Datei. ");

QList<Import> importe()
{
    return {
        {"A", ImportA, "Auflaßortdatei",
         "Datei ist keine gültige Auflasortdatei oder sie ist leer!\n" + Prüfen,
         QStringLiteral("Mühlhausen          Thüringen             10283000 511234002345"),
         Codepage::AlsAnsi("Mühlhausen          Thüringen             10283000 511234002345"),
         Codepage::AlsOem("Mühlhausen          Thüringen             10283000 511234002345")},
        {"R", ImportR, "Reiseplandatei",
         "Datei ist keine gültige Reiseplandatei oder sie ist leer!\n" + Prüfen,
         QStringLiteral("2 Mühlhausen          150526060522 1028300051123400"),
         Codepage::AlsAnsi("2 Mühlhausen          150526060522 1028300051123400"),
         Codepage::AlsOem("2 Mühlhausen          150526060522 1028300051123400")},
        // The names of the S file are OEM: ANSI umlauts there are the wrong code page.
        {"S", ImportS, "RV-Stammdatendatei",
         "Datei ist keine gültige RV-Stamdatendatei oder sie ist einfach leer!\r\n" + Prüfen,
         QStringLiteral("401007Jörg Weiß           5101234507123456          1234567"),
         Codepage::AlsOem("401007Jörg Weiß           5101234507123456          1234567"),
         Codepage::AlsAnsi("401007Jörg Weiß           5101234507123456          1234567")},
        {"T", ImportT, "Tauben-Stammdatendatei",
         "Datei ist keine gültige RV-Stamdatendatei oder sie ist einfach leer!\r\n" + Prüfen,
         QStringLiteral("001007  2101230001wMüller"),
         Codepage::AlsAnsi("001007  2101230001wMüller"),
         Codepage::AlsOem("001007  2101230001wMüller")},
    };
}

struct Fall
{
    const char* name;
    std::function<QByteArray(const Import&)> inhalt;
    QString grund; // "" for the import's own empty-file message
};

const QString Utf = QStringLiteral("ist in UTF-8 oder UTF-16 gespeichert; Austauschdateien sind "
                                   "im Windows- oder DOS-Zeichensatz geschrieben.");

QList<Fall> fälle()
{
    return {
        {"binary", [](const Import&) { return QByteArray("PK\x03\x04\x00\x00\x08\x00", 8); },
         "ist keine Textdatei."},
        {"a control byte",
         [](const Import& i) { return i.richtig + "\r\n\x07" + i.richtig + "\r\n"; },
         "ist keine Textdatei."},
        {"utf-8", [](const Import& i) { return (i.satz + "\r\n").toUtf8(); }, Utf},
        {"utf-8 with a byte-order mark",
         [](const Import& i) { return "\xEF\xBB\xBF" + i.richtig + "\r\n"; }, Utf},
        {"utf-16",
         [](const Import& i) {
             QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
             return QByteArray(utf16(i.satz + "\r\n"));
         },
         Utf},
        {"the wrong code page", [](const Import& i) { return i.falsch + "\r\n"; },
         "ist im falschen Zeichensatz geschrieben."},
        {"cut in its last line",
         [](const Import& i) { return i.richtig + "\r\n" + i.richtig.left(15); },
         "ist unvollständig: die letzte Zeile ist abgeschnitten."},
        {"a flight-data file W",
         [](const Import&) {
             return QByteArray("*V3.1 W01203.D00\r\n"
                               "001203 Reims               030526073000000000000000001\r\n"
                               "101001Mueller            49151230040212300000000000001\r\n");
         },
         "ist keine %1."},
        {"an empty line only", [](const Import&) { return QByteArray("\r\n"); }, "ist keine %1."},
        {"empty", [](const Import&) { return QByteArray(); }, ""},
        {"only an end-of-file mark", [](const Import&) { return QByteArray("\x1A"); }, ""},
    };
}

class Vorpruefung : public Austauschverband
{
};

} // namespace

TEST_F(Vorpruefung, a_wrong_or_damaged_file_is_refused_before_anything_is_asked_or_changed)
{
    const QStringList vorher = ZeilenAbbild(*Datenbank);
    for (const Import& import : importe()) {
        for (const Fall& fall : fälle()) {
            SCOPED_TRACE(std::string(import.name) + ": " + fall.name);
            dialoge->meldungen.clear();
            Wählen(Datei(QStringLiteral("X01203.D00"), fall.inhalt(import)));

            EXPECT_FALSE(import.starten(*Datenbank));

            EXPECT_EQ(ZeilenAbbild(*Datenbank), vorher);
            ASSERT_EQ(dialoge->meldungen.size(), 1);
            EXPECT_EQ(dialoge->meldungen[0].text,
                      fall.grund.isEmpty()
                          ? import.leer
                          : QStringLiteral("Die Datei X01203.D00 ") +
                                QString(fall.grund).replace("%1", import.bezeichnung) +
                                QStringLiteral("\nDie Datenbank bleibt unverändert."));
            EXPECT_EQ(dialoge->meldungen[0].stil, vbExclamation);
        }
    }
    EXPECT_TRUE(hauptfenster.läufe.isEmpty());
}

TEST_F(Vorpruefung, a_good_file_passes_with_lf_or_cr_line_ends_and_a_final_end_of_file_mark)
{
    for (const QByteArray ende : {"\n", "\r"}) {
        Wählen(
            Datei(QStringLiteral("A01203.D00"),
                  Dateiinhalt(Testdaten("austausch/A01203.D00")).replace("\r\n", ende) + "\x1A"));
        EXPECT_TRUE(ImportA(*Datenbank));
    }
    EXPECT_FALSE(dialoge->texte().contains(QStringLiteral("Falsche Satzlänge!")));
}
