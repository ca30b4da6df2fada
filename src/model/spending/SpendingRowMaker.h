#pragma once

// How the spending list's rows are made over the records they keep: what the records of a list
// are, and the maker that works out a record's figures and then makes its row from them. Inside
// the spending model only.

#include "model/spending/SpendingDisplay.h"
#include "model/spending/SpendingValuer.h"
#include "model/spending/UncategorisedCharges.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <algorithm>
#include <deque>
#include <vector>

namespace pennrook::model::spending {

// The records a list was made of: the document's lists shared as they were, and what each card
// line contributes to its rows. Never changed once rows point into it; deleted by the last row
// that holds it.
struct SpendingDisplayEntry::Records : Holders {
    QList<SpendingEntry> entries;
    QList<CreditLine> lines;
    std::vector<Card> cards;     // one per line, in line order
    std::vector<Extras> extras;  // the rows' rarer figures, where rows have any
    std::deque<QString> codes;   // the currencies manual rows' extras name, never moved once kept
    Hold base;                   // the records of a row given extras of its own, which it still reads
};

// The currency codes the figures of manual entries point at, each kept once for as long as the
// maker's rows are being made (entries typed in a currency mostly share a few codes).
class CurrencyCodes {
public:
    explicit CurrencyCodes(std::deque<QString>& codes) : m_codes(codes) {}

    const QString* keep(QString code)
    {
        if (m_last && *m_last == code) return m_last;
        const auto it = std::find(m_codes.begin(), m_codes.end(), code);
        m_last = it != m_codes.end() ? &*it : &m_codes.emplace_back(std::move(code));
        return m_last;
    }

private:
    std::deque<QString>& m_codes;  // never moved once kept
    const QString* m_last = nullptr;
};

// Makes rows over a set of records; the records must stay where they are while the maker lives.
// A record's figures are worked out first (`manual`, `charge`); its row is then made from them
// where it is to stay (a list's new last element), with the day number the caller gave.
struct SpendingRowMaker {
    using Records = SpendingDisplayEntry::Records;
    using Card = SpendingDisplayEntry::Card;
    using Holders = SpendingDisplayEntry::Holders;
    using Hold = SpendingDisplayEntry::Hold;

    // The figures few records have, kept apart from the others; an owner of a charge's row is its
    // line's.
    using Extras = SpendingDisplayEntry::Extras;

    // What a row takes from its record, worked out where the record is read: its figures, where the
    // record and its texts lie, and where its rarer figures are kept. A quarter of a row, so a
    // list's rows can be made from these in the list's order without going back to the records.
    struct Figures {
        static constexpr quint32 noExtras = ~quint32(0);

        double amount = 0;
        const void* record = nullptr;          // the SpendingEntry, or the Transaction on line `line`
        const QString* category = nullptr;     // the record's
        const QString* subcategory = nullptr;  // the record's; none when it has none
        qint32 line = -1;                      // -1 for a manual entry
        qint32 julianDay = 0;
        quint32 extras = noExtras;  // the place of the row's extras, when it has any
        quint8 has = 0;             // which of the extras' figures the row has
        bool reimbursedPending = false;
        bool income = false;

        const QString& date() const
        {
            return line < 0 ? static_cast<const SpendingEntry*>(record)->date : static_cast<const Transaction*>(record)->date;
        }
        const std::optional<QString>& createdAt() const
        {
            return line < 0 ? static_cast<const SpendingEntry*>(record)->createdAt
                            : static_cast<const Transaction*>(record)->createdAt;
        }
    };
    static_assert(sizeof(Figures) <= 48);

    // The figures of rows being made, in the order their records are read, and their extras, which
    // the records keep for the rows.
    struct Kept {
        std::vector<Figures> figures;
        std::vector<Extras>& extras;

        // Keeps `x` as the extras of `f` when it holds any figure.
        void keep(Figures& f, const Extras& x, quint8 has)
        {
            if (!has) return;
            f.has = has;
            f.extras = quint32(extras.size());
            extras.push_back(x);
        }
    };

    // The text of an optional text, by address (which reads the value's holder, not its text).
    static const QString* textOf(const OptionalText& text) { return text ? &*text : nullptr; }

    // Whether transaction `t` of line `line` makes a row: an amount above 0, and a category other
    // than a card payment or a reward redemption, or none on a charge (`UncategorisedCharges`).
    static bool qualifies(const Transaction& t, qsizetype line, const UncategorisedCharges& uncategorised)
    {
        static constexpr QStringView payment = u"credit_card_payment";
        static constexpr QStringView redemption = u"reward_redemption";
        if (!(t.amount > 0)) return false;  // NaN fails too
        if (!t.category) return uncategorised.counts(line, t);
        return *t.category != payment && *t.category != redemption;
    }

    // The category key of a charge saved without one: the uncategorised row.
    static const QString& noCategory()
    {
        static const QString none;
        return none;
    }

    static void manual(const SpendingEntry& e, qint32 julianDay, Valuer& valuer, CurrencyCodes& codes, Kept& kept)
    {
        SpendingValuation v = entryValuation(e, valuer);
        Figures& f = kept.figures.emplace_back();
        f.record = &e;
        f.category = &e.category;
        f.subcategory = textOf(e.subcategory);
        f.julianDay = julianDay;
        f.income = e.type == SpendingType::income;
        f.amount = v.factor * e.amount;
        f.reimbursedPending = e.type == SpendingType::expense && e.reimbursedAmount && *e.reimbursedAmount > 0 &&
                              e.reimbursedPending.value_or(false);
        Extras x;
        quint8 has = 0;
        if (e.adminFee) {
            has |= SpendingDisplayEntry::withAdminFee;
            x.adminFee = v.factor * *e.adminFee;
        }
        if (e.reimbursedAmount) {
            has |= SpendingDisplayEntry::withReimbursedAmount;
            x.reimbursedAmount = v.factor * *e.reimbursedAmount;
        }
        if (e.ownerAccountId) {
            has |= SpendingDisplayEntry::withOwnerAccountId;
            x.ownerAccountId = *e.ownerAccountId;
        }
        if (e.recordedByAccountId) {
            has |= SpendingDisplayEntry::withRecordedByAccountId;
            x.recordedByAccountId = *e.recordedByAccountId;
        }
        if (v.nativeAmount) {
            has |= SpendingDisplayEntry::withNativeAmount;
            x.nativeAmount = *v.nativeAmount;
        }
        if (v.nativeCurrency) {
            has |= SpendingDisplayEntry::withNativeCurrency;
            x.nativeCurrency = codes.keep(std::move(*v.nativeCurrency));
        }
        kept.keep(f, x, has);
    }

    // `code` is where the rows keep the line's currency (the one `currency` names).
    static void charge(const Transaction& t, qint32 line, const LineCurrency& currency, const QString* code, qint32 julianDay,
                       Valuer& valuer, Kept& kept)
    {
        const SpendingValuation v = cardValuation(t, currency, valuer);
        double net = t.amount;
        if (t.reimbursedAmount && *t.reimbursedAmount >= 0) net = std::max(0.0, t.amount - *t.reimbursedAmount);
        const double share = net / t.amount;

        Figures& f = kept.figures.emplace_back();
        f.record = &t;
        f.category = t.category ? &*t.category : &noCategory();
        f.subcategory = textOf(t.subcategory);
        f.line = line;
        f.julianDay = julianDay;
        f.amount = v.factor * net;
        Extras x;
        quint8 has = 0;
        if (t.adminFee) {
            has |= SpendingDisplayEntry::withAdminFee;
            x.adminFee = v.factor * *t.adminFee;
        }
        if (t.reimbursedAmount && *t.reimbursedAmount > 0) {
            has |= SpendingDisplayEntry::withReimbursedAmount;
            x.reimbursedAmount = v.factor * *t.reimbursedAmount;
            f.reimbursedPending = t.reimbursedPending.value_or(false);
        }
        if (t.recordedByAccountId) {
            has |= SpendingDisplayEntry::withRecordedByAccountId;
            x.recordedByAccountId = *t.recordedByAccountId;
        }
        if (v.nativeAmount) {
            has |= SpendingDisplayEntry::withNativeAmount;
            x.nativeAmount = *v.nativeAmount * share;
        }
        if (v.nativeCurrency) {
            has |= SpendingDisplayEntry::withNativeCurrency;
            x.nativeCurrency = code;
        }
        kept.keep(f, x, has);
    }

    // Appends the row of `f` to `rows`, holding `records` through a hold already counted for it.
    static void append(QList<SpendingDisplayEntry>& rows, const Holders* records, const Card* cards, const Kept& kept,
                       const Figures& f);
    // The row of the one record `kept` holds the figures of, made with `records`, which nothing
    // else holds yet.
    static SpendingDisplayEntry only(const Records* records, const Kept& kept);
};

// What the maker hands a row it makes.
struct SpendingDisplayEntry::Made {
    const Holders* records;  // counted for the row already
    const Card* cards;       // the records' cards, by line
    const SpendingRowMaker::Figures& figures;
    const SpendingRowMaker::Extras* extras;  // the records', where the figures' extras are
};

}  // namespace pennrook::model::spending
