#pragma once

#include "currency/FxRates.h"
#include "model/document/CreditLine.h"
#include "model/document/DocumentSettings.h"
#include "model/document/SpendingEntry.h"
#include "model/spending/SpendingValuation.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <atomic>
#include <optional>
#include <utility>

namespace pennrook::model {
struct AppData;
}

namespace pennrook::model::spending {

// One row of the merged spending list: a manual entry, or a card charge net of its reimbursement.
// Money fields are multiplied by the row's rate factor, so that a figure written later at today's
// rate of the main currency shows what the record was worth in that currency on its own day.
//
// A row keeps the records it was made of (the document's lists as they were when the list was
// built, shared, never copied) and reads its texts from them when asked: building a list of tens of
// thousands of rows then writes only figures and pointers, and a row stays valid however the
// document changes afterwards, for as long as any copy of it exists.
class SpendingDisplayEntry {
public:
    // Where the row comes from: a card charge (with the card's display name) or a manual entry.
    struct Source {
        bool isCard = false;
        QString name;  // the card's display name
        QString lineId;
        QString transactionId;

        static Source manual() { return {}; }
        static Source card(QString name, QString lineId, QString transactionId)
        {
            return {true, std::move(name), std::move(lineId), std::move(transactionId)};
        }
        bool isManual() const { return !isCard; }
        bool operator==(const Source&) const = default;
    };

    // An empty manual row (an entry with no texts); its figures may be set.
    SpendingDisplayEntry();

    // The figures, worked out when the row is made. The ones few records have are kept apart, with
    // the records the row holds: a list of tens of thousands of rows then writes a quarter of what
    // it would with each of them in every row.
    SpendingType type = SpendingType::expense;
    bool reimbursedPending : 1 = false;

private:
    quint32 m_has : 7 = 0;  // which of the rarer figures the row has, and where they are; see Extras
    // Below 2^23: a four-digit year's days.
    quint32 m_julianDay : 23 = 0;

public:
    double amount = 0;

    std::optional<double> adminFee() const { return figure(withAdminFee, &Extras::adminFee); }
    std::optional<double> reimbursedAmount() const { return figure(withReimbursedAmount, &Extras::reimbursedAmount); }
    // A card row's owner is its line's, unless one was set on the row.
    std::optional<qint64> ownerAccountId() const
    {
        if (m_has & withOwnerAccountId) return m_extras->ownerAccountId;
        if (m_card && !(m_has & ownOwner)) return m_card->line->ownerAccountId;
        return std::nullopt;
    }
    std::optional<qint64> recordedByAccountId() const
    {
        return figure(withRecordedByAccountId, &Extras::recordedByAccountId);
    }
    // In the record's own currency, not re-valued.
    std::optional<double> nativeAmount() const { return figure(withNativeAmount, &Extras::nativeAmount); }
    // Upper case.
    std::optional<QString> nativeCurrency() const
    {
        return m_has & withNativeCurrency ? std::optional(*m_extras->nativeCurrency) : std::nullopt;
    }
    // The same text where the row keeps it (none when the row has none), for a pass over many rows.
    const QString* nativeCurrencyText() const { return m_has & withNativeCurrency ? m_extras->nativeCurrency : nullptr; }
    // The currency the record is kept in, upper case: its native currency where the row has one;
    // `main` for a record valued from its own amount in the main currency (an entry typed in it, a
    // charge to a card kept in it); else the base currency.
    QString recordCurrency(const QString& main) const;
    // The row's amount as its record keeps it, in the base currency and not re-valued (a charge net
    // of what was paid back to it).
    double recordAmount() const;

    // Changing a rarer figure gives the row figures of its own; its copies keep theirs.
    void setAdminFee(std::optional<double> value) { setFigure(withAdminFee, &Extras::adminFee, value); }
    void setReimbursedAmount(std::optional<double> value) { setFigure(withReimbursedAmount, &Extras::reimbursedAmount, value); }
    void setOwnerAccountId(std::optional<qint64> value);
    void setRecordedByAccountId(std::optional<qint64> value)
    {
        setFigure(withRecordedByAccountId, &Extras::recordedByAccountId, value);
    }
    void setNativeAmount(std::optional<double> value) { setFigure(withNativeAmount, &Extras::nativeAmount, value); }
    void setNativeCurrency(std::optional<QString> value);

    // The texts, read from the record.
    // A manual entry's id; "card-" + line id + "-" + transaction id for a charge.
    QString id() const;
    // The category's text, kept by the row: a pass over many rows reads it without the record.
    const QString& category() const { return *m_category; }
    const OptionalText& subcategory() const { return m_card ? charge().subcategory : entry().subcategory; }
    // The subcategory's text (none when the record has none), kept by the row as the category is.
    // Equal texts of a document read from its JSON are one text: a pass that numbers them may
    // recognise one by its address before hashing it.
    const QString* subcategoryText() const { return m_subcategory; }
    const QString& date() const { return m_card ? charge().date : entry().date; }
    // The record's day as a Julian day number, read once when the row is made; 0 when its date is
    // not a plain "yyyy-MM-dd" day. Passes over a period's rows read it instead of the date's text,
    // which lies two pointers away from the row.
    qint64 julianDay() const { return m_julianDay; }
    const std::optional<QString>& createdAt() const { return m_card ? charge().createdAt : entry().createdAt; }
    // A charge always has one (maybe empty); an entry only when it was given one.
    std::optional<QString> description() const
    {
        return m_card ? std::optional(charge().description) : std::optional<QString>(entry().description);
    }
    const OptionalText& captureSource() const
    {
        return m_card ? charge().captureSource : entry().captureSource;
    }
    bool isCard() const { return m_card != nullptr; }
    Source source() const;
    // The card's display name; empty for a manual entry.
    const QString& cardName() const;
    // The id of a charge's line; empty for a manual entry. Every row of one line hands out the same
    // string, so a pass over many rows can recognise a line by the string's address.
    const QString& lineId() const;

    bool operator==(const SpendingDisplayEntry& other) const;

    // The place of a charge's card among the lines of the document the row was made from; -1 for
    // a manual entry.
    qint32 linePlace() const { return m_card ? m_card->place : -1; }

private:
    friend struct SpendingRowMaker;
    struct Made;  // what the list's maker hands a row it makes; see SpendingRowMaker

public:
    // A row as the list's maker makes it (the argument cannot be named elsewhere).
    explicit SpendingDisplayEntry(const Made& made);

private:
    const SpendingEntry& entry() const { return *static_cast<const SpendingEntry*>(m_record); }
    const Transaction& charge() const { return *static_cast<const Transaction*>(m_record); }
    struct Records;
    struct Card {
        const CreditLine* line = nullptr;
        QString name;  // the line's display name
        QString code;  // the line's currency in upper case, once a row needs it
        qint32 place = 0;  // the line's place among the document's lines
    };
    // How many rows hold a set of records: the start of the records.
    struct Holders {
        mutable std::atomic<qsizetype> count{1};
    };
    // A row's hold on its records, which go when the last row holding them does. A list's maker
    // takes the holds of all its rows at once and hands one to each row it makes.
    class Hold {
    public:
        Hold() = default;
        // The hold of one who has already been counted.
        static Hold adopt(const Holders* records)
        {
            Hold h;
            h.m_records = records;
            return h;
        }
        Hold(const Hold& other) noexcept : m_records(other.m_records)
        {
            if (m_records) m_records->count.fetch_add(1, std::memory_order_relaxed);
        }
        Hold(Hold&& other) noexcept : m_records(std::exchange(other.m_records, nullptr)) {}
        Hold& operator=(const Hold& other) noexcept
        {
            Hold(other).swap(*this);
            return *this;
        }
        Hold& operator=(Hold&& other) noexcept
        {
            Hold(std::move(other)).swap(*this);
            return *this;
        }
        ~Hold()
        {
            if (m_records && m_records->count.fetch_sub(1, std::memory_order_acq_rel) == 1) destroy(m_records);
        }
        void swap(Hold& other) noexcept { std::swap(m_records, other.m_records); }
        const Holders* records() const { return m_records; }

    private:
        static void destroy(const Holders* records);
        const Holders* m_records = nullptr;
    };

    // The figures few records have, kept with the records. A row's are never changed while it
    // points at them: one that is given a figure gets extras of its own.
    struct Extras {
        double adminFee = 0;
        double reimbursedAmount = 0;
        double nativeAmount = 0;
        qint64 ownerAccountId = 0;
        qint64 recordedByAccountId = 0;
        const QString* nativeCurrency = nullptr;  // kept with the records
    };
    enum Has : quint8 {
        withAdminFee = 1,
        withReimbursedAmount = 2,
        withOwnerAccountId = 4,
        withRecordedByAccountId = 8,
        withNativeAmount = 16,
        withNativeCurrency = 32,
        ownOwner = 64,  // the owner is the row's (maybe none), not its line's
    };
    template <typename T>
    std::optional<T> figure(Has has, T Extras::*field) const
    {
        if (m_has & has) return m_extras->*field;
        return std::nullopt;
    }
    template <typename T>
    void setFigure(Has has, T Extras::*field, std::optional<T> value)
    {
        Extras& x = ownExtras();
        if (value) {
            x.*field = *value;
            m_has |= has;
        } else {
            x.*field = T();
            m_has &= ~quint32(has);
        }
    }
    // Extras of the row's own, with the figures it has: held by the row alongside its records.
    Extras& ownExtras();

    Hold m_records;  // keeps the records below alive
    // A card row's transaction, with its card; a manual row's entry (without a card).
    const void* m_record = nullptr;
    const Card* m_card = nullptr;
    const QString* m_category = nullptr;     // in the record (or its shared text)
    const QString* m_subcategory = nullptr;  // likewise; none when the record has none
    const Extras* m_extras = nullptr;        // when the row has any of them
};

// The one list every spending view reads, built from a document and a copy of the exchange rates.

struct CategoryTotal {
    QString category;
    double value = 0;
    bool operator==(const CategoryTotal&) const = default;
};

// Manual entries and qualifying card charges (a category other than a card payment or a reward
// redemption, an amount above 0), newest first; ties keep manual rows before card rows, each in
// stored order.
QList<SpendingDisplayEntry> displayEntries(const AppData& data, const pennrook::currency::FxRates& rates);

// Which rows of the list a caller reads: those of `type` from day `first` to day `last` (plain day
// keys, both included).
struct DisplayDays {
    QString first;
    QString last;
    SpendingType type = SpendingType::expense;
};
// The rows of the list that could lie within `days`, in the list's order: every row of its type on
// one of those days, and the ones whose date is no plain day (all of the type when a bound is
// none). A caller that reads only those rows, testing each row's day itself, finds the same rows in
// the same order as in the whole list, without the others being made and ordered.
QList<SpendingDisplayEntry> displayEntries(const AppData& data, const pennrook::currency::FxRates& rates, const DisplayDays& days);

// The row of one entry, and of one charge on its line (whether or not it would qualify for the
// list), valued with `rates`; each keeps a copy of its record.
SpendingDisplayEntry entryRow(const SpendingEntry& entry, const pennrook::currency::FxRates& rates);
SpendingDisplayEntry chargeRow(const Transaction& transaction, const CreditLine& line, const pennrook::currency::FxRates& rates);

// True when `a` goes before `b`: later day first, then later creation stamp (none counts as "").
bool newestFirst(const SpendingDisplayEntry& a, const SpendingDisplayEntry& b);

// Per category, the sum of the rows of `type`; only sums above 0, largest first (equal sums keep
// the order in which their categories first occur).
QList<CategoryTotal> categoryTotals(const QList<SpendingDisplayEntry>& rows, SpendingType type);

// The rows that count toward totals: those whose category the user has not excluded for its type.
QList<SpendingDisplayEntry> countedEntries(const QList<SpendingDisplayEntry>& rows,
                                           const std::optional<ExcludedCategories>& excluded);

}  // namespace pennrook::model::spending
