// Reading a fund's price per unit from the text lines of a picture of its price page.

#include "model/assets/NavText.h"

#include <gtest/gtest.h>

#include <optional>

namespace navTextTest {

using namespace pennrook::model::assets;

TEST(NavText, NumberTokensWorkOutTheirSeparators)
{
    const struct {
        const char* token;
        std::optional<double> value;
    } cases[] = {
        {"1.234,5678", 1234.5678}, {"1,234.5678", 1234.5678}, {"1,234", 1234},    {"12,5", 12.5},
        {"1234,567", 1234.567},    {"1.234", 1234},           {"1234.567", 1234.567}, {"1.234.567", 1234567},
        {"1,234,567", 1234567},    {"", std::nullopt},        {"abc", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseNavNumber(QString::fromLatin1(c.token)), c.value) << c.token;
}

TEST(NavText, DatesAndBareNumbersAreNoCandidates)
{
    const struct {
        const char* line;
        QList<double> candidates;
    } cases[] = {
        {"NAV/Unit 1.234,5678", {1234.5678}},
        // The day a price is for is no price, whichever way it is written.
        {"NAV 16.12.2025 1.234,56", {1234.56}},
        {"per 2025.12.16: 1.567,23", {1567.23}},
        {"16/12/25 NAB 1.111,11", {1111.11}},
        {"Tanggal 1-2-2025 harga 2.000,5", {2000.5}},
        // Not a calendar day: read as numbers.
        {"12.345.678,00 and 45.13.2025", {12345678, 45.13}},
        {"NAV 1234", {}},
        {"9,87 and 10,5", {9.87, 10.5}},
    };
    for (const auto& c : cases) EXPECT_EQ(navNumberCandidates(QString::fromLatin1(c.line)), c.candidates) << c.line;
}

TEST(NavText, TheLabelledNumberWinsElseAPriceSizedOne)
{
    const struct {
        QStringList lines;
        std::optional<double> nav;
    } cases[] = {
        {{"Reksa Dana Pasar Uang", "NAV/Unit 1.234,5678"}, 1234.5678},
        {{"NAB", "1.567,2345", "Total 99.999,00"}, 1567.2345},
        // A dated price page: the price, not the date.
        {{"NAV 16.12.2025 1.234,56"}, 1234.56},
        // Not above 10 after the label: the next line, then any price-sized number.
        {{"NAV 9,87", "return 2,5%", "Harga 1.450,25"}, 1450.25},
        {{"Total 12.345.678,00", "1.234,56"}, 1234.56},
        // A lower-case label is none; an upper-case word holding it is one.
        {{"nav 55,5"}, std::nullopt},
        {{"NAVPU 55,5"}, 55.5},
        {{"NAV 1234"}, std::nullopt},
        {{"Harga 99,99", "100000,5"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(extractNav(c.lines), c.nav) << c.lines.join(u'|').toStdString();
}

}  // namespace navTextTest
