#pragma once

#include "model/bills/BillsHistory.h"
#include "model/loans/InstallmentSchedule.h"
#include "model/loans/MortgageScheduleRows.h"
#include "model/rewards/Rewards.h"
#include "model/document/AppData.h"
#include "model/calendar/Clock.h"
#include "model/document/CreditLineFigures.h"
#include "model/spending/SpendingDisplay.h"
#include "model/spending/SpendingHeatmap.h"
#include "model/spending/SpendingList.h"
#include "store/SpendingMonthIndex.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <atomic>
#include <future>
#include <memory>
#include <optional>

class QThreadPool;

namespace pennrook::store {

// The figures many pages derive from the whole document, each computed on first use and kept until
// one of its inputs changes, or its day or month has passed. Owned by the data store, which tells
// it what changed; GUI thread only.
class DerivedCaches {
public:
    // Which fields of the document differ from the previously installed one.
    struct Changes {
        bool creditLines = false;
        bool spendingEntries = false;
        bool sharedLimitGroups = false;
        bool installments = false;
        bool excludedCategories = false;
    };

    void documentChanged(const Changes& changes, const std::optional<model::AppData>& document);
    void exchangeRatesChanged();

    // The limit figures of every line, for the month of the clock's today.
    model::CreditLineFigures creditLineFigures(const std::optional<model::AppData>& document, const model::calendar::Clock& clock);
    // One card's points and cashback, for today.
    model::rewards::RewardFigures rewardFigures(const model::CreditLine& line, const model::calendar::Clock& clock);
    // The figures of each of `lines`, in their order; the cards not kept are worked out at once.
    QList<model::rewards::RewardFigures> rewardFigures(const QList<model::CreditLine>& lines, const model::calendar::Clock& clock);
    // Whether a charge of a credit card is not billed yet (after the last statement cut-off).
    bool isUnbilled(const std::optional<model::AppData>& document, const QString& lineId, const QString& transactionId,
                    const model::calendar::Clock& clock);
    QList<model::loans::MortgageMonthlyRow> mortgageRows(const model::Mortgage& mortgage, const model::calendar::Clock& clock);
    // A plan's monthly rows, kept per plan id while the plan is the same one field by field; all
    // of them are dropped when the day changes, since the rows depend on today.
    QList<model::loans::InstallmentMonthlyRow> installmentRows(const model::Installment& installment, const model::calendar::Clock& clock);
    // The bills page's paid history, with or without the loans, kept across the page's visits: a
    // page made again after a change that left the bills' payments alone hands back the same list.
    // The schedule rows are the ones of this cache.
    QList<model::bills::BillsHistoryRecord> billsPaidRecords(const std::optional<model::AppData>& document, bool includeLoans,
                                                      const model::calendar::Clock& clock);

    // ---- Spending: the merged list of the document, the part of it that counts toward totals, and
    // filtered slices and heat maps of these, each built once per document and exchange rates. The
    // rows keep the records they were made of, so a list handed out stays readable after the
    // document it came from is replaced.
    using SpendingRows = QList<model::spending::SpendingDisplayEntry>;
    // Which entries a slice keeps; a filter that is absent keeps everything.
    struct SpendingSlice {
        std::optional<QList<QString>> months;  // month keys "yyyy-MM"
        std::optional<QString> category;
        std::optional<model::SpendingType> type;
        bool counted = false;  // from the counted entries, else from all of them
        bool operator==(const SpendingSlice&) const = default;
    };
    struct HeatmapKey {
        model::SpendingType type = model::SpendingType::expense;
        QString lastMonth;
        QString today;
        bool operator==(const HeatmapKey&) const = default;
    };
    // The slice and heat-map maps are emptied whole when full, without any least-recently-used
    // order: a page asks for a handful at a time.
    static constexpr qsizetype kMaxSpendingSlices = 32;
    static constexpr qsizetype kMaxHeatmaps = 8;

    // The merged list of a document made on a worker, with where its months lie.
    struct MadeSpending {
        model::spending::SpendingList list;
        std::optional<SpendingMonthIndex> months;
    };
    // Null when the list was not made after all (nobody was going to read it).
    using SpendingFuture = std::shared_future<std::shared_ptr<const MadeSpending>>;
    // A list made earlier, or being made, which the list of a later document follows (see
    // SpendingList::following) when it is made with the same rates and is there by the time the
    // worker comes to it; the later list is made whole otherwise.
    struct SpendingBasis {
        SpendingFuture made;
        std::shared_ptr<const currency::FxRates> rates;
    };
    // The merged list of a document being made on a worker. A document's list is made there as soon
    // as the document is installed (a commit starts it on its writer, beside the write), so that a
    // page opened later finds it made; the first reader takes it over, and waits for the rest of it
    // when it comes before it is done. It is made of the document's entries and card lines alone:
    // it is taken over only for a document holding those very lists, valued with those rates.
    struct PendingSpending {
        QList<model::SpendingEntry> entries;
        QList<model::CreditLine> lines;
        std::shared_ptr<const currency::FxRates> rates;
        SpendingFuture made;
        std::shared_ptr<std::atomic<bool>> dropped;  // nobody will read it: not worth making
    };
    // Starts making the list of `document` valued with `rates` on `workers` (any thread), from
    // `basis` where it can.
    static PendingSpending startSpendingDisplay(const model::AppData& document, std::shared_ptr<const currency::FxRates> rates,
                                                QThreadPool& workers, std::optional<SpendingBasis> basis = std::nullopt);
    // The workers the lists are made on (GUI thread, for the first call).
    static QThreadPool& spendingWorkers();
    // After an install: takes over `pending` for the list, or starts one when the list is to be made
    // again and none is (GUI thread).
    void prepareSpendingDisplay(const std::optional<model::AppData>& document, std::optional<PendingSpending> pending);
    // What the next document's list is best made from (GUI thread): the list being made when it is
    // done, else the list read last.
    std::optional<SpendingBasis> spendingBasis() const;

    // Built with a snapshot of the shared rates, which is kept with it.
    SpendingRows spendingDisplay(const std::optional<model::AppData>& document);
    // The merged list when it is built and was valued with this very snapshot of the rates.
    std::optional<SpendingRows> keptSpendingDisplay(const std::shared_ptr<const currency::FxRates>& rates) const;
    SpendingRows countedSpending(const std::optional<model::AppData>& document);
    SpendingRows spendingSlice(const std::optional<model::AppData>& document, const SpendingSlice& slice);
    // The months ("yyyy-MM") that hold an entry of the merged list, in no particular order.
    QList<QString> spendingMonths(const std::optional<model::AppData>& document);
    model::spending::SpendingHeatmap spendingHeatmap(const std::optional<model::AppData>& document, const HeatmapKey& key);
    qsizetype spendingSliceCount() const { return m_spendingSlices.size(); }
    qsizetype heatmapCount() const { return m_heatmaps.size(); }

private:
    struct RewardEntry {
        model::CreditLine line;
        QString day;
        model::rewards::RewardFigures figures;
    };
    struct MortgageEntry {
        model::Mortgage mortgage;
        QList<model::loans::MortgageMonthlyRow> rows;
    };
    struct InstallmentEntry {
        model::Installment installment;
        QList<model::loans::InstallmentMonthlyRow> rows;
    };
    // The charges of one credit card that are not billed yet, with what they were found from: a card
    // whose transactions are the same list, with the same cut-off, is not read again after a change
    // of another card.
    struct UnbilledLine {
        QString id;
        model::TransactionList transactions;  // the list read, held
        std::optional<QString> cutoff;
        QSet<QString> transactionIds;
        // How many of the card's unbilled charges have each of those ids, so that a change of a few
        // charges is followed without reading the others.
        QHash<QString, qsizetype> chargesOfId;
    };
    struct Unbilled {
        QString day;
        bool current = true;  // false once the lines changed: the cards are kept to be read again
        QList<UnbilledLine> lines;  // the credit cards, in the document's order
        QHash<QString, QSet<QString>> byLine;  // line id -> its unbilled transactions' ids
    };

    std::optional<model::CreditLineFigures> m_figures;
    QString m_figuresMonth;
    model::CreditLineWalks m_lineWalks;  // valued with m_walkRates
    std::shared_ptr<const currency::FxRates> m_walkRates;
    QHash<QString, RewardEntry> m_rewardFigures;
    std::optional<Unbilled> m_unbilled;
    QHash<QString, MortgageEntry> m_mortgageRows;
    QHash<QString, InstallmentEntry> m_installmentRows;
    QString m_installmentRowsDay;
    // Compares what the records are made of on every call; follows the document as soon as its card
    // lines or manual entries change, so that it never keeps an old document's transactions alive
    // (only what it found in the lists the new document still holds).
    std::optional<model::bills::BillsHistoryMemo> m_billsRecords;

    void clearSpendingDerivatives();
    void dropSpendingList();
    // The month index of a slice's source list, built on its first slice by months.
    const SpendingMonthIndex& monthIndex(bool counted, const SpendingRows& source);
    std::optional<SpendingRows> m_spending;
    std::shared_ptr<const currency::FxRates> m_spendingRates;  // what m_spending was valued with
    std::optional<PendingSpending> m_pendingSpending;  // while m_spending is none
    // The list read last (m_spending's, or an earlier document's), for the next one to follow.
    std::optional<SpendingBasis> m_spendingBasis;
    std::optional<SpendingRows> m_countedSpending;
    std::optional<SpendingMonthIndex> m_spendingMonths;  // of m_spending
    std::optional<SpendingMonthIndex> m_countedMonths;   // of m_countedSpending
    QList<std::pair<SpendingSlice, SpendingRows>> m_spendingSlices;
    QList<std::pair<HeatmapKey, model::spending::SpendingHeatmap>> m_heatmaps;
};

}  // namespace pennrook::store
