#include "VerbandsorteImportieren.h"

#include "Dateioperationen.h"
#include "Dateitests.h"
#include "Datenbankverbindung.h"
#include "Fehler.h"
#include "Fremdtabelle.h"
#include "Hauptfenster.h"
#include "Programmordner.h"
#include "RundenGerade.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <limits>

namespace {

// One site as the table takes it.
struct Ort
{
    QVariant name;
    QString platzLang;
    qint32 länge = 0;
    qint32 breite = 0;
    bool zertifiziert = false;
    qint16 vid = 0;
};

// Without leading and trailing blanks; other white space stays, as the old Trim left it.
QString ohneLeerzeichen(const QString& text)
{
    qsizetype anfang = 0;
    qsizetype ende = text.size();
    while (anfang < ende && text[anfang] == QLatin1Char(' '))
        ++anfang;
    while (ende > anfang && text[ende - 1] == QLatin1Char(' '))
        --ende;
    return text.mid(anfang, ende - anfang);
}

// A whole number for a field of that range: 13 for a value that is no number, 6 out of range.
qint32 ganzzahl(const QVariant& wert, qint32 kleinste, qint32 größte)
{
    bool zahl = false;
    const double x = wert.toDouble(&zahl);
    if (!zahl)
        throw Fehler(Fehlernummer::TypenUnverträglich);
    const qint32 n = AlsLong(x);
    if (n < kleinste || n > größte)
        throw Fehler(Fehlernummer::Überlauf);
    return n;
}

qint32 koordinate(const QVariant& wert)
{
    if (wert.isNull())
        throw Fehler(Fehlernummer::NullUnzulässig);
    return ganzzahl(wert, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
}

// Runs the conversion of one field of source row `zeile` (1-based); a failure names them.
template <typename Umwandlung>
auto imFeld(int zeile, const char* feld, Umwandlung umwandeln) -> decltype(umwandeln())
{
    try {
        return umwandeln();
    } catch (const Fehler& fehler) {
        throw Fehler(fehler.Nummer(), QStringLiteral("%1 (Verbandsorte, Zeile %2, Feld %3)")
                                          .arg(fehler.Beschreibung())
                                          .arg(zeile)
                                          .arg(QString::fromUtf8(feld)));
    }
}

Ort ortLesen(const Feldzugriff& quelle, int zeile)
{
    Ort ort;
    ort.name = imFeld(zeile, "Name", [&] {
        const QVariant name = quelle.Wert(QStringLiteral("Name"));
        return name.isNull() ? name : QVariant(ohneLeerzeichen(name.toString()).left(20));
    });
    ort.platzLang = imFeld(zeile, "PlatzLang", [&] {
        const QVariant platz = quelle.Wert(QStringLiteral("PlatzLang"));
        return platz.isNull() ? QStringLiteral(" ") : platz.toString().left(30);
    });
    ort.länge =
        imFeld(zeile, "Länge", [&] { return koordinate(quelle.Wert(QStringLiteral("Länge"))); });
    ort.breite =
        imFeld(zeile, "Breite", [&] { return koordinate(quelle.Wert(QStringLiteral("Breite"))); });
    ort.zertifiziert = imFeld(zeile, "Zertifiziert", [&] {
        const QVariant wert = quelle.Wert(QStringLiteral("Zertifiziert"));
        return !wert.isNull() && ganzzahl(wert, std::numeric_limits<qint32>::min(),
                                          std::numeric_limits<qint32>::max()) != 0;
    });
    ort.vid = imFeld(zeile, "VID", [&] {
        const QVariant vid = quelle.Wert(QStringLiteral("VID"));
        return static_cast<qint16>(vid.isNull() ? 0 : ganzzahl(vid, -32768, 32767));
    });
    return ort;
}

// Progress before each source row: 1 + rows done x 98 / rows, rounded; only changes are shown.
class Fortschritt
{
public:
    explicit Fortschritt(int zeilen) : m_zeilen(zeilen) {}
    void Zeile(int position)
    {
        const int prozent = int(RundenGerade((position + 1) * 98.0 / m_zeilen)) + 1;
        if (prozent != m_gezeigt)
            Lauf(prozent);
        m_gezeigt = prozent;
    }
    static void Lauf(int prozent)
    {
        if (Hauptfenster* fenster = HauptfensterHolen())
            fenster->Lauf(prozent);
    }

private:
    int m_zeilen;
    int m_gezeigt = -1;
};

// Keeps the first imported file in "Orte"; a copy there is never replaced.
void ablegen(const QString& pfad)
{
    const QString orte = Programmordner::VorhandeneDatei(QStringLiteral("Orte"));
    const QString ablage = QDir(orte).filePath(QStringLiteral("VORTE.MDB"));
    if (DateiExistiert(ablage))
        return;
    if (!QDir().mkpath(orte))
        throw Fehler(Fehlernummer::Zugriffverweigert,
                     QStringLiteral("Der Ordner '%1' kann nicht angelegt werden.").arg(orte));
    DateiKopieren(pfad, ablage);
}

} // namespace

void VerbandsorteImportieren(Datenbankverbindung& db, const QString& pfad)
{
    const Fremdtabelle quelle(pfad, QStringLiteral("Verbandsorte"));
    Transaktion transaktion(db);
    db.Ausführen(QStringLiteral("DELETE FROM Verbandsorte"));
    if (quelle.Anzahl() == 0) {
        transaktion.Bestätigen();
        return;
    }

    // Site key per pair of coordinates, for the same site listed twice.
    QHash<QPair<qint32, qint32>, qint64> vorhanden;
    Fortschritt fortschritt(quelle.Anzahl());
    for (int i = 0; i < quelle.Anzahl(); ++i) {
        fortschritt.Zeile(i);
        const Ort ort = ortLesen(quelle.Zeile(i), i + 1);
        const auto schlüssel = qMakePair(ort.länge, ort.breite);
        const auto gefunden = vorhanden.constFind(schlüssel);
        if (gefunden == vorhanden.cend()) {
            db.Ausführen(
                QStringLiteral("INSERT INTO Verbandsorte (Name, PlatzLang, Länge, "
                               "Breite, Zertifiziert, VerbandsID) VALUES (?,?,?,?,?,?)"),
                {ort.name, ort.platzLang, ort.länge, ort.breite, ort.zertifiziert, ort.vid});
            vorhanden.insert(schlüssel, db.LetzteEingefügteID());
        } else if (ort.zertifiziert) {
            db.Ausführen(QStringLiteral("UPDATE Verbandsorte SET Zertifiziert=?, VerbandsID=? "
                                        "WHERE ID=?"),
                         {true, ort.vid, *gefunden});
        }
    }
    Fortschritt::Lauf(100);
    ablegen(pfad);
    transaktion.Bestätigen();

    if (!QFile::remove(pfad))
        throw Fehler(Fehlernummer::Zugriffverweigert,
                     QStringLiteral("Die Datei '%1' kann nicht gelöscht werden.").arg(pfad));
    Fortschritt::Lauf(0);
}
