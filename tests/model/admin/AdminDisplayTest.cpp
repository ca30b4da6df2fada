#include "model/admin/AdminDates.h"
#include "model/admin/AdminDisplay.h"

#include <QtCore/QTimeZone>
#include <QtCore/QUrl>

#include <gtest/gtest.h>

namespace adminDisplayTest {

using namespace pennrook::model::admin;

QDateTime utc(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s), QTimeZone::utc());
}

TEST(AdminDisplay, ServerDateTextsInTheirFourForms)
{
    struct Case {
        const char* text;
        std::optional<QDateTime> instant;
    };
    const Case cases[] = {
        {"2025-03-01T10:20:30.123Z", utc(2025, 3, 1, 10, 20, 30).addMSecs(123)},
        {"2025-03-01T10:20:30Z", utc(2025, 3, 1, 10, 20, 30)},
        {"2025-03-01T10:20:30+07:00", utc(2025, 3, 1, 3, 20, 30)},
        {"2025-03-01 10:20:30", utc(2025, 3, 1, 10, 20, 30)},
        {"2025-03-01", QDate(2025, 3, 1).startOfDay().toUTC()},  // local midnight
        {"2025-03-01T10:20:30", std::nullopt},  // a time without a zone is not an instant
        {"2025-03-01T10:20Z", std::nullopt},
        {"2025-3-1", std::nullopt},
        {"01/03/2025", std::nullopt},
        {"2025-02-30", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(cachedAdminDate(QString::fromLatin1(c.text)), c.instant);
    }
}

TEST(AdminDisplay, DateMemoIsEmptiedWholeAtItsLimit)
{
    clearAdminDateMemo();
    cachedAdminDate(QString());
    cachedAdminDate(QStringLiteral("not a date"));
    EXPECT_EQ(adminDateMemoSize(), 0);  // failures and empty texts are not remembered
    const QDateTime base = utc(2000, 1, 1);
    for (qsizetype i = 0; i < kAdminDateMemoLimit; ++i)
        ASSERT_TRUE(cachedAdminDate(base.addSecs(i).toString(Qt::ISODate)).has_value());
    EXPECT_EQ(adminDateMemoSize(), kAdminDateMemoLimit);
    EXPECT_EQ(cachedAdminDate(base.toString(Qt::ISODate)), base);  // a hit adds nothing
    EXPECT_EQ(adminDateMemoSize(), kAdminDateMemoLimit);
    cachedAdminDate(QStringLiteral("1999-01-01T00:00:00Z"));
    EXPECT_EQ(adminDateMemoSize(), 1);
    clearAdminDateMemo();
}

TEST(AdminDisplay, RelativeTimes)
{
    const QDateTime at = QDateTime(QDate(2025, 3, 12), QTime(12, 0));  // local noon
    const std::optional<QString> text = at.toUTC().toString(Qt::ISODate);
    struct Case {
        qint64 ageSeconds;
        const char* expected;
    };
    const Case cases[] = {
        {-60, "Just now"}, {59, "Just now"}, {60, "1 min ago"}, {3599, "59 min ago"},
        {3600 * 3, "3h ago"},  // still today at 15:00
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ageSeconds);
        EXPECT_EQ(adminRelativeTime(text, at.addSecs(c.ageSeconds)), QString::fromLatin1(c.expected));
    }
    // 23 hours old and on yesterday's date; 30 hours old two calendar days back.
    EXPECT_EQ(adminRelativeTime(text, QDateTime(QDate(2025, 3, 13), QTime(11, 0))), QStringLiteral("Yesterday"));
    const QDateTime evening(QDate(2025, 3, 12), QTime(22, 0));
    EXPECT_EQ(adminRelativeTime(evening.toUTC().toString(Qt::ISODate), evening.addSecs(30 * 3600)),
              QStringLiteral("1 days ago"));
    const QString weekOld = adminRelativeTime(text, at.addDays(7));
    EXPECT_TRUE(weekOld.contains(QStringLiteral("12"))) << weekOld.toStdString();
    EXPECT_EQ(adminRelativeTime(QStringLiteral("soon"), at), QStringLiteral("—"));
    EXPECT_EQ(adminRelativeTime(std::nullopt, at), QStringLiteral("—"));
    EXPECT_EQ(adminDateTimeText(QStringLiteral("soon"), true), QStringLiteral("—"));
    EXPECT_EQ(adminDateTimeText(QStringLiteral("soon"), false), QStringLiteral("—"));
    EXPECT_EQ(adminTimeText(QStringLiteral("soon")), QString());
    EXPECT_TRUE(adminDateTimeText(text, false).contains(QStringLiteral("2025")));
}

TEST(AdminDisplay, ChartDateTextsAreUtc)
{
    const QDateTime lateEvening = utc(2025, 3, 1, 23, 30);
    EXPECT_EQ(formatAdminCSVDate(lateEvening), QStringLiteral("2025-03-01"));
    EXPECT_EQ(formatAdminCSVDate(lateEvening.toTimeZone(QTimeZone(9 * 3600))), QStringLiteral("2025-03-01"));
    EXPECT_TRUE(formatAdminDayMonthYear(lateEvening).contains(QStringLiteral("2025")));
    QList<QDateTime> days;
    for (int i = 0; i < 30; ++i) days.append(utc(2025, 3, 1).addDays(i));
    const auto marks = adminDateAxisMarks(days, 5);
    ASSERT_EQ(marks.size(), 5);
    EXPECT_EQ(marks[0].tick, utc(2025, 3, 4));
    EXPECT_EQ(marks[0].labelAt, utc(2025, 3, 4, 12));
    EXPECT_EQ(marks[4].tick, utc(2025, 3, 28));
}

TEST(AdminDisplay, CountriesAndFlags)
{
    const QString indonesia = countryName(QStringLiteral("ID")).value_or(QString());
    EXPECT_FALSE(indonesia.isEmpty());
    for (const char* code : {"idn", "IDN", "id", "ID"}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(countryName(QString::fromLatin1(code)), indonesia);
    }
    EXPECT_EQ(adminCountryCode(QStringLiteral("XKS")), QStringLiteral("XK"));
    for (const char* code : {"ZZZ", "I", "", "Q1", "ZZ"}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(countryName(QString::fromLatin1(code)), std::nullopt);
        EXPECT_EQ(countryFlag(QString::fromLatin1(code)), std::nullopt);
    }
    EXPECT_EQ(countryName(std::nullopt), std::nullopt);
    const char32_t us[] = {0x1F1FA, 0x1F1F8};
    EXPECT_EQ(countryFlag(QStringLiteral("us")), QString::fromUcs4(us, 2));
}

TEST(AdminDisplay, PlatformsSizesAndSources)
{
    EXPECT_EQ(platformName(QStringLiteral("iOS")), QStringLiteral("iOS"));
    EXPECT_EQ(platformName(QStringLiteral("MACOS")), QStringLiteral("macOS"));
    EXPECT_EQ(platformName(QStringLiteral("windows")), QStringLiteral("—"));
    EXPECT_EQ(platformName(std::nullopt), QStringLiteral("—"));

    struct Size {
        std::optional<qint64> bytes;
        const char* text;
    };
    const Size sizes[] = {{std::nullopt, "—"},  {-5, "-5 B"},         {1023, "1023 B"},       {1024, "1 KB"},
                          {1536, "2 KB"},       {1048575, "1024 KB"}, {1048576, "1.0 MB"}, {5000000, "4.8 MB"}};
    for (const Size& s : sizes) EXPECT_EQ(adminByteSizeText(s.bytes), QString::fromUtf8(s.text));

    struct Source {
        const char* source;
        const char* label;
    };
    const Source sources[] = {{"client:android", "Android"}, {"client-ios", "iOS"}, {"client", "Web"},
                              {"client::-ios", "iOS"},       {"Client:ios", "Server"}, {"server", "Server"},
                              {"client:web", "Web"}};
    for (const Source& s : sources) EXPECT_EQ(adminErrorSourceLabel(QString::fromLatin1(s.source)), QString::fromLatin1(s.label));
}

// An app's line names its host and the port the address gives; a search quoted back is cut to 40
// characters, never through a character.
TEST(AdminDisplay, AppAddressesAndQuotedSearches)
{
    const struct {
        const char* url;
        const char* shown;
    } addresses[] = {
        {"https://admin.example", "admin.example"},         {"https://admin.example/", "admin.example"},
        {"http://127.0.0.1:8081", "127.0.0.1:8081"},        {"http://localhost:39807/", "localhost:39807"},
        {"http://[::1]:9000", "[::1]:9000"},                {"https://ann:secret@admin.example:8443/api", "admin.example:8443"},
        {"https://xn--bcher-kva.example", "xn--bcher-kva.example"},
    };
    for (const auto& a : addresses) EXPECT_EQ(adminAppAddress(QUrl(QString::fromLatin1(a.url))), QString::fromLatin1(a.shown)) << a.url;

    EXPECT_EQ(adminQuotedSearch(QStringLiteral("bobby")), QStringLiteral("bobby"));
    EXPECT_EQ(adminQuotedSearch(QString(40, u'a')), QString(40, u'a'));
    EXPECT_EQ(adminQuotedSearch(QString(500, u'a')), QString(40, u'a') + u'\u2026');
    // Characters outside the first plane count once and are never halved.
    const QString faces = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(41);
    EXPECT_EQ(adminQuotedSearch(faces), QString::fromUtf8("\xF0\x9F\x98\x80").repeated(40) + u'\u2026');
}

namespace {
// `depth` arrays one inside the other around a 1, written with a blank after each bracket.
QString nested(int depth) { return QString(QStringLiteral("[ ")).repeated(depth) + u'1' + QString(QStringLiteral(" ]")).repeated(depth); }
}  // namespace

// A context too long or too deep to be read whole still shows what can be read, and says the rest
// is missing, rather than showing nothing.
// A purchase time with its zone written out gives, read from its text alone, the UTC day an instant
// read from it falls on; every other form is left for the full reading.
TEST(AdminDisplay, AStampsUtcDayIsTheDayOfItsInstant)
{
    const char* read[] = {"2025-03-09T22:15:00Z", "2025-03-10T05:15:00+07:00", "2025-03-09T23:59:59.999Z",
                          "2025-03-10T00:30:00+01:00", "2025-03-09T20:00:00-05:00", "2024-02-29T23:00:00-01:00",
                          "2025-12-31T23:30:00-00:30", "2025-01-01T00:10:00+14:00", "2025-03-09T10:20:00.5Z"};
    for (const char* text : read) {
        SCOPED_TRACE(text);
        const QString stamp = QString::fromLatin1(text);
        const auto day = adminUTCDayOfStamp(stamp);
        const auto instant = cachedAdminDate(stamp);
        ASSERT_TRUE(day.has_value());
        ASSERT_TRUE(instant.has_value());
        EXPECT_EQ(*day, adminUTCDayOf(*instant));
    }
    const char* left[] = {"2025-03-09",           "2025-03-09T10:20:00",     "2025-03-09 10:20:00",  "2025-03-09T24:00:00Z",
                          "2025-02-30T10:00:00Z", "2025-03-09T10:20:00+0700", "2025-03-09T10:20:00.1234Z", "2025-03-09T10:20:00z",
                          "2025-3-9T10:20:00Z",   ""};
    for (const char* text : left) EXPECT_EQ(adminUTCDayOfStamp(QString::fromLatin1(text)), std::nullopt) << text;
}

TEST(AdminDisplay, AContextPastTheLimitsShowsTheRowsThatFit)
{
    const QString ys(kAdminContextLimit, u'y');
    // A value that runs past the limit: the members before it, and its beginning cut with an ellipsis.
    const AdminContext longValue = adminContext(QStringLiteral(R"({"b": "x", "a": 1, "c": "%1", "d": 2})").arg(ys));
    ASSERT_EQ(longValue.rows.size(), 3);
    EXPECT_EQ(longValue.rows[0], (AdminContextRow{"a", "1"}));
    EXPECT_EQ(longValue.rows[1], (AdminContextRow{"b", "x"}));
    EXPECT_EQ(longValue.rows[2].key, QStringLiteral("c"));
    EXPECT_EQ(longValue.rows[2].value, QString(kAdminContextValueLimit, u'y') + u'\u2026');
    EXPECT_TRUE(longValue.truncated);
    EXPECT_TRUE(adminContextNote(longValue).has_value());

    // Many short members: those that begin within the limit, in key order.
    QStringList members;
    for (int i = 0; i < 3000; ++i) members << QStringLiteral(R"("k%1": "value %1")").arg(i, 4, 10, QChar(u'0'));
    const AdminContext many = adminContext(u'{' + members.join(QStringLiteral(", ")) + u'}');
    EXPECT_TRUE(many.truncated);
    EXPECT_GT(many.rows.size(), 2000);
    EXPECT_LT(many.rows.size(), 3000);
    EXPECT_EQ(many.rows.front(), (AdminContextRow{"k0000", "value 0000"}));
    EXPECT_TRUE(std::is_sorted(many.rows.cbegin(), many.rows.cend(),
                               [](const AdminContextRow& a, const AdminContextRow& b) { return a.key < b.key; }));

    // A string cut by the limit in the middle of its escapes keeps its whole characters only.
    const QString escapes = QString(QStringLiteral(R"(\u00e9\"\ud83d\ude00)")).repeated(kAdminContextLimit / 10);
    const AdminContext escaped = adminContext(QStringLiteral(R"({"e": "%1"})").arg(escapes));
    ASSERT_EQ(escaped.rows.size(), 1);
    EXPECT_TRUE(escaped.rows[0].value.startsWith(QStringLiteral("\u00e9\"\U0001F600\u00e9\"")));
    EXPECT_TRUE(escaped.rows[0].value.endsWith(u'\u2026'));
    EXPECT_FALSE(escaped.rows[0].value.contains(u'\\'));

    // Past the limit a context still has to be an object whose members read.
    for (const QString& odd : {QStringLiteral("[%1]").arg(ys), QStringLiteral(R"({"a" 1, "b": "%1"})").arg(ys),
                               QStringLiteral(R"({"a": tru, "b": "%1"})").arg(ys)}) {
        SCOPED_TRACE(odd.left(20).toStdString());
        EXPECT_EQ(adminContext(odd), AdminContext{});
    }
}

TEST(AdminDisplay, AValueNestedTooDeeplyIsShownAsSent)
{
    // The context is a level of its own: a value may nest one level less than the limit.
    const QString readable = nested(kAdminContextDepth - 1), tooDeep = nested(kAdminContextDepth);
    const AdminContext context = adminContext(QStringLiteral(R"({"ok": true, "fits": %1, "deep": %2})").arg(readable, tooDeep));
    ASSERT_EQ(context.rows.size(), 3);
    EXPECT_EQ(context.rows[0], (AdminContextRow{"deep", tooDeep}));
    EXPECT_EQ(context.rows[1], (AdminContextRow{"fits", QString(readable).remove(u' ')}));
    EXPECT_EQ(context.rows[2], (AdminContextRow{"ok", "true"}));
    EXPECT_TRUE(context.deep);
    EXPECT_FALSE(context.truncated);
    EXPECT_TRUE(adminContextNote(context).has_value());
    // Deep and malformed is still no context.
    EXPECT_EQ(adminContext(QStringLiteral(R"({"deep": %1, "x": })").arg(tooDeep)), AdminContext{});
}

// Keys sort by Unicode value: U+FF5E before U+1F600, although its UTF-16 unit is the larger.
TEST(AdminDisplay, ContextKeysSortByUnicodeValue)
{
    const auto rows = adminContextRows(QStringLiteral("{\"\U0001F600\": 1, \"\uFF5E\": 2, \"z\": 3}"));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].key, QStringLiteral("z"));
    EXPECT_EQ(rows[1].key, QStringLiteral("\uFF5E"));
    EXPECT_EQ(rows[2].key, QStringLiteral("\U0001F600"));
}

TEST(AdminDisplay, ErrorContextRowsAndLabels)
{
    const auto rows = adminContextRows(QStringLiteral(R"({"status": 500, "route": "/api/sync", "ok": false, "extra": null,
                                                           "nested": {"a": [1, "x"]}})"));
    const QList<AdminContextRow> expected{{"extra", "null"},
                                          {"nested", R"({"a":[1,"x"]})"},
                                          {"ok", "false"},
                                          {"route", "/api/sync"},
                                          {"status", "500"}};
    EXPECT_EQ(rows, expected);
    for (const char* odd : {"[1, 2]", "not json", "\"text\"", "", "{\"a\": "}) {
        SCOPED_TRACE(odd);
        EXPECT_TRUE(adminContextRows(QString::fromLatin1(odd)).isEmpty());
    }
    EXPECT_TRUE(adminContextRows(std::nullopt).isEmpty());
    // A long value is cut.
    const auto cut = adminContextRows(QStringLiteral(R"({"a": "%1"})").arg(QString(kAdminContextValueLimit + 10, u'x')));
    ASSERT_EQ(cut.size(), 1);
    EXPECT_EQ(cut[0].value.size(), kAdminContextValueLimit + 1);
    EXPECT_EQ(adminContextNote(adminContext(QStringLiteral(R"({"a": 1})"))), std::nullopt);

    struct Label {
        const char* key;
        const char* label;
    };
    const Label labels[] = {{"appVersion", "App version"}, {"statusCode", "Status code"}, {"requestId", "Request id"},
                            {"user_agent", "User agent"},  {"HTTPMethod", "H t t p method"}, {"id2Name", "Id2name"},
                            {"", ""}};
    for (const Label& l : labels) EXPECT_EQ(adminContextLabel(QString::fromLatin1(l.key)), QString::fromLatin1(l.label));
    EXPECT_EQ(adminDataCountLabel(QStringLiteral("creditLines")), QStringLiteral("Cards"));
    EXPECT_EQ(adminDataCountLabel(QStringLiteral("loyaltyPrograms")), QStringLiteral("Loyalty programs"));
}

TEST(AdminDisplay, AlertSymbols)
{
    struct Case {
        std::optional<QString> destination;
        const char* title;
        const char* symbol;
    };
    const Case cases[] = {
        {QStringLiteral("users"), "Trial started", "person.badge.plus"},
        {QStringLiteral("testers"), "", "iphone"},
        {QStringLiteral("elsewhere"), "Trial ends", "clock"},
        {std::nullopt, "Billing issue", "exclamationmark.circle"},
        {std::nullopt, "Refund", "exclamationmark.circle"},
        {std::nullopt, "trial", "creditcard"},
    };
    for (const Case& c : cases) EXPECT_EQ(adminAlertSymbolName(c.destination, QString::fromLatin1(c.title)), QString::fromLatin1(c.symbol));
}

}  // namespace adminDisplayTest
