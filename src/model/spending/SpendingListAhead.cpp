/*
 * Builds a document's spending rows and their month index in one pool task and hands them over
 * through a shared future. `prepare` packs the promise, the document and an optional earlier
 * result into a closure, `launch` gives that closure to the pool, and the task fills the promise
 * with a list, null or an exception. Copies of a SpendingListAhead share the future, the dropped
 * flag and the launcher, so dropping or launching one acts on them all.
 */
#include "model/spending/SpendingListAhead.h"

#include "model/document/AppData.h"

#include <QtCore/QThreadPool>

#include <chrono>

namespace pennrook::model::spending {

std::shared_ptr<const MadeSpendingList> SpendingListBasis::madeNow(
    const std::shared_ptr<const pennrook::currency::FxRates>& with) const
{
    // Rates are matched by pointer: equal figures in another object do not count. An empty future
    // is turned away here, as waiting on one is undefined.
    if (rates != with || !made.valid()) return nullptr;
    if (made.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return nullptr;
    try {
        return made.get();
    } catch (...) {
        return nullptr;  // it failed: the list is made whole
    }
}

SpendingListBasis SpendingListBasis::of(std::shared_ptr<const MadeSpendingList> made,
                                        std::shared_ptr<const pennrook::currency::FxRates> rates)
{
    std::promise<std::shared_ptr<const MadeSpendingList>> promise;
    promise.set_value(std::move(made));
    return {promise.get_future().share(), std::move(rates)};
}

bool SpendingListAhead::standsFor(const AppData& document,
                                  const std::shared_ptr<const pennrook::currency::FxRates>& with) const
{
    // Compares storage, not contents, so the cost does not grow with the lists; equal lists stored
    // separately give false.
    return rates == with && entries.isSharedWith(document.spendingEntries) && lines.isSharedWith(document.creditLines);
}

void SpendingListAhead::Launch::operator()()
{
    // Of two threads arriving together, one reads false and goes on to move `make` out; the other
    // reads true and leaves.
    if (launched.exchange(true)) return;
    // What it holds (a document, the promise) goes with the task: the workers let go of it.
    workers->start(std::exchange(make, {}));
}

void SpendingListAhead::launch() const
{
    if (launcher) (*launcher)();
}

SpendingListAhead SpendingListAhead::start(const AppData& document, std::shared_ptr<const pennrook::currency::FxRates> rates,
                                           QThreadPool& workers, std::optional<SpendingListBasis> basis)
{
    SpendingListAhead ahead = prepare(document, std::move(rates), workers, std::move(basis));
    ahead.launch();
    return ahead;
}

SpendingListAhead SpendingListAhead::prepare(const AppData& document, std::shared_ptr<const pennrook::currency::FxRates> rates,
                                             QThreadPool& workers, std::optional<SpendingListBasis> basis)
{
    // Shared because std::function needs a copyable callable and a promise can only be moved.
    auto made = std::make_shared<std::promise<std::shared_ptr<const MadeSpendingList>>>();
    SpendingListAhead ahead{document.spendingEntries, document.creditLines, std::move(rates), made->get_future().share(),
                            std::make_shared<std::atomic<bool>>(false), std::make_shared<Launch>()};
    ahead.launcher->workers = &workers;
    // The `rates` parameter was moved from above, hence `ahead.rates`. Capturing `ahead` itself
    // would make the launcher own itself until launched.
    ahead.launcher->make = [made, document, rates = ahead.rates, dropped = ahead.dropped, basis = std::move(basis)] {
        // Read once, as the task begins: a later drop does not stop the making.
        if (dropped->load()) {
            made->set_value(nullptr);  // never read
            return;
        }
        try {
            // A list still being made is not waited for: the workers are few, and a list made
            // whole takes no longer than the wait could.
            const std::shared_ptr<const MadeSpendingList> before = basis ? basis->madeNow(rates) : nullptr;
            auto list = std::make_shared<MadeSpendingList>();
            list->list = before ? before->list.following(document, *rates) : SpendingList::make(document, *rates);
            list->months.emplace(list->list.rows());
            made->set_value(std::move(list));
        } catch (...) {
            made->set_exception(std::current_exception());
        }
    };
    return ahead;
}

}  // namespace pennrook::model::spending
