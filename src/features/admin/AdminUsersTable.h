#pragma once

#include "features/admin/kit/AdminKitMarks.h"
#include "model/admin/AdminAccounts.h"
#include "model/admin/AdminUserOrder.h"
#include "ui/tokens/Admin.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QDateTime>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QWidget>

#include <functional>

class QListView;
class QToolButton;

namespace pennrook::ui {
class ThemedLabel;
}

namespace pennrook::features::admin {

// The rows of one table page.
class AdminUsersRowModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    enum Role { rowKeyRole = Qt::UserRole + 1 };

    // `proApp` tells which apps call their paid plan "Pro"; `appName` names a row's app when the
    // list shows more than one (empty otherwise).
    void setRows(QList<model::admin::AdminUser> rows, QString inspectedKey, QDateTime now,
                 std::function<bool(const QString&)> proApp, std::function<QString(const QString&)> appName);
    const QList<model::admin::AdminUser>& rows() const { return m_rows; }
    const QString& inspectedKey() const { return m_inspected; }
    const QDateTime& now() const { return m_now; }
    bool isProApp(const QString& appId) const { return m_proApp && m_proApp(appId); }
    // Whether a row's app is still connected (the plan pill's tooltip tells more of its plan).
    void setKnownApps(std::function<bool(const QString&)> knownApp) { m_knownApp = std::move(knownApp); }
    bool isKnownApp(const QString& appId) const { return m_knownApp && m_knownApp(appId); }
    QString appName(const QString& appId) const { return m_appName ? m_appName(appId) : QString(); }
    // The app a row's avatar shows when several apps are in view (none: the initials).
    void setAvatarApps(std::function<std::optional<AdminAvatarApp>(const QString&)> avatarApp) { m_avatarApp = std::move(avatarApp); }
    std::optional<AdminAvatarApp> avatarApp(const QString& appId) const
    {
        return m_avatarApp ? m_avatarApp(appId) : std::nullopt;
    }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<model::admin::AdminUser> m_rows;
    QString m_inspected;
    QDateTime m_now;
    std::function<bool(const QString&)> m_proApp;
    std::function<QString(const QString&)> m_appName;
    std::function<bool(const QString&)> m_knownApp;
    std::function<std::optional<AdminAvatarApp>(const QString&)> m_avatarApp;
};

// Paints a row: the avatar, the handle over the platform (and app), then the plan, join date, last
// online and country columns when wide; when narrow the plan beside the handle and last online
// over the join date at the trailing end.
class AdminUsersRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit AdminUsersRowDelegate(const AdminUsersRowModel& model, QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    // The tooltip at `pos` in a row drawn in `rowRect` (mirrored in a right-to-left list): the plan
    // pill's, the last-online cell's, the country's (wide) or the account's; empty off the row.
    QString toolTipAt(const QModelIndex& index, const QRect& rowRect, const QPoint& pos,
                      Qt::LayoutDirection direction = Qt::LeftToRight) const;

    static constexpr int kRowHeight = ui::DesignTokens::admin::usersRowHeight;
    static bool isWide(double width) { return width >= kWideWidth; }
    static constexpr double kWideWidth = ui::DesignTokens::admin::usersWideWidth;

private:
    const AdminUsersRowModel& m_model;
};

// The table: sort buttons over the rows of the page, the line of an empty page, and the row menu
// of the accounts the console may change.
class AdminUsersTable : public QWidget {
    Q_OBJECT
public:
    explicit AdminUsersTable(QWidget* parent = nullptr);

    AdminUsersRowModel& rows() { return m_model; }
    QListView* list() const { return m_list; }
    void setSort(model::admin::AdminUserSort sort);
    void setEmptyText(const QString& text);
    // Scrolls the list so that the row of `rowKey` is in view, or to its top when no row has it.
    void scrollToRow(const QString& rowKey);
    QString emptyText() const;

Q_SIGNALS:
    void sortChosen(model::admin::AdminUserSort sort);
    void rowChosen(const QString& rowKey);
    void menuRequested(const model::admin::AdminUser& user, const QPoint& globalPosition);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The titles over the rows' own columns: laid out over the list's viewport, which a scroll bar
    // narrows, and each title at the start of its column as the rows' texts are.
    void placeHeader();

    AdminUsersRowModel m_model;
    QListView* m_list;
    ui::ThemedLabel* m_empty;
    QWidget* m_header;
    QToolButton* m_byName;
    QToolButton* m_byJoined;
    QToolButton* m_byOnline;
    ui::ThemedLabel* m_tierTitle;
    ui::ThemedLabel* m_countryTitle;
    model::admin::AdminUserSort m_sort = model::admin::AdminUserSort::lastOnline;
};

}  // namespace pennrook::features::admin
