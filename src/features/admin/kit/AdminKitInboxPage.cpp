/*
 * Assembles an inbox page step by step and then fills its list. The frame comes first, since the
 * filter capsule and the content column both hang on its scaffold; the column is made next and
 * enters the scaffold when the list is added. From then on console signals and row events reach
 * the page through the handlers it passed in, and a refresh ends in showAdminInboxRows. The small
 * makers at the end produce the rows, the row menus and the pieces of the detail pane.
 */
#include "features/admin/kit/AdminKitInboxPage.h"

#include "features/admin/AdminScaffold.h"
#include "interface/AdminConsoleAccess.h"
#include "model/admin/AdminDates.h"
#include "ui/controls/ThemedLabel.h"

#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::admin {

namespace T = ui::DesignTokens;

// Leaves `content` and `column` null: addAdminInboxContent must run before anything uses them. The
// page must not have a layout yet, as this installs its outer one.
AdminInboxFrame makeAdminInboxFrame(QWidget* page, const QString& name, app::AdminConsoleAccess& console,
                                    app::AdminPage shown)
{
    page->setObjectName(name);
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    AdminInboxFrame frame;
    frame.scaffold = new AdminScaffold(console, shown, false, page);
    outer->addWidget(frame.scaffold);
    return frame;
}

// Needs the scaffold in the frame. The content widget is a child of the scaffold here but is not
// in its layout until addAdminInboxList puts it there.
void addAdminInboxContent(AdminInboxFrame& frame)
{
    frame.content = new QWidget(frame.scaffold);
    frame.column = new QVBoxLayout(frame.content);
    frame.column->setContentsMargins(0, 0, 0, 0);
    frame.column->setSpacing(T::spacing::xl);
}

ui::CapsuleMenu* addAdminFilterMenu(AdminScaffold& scaffold, QWidget* page, const QString& name,
                                    const QList<AdminFilterChoice>& choices, const QString& current,
                                    std::function<void(const QString&)> choose)
{
    auto* menu = new QMenu(page);
    menu->setObjectName(name + QStringLiteral("Menu"));
    QStringList titles;
    QString currentTitle;
    for (const AdminFilterChoice& choice : choices) {
        // A separator is skipped before its title is read, so it reserves no width and cannot be
        // the current choice. If `current` matches no value, the capsule starts with an empty
        // title.
        if (choice.raw.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        // `choose` and the value are captured by copy because the action outlives both the loop
        // and this call. With `page` as context, the connection ends when the page is destroyed.
        menu->addAction(choice.entry, page, [choose, raw = choice.raw] { choose(raw); });
        titles << choice.title;
        if (choice.raw == current) currentTitle = choice.title;
    }
    auto* capsule = new ui::CapsuleMenu(currentTitle, menu, &scaffold);
    capsule->setObjectName(name);
    capsule->setReservedTitles(titles);
    scaffold.addTrailing(capsule);
    return capsule;
}

AdminListDetail* addAdminInboxList(const AdminInboxFrame& frame, const AdminListCard& card,
                                   const ui::DesignTokens::admin::ListDetail& widths, QWidget* page,
                                   app::AdminConsoleAccess& console, void (app::AdminConsoleAccess::*listChanged)(),
                                   AdminInboxHandlers handlers)
{
    auto* detail = new AdminListDetail(widths, card.card, frame.content);
    frame.column->addWidget(detail, 1);
    frame.scaffold->addContent(frame.content, 1);
    QObject::connect(card.list, &AdminInboxList::rowClicked, page, handlers.clicked);
    // The handler makes the menu on request, and popup() returns at once instead of waiting for a
    // pick, so the menu must live on after this lambda; makeAdminRowMenu gives one that does.
    QObject::connect(card.list, &AdminInboxList::rowMenuRequested, page, [menu = handlers.menu](qsizetype row, QPoint at) {
        if (QMenu* m = menu(row)) m->popup(at);
    });
    // The three signals share one member pointer type, which lets them stand in a single list.
    // Each connection holds its own copy of `refresh`.
    for (auto signal : {listChanged, &app::AdminConsoleAccess::dataChanged, &app::AdminConsoleAccess::openChanged})
        QObject::connect(&console, signal, page, handlers.refresh);
    return detail;
}

void showAdminInboxRows(const AdminListCard& card, QList<AdminInboxRow> rows, std::optional<qsizetype> highlighted,
                        bool hasMore)
{
    // Read before the move below, after which `rows` no longer reliably holds the items.
    const bool empty = rows.isEmpty();
    card.list->setRows(std::move(rows));
    card.list->setHighlighted(highlighted);
    card.list->setVisible(!empty);
    card.emptyText->setVisible(empty);
    // Does not depend on `empty`: with no rows and `hasMore` set, the empty text and the button
    // show together.
    card.loadMore->setVisible(hasMore);
}

AdminInboxRow adminMessageRow(const QString& symbol, AdminRowTint tint, const QString& message,
                              const QString& trailing, AdminRowTint trailingTint, const QString& lead,
                              const QString& who, const QString& sentAt, const QDateTime& now)
{
    AdminInboxRow row;
    row.symbol = symbol;
    row.tint = std::move(tint);
    row.title = message;
    row.titleLines = 2;
    row.titleWeight = ui::FontWeight::medium;
    row.trailing = trailing;
    row.trailingTint = std::move(trailingTint);
    // `now` comes from the caller, so rows built with the same value are measured against one
    // moment. Both separators are written even when `lead` or `who` is empty.
    row.meta = lead + QStringLiteral(" \u00B7 ") + who + QStringLiteral(" \u00B7 ") + model::admin::adminRelativeTime(sentAt, now);
    return row;
}

QMenu* makeAdminRowMenu(QWidget* page, const QString& name)
{
    auto* menu = new QMenu(page);
    menu->setObjectName(name);
    // Closing deletes the menu, so no pointer to it may be kept past that point. If it never
    // opens, the page deletes it as its parent.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    return menu;
}

// The pane has no parent yet, so the caller must place it. `column` must point to a valid pointer;
// the layout written there belongs to the pane.
QWidget* makeAdminDetail(const QString& name, QVBoxLayout** column)
{
    auto* detail = new QWidget;
    detail->setObjectName(name);
    *column = new QVBoxLayout(detail);
    (*column)->setContentsMargins(0, 0, 0, 0);
    (*column)->setSpacing(T::spacing::l);
    return detail;
}

ui::PNCapsuleButton* makeAdminDetailButton(const QString& title, ui::PNCapsuleButtonStyle::Kind kind,
                                           const QString& symbol, const QString& name, QObject* receiver,
                                           std::function<void()> action)
{
    auto* button = new ui::PNCapsuleButton(title, {kind, false, true});
    button->setSystemImage(symbol);
    button->setObjectName(name);
    // `receiver` bounds the connection: once it is destroyed, a click no longer runs `action`.
    QObject::connect(button, &QAbstractButton::clicked, receiver, std::move(action));
    return button;
}

}  // namespace pennrook::features::admin
