#include "Reparaturzeugen.h"

#include "Datenbankverbindung.h"
#include "Fehler.h"
#include "Feldtyp.h"
#include "Seitenbild.h"

#include <QDebug>
#include <QHashFunctions>
#include <QRegularExpression>
#include <QScopeGuard>
#include <algorithm>
#include <atomic>
#include <future>
#include <mutex>
#include <optional>
#include <vector>

namespace Reparaturzeugen {

namespace {

// What the check says page by page.
struct Befunde
{
    QSet<qint64> genannt;   // every page a finding names
    QSet<qint64> unbenutzt; // pages that no tree reaches, nor the freelist
    // Cells of which the check finds the overflow chain broken: page and cell.
    QList<std::pair<qint64, int>> ketten;
    // Pages named by anything else: their cells are not what the page's bytes say they are.
    QSet<qint64> zerstört;
    // Of those, the pages whose cells the check finds out of order or unreadable (not only
    // their free space miscounted): a cell there may be made of other bytes.
    QSet<qint64> verworren;
    // Tables whose own check stopped before it said anything.
    QSet<QString> unlesbar;
};

void BefundeLesen(const QString& text, Befunde& befunde)
{
    static const QRegularExpression seite(QStringLiteral("\\bpage (\\d+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression unbenutzt(QStringLiteral("^Page (\\d+) is never used"));
    static const QRegularExpression freiraum(QStringLiteral("^Fragmentation of \\d+ bytes"));
    // What the check says of an overflow chain begun in a cell of a leaf page.
    static const QRegularExpression kette(
        QStringLiteral("^On tree page (\\d+) cell (\\d+): .*(page number|reference to page|"
                       "overflow|failed to get page)"));
    for (const QString& zeile : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const auto an = kette.match(zeile);
        if (an.hasMatch())
            befunde.ketten.append({an.captured(1).toLongLong(), an.captured(2).toInt()});
        for (auto treffer = seite.globalMatch(zeile); treffer.hasNext();) {
            const qint64 nummer = treffer.next().captured(1).toLongLong();
            befunde.genannt.insert(nummer);
            if (!an.hasMatch())
                befunde.zerstört.insert(nummer);
            if (!an.hasMatch() && !freiraum.match(zeile).hasMatch() &&
                !unbenutzt.match(zeile).hasMatch())
                befunde.verworren.insert(nummer);
        }
        if (const auto treffer = unbenutzt.match(zeile); treffer.hasMatch())
            befunde.unbenutzt.insert(treffer.captured(1).toLongLong());
    }
}

// The b-tree part of SQLite's check of every page: the first row of `PRAGMA quick_check`, which
// it gives before it reads any row (the rest may stop at the damage); `baumbefund` where that
// row was read just now. Where the check of the whole file stops before that row, each table's
// own check is asked.
Befunde Prüfen(sqlite3* roh, const QList<Baum>& bäume, const QString& baumbefund)
{
    Befunde befunde;
    if (!baumbefund.isEmpty()) {
        BefundeLesen(baumbefund, befunde);
        return befunde;
    }
    const auto ersteZeile = [&](const QString& sql) {
        Vorbereitet prüfen = Versuchen(roh, sql);
        if (!prüfen || sqlite3_step(prüfen.get()) != SQLITE_ROW)
            return false;
        BefundeLesen(Spaltentext(prüfen.get(), 0), befunde);
        return true;
    };
    // Every finding: one that is left out would be a loss untold.
    if (ersteZeile(QStringLiteral("PRAGMA quick_check(2000000000)")))
        return befunde;
    for (const Baum& baum : bäume) {
        if (baum.index)
            continue;
        QString name = baum.name;
        name.replace(QLatin1Char('\''), QStringLiteral("''"));
        if (!ersteZeile(QStringLiteral("PRAGMA quick_check('%1')").arg(name)))
            befunde.unlesbar.insert(baum.name);
    }
    return befunde;
}

// Whether the walk of a tree read it whole: each child of each of its interior pages, by the
// page's own bytes, is among the pages it read.
bool Durchlaufen(const QList<qint64>& seiten, const Seitenleser& leser)
{
    const QSet<qint64> gelesen(seiten.begin(), seiten.end());
    for (const qint64 seite : seiten)
        for (const qint64 kind : BaumseiteLesen(leser.Seite(seite), seite, leser.Nutzbar()).kinder)
            if (!gelesen.contains(kind))
                return false;
    return !seiten.isEmpty();
}

// The trees that reach a page below an interior page that the check finds no tree reaches: the
// tree lost that page (its root set to one of its own pages below it).
QSet<QString> Verwaiste(const Befunde& befunde, const Seitenkarte& karte, const Seitenleser& seiten)
{
    QSet<QString> bäume;
    for (const qint64 seite : befunde.unbenutzt) {
        const Baumseite bild = BaumseiteLesen(seiten.Seite(seite), seite, seiten.Nutzbar());
        for (const qint64 kind : bild.kinder)
            if (!befunde.unbenutzt.contains(kind))
                for (const QString& baum : karte.besitzer.value(kind))
                    bäume.insert(baum);
    }
    return bäume;
}

// The keys of the rows on the table's leaf page.
QList<qint64> Blattschlüssel(const Seitenleser& seiten, qint64 seite)
{
    QList<qint64> schlüssel;
    const Baumseite bild = BaumseiteLesen(seiten.Seite(seite), seite, seiten.Nutzbar());
    if (bild.art == Baumseite::Art::TabelleBlatt)
        for (const std::optional<qint64>& s : bild.schlüssel)
            if (s)
                schlüssel.append(*s);
    return schlüssel;
}

// Those of `schlüssel` that a table leaf among `seiten` holds. The pages are read in a few
// threads at once: a large table has thousands.
QSet<qint64> Gehalten(const Seitenleser& leser, const QList<qint64>& seiten,
                      const QSet<qint64>& schlüssel)
{
    constexpr qsizetype teile = 4;
    const qsizetype stück = (seiten.size() + teile - 1) / teile;
    std::vector<std::future<QSet<qint64>>> läufe;
    for (qsizetype anfang = 0; anfang < seiten.size(); anfang += stück)
        läufe.push_back(std::async(std::launch::async, [&, anfang] {
            QSet<qint64> gefunden;
            for (const qint64 seite : seiten.mid(anfang, stück))
                for (const qint64 s : Blattschlüssel(leser, seite))
                    if (schlüssel.contains(s))
                        gefunden.insert(s);
            return gefunden;
        }));
    QSet<qint64> gefunden;
    for (auto& lauf : läufe)
        gefunden.unite(lauf.get());
    return gefunden;
}

// The rows whose overflow chain the check finds broken, by the table that reaches the cell,
// on pages whose cells the check finds sound otherwise.
void KettenZuordnen(const Befunde& befunde, const Seitenkarte& karte, const Seitenleser& seiten,
                    const QHash<QString, Baum>& nachName, Zweifel& zweifel)
{
    for (const auto& [seite, zelle] : befunde.ketten) {
        // On a page whose cells are garbage the chain is too, and the cell's key is no row's.
        if (befunde.zerstört.contains(seite))
            continue;
        const Baumseite bild = BaumseiteLesen(seiten.Seite(seite), seite, seiten.Nutzbar());
        if (bild.art != Baumseite::Art::TabelleBlatt || zelle >= bild.schlüssel.size() ||
            !bild.schlüssel[zelle])
            continue;
        for (const QString& baum : karte.besitzer.value(seite))
            if (!nachName.value(baum).index)
                zweifel.gebrochen[baum].insert(*bild.schlüssel[zelle]);
    }
}

// What the page map says of one tree: a page of it named or reached by another tree too, its
// root reached by another tree, its root beyond the file.
void BaumBezweifeln(const Baum& baum, const Befunde& befunde, const Seitenkarte& karte,
                    qint64 seitenzahl, const Seitenleser& seiten, Zweifel& zweifel)
{
    bool zweifelhaft = karte.abgebrochen.contains(baum.name) || baum.wurzel < 1 ||
                       baum.wurzel > seitenzahl || befunde.unlesbar.contains(baum.tabelle);
    QSet<qint64> verworren;
    for (const qint64 seite : karte.seiten.value(baum.name)) {
        const QStringList& besitzer = karte.besitzer.value(seite);
        zweifelhaft = zweifelhaft || befunde.genannt.contains(seite) || besitzer.size() > 1;
        if (besitzer.size() > 1 && !baum.index)
            for (const qint64 schlüssel : Blattschlüssel(seiten, seite))
                zweifel.geteilt[baum.name].insert(schlüssel);
        else if (befunde.verworren.contains(seite) && !baum.index)
            for (const qint64 schlüssel : Blattschlüssel(seiten, seite))
                verworren.insert(schlüssel);
    }
    // A key of a cell made of other bytes may be that of a sound row on another page, which
    // the lookup by key then finds instead.
    if (!verworren.isEmpty()) {
        QList<qint64> heile;
        for (const qint64 seite : karte.seiten.value(baum.name))
            if (!befunde.verworren.contains(seite) && karte.besitzer.value(seite).size() == 1)
                heile.append(seite);
        zweifel.geteilt[baum.name].unite(verworren.subtract(Gehalten(seiten, heile, verworren)));
    }
    for (const QString& anderer : karte.besitzer.value(baum.wurzel))
        if (anderer != baum.name) {
            zweifelhaft = true;
            if (!baum.index)
                zweifel.fremdeWurzel.insert(baum.name);
        }
    if (zweifelhaft)
        zweifel.bäume.insert(baum.name);
}

// One value into the hash of a row's values: its storage class, then its bytes, the same for a
// value SQLite reads and one read from a page's own bytes.
quint64 Summe(int art, const void* bytes, size_t länge, quint64 summe)
{
    summe = qHashBits(&art, sizeof art, summe);
    return länge == 0 ? summe : qHashBits(bytes, länge, summe);
}

quint64 Prüfsumme(sqlite3_value* wert, quint64 summe)
{
    const int art = sqlite3_value_type(wert);
    switch (art) {
    case SQLITE_INTEGER: {
        const qint64 zahl = sqlite3_value_int64(wert);
        return Summe(art, &zahl, sizeof zahl, summe);
    }
    case SQLITE_FLOAT: {
        const double zahl = sqlite3_value_double(wert);
        return Summe(art, &zahl, sizeof zahl, summe);
    }
    case SQLITE_TEXT:
        return Summe(art, sqlite3_value_text(wert), static_cast<size_t>(sqlite3_value_bytes(wert)),
                     summe);
    case SQLITE_BLOB:
        return Summe(art, sqlite3_value_blob(wert), static_cast<size_t>(sqlite3_value_bytes(wert)),
                     summe);
    default:
        return Summe(art, nullptr, 0, summe);
    }
}

quint64 Prüfsumme(const Zellwert& wert, quint64 summe)
{
    switch (wert.art) {
    case SQLITE_INTEGER:
        return Summe(wert.art, &wert.ganz, sizeof wert.ganz, summe);
    case SQLITE_FLOAT:
        return Summe(wert.art, &wert.zahl, sizeof wert.zahl, summe);
    case SQLITE_TEXT:
    case SQLITE_BLOB:
        return Summe(wert.art, wert.bytes.constData(), static_cast<size_t>(wert.bytes.size()),
                     summe);
    default:
        return Summe(SQLITE_NULL, nullptr, 0, summe);
    }
}

// The index's columns as the table's scan names them (its values, then the key), nothing where
// the index holds what no column holds (an expression) or only some rows (partial).
std::optional<Indexzeuge> Indexspalten(sqlite3* db, const QString& index,
                                       const QStringList& spalten, QStringList& werte)
{
    Indexzeuge zeuge;
    zeuge.name = index;
    Vorbereitet info =
        Vorbereiten(db, QStringLiteral("PRAGMA index_xinfo(%1)").arg(Bezeichner(index)));
    while (sqlite3_step(info.get()) == SQLITE_ROW) {
        if (sqlite3_column_int(info.get(), 5) == 0)
            continue; // the key after the index's own values
        const QString name = Spaltentext(info.get(), 2);
        const int spalte =
            static_cast<int>(std::find_if(spalten.begin(), spalten.end(),
                                          [&](const QString& s) {
                                              return s.compare(name, Qt::CaseInsensitive) == 0;
                                          }) -
                             spalten.begin());
        if (sqlite3_column_int(info.get(), 1) < 0 || spalte <= 0 || spalte >= spalten.size())
            return std::nullopt;
        zeuge.spalten.append(spalte);
        werte.append(name);
    }
    if (werte.isEmpty())
        return std::nullopt;
    return zeuge;
}

// The usable indexes of the table, with the names of the values each holds.
QList<std::pair<Indexzeuge, QStringList>> Indexe(sqlite3* db, const QString& tabelle,
                                                 const QStringList& spalten)
{
    QStringList namen;
    {
        Vorbereitet liste =
            Vorbereiten(db, QStringLiteral("PRAGMA index_list(%1)").arg(Bezeichner(tabelle)));
        while (sqlite3_step(liste.get()) == SQLITE_ROW)
            if (sqlite3_column_int(liste.get(), 4) == 0)
                namen.append(Spaltentext(liste.get(), 1));
    }
    QList<std::pair<Indexzeuge, QStringList>> indexe;
    for (const QString& name : namen) {
        QStringList werte;
        if (auto zeuge = Indexspalten(db, name, spalten, werte))
            indexe.append({std::move(*zeuge), werte});
    }
    return indexe;
}

// Reads the index's entries from its own tree; whole when SQLite reads it to its end.
void EinträgeLesen(sqlite3* geprüft, const QString& tabelle, const QStringList& werte,
                   Indexzeuge& zeuge)
{
    Vorbereitet lesen = Versuchen(geprüft, Eintragsanweisung(tabelle, zeuge.name, werte));
    if (!lesen)
        return;
    const int anzahl = static_cast<int>(werte.size());
    int ergebnis;
    while ((ergebnis = GeprüfterSchritt(lesen.get())) == SQLITE_ROW) {
        quint64 summe = 0;
        for (int i = 0; i < anzahl; ++i)
            summe = Prüfsumme(sqlite3_column_value(lesen.get(), i), summe);
        zeuge.einträge.emplace_back(sqlite3_column_int64(lesen.get(), anzahl), summe);
    }
    zeuge.ganz = ergebnis == SQLITE_DONE;
    std::sort(zeuge.einträge.begin(), zeuge.einträge.end());
}

// One tree's walk (Kartieren): its pages, its entries by their own counts, whether it broke off.
struct Baumgang
{
    QList<qint64> seiten;
    qint64 einträge = 0;
    bool abgebrochen = false;
};

// Walks beside the first: the large tables' trees take most of the time.
constexpr int weitereGänge = 3;

Baumgang Gehen(sqlite3* db, const Baum& baum, bool definitionenGanz, const Seitenleser& leser)
{
    Baumgang gang;
    Vorbereitet lesen = Versuchen(
        db, QStringLiteral("SELECT pageno, CASE WHEN pagetype='leaf' OR (pagetype='internal' AND "
                           "?2) THEN ncell ELSE 0 END FROM dbstat WHERE name=?1"));
    if (!lesen) {
        gang.abgebrochen = true;
        return gang;
    }
    const QByteArray name = baum.name.toUtf8();
    sqlite3_bind_text(lesen.get(), 1, name.constData(), static_cast<int>(name.size()),
                      SQLITE_TRANSIENT);
    sqlite3_bind_int(lesen.get(), 2, baum.index ? 1 : 0);
    int ergebnis;
    while ((ergebnis = sqlite3_step(lesen.get())) == SQLITE_ROW) {
        gang.seiten.append(sqlite3_column_int64(lesen.get(), 0));
        gang.einträge += sqlite3_column_int64(lesen.get(), 1);
    }
    gang.abgebrochen =
        ergebnis != SQLITE_DONE && (definitionenGanz || !Durchlaufen(gang.seiten, leser));
    return gang;
}

} // namespace

Seitenkarte Kartieren(sqlite3* roh, const QList<Baum>& bäume, const Seitenleser& leser,
                      const Öffnen& weitere, const std::function<bool()>& abgebrochen)
{
    // dbstat looks for further trees of the name through all the table definitions: where a
    // damaged page ends them, each walk fails after its tree, and fails inside it only where
    // it did not reach all of it.
    Vorbereitet definitionen = Versuchen(
        roh, QStringLiteral("SELECT name, rootpage, type FROM sqlite_master WHERE rootpage!=0"));
    int gelesen = definitionen ? SQLITE_ROW : SQLITE_ERROR;
    while (gelesen == SQLITE_ROW)
        gelesen = sqlite3_step(definitionen.get());
    const bool definitionenGanz = gelesen == SQLITE_DONE;
    definitionen.reset();
    // Several trees at once, each walk taking the next tree not yet taken; put together in the
    // order of `bäume`.
    std::vector<Baumgang> gänge(static_cast<size_t>(bäume.size()));
    std::atomic<qsizetype> nächster = 0;
    const auto gehen = [&](sqlite3* db) {
        for (qsizetype i; (i = nächster++) < bäume.size();)
            gänge[static_cast<size_t>(i)] = Gehen(db, bäume[i], definitionenGanz, leser);
    };
    std::vector<std::future<void>> läufe;
    for (int weiterer = 0; weitere && weiterer < weitereGänge; ++weiterer)
        läufe.push_back(std::async(std::launch::async, [&] {
            std::unique_ptr<Datenbankverbindung> db;
            try {
                db = weitere();
            } catch (const Fehler&) {
                return; // the others walk its trees
            }
            if (abgebrochen)
                db->AbbrechenWenn(abgebrochen);
            gehen(db->Handle());
        }));
    gehen(roh);
    for (auto& lauf : läufe)
        lauf.get();
    Seitenkarte karte;
    for (qsizetype i = 0; i < bäume.size(); ++i) {
        Baumgang& gang = gänge[static_cast<size_t>(i)];
        const QString& name = bäume[i].name;
        for (const qint64 seite : gang.seiten) {
            QStringList& besitzer = karte.besitzer[seite];
            if (!besitzer.contains(name))
                besitzer.append(name);
        }
        karte.seiten[name].append(gang.seiten);
        karte.einträge[name] += gang.einträge;
        if (gang.abgebrochen)
            karte.abgebrochen.insert(name);
    }
    return karte;
}

QList<Baum> Bäume(sqlite3* db)
{
    QList<Baum> bäume;
    Vorbereitet liste = Vorbereiten(
        db, QStringLiteral("SELECT name, tbl_name, rootpage, type='index' FROM sqlite_master "
                           "WHERE type IN ('table', 'index') AND rootpage IS NOT NULL AND "
                           "rootpage <> 0"));
    while (sqlite3_step(liste.get()) == SQLITE_ROW)
        bäume.append({Spaltentext(liste.get(), 0), Spaltentext(liste.get(), 1),
                      sqlite3_column_int64(liste.get(), 2),
                      sqlite3_column_int(liste.get(), 3) != 0});
    return bäume;
}

Zweifel Bezweifeln(sqlite3* roh, const Seitenleser& seiten, const QList<Baum>& bäume,
                   const QString& baumbefund, const Seitenkarte* vorab)
{
    Zweifel zweifel;
    const Befunde befunde = Prüfen(roh, bäume, baumbefund);
    std::optional<Seitenkarte> eigene;
    const Seitenkarte& karte = vorab ? *vorab : eigene.emplace(Kartieren(roh, bäume, seiten));
    qint64 seitenzahl = 0;
    if (Vorbereitet zahl = Versuchen(roh, QStringLiteral("PRAGMA page_count"));
        zahl && sqlite3_step(zahl.get()) == SQLITE_ROW)
        seitenzahl = sqlite3_column_int64(zahl.get(), 0);
    QHash<QString, Baum> nachName;
    for (const Baum& baum : bäume) {
        nachName.insert(baum.name, baum);
        BaumBezweifeln(baum, befunde, karte, seitenzahl, seiten, zweifel);
    }
    zweifel.bäume.unite(Verwaiste(befunde, karte, seiten));
    zweifel.einträge = karte.einträge;
    zweifel.seiten = karte.seiten;
    zweifel.besitzer = karte.besitzer;
    zweifel.genannt = befunde.genannt;
    zweifel.verwaist = befunde.unbenutzt.values();
    std::sort(zweifel.verwaist.begin(), zweifel.verwaist.end());
    KettenZuordnen(befunde, karte, seiten, nachName, zweifel);
    for (auto gebrochen = zweifel.gebrochen.cbegin(); gebrochen != zweifel.gebrochen.cend();
         ++gebrochen)
        zweifel.bäume.insert(gebrochen.key());
    if (!zweifel.bäume.isEmpty())
        qWarning().noquote()
            << QStringLiteral("Bezweifelt: %1")
                   .arg(QStringList(zweifel.bäume.values()).join(QStringLiteral(", ")));
    return zweifel;
}

bool Indexzeuge::Hält(sqlite3_stmt* zeile) const
{
    const qint64 schlüssel = sqlite3_column_int64(zeile, 0);
    quint64 summe = 0;
    for (const int spalte : spalten)
        summe = Prüfsumme(sqlite3_column_value(zeile, spalte), summe);
    return std::binary_search(einträge.begin(), einträge.end(), std::pair(schlüssel, summe));
}

bool Indexzeuge::Hält(const QList<Zellwert>& zeile) const
{
    if (zeile.isEmpty() || zeile[0].art != SQLITE_INTEGER)
        return false;
    quint64 summe = 0;
    for (const int spalte : spalten) {
        if (spalte >= zeile.size())
            return false;
        summe = Prüfsumme(zeile[spalte], summe);
    }
    return std::binary_search(einträge.begin(), einträge.end(), std::pair(zeile[0].ganz, summe));
}

qint64 Indexzeuge::Zeilen() const
{
    qint64 zeilen = 0;
    for (size_t i = 0; i < einträge.size(); ++i)
        if (i == 0 || einträge[i].first != einträge[i - 1].first)
            ++zeilen;
    return zeilen;
}

struct Zeugenvorrat::Lesung
{
    QString tabelle;
    QStringList werte;
    Indexzeuge zeuge;
    std::future<void> lauf;
    std::mutex sperre;
    Datenbankverbindung* verbindung = nullptr; // while it reads
    bool abgebrochen = false;
};

void Zeugenvorrat::Vorauslesen(Lesung& lesung, const Öffnen& öffnen)
{
    const std::unique_ptr<Datenbankverbindung> eigene = öffnen();
    {
        const std::lock_guard sperre(lesung.sperre);
        if (lesung.abgebrochen)
            return;
        lesung.verbindung = eigene.get();
    }
    const auto abmelden = qScopeGuard([&lesung] {
        const std::lock_guard sperre(lesung.sperre);
        lesung.verbindung = nullptr;
    });
    EinträgeLesen(eigene->Handle(), lesung.tabelle, lesung.werte, lesung.zeuge);
}

Zeugenvorrat::Zeugenvorrat() = default;

Zeugenvorrat::Zeugenvorrat(sqlite3* geprüft, const Öffnen& öffnen, const QList<Baum>& bäume,
                           const Seitenleser& seiten)
{
    QHash<QString, QSet<QString>> groß; // by table, its large indexes
    for (const Baum& baum : bäume)
        if (baum.index &&
            BaumseiteLesen(seiten.Seite(baum.wurzel), baum.wurzel, seiten.Nutzbar()).art ==
                Baumseite::Art::IndexInnen)
            groß[baum.tabelle].insert(baum.name);
    for (auto tabelle = groß.cbegin(); tabelle != groß.cend(); ++tabelle) {
        const QStringList spalten = Scanspalten(geprüft, tabelle.key());
        if (spalten.isEmpty())
            continue;
        for (auto& [zeuge, werte] : Indexe(geprüft, tabelle.key(), spalten)) {
            if (!tabelle.value().contains(zeuge.name))
                continue;
            auto lesung = std::make_unique<Lesung>();
            lesung->tabelle = tabelle.key();
            lesung->werte = werte;
            lesung->zeuge = std::move(zeuge);
            Lesung* l = lesung.get();
            l->lauf = std::async(std::launch::async, [l, öffnen] { Vorauslesen(*l, öffnen); });
            m_lesungen.push_back(std::move(lesung));
        }
    }
}

Zeugenvorrat::~Zeugenvorrat()
{
    for (const std::unique_ptr<Lesung>& lesung : m_lesungen)
        if (lesung->lauf.valid())
            lesung->lauf.wait();
}

void Zeugenvorrat::Beschränken(const std::function<bool(const QString& tabelle)>& gebraucht)
{
    std::vector<std::unique_ptr<Lesung>> bleiben;
    for (std::unique_ptr<Lesung>& lesung : m_lesungen) {
        if (gebraucht(lesung->tabelle)) {
            bleiben.push_back(std::move(lesung));
            continue;
        }
        {
            const std::lock_guard sperre(lesung->sperre);
            lesung->abgebrochen = true;
            if (lesung->verbindung)
                lesung->verbindung->Unterbrechen();
        }
        // One taken (Nehmen) has ended.
        if (lesung->lauf.valid())
            lesung->lauf.wait();
    }
    m_lesungen = std::move(bleiben);
}

bool Zeugenvorrat::Nehmen(const QString& tabelle, const QStringList& werte, Indexzeuge& zeuge)
{
    for (std::unique_ptr<Lesung>& lesung : m_lesungen) {
        if (lesung->zeuge.name != zeuge.name || lesung->tabelle != tabelle ||
            lesung->werte != werte || !lesung->lauf.valid())
            continue;
        try {
            lesung->lauf.get();
        } catch (const std::exception&) {
            // Read again when asked: a failure then ends the rebuild as it would have.
            return false;
        }
        zeuge.einträge = std::move(lesung->zeuge.einträge);
        zeuge.ganz = lesung->zeuge.ganz;
        return true;
    }
    return false;
}

QStringList Scanspalten(sqlite3* db, const QString& tabelle)
{
    QStringList spalten;
    Vorbereitet lesen = Versuchen(db, Zeilenanweisung(tabelle));
    if (!lesen)
        return spalten;
    spalten.append(QStringLiteral("rowid"));
    for (int i = 1; i < sqlite3_column_count(lesen.get()); ++i)
        spalten.append(QString::fromUtf8(sqlite3_column_name(lesen.get(), i)));
    return spalten;
}

std::vector<Indexzeuge> Indexzeugen(sqlite3* geprüft, const Öffnen& öffnen, const QString& tabelle,
                                    const QStringList& spalten, const Zweifel& zweifel,
                                    Zeugenvorrat& vorrat)
{
    std::vector<Indexzeuge> zeugen;
    QList<QStringList> werte;
    for (auto& [zeuge, spaltenwerte] : Indexe(geprüft, tabelle, spalten)) {
        zeugen.push_back(std::move(zeuge));
        werte.append(spaltenwerte);
    }
    std::vector<size_t> lesen;
    for (size_t i = 0; i < zeugen.size(); ++i)
        if (!zweifel.Bezweifelt(zeugen[i].name) && !vorrat.Nehmen(tabelle, werte[i], zeugen[i]))
            lesen.push_back(i);
    if (lesen.size() == 1)
        EinträgeLesen(geprüft, tabelle, werte[lesen[0]], zeugen[lesen[0]]);
    if (lesen.size() <= 1)
        return zeugen;
    // Each tree read on its own, all at once: a large table's indexes take the time of one.
    std::vector<std::future<void>> läufe;
    for (const size_t i : lesen)
        läufe.push_back(std::async(std::launch::async, [&, i] {
            const std::unique_ptr<Datenbankverbindung> eigene = öffnen();
            EinträgeLesen(eigene->Handle(), tabelle, werte[i], zeugen[i]);
        }));
    for (std::future<void>& lauf : läufe)
        lauf.get();
    return zeugen;
}

namespace {

// The scan of the table's own tree from the key ?1 on, of the columns `gelesen`.
QString Scan(const QString& tabelle, const QString& gelesen)
{
    return QStringLiteral("SELECT %1 FROM %2 NOT INDEXED WHERE rowid >= ?1 ORDER BY rowid")
        .arg(gelesen, Bezeichner(tabelle));
}

} // namespace

QString Zeilenanweisung(const QString& tabelle)
{
    return Scan(tabelle, QStringLiteral("rowid, *"));
}

QString Zeugenscan(const QString& tabelle, const QStringList& spalten,
                   const std::vector<Indexzeuge>& zeugen)
{
    int bis = 0;
    for (const Indexzeuge& zeuge : zeugen)
        for (const int spalte : zeuge.spalten)
            bis = qMax(bis, spalte);
    QStringList gelesen{QStringLiteral("rowid")};
    for (int i = 1; i <= bis && i < spalten.size(); ++i)
        gelesen.append(Bezeichner(spalten[i]));
    return Scan(tabelle, gelesen.join(QLatin1Char(',')));
}

QString Suchanweisung(const QString& tabelle)
{
    return QStringLiteral("SELECT rowid, * FROM %1 NOT INDEXED WHERE rowid = ?1")
        .arg(Bezeichner(tabelle));
}

QString Eintragsanweisung(const QString& tabelle, const QString& index, const QStringList& werte)
{
    QStringList spalten;
    for (const QString& wert : werte)
        spalten.append(Bezeichner(wert));
    spalten.append(QStringLiteral("rowid"));
    // A scan of the index alone: no count, which SQLite would answer from whichever index is
    // narrowest, and only what the index itself holds.
    return QStringLiteral("SELECT %1 FROM %2 INDEXED BY %3")
        .arg(spalten.join(QLatin1Char(',')), Bezeichner(tabelle), Bezeichner(index));
}

QList<std::pair<QString, QString>> Zeugenanweisungen(sqlite3* db, const QString& tabelle)
{
    QList<std::pair<QString, QString>> anweisungen{{tabelle, Zeilenanweisung(tabelle)},
                                                   {tabelle, Suchanweisung(tabelle)}};
    const QStringList spalten = Scanspalten(db, tabelle);
    std::vector<Indexzeuge> zeugen;
    for (auto& [zeuge, werte] : Indexe(db, tabelle, spalten)) {
        anweisungen.append({zeuge.name, Eintragsanweisung(tabelle, zeuge.name, werte)});
        zeugen.push_back(std::move(zeuge));
    }
    anweisungen.append({tabelle, Zeugenscan(tabelle, spalten, zeugen)});
    return anweisungen;
}

} // namespace Reparaturzeugen
