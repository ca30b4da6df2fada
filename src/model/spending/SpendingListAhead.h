#pragma once

#include "model/document/AppData.h"
#include "model/spending/SpendingDisplay.h"

#include <QtCore/QList>

#include <atomic>
#include <future>
#include <memory>

class QThreadPool;

namespace pennrook::currency {
struct FxRates;
}

namespace pennrook::model::spending {

// The merged spending list of a document, being made on a worker. A document's list is made there
// as soon as the document is installed (a commit starts it on its writer, beside the write), so
// that a page opened later finds it made; its first reader takes it over, and waits for the rest
// of it when it comes before it is done. It is made of the document's entries and card lines alone:
// it stands for a document holding those very lists, valued with those very rates.
struct SpendingListAhead {
    QList<SpendingEntry> entries;
    QList<CreditLine> lines;
    std::shared_ptr<const pennrook::currency::FxRates> rates;
    std::shared_future<QList<SpendingDisplayEntry>> rows;
    std::shared_ptr<std::atomic<bool>> dropped;  // nobody will read it: not worth making

    // Whether it is the list of `document` valued with `with`.
    bool standsFor(const AppData& document, const std::shared_ptr<const pennrook::currency::FxRates>& with) const
    {
        return rates == with && entries.isSharedWith(document.spendingEntries) && lines.isSharedWith(document.creditLines);
    }
    // Nobody will read it: if it has not started, it is never made.
    void drop() const { dropped->store(true); }

    // Starts making the list of `document` valued with `rates` on `workers` (any thread).
    static SpendingListAhead start(const AppData& document, std::shared_ptr<const pennrook::currency::FxRates> rates,
                                   QThreadPool& workers);
};

}  // namespace pennrook::model::spending
