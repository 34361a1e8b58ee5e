/*
 * Sets up a program folder for start-up tests, puts recording hooks into Startaufruf and takes
 * FRMMAIN through one or more starts. SetUp prepares folder and hooks before it makes the window,
 * Starten runs the start, and Neustart leads to the next one in the same folder.
 */
#include "Starttestumgebung.h"

#include "Datenbank.h"
#include "HttpTestserver.h"
#include "Installation.h"
#include "Startaufrufe.h"
#include "Startsperre.h"

void Starttestumgebung::SetUp()
{
    Testumgebung::SetUp();
    Installation::DatenbankAnlegen(Datenbankdatei());
    ini.File(Datei(QStringLiteral("Brevolux.ini")));
    ini.LongValue(QStringLiteral("Brevolux"), QStringLiteral("UpdAO2021"), 1);
    ini.StringValue(QStringLiteral("Brevolux"), QStringLiteral("UpdateServer"),
                    QStringLiteral("http://127.0.0.1:%1/").arg(HttpTestserver::FreierPort()));

    // Logged before BeimKonvertieren runs, so if that throws, the call is still on record and the
    // real upgrade is skipped. The repair hook keeps the same order.
    Startaufruf.DatenbankKonvertieren = [this] {
        protokoll().append(QStringLiteral("DatenbankKonvertieren"));
        if (BeimKonvertieren)
            BeimKonvertieren();
        DatenbankKonvertieren(OffeneDatenbank());
    };
    Startaufruf.mnuReparieren_Click = [this] {
        protokoll().append(QStringLiteral("mnuReparieren_Click"));
        if (BeimReparieren)
            BeimReparieren();
        StartReparatur();
    };
    Startaufruf.frmRV = [this] { protokoll().append(QStringLiteral("frmRV")); };
    Startaufruf.frmKommunikation = [this] {
        protokoll().append(QStringLiteral("frmKommunikation"));
    };
    Startaufruf.MDBExport = [this] {
        protokoll().append(QStringLiteral("MDBExport"));
        return false;
    };
    Startaufruf.mnuVorte_Click = [this] {
        protokoll().append(QStringLiteral("mnuVorte_Click"));
        return false;
    };
    hauptfenster = std::make_unique<FRMMAIN>();
}

void Starttestumgebung::TearDown()
{
    hauptfenster.reset();
    Datenbank.reset();
    Startsperre::Freigeben();
    // The hooks capture this fixture, so they are dropped before it is destroyed.
    Startaufruf = Startaufrufe{};
    Testumgebung::TearDown();
}

bool Starttestumgebung::Starten()
{
    return hauptfenster->Form_Load();
}

void Starttestumgebung::IntroErwarten()
{
    führer.Erwarten(QStringLiteral("frmintro"), [](QWidget*) {});
}

void Starttestumgebung::Neustart()
{
    // The close has to come first, because the assignment builds the new window before it destroys
    // the old one.
    hauptfenster->close();
    hauptfenster = std::make_unique<FRMMAIN>();
}

bool Starttestumgebung::WiederStarten()
{
    Neustart();
    // Cleared after the shutdown, so nothing it showed or recorded counts towards the new start.
    dialoge->meldungen.clear();
    m_protokoll.clear();
    IntroErwarten();
    return Starten();
}

QString Starttestumgebung::Datenbankdatei() const
{
    return Datei(QStringLiteral("Stamm.mdb"));
}

QVariant Starttestumgebung::Abfragen(const QString& sql) const
{
    return Datenbankverbindung(Datenbankdatei()).Einzelwert(sql);
}

void Starttestumgebung::Ausführen(const QString& sql) const
{
    Datenbankverbindung(Datenbankdatei()).Ausführen(sql);
}

qint64 TabellenseiteVerdrehen(const QString& datei, const QString& tabelle)
{
    qint64 seite = 0;
    qint64 größe = 0;
    {
        // The block ends this connection before the file is rewritten as raw bytes.
        Datenbankverbindung db(datei);
        seite = db.Einzelwert("SELECT rootpage FROM sqlite_master WHERE name=?", {tabelle})
                    .toLongLong();
        größe = db.Einzelwert("PRAGMA page_size").toLongLong();
    }
    QByteArray inhalt = Dateiinhalt(datei);
    // Pages count from 1: page 5 of 4096 bytes gives bytes 16384 to 16443. XOR with a nonzero
    // value changes each of them.
    for (qint64 i = (seite - 1) * größe; i < (seite - 1) * größe + 60; ++i)
        inhalt[i] = static_cast<char>(inhalt[i] ^ 0x5a);
    DateiSchreiben(datei, inhalt);
    return seite;
}
