#pragma once

#include "model/document/KeptResults.h"
#include "model/spending/SpendingDisplay.h"
#include "model/spending/SpendingHeatmap.h"
#include "model/spending/SpendingListAhead.h"
#include "model/spending/SpendingMonthIndex.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>
#include <optional>

namespace pennrook::model {
struct DocumentChanges;
}

namespace pennrook::model::spending {

// Which entries a slice keeps; a filter that is absent keeps everything.
struct SpendingSlice {
    std::optional<QList<QString>> months;  // month keys "yyyy-MM"
    std::optional<QString> category;
    std::optional<SpendingType> type;
    bool counted = false;  // from the counted entries, else from all of them
    bool operator==(const SpendingSlice&) const = default;
};

// Which heat map: the counted entries of a type over the twelve months ending with `lastMonth`.
struct HeatmapKey {
    SpendingType type = SpendingType::expense;
    QString lastMonth;
    QString today;
    bool operator==(const HeatmapKey&) const = default;
};

// The spending figures many pages derive from the whole document: the merged list of its card
// transactions and manual entries, the part of it that counts toward totals, filtered slices of
// either and heat maps of the counted part. The lists are built once per document and snapshot of
// the rates, and kept while the document's card lines and entries are the very lists they were
// made of (or, after a document read anew, equal ones); slices and maps are kept while the list
// they were taken from stands, a few of each. The rows keep the records they were made of, so a
// list handed out stays readable after the document it came from is replaced. Without a document
// every list is empty. The merged list of a document just installed may be made ahead on a worker
// (`prepare`), and taken over by its first reader. A new list follows the one read (or made ahead)
// before it where it can (`SpendingList::following`): only the rows of what changed are made again.
// Kept in the account's `KeptResultsOwner`; GUI thread only.
class KeptSpending {
public:
    using Rows = QList<SpendingDisplayEntry>;
    using Rates = std::shared_ptr<const pennrook::currency::FxRates>;

    static constexpr qsizetype kMaxSlices = 32;
    static constexpr qsizetype kMaxHeatmaps = 8;

    KeptSpending() = default;
    ~KeptSpending();
    KeptSpending(const KeptSpending&) = delete;
    KeptSpending& operator=(const KeptSpending&) = delete;

    // After an install: takes over `ahead` as the making of `document`'s merged list, or, when the
    // list is not kept and is being made of nothing, starts making it on `workers` valued with
    // `rates`. Without a document what is being made is dropped.
    void prepare(const std::optional<AppData>& document, std::optional<SpendingListAhead> ahead, const Rates& rates,
                 QThreadPool& workers);
    // What the next document's list is best made from: the list being made when it is done, else
    // the list read last.
    std::optional<SpendingListBasis> basis() const;

    // The merged list, valued with `rates`.
    Rows display(const std::optional<AppData>& document, const Rates& rates);
    // The merged list when it is kept for this very document's card lines and entries and was
    // valued with this very snapshot of the rates; none otherwise. Never builds it.
    std::optional<Rows> keptDisplay(const AppData& document, const Rates& rates);
    // The entries of the merged list that count toward totals (the user's excluded categories left
    // out).
    Rows counted(const std::optional<AppData>& document, const Rates& rates);
    Rows slice(const std::optional<AppData>& document, const Rates& rates, const SpendingSlice& slice);
    // The months ("yyyy-MM") that hold an entry of the merged list, in no particular order.
    QList<QString> months(const std::optional<AppData>& document, const Rates& rates);
    SpendingHeatmap heatmap(const std::optional<AppData>& document, const Rates& rates, const HeatmapKey& key);

    // A new document: what its card lines or entries replaced goes, and a change of the excluded
    // categories lets go of the counted part and all that was taken from it.
    void follow(const AppData& before, const AppData& now, const DocumentChanges& changes);

    // How many times the merged list was built, and how many slices and maps are kept.
    int builds() const { return m_display.builds(); }
    qsizetype sliceCount() const { return m_slices.size(); }
    qsizetype heatmapCount() const { return m_heatmaps.size(); }

private:
    struct DisplaySources {
        Rates rates;
        SameList<QList<CreditLine>> lines;
        SameList<QList<SpendingEntry>> entries;
        bool operator==(const DisplaySources&) const = default;
    };
    struct CountedSources {
        SameList<Rows> display;
        std::optional<ExcludedCategories> excluded;
        bool operator==(const CountedSources&) const = default;
    };
    struct SliceSources {
        SameList<Rows> source;
        SpendingSlice slice;
        bool operator==(const SliceSources&) const = default;
    };
    struct HeatmapSources {
        SameList<Rows> counted;
        HeatmapKey key;
        bool operator==(const HeatmapSources&) const = default;
    };
    // What is taken from the counted part (and from the merged list, when it is the merged list
    // that goes): it goes with it.
    void dropDerived();
    const SpendingMonthIndex& monthIndex(const std::optional<AppData>& document, const Rates& rates, const Rows& source,
                                         bool counted);

    // Lets go of the basis held until now, on the workers when there are any: the last hold of a
    // list of tens of thousands of rows takes a while to let go of, which the GUI thread need not
    // wait for.
    void replaceBasis(std::optional<SpendingListBasis> next);
    // Lets go of a list being made, or made, that nobody will read, on the workers as above: once
    // made, its rows are as many.
    void releaseAhead(std::optional<SpendingListAhead> ahead);

    // The list being made for the document installed last, while it is not kept.
    std::optional<SpendingListAhead> m_ahead;
    // The list read last (the kept one's, or an earlier document's), for the next one to follow.
    std::optional<SpendingListBasis> m_basis;
    QThreadPool* m_workers = nullptr;  // the ones of the last `prepare`
    KeptResults<DisplaySources, Rows> m_display;
    KeptResults<CountedSources, Rows> m_counted;
    // Of the merged list and of its counted part, built on their first slice by months.
    KeptResults<SameList<Rows>, SpendingMonthIndex> m_displayMonths;
    KeptResults<SameList<Rows>, SpendingMonthIndex> m_countedMonths;
    KeptResults<SliceSources, Rows> m_slices{kMaxSlices};
    KeptResults<HeatmapSources, SpendingHeatmap> m_heatmaps{kMaxHeatmaps};
};

}  // namespace pennrook::model::spending
