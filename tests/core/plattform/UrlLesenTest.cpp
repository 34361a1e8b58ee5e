/*
 * Checks UrlLesen against a test server: status 200 yields the body, even an empty one, and each
 * failure tried yields an empty optional. A test first registers what a path answers, then reads
 * it through the address that Url builds. The server notes the paths asked for, so the first test
 * also shows one request per read, in order.
 */
#include "UrlLesen.h"
#include "HttpTestserver.h"
#include "Testumgebung.h"
#include "Zeitdienst.h"

namespace {

// Long enough for any loaded machine: the request and its answer run on threads of their own,
// which no wait clock sees.
constexpr int GeduldigMs = 120000;

class UrlLesenTest : public Testumgebung
{
protected:
    void SetUp() override
    {
        Testumgebung::SetUp();
        // Time-outs in real milliseconds; the slow answer comes long after its client gave up.
        Zeitdienst::WartefaktorSetzen(1.0);
    }

    // The path's leading slash is cut off because the server's address already ends in one.
    QString Url(const QString& pfad) const { return server.Adresse() + pfad.mid(1); }

    HttpTestserver server;
};

TEST_F(UrlLesenTest, a_successful_answer_gives_its_body_byte_for_byte)
{
    // The explicit length of 17 keeps the bytes from the NUL on; without it the array would end
    // after the 8 bytes before it.
    const QByteArray bytes("2.24_1\r\n\x00\xff\xfe\x80 Ende", 17);
    server.Antworten(QStringLiteral("/datei.bin"), 200, bytes);
    server.Antworten(QStringLiteral("/leer"), 200, {});

    const auto gelesen = UrlLesen(Url(QStringLiteral("/datei.bin")), GeduldigMs);
    const auto leer = UrlLesen(Url(QStringLiteral("/leer")), GeduldigMs);

    ASSERT_TRUE(gelesen.has_value());
    EXPECT_EQ(*gelesen, bytes);
    // An empty body must stay distinct from a failure: the optional holds a value, and that value
    // is empty.
    ASSERT_TRUE(leer.has_value());
    EXPECT_TRUE(leer->isEmpty());
    EXPECT_EQ(server.anfragen, QStringList({"/datei.bin", "/leer"}));
}

TEST_F(UrlLesenTest, every_kind_of_failure_gives_no_answer)
{
    server.Antworten(QStringLiteral("/fehlt"), 404, "Not Found");
    server.Antworten(QStringLiteral("/kaputt"), 500, "2.24_1");
    server.UnsinnAntworten(QStringLiteral("/unsinn"));
    server.OhneAntwortSchließen(QStringLiteral("/zu"));
    // Answers after 3000 ms, while its case below waits only 1000 ms.
    server.LangsamAntworten(QStringLiteral("/langsam"), 3000, 200, "2.24_1");
    const QString abgewiesen =
        QStringLiteral("http://127.0.0.1:%1/datei").arg(HttpTestserver::FreierPort());

    struct Fall
    {
        const char* name;
        QString url;
        int timeoutMs;
    };
    const Fall fälle[] = {
        {"HTTP error status", Url(QStringLiteral("/fehlt")), GeduldigMs},
        {"server error with a body", Url(QStringLiteral("/kaputt")), GeduldigMs},
        {"garbage instead of HTTP", Url(QStringLiteral("/unsinn")), GeduldigMs},
        {"closed without answering", Url(QStringLiteral("/zu")), GeduldigMs},
        {"slower than the time-out", Url(QStringLiteral("/langsam")), 1000},
        {"connection refused", abgewiesen, GeduldigMs},
        {"no URL at all", QStringLiteral("kein Url"), GeduldigMs},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        EXPECT_FALSE(UrlLesen(fall.url, fall.timeoutMs).has_value());
    }
}

} // namespace
