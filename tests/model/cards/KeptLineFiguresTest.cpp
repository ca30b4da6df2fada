#include "model/cards/KeptLineFigures.h"

#include "currency/FxRates.h"
#include "model/document/AppData.h"
#include "model/document/DocumentChanges.h"
#include "model/TestDocuments.h"
#include "support/RecordPatchCases.h"

#include <gtest/gtest.h>

#include <functional>

namespace keptLineFiguresTest {

using namespace pennrook;
using namespace pennrook::model;
using namespace testdocs;
using cards::KeptLineFigures;

namespace {

constexpr int kIdleDays = 30;
constexpr qsizetype kEdited = 2 * TransactionList::blockSize + 100;

// A reward card and a dollar debit card of several blocks each, both holding the record under edit
// (the latest of each, in the month of today), and a reward card left idle since January.
struct Wallet {
    KeptLineFigures::Rates rates = std::make_shared<const currency::FxRates>(testdocs::rates({{"USD", 16'000}}));
    calendar::Clock clock = calendar::Clock::atDay(QDate(2025, 3, 10));
    QList<CreditLine> lines;

    Wallet()
    {
        CashbackProgram cashback;
        cashback.enabled = true;
        cashback.ratePercent = 1;
        CreditLine reward = line(QStringLiteral("reward"), CreditLineType::creditCard, 50'000'000);
        reward.cashbackProgram = cashback;
        CreditLine debit = line(QStringLiteral("debit"), CreditLineType::debitCard, 9'000);
        debit.currency = QStringLiteral("USD");
        for (qsizetype i = 0; i < 700; ++i) {
            if (i == kEdited) {
                reward.transactions.append(everyFieldTransaction(0));
                debit.transactions.append(everyFieldTransaction(0));
                continue;
            }
            Transaction t = tx(QString::number(i), QStringLiteral("2025-02-%1").arg(1 + i % 27, 2, 10, QChar(u'0')),
                               double(40'000 + (i * 7919) % 50'000), QStringLiteral("shopping"));
            t.createdAt = t.date + QStringLiteral("T08:00:00Z");
            t.currencyAmount = t.amount / 16'000;
            reward.transactions.append(t);
            debit.transactions.append(t);
        }
        CreditLine idle = line(QStringLiteral("idle"), CreditLineType::creditCard, 5'000'000,
                               {tx(QStringLiteral("old"), QStringLiteral("2025-01-04"), 70'000)});
        idle.cashbackProgram = cashback;
        lines = {reward, debit, idle};
    }
    AppData document() const { return AppData::empty().withCreditLines(lines); }
};

CreditLineFigures freshFigures(const AppData& d, const Wallet& w)
{
    return CreditLineFigures::build(d.creditLines, d.sharedLimitGroups, d.installments, w.clock.today(), *w.rates);
}

QList<cards::DormantCardAlert> freshAlerts(const AppData& d, const Wallet& w)
{
    auto alerts = cards::dormantCardAlerts(d.creditLines, freshFigures(d, w).byID, kIdleDays, w.clock);
    for (auto& alert : alerts) alert.line.transactions = {};
    return alerts;
}

// Asks for both of `before`, takes `after` in as the store installs it, and expects both of `after`
// to be what a fresh reading gives; answers whether each was worked out again.
std::pair<bool, bool> followed(const AppData& before, const AppData& after, const Wallet& w, DocumentChanges changes)
{
    KeptLineFigures kept;
    kept.figures(before, w.rates, w.clock);
    EXPECT_FALSE(kept.dormantAlerts(before, w.rates, kIdleDays, w.clock).isEmpty());
    kept.follow(before, after, changes);
    EXPECT_EQ(kept.figures(after, w.rates, w.clock), freshFigures(after, w));
    EXPECT_EQ(kept.dormantAlerts(after, w.rates, kIdleDays, w.clock), freshAlerts(after, w));
    return {kept.builds() > 1, kept.alertBuilds() > 1};
}

}  // namespace

// An edit of any one field of a record in two cards: the figures and the idle cards after it are
// what a fresh reading gives, and an edit of what neither reads (a description, a category) keeps
// both as they were instead of walking the cards again. The fields the figures read change them
// here, so keeping them through such an edit would show.
TEST(KeptLineFigures, FollowAnEditOfAnyFieldOfARecordAsAFreshReadingGivesThem)
{
    const Transaction was = everyFieldTransaction(0);
    const Transaction other = everyFieldTransaction(1);
    QStringList alike;
    testsupport::record_patch_cases::alikeRows(was, other, QString(), alike);
    ASSERT_TRUE(alike.isEmpty()) << "fill the fixtures in: " << alike.join(u", ").toStdString();

    const Wallet w;
    const AppData before = w.document();
    const QStringList read = {QStringLiteral("amount"), QStringLiteral("currencyAmount"), QStringLiteral("date"),
                              QStringLiteral("createdAt")};
    QStringList fields;
    testsupport::record_patch_cases::leafRows<Transaction>(QString(), fields);
    ASSERT_TRUE(fields.contains(u"description") && fields.contains(u"category"));
    for (const QString& field : fields) {
        SCOPED_TRACE(field.toStdString());
        QList<CreditLine> lines = before.creditLines;
        for (const qsizetype card : {0, 1})
            lines[card].transactions.edit(kEdited, [&](Transaction& t) {
                testsupport::record_patch_cases::takeRow(t, other, QString(), field);
            });
        const AppData after = before.withCreditLines(lines);
        const auto [figuresAgain, alertsAgain] = followed(before, after, w, {.creditLines = true});
        if (read.contains(field)) {
            EXPECT_NE(freshFigures(after, w), freshFigures(before, w));
        } else if (field == u"description" || field == u"category") {
            EXPECT_FALSE(figuresAgain);
            EXPECT_FALSE(alertsAgain);
        }
    }
}

// A change of a card itself, of its list or of what else the figures read works both out again.
TEST(KeptLineFigures, FollowAChangeOfTheCardsAsAFreshReadingGivesThem)
{
    const Wallet w;
    const AppData before = w.document();
    const struct {
        const char* name;
        std::function<void(QList<CreditLine>&)> change;
    } cases[] = {
        {"a limit", [](QList<CreditLine>& l) { l[0].totalLimit = 60'000'000; }},
        {"the idle card's cashback off", [](QList<CreditLine>& l) { l[2].cashbackProgram->enabled = false; }},
        {"a charge on the idle card", [](QList<CreditLine>& l) { l[2].transactions.append(tx(QStringLiteral("new"), QStringLiteral("2025-03-10"), 10)); }},
        {"a charge gone", [](QList<CreditLine>& l) { l[0].transactions.removeAt(3); }},
        {"a card gone", [](QList<CreditLine>& l) { l.removeAt(1); }},
        {"the cards in another order", [](QList<CreditLine>& l) { l.move(0, 2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QList<CreditLine> lines = before.creditLines;
        c.change(lines);
        const auto [figuresAgain, alertsAgain] = followed(before, before.withCreditLines(lines), w, {.creditLines = true});
        EXPECT_TRUE(figuresAgain);
        EXPECT_TRUE(alertsAgain);
    }
    // A plan charged to a card, the lines as they were.
    const AppData planned = before.withInstallments({installment(QStringLiteral("plan"), 300'000, QStringLiteral("reward"))});
    EXPECT_TRUE(followed(before, planned, w, {.installments = true}).first);
}

}  // namespace keptLineFiguresTest
