#pragma once

#include "model/admin/AdminAccounts.h"
#include "model/admin/AdminHistoryEvents.h"

#include <QCoro/QCoroTask>
#include <QtCore/QAbstractListModel>
#include <QtCore/QPointer>
#include <QtCore/QRectF>
#include <QtWidgets/QWidget>

class QListView;
class QAbstractButton;

class QBoxLayout;
class QVBoxLayout;
class QResizeEvent;

namespace pennrook::app {
class AdminUsersAccess;
}
namespace pennrook::ui {
class DetailSheet;
class ThemedLabel;
}

namespace pennrook::features::admin {

class AdminChipButton;

using AdminHistoryEvent = model::admin::AdminUserHistory::Event;

// Where the parts of one history row sit, from the row's top-left corner: the title and the
// subtitle wrap, so rows differ in height; the amount shrinks to 80 % of its size before it is cut.
struct AdminHistoryRowGeometry {
    QRectF icon;     // the kind's symbol, on the leading side
    QRectF title;
    QRectF subtitle;
    QRectF amount;  // empty without an amount
    QRectF chevron;
    double divider = -1;  // its height in the row; none in the last row
    double dividerStart = 0, dividerEnd = 0;  // and its ends, under the texts
    double line = 0;      // the timeline's distance from the row's left
    Qt::LayoutDirection direction = Qt::LeftToRight;
    double height = 0;
    double amountSize = 0;         // the amount's size as drawn
    double naturalAmountSize = 0;  // and as designed
};

// The events of one history on a timeline: a marker in the kind's colour, the title, the date
// and the amount.
class AdminHistoryEventModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void setEvents(QList<AdminHistoryEvent> events);
    const QList<AdminHistoryEvent>& events() const { return m_events; }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<AdminHistoryEvent> m_events;
};

// A customer's history: its events by category, the first few until all are asked for, an event's
// details in a sheet, and the export of the filtered events as CSV. It shows what the store holds
// for the account; its "Try Again" reads the history again. The inspector shows it compact (three
// rows, smaller type); the full form lists eight rows in larger type. For an app whose premium plan
// is called "Pro", the events' plan words say so.
class AdminCustomerHistory : public QWidget {
    Q_OBJECT
public:
    enum class Form { compact, full };
    AdminCustomerHistory(app::AdminUsersAccess& users, model::admin::AdminUser user, Form form = Form::compact,
                         bool proApp = false, QWidget* parent = nullptr);

    model::admin::AdminHistoryCategory category() const { return m_category; }
    void setCategory(model::admin::AdminHistoryCategory category);
    void setShowAll(bool showAll);
    // The events listed now, in their order.
    QList<AdminHistoryEvent> shownEvents() const;
    // The layout of the listed row `row` at the list's width now.
    AdminHistoryRowGeometry rowGeometry(int row) const;
    QString stateText() const;
    ui::DetailSheet* openEvent(const AdminHistoryEvent& event);
    // Writes the filtered events to `path` (owner-only, in one step); the failure shows under it.
    QCoro::Task<bool> exportTo(QString path);
    QString exportError() const;

    Form form() const { return m_form; }
    int limit() const { return m_form == Form::compact ? kCompactLimit : kFullLimit; }
    static constexpr int kCompactLimit = 3;
    static constexpr int kFullLimit = 8;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The title and count beside the filter when both fit on one line, else above it.
    void fitHeader();
    void refresh();
    QList<AdminHistoryEvent> filteredEvents() const;
    void chooseExportFile();
    static QCoro::Task<> runExport(QPointer<AdminCustomerHistory> self, QString path);

    app::AdminUsersAccess& m_users;
    model::admin::AdminUser m_user;
    QString m_key;
    Form m_form;
    bool m_pro;
    model::admin::AdminHistoryCategory m_category = model::admin::AdminHistoryCategory::all;
    bool m_showAll = false;
    AdminHistoryEventModel m_model;
    ui::ThemedLabel* m_count;
    AdminChipButton* m_filter = nullptr;
    QWidget* m_filterHolder;
    QBoxLayout* m_header = nullptr;
    QVBoxLayout* m_titles = nullptr;
    QWidget* m_failureMark;
    ui::ThemedLabel* m_failure;
    QAbstractButton* m_retry;
    QWidget* m_firstRead;
    ui::ThemedLabel* m_state;
    QAbstractButton* m_stateRetry;
    QListView* m_list;
    QAbstractButton* m_more;
    AdminChipButton* m_export;
    QWidget* m_reading;
    ui::ThemedLabel* m_exportError;
};

}  // namespace pennrook::features::admin
