/*
 * Checks that figures the app works out from records may pass StateValidation::maxMagnitude while
 * entered numbers may not. workedOutFields() names those figures as key paths, and the first two
 * tests hold that list against behaviour from both sides: one writes oversized numbers into the
 * fixture's JSON and runs the document check on them, the other runs real operations on records at
 * the bound and collects what grew past it. Paths are compared as dotted text without list
 * indexes, so the helpers and the check's error paths have to agree on that form. The last test
 * pins the day's net worth to the full sum.
 */
#include "model/ModelTestSupport.h"
#include "model/TestDocuments.h"

#include "currency/FxRates.h"
#include "model/assets/AssetTransferLots.h"
#include "model/assets/NetWorth.h"
#include "model/assets/PlainAssetTransfers.h"
#include "model/capture/CaptureChanges.h"
#include "model/capture/CapturedTransaction.h"
#include "model/currency/CurrencySettings.h"
#include "model/document/CreditLineOperations.h"
#include "model/document/StateValidation.h"
#include "model/document/WorkedOutFigures.h"
#include "model/goals/GoalChanges.h"
#include "model/rewards/RewardRedemptions.h"
#include "model/wallet/BalanceChanges.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QSet>

#include <functional>

namespace workedOutFiguresTest {

using namespace pennrook::model;
using pennrook::currency::FxRates;
using StateValidation::maxMagnitude;

namespace {

using Keys = std::vector<std::string_view>;

// Gives {"a", "b"} as "a.b". collectBeyond builds the same text while it walks, and the check's
// error path is this text behind "state.", so another separator here would break both comparisons.
QString dotted(const Keys& keys)
{
    QStringList parts;
    for (const std::string_view k : keys) parts.append(QString::fromUtf8(k.data(), qsizetype(k.size())));
    return parts.join(u'.');
}

QString check(const QJsonObject& state)
{
    auto doc = pennrook::platform::JsonDocument::parse(QJsonDocument(state).toJson(QJsonDocument::Compact));
    EXPECT_TRUE(doc.has_value());
    // EXPECT_TRUE only records a failure and goes on, so this return keeps doc->root() from being
    // reached without a document. The placeholder is neither empty nor a path, which makes the
    // caller's comparison fail as well.
    if (!doc) return QStringLiteral("<not json>");
    const auto r = StateValidation::checkDocument(doc->root(), false);
    // An empty result means the check passed; otherwise it is the path of the value that was
    // refused.
    return r ? QString() : r.error().path;
}

// Sets `key` (the last of `keys`, or `replacement` for it) to `value` in every record the keys lead
// to, a list's elements counting as the list; how many records took it.
int setAt(QJsonValue& at, const Keys& keys, size_t i, const QString& key, double value)
{
    // A list uses up no key: `i` is handed on unchanged, so {"a", "b"} reaches b in the elements
    // of a list a, and a list of three records gives 3.
    if (at.isArray()) {
        QJsonArray list = at.toArray();
        int n = 0;
        for (qsizetype e = 0; e < list.size(); ++e) {
            QJsonValue element = list.at(e);
            n += setAt(element, keys, i, key, value);
            // list.at() returned a copy, as toArray() and toObject() do, so a change made deeper
            // down is lost unless each level puts its copy back. The insert and the assignments to
            // `at` further on do the same for objects.
            list[e] = element;
        }
        at = list;
        return n;
    }
    if (!at.isObject()) return 0;
    QJsonObject object = at.toObject();
    // The write uses `key` and not keys.back(), which lets a caller plant a neighbour in the same
    // record. insert() also creates a missing member, so a record that leaves an optional figure
    // out still takes the value and counts.
    if (i + 1 == keys.size()) {
        object.insert(key, value);
        at = object;
        return 1;
    }
    const QString next = QString::fromUtf8(keys[i].data(), qsizetype(keys[i].size()));
    // Steps on the way are not created: a fixture without the record gives 0, which the callers'
    // ASSERT_GT reports.
    if (!object.contains(next)) return 0;
    QJsonValue inner = object.value(next);
    const int n = setAt(inner, keys, i + 1, key, value);
    object.insert(next, inner);
    at = object;
    return n;
}

// The dotted paths (a list's elements counting as the list) of every number beyond `bound`.
void collectBeyond(const QJsonValue& v, const QString& path, double bound, QSet<QString>& out)
{
    if (v.isArray()) {
        // Elements keep the list's own path and the set folds repeats: an oversized b in five
        // elements of a list a comes out once, as "a.b".
        for (const QJsonValue& e : v.toArray()) collectBeyond(e, path, bound, out);
    } else if (v.isObject()) {
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            collectBeyond(it.value(), path.isEmpty() ? it.key() : path + u'.' + it.key(), bound, out);
    } else if (v.isDouble() && std::fabs(v.toDouble()) > bound) {
        // The magnitude is compared, so a large debt counts like a large holding. The comparison
        // is strict, so a value of exactly the bound is not reported.
        out.insert(path);
    }
}

QJsonObject jsonOf(const AppData& document)
{
    // Going through the app's own encoder means the tests judge the keys and numbers the app
    // itself writes.
    return QJsonDocument::fromJson(modeltest::encodeOrFail(document)).object();
}

FxRates dongAt(double rate)
{
    // The rate is the worth of one VND in the base currency, so a base amount is divided by it: at
    // 0.64, 1,000,000 becomes 1,562,500. A rate below one lets conversion alone lift an amount at
    // the bound past it.
    FxRates rates;
    rates.own.insert(QStringLiteral("VND"), rate);
    return rates;
}

FxRates vndAtHalf()
{
    FxRates rates;
    rates.own.insert(QStringLiteral("VND"), 0.5);
    return rates;
}

assets::AssetChangeContext context(const FxRates& rates)
{
    assets::AssetChangeContext c;
    c.now = QStringLiteral("2025-06-01T08:00:00Z");
    c.rates = std::make_shared<const FxRates>(rates);
    // The count lives inside the closure, so a fresh context starts again at new-1, and a copy of
    // the closure counts on separately from the one it was copied from.
    c.newId = [n = 0]() mutable { return QStringLiteral("new-%1").arg(++n); };
    return c;
}

CreditLine line(const QString& id, CreditLineType type, double limit, QList<Transaction> transactions = {})
{
    CreditLine l = testdocs::line(id, type, limit, std::move(transactions));
    l.dueDay = 1;
    return l;
}

Asset plainAsset(const QString& id, double value)
{
    Asset a = testdocs::asset(id, QStringLiteral("gold"), value);
    a.updatedAt = QStringLiteral("2025-01-01T00:00:00Z");
    return a;
}

}  // namespace

// Every worked-out field the record tables name takes a figure past the bound of what is entered,
// where a number beside it under another key of the same record does not; the fixture holds a
// record at each, so that a field marked later is tried here without a word of this test changing.
TEST(WorkedOutFigures, EveryMarkedFieldHoldsAnyFiniteFigureAndOnlyIt)
{
    AppData fixture = modeltest::fixtureDocument();
    // With an empty list the loop below would pass without trying a single field.
    ASSERT_FALSE(workedOutFields().empty());
    for (const Keys& keys : workedOutFields()) {
        const QString path = dotted(keys);
        SCOPED_TRACE(path.toStdString());
        const QString key = QString::fromUtf8(keys.back().data(), qsizetype(keys.back().size()));

        // Both probes start from a fresh encoding, so an oversized number written for one field
        // cannot colour the verdict on another.
        QJsonValue marked = jsonOf(fixture);
        // The count is asserted before the check runs, because an untouched fixture would pass it
        // and prove nothing about the field.
        ASSERT_GT(setAt(marked, keys, 0, key, 4e20), 0) << "the fixture holds no record with this figure: add one";
        EXPECT_EQ(check(marked.toObject()), QString());

        QJsonValue beside = jsonOf(fixture);
        ASSERT_GT(setAt(beside, keys, 0, key + QStringLiteral("Typed"), 4e20), 0);
        // For the path "a.b" the probe writes "a.bTyped" and expects "state.a.bTyped". That key is
        // not marked, so the ordinary bound holds for it, which shows the allowance belongs to the
        // exact key and not to the whole record.
        EXPECT_EQ(check(beside.toObject()), QStringLiteral("state.") + path + QStringLiteral("Typed"));
    }
}

// Each way the app works a figure out of records, fed records at the bound of what may be entered:
// the document it makes passes its check, and between them the cases take every worked-out field
// past that bound (a field marked later without a case here fails the last check).
TEST(WorkedOutFigures, FiguresMadeFromRecordsAtTheBoundKeepTheDocumentValid)
{
    const QString today = QStringLiteral("2025-06-01");
    struct Case {
        const char* name;
        // Empty when an operation declines its input. The loop below then stops the test, since a
        // case that made no document would leave its figures untried.
        std::function<std::optional<AppData>()> make;
    };
    const Case cases[] = {
        {"a capture at the largest amount on a card that already owes",
         [&]() -> std::optional<AppData> {
             // The card already owes 3,470,000, so a capture of maxMagnitude brings the debt to
             // maxMagnitude + 3,470,000 although both amounts are allowed on their own.
             AppData d;
             d.creditLines = {line(QStringLiteral("card"), CreditLineType::creditCard, 5e6,
                                             {testdocs::tx(QStringLiteral("t1"), today, 3470000, QStringLiteral("food"))})};
             capture::CapturedTransaction c;
             c.id = QStringLiteral("CAPTURE-1");
             c.amount = maxMagnitude;
             c.lineId = QStringLiteral("card");
             const auto prepared = capture::prepareCapture(d, c, QStringLiteral("IDR"), maxMagnitude, today + QStringLiteral("T08:00:00Z"));
             if (!prepared) return std::nullopt;
             const auto saved = capture::savingCapture(d, *prepared, FxRates{});
             if (!saved) return std::nullopt;
             // Saving alone gives the larger debt; the snapshot is what writes it into the day's
             // history as a figure.
             return assets::recordingNetWorthSnapshot(*saved, today, std::nullopt, FxRates{});
         }},
        {"two holdings of one category at the largest value",
         [&]() -> std::optional<AppData> {
             AppData d;
             // Both holdings share the category "gold", so its total and the day's net worth each
             // come to 2 x maxMagnitude.
             d.assets = {plainAsset(QStringLiteral("a1"), maxMagnitude), plainAsset(QStringLiteral("a2"), maxMagnitude)};
             return assets::recordingNetWorthSnapshot(d, today, std::nullopt, FxRates{});
         }},
        {"a transfer of the largest amount into a holding of the largest value",
         [&]() -> std::optional<AppData> {
             AppData d;
             d.creditLines = {line(QStringLiteral("wallet"), CreditLineType::debitCard, 0)};
             // The holding starts at the bound, so whatever the transfer adds takes its value past
             // it, while the transferred amount itself stays within.
             d.assets = {plainAsset(QStringLiteral("a1"), maxMagnitude)};
             return assets::recordTransfer(std::nullopt, QStringLiteral("wallet"), QStringLiteral("a1"), today, maxMagnitude, d,
                                           context(FxRates{}));
         }},
        {"a bought lot of the largest units beside another",
         [&]() -> std::optional<AppData> {
             AppData d;
             Asset a = plainAsset(QStringLiteral("a1"), 1e6);
             AssetLot first;
             first.id = QStringLiteral("l1");
             first.date = QStringLiteral("2025-01-02");
             first.units = maxMagnitude;
             // The tiny price keeps units x price a billion times below the bound, so the units
             // are what this case pushes over.
             first.price = 1e-9;
             // The holding's units equal those of its one lot. A second lot of the same size makes
             // the total 2 x maxMagnitude.
             a.units = maxMagnitude;
             a.lots = QList<AssetLot>{first};
             d.assets = {a};
             AssetLot second = first;
             second.id = QStringLiteral("l2");
             second.date = today;
             return assets::applyingTransferLot(second, std::nullopt, QStringLiteral("a1"), d, context(FxRates{}));
         }},
        {"money added to a goal holding the largest amount",
         [&]() -> std::optional<AppData> {
             AppData d;
             Goal g;
             g.id = QStringLiteral("g1");
             g.name = QStringLiteral("House");
             g.targetAmount = maxMagnitude;
             // The goal has no history yet, so what it held and what is added are recorded as
             // separate entries of maxMagnitude, both within the bound; only their sum in the goal
             // is past it.
             g.currentAmount = maxMagnitude;
             g.createdAt = QStringLiteral("2025-01-01T00:00:00Z");
             d.goals = {g};
             const goals::GoalMoment moment{today + QStringLiteral("T08:00:00Z"), today, QTimeZone::utc()};
             return goals::recordingGoalMoney(d, {g.id, GoalEntryKind::add, maxMagnitude, today, {}}, moment,
                                              [n = 0]() mutable { return QStringLiteral("entry-%1").arg(++n); });
         }},
        {"a wallet kept in a currency worth less than the base, its balance set after the largest charges",
         [&]() -> std::optional<AppData> {
             AppData d;
             CreditLine vnd = line(QStringLiteral("wallet"), CreditLineType::debitCard, maxMagnitude);
             vnd.currency = QStringLiteral("VND");
             Transaction t1 = testdocs::tx(QStringLiteral("t1"), today, maxMagnitude, QStringLiteral("food"));
             t1.currencyAmount = maxMagnitude;
             Transaction t2 = t1;
             t2.id = QStringLiteral("t2");
             // Two charges at the bound add up to 2 x maxMagnitude before any balance is set, so a
             // figure worked out from the balance and the charges together has to go beyond it.
             vnd.transactions = TransactionList({t1, t2});
             d.creditLines = {vnd};
             return wallet::settingCardBalance(d, QStringLiteral("wallet"), maxMagnitude, vndAtHalf());
         }},
        {"a switch to the exact currency, worth less than the base, of records at the largest amount",
         [&]() -> std::optional<AppData> {
             AppData d;
             d.creditLines = {line(QStringLiteral("card"), CreditLineType::creditCard, maxMagnitude,
                                   {testdocs::tx(QStringLiteral("t1"), today, maxMagnitude, QStringLiteral("food"))})};
             SpendingEntry e;
             e.id = QStringLiteral("e1");
             e.category = QStringLiteral("food");
             e.amount = maxMagnitude;
             e.date = today;
             d.spendingEntries = {e};
             Budget b;
             b.id = QStringLiteral("b1");
             b.categoryKey = QStringLiteral("food");
             b.month = QStringLiteral("2025-06");
             b.amount = maxMagnitude;
             d.budgets = {b};
             // At 0.64 an amount of maxMagnitude becomes about 1.56 times the bound. The card, its
             // transaction, the spending entry and the budget are all present so that the switch
             // meets each kind of record.
             return currency::applyingExactCurrency(d, QStringLiteral("VND"), dongAt(0.64), std::nullopt);
         }},
        {"a charge of the largest amount on a card kept in a currency worth less than the base",
         [&]() -> std::optional<AppData> {
             AppData d;
             CreditLine vnd = line(QStringLiteral("card"), CreditLineType::creditCard, 1e6);
             vnd.currency = QStringLiteral("VND");
             // States the limit of 1,000,000 in the card's own currency, 1,562,500, so the two
             // limits agree at the rate used for the charge.
             vnd.currencyLimit = 1e6 / 0.64;
             // The charge goes in through addingTransaction and not straight into the list,
             // because the amount in the card's currency is what has to be worked out here.
             d.creditLines = {addingTransaction(vnd, testdocs::tx(QStringLiteral("t1"), today, maxMagnitude, QStringLiteral("food")),
                                                dongAt(0.64))};
             return d;
         }},
        {"the most points redeemed at half a point a mile",
         [&]() -> std::optional<AppData> {
             AppData d;
             CreditLine card = line(QStringLiteral("card"), CreditLineType::creditCard, 1e6);
             PointsProgram points;
             points.enabled = true;
             points.pointsPerAmount = 1;
             // The card has no transactions to earn points from, so this adjustment is the whole
             // stock that can be redeemed. At half a point a mile, maxMagnitude points make 2 x
             // maxMagnitude miles.
             points.adjustment = maxMagnitude;
             card.pointsProgram = points;
             card.milesPrograms = QList<CardMilesProgram>{{QStringLiteral("m1"), QStringLiteral("airline"), 0.5}};
             d.creditLines = {card};
             return rewards::redeemMiles(d, QStringLiteral("card"), RewardSource::points, QStringLiteral("airline"), today,
                                         maxMagnitude, {QStringLiteral("r1"), today + QStringLiteral("T08:00:00Z")},
                                         calendar::Clock::atDay(QDate(2025, 6, 1)));
         }},
    };

    // Gathered over all the cases: a single case need not cover every field, only the cases
    // together.
    QSet<QString> beyond;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<AppData> made = c.make();
        ASSERT_TRUE(made.has_value());
        const auto valid = StateValidation::validate(*made);
        EXPECT_TRUE(valid.has_value()) << (valid ? std::string() : valid.error().message().toStdString());
        // Runs even if the validity expectation above failed, so the coverage checks at the end
        // still see this case's figures.
        collectBeyond(jsonOf(*made), QString(), maxMagnitude, beyond);
    }
    for (const Keys& keys : workedOutFields()) EXPECT_TRUE(beyond.contains(dotted(keys))) << dotted(keys).toStdString();
    // Only worked-out figures went past the bound: every entered value stayed within it.
    QSet<QString> marked;
    for (const Keys& keys : workedOutFields()) marked.insert(dotted(keys));
    // contains() with a set asks whether `marked` holds all of `beyond`. The message empties
    // `beyond` of the marked paths to leave the offending ones; it is evaluated only on failure,
    // and nothing reads the set afterwards.
    EXPECT_TRUE(marked.contains(beyond)) << beyond.subtract(marked).values().join(u' ').toStdString();
}

// The day's figures of the capture case read what the records add up to, not a bounded copy.
TEST(WorkedOutFigures, TheDaysNetWorthIsTheWholeSum)
{
    AppData d;
    d.creditLines = {line(QStringLiteral("card"), CreditLineType::creditCard, 5e6,
                                    {testdocs::tx(QStringLiteral("t1"), QStringLiteral("2025-06-01"), 3470000, QStringLiteral("food")),
                                     testdocs::tx(QStringLiteral("t2"), QStringLiteral("2025-06-01"), maxMagnitude, QStringLiteral("food"))})};
    const AppData recorded = assets::recordingNetWorthSnapshot(d, QStringLiteral("2025-06-01"), std::nullopt, FxRates{});
    ASSERT_EQ(recorded.netWorthHistory.size(), 1);
    // The card's limit of 5,000,000 plays no part; what is owed counts, as a negative. The
    // comparison can be exact because adding the two amounts rounds once, in whichever order they
    // are added.
    EXPECT_EQ(recorded.netWorthHistory.front().value, -(maxMagnitude + 3470000));

    // Rates past all reason make no figure at all rather than one the file cannot hold.
    CreditLine wallet = line(QStringLiteral("wallet"), CreditLineType::debitCard, maxMagnitude);
    wallet.currency = QStringLiteral("XYZ");
    wallet.currencyLimit = maxMagnitude;
    d.creditLines = {wallet};
    // An earlier day gives the history something to keep, so a skipped day can be told from a
    // history that was wiped.
    d.netWorthHistory = {{QStringLiteral("2025-05-31"), 7, std::nullopt}};
    FxRates absurd;
    // The largest double is about 1.8e308, so a balance of maxMagnitude times this rate overflows
    // to infinity.
    absurd.own.insert(QStringLiteral("XYZ"), 1.7e308);
    const AppData kept = assets::recordingNetWorthSnapshot(d, QStringLiteral("2025-06-01"), std::nullopt, absurd);
    ASSERT_FALSE(kept.netWorthHistory.isEmpty());
    // The last entry is still the day before: no entry was added for 2025-06-01.
    EXPECT_EQ(kept.netWorthHistory.back().date, QStringLiteral("2025-05-31"));
    EXPECT_TRUE(StateValidation::validate(kept).has_value());
}

}  // namespace workedOutFiguresTest
