#pragma once

#include "features/admin/kit/AdminKitInbox.h"
#include "model/admin/AdminInbox.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QMenu;
class QMessageBox;

namespace pennrook::app {
class AdminConsoleAccess;
}
namespace pennrook::ui {
class CapsuleMenu;
}

namespace pennrook::features::admin {

class AdminInboxList;
class AdminListDetail;
class AdminScaffold;
class AdminStatCard;

// The console's "Feedback" page: the users' issue reports and feature requests with their
// figures, a filter by kind, the list (open first, newest first) beside the shown item, marking
// done and reopening, deletion after a confirmation, and older pages. Everything comes from the
// console's store; the page holds only the filter, the selection and the item awaiting deletion.
class AdminFeedbackPage : public QWidget {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;
    AdminFeedbackPage(app::AdminConsoleAccess& console, QWidget* parent = nullptr, Clock now = {});

    AdminScaffold* scaffold() const { return m_scaffold; }
    const QString& filter() const { return m_filter; }
    void setFilter(const QString& filter);
    void select(qint64 id);
    QList<model::admin::AdminFeedbackItem> visible() const;
    std::optional<model::admin::AdminFeedbackItem> shown() const;
    // The row's menu and the question before a deletion (each deletes itself when closed).
    QMenu* rowMenu(qsizetype row);
    QMessageBox* askToDelete(const model::admin::AdminFeedbackItem& item);

    static QString filterTitle(const QString& filter);
    static QString senderText(const std::optional<QString>& username);

private:
    void refresh();
    void showDetail(const std::optional<model::admin::AdminFeedbackItem>& item);
    QCoro::Task<> toggleStatus(model::admin::AdminFeedbackItem item);
    QCoro::Task<> remove(model::admin::AdminFeedbackItem item);

    app::AdminConsoleAccess& m_console;
    Clock m_now;
    QString m_filter = QStringLiteral("all");
    std::optional<qint64> m_selectedID;
    std::optional<model::admin::AdminFeedbackItem> m_confirmDelete;
    std::optional<model::admin::AdminFeedbackItem> m_detailItem;
    AdminScaffold* m_scaffold;
    ui::CapsuleMenu* m_filterMenu;
    AdminStatCard* m_open;
    AdminStatCard* m_issues;
    AdminStatCard* m_completed;
    AdminListCard m_card;
    AdminListDetail* m_frame;
};

}  // namespace pennrook::features::admin
