#pragma once

#include "locale/AppLanguage.h"
#include "model/document/AppDataFwd.h"
#include "model/document/CreditLine.h"
#include "model/document/SpendingEntry.h"
#include "model/calendar/Clock.h"
#include "model/bills/BillsLoanPayment.h"
#include "model/document/KeptResults.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace pennrook::model::categories {
struct CategoryLooks;
}  // namespace pennrook::model::categories

namespace pennrook::model {
struct DocumentChanges;
}

namespace pennrook::model::bills {

struct BillBrand;

class BillBrandMemo;

// How a bill's brand is recognised for the lists: by default the built-in catalogue, switched off
// per bill by the user's preference.
struct BillBrandLookup {
    std::function<const BillBrand*(const QString& billName)> forName;
    std::function<bool(const QString& billId)> isMatchingOff;

    // Each name matched as it is asked for.
    static BillBrandLookup standard();
    // The same, each name's brand remembered in `names` (the account's, kept while it stands).
    static BillBrandLookup kept(BillBrandMemo& names);
    // The brand of a bill, or nullptr.
    const BillBrand* brandOf(const Bill& bill) const;
};

// The paid history of the bills page: one flat list of paid payments, and the month list and
// period figures computed from it. Nothing is stored; everything is recomputed on each redraw.
inline constexpr int kMaxBillsHistoryMonths = 240;

struct BillsHistoryRecord {
    QString category;   // the bill's category key, or "Mortgage" / "Installment"
    double amount = 0;  // base currency
    QString periodId;   // "yyyy-MM-dd" of the paid period
    QString name;
    const BillBrand* brand = nullptr;  // a bill's recognised brand; none for loans
    QString icon;

    bool operator==(const BillsHistoryRecord&) const = default;
};

struct BillsPeriodSummary {
    struct Top {
        QString key;
        double amount = 0;
        bool operator==(const Top&) const = default;
    };
    struct Change {
        double percent = 0;
        QString period;  // label of the period compared with
        bool operator==(const Change&) const = default;
    };
    double total = 0;
    int count = 0;
    std::optional<Top> top;
    std::optional<Change> change;

    bool operator==(const BillsPeriodSummary&) const = default;
};

// One record per paid period of each bill, in document and stored order; with loans, then one per
// paid mortgage month and per installment month paid by the user (not only by implication).
//
// A bill period's amount is what its payment record ("bill-<id>-<period>", a manual entry or a card
// charge) holds, so editing a bill's amount leaves the history it already has; only a period
// without a payment record counts at the bill's present amount.
QList<BillsHistoryRecord> billsHistoryRecords(const AppData& data, bool includeLoans,
                                              const loans::LoanRowSources& rows, const categories::CategoryLooks& categoryLooks,
                                              const BillBrandLookup& brands = BillBrandLookup::standard());

// A record whose id is shaped as a bill's payment record ("bill-<bill id>-<period>"), and its amount.
struct BillRecordCandidate {
    QString id;
    double amount = 0;
};

// The records shaped as payment records of the document's bills (as long as one of theirs can be),
// per card line and among the manual entries, each in its list's order: the few a history is made
// of, among tens of thousands of records.
struct BillRecordCandidates {
    QList<qsizetype> idLengths;  // the lengths of the bills' payment record ids, ascending, each once
    QList<QList<BillRecordCandidate>> ofLines;
    QList<BillRecordCandidate> ofEntries;
};

// The paid records of the last call, handed back while nothing they are made of has changed: the
// document's bills, card lines, manual entries and loans (the same shared lists, or equal ones),
// the loans switch, the schedule rows, and each bill's brand and category icon. The payment records
// of each list are kept while the list is the very same (shared, not only equal) and the bills'
// record ids have the same lengths, so a change reads only the lists it replaced. The bills page's
// is kept in the account's `KeptResultsOwner`, so that redrawing an unchanged document (or making
// the page again) does not go through years of payments again.
class KeptBillsHistory {
public:
    QList<BillsHistoryRecord> records(const AppData& data, bool includeLoans, const loans::LoanRowSources& rows,
                                      const categories::CategoryLooks& categoryLooks,
                                      const BillBrandLookup& brands = BillBrandLookup::standard());
    // Lets go of everything an older document than `now` holds: the records and what they were made
    // of go, and the payment records found in a card line or the manual entries stay only while
    // `now` holds that very list, so the next call reads only the lists the change replaced.
    void followDocument(const AppData& now);
    // The same, for the documents the store installs (told only of those that change the records'
    // lists).
    void follow(const AppData& before, const AppData& now, const DocumentChanges& changes);

private:
    struct Inputs {
        QList<Bill> bills;
        QList<CreditLine> creditLines;
        QList<SpendingEntry> spendingEntries;
        QList<Mortgage> mortgages;
        QList<Installment> installments;
        bool includeLoans = false;
        QList<const BillBrand*> brands;
        QList<QString> icons;
        QList<QList<loans::MortgageMonthlyRow>> mortgageRows;
        QList<QList<loans::InstallmentMonthlyRow>> installmentRows;
        // The cheap parts first; lists the document did not touch are still shared with the kept
        // ones, and one that was replaced is compared by value only when it is in fact equal.
        bool operator==(const Inputs& other) const;
    };
    // Where payment records were looked for: a list and the lengths their ids could have.
    template <class List>
    struct SearchedList {
        SameList<List> list;
        QList<qsizetype> idLengths;
        bool operator==(const SearchedList&) const = default;
    };
    KeptResults<Inputs, QList<BillsHistoryRecord>> m_records;
    // The payment records found in each card line's transactions (by the line's place) and in the
    // manual entries.
    KeptPerItem<qsizetype, SearchedList<TransactionList>, QList<BillRecordCandidate>> m_foundInLines;
    KeptResults<SearchedList<QList<SpendingEntry>>, QList<BillRecordCandidate>> m_foundInEntries;
};

// Month keys for the history picker, newest first: this month back to the earliest month with a
// record, at most 240. Records dated later than this month add nothing.
QList<QString> billsHistoryMonths(const QList<BillsHistoryRecord>& records, const calendar::Clock& clock);

// The figures of a month ("yyyy-MM") or a year ("yyyy"): total, count, top category (ties go to
// the category met first), and the change against the latest earlier period with records, labelled
// with that month's short name or that year.
BillsPeriodSummary billsPeriodSummary(const QList<BillsHistoryRecord>& records, const QString& period,
                                      locale::AppLanguage language);

}  // namespace pennrook::model::bills
