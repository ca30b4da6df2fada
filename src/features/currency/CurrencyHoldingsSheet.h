#pragma once

#include "ui/page/CurrencyViewContext.h"
#include "model/assets/PriceRecords.h"
#include "model/currency/CurrencyHoldings.h"
#include "ui/entry/EntrySheet.h"

#include <QtCore/QPointer>

#include <functional>
#include <optional>

namespace pennrook::features {

class CurrencyDetailSheet;
class ExchangeRateSheet;

// What the user holds in each currency: a share bar, one card per currency in a stack (its amount,
// share and value in the main currency; opened, the largest items of the main currency or the
// other currency's rate with its buttons) and the gain or loss through rate moves since the start
// of the month or year. Opens the currency detail and exchange-rate sheets, and the currency
// settings through its Rates button. Changes no data itself.
class CurrencyHoldingsSheet : public ui::DetailSheet {
    Q_OBJECT
public:
    CurrencyHoldingsSheet(CurrencyViewContext context, model::currency::HoldingsHistoryPeriod period, QWidget* parent = nullptr);

    // The figures shown now.
    QList<model::assets::CurrencyTotal> totals() const;
    std::optional<model::currency::RateChange> rateChange() const;
    // The code of the open card, when a card of that currency is held.
    std::optional<QString> selectedCode() const;
    const std::optional<QString>& openCode() const { return m_openCode; }

    void toggleCard(const QString& code);
    void showDetails(const QString& code);
    void showRateEditor(const QString& code);
    void openCurrencySettings();
    // What the Rates button opens (the settings window on its currency section).
    void setOpenCurrencySettings(std::function<void()> open) { m_openSettings = std::move(open); }

    CurrencyDetailSheet* detailSheet() const { return m_detail; }
    ExchangeRateSheet* rateSheet() const { return m_rate; }

private:
    void refresh();
    QWidget* makeCard(const model::assets::CurrencyTotal& total, const QString& hex, double grand, bool showsDetail,
                      const model::AppData* document, const currency::FxRates& rates);
    QWidget* makeRateChangeRow(const model::currency::RateChange& change);

    CurrencyViewContext m_context;
    model::currency::HoldingsHistoryPeriod m_period;
    std::optional<QString> m_openCode;
    QWidget* m_content;
    QPointer<CurrencyDetailSheet> m_detail;
    QPointer<ExchangeRateSheet> m_rate;
    std::function<void()> m_openSettings;
};

}  // namespace pennrook::features
