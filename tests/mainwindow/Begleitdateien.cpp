/*
 * Builds the databases, logs and companion files that the start-up tests need, and the fixture
 * that lays them beside "Stamm.mdb". SetUp fills two databases, of 60 and 250 fanciers;
 * danebenlegen carries what a killed run left beside the larger one over to the database under
 * test. Verweisen fills m_sqlite, and Sqlitedatei, danebenlegen, Ordnerstand and Fremdmeldung
 * follow it to the link's target, so a test calls it before them. Helpers that open a database
 * close it before they return or touch its bytes.
 */
#include "Begleitdateien.h"

#include "Datenbank.h"
#include "Datenbankdatei.h"
#include "Datenbankhilfen.h"
#include "Installation.h"
#include "Programmordner.h"
#include "Stammdateien.h"
#include "Startaufrufe.h"
#include "Startlauf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

const QString Fehlerhaft =
    QStringLiteral("Mit ihm war die Datenbank fehlerhaft, ohne es ist sie in Ordnung.");
const QString NichtDesProgramms = QStringLiteral(
    "Mit ihm fehlten der Datenbank die Tabellen des Programms, ohne es ist sie in Ordnung.");
const QString AndererKennzeichen =
    QStringLiteral("Nach seinem Kennzeichen wurde es nicht mit dieser Datenbank geschrieben; die "
                   "Datenbank selbst ist in Ordnung.");

void VereinigungFüllen(const QString& datei, int züchter)
{
    Datenbankverbindung db(datei);
    Transaktion transaktion(db);
    db.Ausführen("INSERT INTO RV (KVNr,RVNr,Name) VALUES (1,2,'RV Rhein')");
    db.Ausführen("INSERT INTO Vereine (VNr,Name) VALUES (100,'Fremde')");
    db.Ausführen("INSERT INTO Vereine (VNr,Name) VALUES (1,'Eins')");
    for (int z = 1; z <= züchter; ++z) {
        db.Ausführen("INSERT INTO Züchter (KV,RV,VNr,ZNr,Name) VALUES (1,2,1,?,?)",
                     {z, QStringLiteral("Züchter %1").arg(z)});
        const qint64 id = db.LetzteEingefügteID();
        // LfdNr is z * 100 + t: fancier 3 gets 301 to 310. Ten pigeons stay below the step of 100,
        // so no number comes twice in one database.
        for (int t = 1; t <= 10; ++t)
            db.Ausführen("INSERT INTO Tauben (ZüchterID,Land,Jahrgang,Verband,LfdNr) "
                         "VALUES (?,'DV',24,601,?)",
                         {id, z * 100 + t});
    }
    transaktion.Bestätigen();
}

void Markieren(const QString& datei)
{
    Datenbankverbindung(datei).VorausprotokollFühren();
}

Laufmarken Marken(const QString& datei)
{
    return Datenbankverbindung(datei).Marken();
}

void FremdeDatenbankAnlegen(const QString& datei, int zeilen)
{
    auto db = Datenbankverbindung::Anlegen(datei);
    Transaktion transaktion(*db);
    db->Ausführen("CREATE TABLE Messwerte (ID INTEGER PRIMARY KEY, Wert TEXT)");
    for (int i = 1; i <= zeilen; ++i)
        db->Ausführen("INSERT INTO Messwerte (Wert) VALUES (?)",
                      {QStringLiteral("Messwert %1 ").arg(i).leftJustified(60, QLatin1Char('.'))});
    transaktion.Bestätigen();
}

// The page size stands big-endian at byte 8; with 4096 the frames begin at 32, 4152, 8272. Bytes 4
// to 7 of a frame header hold the database size after a commit and are 0 in other frames. A frame
// cut off at the end is left out. Salts are not compared, so frames left from an earlier use of
// the log are listed too. The log must hold its header.
QList<Rahmen> RahmenLesen(const QByteArray& log)
{
    const qsizetype seite = qFromBigEndian<quint32>(log.constData() + 8);
    QList<Rahmen> rahmen;
    for (qsizetype stelle = 32; stelle + 24 + seite <= log.size(); stelle += 24 + seite)
        rahmen.append({stelle, qFromBigEndian<quint32>(log.constData() + stelle + 4) != 0});
    return rahmen;
}

// A transaction begins right after a closing frame, so the walk looks at the frame before. With
// closing marks 0,1,0,0,1, n = 1 gives index 2 and n = 2 gives 0, the start of the first
// transaction. A larger n gives 0 as well, and frames behind the last closing one count as a
// transaction.
qsizetype VonHinten(const QList<Rahmen>& rahmen, int n)
{
    for (qsizetype i = rahmen.size() - 1; i > 0; --i)
        if (rahmen[i - 1].abschluss && --n == 0)
            return i;
    return 0;
}

void RahmenVerändern(QByteArray& log, int n)
{
    const QList<Rahmen> rahmen = RahmenLesen(log);
    // Skips the frame header and goes 100 bytes into the page. The frame's checksum no longer fits
    // then, and SQLite reads a log only up to the first such frame. The log needs at least one
    // frame.
    const qsizetype stelle = rahmen[VonHinten(rahmen, n)].stelle + 24 + 100;
    log[stelle] = static_cast<char>(log[stelle] ^ 0x01);
}

void RingzeichenÄndern(const QString& datei, const QString& objekt)
{
    qint64 seite = 0;
    qint64 größe = 0;
    {
        Datenbankverbindung db(datei);
        seite = db.Einzelwert("SELECT pageno FROM dbstat WHERE name=? AND pagetype='leaf' "
                              "ORDER BY pageno LIMIT 1",
                              {objekt})
                    .toLongLong();
        größe = db.Einzelwert("PRAGMA page_size").toLongLong();
    }
    // Without this check page 0 would give a negative start, which indexOf counts from the end of
    // the file.
    ASSERT_GT(seite, 0);
    QByteArray inhalt = Dateiinhalt(datei);
    // Pages count from 1: with 4096 bytes, page 5 covers 16384 to 20479, and a hit behind it would
    // belong to another page.
    const qint64 stelle = inhalt.indexOf("DV", (seite - 1) * größe);
    ASSERT_TRUE(stelle >= 0 && stelle < seite * größe);
    inhalt[stelle + 1] = 'W';
    DateiSchreiben(datei, inhalt);
}

int Merkdialoge::MsgBox(const QString& text, int stil, const QString& titel)
{
    beiMeldung.append(Dateiinhalt(m_datei));
    return SkriptDialogdienst::MsgBox(text, stil, titel);
}

QRegularExpression Beschädigt(const QString& schaden)
{
    // `schaden` goes in unescaped as a pattern, the fixed text escaped because of its full stops
    // and question mark; anchored, nothing may stand before or after.
    return QRegularExpression(QRegularExpression::anchoredPattern(
        QRegularExpression::escape("Die Datenbank ist wahrscheinlich beschädigt.\n") + schaden +
        QRegularExpression::escape(
            "\nWollen Sie die Daten der letzten Datensicherung zurückholen?")));
}

QString Seitenmuster(const QString& datei, qint64 seite)
{
    // With 7 for `seite` it matches "sind 3 von 120 Seiten zerstört (Seite 5, 7 und 9).", while 17
    // is not taken for 7, as a blank must stand before the number.
    return QRegularExpression::escape(
               QStringLiteral("In der Datenbank \"%1\" ").arg(QDir::toNativeSeparators(datei))) +
           QStringLiteral("(ist eine|sind \\d+) von \\d+ Seiten zerstört \\(Seite ([\\d, "
                          "und]* )?%1( [\\d, und]*)?\\)\\.")
               .arg(seite);
}

void Begleitdateien::SetUp()
{
    Starttestumgebung::SetUp();
    merk = std::make_shared<Merkdialoge>(Datenbankdatei());
    dialoge = merk;
    DialogdienstSetzen(dialoge);
    VereinigungFüllen(Datenbankdatei(), 60);
    ini.StringValue("Reise", "Richtung", "S");
    ASSERT_TRUE(QDir().mkpath(Datei("Anderer")));
    Installation::DatenbankAnlegen(anderer());
    VereinigungFüllen(anderer(), 250);
}

void VieleZeilenAbgebrochen(const QString& datei, Abbruchweise weise)
{
    AbgebrochenSchreiben(
        datei, weise,
        {"UPDATE Züchter SET Name=Name || ' geändert'", "DELETE FROM Tauben WHERE LfdNr % 3 = 0"});
}

void Begleitdateien::MitSicherungWeiterstarten()
{
    Startaufruf.MDBExport = [this] {
        protokoll().append("MDBExport");
        QFile::remove(Datenbankdatei());
        Installation::DatenbankAnlegen(Datenbankdatei());
        VereinigungFüllen(Datenbankdatei(), 7);
        return true;
    };
    dialoge->Antworten({vbYes});
    IntroErwarten();

    ASSERT_TRUE(Starten());

    EXPECT_EQ(protokoll(), QStringList({"MDBExport", "DatenbankKonvertieren"}));
    ASSERT_TRUE(Datenbank);
    // 7 differs from the 60 of SetUp, so the count shows that the restored database is open.
    EXPECT_EQ(Anzahl(*Datenbank, "Züchter"), 7);
}

void Begleitdateien::Verweisen(Verweis verweis)
{
    ASSERT_TRUE(m_verwiesen.isValid());
    m_sqlite = Verlinken(Datenbankdatei(), m_verwiesen.path(), verweis);
}

QString Begleitdateien::Sqlitedatei() const
{
    return m_sqlite.datei.isEmpty() ? Datenbankdatei() : m_sqlite.datei;
}

QMap<QString, QByteArray> Begleitdateien::danebenlegen(const QStringList& endungen,
                                                       const QString& quelle)
{
    QMap<QString, QByteArray> inhalt;
    for (const QString& endung : endungen) {
        inhalt[endung] = Dateiinhalt((quelle.isEmpty() ? anderer() : quelle) + endung);
        EXPECT_FALSE(inhalt[endung].isEmpty()) << endung.toStdString();
        DateiSchreiben(Sqlitedatei() + endung, inhalt[endung]);
    }
    return inhalt;
}

void Begleitdateien::NurDieDatenbank(const QByteArray& datei)
{
    // Only the program folder is cleared, not the folder a link leads to; the list is taken before
    // the first removal.
    for (const QString& name : ordnerinhalt()) {
        if (name.startsWith("Stamm.mdb")) {
            ASSERT_TRUE(QFile::remove(Datei(name)));
        }
    }
    DateiSchreiben(Datenbankdatei(), datei);
}

bool Begleitdateien::mitBegleiternBeschädigt()
{
    const QString probe = Datei("Probe.mdb");
    Datenbankdatei::Kopieren(Datenbankdatei(), probe);
    // Checked on a copy, since opening a database can replay or roll back what lies beside it. The
    // copy goes away again so that ordnerinhalt does not list it.
    const bool beschädigt = !Datenbankdatei::Intakt(probe);
    for (const QString& datei : Stammdateien::Begleitdateien(probe) + QStringList{probe})
        QFile::remove(datei);
    return beschädigt;
}

QStringList Begleitdateien::ordnerinhalt() const
{
    QStringList namen = QDir(Programmordner::Pfad()).entryList(QDir::Files, QDir::Name);
    namen.removeIf([](const QString& name) { return name.endsWith(".lock"); });
    return namen;
}

QStringList Begleitdateien::sqliteordnerinhalt() const
{
    QStringList namen =
        QDir(QFileInfo(Sqlitedatei()).absolutePath()).entryList(QDir::Files, QDir::Name);
    namen.removeIf([](const QString& name) { return name.endsWith(".lock"); });
    return namen;
}

QMap<QString, QByteArray> Begleitdateien::Ordnerstand() const
{
    QMap<QString, QByteArray> stand = ::Ordnerstand(Programmordner::Pfad());
    if (m_sqlite.datei.isEmpty())
        return stand;
    const QString dort = QFileInfo(m_sqlite.datei).absolutePath();
    const QMap<QString, QByteArray> verwiesen = ::Ordnerstand(dort);
    for (auto it = verwiesen.begin(); it != verwiesen.end(); ++it)
        stand[QDir(dort).filePath(it.key())] = it.value();
    return stand;
}

QString Begleitdateien::Fremdmeldung(const QString& was, const QString& grund,
                                     const QStringList& fremd) const
{
    // One arg call fills the four places in a single pass, so a "%1" in a path or reason stays as
    // it is.
    return QStringLiteral("Neben der Datenbank \"%1\" lag %2, das nicht zu ihr gehört: %3\nDas "
                          "Programm hat es nicht übernommen und die Datenbank so gelassen, wie "
                          "sie war. Nach dieser Meldung liegt es als %4 im selben Ordner.")
        .arg(QDir::toNativeSeparators(Sqlitedatei()), was, grund, fremd.join(" und "));
}
