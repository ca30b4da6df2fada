/*
 * Checks how dates are grouped into month or year keys, how a key steps back and how it is
 * labelled. Keys are the leading part of the date text, and a clock passed in supplies the current
 * period, so results do not depend on the day the tests run.
 */
#include "locale/LanguageStore.h"
#include "model/calendar/Clock.h"
#include "model/assets/HistoryPeriod.h"

#include <gtest/gtest.h>

namespace historyPeriodTest {

using namespace pennrook::model;

TEST(HistoryPeriod, KeysAreNewestFirstWithTheCurrentPeriod)
{
    const calendar::Clock may = calendar::Clock::atDay(QDate(2024, 5, 14));
    // The dates are out of order on purpose, and one carries a time that must not make a second
    // key for March.
    const QStringList dates{"2024-01-15", "2024-03-01", "2023-12-31", "2024-03-20T08:00:00Z"};
    EXPECT_EQ(assets::historyPeriodKeys(dates, assets::HistoryPeriod::monthly, may), (QStringList{"2024-05", "2024-03", "2024-01", "2023-12"}));
    EXPECT_EQ(assets::historyPeriodKeys(dates, assets::HistoryPeriod::yearly, may), (QStringList{"2024", "2023"}));
    // The current period is listed even when no date falls in it, and just once when some do.
    EXPECT_EQ(assets::historyPeriodKeys({}, assets::HistoryPeriod::monthly, may), (QStringList{"2024-05"}));
    EXPECT_EQ(assets::historyPeriodKeys({"2024-05-01", "2024-05-02"}, assets::HistoryPeriod::monthly, may), (QStringList{"2024-05"}));
    // Runs of one period, a period met again later, and dates too short for a whole key.
    EXPECT_EQ(assets::historyPeriodKeys({"", "", "2024-03-01", "2024-03-02", "2024-01-09", "2024-03-30", "2024", "2024"},
                                        assets::HistoryPeriod::monthly, may),
              (QStringList{"2024-05", "2024-03", "2024-01", "2024", ""}));
    EXPECT_EQ(assets::currentPeriodKey(assets::HistoryPeriod::yearly, may), QStringLiteral("2024"));
}

TEST(HistoryPeriod, TheCurrentPeriodFollowsTheClocksZone)
{
    // 23:30 UTC on 31 December is already New Year in Jakarta.
    const QDateTime late(QDate(2024, 12, 31), QTime(23, 30), QTimeZone::utc());
    const calendar::Clock jakarta = calendar::Clock::fixed(late, QTimeZone("Asia/Jakarta"));
    // 23:30 UTC is 06:30 the next morning at UTC+7, so the same instant gives two different months
    // depending on the clock's zone.
    EXPECT_EQ(assets::currentPeriodKey(assets::HistoryPeriod::monthly, jakarta), QStringLiteral("2025-01"));
    EXPECT_EQ(assets::currentPeriodKey(assets::HistoryPeriod::monthly, calendar::Clock::fixed(late, QTimeZone::utc())), QStringLiteral("2024-12"));
}

TEST(HistoryPeriod, PreviousKey)
{
    struct Case {
        const char* key;
        assets::HistoryPeriod period;
        std::optional<QString> previous;
    } cases[] = {
        {"2024-01", assets::HistoryPeriod::monthly, QStringLiteral("2023-12")},
        {"2024-03", assets::HistoryPeriod::monthly, QStringLiteral("2024-02")},
        {"soon", assets::HistoryPeriod::monthly, std::nullopt},
        {"2024", assets::HistoryPeriod::yearly, QStringLiteral("2023")},
        {"+2024", assets::HistoryPeriod::yearly, QStringLiteral("2023")},
        {"abcd", assets::HistoryPeriod::yearly, std::nullopt},
        {"", assets::HistoryPeriod::yearly, std::nullopt},
        {" 2024", assets::HistoryPeriod::yearly, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(assets::previousPeriodKey(QLatin1String(c.key), c.period), c.previous) << c.key;
}

TEST(HistoryPeriod, LabelsInTheAppLanguage)
{
    auto& language = pennrook::locale::LanguageStore::shared();
    // The language store is shared by the whole process, so the old language is kept and put back
    // at the end. The checks between must stay EXPECT: a failing ASSERT would return early and
    // leave English set for later tests.
    const auto before = language.language();
    language.setLanguage(pennrook::locale::AppLanguage::en);
    EXPECT_EQ(assets::historyPeriodLabel(assets::HistoryPeriod::monthly), QStringLiteral("Monthly"));
    EXPECT_EQ(assets::historyPeriodLabel(assets::HistoryPeriod::yearly), QStringLiteral("Yearly"));
    EXPECT_EQ(assets::historyKeyLabel(QStringLiteral("2025-03"), assets::HistoryPeriod::monthly), QStringLiteral("Mar 2025"));
    EXPECT_EQ(assets::historyKeyLabel(QStringLiteral("2025"), assets::HistoryPeriod::yearly), QStringLiteral("2025"));
    language.setLanguage(before);
}

}  // namespace historyPeriodTest
