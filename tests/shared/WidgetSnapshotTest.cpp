/*
 * Tests the JSON form of WidgetSnapshot in both directions: what toJson writes, byte for byte
 * where order matters, and what fromJson accepts or refuses. Most tests start from one fully
 * filled snapshot and then change a single thing, either on the struct before writing or on the
 * parsed JSON before reading. The second way goes through fullObject, setAt and textOf, which can
 * produce texts that toJson itself would not write.
 */
#include "shared/WidgetSnapshot.h"
#include "platform/JsonReader.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace widgetSnapshotTest {

using pennrook::shared::WidgetSnapshot;

namespace {

// A snapshot with every optional field present, so that a field the coding forgets shows.
WidgetSnapshot fullSnapshot()
{
    WidgetSnapshot s;
    s.generatedAt = QDateTime(QDate(2025, 1, 6), QTime(10, 0, 0), QTimeZone::utc());
    s.isHidden = false;
    s.lang = QStringLiteral("id");
    // The rate is a ratio without a short decimal form, so the round trip also tests that enough
    // digits are written.
    s.money = {QStringLiteral("Rp"), false, 1.0 / 15800};

    WidgetSnapshot::Due bill{QStringLiteral("due-1"), QStringLiteral("Electricity"), 450000.5, QStringLiteral("2025-01-09"),
                             QStringLiteral("bill")};
    // The two dues divide the optional fields between them: this one carries the face, subtitle,
    // brand and symbol, the next one the card id. Dropping either would leave some field untested.
    bill.face = QList<QString>{QStringLiteral("#112233"), QStringLiteral("#445566")};
    bill.subtitle = QStringLiteral("PLN");
    bill.brandId = QStringLiteral("pln");
    bill.symbol = QStringLiteral("bolt.fill");
    WidgetSnapshot::Due card{QStringLiteral("due-2"), QStringLiteral("BCA Everyday"), 1200000, QStringLiteral("2025-01-15"),
                             QStringLiteral("card")};
    card.cardId = QStringLiteral("card-1");
    s.dues = {bill, card};

    s.budget = WidgetSnapshot::Budget{5000000, 1250000.25, QStringLiteral("2025-01-31"), QStringLiteral("2025-01-01")};
    s.cards = {WidgetSnapshot::Card{QStringLiteral("card-1"), QStringLiteral("BCA"), QStringLiteral("Everyday"),
                                    QStringLiteral("4242"), 20000000, 14500000, {QStringLiteral("#0A0B0C")}, true}};
    s.totalLimit = 20000000;
    s.totalRemaining = 14500000;

    WidgetSnapshot::Spending spending;
    spending.month = QStringLiteral("2025-01");
    spending.spent = 1250000.25;
    spending.lastMonthSpent = 3100000;
    spending.topCategory = QStringLiteral("Food");
    spending.topCategoryAmount = 600000;
    spending.daily = {0, 120000.5, 35000};
    spending.topCategoryIcon = QStringLiteral("fork.knife");
    spending.topCategoryColor = WidgetSnapshot::Shade{QStringLiteral("#FF9500"), QStringLiteral("#FF9F0A")};
    spending.earlier = QList<WidgetSnapshot::Spending::Month>{{QStringLiteral("2024-12"), {1000, 2000}}};
    s.spending = spending;

    s.netWorth = WidgetSnapshot::NetWorth{
        125000000, 5.2, 150000000, 25000000,
        {{QStringLiteral("2024-12"), 118800000}, {QStringLiteral("2025-01"), 125000000}}, 40000000, 110000000};
    s.accent = WidgetSnapshot::Accent{{QStringLiteral("#34C759"), QStringLiteral("#30D158")},
                                      {QStringLiteral("#FFFFFF"), QStringLiteral("#000000")},
                                      {{QStringLiteral("#E0F5E6"), QStringLiteral("#1C3A24")}}};
    return s;
}

// Parsed with Qt's own reader instead of fromJson, so the object can be edited freely without the
// rules under test getting in the way.
QJsonObject fullObject() { return QJsonDocument::fromJson(fullSnapshot().toJson()).object(); }

// QJsonObject keeps its keys sorted, so this text is not in declaration order; the cases that
// decode therefore also show that reading does not depend on key order.
QByteArray textOf(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

// Changes one value at a path of keys and list positions inside `o`; an empty value removes it.
void setAt(QJsonObject& o, QStringList path, const std::optional<QJsonValue>& value)
{
    // The path is taken by value and shortened at each level, and it must hold at least one entry.
    // For {"dues", "0", "amount"} the first call takes "dues" and "0", and the nested call
    // receives just "amount".
    const QString key = path.takeFirst();
    if (path.isEmpty()) {
        if (value)
            o.insert(key, *value);
        else
            o.remove(key);
        return;
    }
    if (o.value(key).isArray()) {
        // Qt's JSON containers are handed out as copies, so each changed element, list or child
        // has to be put back into its parent; without that the edit would be lost.
        QJsonArray list = o.value(key).toArray();
        const int index = path.takeFirst().toInt();
        QJsonObject element = list.at(index).toObject();
        if (path.isEmpty()) {
            // At a list position an absent value is stored as null, so the list keeps its length
            // and the later positions stay valid.
            list.replace(index, value.value_or(QJsonValue()));
        } else {
            setAt(element, path, value);
            list.replace(index, element);
        }
        o.insert(key, list);
        return;
    }
    // A missing key gives an empty object here, so a path through it would create the levels in
    // between.
    QJsonObject child = o.value(key).toObject();
    setAt(child, path, value);
    o.insert(key, child);
}

}  // namespace

TEST(WidgetSnapshotCoding, EveryFieldComesBackFromItsOwnText)
{
    const WidgetSnapshot original = fullSnapshot();
    const auto back = WidgetSnapshot::fromJson(original.toJson());
    ASSERT_TRUE(back) << back.error().message().toStdString();
    EXPECT_EQ(*back, original);
    // Comparing the texts as well catches a difference that equality of the structs might not look
    // at.
    EXPECT_EQ(back->toJson(), original.toJson());
}

TEST(WidgetSnapshotCoding, WritesKeysInDeclarationOrderAndLeavesAbsentOptionalsOut)
{
    WidgetSnapshot s = fullSnapshot();
    // The count ties the list below to the struct: a new top-level key makes it 13 and fails here
    // until the list is extended too.
    EXPECT_EQ(QJsonDocument::fromJson(s.toJson()).object().keys().size(), 12);
    const QByteArray full = s.toJson();
    const char* const order[] = {"\"generatedAt\"", "\"isHidden\"", "\"lang\"", "\"money\"", "\"dues\"", "\"budget\"",
                                 "\"cards\"", "\"totalLimit\"", "\"totalRemaining\"", "\"spending\"", "\"netWorth\"", "\"accent\""};
    // The order is read from the raw bytes, because a parsed QJsonObject would return its keys
    // sorted. A key that is missing gives -1, which is never greater than the previous position,
    // so it fails as well. The quotes in each search text keep it from matching inside a longer
    // key.
    qsizetype last = -1;
    for (const char* key : order) {
        const qsizetype at = full.indexOf(key);
        EXPECT_GT(at, last) << key;
        last = at;
    }
    EXPECT_TRUE(full.startsWith(R"({"generatedAt":"2025-01-06T10:00:00Z",)")) << full.constData();

    s.budget.reset();
    s.spending.reset();
    s.netWorth.reset();
    s.accent.reset();
    s.money.conversionRate.reset();
    // Replaces both dues with one that sets no optional field, so that the exact text below also
    // shows nested optionals being left out rather than written as null.
    s.dues = {WidgetSnapshot::Due{QStringLiteral("d"), QStringLiteral("n"), 1, QStringLiteral("2025-01-09"), QStringLiteral("loan")}};
    s.cards.clear();
    const QByteArray text = s.toJson();
    EXPECT_EQ(text, QByteArray(R"({"generatedAt":"2025-01-06T10:00:00Z","isHidden":false,"lang":"id",)"
                               R"("money":{"symbol":"Rp","showDecimals":false},)"
                               R"("dues":[{"id":"d","name":"n","amount":1,"dueDate":"2025-01-09","kind":"loan"}],)"
                               R"("cards":[],"totalLimit":20000000,"totalRemaining":14500000})"));
    const auto back = WidgetSnapshot::fromJson(text);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->budget || back->spending || back->netWorth || back->accent || back->money.conversionRate);
}

TEST(WidgetSnapshotCoding, DatesAreWrittenInUtcWholeSeconds)
{
    WidgetSnapshot s = fullSnapshot();
    // Half past five in the afternoon at seven hours ahead of UTC is 10:30:15.750Z. The expected
    // text ends in 15 and not 16, so the fraction is cut off, not rounded.
    s.generatedAt = QDateTime(QDate(2025, 1, 6), QTime(17, 30, 15, 750), QTimeZone(7 * 3600));
    const auto back = WidgetSnapshot::fromJson(s.toJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(QJsonDocument::fromJson(s.toJson()).object().value(u"generatedAt").toString(),
              QStringLiteral("2025-01-06T10:30:15Z"));
    EXPECT_EQ(back->generatedAt, QDateTime(QDate(2025, 1, 6), QTime(10, 30, 15), QTimeZone::utc()));
}

// A figure that is not finite has no form in the file: wherever it is, nothing is written, so the
// widgets never show it as 0.
TEST(WidgetSnapshotCoding, ASnapshotWithAFigureThatIsNotFiniteIsNotWritten)
{
    // Static, so the lambdas below can use them without a capture.
    static constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    static constexpr double inf = std::numeric_limits<double>::infinity();
    // Each entry spoils one figure at a different depth: a top-level number, an optional one, a
    // field of a list element, a bare list of numbers, an optional record and a list inside it. A
    // writer that checks only some of these levels fails at the printed index.
    const std::function<void(WidgetSnapshot&)> breaks[] = {
        [](WidgetSnapshot& s) { s.totalLimit = nan; },
        [](WidgetSnapshot& s) { s.money.conversionRate = inf; },
        [](WidgetSnapshot& s) { s.dues[0].amount = -inf; },
        [](WidgetSnapshot& s) { s.spending->daily = {1, nan, 3}; },
        [](WidgetSnapshot& s) { s.netWorth->changePercent = nan; },
        [](WidgetSnapshot& s) { s.netWorth->history[0].value = inf; },
    };
    // The unspoiled snapshot must write something first; otherwise the empty results below would
    // prove nothing.
    ASSERT_FALSE(fullSnapshot().toJson().isEmpty());
    for (size_t i = 0; i < std::size(breaks); ++i) {
        WidgetSnapshot s = fullSnapshot();
        breaks[i](s);
        EXPECT_TRUE(s.toJson().isEmpty()) << i;
    }
}

TEST(WidgetSnapshotCoding, ReadingIsStrictWhereRequiredAndTolerantOfWhatItDoesNotName)
{
    struct Case {
        const char* name;
        QStringList path;
        std::optional<QJsonValue> value;  // none: the key is removed
        bool decodes;
    };
    // std::nullopt removes the key, while QJsonValue() puts an explicit null in its place. Both
    // are accepted for an optional field and refused for a required one, and null is also refused
    // as an element of a list. An optional field that is present with the wrong type fails the
    // whole reading instead of counting as absent.
    const Case cases[] = {
        {"missing required top-level key", {"money"}, std::nullopt, false},
        {"null in a required list", {"cards"}, QJsonValue(), false},
        {"null in an optional record", {"budget"}, QJsonValue(), true},
        {"missing optional record", {"netWorth"}, std::nullopt, true},
        {"missing required key of one card", {"cards", "0", "hasImage"}, std::nullopt, false},
        {"missing required key of a nested optional", {"accent", "heat"}, std::nullopt, false},
        {"text for a number", {"dues", "0", "amount"}, QJsonValue(QStringLiteral("12")), false},
        {"text for a Boolean", {"isHidden"}, QJsonValue(QStringLiteral("true")), false},
        {"number for a text", {"lang"}, QJsonValue(1), false},
        {"wrong type in an optional record", {"budget"}, QJsonValue(QStringLiteral("x")), false},
        {"wrong type in an optional text", {"dues", "1", "cardId"}, QJsonValue(7), false},
        {"null in a list of numbers", {"spending", "daily"}, QJsonArray{1, QJsonValue(), 3}, false},
        {"null list element of dues", {"dues", "1"}, QJsonValue(), false},
        {"null optional text", {"dues", "0", "subtitle"}, QJsonValue(), true},
        {"integer for a number", {"money", "conversionRate"}, QJsonValue(2), true},
        {"unknown top-level key", {"widgetVersion"}, QJsonValue(3), true},
        {"unknown nested key", {"cards", "0", "network"}, QJsonValue(QStringLiteral("visa")), true},
        {"date without a time", {"generatedAt"}, QJsonValue(QStringLiteral("2025-01-06")), false},
        {"date without a zone", {"generatedAt"}, QJsonValue(QStringLiteral("2025-01-06T10:00:00")), false},
        {"no date at all", {"generatedAt"}, QJsonValue(QStringLiteral("yesterday")), false},
        {"impossible date", {"generatedAt"}, QJsonValue(QStringLiteral("2025-02-30T10:00:00Z")), false},
        {"date as a number", {"generatedAt"}, QJsonValue(1736157600), false},
        {"date with an offset", {"generatedAt"}, QJsonValue(QStringLiteral("2025-01-06T17:00:00+07:00")), true},
        {"date with a fraction", {"generatedAt"}, QJsonValue(QStringLiteral("2025-01-06T10:00:00.750Z")), true},
    };
    for (const Case& c : cases) {
        // Built afresh for each case, so one case's damage does not carry over into the next.
        QJsonObject o = fullObject();
        setAt(o, c.path, c.value);
        const auto decoded = WidgetSnapshot::fromJson(textOf(o));
        EXPECT_EQ(decoded.has_value(), c.decodes) << c.name;
        // All accepted dates name the same second: 17:00 at +07:00 is 10:00Z, and the .750
        // fraction is dropped. One expected value therefore serves them all.
        if (decoded && c.path.first() == u"generatedAt") {
            EXPECT_EQ(decoded->generatedAt, QDateTime(QDate(2025, 1, 6), QTime(10, 0), QTimeZone::utc())) << c.name;
        }
    }
    EXPECT_FALSE(WidgetSnapshot::fromJson("not json"));
    // Valid JSON is not enough; the top level has to be an object.
    EXPECT_FALSE(WidgetSnapshot::fromJson("[]"));
    EXPECT_FALSE(WidgetSnapshot::fromJson(""));
}

TEST(WidgetSnapshotCoding, AFileWithOnlyTheRequiredKeysReads)
{
    const auto s = WidgetSnapshot::fromJson(
        R"({"generatedAt":"2025-01-06T10:00:00Z","isHidden":true,"lang":"de","money":{"symbol":"","showDecimals":true},)"
        R"("dues":[],"cards":[],"totalLimit":0,"totalRemaining":0})");
    ASSERT_TRUE(s) << s.error().message().toStdString();
    EXPECT_TRUE(s->isHidden);
    EXPECT_EQ(s->lang, QStringLiteral("de"));
    EXPECT_FALSE(s->budget || s->spending || s->netWorth || s->accent || s->money.conversionRate);
    // With an empty symbol and no conversion rate, the number stands alone and unscaled, and
    // showDecimals pads 1234.5 to two places. The grouping is a comma even though lang is "de".
    EXPECT_EQ(s->money.format(1234.5), QStringLiteral("1,234.50"));
}

TEST(WidgetSnapshotCoding, ShadesAreEqualAndHashAlikeByBothTexts)
{
    const WidgetSnapshot::Shade a{QStringLiteral("#111111"), QStringLiteral("#222222")};
    const WidgetSnapshot::Shade b = a;
    // The same two texts in the other order. A hash that mixed them without regard to position,
    // such as a plain XOR, would give this shade the same value as the first one.
    const WidgetSnapshot::Shade swapped{a.dark, a.light};
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_NE(a, swapped);
    EXPECT_NE(qHash(a), qHash(swapped));
}

}  // namespace widgetSnapshotTest
