// Two devices' documents merged over generated cases: a household with every kind of record, and on
// each side a few of the edits the app makes (fields, records and list elements added, changed,
// removed and reordered, rate tiers changed in length at the end and in the middle, deletions, the
// app's own bookkeeping, history days, ticked months, deposits, bought lots). The promise holds for
// every case:
//   - what the two sides did to different things comes out as the one run after the other, the
//     figures that follow from them worked out as the operations work them out, and nothing is asked;
//   - where they met, each record they met in is asked about and no other; Keep gives this device's
//     side of each and Discard the other's, everything else merged as before; nothing deleted comes
//     back unless an edit against the deletion was kept.

#include "model/sync/CollisionText.h"
#include "model/sync/DocumentMerge.h"

#include "support/HouseholdRecords.h"
#include "model/assets/AssetTransferLots.h"
#include "model/calendar/Clock.h"
#include "model/goals/GoalChanges.h"
#include "model/loans/InstallmentSchedule.h"
#include "model/loans/MortgageChanges.h"
#include "platform/JsonWriter.h"

#include <QtCore/QSet>
#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>

namespace generatedMergeTest {

using namespace pennrook::model;
using sync::DocumentCollision;
using sync::mergedDocuments;
namespace household = testsupport::household;

namespace {

const calendar::Clock kClock = calendar::Clock::atDay(QDate(2025, 6, 15), QTimeZone::utc());
const QString kStamp = QStringLiteral("2025-06-15T03:00:00Z");

// What an edit touches: a record of a list (`key` empty: the record itself, added or deleted), a
// row inside it, or a point of a history by its day. The app's own figures are `own`.
struct Atom {
    QString list;
    QString id;
    QString key;
    bool own = false;
};

// One edit as the app makes it, on whatever document it finds (nothing when its record is gone).
struct Edit {
    std::string what;
    std::function<AppData(const AppData&)> apply;
    QList<Atom> atoms;
    bool deletes = false;         // deletes the record of its atom
    QString removesTransaction{};  // removes this transaction of the card of its atom
    // What it does laid over the other side's edit of the same thing, where that differs from
    // running it again (an amount typed over the other side's typed amount).
    std::function<AppData(const AppData&, const Edit& other)> over{};
    int side = 0;
    bool sameOnEitherSide = false;  // both sides making it make the same change
};

QList<MortgageSchedulePeriod> threeTiers()
{
    return {{QStringLiteral("Fixed"), 4, 5.5, 1'000'000, MortgageRateType::fixed, {}},
            {QStringLiteral("Floating"), 4, 9.75, 1'100'000, MortgageRateType::floating, {}},
            {QStringLiteral("Capped"), 4, 8, 1'050'000, MortgageRateType::floating, {}}};
}

loans::MortgageContext mortgageContext() { return {kStamp, {}, kClock}; }

AppData aHousehold()
{
    AppData d;
    d.installments = {household::phonePlan()};
    d.goals = {household::holidayGoal()};
    d.assets = {household::goldHolding()};
    Bill water = household::electricityBill();
    water.id = QStringLiteral("water");
    water.name = QStringLiteral("Water");
    d.bills = {household::electricityBill(), water};
    d.creditLines = {household::everydayCard({"taxi", "lunch", "books"})};
    CreditLine travel = household::everydayCard({"hotel", "train"});
    travel.id = QStringLiteral("travel");
    travel.productName = QStringLiteral("Travel");
    d.creditLines.append(travel);
    for (const char* id : {"e1", "e2", "e3"}) {
        SpendingEntry e;
        e.id = QLatin1String(id);
        e.category = QStringLiteral("foods_groceries");
        e.amount = 50'000;
        e.date = QStringLiteral("2025-06-10");
        e.description = QLatin1String(id);
        d.spendingEntries.append(e);
    }
    d.netWorthHistory = {{QStringLiteral("2025-06-13"), 1, {}, {}}, {QStringLiteral("2025-06-14"), 1, {}, {}}};
    d = loans::addingMortgage(d, household::homeLoan());
    return loans::savingMortgageSchedule(d, QStringLiteral("home"), QStringLiteral("2025-01-25"), 25, threeTiers(), mortgageContext())
        .value();
}

template <class Record>
Record* find(QList<Record>& list, const QString& id)
{
    for (Record& r : list)
        if (r.id == id) return &r;
    return nullptr;
}

// ---- The edits -----------------------------------------------------------------------------------

// Each side's values differ from the other's and from the baseline's: `side` is 1 or 2.
Edit billAmount(const QString& id, int side, int n)
{
    const double amount = 700'000 + side * 1'000 + n;
    return {"bill amount", [=](const AppData& d) {
                AppData out = d;
                if (Bill* b = find(out.bills, id)) b->amount = amount;
                return out;
            },
            {{QStringLiteral("bills"), id, QStringLiteral("amount")}}};
}

Edit billNotes(const QString& id, int side, int n)
{
    const QString notes = QStringLiteral("note %1.%2").arg(side).arg(n);
    return {"bill notes", [=](const AppData& d) {
                AppData out = d;
                if (Bill* b = find(out.bills, id)) b->notes = notes;
                return out;
            },
            {{QStringLiteral("bills"), id, QStringLiteral("notes")}}};
}

Edit billPaid(const QString& id, const QString& period)
{
    return {"bill paid", [=](const AppData& d) {
                AppData out = d;
                if (Bill* b = find(out.bills, id)) {
                    QList<QString> paid = b->paidPeriods.value_or(QList<QString>{});
                    if (!paid.contains(period)) paid.append(period);
                    b->paidPeriods = paid;
                }
                return out;
            },
            {{QStringLiteral("bills"), id, QStringLiteral("paidPeriods[") + period + u']'}}};
}

Edit deleteRecord(const QString& list, const QString& id)
{
    return {"delete " + list.toStdString(), [=](const AppData& d) {
                AppData out = d;
                if (list == u"bills") out.bills.removeIf([&](const Bill& b) { return b.id == id; });
                if (list == u"spendingEntries") out.spendingEntries.removeIf([&](const SpendingEntry& e) { return e.id == id; });
                if (list == u"creditLines") out.creditLines.removeIf([&](const CreditLine& c) { return c.id == id; });
                if (list == u"assets") out.assets.removeIf([&](const Asset& a) { return a.id == id; });
                return out;
            },
            {{list, id, QString()}}, true};
}

Edit addEntry(const QString& id, int side)
{
    return {"add entry", [=](const AppData& d) {
                AppData out = d;
                SpendingEntry e;
                e.id = id;
                e.category = QStringLiteral("transportation");
                e.amount = 20'000 + side;
                e.date = QStringLiteral("2025-06-12");
                out.spendingEntries.append(e);
                return out;
            },
            {{QStringLiteral("spendingEntries"), id, QString()}}};
}

Edit entryField(const QString& id, int field, int side, int n)
{
    return {"entry field", [=](const AppData& d) {
                AppData out = d;
                if (SpendingEntry* e = find(out.spendingEntries, id)) {
                    if (field == 0) e->amount = 60'000 + side * 100 + n;
                    else if (field == 1) e->description = QStringLiteral("lunch %1.%2").arg(side).arg(n);
                    else e->category = side == 1 ? QStringLiteral("fashion_clothes") : QStringLiteral("baby_kids");
                }
                return out;
            },
            {{QStringLiteral("spendingEntries"), id,
              field == 0 ? QStringLiteral("amount") : field == 1 ? QStringLiteral("description") : QStringLiteral("category")}}};
}

Edit reorderEntries()
{
    return {"reorder entries", [](const AppData& d) {
                AppData out = d;
                std::reverse(out.spendingEntries.begin(), out.spendingEntries.end());
                return out;
            },
            {}};
}

Edit transactionField(const QString& card, const QString& id, int field, int side, int n)
{
    return {"transaction field", [=](const AppData& d) {
                AppData out = d;
                if (CreditLine* c = find(out.creditLines, card))
                    for (qsizetype i = 0; i < c->transactions.size(); ++i)
                        if (c->transactions.at(i).id == id)
                            c->transactions.edit(i, [&](Transaction& t) {
                                if (field == 0) t.description = QStringLiteral("taxi %1.%2").arg(side).arg(n);
                                else t.amount = 90'000 + side * 100 + n;
                            });
                return out;
            },
            {{QStringLiteral("creditLines"), card,
              QStringLiteral("transactions[") + id + (field == 0 ? u"].description" : u"].amount")}}};
}

Edit addTransaction(const QString& card, const QString& id)
{
    return {"add transaction", [=](const AppData& d) {
                AppData out = d;
                if (CreditLine* c = find(out.creditLines, card)) {
                    Transaction t;
                    t.id = id;
                    t.date = QStringLiteral("2025-06-14");
                    t.description = id;
                    t.amount = 30'000;
                    c->transactions.append(t);
                }
                return out;
            },
            {{QStringLiteral("creditLines"), card, QStringLiteral("transactions[") + id + u']'}}};
}

Edit removeTransaction(const QString& card, const QString& id)
{
    return {"remove transaction", [=](const AppData& d) {
                AppData out = d;
                if (CreditLine* c = find(out.creditLines, card))
                    for (qsizetype i = 0; i < c->transactions.size(); ++i)
                        if (c->transactions.at(i).id == id) {
                            c->transactions.removeAt(i);
                            break;
                        }
                return out;
            },
            {{QStringLiteral("creditLines"), card, QStringLiteral("transactions[") + id + u']'}}, false, id};
}

Edit cardBank(const QString& card, int side)
{
    return {"card bank", [=](const AppData& d) {
                AppData out = d;
                if (CreditLine* c = find(out.creditLines, card)) c->bankName = side == 1 ? QStringLiteral("BNI") : QStringLiteral("BRI");
                return out;
            },
            {{QStringLiteral("creditLines"), card, QStringLiteral("bankName")}}};
}

Edit tickMonth(int month)
{
    return {"tick month", [=](const AppData& d) {
                if (d.installments.isEmpty()) return d;
                const auto rows = loans::installmentMonthlyRows(d.installments.first(), kClock);
                if (month > rows.size()) return d;
                return loans::setInstallmentRowsPaid(rows.at(month - 1), QStringLiteral("phone"), d, kStamp, {}, kClock).value_or(d);
            },
            {{QStringLiteral("installments"), QStringLiteral("phone"), QStringLiteral("schedulePaidIds[%1]").arg(month)}}};
}

Edit deposit(const QString& entryId, double amount)
{
    return {"goal deposit", [=](const AppData& d) {
                const goals::GoalMoment moment{kStamp, QStringLiteral("2025-06-15"), QTimeZone::utc()};
                const goals::GoalMoney money{QStringLiteral("holiday"), GoalEntryKind::add, amount, QStringLiteral("2025-06-15"), {}};
                auto made = std::make_shared<int>(0);
                const auto newId = [entryId, made] { return (*made)++ ? entryId + QStringLiteral("-%1").arg(*made) : entryId; };
                return goals::recordingGoalMoney(d, money, moment, newId).value_or(d);
            },
            {{QStringLiteral("goals"), QStringLiteral("holiday"), QStringLiteral("history[") + entryId + u']'}}};
}

// An amount typed without an entry of its history, as an earlier version or another client writes
// it: the amount moved by what the side typed. Over the other side's typed amount, it replaces it.
Edit goalAmountTyped(int side)
{
    const auto moved = [](const AppData& d, double by) {
        AppData out = d;
        if (Goal* g = find(out.goals, QStringLiteral("holiday"))) g->currentAmount = g->currentAmount.value_or(0) + by;
        return out;
    };
    Edit e{"goal amount typed", [=](const AppData& d) { return moved(d, 100 * side); },
           {{QStringLiteral("goals"), QStringLiteral("holiday"), QStringLiteral("currentAmount")}}};
    e.side = side;
    e.over = [=](const AppData& d, const Edit& other) { return moved(d, 100 * side - 100 * other.side); };
    return e;
}

Edit buyLot(const QString& lotId, double units)
{
    return {"buy lot", [=](const AppData& d) {
                if (d.assets.isEmpty()) return d;
                AssetLot lot{lotId, QStringLiteral("2025-06-10"), AssetLotKind::buy, units, 1'000'000, {}, {}, {}, {}, {}, {}};
                assets::AssetChangeContext context;
                context.now = kStamp;
                return assets::applyingTransferLot(lot, std::nullopt, QStringLiteral("gold"), d, context);
            },
            {{QStringLiteral("assets"), QStringLiteral("gold"), QStringLiteral("lots[") + lotId + u']'}}};
}

// A price refresh: the app's own bookkeeping. The other device's is the later one.
Edit refreshPrice(int side)
{
    return {"price refresh", [=](const AppData& d) {
                AppData out = d;
                if (Asset* a = find(out.assets, QStringLiteral("gold"))) {
                    a->lastPrice = 1'000'000 + side * 10'000;
                    a->lastPriceCurrency = QStringLiteral("IDR");
                    a->lastPriceAt = QStringLiteral("2025-06-15T0%1:00:00Z").arg(side);
                    a->updatedAt = *a->lastPriceAt;
                }
                return out;
            },
            {{QStringLiteral("assets"), QStringLiteral("gold"), QStringLiteral("lastPrice"), true}}};
}

Edit historyDay(const QString& day, int side)
{
    return {"history day", [=](const AppData& d) {
                AppData out = d;
                out.netWorthHistory.removeIf([&](const NetWorthSnapshot& p) { return p.date == day; });
                out.netWorthHistory.append({day, double(10 + side), {}, {}});
                std::stable_sort(out.netWorthHistory.begin(), out.netWorthHistory.end(),
                                 [](const auto& a, const auto& b) { return a.date < b.date; });
                return out;
            },
            {{QStringLiteral("netWorthHistory"), day, QString(), true}}};
}

// The rate tiers, saved as the schedule sheet saves them.
Edit tiers(const char* what, std::function<void(QList<MortgageSchedulePeriod>&)> change, QString key)
{
    return {what, [=](const AppData& d) {
                const Mortgage* m = nullptr;
                for (const Mortgage& r : d.mortgages)
                    if (r.id == u"home") m = &r;
                if (!m || !m->schedule) return d;
                QList<MortgageSchedulePeriod> periods = m->schedule->periods;
                change(periods);
                return loans::savingMortgageSchedule(d, QStringLiteral("home"), m->schedule->startDate, m->schedule->bankDueDay,
                                                     periods, mortgageContext())
                    .value_or(d);
            },
            {{QStringLiteral("mortgages"), QStringLiteral("home"), std::move(key)}}};
}

Edit tierRate(int tier, int side)
{
    return tiers("tier rate", [=](auto& p) { if (tier < p.size()) p[tier].rate = 6 + side * 0.25; },
                 QStringLiteral("schedule.periods[%1]").arg(tier));
}
Edit tierAppended(int side)
{
    return tiers("tier appended", [=](auto& p) { p.append({QStringLiteral("Tail %1").arg(side), 6, 7.0 + side, 900'000, {}, {}}); },
                 QStringLiteral("schedule.periods#end"));
}
Edit tierRemovedAtEnd()
{
    Edit e = tiers("tier removed at the end", [](auto& p) { if (p.size() > 1) p.removeLast(); },
                   QStringLiteral("schedule.periods#end"));
    e.sameOnEitherSide = true;
    e.atoms.append({QStringLiteral("mortgages"), QStringLiteral("home"), QStringLiteral("schedule.periods[2]")});
    return e;
}
Edit tierInsertedInTheMiddle(int side)
{
    return tiers("tier inserted in the middle", [=](auto& p) { p.insert(1, {QStringLiteral("Mid %1").arg(side), 2, 4.0 + side, 950'000, {}, {}}); },
                 QStringLiteral("schedule.periods"));
}

// A few random edits for one side. Added ids, ticked months and deposits are the side's own.
QList<Edit> editsFor(int side, std::mt19937& random)
{
    const auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
    const QString bill = pick(2) ? QStringLiteral("power") : QStringLiteral("water");
    const QString entry = QStringLiteral("e%1").arg(1 + pick(3));
    const QString card = pick(2) ? QStringLiteral("card") : QStringLiteral("travel");
    const QString tx = card == u"card" ? QStringList{"taxi", "lunch", "books"}.at(pick(3)) : QStringList{"hotel", "train"}.at(pick(2));
    QList<Edit> out;
    const int count = 1 + pick(4);
    bool resized = false;  // the tiers' length, changed once at most
    bool typed = false;    // the goal's amount, typed once at most
    for (int n = 0; n < count; ++n) {
        const QString fresh = QStringLiteral("s%1n%2").arg(side).arg(n);
        switch (pick(22)) {
        case 0: out.append(billAmount(bill, side, n)); break;
        case 1: out.append(billNotes(bill, side, n)); break;
        case 2: out.append(billPaid(bill, QStringLiteral("2025-0%1-20").arg(side * 2 + pick(2)))); break;
        case 3: out.append(deleteRecord(QStringLiteral("bills"), bill)); break;
        case 4: out.append(addEntry(fresh, side)); break;
        case 5: out.append(entryField(entry, pick(3), side, n)); break;
        case 6: out.append(deleteRecord(QStringLiteral("spendingEntries"), entry)); break;
        case 7: out.append(reorderEntries()); break;
        case 8: out.append(transactionField(card, tx, pick(2), side, n)); break;
        case 9: out.append(addTransaction(card, fresh)); break;
        case 10: out.append(removeTransaction(card, tx)); break;
        case 11: out.append(cardBank(card, side)); break;
        case 12: out.append(deleteRecord(QStringLiteral("creditLines"), card)); break;
        case 13: out.append(tickMonth(side == 1 ? 1 + pick(5) : 6 + pick(5))); break;
        case 14: out.append(deposit(fresh, 100'000 * side)); break;
        case 15:
            if (!std::exchange(typed, true)) out.append(goalAmountTyped(side));
            break;
        case 16: out.append(buyLot(fresh, 1 + side)); break;
        case 17: out.append(refreshPrice(side)); break;
        case 18: out.append(deleteRecord(QStringLiteral("assets"), QStringLiteral("gold"))); break;
        case 19: out.append(historyDay(pick(2) ? QStringLiteral("2025-06-14") : QStringLiteral("2025-06-1%1").arg(4 + side), side)); break;
        case 20:
            if (pick(2)) out.append(tierRate(pick(3), side));
            else if (!std::exchange(resized, true)) out.append(tierAppended(side));
            break;
        case 21:
            if (!std::exchange(resized, true)) out.append(pick(2) ? tierRemovedAtEnd() : tierInsertedInTheMiddle(side));
            break;
        }
    }
    // An amount typed without an entry is typed last: a deposit after it would write it down as an
    // entry of its own.
    std::stable_partition(out.begin(), out.end(), [](const Edit& e) { return e.what != "goal amount typed"; });
    return out;
}

// A side's edits of a record it deleted, or of a transaction it removed, end with it: what the side
// did there is the removal alone.
QList<Edit> endingWithRemovals(QList<Edit> edits)
{
    const auto within = [](const Atom& a, const Atom& r) {
        return r.list == a.list && r.id == a.id && (r.key.isEmpty() || a.key.startsWith(r.key));
    };
    for (const bool records : {true, false}) {
        QList<Atom> removed;
        for (const Edit& e : edits)
            if ((records ? e.deletes : !e.removesTransaction.isEmpty()) && !e.atoms.isEmpty()) removed.append(e.atoms.first());
        for (Edit& e : edits) {
            if (e.deletes || (!records && !e.removesTransaction.isEmpty())) continue;
            e.atoms.removeIf([&](const Atom& a) { return std::ranges::any_of(removed, [&](const Atom& r) { return within(a, r); }); });
        }
    }
    // A removal whose record went with it removes nothing of its own.
    edits.removeIf([](const Edit& e) { return !e.removesTransaction.isEmpty() && e.atoms.isEmpty(); });
    return edits;
}

// `edits` without those the other side made the same way, which would do it twice.
QList<Edit> besides(const QList<Edit>& edits, const QList<Edit>& other)
{
    QList<Edit> out;
    for (const Edit& e : edits)
        if (!e.sameOnEitherSide || std::none_of(other.begin(), other.end(), [&](const Edit& o) { return o.what == e.what; }))
            out.append(e);
    return out;
}

AppData applied(AppData d, const QList<Edit>& edits)
{
    for (const Edit& e : edits) d = e.apply(d);
    return d;
}

bool keysMeet(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty() || a == b) return true;
    const auto within = [](const QString& inner, const QString& outer) {
        return inner.startsWith(outer) && (inner[outer.size()] == u'.' || inner[outer.size()] == u'[' || inner[outer.size()] == u'#');
    };
    return within(a, b) || within(b, a);
}

// Where two sides' edits meet: the same record, and rows one of which holds the other.
bool meet(const Atom& a, const Atom& b) { return a.list == b.list && a.id == b.id && keysMeet(a.key, b.key); }

// What a comparison should not read into: the order in which two sides' records were put together.
AppData inOrder(AppData d)
{
    const auto byId = [](const auto& x, const auto& y) { return x.id < y.id; };
    std::sort(d.bills.begin(), d.bills.end(), byId);
    for (Bill& b : d.bills)
        if (b.paidPeriods) std::sort(b.paidPeriods->begin(), b.paidPeriods->end());
    std::sort(d.spendingEntries.begin(), d.spendingEntries.end(), byId);
    std::sort(d.creditLines.begin(), d.creditLines.end(), byId);
    for (CreditLine& c : d.creditLines) {
        QList<Transaction> all(c.transactions.begin(), c.transactions.end());
        std::sort(all.begin(), all.end(), byId);
        TransactionList sorted;
        for (Transaction& t : all) sorted.append(std::move(t));
        c.transactions = sorted;
    }
    for (Installment& i : d.installments)
        if (i.schedulePaidIds) std::sort(i.schedulePaidIds->begin(), i.schedulePaidIds->end());
    // A deposit over an amount typed without an entry writes the entry first (kind "update"); the
    // amount is what is compared.
    for (Goal& g : d.goals)
        if (g.history) {
            g.history->removeIf([](const GoalEntry& e) { return e.kind == GoalEntryKind::update; });
            for (GoalEntry& e : *g.history) e.id = e.id.section(u'-', 0, 0);
            std::sort(g.history->begin(), g.history->end(), byId);
        }
    for (Asset& a : d.assets)
        if (a.lots) std::sort(a.lots->begin(), a.lots->end(), byId);
    return d;
}

std::string named(const QList<Edit>& edits)
{
    std::string out;
    for (const Edit& e : edits) {
        out += e.what + " (";
        for (const Atom& a : e.atoms) out += QString(a.list + u'/' + a.id + u'/' + a.key + u' ').toStdString();
        out += ") ";
    }
    return out;
}

std::string named(const QList<DocumentCollision>& collisions)
{
    std::string out;
    for (const auto& c : collisions) out += QString(c.list + u'/' + c.recordId + u'/' + c.at.key + u' ').toStdString();
    return out;
}

// Where two documents differ: each member, and in a list of records each record, as JSON.
std::string differences(const AppData& a, const AppData& b)
{
    std::string out;
    const auto json = [](const auto& v) {
        auto text = pennrook::platform::encodeJson(v);
        return text ? text->toStdString() : std::string("?");
    };
    pennrook::platform::JsonFields<AppData>::fields.forEach([&](const auto& f) {
        const auto& x = a.*f.member;
        const auto& y = b.*f.member;
        if (x == y) return;
        out += "\n  " + std::string(f.key) + ":";
        using M = std::remove_cvref_t<decltype(x)>;
        if constexpr (requires(const M& m) { m.first().id; }) {
            for (const auto& r : x) {
                const auto at = std::find_if(y.begin(), y.end(), [&](const auto& o) { return o.id == r.id; });
                if (at == y.end()) out += "\n    only merged: " + json(r);
                else if (!(*at == r)) out += "\n    merged:   " + json(r) + "\n    promised: " + json(*at);
            }
            for (const auto& r : y)
                if (std::none_of(x.begin(), x.end(), [&](const auto& o) { return o.id == r.id; })) out += "\n    only promised: " + json(r);
        }
    });
    return out;
}

// The record `id` of `list` in `from`, put into `into` in its place (or added), or removed.
void takeRecord(AppData& into, const AppData& from, const QString& list, const QString& id)
{
    const auto take = [&](auto& to, const auto& source) {
        const auto at = std::find_if(source.begin(), source.end(), [&](const auto& r) { return r.id == id; });
        to.removeIf([&](const auto& r) { return r.id == id; });
        if (at != source.end()) to.append(*at);
    };
    if (list == u"bills") take(into.bills, from.bills);
    if (list == u"spendingEntries") take(into.spendingEntries, from.spendingEntries);
    if (list == u"creditLines") take(into.creditLines, from.creditLines);
    if (list == u"assets") take(into.assets, from.assets);
    if (list == u"mortgages") take(into.mortgages, from.mortgages);
    if (list == u"goals") take(into.goals, from.goals);
    if (list == u"installments") take(into.installments, from.installments);
}

// The outcome the user's choice promises: the other side's document with this side's edits laid
// over it (the winner's edits last), the figures following as the operations work them out; where
// a winning edit met a deletion by the loser, the winner's record whole; where the winner deleted,
// deleted. The app's own bookkeeping follows its own rule whatever the choice: the later refresh,
// the server's point of a day both wrote.
AppData promised(const AppData& base, const AppData& winnerDoc, const QList<Edit>& winner, const QList<Edit>& loser,
                 bool winnerIsMine)
{
    const AppData loserDoc = applied(base, loser);
    QList<Edit> laid;
    for (const Edit& e : besides(winner, loser)) {
        const bool ownMet = std::ranges::any_of(e.atoms, [&](const Atom& a) {
            return a.own && std::ranges::any_of(loser, [&](const Edit& l) {
                       return std::ranges::any_of(l.atoms, [&](const Atom& b) { return b.own && meet(a, b); });
                   });
        });
        // Both sides' bookkeeping met: the server's (and the later refresh, the other side's) stands.
        if (ownMet && winnerIsMine) continue;
        laid.append(e);
    }
    AppData out = loserDoc;
    for (const Edit& e : laid) {
        const Edit* metEdit = nullptr;
        if (e.over)
            for (const Edit& l : loser)
                if (l.over && std::ranges::any_of(e.atoms, [&](const Atom& a) {
                        return std::ranges::any_of(l.atoms, [&](const Atom& b) { return meet(a, b); });
                    }))
                    metEdit = &l;
        out = metEdit ? e.over(out, *metEdit) : e.apply(out);
    }
    for (const Edit& l : loser) {
        if (!l.deletes && l.removesTransaction.isEmpty()) continue;
        const Atom& gone = l.atoms.first();
        const bool kept = std::ranges::any_of(winner, [&](const Edit& w) {
            return std::ranges::any_of(w.atoms, [&](const Atom& a) { return !a.own && meet(a, gone); });
        });
        if (!kept) continue;
        if (l.deletes) {
            takeRecord(out, winnerDoc, gone.list, gone.id);
            continue;
        }
        // The winner's transaction, back in the card at its place.
        const CreditLine* from = nullptr;
        for (const CreditLine& c : winnerDoc.creditLines)
            if (c.id == gone.id) from = &c;
        CreditLine* to = find(out.creditLines, gone.id);
        if (!from || !to) continue;
        const auto held = std::ranges::any_of(to->transactions, [&](const Transaction& t) { return t.id == l.removesTransaction; });
        for (qsizetype i = 0; i < from->transactions.size() && !held; ++i)
            if (from->transactions.at(i).id == l.removesTransaction) to->transactions.append(from->transactions.at(i));
    }
    return out;
}

// How two sides' rate tiers meet, by the rule for lists without ids: element by element while
// neither changed the length; where one only appended or removed at the end, the other's edits of
// the tiers both still hold by place too (both removing or appending the same ones counts as one);
// otherwise the whole list collides. `element`: both edited one tier both hold, differently.
enum class TiersMeet { apart, element, whole };
TiersMeet tiersMeet(const AppData& base, const AppData& mine, const AppData& theirs)
{
    const auto periods = [](const AppData& d) {
        for (const Mortgage& m : d.mortgages)
            if (m.id == u"home" && m.schedule) return m.schedule->periods;
        return QList<MortgageSchedulePeriod>{};
    };
    const auto b = periods(base);
    const auto m = periods(mine);
    const auto t = periods(theirs);
    const auto onlyAtEnd = [&](const QList<MortgageSchedulePeriod>& side) {
        return side.size() != b.size() && side.mid(0, std::min(side.size(), b.size())) == b.mid(0, std::min(side.size(), b.size()));
    };
    const auto elementwise = [&](qsizetype held) {
        for (qsizetype i = 0; i < held; ++i)
            if (!(m[i] == b[i]) && !(t[i] == b[i]) && !(m[i] == t[i])) return TiersMeet::element;
        return TiersMeet::apart;
    };
    if (m == b || t == b || m == t) return TiersMeet::apart;
    if (m.size() == b.size() && t.size() == b.size()) return elementwise(b.size());
    for (const auto* resized : {&m, &t}) {
        const auto& other = resized == &m ? t : m;
        if (!onlyAtEnd(*resized)) continue;
        if (other.size() != b.size() && !(other.size() == resized->size() && other.mid(b.size()) == resized->mid(b.size())))
            continue;
        // What the other side changed in the tiers the resized side removed would be lost.
        bool lost = false;
        for (qsizetype i = resized->size(); i < b.size() && i < other.size(); ++i) lost = lost || !(other[i] == b[i]);
        if (!lost) return TiersMeet::apart;
    }
    return TiersMeet::whole;
}

}  // namespace

TEST(GeneratedMerge, EveryPairOfEditsKeepsTheMergePromise)
{
    const AppData base = aHousehold();
    std::mt19937 random(20250615);
    int quiet = 0;
    int asked = 0;
    for (int round = 0; round < 3000; ++round) {
        const QList<Edit> mineEdits = endingWithRemovals(editsFor(1, random));
        const QList<Edit> theirsEdits = endingWithRemovals(editsFor(2, random));
        const AppData mine = applied(base, mineEdits);
        const AppData theirs = applied(base, theirsEdits);
        SCOPED_TRACE("round " + std::to_string(round) + "\n  here: " + named(mineEdits) + "\n  there: " + named(theirsEdits));

        // The records where the two sides' own work met (the app's bookkeeping apart).
        QSet<QString> met;
        for (const Edit& m : mineEdits)
            for (const Edit& t : theirsEdits)
                for (const Atom& a : m.atoms)
                    for (const Atom& b : t.atoms) {
                        if (a.list == u"mortgages") continue;  // by the rule for tiers, below
                        if (!meet(a, b) || (a.own && b.own) || (a.own && t.deletes) || (b.own && m.deletes)) continue;
                        if (m.sameOnEitherSide && m.what == t.what) continue;
                        // Both removed it: nothing to ask.
                        if ((m.deletes && t.deletes) || (!m.removesTransaction.isEmpty() && m.removesTransaction == t.removesTransaction))
                            continue;
                        met.insert(a.list + u'/' + a.id);
                    }

        const TiersMeet tiers = tiersMeet(base, mine, theirs);
        if (tiers != TiersMeet::apart) met.insert(QStringLiteral("mortgages/home"));
        const auto kept = mergedDocuments(base, mine, theirs, MergeSide::mine, kClock);
        const auto dropped = mergedDocuments(base, mine, theirs, MergeSide::theirs, kClock);
        EXPECT_EQ(kept.collisions, dropped.collisions);
        if (met.isEmpty()) {
            ++quiet;
            // Apart, the two sides' work is the one run after the other, whichever comes first.
            EXPECT_TRUE(kept.collisions.isEmpty()) << named(kept.collisions);
            const AppData oneThenOther = inOrder(applied(mine, besides(theirsEdits, mineEdits)));
            EXPECT_TRUE(inOrder(kept.document) == oneThenOther) << differences(inOrder(kept.document), oneThenOther);
            EXPECT_TRUE(inOrder(dropped.document) == inOrder(kept.document));
            continue;
        }
        ++asked;
        // Each record where they met is asked about, and no other.
        QSet<QString> told;
        for (const DocumentCollision& c : kept.collisions) told.insert(c.list + u'/' + c.recordId);
        EXPECT_EQ(told, met) << named(kept.collisions);
        // Every collision has its line in the user's words.
        const auto lines = sync::collisionLines(kept.collisions, base, mine, theirs);
        for (const auto& line : lines) EXPECT_FALSE(line.where.isEmpty() || line.mine.isEmpty() || line.theirs.isEmpty());

        AppData keep = promised(base, mine, mineEdits, theirsEdits, true);
        AppData discard = promised(base, theirs, theirsEdits, mineEdits, false);
        if (tiers == TiersMeet::whole) {
            takeRecord(keep, mine, QStringLiteral("mortgages"), QStringLiteral("home"));
            takeRecord(discard, theirs, QStringLiteral("mortgages"), QStringLiteral("home"));
        }
        EXPECT_TRUE(inOrder(kept.document) == inOrder(keep)) << "Keep" << differences(inOrder(kept.document), inOrder(keep));
        EXPECT_TRUE(inOrder(dropped.document) == inOrder(discard))
            << "Discard" << differences(inOrder(dropped.document), inOrder(discard));
    }
    // The generator reaches both kinds of case.
    EXPECT_GT(quiet, 300);
    EXPECT_GT(asked, 300);
}

}  // namespace generatedMergeTest
