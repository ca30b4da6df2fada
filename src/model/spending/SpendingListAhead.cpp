#include "model/spending/SpendingListAhead.h"

#include <QtCore/QThreadPool>

namespace pennrook::model::spending {

SpendingListAhead SpendingListAhead::start(const AppData& document, std::shared_ptr<const pennrook::currency::FxRates> rates,
                                           QThreadPool& workers)
{
    auto made = std::make_shared<std::promise<QList<SpendingDisplayEntry>>>();
    SpendingListAhead ahead{document.spendingEntries, document.creditLines, std::move(rates), made->get_future().share(),
                            std::make_shared<std::atomic<bool>>(false)};
    workers.start([made, document, rates = ahead.rates, dropped = ahead.dropped] {
        if (dropped->load()) {
            made->set_value({});  // never read
            return;
        }
        try {
            made->set_value(displayEntries(document, *rates));
        } catch (...) {
            made->set_exception(std::current_exception());
        }
    });
    return ahead;
}

}  // namespace pennrook::model::spending
