#include "Sqltext.h"

#include <initializer_list>
#include <vector>

namespace {

struct Teil
{
    enum Art { Wort, Name, Literal, Zeichen, Ende };
    Art art = Ende;
    QString text;       // a word as written, a quoted name without its quotes, a sign itself
    qsizetype ende = 0; // the position after it

    bool ist(const char* wort) const
    {
        return art == Wort && text.compare(QLatin1String(wort), Qt::CaseInsensitive) == 0;
    }
    bool istEinesVon(std::initializer_list<const char*> wörter) const
    {
        for (const char* wort : wörter)
            if (ist(wort))
                return true;
        return false;
    }
    bool istZeichen(char zeichen) const
    {
        return art == Zeichen && text.size() == 1 && text[0] == QLatin1Char(zeichen);
    }
    bool istName() const { return art == Wort || art == Name; }
};

// Characters of an unquoted name or keyword, as SQLite takes them (every non-ASCII one too).
bool wortzeichen(char16_t c)
{
    return c >= 0x80 || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
           (c >= u'0' && c <= u'9') || c == u'_' || c == u'$';
}

class Zerleger
{
public:
    explicit Zerleger(QStringView sql) : m_sql(sql) {}

    Teil nächstes()
    {
        überspringen();
        Teil teil;
        if (m_pos >= m_sql.size())
            return teil;
        const char16_t c = m_sql[m_pos].unicode();
        if (c == u'\'') {
            teil.art = Teil::Literal;
            teil.text = zitiert(u'\'');
        } else if (c == u'"' || c == u'`') {
            teil.art = Teil::Name;
            teil.text = zitiert(c);
        } else if (c == u'[') {
            const qsizetype schluss = m_sql.indexOf(u']', m_pos + 1);
            const qsizetype ende = schluss < 0 ? m_sql.size() : schluss;
            teil.art = Teil::Name;
            teil.text = m_sql.sliced(m_pos + 1, ende - m_pos - 1).toString();
            m_pos = schluss < 0 ? ende : ende + 1;
        } else if (wortzeichen(c)) {
            const qsizetype anfang = m_pos;
            while (m_pos < m_sql.size() && wortzeichen(m_sql[m_pos].unicode()))
                ++m_pos;
            teil.art = Teil::Wort;
            teil.text = m_sql.sliced(anfang, m_pos - anfang).toString();
        } else {
            teil.art = Teil::Zeichen;
            teil.text = QString(QChar(c));
            ++m_pos;
        }
        teil.ende = m_pos;
        return teil;
    }

private:
    // White space and comments.
    void überspringen()
    {
        while (m_pos < m_sql.size()) {
            const QStringView rest = m_sql.sliced(m_pos);
            if (rest[0].isSpace()) {
                ++m_pos;
            } else if (rest.startsWith(u"--")) {
                const qsizetype zeilenende = m_sql.indexOf(u'\n', m_pos);
                m_pos = zeilenende < 0 ? m_sql.size() : zeilenende + 1;
            } else if (rest.startsWith(u"/*")) {
                const qsizetype schluss = m_sql.indexOf(u"*/", m_pos + 2);
                m_pos = schluss < 0 ? m_sql.size() : schluss + 2;
            } else {
                return;
            }
        }
    }

    // A literal or name in quotes, where a doubled quote stands for one.
    QString zitiert(char16_t quote)
    {
        QString text;
        ++m_pos;
        while (m_pos < m_sql.size()) {
            const QChar c = m_sql[m_pos++];
            if (c != quote) {
                text.append(c);
            } else if (m_pos < m_sql.size() && m_sql[m_pos] == quote) {
                text.append(c);
                ++m_pos;
            } else {
                break;
            }
        }
        return text;
    }

    QStringView m_sql;
    qsizetype m_pos = 0;
};

std::vector<Teil> zerlegen(const QString& sql)
{
    std::vector<Teil> teile;
    Zerleger zerleger(sql);
    for (Teil teil = zerleger.nächstes(); teil.art != Teil::Ende; teil = zerleger.nächstes())
        teile.push_back(std::move(teil));
    return teile;
}

// The index of the parenthesis that closes the one at `auf`, or the end.
size_t schließende(const std::vector<Teil>& teile, size_t auf)
{
    int tiefe = 0;
    for (size_t i = auf; i < teile.size(); ++i) {
        if (teile[i].istZeichen('('))
            ++tiefe;
        else if (teile[i].istZeichen(')') && --tiefe == 0)
            return i;
    }
    return teile.size();
}

// The arguments of a call whose parenthesis opens at `auf`; count(*) has none.
int argumente(const std::vector<Teil>& teile, size_t auf)
{
    const size_t zu = schließende(teile, auf);
    if (zu == auf + 1 || (zu == auf + 2 && teile[auf + 1].istZeichen('*')))
        return 0;
    int kommas = 0;
    int tiefe = 0;
    for (size_t i = auf + 1; i < zu; ++i) {
        if (teile[i].istZeichen('('))
            ++tiefe;
        else if (teile[i].istZeichen(')'))
            --tiefe;
        else if (tiefe == 0 && teile[i].istZeichen(','))
            ++kommas;
    }
    return kommas + 1;
}

// A call followed by OVER (after an optional FILTER) is a window function: it keeps the rows.
bool gefenstert(const std::vector<Teil>& teile, size_t auf)
{
    size_t i = schließende(teile, auf) + 1;
    if (i + 1 < teile.size() && teile[i].ist("FILTER") && teile[i + 1].istZeichen('('))
        i = schließende(teile, i + 1) + 1;
    return i < teile.size() && teile[i].ist("OVER");
}

// Words that end the FROM clause of a query on one table.
bool klauselwort(const Teil& teil)
{
    return teil.istEinesVon(
        {"WHERE", "GROUP", "HAVING", "ORDER", "LIMIT", "WINDOW", "UNION", "INTERSECT", "EXCEPT"});
}

// Reads a FROM clause that names one table: `[schema.]table [[AS] alias] [INDEXED BY index |
// NOT INDEXED]`. Gives the index after it, 0 for any other clause.
size_t einzelnesFrom(const std::vector<Teil>& teile, size_t i, QString& tabelle)
{
    auto name = [&](size_t j) { return j < teile.size() && teile[j].istName(); };
    auto wort = [&](size_t j, const char* w) { return j < teile.size() && teile[j].ist(w); };
    if (!name(i))
        return 0;
    tabelle = teile[i++].text;
    if (i < teile.size() && teile[i].istZeichen('.')) {
        if (!name(i + 1))
            return 0;
        tabelle = teile[i + 1].text;
        i += 2;
    }
    if (wort(i, "AS")) {
        if (!name(i + 1))
            return 0;
        i += 2;
    } else if (name(i) && !klauselwort(teile[i]) && !wort(i, "INDEXED") && !wort(i, "NOT")) {
        ++i;
    }
    if (wort(i, "INDEXED")) {
        if (!wort(i + 1, "BY") || !name(i + 2))
            return 0;
        i += 3;
    } else if (wort(i, "NOT")) {
        if (!wort(i + 1, "INDEXED"))
            return 0;
        i += 2;
    }
    if (i < teile.size() && !teile[i].istZeichen(';') && !klauselwort(teile[i]))
        return 0;
    return i;
}

} // namespace

namespace Sqltext {

QString Hauptwort(const QString& sql)
{
    Zerleger zerleger(sql);
    const Teil erstes = zerleger.nächstes();
    if (erstes.art != Teil::Wort)
        return {};
    if (!erstes.ist("WITH"))
        return erstes.text.toUpper();
    // The statement follows the common table expressions, outside their parentheses.
    int tiefe = 0;
    for (Teil teil = zerleger.nächstes(); teil.art != Teil::Ende; teil = zerleger.nächstes()) {
        if (teil.istZeichen('('))
            ++tiefe;
        else if (teil.istZeichen(')'))
            --tiefe;
        else if (tiefe == 0 &&
                 teil.istEinesVon({"SELECT", "VALUES", "INSERT", "REPLACE", "UPDATE", "DELETE"}))
            return teil.text.toUpper();
    }
    return {};
}

Einzeltabelle EinzelneTabelle(const QString& sql, const Gruppierend& gruppierend)
{
    const std::vector<Teil> teile = zerlegen(sql);
    if (teile.size() < 2 || !teile[0].ist("SELECT") || teile[1].ist("DISTINCT"))
        return {};
    Einzeltabelle ergebnis;
    ergebnis.nachSelect = teile[teile[1].ist("ALL") ? 1 : 0].ende;
    // Open parentheses, each true when it holds a sub-select, whose words are its own.
    std::vector<bool> klammern;
    int unterabfragen = 0;
    for (size_t i = 1; i < teile.size(); ++i) {
        const Teil& teil = teile[i];
        if (teil.istZeichen('(')) {
            const bool unter =
                i + 1 < teile.size() && teile[i + 1].istEinesVon({"SELECT", "WITH", "VALUES"});
            klammern.push_back(unter);
            unterabfragen += unter;
            continue;
        }
        if (teil.istZeichen(')')) {
            if (klammern.empty())
                return {};
            unterabfragen -= klammern.back();
            klammern.pop_back();
            continue;
        }
        if (unterabfragen > 0)
            continue;
        if (teil.istEinesVon({"GROUP", "HAVING", "UNION", "INTERSECT", "EXCEPT"}))
            return {};
        // "a IS DISTINCT FROM b" compares; it starts no FROM clause.
        if (teil.ist("FROM") && klammern.empty() && !teile[i - 1].ist("DISTINCT")) {
            if (!ergebnis.tabelle.isEmpty())
                return {};
            const size_t nach = einzelnesFrom(teile, i + 1, ergebnis.tabelle);
            if (nach == 0)
                return {};
            i = nach - 1;
            continue;
        }
        if (teil.istName() && i + 1 < teile.size() && teile[i + 1].istZeichen('(') &&
            !gefenstert(teile, i + 1) && gruppierend(teil.text, argumente(teile, i + 1)))
            return {};
    }
    if (ergebnis.tabelle.isEmpty() || !klammern.empty())
        return {};
    return ergebnis;
}

} // namespace Sqltext
