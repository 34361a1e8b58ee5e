/*
 * Maps the pages of an SQLite file and damages chosen ones on purpose. Seitenplan gives each page
 * its kind and tree, and each tree its leaves in key order. Beschädigt alters one page in a copy
 * of the file's bytes, whereas FalscheWurzel only picks a wrong root page and WurzelÄndern writes
 * one into the file. The plan must describe the very file being damaged, as page offsets and
 * foreign targets come from it. A damage that does not apply yields nothing.
 */
#include "Seitenschaden.h"

#include "Datenbankverbindung.h"
#include "Datensatzgruppe.h"

#include <QFile>
#include <QRandomGenerator>
#include <QtEndian>
#include <algorithm>
#include <stdexcept>

namespace {

bool Schemabaum(const QString& name)
{
    return name == QLatin1String("sqlite_schema") || name == QLatin1String("sqlite_master");
}

[[noreturn]] void Scheitern(const QString& was)
{
    throw std::runtime_error(was.toStdString());
}

// The tree (a table or an index) with the most leaves among those `passt` accepts; its middle
// leaf, or nothing.
template <typename Bedingung>
std::optional<qint64> MittleresBlattDesGrößten(const Seitenplan& plan, Bedingung passt)
{
    // A tie goes to the tree met first, a table before its indexes; one without leaves cannot win,
    // as `meiste` starts at 0. Of 4 or 5 leaves, the one at index 2 is returned.
    QString bester;
    qsizetype meiste = 0;
    for (const QString& tabelle : plan.tabellen)
        for (const QString& baum : QStringList{tabelle} + plan.indizes.value(tabelle)) {
            const qsizetype blätter = plan.Blätter(baum).size();
            if (passt(tabelle, baum) && blätter > meiste) {
                bester = baum;
                meiste = blätter;
            }
        }
    if (bester.isEmpty())
        return std::nullopt;
    const QList<qint64> blätter = plan.Blätter(bester);
    return blätter.at(blätter.size() / 2);
}

// The b-tree page at `anfang` of the file's bytes: where its header lies (page 1: after the
// file's header), and its fields.
struct Baumseite
{
    // Points into the caller's bytes, so it is valid only while that array is neither resized nor
    // freed.
    char* seite;
    int kopf;

    quint8 Typ() const { return static_cast<quint8>(seite[kopf]); }
    bool Innen() const { return Typ() == 0x02 || Typ() == 0x05; }
    bool Baum() const { return Innen() || Typ() == 0x0a || Typ() == 0x0d; }
    int Zellen() const { return qFromBigEndian<quint16>(seite + kopf + 3); }
    void ZellenSetzen(int zahl)
    {
        qToBigEndian<quint16>(static_cast<quint16>(zahl), seite + kopf + 3);
    }
    // Two-byte cell pointers follow the header, which takes 12 bytes on an interior page and 8 on
    // a leaf. On page 1, were it interior, pointer 3 would lie at 100 + 12 + 2 * 3 = 118.
    char* Zeiger(int zelle) const { return seite + kopf + (Innen() ? 12 : 8) + 2 * zelle; }
};

} // namespace

const char* Artname(Seitenart art)
{
    switch (art) {
    case Seitenart::Tabellenblatt:
        return "table_leaf";
    case Seitenart::Tabellenknoten:
        return "table_interior";
    case Seitenart::Indexblatt:
        return "index_leaf";
    case Seitenart::Indexknoten:
        return "index_interior";
    case Seitenart::Überlauf:
        return "overflow";
    case Seitenart::Freilistenstamm:
        return "freelist_trunk";
    case Seitenart::Freilistenblatt:
        return "freelist_leaf";
    case Seitenart::Schema:
        return "schema";
    }
    return "";
}

Seitenplan::Seitenplan(const QString& datei)
{
    Datenbankverbindung db(datei);
    seitengröße = db.Einzelwert(QStringLiteral("PRAGMA page_size")).toLongLong();
    seitenzahl = db.Einzelwert(QStringLiteral("PRAGMA page_count")).toLongLong();
    // Filled before the dbstat query, which names only a page's tree, not whether that is an index
    // or whose.
    QMap<QString, QString> tabelleVon;
    QMap<QString, bool> istIndex;
    for (auto liste = db.Abfrage(QStringLiteral(
             "SELECT type, name, tbl_name, sql LIKE 'CREATE UNIQUE%' FROM sqlite_master "
             "WHERE type IN ('table', 'index') ORDER BY name"));
         !liste.Ende(); liste.ZumNächsten()) {
        const QString name = liste.Wert(1).toString();
        const QString tabelle = liste.Wert(2).toString();
        tabelleVon[name] = tabelle;
        istIndex[name] = liste.Wert(0).toString() == QLatin1String("index");
        if (!istIndex[name]) {
            tabellen.append(name);
        } else {
            indizes[tabelle].append(name);
            if (liste.Wert(3).toBool())
                eindeutige[tabelle].append(name);
        }
    }
    for (auto liste = db.Abfrage(QStringLiteral(
             "SELECT name, pageno, pagetype, ncell FROM dbstat ORDER BY name, path"));
         !liste.Ende(); liste.ZumNächsten()) {
        Seite seite;
        seite.baum = liste.Wert(0).toString();
        seite.nummer = liste.Wert(1).toLongLong();
        seite.zellen = liste.Wert(3).toInt();
        const QString typ = liste.Wert(2).toString();
        const bool index = istIndex.value(seite.baum);
        seite.tabelle = tabelleVon.value(seite.baum, seite.baum);
        // The schema comes first: any page of its tree, overflow pages included, is Schema.
        if (Schemabaum(seite.baum))
            seite.art = Seitenart::Schema;
        else if (typ == QLatin1String("overflow"))
            seite.art = Seitenart::Überlauf;
        else if (typ == QLatin1String("leaf"))
            seite.art = index ? Seitenart::Indexblatt : Seitenart::Tabellenblatt;
        else
            seite.art = index ? Seitenart::Indexknoten : Seitenart::Tabellenknoten;
        seiten.append(seite);
    }
    // The freelist: from the header's first trunk page along its chain.
    QFile f(datei);
    const QByteArray kopf = f.open(QIODevice::ReadOnly) ? f.read(100) : QByteArray();
    if (kopf.size() < 100)
        Scheitern(QStringLiteral("no database header in %1").arg(datei));
    // dbstat does not list free pages, so the file itself is read. A trunk page holds the next
    // trunk's number (0 ends the chain), the count of its leaves, then their numbers.
    for (qint64 stamm = qFromBigEndian<quint32>(kopf.constData() + 32); stamm != 0;) {
        // Page numbers start at 1: with 4096-byte pages, page 5 begins at 16384.
        f.seek((stamm - 1) * seitengröße);
        const QByteArray inhalt = f.read(seitengröße);
        seiten.append({stamm, Seitenart::Freilistenstamm, {}, {}, 0});
        const quint32 blätter = qFromBigEndian<quint32>(inhalt.constData() + 4);
        // The second condition keeps the reads within the page whatever the count says: 4096 bytes
        // have room for (4096 - 8) / 4 = 1022 numbers.
        for (quint32 i = 0; i < blätter && 8 + 4 * (i + 1) <= quint32(inhalt.size()); ++i)
            seiten.append({qFromBigEndian<quint32>(inhalt.constData() + 8 + 4 * i),
                           Seitenart::Freilistenblatt,
                           {},
                           {},
                           0});
        stamm = qFromBigEndian<quint32>(inhalt.constData());
    }
    std::sort(seiten.begin(), seiten.end(),
              [](const Seite& a, const Seite& b) { return a.nummer < b.nummer; });
    // The leaves in the order of their keys (dbstat's path), kept apart from the order above.
    for (auto liste = db.Abfrage(QStringLiteral(
             "SELECT name, pageno FROM dbstat WHERE pagetype='leaf' ORDER BY name, path"));
         !liste.Ende(); liste.ZumNächsten())
        m_blätter[liste.Wert(0).toString()].append(liste.Wert(1).toLongLong());
}

QList<Seite> Seitenplan::VonArt(Seitenart art) const
{
    QList<Seite> gewählt;
    for (const Seite& seite : seiten)
        if (seite.art == art)
            gewählt.append(seite);
    return gewählt;
}

QList<qint64> Seitenplan::Blätter(const QString& baum) const
{
    return m_blätter.value(baum);
}

Seite Seitenplan::Nummer(qint64 nummer) const
{
    for (const Seite& seite : seiten)
        if (seite.nummer == nummer)
            return seite;
    return {};
}

const char* Schadensname(Seitenschaden schaden)
{
    switch (schaden) {
    case Seitenschaden::Zufallsbytes:
        return "random_bytes";
    case Seitenschaden::ZeigerUmEins:
        return "pointers_plus_1";
    case Seitenschaden::ZeigerUmDrei:
        return "pointers_plus_3";
    case Seitenschaden::ZellzahlHoch:
        return "count_raised";
    case Seitenschaden::ZellzahlTief:
        return "count_lowered";
    case Seitenschaden::ZellzahlHalb:
        return "count_halved";
    case Seitenschaden::KindFremd:
        return "child_to_other_leaf";
    case Seitenschaden::FortsetzungFremd:
        return "next_to_other_page";
    }
    return "";
}

QList<Seitenschaden> Schäden(Seitenart art)
{
    const QList<Seitenschaden> blatt{Seitenschaden::Zufallsbytes, Seitenschaden::ZeigerUmEins,
                                     Seitenschaden::ZeigerUmDrei, Seitenschaden::ZellzahlHoch,
                                     Seitenschaden::ZellzahlTief};
    const QList<Seitenschaden> knoten =
        blatt + QList<Seitenschaden>{Seitenschaden::ZellzahlHalb, Seitenschaden::KindFremd};
    switch (art) {
    case Seitenart::Tabellenblatt:
    case Seitenart::Indexblatt:
        return blatt;
    case Seitenart::Tabellenknoten:
    case Seitenart::Indexknoten:
    // The schema's tree may be a single leaf; Beschädigt then returns nothing for ZellzahlHalb and
    // KindFremd, which need an interior page.
    case Seitenart::Schema:
        return knoten;
    case Seitenart::Überlauf:
        return {Seitenschaden::Zufallsbytes, Seitenschaden::FortsetzungFremd};
    default:
        return {Seitenschaden::Zufallsbytes};
    }
}

qint64 FremdesBlatt(const Seitenplan& plan, const Seite& seite)
{
    const bool index = seite.art == Seitenart::Indexblatt || seite.art == Seitenart::Indexknoten;
    const auto blatt =
        MittleresBlattDesGrößten(plan, [&](const QString& tabelle, const QString& baum) {
            // Another table's tree of the same sort: an index leaf for an index's leaf or interior
            // page, a table leaf for all other kinds, overflow and schema pages included.
            return tabelle != seite.tabelle && (baum != tabelle) == index;
        });
    if (!blatt)
        Scheitern(QStringLiteral("no other tree for page %1").arg(seite.nummer));
    return *blatt;
}

std::optional<QByteArray> Beschädigt(const QByteArray& inhalt, const Seitenplan& plan,
                                     const Seite& seite, Seitenschaden schaden, quint32 zufall)
{
    QByteArray ergebnis = inhalt;
    // data() detaches the copy, so `inhalt` stays as it was. On page 1 the b-tree header follows
    // the 100-byte file header, which the random bytes spare.
    Baumseite b{ergebnis.data() + (seite.nummer - 1) * plan.seitengröße,
                seite.nummer == 1 ? 100 : 0};
    if (schaden == Seitenschaden::Zufallsbytes) {
        // Seeded, so the same `zufall` gives the same bytes and a case can be repeated.
        QRandomGenerator würfel(zufall);
        for (qint64 i = b.kopf; i < plan.seitengröße; ++i)
            b.seite[i] = static_cast<char>(würfel.generate() & 0xff);
        return ergebnis;
    }
    // An overflow page starts with the number of the next page in its chain and has no b-tree
    // header, so it is dealt with before the Baum() check.
    if (schaden == Seitenschaden::FortsetzungFremd) {
        if (seite.art != Seitenart::Überlauf)
            return std::nullopt;
        qToBigEndian<quint32>(static_cast<quint32>(FremdesBlatt(plan, seite)), b.seite);
        return ergebnis;
    }
    if (!b.Baum())
        Scheitern(QStringLiteral("page %1 is no b-tree page").arg(seite.nummer));
    const int zellen = b.Zellen();
    switch (schaden) {
    case Seitenschaden::ZeigerUmEins:
    case Seitenschaden::ZeigerUmDrei:
        // Each cell then seems to start 1 or 3 bytes late, 4000 becoming 4001 or 4003, so its
        // fields are read from the wrong bytes.
        if (zellen == 0)
            return std::nullopt;
        for (int i = 0; i < zellen; ++i)
            qToBigEndian<quint16>(qFromBigEndian<quint16>(b.Zeiger(i)) +
                                      (schaden == Seitenschaden::ZeigerUmEins ? 1 : 3),
                                  b.Zeiger(i));
        break;
    // The seven extra pointers are read from whatever follows the pointer array: 20 cells become
    // 27.
    case Seitenschaden::ZellzahlHoch:
        b.ZellenSetzen(zellen + 7);
        break;
    // Cells are in key order, so the one with the greatest key drops out: 20 become 19. Its bytes
    // stay on the page.
    case Seitenschaden::ZellzahlTief:
        if (zellen == 0)
            return std::nullopt;
        b.ZellenSetzen(zellen - 1);
        break;
    // Halving rounds down, 5 cells to 2. The header keeps its right-most child, so the subtrees
    // cut off lie before that one.
    case Seitenschaden::ZellzahlHalb:
        if (!b.Innen() || zellen == 0)
            return std::nullopt;
        b.ZellenSetzen(zellen / 2);
        break;
    // An interior cell begins with its left child's page number. Its pointer counts from the
    // page's start, not the header's. Of 20 cells, the one at index 10 is redirected.
    case Seitenschaden::KindFremd:
        if (!b.Innen() || zellen == 0)
            return std::nullopt;
        qToBigEndian<quint32>(static_cast<quint32>(FremdesBlatt(plan, seite)),
                              b.seite + qFromBigEndian<quint16>(b.Zeiger(zellen / 2)));
        break;
    default:
        break;
    }
    return ergebnis;
}

const char* Wurzelname(Wurzelschaden schaden)
{
    switch (schaden) {
    case Wurzelschaden::EigenesBlatt:
        return "root_to_own_leaf";
    case Wurzelschaden::FremdesBlatt:
        return "root_to_other_tables_leaf";
    case Wurzelschaden::Indexseite:
        return "root_to_index_page";
    case Wurzelschaden::FreieSeite:
        return "root_to_free_page";
    case Wurzelschaden::HinterEnde:
        return "root_past_the_end";
    }
    return "";
}

std::optional<qint64> FalscheWurzel(const Seitenplan& plan, const QString& tabelle,
                                    Wurzelschaden schaden)
{
    switch (schaden) {
    case Wurzelschaden::EigenesBlatt: {
        const QList<qint64> blätter = plan.Blätter(tabelle);
        // A tree with a single leaf has that leaf as its root, so pointing there would change
        // nothing.
        if (blätter.size() < 2)
            return std::nullopt;
        return blätter.at(blätter.size() / 2);
    }
    case Wurzelschaden::FremdesBlatt:
        return MittleresBlattDesGrößten(plan, [&](const QString& andere, const QString& baum) {
            return andere != tabelle && baum == andere;
        });
    case Wurzelschaden::Indexseite:
        return MittleresBlattDesGrößten(plan, [&](const QString& andere, const QString& baum) {
            return andere != tabelle && baum != andere;
        });
    case Wurzelschaden::FreieSeite: {
        // Only the freelist's leaves, not its trunks; the plan is sorted by number, so the first
        // is the lowest.
        const QList<Seite> frei = plan.VonArt(Seitenart::Freilistenblatt);
        if (frei.isEmpty())
            return std::nullopt;
        return frei.first().nummer;
    }
    case Wurzelschaden::HinterEnde:
        // For a file of 200 pages this is page 250.
        return plan.seitenzahl + 50;
    }
    return std::nullopt;
}

void WurzelÄndern(const QString& datei, const QString& tabelle, qint64 seite)
{
    Datenbankverbindung db(datei);
    // SQLite refuses an UPDATE of sqlite_master unless this is on.
    db.Ausführen(QStringLiteral("PRAGMA writable_schema=ON"));
    // Only the table's own entry changes; its indexes keep their root pages, which LageNachWurzel
    // counts on when it calls them whole.
    db.Ausführen(
        QStringLiteral("UPDATE sqlite_master SET rootpage=? WHERE type='table' AND name=?"),
        {seite, tabelle});
}
