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
class ThemedLabel;
}

namespace pennrook::features::admin {

class AdminErrorTimeline;
class AdminInboxList;
class AdminListDetail;
class AdminScaffold;

// The console's "Error Log" page: the errors the apps reported and the server logged, filtered by
// origin, summed up in three figures and a 30-day timeline, listed beside the shown entry with its
// context; an entry is copied as plain text or deleted at once, the whole log cleared after a
// confirmation. Everything comes from the console's store.
class AdminErrorLogPage : public QWidget {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;
    AdminErrorLogPage(app::AdminConsoleAccess& console, QWidget* parent = nullptr, Clock now = {});

    AdminScaffold* scaffold() const { return m_scaffold; }
    const QString& origin() const { return m_origin; }
    void setOrigin(const QString& origin);
    void select(qint64 id);
    bool copied() const { return m_copied; }
    QList<model::admin::AdminErrorEntry> visible() const;
    std::optional<model::admin::AdminErrorEntry> shown() const;
    // The three figures as shown: last 24 hours, client / server, most frequent.
    QStringList figures() const;
    QMenu* rowMenu(qsizetype row);
    QMessageBox* askToClear();
    AdminErrorTimeline* timeline() const { return m_timeline; }

    static QString originTitle(const QString& origin);
    static QString userText(const std::optional<QString>& username);
    static QString clearQuestion(qint64 count);

private:
    void refresh();
    void showDetail(const std::optional<model::admin::AdminErrorEntry>& entry);
    void copy(const model::admin::AdminErrorEntry& entry);
    std::optional<model::admin::AdminErrorStats> stats() const;
    QCoro::Task<> remove(model::admin::AdminErrorEntry entry);
    QCoro::Task<> clearAll();

    app::AdminConsoleAccess& m_console;
    Clock m_now;
    QString m_origin = QStringLiteral("all");
    std::optional<qint64> m_selectedID;
    bool m_copied = false;
    std::optional<model::admin::AdminErrorEntry> m_detailEntry;
    bool m_detailCopied = false;
    AdminScaffold* m_scaffold;
    ui::CapsuleMenu* m_originMenu;
    QWidget* m_clear;
    ui::ThemedLabel* m_recent;
    ui::ThemedLabel* m_split;
    ui::ThemedLabel* m_top;
    QString m_topFull;
    AdminErrorTimeline* m_timeline;
    QWidget* m_noHistory;
    AdminListCard m_card;
    AdminListDetail* m_frame;
};

}  // namespace pennrook::features::admin
