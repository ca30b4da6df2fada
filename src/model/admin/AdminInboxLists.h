#pragma once

#include "model/admin/AdminDisplay.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <algorithm>
#include <optional>

// The lists of the feedback inbox and the error log: their filters, the feedback's order (open
// first, newest first), which item the detail pane shows and which row is highlighted, and the
// plain text an error entry is copied as. The templates take the console's feedback items (`id`,
// `kind`, `status`) and error entries (`id`, `source`).
namespace pennrook::model::admin {

// "all", "issue" (issue reports), anything else: every item that is no issue report.
template <class Item>
QList<Item> adminVisibleFeedback(const QList<Item>& items, const QString& filter)
{
    QList<Item> visible;
    for (const Item& item : items) {
        const bool issue = item.kind == QLatin1String("issue");
        if (filter == QLatin1String("all") || (filter == QLatin1String("issue")) == issue) visible.append(item);
    }
    // Open items first (exactly "OPEN"; any other status counts as done), the larger id first.
    std::stable_sort(visible.begin(), visible.end(), [](const Item& a, const Item& b) {
        const bool openA = a.status == QLatin1String("OPEN");
        const bool openB = b.status == QLatin1String("OPEN");
        if (openA != openB) return openA;
        return a.id > b.id;
    });
    return visible;
}

// The status a feedback item's action sends: done for an open item, open again for any other.
inline QString adminFeedbackToggledStatus(const QString& status)
{
    return status == QLatin1String("OPEN") ? QStringLiteral("DONE") : QStringLiteral("OPEN");
}

// The item the detail pane shows: the selected one while it is visible, else the first visible.
template <class Item, class Id>
std::optional<qsizetype> adminShownIndex(const QList<Item>& visible, const std::optional<Id>& selectedID)
{
    if (visible.isEmpty()) return std::nullopt;
    if (selectedID)
        for (qsizetype i = 0; i < visible.size(); ++i)
            if (visible[i].id == *selectedID) return i;
    return 0;
}

// Whether a row is highlighted: the selected one, or the first while nothing is selected. A
// selection the filter hides highlights nothing, though the pane shows the first item.
template <class Item, class Id>
bool adminRowHighlighted(const QList<Item>& visible, qsizetype row, const std::optional<Id>& selectedID)
{
    if (row < 0 || row >= visible.size()) return false;
    if (selectedID) return visible[row].id == *selectedID;
    return row == 0;
}

// "all", "client" (reported by the apps), "server", or a source label ("iOS", "Android", "Web").
template <class Entry>
QList<Entry> adminVisibleErrors(const QList<Entry>& entries, const QString& origin)
{
    QList<Entry> visible;
    for (const Entry& e : entries) {
        const bool client = e.source.startsWith(QLatin1String("client"));
        bool keep = false;
        if (origin == QLatin1String("all")) keep = true;
        else if (origin == QLatin1String("client")) keep = client;
        else if (origin == QLatin1String("server")) keep = !client;
        else keep = adminErrorSourceLabel(e.source) == origin;
        if (keep) visible.append(e);
    }
    return visible;
}

// An error entry as plain text: "[source] message", the time, the user, the context, the stack.
QString adminErrorCopyText(const QString& source, const QString& message, const std::optional<QString>& createdAt,
                           const std::optional<QString>& username, const std::optional<QString>& context,
                           const std::optional<QString>& stack);

}  // namespace pennrook::model::admin
