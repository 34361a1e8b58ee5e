#include "Flugdatenexport.h"

#include "Austauschdatei.h"
#include "Austauschlauf.h"
#include "Bedienzeichen.h"
#include "Dateioperationen.h"
#include "Datenbankverbindung.h"
#include "Fehler.h"
#include "Fehleranzeige.h"
#include "Fehlerfalle.h"
#include "Fortschritt.h"
#include "Globale.h"
#include "MsgBox.h"
#include "Programm.h"
#include "Stammdatendatei.h"
#include "Taubendatei.h"
#include "Taubenflugdaten.h"
#include "Texthelfer.h"
#include "Uebergabedatei.h"
#include "Wetterfeld.h"
#include "Zeitdienst.h"
#include "Zuechterflugdaten.h"
#include "frmMsg.h"
#include "frmfleiter.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStringList>

using namespace Übergabedatei;

namespace {

const QString Prozedur = QStringLiteral("ExportF");
constexpr qint64 Fremdverein = 100;

// Ends the export past every step's trap: a cancel, Yes to the trap's question, a pigeon count
// that disagrees. No std::exception, so that no step takes it for a failure.
struct Exportende
{
};

// Every race of the schedule (the races with a release site) lies in the current year.
bool ImAktuellenJahr(Datenbankverbindung& db)
{
    const int jahr = Zeitdienst::Heute().year();
    Datensatzgruppe flüge =
        db.Abfrage(QStringLiteral("SELECT Auflaß FROM Flüge, Orte WHERE Orte.ID = Flüge.OrtID"));
    for (; !flüge.Ende(); flüge.ZumNächsten()) {
        const QVariant auflaß = flüge.Wert("Auflaß");
        if (auflaß.isNull() || auflaß.toDateTime().date().year() != jahr)
            return false;
    }
    return true;
}

Flugdaten FlugLesen(const Datensatzgruppe& rs)
{
    return {rs.Wert("Nummer"), rs.Wert("Auflaß"), rs.Wert("Name"),
            rs.Wert("Breite"), rs.Wert("Länge"),  rs.Wert("Medaille")};
}

Züchterdaten ZüchterLesen(const Datensatzgruppe& rs, const QVariant& gesetzt)
{
    return {rs.Wert("VNr"),   rs.Wert("FremdVerein"), rs.Wert("ZNr"),
            gesetzt,          rs.Wert("Name"),        rs.Wert("Breite"),
            rs.Wert("Länge"), rs.Wert("Aktiv"),       rs.Wert("MGNummer")};
}

// The fields of a pigeon row in the order of Taubendaten, the stakes by their field names.
const QString& Taubenabfrage()
{
    static const QString sql = [] {
        QStringList felder{QStringLiteral("Land"),       QStringLiteral("Jahrgang"),
                           QStringLiteral("Verband"),    QStringLiteral("LfdNr"),
                           QStringLiteral("Geschlecht"), QStringLiteral("Uhrnummer"),
                           QStringLiteral("Ankunft"),    QStringLiteral("Benennungen"),
                           QStringLiteral("AktionSK"),   QStringLiteral("Sonderserie")};
        for (int spiel = 0; spiel < Taubenflugdaten::Spiele; ++spiel)
            for (size_t spalte = 0; spalte < Taubenflugdaten::Einsatzspalten.size(); ++spalte)
                felder << Taubenflugdaten::Einsatzfeld(spiel, spalte);
        felder << QStringLiteral("ERing");
        // Chosen by the present owner, in the order of country and running number. The owner's
        // pigeons lead the join: led by the race, every fancier's query would walk all pigeons
        // of the race.
        return QStringLiteral("SELECT ") + felder.join(u',') +
               QStringLiteral(" FROM Tauben CROSS JOIN Taubenflugdaten WHERE Tauben.ID = "
                              "TaubenID AND Tauben.ZüchterID=? AND Flugnummer=? ORDER BY Land, "
                              "LfdNr");
    }();
    return sql;
}

Taubendaten TaubeLesen(const Datensatzgruppe& rs)
{
    Taubendaten taube{rs.Wert(0), rs.Wert(1), rs.Wert(2), rs.Wert(3), rs.Wert(4), rs.Wert(5),
                      rs.Wert(6), rs.Wert(7), rs.Wert(8), rs.Wert(9), {},         {}};
    int feld = 10;
    for (auto& spiel : taube.einsätze)
        for (QVariant& einsatz : spiel)
            einsatz = rs.Wert(feld++);
    taube.eRing = rs.Wert(feld);
    return taube;
}

const QString& Geldabfrage()
{
    static const QString sql = [] {
        QStringList felder{QStringLiteral("SpielNr")};
        for (const char* name : Züchterflugdaten::Geldfeldnamen())
            felder << QString::fromLatin1(name);
        return QStringLiteral("SELECT ") + felder.join(u',') +
               QStringLiteral(" FROM Geldsätze WHERE ZüchterID=? AND Flugnummer=? ORDER BY "
                              "SpielNr");
    }();
    return sql;
}

Geldsatzdaten GeldLesen(const Datensatzgruppe& rs)
{
    Geldsatzdaten geld{rs.Wert(0), {}};
    for (size_t i = 0; i < geld.beträge.size(); ++i)
        geld.beträge[i] = rs.Wert(static_cast<int>(i) + 1);
    return geld;
}

// One run of the export, from the race manager on.
class Flugdatenexport
{
public:
    Flugdatenexport(Datenbankverbindung& db, quint8 flug, bool nurJungtauben)
        : m_db(db), m_flug(flug), m_nurJungtauben(nurJungtauben)
    {
    }

    void Ausführen();

private:
    // Runs one step. A failure asks whether to abort: Yes ends the export, No goes on after
    // the step. True when the step ran to its end.
    template <typename Arbeit> bool Schritt(Arbeit&& arbeit);
    // The busy pointer while the export writes; the default one for every window it shows.
    void Beschäftigt(bool ja);

    void Folgeflug();
    void Namensdaten();
    void Reiseplan();
    void Züchterpass();
    void DateiBeginnen(const Datensatzgruppe& züchter);
    void Züchterblock(const Datensatzgruppe& züchter);
    void Tauben(const Datensatzgruppe& züchter, const QByteArray& schlüssel);
    // The pigeons set differ from the pigeon rows: every file of the run goes.
    [[noreturn]] void Zählfehler(const Datensatzgruppe& züchter);
    void Abschluss();
    void Mitteilung();
    void Stammdaten();

    // One line into the open file; nothing when its file could not be opened.
    void Schreiben(const QByteArray& zeile);
    void Öffnen(const QString& pfad, Schreibart art);
    void Schließen();

    Datenbankverbindung& m_db;
    const quint8 m_flug;
    const bool m_nurJungtauben;
    QString m_flugleiter;
    QByteArray m_folgeflugsatz;
    QByteArray m_reiseplan;
    QDate m_auflaß;
    QVariant m_vid;
    QString m_gruppe;
    // Every W file of the run in the order made, and the last one of an own club.
    QStringList m_dateien;
    QString m_eigene;
    std::optional<Blockdatei> m_datei;
    std::optional<Fortschritt> m_fortschritt;
    std::optional<Sanduhr> m_sanduhr;
};

template <typename Arbeit> bool Flugdatenexport::Schritt(Arbeit&& arbeit)
{
    try {
        arbeit();
        return true;
    } catch (const std::exception& fehler) {
        const bool beschäftigt = m_sanduhr.has_value();
        Beschäftigt(false);
        if (MsgBox(Fehlertext(fehler, Prozedur) + QStringLiteral("\nWollen Sie den Vorgang "
                                                                 "abbrechen?"),
                   vbYesNo | vbExclamation | vbDefaultButton2) == vbYes)
            throw Exportende{};
        Beschäftigt(beschäftigt);
        return false;
    }
}

void Flugdatenexport::Beschäftigt(bool ja)
{
    if (!ja)
        m_sanduhr.reset();
    else if (!m_sanduhr)
        m_sanduhr.emplace();
}

void Flugdatenexport::Ausführen()
{
    const std::optional<QString> flugleiter = FlugleiterWählen();
    if (!flugleiter)
        return;
    m_flugleiter = *flugleiter;
    Schritt([this] { Folgeflug(); });
    Schritt([this] { Namensdaten(); });
    if (m_flug == 1)
        Schritt([this] { Reiseplan(); });
    Schritt([this] { Züchterpass(); });
    Abschluss();
    Mitteilung();
    Stammdaten();
}

void Flugdatenexport::Folgeflug()
{
    // The race numbered one higher, not the next by date; one without a site is none.
    Datensatzgruppe folge = m_db.Abfrage(
        QStringLiteral("SELECT Nummer, Auflaß, Name, Breite, Länge, Medaille FROM Flüge, Orte "
                       "WHERE Nummer = ? AND Orte.ID = Flüge.OrtID"),
        {m_flug + 1});
    if (!folge.Ende()) {
        m_folgeflugsatz = Folgeflugsatz(
            FlugLesen(folge),
            ProgrammIni.StringValue(QStringLiteral("Reise"), QStringLiteral("Richtung")),
            m_flugleiter);
        return;
    }
    if (MsgBox(QStringLiteral("Ist der ausgewählte Flug der letzte Flug?"), vbYesNo) != vbYes)
        throw Exportende{};
    m_folgeflugsatz = Folgeflugsatz(std::nullopt, {}, m_flugleiter);
}

void Flugdatenexport::Namensdaten()
{
    Datensatzgruppe flug = m_db.Abfrage(
        QStringLiteral("SELECT Flüge.Auflaß, Orte.VID FROM Flüge, Orte WHERE Nummer = ? AND "
                       "Orte.ID = Flüge.OrtID"),
        {m_flug});
    // Only a race that left the schedule meanwhile (its site deleted) gets here without one.
    if (flug.Ende()) {
        MsgBox(QStringLiteral("Der Flug %1 hat keinen Auflaßort!").arg(m_flug), vbExclamation);
        throw Exportende{};
    }
    m_auflaß = flug.Wert("Auflaß").toDateTime().date();
    m_vid = flug.Wert("VID");
}

void Flugdatenexport::Reiseplan()
{
    Datensatzgruppe flüge = m_db.Abfrage(
        QStringLiteral("SELECT Nummer, Auflaß, Name, Breite, Länge, Medaille FROM Flüge, Orte "
                       "WHERE Orte.ID = Flüge.OrtID ORDER BY Nummer"));
    for (; !flüge.Ende(); flüge.ZumNächsten())
        m_reiseplan += Reiseplansatz(FlugLesen(flüge));
}

void Flugdatenexport::Züchterpass()
{
    // Own clubs first by club and number, then the guests of club 100 by association.
    Datensatzgruppe züchter = m_db.Abfrage(
        QStringLiteral("SELECT Züchter.ID, KV, RV, VNr, FremdVerein, ZNr, Name, Breite, Länge, "
                       "Aktiv, MGNummer, Fernabschlag, TGesetzt FROM Züchter, Züchterflugdaten "
                       "WHERE Züchter.ID = Züchterflugdaten.ZüchterID AND Flugnummer=? "
                       "ORDER BY VNr, KV, RV, FremdVerein, ZNr"),
        {m_flug});
    const int anzahl = züchter.Anzahl();
    if (anzahl == 0) {
        MsgBox(QStringLiteral("Flug %1 ist leer!").arg(m_flug), vbExclamation);
        throw Exportende{};
    }
    m_fortschritt.emplace(QStringLiteral("Flugdaten werden exportiert...  "));
    for (int p = 0; !züchter.Ende(); züchter.ZumNächsten(), ++p) {
        const QString gruppe = Ziffern(züchter.Wert("KV"), 3) + Ziffern(züchter.Wert("RV"), 2);
        if (p == 0 || gruppe != m_gruppe) {
            DateiBeginnen(züchter);
            m_gruppe = gruppe;
        }
        m_fortschritt->Schritt(p + 1, anzahl);
        Züchterblock(züchter);
    }
}

void Flugdatenexport::DateiBeginnen(const Datensatzgruppe& züchter)
{
    const QString name = Dateiname(züchter.Wert("KV"), züchter.Wert("RV"), m_auflaß, m_vid);
    Beschäftigt(false);
    // The next dialog opens where the last file went.
    const QString pfad = ExportdateiWählen(
        QStringLiteral("Flugdaten speichern unter"), name.size() > Namenslänge ? QString() : name,
        Austauschfilter(QStringLiteral("Flugdaten"), QStringLiteral("w*.*")),
        m_dateien.isEmpty() ? QString() : QFileInfo(m_dateien.last()).absolutePath());
    if (pfad.isEmpty())
        throw Exportende{};
    Beschäftigt(true);
    Schritt([this] { Schließen(); });
    m_dateien << pfad;
    if (züchter.Zahl("VNr") != Fremdverein)
        m_eigene = pfad;
    Öffnen(pfad, Schreibart::Neu);
    Schreiben(Versionszeile(Programm::Version, Zeitdienst::Heute()));
    Schritt([this] {
        Datensatzgruppe kopf = m_db.Abfrage(
            QStringLiteral("SELECT Auflaß, Name, Platz, Breite, Länge FROM Flüge, Orte WHERE "
                           "Orte.ID = Flüge.OrtID AND Nummer=?"),
            {m_flug});
        if (kopf.Ende())
            throw Fehler(Fehlernummer::KeinAktuellerDatensatz);
        Schreiben(Kopfsatz({kopf.Wert("Auflaß"), kopf.Wert("Name"), kopf.Wert("Platz"),
                            kopf.Wert("Breite"), kopf.Wert("Länge"), m_flugleiter}));
    });
}

void Flugdatenexport::Züchterblock(const Datensatzgruppe& züchter)
{
    const QVariant gesetzt = züchter.Wert("TGesetzt");
    const Züchterdaten daten = ZüchterLesen(züchter, gesetzt);
    const QByteArray schlüssel = Züchterschlüssel(daten);
    const QVariantList id{züchter.Wert("ID"), m_flug};
    Schreiben(Züchtersatz(daten));
    Schritt([&] {
        Datensatzgruppe uhren = m_db.Abfrage(
            QStringLiteral("SELECT Uhrnummer, Gestellt, Kontrolle, Kontrollschlag FROM Uhren "
                           "WHERE ZüchterID=? AND Flugnummer=? ORDER BY Uhrnummer"),
            id);
        const bool fern = züchter.Wert("Fernabschlag").toBool();
        for (; !uhren.Ende(); uhren.ZumNächsten())
            Schreiben(Uhrensatz(
                schlüssel, {uhren.Wert(0), uhren.Wert(1), uhren.Wert(2), uhren.Wert(3)}, fern));
    });
    Schritt([&] { Tauben(züchter, schlüssel); });
    Schritt([&] {
        Datensatzgruppe geld = m_db.Abfrage(Geldabfrage(), id);
        for (; !geld.Ende(); geld.ZumNächsten())
            Schreiben(Geldsatz(schlüssel, GeldLesen(geld)));
    });
}

void Flugdatenexport::Tauben(const Datensatzgruppe& züchter, const QByteArray& schlüssel)
{
    // The lines are formed first: the count is checked before any of them is written.
    QList<QByteArray> zeilen;
    Datensatzgruppe tauben = m_db.Abfrage(Taubenabfrage(), {züchter.Wert("ID"), m_flug});
    for (; !tauben.Ende(); tauben.ZumNächsten())
        zeilen << Taubensatz(schlüssel, TaubeLesen(tauben));
    tauben.Schließen();
    // No pigeons set (Null) is what the fancier record says: 0.
    if (!zeilen.isEmpty() && züchter.Zahl("TGesetzt") != zeilen.size())
        Zählfehler(züchter);
    for (const QByteArray& zeile : zeilen)
        Schreiben(zeile);
}

void Flugdatenexport::Zählfehler(const Datensatzgruppe& züchter)
{
    const QVariant& vnr =
        züchter.Zahl("VNr") == Fremdverein ? züchter.Wert("FremdVerein") : züchter.Wert("VNr");
    Beschäftigt(false);
    MsgBox(QStringLiteral("Anzahl der gesetzten Tauben in den Züchterflugdaten (%1 %2 %3)\r\n"
                          "stimmen nicht mit den Taubenflugtauben des Züchters überein!\r\n"
                          "Bitte ändern Sie die gesetzten Taubenzahl ab oder fügen die Tauben von "
                          "Hand ein.")
               .arg(Ziffern(vnr, 2), Ziffern(züchter.Wert("ZNr"), 3),
                    NullZuLeer(züchter.Wert("Name"))),
           vbOKOnly | vbCritical);
    m_datei.reset();
    m_fortschritt->Ende();
    for (const QString& datei : m_dateien)
        Schritt([&] { DateiEntfernen(datei); });
    throw Exportende{};
}

void Flugdatenexport::Abschluss()
{
    Schritt([this] { Schließen(); });
    // All fanciers guests of club 100: no own file for the closing records.
    if (!m_eigene.isEmpty()) {
        Öffnen(m_eigene, Schreibart::Anhängen);
        Schritt([this] {
            Datensatzgruppe abwesend = m_db.Abfrage(
                QStringLiteral(
                    "SELECT VNr, FremdVerein, ZNr, Name, Breite, Länge, Aktiv, MGNummer FROM "
                    "Züchter WHERE "
                    "VNr<>100 AND ID NOT IN (SELECT ZüchterID FROM Züchterflugdaten "
                    "WHERE Flugnummer=?) ORDER BY ID"),
                {m_flug});
            for (; !abwesend.Ende(); abwesend.ZumNächsten())
                Schreiben(Kurzsatz(ZüchterLesen(abwesend, 0)));
        });
        Schreiben(m_folgeflugsatz);
        Schritt([this] {
            Datensatzgruppe vereine = m_db.Abfrage(QStringLiteral(
                "SELECT VNr, Name, Verband FROM Vereine WHERE VNr<>100 ORDER BY VNr"));
            for (; !vereine.Ende(); vereine.ZumNächsten())
                Schreiben(Vereinssatz(
                    {vereine.Wert("VNr"), vereine.Wert("Name"), vereine.Wert("Verband")}));
        });
        Schreiben(m_reiseplan);
        Schritt([this] { Schließen(); });
    }
    if (m_fortschritt)
        m_fortschritt->Ende();
    Beschäftigt(false);
}

void Flugdatenexport::Mitteilung()
{
    const Verrechnermitteilung mitteilung = MitteilungErfragen(m_flug);
    // Stored whichever way the window closed: it shows the weather again next time.
    Schritt([&] { Wetterfeld::Speichern(m_db, m_flug, mitteilung.WetterA, mitteilung.WetterH); });
    if (mitteilung.Tag.isEmpty())
        throw Exportende{};
    const QByteArray sätze = Mitteilungssätze(mitteilung.WetterA, mitteilung.WetterH,
                                              mitteilung.Reklamation, mitteilung.Mitteilung);
    for (const QString& datei : m_dateien) {
        Öffnen(datei, Schreibart::Anhängen);
        Schreiben(sätze);
        Schritt([this] { Schließen(); });
    }
}

void Flugdatenexport::Stammdaten()
{
    // A fancier pass that failed at its start and was skipped chose no folder.
    if (m_dateien.isEmpty())
        return;
    const QDir ordner = QFileInfo(m_dateien.last()).absoluteDir();
    QString s, t;
    if (!Schritt([&] {
            s = ordner.filePath(Austauschname(m_db, u'S'));
            t = ordner.filePath(Austauschname(m_db, u'T'));
        }))
        return;
    ExportS(m_db, s);
    ExportT(m_db, m_nurJungtauben, t);
}

void Flugdatenexport::Schreiben(const QByteArray& zeile)
{
    Schritt([&] {
        if (m_datei)
            m_datei->Schreiben(zeile);
    });
}

void Flugdatenexport::Öffnen(const QString& pfad, Schreibart art)
{
    Schritt([&] { m_datei.emplace(pfad, art); });
}

void Flugdatenexport::Schließen()
{
    if (!m_datei)
        return;
    // Gone even when the last bytes fail to reach the disk: the next file follows.
    const auto weg = qScopeGuard([this] { m_datei.reset(); });
    m_datei->Schließen();
}

} // namespace

void ExportW(Datenbankverbindung& db, quint8 flug, bool nurJungtauben)
{
    MitFehlerfalle(Prozedur, [&] {
        if (!ImAktuellenJahr(db)) {
            MsgBox(QStringLiteral("Bitte aktualisieren Sie die angelegten Flüge, das "
                                  "Auflassdatum stimmt nicht mit dem aktuellen Jahr überein!"),
                   vbOKOnly | vbCritical);
            return;
        }
        AktFlugnummer = flug;
        Flugdatenexport lauf(db, flug, nurJungtauben);
        try {
            lauf.Ausführen();
        } catch (const Exportende&) {
            // The end the run chose; its pointer, progress and file go with it.
        }
    });
}
