#pragma once

#include <memory>
#include <tuple>

namespace pennrook::features {

class AssetServices;
class CaptureServices;
class CardServices;
class CategoryServices;
class CurrencyServices;
class LoginServices;
class ShellServices;
class SpendingServices;
class TransactionServices;
class WidgetExportServices;

// What the areas lend each other, one small interface per owning area (each header under
// ui/page/services/ says what it holds). The registry keeps the one provider of each; a view reaches
// them through the area context its maker was given (`AreaContext::services()`) and includes only
// the interface it calls.
class AreaServices {
public:
    template <class Service>
    using Slot = std::shared_ptr<const Service>;

    // The provider of one interface; none where no area provides it (the program does not start so).
    template <class Service>
    const Service* get() const
    {
        return std::get<Slot<Service>>(m_slots).get();
    }
    template <class Service>
    Slot<Service>& slot()
    {
        return std::get<Slot<Service>>(m_slots);
    }
    template <class Visit>
    void forEach(Visit&& visit) const
    {
        std::apply([&](const auto&... slots) { (visit(slots), ...); }, m_slots);
    }

    const AssetServices* assets() const { return get<AssetServices>(); }
    const CaptureServices* capture() const { return get<CaptureServices>(); }
    const CardServices* cards() const { return get<CardServices>(); }
    const CategoryServices* categories() const { return get<CategoryServices>(); }
    const CurrencyServices* currency() const { return get<CurrencyServices>(); }
    const LoginServices* login() const { return get<LoginServices>(); }
    const ShellServices* shell() const { return get<ShellServices>(); }
    const SpendingServices* spending() const { return get<SpendingServices>(); }
    const TransactionServices* transactions() const { return get<TransactionServices>(); }
    const WidgetExportServices* widgetExport() const { return get<WidgetExportServices>(); }

private:
    std::tuple<Slot<AssetServices>, Slot<CaptureServices>, Slot<CardServices>, Slot<CategoryServices>,
               Slot<CurrencyServices>, Slot<LoginServices>, Slot<ShellServices>, Slot<SpendingServices>,
               Slot<TransactionServices>, Slot<WidgetExportServices>>
        m_slots;
};

}  // namespace pennrook::features
