#pragma once

#include "features/cards/CardHistoryList.h"
#include "features/cards/InspectorSheet.h"
#include "ui/page/CurrencyViewContext.h"
#include "model/document/CreditLineFigures.h"
#include "model/cards/CardHistory.h"
#include "model/cards/CardInspection.h"

#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QWidget>

#include <memory>
#include <optional>

class QDialog;
class QLineEdit;
class QListView;
class QMenu;
class QMessageBox;
class QVBoxLayout;

namespace pennrook::ui {
class KitLabel;
class CapsuleIconButton;
class GlassCircleButton;
class PullDownButton;
}  // namespace pennrook::ui

namespace pennrook::features {

class CardFaceView;

// One card or wallet in detail: its limit or balance, what is due and when, its rewards and fees,
// and its history by month with search, orders and groupings. Every change goes through the app
// model, and so do the window's sheets and the card form it opens; the signals tell a host about
// them too, and carry what the window has no sheet for yet (the statement import).
//
// Its parts live in files of their own: CardInspector.cpp (the line, its figures, the blocks'
// layout), CardInspectorHeader.cpp, CardInspectorBlocks.cpp (limit, due, balance),
// CardInspectorDetails.cpp (rewards and fees), CardInspectorHistory.cpp, CardInspectorActions.cpp
// (confirmations and app operations) and CardInspectorSheets.cpp.
class CardInspector : public QWidget {
    Q_OBJECT
public:
    // `withClose`: a close control leads the header (the grid's detail sheet).
    CardInspector(CurrencyViewContext context, model::CreditLine line, bool withClose = false, QWidget* parent = nullptr);
    ~CardInspector() override;

    const model::CreditLine& line() const { return m_line; }
    // Shows another line (or a newer copy of this one); a different line starts the history and
    // the pending sheets afresh but keeps the opened groups.
    void setLine(const model::CreditLine& line);

    // ---- Figures of the moment
    std::optional<model::CreditLineFigures::Figure> figure() const;
    double unbilledAmount() const;
    double statementBalance() const;
    model::cards::DueState dueState() const;
    double balance() const;  // a debit line's
    bool canTransfer() const;
    bool showsRewards() const;
    bool showsCardDetails() const;
    QString subtitle() const;
    QList<model::CreditLine> walletLines() const;
    // How many times the figures' blocks were made (for tests): a change of the document that
    // leaves what they show as it was makes only the history again.
    int blocksMade() const { return m_blocksMade; }

    // ---- History state
    std::optional<QString> month() const { return m_month; }
    void setMonth(const std::optional<QString>& month);
    QString search() const { return m_search; }
    void setSearch(const QString& search);
    bool isSearching() const { return m_searching; }
    void toggleSearch();
    void clearSearch();        // the clear button: empties, or closes when already empty
    void escapeSearch();       // Escape in the field: empties and closes
    model::HistoryGrouping grouping() const { return m_grouping; }
    void setGrouping(model::HistoryGrouping grouping);
    model::HistorySort sort() const { return m_sort; }
    void setSort(model::HistorySort sort);
    QSet<QString> expandedHistoryGroups() const { return m_expanded; }
    void expandGroup(const QString& id);
    QStringList historyMonths() const;
    QString selectedHistoryMonth() const;
    QString periodText() const;
    bool canStepBack() const;
    bool canStepForward() const;
    void stepBack();
    void stepForward();
    bool viewOptionsMarked() const;
    CardHistoryModel* historyModel() const { return m_history; }
    // The text over an empty list, empty when the list has rows.
    QString emptyText() const;

    // ---- Actions
    void markPaidThisMonth();
    void askMarkUnpaid();
    void askDeleteTransaction(const model::Transaction& transaction);
    void askDeleteCard();
    void showSheet(InspectorSheet sheet);
    void editCard();
    std::optional<InspectorSheet> sheet() const { return m_sheet; }
    bool showsPayEarly() const { return m_payEarly != nullptr; }
    QDialog* presentedSheet() const;
    QMessageBox* confirmation() const { return m_confirmation; }

Q_SIGNALS:
    void closeRequested();
    // With a receiver, the edit item asks it instead of the window for the card form.
    void editCardRequested(const pennrook::model::CreditLine& line);
    void newTransactionRequested(const QString& lineId);
    void transactionOpened(const QString& lineId, const QString& transactionId);
    void editTransactionRequested(const QString& lineId, const QString& transactionId);
    void importStatementRequested(const pennrook::model::CreditLine& line);
    // The exchange, transfer or top-up sheet opened with the card preset.
    void moveMoneyRequested(pennrook::features::InspectorSheet kind, const QString& lineId);
    void installmentOpened(const QString& installmentId);
    void milesProgramsRequested(const QString& lineId);
    void cardDetailsRequested(const pennrook::model::CreditLine& line);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the blocks were made from: the inputs and whether the card's details show.
    struct MadeFrom;
    MadeFrom madeFromNow();
    void rebuild();
    void rebuild(MadeFrom from);
    // After a change of the document or of how amounts show: the blocks again unless all that
    // changed is what only the history shows, then the history.
    void follow();
    void refreshHistory();
    void refreshHistoryHeader();
    void fillPeriodMenu();
    void fillOptionsMenu();
    void resetForAnotherLine();
    QWidget* buildHeader();
    QWidget* buildKindBlock();
    QWidget* buildLimitSection(double limit, double fraction, double unbilled);
    QWidget* buildPaymentDueSection();
    QWidget* buildBalanceSection();
    QWidget* buildWalletActions();
    QWidget* buildDetailsCard();
    QWidget* buildHistoryHeader();
    QWidget* sectionHeading(const QString& title, const QString& editLabel = {}, std::function<void()> action = {});
    void presentSheet(QDialog* dialog);
    void confirm(const QString& title, const QString& message, const QString& button, std::function<void()> action);
    const model::AppData* document() const;
    double lineRate() const;

    CurrencyViewContext m_context;
    model::CreditLine m_line;
    bool m_withClose;
    std::optional<QString> m_month;
    QString m_search;
    bool m_searching = false;
    QSet<QString> m_expanded;
    model::HistoryGrouping m_grouping = model::HistoryGrouping::byDate;
    model::HistorySort m_sort = model::HistorySort::dateDesc;
    std::optional<InspectorSheet> m_sheet;
    QPointer<QDialog> m_sheetDialog;
    QPointer<QDialog> m_payEarly;
    // The statement the payment section shows: the one its mark and the pay-early sheet settle.
    QString m_shownStatementKey;
    QPointer<QMessageBox> m_confirmation;

    QVBoxLayout* m_top = nullptr;
    QWidget* m_blocks = nullptr;
    QWidget* m_searchRow = nullptr;
    QLineEdit* m_searchField = nullptr;
    ui::CapsuleIconButton* m_back = nullptr;
    ui::CapsuleIconButton* m_forward = nullptr;
    ui::PullDownButton* m_period = nullptr;
    QMenu* m_periodMenu = nullptr;
    QMenu* m_optionsMenu = nullptr;
    ui::PullDownButton* m_options = nullptr;
    QListView* m_list = nullptr;
    ui::KitLabel* m_empty = nullptr;
    CardHistoryModel* m_history = nullptr;
    // What the blocks were last made from, beside the line.
    std::shared_ptr<const MadeFrom> m_madeFrom;
    struct HistoryHeaderShown;
    std::shared_ptr<const HistoryHeaderShown> m_headerShown;
    int m_blocksMade = 0;
};

}  // namespace pennrook::features
