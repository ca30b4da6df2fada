/*
 * Checks the sums and texts shown when fresh prices are reviewed against stored values. Each
 * pending update pairs the stored value with a new valuation; the functions turn a list of them
 * into one difference, or a single one into a percentage and a line of detail. Time, time zone and
 * language are passed in for the detail line, so its text does not depend on the machine.
 */
#include "model/assets/PriceReview.h"

#include "currency/MoneyText.h"

#include <gtest/gtest.h>

namespace priceReviewTest {

using namespace pennrook::model;
using namespace pennrook::model::assets;

namespace {

// The price time is fixed; the detail test sets its own clock an hour later on the same day.
PendingUpdate update(double previous, double value, std::optional<double> changePct = std::nullopt,
                     Valuation::Status status = Valuation::Status::ok)
{
    PendingUpdate u;
    u.previousValue = previous;
    u.valuation.value = value;
    u.valuation.changePct = changePct;
    u.valuation.status = status;
    u.valuation.priceAt = QStringLiteral("2024-03-12T08:00:24Z");
    return u;
}

const QString kIsolateOpen = QString(QChar(0x2066));
const QString kIsolateClose = QString(QChar(0x2069));

}  // namespace

TEST(PriceReview, DeltaAndItsText)
{
    const pennrook::currency::MoneyDisplay rupiah;
    // The differences are added up with their signs: (2500 - 1000) + (1000 - 3000) = 1500 - 2000.
    EXPECT_EQ(reviewDelta({update(1000, 2500), update(3000, 1000)}), -500);
    EXPECT_EQ(reviewDelta({}), 0);
    struct Case {
        double delta;
        QString expected;
    };
    const Case cases[] = {
        {1500, kIsolateOpen + QStringLiteral("+1,500") + kIsolateClose},
        {-1500, kIsolateOpen + QStringLiteral("-1,500") + kIsolateClose},
        {0, kIsolateOpen + QStringLiteral("0") + kIsolateClose},
    };
    for (const Case& c : cases) EXPECT_EQ(reviewDeltaText(c.delta, rupiah), c.expected) << c.delta;
}

TEST(PriceReview, RowPercentAndDetail)
{
    struct Case {
        const char* name;
        PendingUpdate update;
        std::optional<double> expected;
    };
    // A change that comes with the quote wins even when the values disagree: here the value
    // doubles and -1.5 is still returned. Otherwise it is the difference over the size of the old
    // value, so -1000 to -500 is 500 / 1000, a rise of 50. An old value of 0 gives no percentage,
    // as there is nothing to divide by.
    const Case cases[] = {
        {"the quote's own change first", update(1000, 2000, -1.5), -1.5},
        {"else against the stored value", update(1000, 1250), 25},
        {"against a negative stored value by its size", update(-1000, -500), 50},
        {"nothing against a stored value of 0", update(0, 1250), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reviewPercent(c.update), c.expected);
    }

    const auto words = pennrook::locale::assetPhrases(pennrook::locale::AppLanguage::en);
    const QDateTime now(QDate(2024, 3, 12), QTime(9, 0), QTimeZone::utc());
    const pennrook::currency::MoneyDisplay rupiah;
    // Price time and clock fall on the same day in the given zone, so the date reads "today"; the
    // seconds are dropped.
    EXPECT_EQ(reviewRowDetail(update(1000, 2500), rupiah, words, now, pennrook::locale::AppLanguage::en, QTimeZone::utc()),
              QStringLiteral("1,000 \u2192 2,500 \u00B7 today 08:00"));
    // A value worked out by formula has no quote to show, so one sentence replaces both values and
    // the time.
    EXPECT_EQ(reviewRowDetail(update(1000, 2500, std::nullopt, Valuation::Status::formula), rupiah, words, now,
                              pennrook::locale::AppLanguage::en, QTimeZone::utc()),
              QStringLiteral("Calculated from the rate and dates"));
}

}  // namespace priceReviewTest
