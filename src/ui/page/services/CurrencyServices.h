#pragma once

#include "ui/page/CurrencyViewContext.h"

#include <QtCore/QString>

#include <functional>

class QAbstractButton;
class QDialog;
class QObject;
class QWidget;

namespace pennrook::app {
class AreaContext;
class DocumentView;
}  // namespace pennrook::app
namespace pennrook::ui {
class EntrySheet;
}

namespace pennrook::features {

// What the currency area lends the others: its picker, the exchange-rate sheet and the holdings.
class CurrencyServices {
public:
    static constexpr const char* kName = "currency";
    static constexpr bool kRequired = true;
    using OnPick = std::function<void(const QString& code)>;
    virtual ~CurrencyServices() = default;

    // The sheet in which the user sees a currency's daily rate and enters an own rate; not yet shown.
    virtual QDialog* exchangeRateSheet(app::AreaContext& app, const QString& code, QWidget* parent) const = 0;
    // The same over a caller's own currency context (its price service and rates).
    virtual ui::EntrySheet* exchangeRateSheetIn(const CurrencyViewContext& context, const QString& code,
                                                QWidget* parent) const = 0;
    // The panel a currency token opens; it calls `onPick` with the chosen code. Without the app it
    // reads as a demonstration.
    virtual QWidget* picker(const QString& selected, app::AreaContext* app, bool loadsRates, OnPick onPick,
                            QWidget* parent) const = 0;
    // The same over a caller's own currency context.
    virtual QWidget* pickerIn(const QString& selected, const CurrencyViewContext& context, bool loadsRates,
                              OnPick onPick, QWidget* parent) const = 0;
    // A picker in a popup window (child of `parent`) that opens under `anchor` whenever it is clicked;
    // it hides before a pick is reported to `onPick`, which runs in `receiver`'s context.
    virtual QWidget* attachPicker(QAbstractButton* anchor, QWidget* parent, const QString& selected,
                                  CurrencyViewContext context, bool loadsRates, QObject* receiver,
                                  OnPick onPick) const = 0;
    // The sheet of the currencies the user holds, shown over `parent` (it closes itself).
    virtual QDialog* openHoldings(app::AreaContext& app, app::DocumentView& store, QWidget* parent) const = 0;
};

}  // namespace pennrook::features
