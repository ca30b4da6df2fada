#pragma once

#include "ui/page/CurrencyViewContext.h"
#include "model/currency/ExchangeRateForm.h"
#include "ui/entry/EntrySheet.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace pennrook::ui {
class EntryGroup;
class EntryHint;
class EntryIssueLine;
class EntryToggleRow;
}  // namespace pennrook::ui

namespace pennrook::features {

class AssetDecimalRow;

// The sheet in which the user chooses, for one currency, between the daily rate from the price
// server and a rate of their own, typed against the display currency (in the direction that reads
// naturally: 1 USD = 16,250 IDR, or 1 USD = 151.87 JPY). Saving stores the own rate in the
// document and revalues the currency holdings of that currency; the sheet closes itself once the
// change is stored and stays open with the input when it is refused.
class ExchangeRateSheet : public ui::EntrySheet {
    Q_OBJECT
public:
    ExchangeRateSheet(CurrencyViewContext context, QString currency, QWidget* parent = nullptr);

    QString currency() const { return m_currency; }
    bool ownRate() const { return m_ownRate; }
    void setOwnRate(bool on);
    QString rateText() const { return m_rateText; }
    void setRateText(const QString& text);
    // What the sheet reads from the quotes now.
    model::currency::RateQuotes quotes() const;
    std::optional<double> parsedRate() const;
    QString dailyRateText() const;
    QString hintText() const;
    bool isInverse() const { return m_inverse; }

    // Stores the rate (or goes back to the daily one); true when the document took it.
    QCoro::Task<bool> storeRate(std::optional<double> rate);

Q_SIGNALS:
    // A save ended: whether the change was stored.
    void stored(bool ok);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void rebuildRateRow();
    void save();
    QCoro::Task<> runSave(std::optional<double> rate);
    QCoro::Task<> refreshQuote();

    CurrencyViewContext m_context;
    QString m_currency;
    bool m_ownRate = false;
    QString m_rateText;
    bool m_inverse = false;
    bool m_refreshedOnShow = false;
    ui::EntryGroup* m_group = nullptr;
    QWidget* m_dailyValue = nullptr;
    ui::EntryToggleRow* m_toggle = nullptr;
    AssetDecimalRow* m_rateRow = nullptr;
    QWidget* m_rateRowHolder = nullptr;
    ui::EntryHint* m_hint = nullptr;
    ui::EntryIssueLine* m_issue = nullptr;
};

}  // namespace pennrook::features
