/*
 * Passes small hand-made event lists through the admin history functions and checks their order,
 * category filter, title split and CSV export. The list cases compare ids only, through idsOf, so
 * a failure shows the wrong order at once. The export case compares the whole text, quotes and
 * line ends included.
 */
#include "model/admin/AdminHistoryEvents.h"

#include <gtest/gtest.h>

namespace adminHistoryEventsTest {

using namespace pennrook::model::admin;

// The model functions accept this test-only struct, so they depend on its field names. Rows fill
// it by position, so field order matters; the last two have defaults and may be left out.
struct Event {
    QString id;
    QString type;
    QString label;
    std::optional<QString> product;
    QString source;
    QString at;
    std::optional<double> amount{};
    std::optional<QString> currency{};
};

QStringList idsOf(const QList<Event>& events)
{
    QStringList ids;
    for (const Event& e : events) ids.append(e.id);
    return ids;
}

TEST(AdminHistoryEvents, NewestFirstAndFilteredByKind)
{
    const QList<Event> events{{"a", "purchased", "Bought", {}, "apple", "2025-03-02T10:00:00Z"},
                              {"b", "refunded", "Refund", {}, "apple", "2025-03-01T09:00:00Z"},
                              {"c", "first_seen", "Joined", {}, "app", "2025-03-02T10:00:00Z"},
                              {"d", "mystery", "?", {}, "app", "whenever"},
                              {"e", "billing_issue", "Card declined", {}, "apple", "later"}};
    // a and c share a time and keep their input order; d and e have no readable date and go last,
    // also in input order. The outer parentheses stop the macro from splitting at the commas in
    // the braces.
    EXPECT_EQ(idsOf(adminOrderedHistoryEvents(events)), (QStringList{"a", "c", "b", "d", "e"}));
    struct Case {
        AdminHistoryCategory category;
        QStringList ids;
    };
    // An unknown type such as mystery appears under all and in no other category.
    const Case cases[] = {{AdminHistoryCategory::all, {"a", "c", "b", "d", "e"}},
                          {AdminHistoryCategory::subscription, {"a"}},
                          {AdminHistoryCategory::billing, {"b", "e"}},
                          {AdminHistoryCategory::account, {"c"}}};
    for (const Case& c : cases) EXPECT_EQ(idsOf(adminFilteredHistoryEvents(events, c.category)), c.ids);
    EXPECT_EQ(adminHistoryKind(QStringLiteral("mystery")).symbol, QStringLiteral("circle.dotted"));
    EXPECT_TRUE(adminHistoryKind(QStringLiteral("billing_recovered")).checkBadge);
    EXPECT_EQ(adminHistoryCategoryFromRaw(QStringLiteral("Billing")), AdminHistoryCategory::billing);
    // Raw names match by exact case, and a miss gives no value rather than a fallback category.
    EXPECT_EQ(adminHistoryCategoryFromRaw(QStringLiteral("billing")), std::nullopt);
}

TEST(AdminHistoryEvents, TitlesAndExport)
{
    // Only the first match is split off, so the second Pro stays in the tail. Matching is
    // case-sensitive, and with no match or an empty product the whole label stays in the first
    // part.
    EXPECT_EQ(adminHistoryEventTitle(QStringLiteral("Bought Pro Yearly, Pro again"), QStringLiteral("Pro")),
              (AdminHistoryTitle{"Bought ", "Pro", " Yearly, Pro again"}));
    EXPECT_EQ(adminHistoryEventTitle(QStringLiteral("Bought pro"), QStringLiteral("Pro")), (AdminHistoryTitle{"Bought pro", "", ""}));
    EXPECT_EQ(adminHistoryEventTitle(QStringLiteral("Bought"), QString()), (AdminHistoryTitle{"Bought", "", ""}));

    const QList<Event> events{{"1", "refunded", "=HYPERLINK()", QStringLiteral("Pro"), "apple", "2025-03-01", -99000, "IDR"},
                              {"2", "purchased", R"(Said "hi")", {}, "lynk", "2025-03-02", 12.5, {}}};
    // Rows come newest first, so 2 precedes 1. A label starting with = gets an apostrophe, which
    // makes spreadsheets read it as text, while the negative amount gets none. Absent values
    // become empty quoted fields.
    EXPECT_EQ(adminHistoryCsv(events),
              QStringLiteral("id,type,label,product,source,date,amount,currency\r\n"
                             "\"2\",\"purchased\",\"Said \"\"hi\"\"\",\"\",\"lynk\",\"2025-03-02\",\"12.5\",\"\"\r\n"
                             "\"1\",\"refunded\",\"'=HYPERLINK()\",\"Pro\",\"apple\",\"2025-03-01\",\"-99000.0\",\"IDR\"\r\n"));
}

}  // namespace adminHistoryEventsTest
