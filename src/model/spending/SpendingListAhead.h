#pragma once

#include "model/document/AppDataFwd.h"
#include "model/spending/SpendingDisplay.h"
#include "model/spending/SpendingList.h"
#include "model/spending/SpendingMonthIndex.h"

#include <QtCore/QList>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <optional>

class QThreadPool;

namespace pennrook::currency {
struct FxRates;
}

namespace pennrook::model::spending {

// The merged list of a document made on a worker, with where its months lie.
struct MadeSpendingList {
    SpendingList list;
    std::optional<SpendingMonthIndex> months;
};
// Null when the list was not made after all (nobody was going to read it).
using MadeSpendingFuture = std::shared_future<std::shared_ptr<const MadeSpendingList>>;

// A list made earlier, or being made, which the list of a later document follows (see
// SpendingList::following) when it is made with the same rates and is there by the time the worker
// comes to it; the later list is made whole otherwise.
struct SpendingListBasis {
    MadeSpendingFuture made;
    std::shared_ptr<const pennrook::currency::FxRates> rates;

    // The list it holds, when it is there now and was valued with `with`; null otherwise (also
    // when its making failed: the next list is then made whole).
    std::shared_ptr<const MadeSpendingList> madeNow(const std::shared_ptr<const pennrook::currency::FxRates>& with) const;
    // A basis of a list that is there already.
    static SpendingListBasis of(std::shared_ptr<const MadeSpendingList> made,
                                std::shared_ptr<const pennrook::currency::FxRates> rates);
};

// The merged spending list of a document, being made on a worker. A document's list is made there
// as soon as the document is installed (a commit starts it on its writer, beside the write), so
// that a page opened later finds it made; its first reader takes it over, and waits for the rest
// of it when it comes before it is done. It is made of the document's entries and card lines alone:
// it stands for a document holding those very lists, valued with those very rates.
//
// One may be made ready before it is started (`prepare`), so that the work of making it does not
// take a processor from what comes first; whoever reads it, or `launch`, starts it, once.
struct SpendingListAhead {
    // The making of the list, handed to the workers once.
    struct Launch;

    QList<SpendingEntry> entries;
    QList<CreditLine> lines;
    std::shared_ptr<const pennrook::currency::FxRates> rates;
    MadeSpendingFuture made;
    std::shared_ptr<std::atomic<bool>> dropped;  // nobody will read it: not worth making
    std::shared_ptr<Launch> launcher;

    // Whether it is the list of `document` valued with `with`.
    bool standsFor(const AppData& document, const std::shared_ptr<const pennrook::currency::FxRates>& with) const;
    // Nobody will read it: if it has not started, it is never made.
    void drop() const { dropped->store(true); }
    // It, as the basis of a later list.
    SpendingListBasis basis() const { return {made, rates}; }

    // Hands its making to the workers unless that was done already (any thread). Its reader calls it
    // before waiting for it.
    void launch() const;

    // Starts making the list of `document` valued with `rates` on `workers` (any thread), following
    // `basis` where it can.
    static SpendingListAhead start(const AppData& document, std::shared_ptr<const pennrook::currency::FxRates> rates,
                                   QThreadPool& workers, std::optional<SpendingListBasis> basis = std::nullopt);
    // The same, made ready but not started: `launch` starts it. One never launched is never made
    // (its future then holds a broken promise, which a later list takes for none).
    static SpendingListAhead prepare(const AppData& document, std::shared_ptr<const pennrook::currency::FxRates> rates,
                                     QThreadPool& workers, std::optional<SpendingListBasis> basis = std::nullopt);
};

// Starts the making it was given, the first time it is asked to (any thread).
struct SpendingListAhead::Launch {
    QThreadPool* workers = nullptr;
    std::function<void()> make;
    std::atomic<bool> launched{false};
    void operator()();
};

}  // namespace pennrook::model::spending
