#include "features/currency/CurrencyArea.h"

#include "interface/AppActions.h"
#include "features/currency/CurrencyHoldingsSheet.h"
#include "features/currency/CurrencyPicker.h"
#include "features/currency/ExchangeRateSheet.h"
#include "model/currency/CurrencyLists.h"
#include "ui/page/Registry.h"

#include <QtCore/QPointer>
#include <QtWidgets/QAbstractButton>

namespace pennrook::areas::currency {

namespace {

using features::CurrencyViewContext;

CurrencyViewContext viewContextOf(app::AppActions* model)
{
    CurrencyViewContext context;
    context.model = model;
    context.store = model ? model->document() : nullptr;
    return context;
}

QWidget* makeCurrencyPickerIn(const QString& selected, const CurrencyViewContext& context, bool loadsRates,
                              std::function<void(const QString&)> onPick, QWidget* parent)
{
    auto* picker = new features::CurrencyPicker(selected, context, loadsRates, parent);
    QObject::connect(picker, &features::CurrencyPicker::picked, picker,
                     [onPick = std::move(onPick)](const QString& code) {
                         if (onPick) onPick(code);
                     });
    return picker;
}

QWidget* makeCurrencyPicker(const QString& selected, app::AppActions* model, bool loadsRates,
                            std::function<void(const QString&)> onPick, QWidget* parent)
{
    return makeCurrencyPickerIn(selected, viewContextOf(model), loadsRates, std::move(onPick), parent);
}

QDialog* openCurrencyHoldingsSheet(app::AppActions& model, app::DocumentView& store, QWidget* parent)
{
    auto* sheet = new features::CurrencyHoldingsSheet(CurrencyViewContext{&model, &store},
                                                      model::currency::HistoryPeriod::monthly, parent);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setOpenCurrencySettings([modelRef = QPointer<app::AppActions>(&model)] {
        if (!modelRef) return;
        modelRef->setSettingsSection(app::SettingsSection::currency);
        modelRef->openSettings();
    });
    sheet->present();
    return sheet;
}

}  // namespace

void registerArea(features::Registry& registry)
{
    using features::transactions::FormServices;
    registry.provide(&FormServices::exchangeRateSheet, "exchangeRateSheet",
                     [](app::AppActions& model, const QString& code, QWidget* parent) -> QDialog* {
                         return new features::ExchangeRateSheet(viewContextOf(&model), code, parent);
                     });
    registry.provide(&FormServices::currencyPicker, "currencyPicker", makeCurrencyPicker);
    registry.provide(&FormServices::attachCurrencyPicker, "attachCurrencyPicker",
                     [](QAbstractButton* anchor, QWidget* parent, const QString& selected, CurrencyViewContext context,
                        bool loadsRates, QObject* receiver, std::function<void(const QString&)> onPick) -> QWidget* {
                         return features::attachPopupPicker(anchor, parent, selected, std::move(context), loadsRates,
                                                            receiver, std::move(onPick));
                     });
    registry.provide(&FormServices::exchangeRateSheetIn, "exchangeRateSheetIn",
                     [](const CurrencyViewContext& context, const QString& code, QWidget* parent) -> ui::EntrySheet* {
                         return new features::ExchangeRateSheet(context, code, parent);
                     });
    registry.provide(&FormServices::currencyPickerIn, "currencyPickerIn", makeCurrencyPickerIn);
    registry.provide(&FormServices::openCurrencyHoldings, "openCurrencyHoldings", openCurrencyHoldingsSheet);
    registry.provide(&FormServices::usesMultipleCurrencies, "usesMultipleCurrencies",
                     [](const std::optional<model::AppData>& document) {
                         return model::currency::usesMultipleCurrencies(document,
                                                                          model::currency::DisplayCodes::current());
                     });
}

}  // namespace pennrook::areas::currency
