#pragma once

#include "ui/page/CurrencyViewContext.h"
#include "model/cards/CardTransactionForm.h"
#include "ui/entry/EntrySheet.h"

#include <QCoro/QCoroTask>

#include <QtCore/QPointer>

#include <QtWidgets/QMessageBox>

namespace pennrook::app {
class AreaContext;
}

namespace pennrook::ui {
class KitLabel;
class EntryHeroAmount;
class EntryMoneyRow;
class EntryNameField;
class EntryTextRow;
class EntryIssueLine;
class EntryToggleRow;
class EntrySheetSwitch;
}  // namespace pennrook::ui

namespace pennrook::features {

// Records or corrects one charge or payment on a card: its amount, card, description, day and
// category, a foreign amount and the rate behind it, the channel, the points it earns, the debit
// card that paid it, an admin fee, a reimbursed share and where that comes back, and a payment of a
// new charge with the card's points or cashback. The figures come from the form model; the sheet
// places them and hands the save to the app model.
class CardTransactionFormSheet : public ui::EntrySheet {
    Q_OBJECT
public:
    CardTransactionFormSheet(CurrencyViewContext context, model::CreditLine line,
                             std::optional<model::Transaction> existing, bool isPayment,
                             std::optional<model::spending::CardFormSeed> seed, QWidget* parent = nullptr);

    const model::cards::CardTransactionForm& form() const { return m_form; }
    model::cards::CardTransactionForm::Inputs inputs() const;

    // What the controls do, for the controls and for tests.
    void setKind(model::transactions::CardTransactionKind kind);
    void setAmountText(const QString& text);  // the hero field: the foreign amount while foreign
    void setDescription(const QString& text);
    void setChargedText(const QString& text);
    void pickCurrency(const QString& code);
    void selectLine(const QString& id);
    void setCategory(const std::optional<QString>& category);
    void setCategory(const std::optional<QString>& category, const std::optional<QString>& subcategory);
    void setShowAdminFee(bool shown);
    void setAdminFeeText(const QString& text);
    void setShowReimbursed(bool shown);
    void setReimbursedText(const QString& text);
    void setPaybackChoice(const model::cards::PaybackChoice& choice);
    void setFundingLine(const std::optional<QString>& id);
    void showPointsOptions();
    void setEarnsPoints(bool on);
    void setDoubled(bool on);
    void setPointsOverrideText(const QString& text);
    void setUsePointsOrCashback(bool on);
    void setRewardSource(model::RewardSource source);
    void setRewardAmountText(const QString& text);

    // Texts of the moment, as shown.
    QString breakdownCardText() const;
    QString yourShareText() const;
    std::optional<QString> rateText() const;
    QString warningText() const;
    QMessageBox* deleteConfirmation() const { return m_confirm; }

    QCoro::Task<bool> save();
    QCoro::Task<bool> deleteTransaction();
    void askDelete();

private:
    void rebuild();
    void refresh();
    void addTokens(QWidget* parent);
    void addFunding(QWidget* parent);
    void addCharged(QWidget* parent);
    void addCategories(QWidget* parent);
    void addExtras(QWidget* parent);
    void addPointsBlock(QWidget* parent);
    void addRewardBlock(QWidget* parent);
    QCoro::Task<> refreshQuote(QString code);
    QWidget* kindSwitch(QWidget* parent);

    CurrencyViewContext m_context;
    model::cards::CardTransactionForm m_form;
    // The form as it opened: a save changes only what differs from the transaction it makes.
    model::cards::CardTransactionForm m_opening;
    // Why the last save stored nothing (the transaction or its card was deleted meanwhile).
    std::optional<QString> m_saveRefusal;
    QWidget* m_body = nullptr;
    ui::EntryHeroAmount* m_hero = nullptr;
    ui::EntryNameField* m_name = nullptr;
    ui::EntryMoneyRow* m_charged = nullptr;
    ui::KitLabel* m_rate = nullptr;
    QWidget* m_breakdown = nullptr;
    ui::KitLabel* m_onCard = nullptr;
    ui::KitLabel* m_share = nullptr;
    ui::KitLabel* m_payback = nullptr;
    QWidget* m_earnsHolder = nullptr;
    QPointer<ui::EntryToggleRow> m_earns;
    QString m_earnsLabel;
    QString m_earnsHint;
    ui::EntryToggleRow* m_doubled = nullptr;
    ui::EntryTextRow* m_exactPoints = nullptr;
    ui::KitLabel* m_rewardHint = nullptr;
    ui::KitLabel* m_warning = nullptr;
    ui::EntryIssueLine* m_issue = nullptr;
    QWidget* m_delete = nullptr;
    QPointer<QMessageBox> m_confirm;
};

// The form for a new entry or for a stored transaction of a card, as the window's sheets open it.
QDialog* makeCardTransactionFormSheet(app::AreaContext& app, app::DocumentView& store, const model::CreditLine& line,
                                      std::optional<model::Transaction> existing, bool isPayment,
                                      std::optional<model::spending::CardFormSeed> seed, QWidget* parent);


}  // namespace pennrook::features
