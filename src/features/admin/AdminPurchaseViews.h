#pragma once

#include "model/admin/AdminDisplayCurrency.h"
#include "model/admin/AdminRevenue.h"
#include "ui/DesignTokens.h"
#include "ui/entry/EntrySheet.h"
#include "ui/tokens/Admin.h"

#include <QCoro/QCoroTask>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

namespace pennrook::app {
class AdminConsoleAccess;
}
namespace pennrook::ui {
class PNCapsuleButton;
}

// How one purchase shows in the console: its row on the revenue page, its row on the transactions
// page, its sheet, and the banner of web payments that wait for an account.
namespace pennrook::features::admin {

class AdminSheetHint;

// "infinity" in purple for a lifetime plan, "calendar.badge.clock" in green for a yearly one,
// "calendar" in the accent for anything else.
QString adminPlanSymbol(const QString& plan);
ui::AdaptiveColor adminPlanColor(const QString& plan);
// The app shown before the plan, when several apps are shown.
QString adminPurchaseTitle(const model::admin::AdminActivityEvent& event, bool showApp);

// The revenue page's line of a purchase: the plan tile, the buyer over the plan (and app) and
// source, and the amount.
class AdminPurchaseRow : public QWidget {
    Q_OBJECT
public:
    AdminPurchaseRow(const model::admin::AdminActivityEvent& event, bool showApp,
                     const model::admin::AdminCurrencyDisplay& currency, QWidget* parent = nullptr);
    QString detailLine() const { return m_detail; }
    QString amountText() const { return m_amount; }

private:
    QString m_detail;
    QString m_amount;
};

// The transactions page's line of a purchase in six columns; the buyer and the info button open
// its sheet.
class AdminTransactionRow : public QWidget {
    Q_OBJECT
public:
    AdminTransactionRow(const model::admin::AdminActivityEvent& event, bool showApp,
                        const model::admin::AdminCurrencyDisplay& currency, QWidget* parent = nullptr);
    QAbstractButton* accountButton() const { return m_account; }
    QAbstractButton* infoButton() const { return m_info; }
    static constexpr int kSourceWidth = ui::DesignTokens::admin::purchaseSourceWidth, kCountryWidth = ui::DesignTokens::admin::purchaseCountryWidth,
                         kAmountWidth = ui::DesignTokens::admin::purchaseAmountWidth, kTimeWidth = ui::DesignTokens::admin::purchaseTimeWidth,
                         kInfoWidth = ui::DesignTokens::admin::infoButtonSide;

Q_SIGNALS:
    void selected(const pennrook::model::admin::AdminActivityEvent& event);

private:
    QAbstractButton* m_account;
    QAbstractButton* m_info;
};

// The facts of one purchase and the way to its buyer's account.
class AdminTransactionSheet : public ui::DetailSheet {
    Q_OBJECT
public:
    using OpenUser = std::function<void(const model::admin::AdminUser&)>;
    AdminTransactionSheet(app::AdminConsoleAccess& console, model::admin::AdminActivityEvent event,
                          model::admin::AdminCurrencyDisplay currency, OpenUser openUser, QWidget* parent = nullptr);
    // The rows shown, as (title, value).
    const QList<std::pair<QString, QString>>& rows() const { return m_rows; }
    ui::PNCapsuleButton* viewAccountButton() const { return m_viewAccount; }
    AdminSheetHint* notFoundHint() const { return m_hint; }
    bool isFinding() const { return m_finding; }

private:
    QCoro::Task<> viewAccount();
    void refreshButton();

    app::AdminConsoleAccess& m_console;
    model::admin::AdminActivityEvent m_event;
    OpenUser m_openUser;
    QList<std::pair<QString, QString>> m_rows;
    ui::PNCapsuleButton* m_viewAccount;
    AdminSheetHint* m_hint;
    bool m_finding = false;
    bool m_notFound = false;
};

// The web payments no account matched yet; closing it hides exactly the payments it shows.
class AdminPendingBanner : public QWidget {
    Q_OBJECT
public:
    AdminPendingBanner(const QList<model::admin::AdminRevenue::Pending>& pending,
                       const model::admin::AdminCurrencyDisplay& currency, QWidget* parent = nullptr);
    QAbstractButton* closeButton() const { return m_close; }
    static QString titleOf(const model::admin::AdminRevenue::Pending& p);
    static QString detailOf(const model::admin::AdminRevenue::Pending& p);

Q_SIGNALS:
    void closed(const QSet<QString>& ids);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QAbstractButton* m_close;
};

}  // namespace pennrook::features::admin
