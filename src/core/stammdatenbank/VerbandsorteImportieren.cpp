#include "VerbandsorteImportieren.h"

#include "Dateioperationen.h"
#include "Dateitests.h"
#include "Datenbankverbindung.h"
#include "Fehler.h"
#include "Fremdtabelle.h"
#include "Hauptfenster.h"
#include "Programmordner.h"
#include "RundenGerade.h"
#include "Testeingriffe.h"

#include <QDir>
#include <QFile>
#include <QHash>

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

// The value as a number: 13 for a value that is no number.
double zahl(const QVariant& wert)
{
    bool gelesen = false;
    const double x = wert.toDouble(&gelesen);
    if (!gelesen)
        throw Fehler(Fehlernummer::TypenUnverträglich);
    return x;
}

qint32 koordinate(const QVariant& wert)
{
    if (wert.isNull())
        throw Fehler(Fehlernummer::NullUnzulässig);
    return AlsLong(zahl(wert));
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

// Progress before each source row: 1 + rows done x 98 / rows, rounded; only changes are shown.
class Fortschritt
{
public:
    explicit Fortschritt(int zeilen) : m_zeilen(zeilen) {}
    void Zeile(int position)
    {
        const int prozent = int(RundenGerade((position + 1) * 98.0 / m_zeilen)) + 1;
        if (prozent != m_gezeigt)
            LaufMelden(prozent);
        m_gezeigt = prozent;
    }

private:
    int m_zeilen;
    int m_gezeigt = -1;
};

// The source's fields that the import reads, found once for all rows.
struct Quellfelder
{
    explicit Quellfelder(const Fremdtabelle& quelle)
        : name(quelle.Feldposition(QStringLiteral("Name"))),
          platzLang(quelle.Feldposition(QStringLiteral("PlatzLang"))),
          länge(quelle.Feldposition(QStringLiteral("Länge"))),
          breite(quelle.Feldposition(QStringLiteral("Breite"))),
          zertifiziert(quelle.Feldposition(QStringLiteral("Zertifiziert"))),
          vid(quelle.Feldposition(QStringLiteral("VID")))
    {
    }
    int name, platzLang, länge, breite, zertifiziert, vid;
};

Ort ortLesen(const Fremdtabelle& quelle, const Quellfelder& felder, int i)
{
    const auto wert = [&](int feld) -> const QVariant& { return quelle.Wert(i, feld); };
    const int zeile = i + 1;
    Ort ort;
    ort.name = imFeld(zeile, "Name", [&] {
        const QVariant& name = wert(felder.name);
        return name.isNull() ? name : QVariant(ohneLeerzeichen(name.toString()).left(20));
    });
    ort.platzLang = imFeld(zeile, "PlatzLang", [&] {
        const QVariant& platz = wert(felder.platzLang);
        return platz.isNull() ? QStringLiteral(" ") : platz.toString().left(30);
    });
    ort.länge = imFeld(zeile, "Länge", [&] { return koordinate(wert(felder.länge)); });
    ort.breite = imFeld(zeile, "Breite", [&] { return koordinate(wert(felder.breite)); });
    ort.zertifiziert = imFeld(zeile, "Zertifiziert", [&] {
        const QVariant& z = wert(felder.zertifiziert);
        return !z.isNull() && AlsLong(zahl(z)) != 0;
    });
    ort.vid = imFeld(zeile, "VID", [&] {
        const QVariant& vid = wert(felder.vid);
        return vid.isNull() ? qint16(0) : AlsInteger(zahl(vid));
    });
    return ort;
}

// The sites in the order of the source, each pair of coordinates once: a later certified row
// certifies the first with its number.
std::vector<Ort> zusammenfassen(const Fremdtabelle& quelle)
{
    const Quellfelder felder(quelle);
    std::vector<Ort> orte;
    QHash<QPair<qint32, qint32>, std::size_t> position;
    Fortschritt fortschritt(quelle.Anzahl());
    for (int i = 0; i < quelle.Anzahl(); ++i) {
        fortschritt.Zeile(i);
        Ort ort = ortLesen(quelle, felder, i);
        const auto schlüssel = qMakePair(ort.länge, ort.breite);
        const auto gefunden = position.constFind(schlüssel);
        if (gefunden == position.cend()) {
            position.insert(schlüssel, orte.size());
            orte.push_back(std::move(ort));
        } else if (ort.zertifiziert) {
            orte[*gefunden].zertifiziert = true;
            orte[*gefunden].vid = ort.vid;
        }
    }
    return orte;
}

// Many rows per statement: the statement's own cost would otherwise outweigh the row's.
void einfügen(Datenbankverbindung& db, const std::vector<Ort>& orte)
{
    constexpr std::size_t jeAnweisung = 100;
    for (std::size_t anfang = 0; anfang < orte.size(); anfang += jeAnweisung) {
        const std::size_t ende = std::min(orte.size(), anfang + jeAnweisung);
        QStringList zeilen;
        QVariantList werte;
        for (std::size_t i = anfang; i < ende; ++i) {
            const Ort& ort = orte[i];
            zeilen.append(QStringLiteral("(?,?,?,?,?,?)"));
            werte << ort.name << ort.platzLang << ort.länge << ort.breite << ort.zertifiziert
                  << ort.vid;
        }
        db.Ausführen(QStringLiteral("INSERT INTO Verbandsorte (Name, PlatzLang, Länge, Breite, "
                                    "Zertifiziert, VerbandsID) VALUES ") +
                         zeilen.join(QLatin1Char(',')),
                     werte);
    }
}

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

// False when the file stays, for a reason the import cannot mend (no right to the folder).
bool löschen(const QString& pfad)
{
    try {
        Eingriff(QStringLiteral("Verbandsorte löschen"), pfad);
    } catch (const Fehler&) { // a test's failing disk: the file stays, and the caller says so
        return false;
    }
    return QFile::remove(pfad);
}

} // namespace

bool VerbandsorteImportieren(Datenbankverbindung& db, const QString& pfad)
{
    const Fremdtabelle quelle(pfad, QStringLiteral("Verbandsorte"));
    const std::vector<Ort> orte = zusammenfassen(quelle);
    Transaktion transaktion(db);
    db.Ausführen(QStringLiteral("DELETE FROM Verbandsorte"));
    if (orte.empty()) {
        transaktion.Bestätigen();
        return true;
    }
    einfügen(db, orte);
    LaufMelden(100);
    ablegen(pfad);
    transaktion.Bestätigen();

    const bool gelöscht = löschen(pfad);
    LaufMelden(0);
    return gelöscht;
}
