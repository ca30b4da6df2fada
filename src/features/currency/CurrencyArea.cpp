/*
 * Implements the currency services that other areas use to open rate sheets, pickers and the
 * holdings sheet without knowing their classes. Each method turns the lent app context, or a ready
 * view context, into the arguments of a concrete widget. The service object keeps no state, so one
 * shared instance, handed to the registry by registerArea(), serves all callers.
 */
#include "features/currency/CurrencyArea.h"

#include "interface/AreaContext.h"
#include "interface/AppEvents.h"
#include "interface/WindowNavigation.h"
#include "features/currency/CurrencyDetailSheet.h"
#include "features/currency/CurrencyHoldingsSheet.h"
#include "features/currency/CurrencyPicker.h"
#include "features/currency/ExchangeRateSheet.h"
#include "model/currency/CurrencyLists.h"
#include "ui/page/Registry.h"
#include "ui/page/services/CurrencyServices.h"

#include <QtCore/QPointer>
#include <QtWidgets/QAbstractButton>

namespace pennrook::areas::currency {

namespace {

using features::CurrencyViewContext;

// A null context is allowed and gives a default view context, which picker() relies on since it
// takes a pointer. Otherwise the app and its document are filled in.
CurrencyViewContext viewContextOf(app::AreaContext* lent)
{
    CurrencyViewContext context;
    if (!lent) return context;
    context.app = lent;
    context.store = lent->document();
    return context;
}

class CurrencyArea final : public features::CurrencyServices {
public:
    // The sheet is returned without being presented, so showing it is up to the caller;
    // openHoldings() below differs in presenting its own.
    QDialog* exchangeRateSheet(app::AreaContext& app, const QString& code, QWidget* parent) const override
    {
        return new features::ExchangeRateSheet(viewContextOf(&app), code, parent);
    }
    ui::EntrySheet* exchangeRateSheetIn(const CurrencyViewContext& context, const QString& code,
                                        QWidget* parent) const override
    {
        return new features::ExchangeRateSheet(context, code, parent);
    }
    QWidget* picker(const QString& selected, app::AreaContext* app, bool loadsRates, OnPick onPick,
                    QWidget* parent) const override
    {
        return pickerIn(selected, viewContextOf(app), loadsRates, std::move(onPick), parent);
    }
    QWidget* pickerIn(const QString& selected, const CurrencyViewContext& context, bool loadsRates, OnPick onPick,
                      QWidget* parent) const override
    {
        auto* picker = new features::CurrencyPicker(selected, context, loadsRates, parent);
        // The picker is both sender and context object, so the callback is kept as long as the
        // picker lives and dropped with it. An empty callback is accepted: the pick is then
        // ignored, where calling it would throw.
        QObject::connect(picker, &features::CurrencyPicker::picked, picker, [onPick = std::move(onPick)](const QString& code) {
            if (onPick) onPick(code);
        });
        return picker;
    }
    QWidget* attachPicker(QAbstractButton* anchor, QWidget* parent, const QString& selected, CurrencyViewContext context,
                          bool loadsRates, QObject* receiver, OnPick onPick) const override
    {
        return features::attachPopupPicker(anchor, parent, selected, std::move(context), loadsRates, receiver,
                                           std::move(onPick));
    }
    QDialog* openHoldings(app::AreaContext& app, app::DocumentView& store, QWidget* parent) const override
    {
        CurrencyViewContext context = viewContextOf(&app);
        // The caller's store takes the place of the app's own document, so the sheet reads the
        // holdings it was asked to show.
        context.store = &store;
        auto* sheet = new features::CurrencyHoldingsSheet(std::move(context), model::currency::HoldingsHistoryPeriod::monthly, parent);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        app::WindowNavigation* navigation = &app.navigation();
        // The navigation is held as a plain pointer, which cannot tell when its object is gone.
        // The QPointer on the app's events object acts as the sign of life: once that is
        // destroyed, the tap does nothing.
        sheet->setOpenCurrencySettings([navigation, alive = QPointer<QObject>(&app.events())] {
            if (!alive) return;
            // The section is chosen before the settings open, so they can start on the currency
            // page.
            navigation->setSettingsSection(app::SettingsSection::currency);
            navigation->openSettings();
        });
        sheet->present();
        return sheet;
    }
};

}  // namespace

void registerArea(features::Registry& registry)
{
    registry.provide<features::CurrencyServices>(std::make_shared<CurrencyArea>());
}

}  // namespace pennrook::areas::currency
