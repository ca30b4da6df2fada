#include "store/DerivedCaches.h"

namespace pennrook::store {

void DerivedCaches::documentChanged(const Changes& changes, const std::optional<model::AppData>& document)
{
    Q_UNUSED(changes);
    Q_UNUSED(document);
}

void DerivedCaches::exchangeRatesChanged() {}

}  // namespace pennrook::store
