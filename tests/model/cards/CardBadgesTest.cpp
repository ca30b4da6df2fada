/*
 * Checks the short text a card shows for its next due date, and the names under which the card
 * stack styles are stored and shown. Each badge case pairs a line built by a small helper with a
 * fixed day, so the machine's date plays no part. The language store is shared by the whole
 * process, so both tests set English before they compare texts.
 */
#include "model/document/CreditLineOperations.h"
#include "model/cards/CardBadges.h"
#include "locale/LanguageStore.h"

#include <gtest/gtest.h>

namespace cardBadgesTest {

using namespace pennrook;
using namespace pennrook::model;

namespace {

// Leaving out paid gives a line with no list of marks at all, which differs from an empty list;
// the cases use both, and both read as unpaid.
CreditLine card(qint64 dueDay, std::optional<QList<QString>> paid = std::nullopt,
                CreditLineType type = CreditLineType::creditCard)
{
    CreditLine l;
    l.id = QStringLiteral("c");
    l.type = type;
    l.dueDay = dueDay;
    l.paidPeriods = std::move(paid);
    return l;
}

QString dueIn(qint64 days) { return QStringLiteral("%1d Left").arg(days); }

}  // namespace

TEST(CardDueBadge, ReadsThePaidMarkOfTheNextDueDate)
{
    locale::LanguageStore::shared().setLanguage(locale::AppLanguage::en);
    const QString paid = QStringLiteral("Paid");
    const QString today = QStringLiteral("Today");
    struct Case {
        const char* name;
        QDate day;
        CreditLine line;
        QString expected;
    };
    // A mark counts only if it names the next due date itself. On 16 March the next one is 15
    // April, 15 days to the end of March plus 15, so the mark for 15 March no longer applies and
    // 30 days are left. Due day 31 falls on 30 April in a 30-day month, 10 days after the 20th.
    const Case cases[] = {
        {"unpaid, due in 5 days", QDate(2025, 3, 10), card(15), dueIn(5)},
        {"marked paid before its due date", QDate(2025, 3, 10), card(15, QList<QString>{QStringLiteral("2025-03-15")}), paid},
        // The statement that fell due last month is paid; this month's is not yet.
        {"last month's mark", QDate(2025, 3, 10), card(15, QList<QString>{QStringLiteral("2025-02-15")}), dueIn(5)},
        {"due today", QDate(2025, 3, 15), card(15, QList<QString>{}), today},
        {"due today and paid", QDate(2025, 3, 15), card(15, QList<QString>{QStringLiteral("2025-03-15")}), paid},
        {"the day after, next month's counts", QDate(2025, 3, 16), card(15, QList<QString>{QStringLiteral("2025-03-15")}), dueIn(30)},
        {"31st in a 30-day month", QDate(2025, 4, 20), card(31), dueIn(10)},
        {"pay-later follows the card rules", QDate(2025, 3, 10), card(12, std::nullopt, CreditLineType::paylater), dueIn(2)},
        {"debit shows its kind", QDate(2025, 3, 10), card(15, QList<QString>{QStringLiteral("2025-03-15")}, CreditLineType::debitCard),
         QStringLiteral("Debit Card")},
    };
    for (const auto& c : cases) EXPECT_EQ(cards::cardDueBadge(c.line, locale::AppLanguage::en, calendar::Clock::atDay(c.day)), c.expected) << c.name;
}

TEST(CardStackStyle, RawValuesAreExactAndListedInOrder)
{
    // Comparing whole lists fixes the order as well as the members.
    EXPECT_EQ(cards::allStackStyles(), (QList<cards::CardStackStyle>{cards::CardStackStyle::compact, cards::CardStackStyle::expanded,
                                                              cards::CardStackStyle::spotlight, cards::CardStackStyle::byBank}));
    for (cards::CardStackStyle style : cards::allStackStyles()) EXPECT_EQ(cards::stackStyleFromRaw(cards::stackStyleRawValue(style)), style);
    // Raw values match by exact case, and an unknown or empty text gives no style instead of a
    // default.
    for (const char* raw : {"grid", "Compact", "", "bybank"}) EXPECT_FALSE(cards::stackStyleFromRaw(QString::fromLatin1(raw))) << raw;
    locale::LanguageStore::shared().setLanguage(locale::AppLanguage::en);
    // The title call takes no language, so its text depends on the store set just above.
    EXPECT_EQ(cards::stackStyleTitle(cards::CardStackStyle::byBank), QStringLiteral("By Bank"));
}

}  // namespace cardBadgesTest
