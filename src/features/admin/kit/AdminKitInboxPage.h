#pragma once

#include "features/admin/kit/AdminKitInbox.h"
#include "interface/AdminPage.h"
#include "model/admin/AdminInboxLists.h"
#include "ui/controls/GlassControls.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <optional>

class QMenu;
class QVBoxLayout;

namespace pennrook::app {
class AdminConsoleAccess;
}

// What the console's inbox pages (feedback, the error log) are built on: the scaffold with its
// filter, the figures above the list card, the list beside the shown item's pane, and the rows.
namespace pennrook::features::admin {

class AdminScaffold;

using AdminRowTint = std::function<QColor(const ui::PaintContext&)>;

// The page filled by its scaffold and, once the toolbar is made, the content column (blocks of the
// extra-large spacing apart) that the page fills with its figures before the list goes in.
struct AdminInboxFrame {
    AdminScaffold* scaffold = nullptr;
    QWidget* content = nullptr;
    QVBoxLayout* column = nullptr;
};
AdminInboxFrame makeAdminInboxFrame(QWidget* page, const QString& name, app::AdminConsoleAccess& console,
                                    app::AdminPage shown);
void addAdminInboxContent(AdminInboxFrame& frame);

// One choice of an inbox filter: its value, its entry in the menu and the capsule's title while it
// is chosen. A choice without a value stands for a separator.
struct AdminFilterChoice {
    QString raw;
    QString entry;
    QString title;
};
// The filter capsule at the end of the toolbar, `name`, its menu `name` + "Menu" (made for `page`),
// showing `current`'s title and as wide as its widest title; a pick goes to `choose`.
ui::CapsuleMenu* addAdminFilterMenu(AdminScaffold& scaffold, QWidget* page, const QString& name,
                                    const QList<AdminFilterChoice>& choices, const QString& current,
                                    std::function<void(const QString&)> choose);

// What a page does with its list's rows.
struct AdminInboxHandlers {
    std::function<void(qsizetype)> clicked;     // a row was clicked
    std::function<QMenu*(qsizetype)> menu;      // the menu of a row right-clicked; none: no menu
    std::function<void()> refresh;              // the list, the summary or the console's opening changed
};
// Puts the list card with the detail pane beside it (`widths`) at the end of the frame's column and
// the column into the scaffold; the page hears its rows' clicks and menus, and refreshes on
// `listChanged`, `dataChanged` and `openChanged` of the console.
AdminListDetail* addAdminInboxList(const AdminInboxFrame& frame, const AdminListCard& card,
                                   const ui::DesignTokens::admin::ListDetail& widths, QWidget* page,
                                   app::AdminConsoleAccess& console, void (app::AdminConsoleAccess::*listChanged)(),
                                   AdminInboxHandlers handlers);

// Shows the items in the card, each as `rowOf` makes it: the rows while there are any (else the
// empty text), the selected row (or the first) highlighted, the load-more button while `hasMore`.
void showAdminInboxRows(const AdminListCard& card, QList<AdminInboxRow> rows, std::optional<qsizetype> highlighted,
                        bool hasMore);
template <class Item, class RowOf>
void showAdminInboxItems(const AdminListCard& card, const QList<Item>& items, const std::optional<qint64>& selectedID,
                         bool hasMore, RowOf rowOf)
{
    QList<AdminInboxRow> rows;
    rows.reserve(items.size());
    std::optional<qsizetype> highlighted;
    for (qsizetype i = 0; i < items.size(); ++i) {
        rows.append(rowOf(items[i]));
        if (model::admin::adminRowHighlighted(items, i, selectedID)) highlighted = i;
    }
    showAdminInboxRows(card, std::move(rows), highlighted, hasMore);
}

// An inbox row of a message: the symbol in its tint, the message over two lines at most, the
// trailing label, and the meta line "<lead> · <who> · <how long ago>".
AdminInboxRow adminMessageRow(const QString& symbol, AdminRowTint tint, const QString& message,
                              const QString& trailing, AdminRowTint trailingTint, const QString& lead,
                              const QString& who, const QString& sentAt, const QDateTime& now);

// The shown item: the selected one while it is visible, else the first visible; none without any.
template <class Item>
std::optional<Item> adminShownItem(const QList<Item>& visible, const std::optional<qint64>& selectedID)
{
    const auto index = model::admin::adminShownIndex(visible, selectedID);
    if (!index) return std::nullopt;
    return visible[*index];
}

// A row's menu, `name`, deleted once it closes.
QMenu* makeAdminRowMenu(QWidget* page, const QString& name);

// A detail pane's content, `name`, and its column of blocks.
QWidget* makeAdminDetail(const QString& name, QVBoxLayout** column);
// A small capsule button of a detail pane that fills its share of the row, with its symbol; a
// click runs `action`.
ui::PNCapsuleButton* makeAdminDetailButton(const QString& title, ui::PNCapsuleButtonStyle::Kind kind,
                                           const QString& symbol, const QString& name, QObject* receiver,
                                           std::function<void()> action);

}  // namespace pennrook::features::admin
