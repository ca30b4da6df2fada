/*
 * Builds an AppData document of made-up records, in the amounts a DocumentShape asks for. All
 * random values come from one Generator seeded with shape.seed, so adding, removing or reordering
 * a draw changes the values drawn after it. Credit lines are made first, because transactions are
 * stored in them and bills, installments, goals and reward redemptions refer to their ids; goals
 * also refer to assets already in the document. History and most record dates count from a window
 * of shape.historyDays days that ends on shape.lastDay.
 */
#include "sample/SampleDocument.h"

#include "model/document/AppData.h"

#include <QtCore/QStringList>

#include <cmath>
#include <random>
#include <vector>

namespace pennrook::sample {

using namespace pennrook::model;

namespace {

// Wraps one random engine, which each call advances. The C++ standard fixes the engine's number
// sequence but not how the distributions turn it into values, so the same seed can give another
// document with another standard library.
class Generator {
public:
    explicit Generator(quint64 seed) : m_rng(seed) {}

    // Both ends are included, and lo must not exceed hi.
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    bool chance(double p) { return std::bernoulli_distribution(p)(m_rng); }
    // The list must not be empty, as the range would then be 0 to -1. The result refers into the
    // list, so it is valid only as long as the list is.
    template <class List>
    const auto& pick(const List& list) { return list[uniform(0, int(list.size()) - 1)]; }

    // Random UUIDs in their standard upper-case text form, like the app makes.
    QString uuid()
    {
        std::uniform_int_distribution<quint64> d;
        const quint64 a = d(m_rng), b = d(m_rng);
        // The fixed 4 is the version digit. The fourth group keeps 14 random bits and sets the top
        // two to binary 10, so it starts with 8, 9, A or B. Zero padding keeps the groups' widths:
        // low bits of 0x0AB give the third group 40AB, not 4AB.
        return QStringLiteral("%1-%2-4%3-%4-%5")
            .arg(a >> 32, 8, 16, QLatin1Char('0'))
            .arg((a >> 16) & 0xFFFF, 4, 16, QLatin1Char('0'))
            .arg(a & 0xFFF, 3, 16, QLatin1Char('0'))
            .arg(0x8000 | ((b >> 48) & 0x3FFF), 4, 16, QLatin1Char('0'))
            .arg(b & 0xFFFFFFFFFFFFull, 12, 16, QLatin1Char('0'))
            .toUpper();
    }
    // An amount in rupiah, rounded to hundreds as prices are.
    double rupiah(double lo, double hi)
    {
        const double v = std::uniform_real_distribution<double>(lo, hi)(m_rng);
        // 15049 becomes 15000 and 15050 becomes 15100, as std::round takes halves away from zero.
        return std::round(v / 100) * 100;
    }
    double real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(m_rng); }

private:
    std::mt19937_64 m_rng;
};

const QList<QString> merchants = {
    QStringLiteral("Kopi Kenangan Senopati"), QStringLiteral("Indomaret Point"), QStringLiteral("Grab Food"),
    QStringLiteral("Gojek GoRide"),          QStringLiteral("Tokopedia"),       QStringLiteral("Shopee"),
    QStringLiteral("Pertamina SPBU 31.128"), QStringLiteral("Netflix.com"),     QStringLiteral("Spotify"),
    QStringLiteral("Starbucks Plaza Indonesia"), QStringLiteral("Hero Supermarket"), QStringLiteral("IKEA Alam Sutera"),
    QStringLiteral("Traveloka Hotel"),       QStringLiteral("Garuda Indonesia"), QStringLiteral("Apotek K-24"),
    QStringLiteral("PLN Prabayar"),          QStringLiteral("Telkomsel"),       QStringLiteral("Uniqlo Grand Indonesia")};
const QList<QString> expenseCategories = {
    QStringLiteral("foods_groceries"), QStringLiteral("dining"), QStringLiteral("transport"),
    QStringLiteral("shopping"),        QStringLiteral("entertainment"), QStringLiteral("health"),
    QStringLiteral("housing_utilities"), QStringLiteral("travel"), QStringLiteral("education")};
// The order matters: the first two entries also become the document's custom subcategories of
// "dining".
const QList<QString> subcategories = {QStringLiteral("Coffee"), QStringLiteral("Lunch"), QStringLiteral("Taxi"),
                                      QStringLiteral("Clothes"), QStringLiteral("Fuel"), QStringLiteral("Medicine")};
const QList<QString> incomeCategories = {QStringLiteral("salary"), QStringLiteral("bonus"), QStringLiteral("freelance"),
                                         QStringLiteral("gift")};
// Three built-in asset categories and two of the user's own, named as a person would type them.
const QList<QString> assetCategories = {QStringLiteral("Gold"), QStringLiteral("stock"), QStringLiteral("Crypto"),
                                        QStringLiteral("bonds"), QStringLiteral("savings")};
const QList<QString> ownAssetCategories = {QStringLiteral("Gold"), QStringLiteral("Crypto")};
const QList<QString> banks = {QStringLiteral("BCA"),  QStringLiteral("Mandiri"), QStringLiteral("BNI"),
                              QStringLiteral("BRI"),  QStringLiteral("CIMB Niaga"), QStringLiteral("Jenius"),
                              QStringLiteral("Jago"), QStringLiteral("OCBC")};

// The texts records repeat (categories, subcategories, merchants, a currency), as a record's optional
// text: one value for each text, which every record naming it shares, as in a document read from
// its JSON (whose decoder gives equal texts one value) rather than one value per record.
std::vector<platform::OptionalText> sharedTexts(const QList<QString>& texts)
{
    return {texts.cbegin(), texts.cend()};
}

QString dayKey(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
QString stamp(const QDate& d, int seconds)
{
    // 3661 seconds give T01:01:01Z. Hours wrap at 24 without moving the date: 86400 gives
    // T00:00:00Z of the same day, so callers that want distinct times stay within 0 to 86399.
    return dayKey(d) + QStringLiteral("T%1:%2:%3Z")
                           .arg(seconds / 3600 % 24, 2, 10, QLatin1Char('0'))
                           .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                           .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

AppData generateDocument(const DocumentShape& shape)
{
    Generator g(shape.seed);
    // Both ends count: 365 days of history start 364 days before lastDay. someDay() draws from the
    // same window, so historyDays must be at least 1 wherever it is called.
    const QDate first = shape.lastDay.addDays(-(shape.historyDays - 1));
    const auto someDay = [&] { return first.addDays(g.uniform(0, shape.historyDays - 1)); };
    AppData doc;
    const std::vector<platform::OptionalText> expenseCategoryTexts = sharedTexts(expenseCategories);
    const std::vector<platform::OptionalText> subcategoryTexts = sharedTexts(subcategories);
    const std::vector<platform::OptionalText> merchantTexts = sharedTexts(merchants);
    const platform::OptionalText foreignCurrency(QStringLiteral("SGD"));

    // Cards: a mix of credit and debit lines, a few sharing a limit, one foreign cash wallet.
    QList<CreditLine> lines;
    QList<SharedLimitGroup> groups{{g.uuid(), QStringLiteral("BCA shared limit"), 80000000, std::nullopt}};
    for (int c = 0; c < shape.cards; ++c) {
        CreditLine l;
        l.id = g.uuid();
        // The debit test comes first and wins where both match: cards 3, 7 and 11 are debit, 5 and
        // 12 are paylater, and 19, which fits both patterns, is debit. Goals below rely on index 3
        // being a debit card.
        l.type = c % 4 == 3 ? CreditLineType::debitCard : (c % 7 == 5 ? CreditLineType::paylater : CreditLineType::creditCard);
        l.bankName = banks[c % banks.size()];
        l.productName = QStringLiteral("Card %1").arg(c + 1);
        l.last4 = QStringLiteral("%1").arg(g.uniform(0, 9999), 4, 10, QLatin1Char('0'));
        l.totalLimit = g.rupiah(5e6, 1e8);
        l.dueDay = g.uniform(1, 28);
        l.statementDay = g.uniform(1, 28);
        l.theme = CardTheme(c % 5);
        l.createdAt = stamp(first, g.uniform(0, 86399));
        if (c < 2) l.sharedLimitGroupId = groups.first().id;
        if (l.type == CreditLineType::creditCard) {
            l.pointsProgram = PointsProgram{true, 2500, 1, QList<QString>{QStringLiteral("dining")}, g.real(-500, 500),
                                            std::nullopt, std::nullopt, 2.5};
            // Set to an empty list first, because the loop appends through the optional and needs
            // a value there.
            l.paidPeriods = QList<QString>();
            // Twelve months, newest first. Each is counted from lastDay and not from the month
            // before, so a day shortened by a short month does not carry on: 31 March is followed
            // by 28 or 29 February, then 31 January.
            for (int m = 0; m < 12; ++m) l.paidPeriods->append(dayKey(shape.lastDay.addMonths(-m)));
        }
        if (c % 5 == 1)
            l.cashbackProgram = CashbackProgram{true, 1.5, 50000, std::nullopt, 150000, std::nullopt, false, 0};
        // Placed after the type is chosen so that it overrides it: the last card is the cash
        // wallet whatever its index.
        if (c == shape.cards - 1) {
            l.type = CreditLineType::debitCard;
            l.cashWallet = true;
            l.currency = QStringLiteral("USD");
            l.currencyLimit = 800;
        }
        lines.append(l);
    }

    for (int i = 0; i < shape.transactions; ++i) {
        // Deals transactions out to the cards in turn, so there must be at least one card when any
        // are asked for. A reference, because the transaction is appended to the line itself.
        CreditLine& l = lines[i % lines.size()];
        Transaction t;
        t.id = g.uuid();
        const QDate day = someDay();
        t.date = dayKey(day);
        const bool payment = g.chance(0.08);
        t.description = payment ? QStringLiteral("Payment - thank you") : g.pick(merchants);
        // Payments, about 8 in 100, are negative and purchases positive. Payments also skip the
        // category draws below, so the number of draws differs from one transaction to the next.
        t.amount = payment ? -g.rupiah(5e5, 1e7) : g.rupiah(1.5e4, 2.5e6);
        if (!payment) {
            t.category = g.pick(expenseCategoryTexts);
            if (g.chance(0.3)) t.subcategory = g.pick(subcategoryTexts);
        }
        if (g.chance(0.5)) t.createdAt = stamp(day, g.uniform(0, 86399));
        if (g.chance(0.05)) {
            t.foreignCurrency = foreignCurrency;
            t.foreignAmount = std::round(g.real(5, 400) * 100) / 100;
        }
        // Only a line with a currency of its own gets this, converted at a fixed 16250 and rounded
        // to two decimals: 1625000 gives 100.
        if (l.currency) t.currencyAmount = std::round(t.amount / 16250.0 * 100) / 100;
        if (g.chance(0.2)) t.recordedByAccountId = 41;
        l.transactions.append(t);
    }
    // Copied only now: the loop above changes the local list, and an earlier copy would have
    // lacked the transactions.
    doc.creditLines = lines;
    doc.sharedLimitGroups = groups;

    for (int i = 0; i < shape.spendingEntries; ++i) {
        SpendingEntry e;
        e.id = g.uuid();
        e.type = g.chance(0.15) ? SpendingType::income : SpendingType::expense;
        e.category = e.type == SpendingType::income ? g.pick(incomeCategories) : g.pick(expenseCategories);
        if (e.type == SpendingType::expense && g.chance(0.3)) e.subcategory = g.pick(subcategoryTexts);
        e.amount = e.type == SpendingType::income ? g.rupiah(1e6, 3e7) : g.rupiah(5e3, 1e6);
        const QDate day = someDay();
        e.date = dayKey(day);
        e.createdAt = stamp(day, g.uniform(0, 86399));
        if (g.chance(0.4)) e.description = g.pick(merchantTexts);
        if (g.chance(0.1)) e.ownerAccountId = 77;
        doc.spendingEntries.append(e);
    }

    for (int i = 0; i < shape.bills; ++i) {
        Bill b;
        b.id = g.uuid();
        b.name = QStringLiteral("Bill %1").arg(i + 1);
        b.category = QStringLiteral("housing_utilities");
        b.amount = g.rupiah(5e4, 5e6);
        // Of every ten bills one is yearly, one weekly and eight monthly. The frequency is set
        // before the due day because it decides the range: 1 to 7 for a weekly bill, up to 31 for
        // the others.
        b.frequency = i % 10 == 0 ? BillFrequency::yearly : (i % 10 == 1 ? BillFrequency::weekly : BillFrequency::monthly);
        b.dueDay = b.frequency == BillFrequency::weekly ? g.uniform(1, 7) : g.uniform(1, 31);
        if (b.frequency == BillFrequency::yearly) b.dueMonth = g.uniform(1, 12);
        b.autoDebit = g.chance(0.3);
        b.paymentCreditLineId = g.pick(lines).id;
        b.paidPeriods = QList<QString>();
        // Fixed months, April 2023 to March 2025, whatever lastDay is.
        for (int m = 0; m < 24; ++m) b.paidPeriods->append(dayKey(QDate(2023, 4, 1).addMonths(m)));
        doc.bills.append(b);
    }

    for (int i = 0; i < shape.mortgages; ++i) {
        Mortgage m;
        m.id = g.uuid();
        m.propertyName = QStringLiteral("Home %1").arg(i + 1);
        m.bankName = QStringLiteral("BTN");
        m.originalLoan = 8.5e8;
        m.remainingBalance = 6.1e8;
        m.monthlyInstallment = 7.8e6;
        m.interestRate = 7.25;
        m.tenorMonths = 240;
        m.dueDay = 5;
        MortgageSchedule s;
        s.startDate = QStringLiteral("2021-04-05");
        s.bankDueDay = 5;
        // The two periods' lengths, 36 and 204, add up to the 240 months of the tenor and of the
        // loop below; change them together.
        s.periods = {{QStringLiteral("Fixed"), 36, 5.5, 6.9e6, MortgageRateType::fixed},
                     {QStringLiteral("Floating"), 204, 9.75, 8.1e6, MortgageRateType::floating}};
        const QDate start(2021, 4, 5);
        for (int month = 0; month < 240; ++month) {
            // Interest falls in a straight line instead of following a running balance: 4956250 in
            // month 0 and 2478125 in month 120. The other part of the pair is what is left of
            // 8.1e6, so 3143750 and 5621875.
            const double interest = std::round(6.1e8 * 0.0975 / 12 * (1 - month / 240.0) * 100) / 100;
            s.amortization.append({std::round((8.1e6 - interest) * 100) / 100, interest});
            const QDate due = start.addMonths(month);
            s.dates.append({dayKey(due), dayKey(due.addDays(7)), dayKey(due.addDays(14)), dayKey(due.addDays(21))});
            // The first 47 months are paid, with four ids each, 188 in all. The p number is the
            // index of the period the month falls in, while months count on across periods:
            // p0-m36-w4 is followed by p1-m37-w1.
            if (month < 47)
                for (int w = 1; w <= 4; ++w)
                    s.paidIds.append(QStringLiteral("p%1-m%2-w%3").arg(month < 36 ? 0 : 1).arg(month + 1).arg(w));
        }
        m.schedule = s;
        doc.mortgages.append(m);
    }

    for (int i = 0; i < shape.installments; ++i) {
        Installment p;
        p.id = g.uuid();
        p.name = QStringLiteral("Installment %1").arg(i + 1);
        p.provider = QStringLiteral("Kredivo");
        p.totalAmount = g.rupiah(1e6, 2e7);
        // Half paid: with a twelfth due each month, six months remain. A total of 1500000 leaves
        // 750000 at 125000 a month.
        p.remainingBalance = std::round(p.totalAmount / 2);
        p.monthlyInstallment = std::round(p.totalAmount / 12);
        p.remainingMonths = 6;
        p.dueDay = g.uniform(1, 28);
        p.firstPaymentMonth = QStringLiteral("2024-10");
        p.paymentCreditLineId = g.pick(lines).id;
        doc.installments.append(p);
    }

    for (int i = 0; i < shape.assets; ++i) {
        Asset a;
        a.id = g.uuid();
        a.category = assetCategories[i % assetCategories.size()];
        a.name = QStringLiteral("Holding %1").arg(i + 1);
        a.value = g.rupiah(1e6, 5e8);
        a.updatedAt = dayKey(shape.lastDay);
        // Matches the spelling in assetCategories exactly; with five categories in turn, these are
        // assets 1, 6, 11 and so on. Only they get units, prices and lots.
        if (a.category == QLatin1String("stock")) {
            a.instrument = AssetInstrument{InstrumentKind::stockUs, QStringLiteral("AAPL"), QStringLiteral("Apple Inc."), {}, {}, {}, {}, {}};
            a.pricing = AssetPricingMode::automatic;
            a.units = g.uniform(1, 200);
            a.lastPrice = std::round(g.real(50, 500) * 100) / 100;
            a.lastPriceCurrency = QStringLiteral("USD");
            a.fxRate = 16250.5;
            a.lots = QList<AssetLot>();
            for (int k = 0; k < 6; ++k)
                a.lots->append({g.uuid(), dayKey(someDay()), AssetLotKind::buy, double(g.uniform(1, 20)),
                                std::round(g.real(50, 500) * 100) / 100, 25000, {}, {}, {}, 15900});
        }
        doc.assets.append(a);
    }

    // Daily history: own net worth, and one row per held asset category per day.
    for (int d = 0; d < shape.historyDays; ++d) {
        // Oldest day first. Each day adds one net worth row and five category rows, so 365 days
        // give 365 and 1825.
        const QString day = dayKey(first.addDays(d));
        doc.netWorthHistory.append({day, g.rupiah(4e8, 9e8), std::nullopt});
        for (const QString& c : assetCategories) doc.assetCategoryHistory.append({day, c, g.rupiah(1e7, 3e8), std::nullopt});
    }

    for (int i = 0; i < shape.goals; ++i) {
        Goal goal;
        goal.id = g.uuid();
        goal.name = QStringLiteral("Goal %1").arg(i + 1);
        goal.targetAmount = g.rupiah(1e7, 5e8);
        goal.createdAt = stamp(first, 3600);
        // Goals take turns: one with a history of its own, one following an asset, one following a
        // debit card. The asset has the goal's own index, so five goals need at least five assets
        // (goal 4 uses asset 4), and a third goal needs at least four cards.
        if (i % 3 == 1)
            goal.source = GoalSource::asset(doc.assets[i].id);
        else if (i % 3 == 2)
            goal.source = GoalSource::debitCard(lines[3].id);
        else {
            goal.history = QList<GoalEntry>();
            double sum = 0;
            for (int k = 0; k < 24; ++k) {
                const double change = g.rupiah(1e5, 5e6);
                sum += change;
                goal.history->append({g.uuid(), dayKey(first.addMonths(k)), change,
                                      k ? GoalEntryKind::add : GoalEntryKind::start, {}, stamp(first.addMonths(k), 60)});
            }
            // Equals the sum of the 24 entries, the starting one included, so the amount and the
            // history agree.
            goal.currentAmount = sum;
        }
        doc.goals.append(goal);
    }
    doc.featuredGoalId = doc.goals.isEmpty() ? std::nullopt : std::optional(doc.goals.first().id);

    for (int i = 0; i < shape.rewardRedemptions; ++i) {
        RewardRedemption r;
        r.id = g.uuid();
        r.lineId = lines[0].id;
        r.source = RewardSource::points;
        r.sourceAmount = g.uniform(1000, 20000);
        r.date = dayKey(someDay());
        // The index serves as the second of the day, which gives redemptions distinct, rising
        // times up to 86400 of them.
        r.createdAt = stamp(shape.lastDay, i);
        r.kind = RewardRedemptionKind::miles;
        r.catalogId = QStringLiteral("garuda");
        r.miles = r.sourceAmount / 2.5;
        doc.rewardRedemptions.append(r);
    }

    for (int i = 0; i < shape.budgets; ++i) {
        // Fills one month with every expense category before going a month back: with nine
        // categories, budgets 0 to 8 fall in lastDay's month and 9 to 17 in the one before. No
        // category comes twice in a month.
        const QString month = shape.lastDay.addMonths(-(i / expenseCategories.size())).toString(QStringLiteral("yyyy-MM"));
        doc.budgets.append({g.uuid(), expenseCategories[i % expenseCategories.size()], month, g.rupiah(5e5, 5e6), {}, {}, {}});
    }

    doc.customCategories.expense = expenseCategories;
    doc.customCategories.income = incomeCategories;
    doc.customCategories.asset = ownAssetCategories;
    doc.builtInCategoryOverrides.expense.insert(QStringLiteral("foods_groceries"), QStringLiteral("Food"));
    doc.customSubcategories.insert(QStringLiteral("dining"), subcategories.mid(0, 2));
    doc.sharingPreferences = QMap<QString, bool>{{QStringLiteral("goals"), false}};
    doc.mainCurrency = QStringLiteral("IDR");
    doc.currencyRates = QMap<QString, double>{{QStringLiteral("USD"), 16250.5}};
    return doc;
}

}  // namespace pennrook::sample
