#pragma once

#include "ui/page/CurrencyViewContext.h"
#include "model/cards/TransferForm.h"
#include "ui/entry/EntrySheet.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>

namespace pennrook::ui {
class KitLabel;
class EntryHeroAmount;
class EntryMoneyRow;
class EntryPickerRow;
class EntrySheetSwitch;
class EntrySheetTitle;
class EntryHint;
class EntryGroup;
class EntryExtraChip;
class EntryIssueLine;
}  // namespace pennrook::ui

namespace pennrook::features {

// Moves money between the user's own wallet cards: a transfer, an exchange with what arrived typed
// beside what was paid, or a top-up of one card. Moves to and from assets join once the asset
// moves are there.
class DebitTransferSheet : public ui::EntrySheet {
    Q_OBJECT
public:
    DebitTransferSheet(CurrencyViewContext context, QList<model::CreditLine> debitCards,
                       std::optional<QString> transferFromId, std::optional<QString> exchangeIntoId,
                       std::optional<QString> topUpIntoId, QWidget* parent = nullptr);

    const model::cards::TransferForm& form() const { return m_form; }
    model::cards::TransferForm::Inputs inputs() const;
    void setFrom(const QString& id);
    void setTo(const QString& id);
    // The two ends change places.
    void swapEnds();
    void setAmountText(const QString& text);
    void setReceivedText(const QString& text);
    void setFeeText(const QString& text);
    void setDate(const QDate& date);
    void selectMode(model::cards::TransferForm::Mode mode);
    QString titleText() const;
    std::optional<QString> costText() const;
    // The paying card's balance now, in the base currency.
    double fromBalance();

    QCoro::Task<bool> save();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void refresh();
    void placeSwap();

    CurrencyViewContext m_context;
    QList<model::CreditLine> m_offered;
    bool m_isTopUp;
    model::cards::TransferForm m_form;
    ui::EntrySheetTitle* m_title = nullptr;
    ui::EntrySheetSwitch* m_switch = nullptr;
    QWidget* m_center = nullptr;
    QWidget* m_body = nullptr;
    ui::EntryHeroAmount* m_amount = nullptr;
    ui::EntryMoneyRow* m_received = nullptr;
    ui::KitLabel* m_balance = nullptr;
    ui::EntryIssueLine* m_issue = nullptr;
    ui::KitLabel* m_daily = nullptr;
    ui::KitLabel* m_own = nullptr;
    ui::KitLabel* m_cost = nullptr;
    QPointer<QWidget> m_swap;
    // The paying card's balance, summed once per card and document rather than on every keystroke.
    std::optional<std::pair<QString, double>> m_fromBalance;
};

}  // namespace pennrook::features
