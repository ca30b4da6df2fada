/*
 * Turns the store's feedback into three figures, a filtered list and a detail pane, and sends
 * status changes and deletions back to it. Filter and selection changes update their field and
 * then call refresh(), which reads the store again and redraws everything; refresh() is also
 * handed over beside the store's feedbackChanged signal. Rows are plain positions in visible(), so
 * a row number has meaning only until the filter or the store's list changes. Actions therefore
 * carry a copy of their item instead of a row, and leave the page's list alone.
 */
#include "features/admin/AdminFeedbackPage.h"

#include "features/admin/AdminScaffold.h"
#include "features/admin/kit/AdminKitSheet.h"
#include "features/admin/kit/AdminKitInbox.h"
#include "features/admin/kit/AdminKitInboxPage.h"
#include "features/admin/kit/AdminKitInfo.h"
#include "interface/AdminConsoleAccess.h"
#include "model/admin/AdminDates.h"
#include "model/admin/AdminInboxLists.h"
#include "ui/Accent.h"
#include "ui/Theme.h"
#include "ui/controls/DeleteConfirmation.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/layout/KitLayouts.h"

#include <QtCore/QPointer>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <climits>

namespace pennrook::features::admin {

namespace T = ui::DesignTokens;
using model::admin::AdminFeedbackItem;
using ui::FontWeight;

namespace {

// The match is exact and case-sensitive, and "issue" is the only kind tested: any other value gets
// the feature request's label, colour and icon.
bool isIssue(const AdminFeedbackItem& item) { return item.kind == QLatin1String("issue"); }
// Any status other than the exact "OPEN" counts as done, so such an item reads "Done" and offers
// "Reopen".
bool isOpen(const AdminFeedbackItem& item) { return item.status == QLatin1String("OPEN"); }
QString kindLabel(const AdminFeedbackItem& item)
{
    return isIssue(item) ? QStringLiteral("Issue report") : QStringLiteral("Feature request");
}
// Issue reports in the palette's orange, feature requests in the accent.
ui::AdaptiveColor kindColor(const AdminFeedbackItem& item)
{
    return isIssue(item) ? T::chartPalette()[1] : ui::AccentStore::shared().color();
}
// Must agree with the flag toggleStatus() sends, which comes from the same isOpen() test: an open
// item reads "Mark Done" and sends true, a done one reads "Reopen" and sends false.
QString statusActionTitle(const AdminFeedbackItem& item)
{
    return isOpen(item) ? QStringLiteral("Mark Done") : QStringLiteral("Reopen");
}

}  // namespace

// Falls through to "Feature requests" for whatever is neither "all" nor "issue", so a new filter
// value needs its own line here.
QString AdminFeedbackPage::filterTitle(const QString& filter)
{
    if (filter == QLatin1String("all")) return QStringLiteral("All feedback");
    if (filter == QLatin1String("issue")) return QStringLiteral("Issue reports");
    return QStringLiteral("Feature requests");
}

// Only an absent name means signed out: "ann" gives "@ann".
QString AdminFeedbackPage::senderText(const std::optional<QString>& username)
{
    return username ? QStringLiteral("@") + *username : QStringLiteral("Signed out");
}

// An empty clock falls back to the current UTC time; passing one lets a caller fix the moment the
// rows are dated against.
AdminFeedbackPage::AdminFeedbackPage(app::AdminConsoleAccess& console, QWidget* parent, Clock now)
    : QWidget(parent), m_console(console),
      m_now(now ? std::move(now) : Clock([] { return QDateTime::currentDateTimeUtc(); }))
{
    AdminInboxFrame frame = makeAdminInboxFrame(this, QStringLiteral("admin.feedback"), console, app::AdminPage::feedback);
    m_scaffold = frame.scaffold;
    QList<AdminFilterChoice> choices;
    // These raw values are what setFilter() stores and visible() hands to the model's filter;
    // "all" must stay among them because m_filter starts with it.
    for (const char* filter : {"all", "feature", "issue"}) {
        const QString raw = QString::fromLatin1(filter);
        choices.append({raw, filterTitle(raw), filterTitle(raw)});
    }
    m_filterMenu = addAdminFilterMenu(*m_scaffold, this, QStringLiteral("admin.feedbackFilter"), choices, m_filter,
                                      [this](const QString& raw) { setFilter(raw); });

    addAdminInboxContent(frame);
    QWidget* content = frame.content;
    QVBoxLayout* column = frame.column;
    auto* stats = new QWidget(content);
    auto* grid = new ui::EvenGrid({200, 12, INT_MAX, false}, stats);
    m_open = new AdminStatCard(QStringLiteral("Open Requests"), QStringLiteral("lightbulb"), ui::AccentStore::shared().color(), stats);
    m_issues = new AdminStatCard(QStringLiteral("Issue Reports"), QStringLiteral("exclamationmark.triangle"), T::negative(), stats);
    m_completed = new AdminStatCard(QStringLiteral("Completed"), QStringLiteral("checkmark.circle"), T::positive(), stats);
    for (auto* card : {m_open, m_issues, m_completed}) grid->addWidget(card);
    column->addWidget(stats);

    // The list card scrolls on its own; the page does not.
    m_card = makeAdminListCard(QStringLiteral("admin-feedback-list"), QStringLiteral("No feedback here yet."),
                               QStringLiteral("Load more feedback"), console, [this] { (void)m_console.loadMoreFeedback(); },
                               content);
    // The clicked row is looked up in a fresh visible() and checked against its size, since the
    // list may have changed after the rows were drawn.
    m_frame = addAdminInboxList(frame, m_card, T::admin::feedbackList, this, console, &app::AdminConsoleAccess::feedbackChanged,
                                {[this](qsizetype row) {
                                     const auto items = visible();
                                     if (row >= 0 && row < items.size()) select(items[row].id);
                                 },
                                 [this](qsizetype row) { return rowMenu(row); }, [this] { refresh(); }});
    // Has to come last: refresh() uses the stat cards, the list card and the frame, whose pointers
    // are not set until the lines above have run.
    refresh();
}

// The value is not checked, and the selection is kept, so shown() decides anew which item of the
// narrowed list to display.
void AdminFeedbackPage::setFilter(const QString& filter)
{
    m_filter = filter;
    m_filterMenu->setTitle(filterTitle(filter));
    refresh();
}

void AdminFeedbackPage::select(qint64 id)
{
    m_selectedID = id;
    refresh();
}

// Computed anew on each call; nothing is cached, so take one copy when both the size and an
// element are needed, as rowMenu() does.
QList<AdminFeedbackItem> AdminFeedbackPage::visible() const
{
    return model::admin::adminVisibleFeedback(m_console.feedback(), m_filter);
}

std::optional<AdminFeedbackItem> AdminFeedbackPage::shown() const { return adminShownItem(visible(), m_selectedID); }

void AdminFeedbackPage::refresh()
{
    // The page's own figures first, the summary's second.
    std::optional<model::admin::AdminFeedbackStats> stats = m_console.feedbackStats();
    // With neither source loaded the figures read 0. They count what the store reports and do not
    // follow the filter.
    if (!stats) {
        if (const auto summary = m_console.summary()) stats = summary->feedback;
    }
    const auto figure = [&](qint64 model::admin::AdminFeedbackStats::*field) {
        return QString::number(stats ? (*stats).*field : 0);
    };
    m_open->setFigure(figure(&model::admin::AdminFeedbackStats::features), QStringLiteral("Feature requests waiting"),
                      ui::AccentStore::shared().color());
    m_issues->setFigure(figure(&model::admin::AdminFeedbackStats::issues), QStringLiteral("Problems reported, still open"),
                        T::negative());
    m_completed->setFigure(figure(&model::admin::AdminFeedbackStats::completed), QStringLiteral("Marked done, all time"),
                           T::positive());

    // Read once, so that all rows of one redraw are measured against the same moment.
    const QDateTime now = m_now();
    showAdminInboxItems(m_card, visible(), m_selectedID, m_console.feedbackCursor().has_value(), [&](const AdminFeedbackItem& item) {
        // The tints are functions of the paint context, so a colour is resolved when a row is
        // painted and not fixed here. The kind's colour below is captured by value because the
        // item reference does not last that long.
        const AdminRowTint accent = [](const ui::PaintContext& ctx) { return ctx.accentFill(); };
        const AdminRowTint secondary = [](const ui::PaintContext& ctx) { return ctx.color(T::inkSecondary()); };
        return adminMessageRow(isIssue(item) ? QStringLiteral("exclamationmark.triangle.fill") : QStringLiteral("lightbulb.fill"),
                               [color = kindColor(item)](const ui::PaintContext& ctx) { return ctx.color(color); }, item.message,
                               isOpen(item) ? QStringLiteral("Open") : QStringLiteral("\u2713 Done"), isOpen(item) ? accent : secondary,
                               kindLabel(item), senderText(item.username), item.createdAt, now);
    });
    showDetail(shown());
}

void AdminFeedbackPage::showDetail(const std::optional<AdminFeedbackItem>& item)
{
    // Skips the rebuild when the item is equal in every compared field and the pane's presence
    // matches, so a refresh that leaves the item alone keeps the existing widgets. The second test
    // catches a pane that is out of step with the remembered item.
    if (item == m_detailItem && (m_frame->detail() != nullptr) == item.has_value()) return;
    m_detailItem = item;
    if (!item) {
        m_frame->setDetail(nullptr);
        return;
    }
    QVBoxLayout* column = nullptr;
    QWidget* detail = makeAdminDetail(QStringLiteral("admin.feedbackDetail"), &column);
    auto* kind = new ui::StatusPill(kindLabel(*item), kindColor(*item));
    auto* state = new ui::StatusPill(isOpen(*item) ? QStringLiteral("Open") : QStringLiteral("Done"),
                                     isOpen(*item) ? ui::AccentStore::shared().color() : T::positive());
    column->addWidget(adminDetailHead({kind, state}, item->message, 17, detail));
    auto* info = new AdminInfoCard(detail);
    info->addRow(QStringLiteral("From"), senderText(item->username));
    info->addRow(QStringLiteral("Email"), item->email.value_or(QStringLiteral("\u2014")));
    info->addRow(QStringLiteral("Sent"), model::admin::adminDateTimeText(item->createdAt, true));
    column->addWidget(info);
    // The button keeps its own copy because the argument is refresh()'s temporary, gone by the
    // time of a click. If the item's status changes, the comparison at the top fails and the
    // button is rebuilt with a new title and copy.
    auto* status = makeAdminDetailButton(statusActionTitle(*item), ui::PNCapsuleButtonStyle::Kind::primary,
                                         isOpen(*item) ? QStringLiteral("checkmark") : QStringLiteral("arrow.uturn.backward"),
                                         QStringLiteral("admin.feedbackStatus"), this, [this, copy = *item] { (void)toggleStatus(copy); });
    auto* remove = makeAdminDetailButton(QStringLiteral("Delete"), ui::PNCapsuleButtonStyle::Kind::destructive, QStringLiteral("trash"),
                                         QStringLiteral("admin.feedbackDelete"), this, [this, copy = *item] { askToDelete(copy)->open(); });
    column->addWidget(adminButtonRow({status, remove}, detail));
    m_frame->setDetail(detail);
}

// Returns null for a row outside the current list, so callers must check. The actions hold the
// item itself and still reach the right one if the list is reordered while the menu is open.
QMenu* AdminFeedbackPage::rowMenu(qsizetype row)
{
    const auto items = visible();
    if (row < 0 || row >= items.size()) return nullptr;
    const AdminFeedbackItem item = items[row];
    QMenu* menu = makeAdminRowMenu(this, QStringLiteral("admin.feedbackRowMenu"));
    menu->addAction(statusActionTitle(item), this, [this, item] { (void)toggleStatus(item); });
    menu->addAction(QStringLiteral("Delete\u2026"), this, [this, item] { askToDelete(item)->open(); });
    return menu;
}

// Builds the question and returns it unopened; callers use open(), which does not block, so the
// answer arrives through the connections made here.
QMessageBox* AdminFeedbackPage::askToDelete(const AdminFeedbackItem& item)
{
    m_confirmDelete = item;
    const ui::DeleteConfirmation ask =
        adminDeleteConfirmation(window(), QStringLiteral("Delete this feedback?"),
                                   QStringLiteral("The message is deleted for good. This can't be undone."),
                                   QStringLiteral("Delete"));
    ask.box->setObjectName(QStringLiteral("admin.confirmDeleteFeedback"));
    // The box closes (and forgets the item) before the button's click reaches here: the item the
    // question was asked for goes with the answer.
    connect(ask.remove, &QPushButton::clicked, this, [this, item] { (void)remove(item); });
    // Whichever button closes it, nothing waits any more.
    connect(ask.box, &QDialog::finished, this, [this] { m_confirmDelete.reset(); });
    return ask.box;
}

// Takes the item by value so that it lives in the coroutine's frame across the wait, even after
// the menu or button that started it is gone. Callers drop the task, which does not stop it.
QCoro::Task<> AdminFeedbackPage::toggleStatus(AdminFeedbackItem item)
{
    // The store changes its list on success; the page redraws from it.
    co_await m_console.setFeedbackStatus(item.id, isOpen(item));
}

// Runs only from the confirmation's delete button. The selection is not touched, so m_selectedID
// may still name the deleted item until another is selected.
QCoro::Task<> AdminFeedbackPage::remove(AdminFeedbackItem item) { co_await m_console.deleteFeedback(item.id); }

}  // namespace pennrook::features::admin

#include "moc_AdminFeedbackPage.cpp"
