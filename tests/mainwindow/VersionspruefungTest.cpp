/*
 * Checks how the answer of an update server is turned into a verdict: 0 for something newer
 * online, 1 for nothing newer, 2 for no usable answer. The table of cases feeds Auswerten
 * directly, without any network. The fixture after it sends the same question through the main
 * window to a local HTTP server, and also watches OnlineStand, which takes the version or date
 * read from a usable answer and must stay as it was when there is none.
 */
#include "Versionspruefung.h"
#include "FRMMAIN.h"
#include "HttpTestserver.h"
#include "Testumgebung.h"
#include "Zeitdienst.h"

#include <QNetworkProxy>
#include <cctype>

namespace {

using Versionsprüfung::Auswerten;
using Versionsprüfung::ModusProgramm;
using Versionsprüfung::ModusVerbandsorte;

// One row of the table. For mode 1 programm is compared and lupdao is 0; for mode 2 it is the
// other way round and programm stays empty.
struct Antwortfall
{
    const char* name;
    int modus;
    // Without a value there was no answer at all; an empty array is an answer with no contents.
    // Both must give 2.
    std::optional<QByteArray> antwort;
    Versionsnummer programm;
    long lupdao;
    int ergebnis;
    const char* onlineStand;
};

// GoogleTest finds this by argument-dependent lookup and prints the name of a failing case;
// otherwise it would print the raw bytes of the struct.
void PrintTo(const Antwortfall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

class Versionsantwort : public ::testing::TestWithParam<Antwortfall>
{
};

TEST_P(Versionsantwort, is_judged_as_the_version_file_says)
{
    const Antwortfall& fall = GetParam();

    const Versionsauskunft auskunft =
        Auswerten(fall.modus, fall.antwort, fall.lupdao, fall.programm);

    EXPECT_EQ(auskunft.Ergebnis, fall.ergebnis);
    // QString treats null and empty as equal, so either one matches an expected "".
    EXPECT_EQ(auskunft.OnlineStand, QString::fromUtf8(fall.onlineStand));
}

// 7 characters up to and including the CR plus 43 fillers make exactly 50, the longest answer
// still accepted; one more and the result is 2. The CR ends the version, so the fillers are not
// read.
const QByteArray fünfzig = QByteArray("2.24_1\r") + QByteArray(43, 'x');

// Major decides before minor, and minor before revision: 2.24_1 is not newer than 3.0.0 although
// 24 is greater than 0, while 3.0_0 is newer than 2.99.99. In mode 2 the online date must be
// strictly greater than lupdao, so 20210315 against 20210315 gives 1, and a lupdao of 0 makes a
// valid date count as newer.
INSTANTIATE_TEST_SUITE_P(
    Fälle, Versionsantwort,
    ::testing::Values(
        Antwortfall{"same version", 1, "2.24_1", {2, 24, 1}, 0, 1, "2.24 Rev. 1"},
        Antwortfall{"newer revision", 1, "2.24_1", {2, 24, 0}, 0, 0, "2.24 Rev. 1"},
        Antwortfall{"newer minor", 1, "2.24_1", {2, 23, 9}, 0, 0, "2.24 Rev. 1"},
        Antwortfall{"smaller major", 1, "2.24_1", {3, 0, 0}, 0, 1, "2.24 Rev. 1"},
        Antwortfall{"newer major", 1, "3.0_0", {2, 99, 99}, 0, 0, "3.0 Rev. 0"},
        Antwortfall{"leading zeros dropped", 1, "2.05_3", {2, 5, 3}, 0, 1, "2.5 Rev. 3"},
        Antwortfall{"cut at CR LF", 1, "2.24_1\r\n", {2, 24, 1}, 0, 1, "2.24 Rev. 1"},
        Antwortfall{"text after the digits", 1, "2.24_1 beta", {2, 24, 0}, 0, 0, "2.24 Rev. 1"},
        Antwortfall{"no digits read as 0", 1, "x.y_z", {0, 0, 1}, 0, 1, "0.0 Rev. 0"},
        Antwortfall{"50 characters are used", 1, fünfzig, {2, 24, 0}, 0, 0, "2.24 Rev. 1"},
        Antwortfall{"51 characters", 1, fünfzig + 'x', {2, 24, 0}, 0, 2, ""},
        Antwortfall{"no answer", 1, std::nullopt, {2, 24, 0}, 0, 2, ""},
        Antwortfall{"empty answer", 1, "", {2, 24, 0}, 0, 2, ""},
        Antwortfall{"no point", 1, "224_1", {2, 24, 0}, 0, 2, ""},
        Antwortfall{"no underscore", 1, "2.24", {2, 24, 0}, 0, 2, ""},
        Antwortfall{"underscore before the point", 1, "2_24.1", {2, 24, 0}, 0, 2, ""},
        Antwortfall{"number too large", 1, "99999999999.1_1", {2, 24, 0}, 0, 2, ""},
        Antwortfall{
            "web page instead", 1, "<html><body>Not found</body></html>", {2, 24, 0}, 0, 2, ""},
        Antwortfall{"date equal", 2, "20210315", {}, 20210315, 1, "20210315"},
        Antwortfall{"date later", 2, "20210316", {}, 20210315, 0, "20210316"},
        Antwortfall{"date earlier", 2, "20210314", {}, 20210315, 1, "20210314"},
        Antwortfall{"no LUPDAO yet", 2, "20210315", {}, 0, 0, "20210315"},
        Antwortfall{"date with CR LF", 2, "20210316\r\n", {}, 20210315, 0, "20210316"},
        Antwortfall{"date with LF alone", 2, "20210316\n", {}, 20210315, 0, "20210316"},
        Antwortfall{"date not a number", 2, "2021-03-16", {}, 20210315, 2, ""},
        Antwortfall{"date too large", 2, "99999999999", {}, 20210315, 2, ""},
        Antwortfall{"date empty line", 2, "\r\n", {}, 20210315, 2, ""},
        Antwortfall{"unknown mode", 3, "2.24_1", {2, 24, 0}, 0, 2, ""}),
    [](const ::testing::TestParamInfo<Antwortfall>& info) {
        // GoogleTest allows only letters, digits and underscores in these names and requires them
        // to be unique: "cut at CR LF" becomes "cut_at_CR_LF".
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(Versionsdatei, is_named_per_mode_on_the_configured_server)
{
    // No server set, no address: there is no default server.
    EXPECT_EQ(Versionsprüfung::VersionsdateiAdresse({}, ModusProgramm), QString());
    // An address of blanks alone counts as not set.
    EXPECT_EQ(Versionsprüfung::VersionsdateiAdresse(QStringLiteral("  "), ModusVerbandsorte),
              QString());
    // The blanks around the address are cut off and the missing slash is added; in the next check
    // an existing slash is not doubled.
    EXPECT_EQ(Versionsprüfung::VersionsdateiAdresse(QStringLiteral(" http://h:8080/sub "),
                                                    ModusVerbandsorte),
              QStringLiteral("http://h:8080/sub/BrevoluxAO.version"));
    EXPECT_EQ(Versionsprüfung::VersionsdateiAdresse(QStringLiteral("http://h/"), ModusProgramm),
              QStringLiteral("http://h/brevolux32.version"));
}

// The check through the main window against a local update server.
class Onlineprüfung : public Testumgebung
{
protected:
    void SetUp() override
    {
        Testumgebung::SetUp();
        // Real time-outs: a good answer must never be cut off by a busy machine.
        Zeitdienst::WartefaktorSetzen(1.0);
        // A marker no server answer contains, so a test can see whether a check has written to
        // OnlineStand.
        fenster.OnlineStand = QStringLiteral("vorher");
    }

    int Prüfen(int modus, long lupdao = 0)
    {
        return fenster.NeueVersionVorhanden(modus, server.Adresse(), lupdao);
    }

    // Builds an answer as the version file holds it: Stand(2, 24, 1) gives "2.24_1" and a CR LF.
    static QByteArray Stand(int major, int minor, int revision)
    {
        return QStringLiteral("%1.%2_%3\r\n").arg(major).arg(minor).arg(revision).toLatin1();
    }

    // Declared before the window and so destroyed after it: the server outlives the window that
    // sends it requests.
    HttpTestserver server;
    FRMMAIN fenster;
    const Versionsnummer programm = Programmversion();
};

TEST_F(Onlineprüfung, the_program_version_is_compared_with_the_servers)
{
    // The "older" case below uses M - 1, which must not become negative.
    ASSERT_GE(programm.Major, 1);
    struct Fall
    {
        const char* name;
        QByteArray antwort;
        int ergebnis;
        QString stand;
    };
    const auto text = [](int major, int minor, int revision) {
        return QStringLiteral("%1.%2 Rev. %3").arg(major).arg(minor).arg(revision);
    };
    const auto [M, m, r] = programm;
    // Built from the running program's own version, so the cases stay right when that changes.
    // "older" has 99 as minor and revision to show that they do not outweigh a smaller major.
    const Fall fälle[] = {
        {"newer", Stand(M, m, r + 1), 0, text(M, m, r + 1)},
        {"same", Stand(M, m, r), 1, text(M, m, r)},
        {"older", Stand(M - 1, 99, 99), 1, text(M - 1, 99, 99)},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        server.Antworten(QStringLiteral("/brevolux32.version"), 200, fall.antwort);

        EXPECT_EQ(Prüfen(ModusProgramm), fall.ergebnis);
        EXPECT_EQ(fenster.OnlineStand, fall.stand);
    }
    // One request per check, so no answer is reused from an earlier one.
    EXPECT_EQ(server.anfragen.size(), 3);
}

TEST_F(Onlineprüfung, the_release_site_date_is_compared_with_LUPDAO)
{
    server.Antworten(QStringLiteral("/BrevoluxAO.version"), 200, "20210316\r\n");

    // The server's date stays 20210316 while the stored one moves from a day before it to a day
    // after; only the first makes the online date newer.
    EXPECT_EQ(Prüfen(ModusVerbandsorte, 20210315), 0);
    EXPECT_EQ(fenster.OnlineStand, QStringLiteral("20210316"));
    EXPECT_EQ(Prüfen(ModusVerbandsorte, 20210316), 1);
    EXPECT_EQ(Prüfen(ModusVerbandsorte, 20210317), 1);
    EXPECT_EQ(server.anfragen, QStringList(3, QStringLiteral("/BrevoluxAO.version")));
}

TEST_F(Onlineprüfung, without_a_server_there_is_no_check_and_no_network_access)
{
    // Every request of the program would reach the test server as its proxy.
    const QNetworkProxy vorher = QNetworkProxy::applicationProxy();
    QNetworkProxy::setApplicationProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), server.Port()));

    for (const char* updateServer : {"", "   "})
        for (const int modus : {ModusProgramm, ModusVerbandsorte}) {
            SCOPED_TRACE(modus);
            EXPECT_EQ(
                fenster.NeueVersionVorhanden(modus, QString::fromUtf8(updateServer), 20210315), 2);
        }

    // The proxy applies to the whole process and would also redirect the requests of later tests.
    QNetworkProxy::setApplicationProxy(vorher);
    EXPECT_EQ(fenster.OnlineStand, QStringLiteral("vorher"));
    EXPECT_EQ(server.anfragen, QStringList());
}

TEST_F(Onlineprüfung, a_failing_server_gives_no_usable_answer_and_keeps_OnlineStand)
{
    enum Art { Status, Unsinn, Langsam, Zu, Abgewiesen };
    struct Fall
    {
        const char* name;
        Art art;
    };
    const Fall fälle[] = {{"not found", Status},
                          {"garbage", Unsinn},
                          {"slower than the time-out", Langsam},
                          {"closed without answering", Zu},
                          {"refused", Abgewiesen}};
    const QString datei = QStringLiteral("/brevolux32.version");
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        QString adresse = server.Adresse();
        switch (fall.art) {
        case Status:
            // The body is a well-formed version, so it must be the status that makes the answer
            // unusable.
            server.Antworten(datei, 404, "2.24_1");
            break;
        case Unsinn:
            server.UnsinnAntworten(datei);
            break;
        case Langsam:
            Zeitdienst::WartefaktorSetzen(0.01); // the client gives up after 50 ms
            // 99.0_0 would give 0 if the client waited for it, so the expected 2 shows that it
            // gave up first.
            server.LangsamAntworten(datei, 3000, 200, "99.0_0");
            break;
        case Zu:
            server.OhneAntwortSchließen(datei);
            break;
        case Abgewiesen:
            adresse = QStringLiteral("http://127.0.0.1:%1/").arg(HttpTestserver::FreierPort());
            break;
        }

        // Called directly and not through Prüfen, which always uses the test server's address,
        // while the "refused" case needs another one.
        EXPECT_EQ(fenster.NeueVersionVorhanden(ModusProgramm, adresse, 0), 2);
        EXPECT_EQ(fenster.OnlineStand, QStringLiteral("vorher"));
        // Set back in every pass, so the shortened time-out affects the slow case alone.
        Zeitdienst::WartefaktorSetzen(1.0);
    }
}

} // namespace
