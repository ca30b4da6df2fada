#pragma once

#include "interface/AccountRecords.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QDateTime>
#include <QtWidgets/QStyledItemDelegate>

#include <optional>

// The rows of the active-sessions sheet: a model over the devices as the server listed them and a
// delegate that paints each row (device tile, name with the "This Device" mark, last activity, and
// the Sign out button or the spinner of the sign-out in flight).
namespace pennrook::settings {

// What one row shows.
struct SessionRow {
    app::AccountSession session;
    QString symbol;
    QString lastActive;  // "Last active 3 hours ago"
    bool working = false;      // this row's sign-out is in flight
    bool canSignOut = true;    // no sign-out is in flight
    bool operator==(const SessionRow&) const = default;
};
QList<SessionRow> sessionRows(const QList<app::AccountSession>& sessions, std::optional<qint64> working,
                              const QDateTime& now = QDateTime::currentDateTimeUtc());

class SessionListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void setRows(QList<SessionRow> rows);
    const QList<SessionRow>& rows() const { return m_rows; }
    const SessionRow& row(int index) const { return m_rows.at(index); }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<SessionRow> m_rows;
};

class SessionRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Where a row's Sign out button is drawn (what a click must hit).
    static QRectF signOutRect(const QRectF& row, Qt::LayoutDirection direction);

Q_SIGNALS:
    void signOutClicked(int row);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    int m_pressedRow = -1;
};

}  // namespace pennrook::settings
