#pragma once

#include "interface/AppEvents.h"
#include "interface/DocumentView.h"
#include "interface/RewardActions.h"
#include "model/rewards/RedeemMilesFigures.h"
#include "ui/entry/EntrySheet.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>

class QMenu;

namespace pennrook::ui {
class AnimatedNumber;
class BareLineEdit;
class EntryChips;
class EntryIssueLine;
class EntryMenuToken;
class ThemedLabel;
}  // namespace pennrook::ui

namespace pennrook::features {
class CardServices;
}

namespace pennrook::features::rewards {

// Turns a card's points or cashback into miles of one of the card's programmes. The user picks the
// card and source, the programme and an amount; the sheet shows the miles it gives and hands the
// redemption to the model. "Use max" spends the exact balance, not the rounded figure it shows.
class RedeemMilesSheet : public ui::EntrySheet {
    Q_OBJECT
public:
    RedeemMilesSheet(app::RewardActions& rewards, app::AppEvents& events, app::DocumentView& store,
                     const CardServices* cards, const QString& initialLineId,
                     QWidget* parent = nullptr);

    using Entry = model::rewards::RedeemEntry;
    QList<Entry> entries() const;
    const model::rewards::RedeemSelection& selection() const { return m_selection; }
    model::rewards::RedeemResult figures() const;

    // What the user does.
    void select(const Entry& entry);
    void selectProgram(const QString& catalogId);
    void setAmountText(const QString& text);
    void redeem();

    QString amountText() const;
    QString unitText() const;
    QString resultText() const;  // empty while hidden
    QString captionText() const;
    bool captionWarns() const { return m_captionWarns; }
    QStringList chipTitles() const;
    QString cardTokenTitle() const;
    QString programTokenTitle() const;  // empty while hidden
    QMenu* cardMenu() const { return m_cardMenu; }
    QMenu* programMenu() const { return m_programMenu; }

Q_SIGNALS:
    void redeemed(bool ok);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<> runRedeem(QString lineId, model::RewardSource source, QString catalogId, double amount);
    model::rewards::FiguresOf figuresOf() const;
    void initialSelection();
    void refresh();
    void rebuildCardMenu();
    void rebuildProgramMenu();
    void rebuildChips(const model::rewards::RedeemResult& r);
    void focusAmount();

    app::RewardActions& m_rewards;
    // Goes with the application: a change that outlives it is not handed on.
    QPointer<app::AppEvents> m_app;
    QPointer<app::DocumentView> m_store;
    const CardServices* m_cards;
    QString m_initialLineId;
    double m_inputRate = 1;
    model::rewards::RedeemSelection m_selection;

    ui::BareLineEdit* m_amount;
    ui::EntryIssueLine* m_issue = nullptr;
    ui::ThemedLabel* m_unit;
    ui::AnimatedNumber* m_result;
    ui::EntryChips* m_chips;
    QList<QString> m_chipTitles;
    ui::EntryMenuToken* m_cardToken;
    ui::EntryMenuToken* m_programToken;
    QMenu* m_cardMenu;
    QMenu* m_programMenu;
    ui::ThemedLabel* m_caption;
    bool m_captionWarns = false;
};

}  // namespace pennrook::features::rewards
