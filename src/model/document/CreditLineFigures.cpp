/*
 * Works out the wallet's figures for all lines in two passes. The first takes each line's balance
 * and latest stamp from its walk and adds them up per shared limit group; the second turns these
 * sums into limits, use and room left. Walks live in a `CreditLineWalks`, which a caller may keep
 * between builds so that unchanged transactions are not added up again. A walk holds only while
 * everything it read is equal, so `walkHolds` must compare each transaction field that the figures
 * use.
 */
#include "model/document/CreditLineFigures.h"

#include "currency/FxRates.h"
#include "model/document/CreditLineOperations.h"
#include "model/document/EncodedCardEdits.h"
#include "model/document/ListChanges.h"

#include <QtCore/QSet>

namespace pennrook::model {

namespace {

// Plain UTF-16 comparisons: stamps and day keys are compared as texts thousands of times per build.
std::u16string_view units(const QString& s)
{
    // The view points into the string's own storage, so the string must outlive it and stay
    // unchanged.
    return {reinterpret_cast<const char16_t*>(s.constData()), size_t(s.size())};
}

// The spending of the month of `referenceDay` on a line, and its month-start figure given the
// line's current balance.
std::pair<double, double> monthFigures(const CreditLine& line, QDate referenceDay, double balance,
                                       const pennrook::currency::FxRates& rates)
{
    const QString month = QString::asprintf("%04d-%02d", referenceDay.year(), referenceDay.month());
    // The first seven units of a day key are its year and month, so "2024-03-15" matches
    // "2024-03". Only positive amounts count as spending.
    const double monthUsed = totalAtCurrentRate(line, rates, [&](const Transaction& t) {
        return t.amount > 0 && units(t.date).substr(0, 7) == units(month);
    });
    // Adding the month's spending back to the balance gives the month-start figure: 700 left after
    // spending 300 makes 1,000.
    return {monthUsed + balance, monthUsed};
}

// Whether a walk of `walked` holds for `now`: records equal in all that a walk reads. An edit of a
// description or a category leaves the walk as it was.
bool walkHolds(const TransactionList& walked, const TransactionList& now)
{
    // When a figure starts to read another field of a transaction, that field belongs in this
    // comparison too; otherwise kept walks and `holdThrough` would go on with old results.
    return placesAlike(walked, now, [](const Transaction& a, const Transaction& b) {
        return a.amount == b.amount && a.currencyAmount == b.currencyAmount && a.date == b.date && a.createdAt == b.createdAt;
    });
}

}  // namespace

// With a limit of 1,000 and transactions of 300 in total, 200 of them this month, the balance is
// 700, the month began at 900 and its spending is 200.
std::pair<double, double> debitMonthFigures(const CreditLine& line, QDate referenceDay, const pennrook::currency::FxRates& rates)
{
    return monthFigures(line, referenceDay, baseLimit(line, rates) - totalAtCurrentRate(line, rates), rates);
}

// The reference returned points into the hash, so take what is needed from it before the next call
// to `walk` or `keepOnly`, which may move or remove entries.
const CreditLineWalks::Walk& CreditLineWalks::walk(const CreditLine& line, QDate referenceDay,
                                                  const pennrook::currency::FxRates& rates, bool monthUsed)
{
    const QDate monthOf(referenceDay.year(), referenceDay.month(), 1);
    // A line seen for the first time gets an empty entry here. Its `rates` is null and so equals
    // no address, which forces the walk below.
    Walk& w = m_byLine[line.id];
    const bool kept = w.rates == &rates && w.currency == line.currency && walkHolds(w.transactions, line.transactions);
    // The list walked is held as it is now, so the next edit is looked for against this one.
    if (kept) w.transactions = line.transactions;
    if (!kept) {
        // Starting from an empty walk also clears `hasMonthUsed`, so month spending from the old
        // list or rates cannot survive.
        w = Walk();
        w.transactions = line.transactions;
        w.currency = line.currency;
        w.rates = &rates;
        w.monthOf = monthOf;
        double balance = 0;
        // The latest stamp is kept by address while the walk lasts, and copied once.
        const QString* recent = nullptr;
        std::u16string_view recentUnits;
        for (const Transaction& t : line.transactions) {
            balance += t.amount;
            const QString& stamp = t.createdAt ? *t.createdAt : t.date;
            // Strictly greater, so the first of several equal stamps is kept. An empty stamp never
            // beats the empty start, which leaves `recent` null and the result empty.
            if (units(stamp) > recentUnits) {
                recent = &stamp;
                recentUnits = units(stamp);
            }
        }
        // The plain sum holds only for a line without its own currency; otherwise it is replaced
        // by the total at today's rate.
        if (line.currency) balance = totalAtCurrentRate(line, rates);
        w.balance = balance;
        w.mostRecent = recent ? *recent : QString();
    }
    // A new month leaves the balance and the latest stamp valid, so only the month's spending is
    // dropped.
    if (w.monthOf != monthOf) {
        w.monthOf = monthOf;
        w.hasMonthUsed = false;
    }
    // Costs another pass over the transactions, so it is done on request and then kept. The
    // balance passed as 0 affects only the month-start figure, which is not used here.
    if (monthUsed && !w.hasMonthUsed) {
        w.monthUsed = monthFigures(line, referenceDay, 0, rates).second;
        w.hasMonthUsed = true;
    }
    return w;
}

// Lists that share their storage are equal without a look inside. Otherwise lines are compared by
// position, so a reordered list does not hold even with the same lines in it.
bool CreditLineFigures::holdThrough(const QList<CreditLine>& before, const QList<CreditLine>& now)
{
    if (before.isSharedWith(now)) return true;
    if (before.size() != now.size()) return false;
    for (qsizetype i = 0; i < now.size(); ++i) {
        const CreditLine& was = before.at(i);
        const CreditLine& is = now.at(i);
        if (!walkHolds(was.transactions, is.transactions) || !StateValidation::cardEdits::sameButTransactions(was, is)) return false;
    }
    return true;
}

void CreditLineWalks::keepOnly(const QList<CreditLine>& lines)
{
    QSet<QString> ids;
    ids.reserve(lines.size());
    for (const CreditLine& line : lines) ids.insert(line.id);
    // Equal counts, with every kept id among the wanted ones, mean both sets are the same and
    // there is nothing to remove.
    if (ids.size() == m_byLine.size() && std::all_of(m_byLine.keyBegin(), m_byLine.keyEnd(), [&](const QString& id) { return ids.contains(id); }))
        return;
    m_byLine.removeIf([&](const QHash<QString, Walk>::iterator& it) { return !ids.contains(it.key()); });
}

CreditLineFigures CreditLineFigures::build(const QList<CreditLine>& lines, const QList<SharedLimitGroup>& groups,
                                           const QList<Installment>& installments, QDate referenceDay,
                                           const pennrook::currency::FxRates& rates)
{
    // These walks last for this call only, so every line is walked anew.
    CreditLineWalks walks;
    return build(lines, groups, installments, referenceDay, rates, walks);
}

CreditLineFigures::Figure CreditLineFigures::of(const CreditLine& line, const QList<CreditLine>& lines,
                                                const QList<SharedLimitGroup>& groups, const QList<Installment>& installments,
                                                QDate referenceDay, const pennrook::currency::FxRates& rates)
{
    // The figures of a line read only the lines of its group (itself, when it has none).
    QList<CreditLine> members;
    // The line passed in replaces the entry of the same id in `lines`, so a changed copy can be
    // figured before it is in the list.
    if (line.sharedLimitGroupId)
        for (const CreditLine& l : lines)
            if (l.sharedLimitGroupId == line.sharedLimitGroupId && l.id != line.id) members.append(l);
    members.prepend(line);
    return build(members, groups, installments, referenceDay, rates).byID.value(line.id);
}

CreditLineFigures CreditLineFigures::build(const QList<CreditLine>& lines, const QList<SharedLimitGroup>& groups,
                                           const QList<Installment>& installments, QDate referenceDay,
                                           const pennrook::currency::FxRates& rates, CreditLineWalks& walks)
{
    QHash<QString, double> installmentsOfLine;
    for (const Installment& i : installments)
        if (i.paymentCreditLineId) installmentsOfLine[*i.paymentCreditLineId] += i.remainingBalance;

    QHash<QString, double> balanceOfLine, balanceOfGroup, installmentsOfGroup;
    QHash<QString, QString> recentOfLine;
    // This pass must finish before any figure is made, since a group's sum is complete only after
    // its last member.
    for (const CreditLine& line : lines) {
        const CreditLineWalks::Walk& walk = walks.walk(line, referenceDay, rates, line.type == CreditLineType::debitCard);
        const double balance = walk.balance;
        balanceOfLine.insert(line.id, balance);
        recentOfLine.insert(line.id, walk.mostRecent);
        if (line.sharedLimitGroupId) {
            balanceOfGroup[*line.sharedLimitGroupId] += balance;
            installmentsOfGroup[*line.sharedLimitGroupId] += installmentsOfLine.value(line.id, 0);
        }
    }
    QHash<QString, double> limitOfGroup;
    // The first group with an id sets the limit; a later one with the same id is ignored.
    for (const SharedLimitGroup& g : groups)
        if (!limitOfGroup.contains(g.id)) limitOfGroup.insert(g.id, g.totalLimit);

    CreditLineFigures out;
    out.byID.reserve(lines.size());
    for (const CreditLine& line : lines) {
        const std::optional<QString>& g = line.sharedLimitGroupId;
        const bool inGroup = g && balanceOfGroup.contains(*g);
        const double balance = inGroup ? balanceOfGroup.value(*g) : balanceOfLine.value(line.id, 0);
        const double plans = g && installmentsOfGroup.contains(*g) ? installmentsOfGroup.value(*g)
                                                                    : installmentsOfLine.value(line.id, 0);
        Figure f;
        // A negative balance (refunds) of anything but a credit card blocks nothing.
        f.blocked = line.type == CreditLineType::creditCard || balance >= 0 ? plans + balance : plans;
        const double ownLimit = baseLimit(line, rates);
        if (line.type == CreditLineType::debitCard) {
            // A debit line uses its own balance even inside a group, and its plans do not reduce
            // what remains.
            f.limit = f.remaining = ownLimit - balanceOfLine.value(line.id, 0);
            // The month figures from the balance worked out above (the same as `debitMonthFigures`).
            f.debitMonthUsed = walks.walk(line, referenceDay, rates, true).monthUsed;
            f.debitMonthStart = f.debitMonthUsed + f.remaining;
        } else {
            // A line whose group has no record falls back to its own limit. With a group limit of
            // 10,000, balances of 2,000 and 1,000 and plans of 500, each member shows 3,500
            // blocked, 6,500 remaining and a utilization of 0.35.
            f.limit = g && limitOfGroup.contains(*g) ? limitOfGroup.value(*g) : ownLimit;
            f.remaining = f.limit - f.blocked;
            f.utilization = f.limit > 0 ? f.blocked / f.limit : 0;
        }
        f.mostRecentTransaction = recentOfLine.value(line.id);
        out.byID.insert(line.id, f);
    }
    // Comes last because the second pass still reads the walks; it drops those of lines no longer
    // in the list.
    walks.keepOnly(lines);
    return out;
}

}  // namespace pennrook::model
