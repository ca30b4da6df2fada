/*
 * Shows the administrator's alert inbox, with a card for sending a test alert and a button for
 * loading older entries. The constructor builds the widgets once, and refresh() then sets their
 * texts, rows, visibility and enabled state from the console and two flags of the page. It runs on
 * the console's signals and whenever setUpdating() changes the busy flag. Button clicks start
 * coroutines that call the console and leave it to refresh() to show the result, so the page holds
 * no copy of the alerts beyond the rows in its list.
 */
#include "features/admin/AdminAlertsPage.h"

#include "features/admin/AdminScaffold.h"
#include "features/admin/kit/AdminKitButtons.h"
#include "features/admin/kit/AdminKitCard.h"
#include "features/admin/kit/AdminKitInbox.h"
#include "interface/AdminConsoleAccess.h"
#include "model/admin/AdminAlertDisplay.h"
#include "model/admin/AdminDisplay.h"
#include "ui/Accent.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/page/ShellKit.h"
#include "ui/tokens/Admin.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::admin {

namespace T = ui::DesignTokens;
using ui::FontWeight;

namespace {

// A card on the card surface around its rows.
class AlertsCard : public QWidget {
public:
    explicit AlertsCard(QWidget* parent) : QWidget(parent) { ui::followTheme(this); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintAdminCardSurface(painter, *this, T::admin::cardRadius);
    }
};

// The plain "Load older notifications" row: the whole width takes the click.
class LoadOlderButton : public ui::KitButton {
public:
    explicit LoadOlderButton(QWidget* parent) : KitButton(parent)
    {
        setLabel(QStringLiteral("Load older notifications"));
        // Expanding lets the layout stretch the button past the width in sizeHint, while Fixed
        // holds it to the hinted height.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return {T::admin::loadOlderWidth, T::admin::loadOlderHeight}; }

protected:
    double shapeRadius() const override { return T::admin::loadOlderRadius; }
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override
    {
        // Half-strength ink marks the disabled state, which refresh() sets while a request is
        // running.
        const QColor ink = isEnabled() ? ctx.accentFill() : ui::withOpacity(ctx.accentFill(), 0.5);
        ui::paint::drawTextLine(painter, QRectF(rect()), label(), ui::kitFont(T::typeSize::callout, FontWeight::semibold), ink,
                                Qt::AlignCenter);
    }
};

// Turns alerts into display rows in the same order. Each row is built anew from the alert, so a
// changed read state shows once the rows are set again.
QList<AdminInboxRow> rowsOf(const QList<model::admin::AdminAlert>& alerts)
{
    QList<AdminInboxRow> rows;
    rows.reserve(alerts.size());
    for (const auto& alert : alerts) {
        AdminInboxRow row;
        row.symbol = model::admin::adminAlertSymbolName(alert.data.destination, alert.data.title);
        // The tint is stored as a function and not as a colour, so it is worked out from the paint
        // context it is given and can follow the accent and theme. The lambdas capture nothing and
        // so do not depend on the alert living on.
        if (model::admin::adminAlertTintIsAccent(alert.data.destination))
            row.tint = [](const ui::PaintContext& ctx) { return ctx.accentFill(); };
        else row.tint = [](const ui::PaintContext& ctx) { return ctx.color(T::positive()); };
        row.title = alert.data.title;
        row.unread = !alert.read;
        // An alert without a subtitle gets an empty text here.
        row.subtitle = alert.data.subtitle.value_or(QString());
        row.trailing = model::admin::adminAlertTimeText(alert.createdAt);
        row.body = alert.data.message;
        rows.append(std::move(row));
    }
    return rows;
}

}  // namespace

// The one source of the test button's two titles, used when the button is built and again on each
// refresh.
QString AdminAlertsPage::testTitle(bool sent)
{
    return sent ? QStringLiteral("Test sent \u00B7 check your devices") : QStringLiteral("Send test notification");
}

AdminAlertsPage::AdminAlertsPage(app::AdminConsoleAccess& console, QWidget* parent) : QWidget(parent), m_console(console)
{
    setObjectName(QStringLiteral("admin.alerts"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new AdminScaffold(console, app::AdminPage::alerts, true, this);
    outer->addWidget(m_scaffold);

    m_markRead = new AdminToolbarButton(QStringLiteral("Mark shown as read"), QStringLiteral("envelope.open"), m_scaffold);
    m_markRead->setObjectName(QStringLiteral("admin.markShownRead"));
    // The click handlers drop the returned task, so the coroutine runs on by itself and the click
    // returns without waiting for the server.
    connect(m_markRead, &QAbstractButton::clicked, this, [this] { (void)markShownAsRead(); });
    m_scaffold->addTrailing(m_markRead);

    auto* content = new QWidget(m_scaffold);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::xl);

    // The settings card: what the alerts are, why this desktop shows them only here, the test.
    auto* settings = new AlertsCard(content);
    auto* settingsRows = new QVBoxLayout(settings);
    settingsRows->setContentsMargins(T::spacing::xl, T::spacing::block, T::spacing::xl, T::spacing::block);
    settingsRows->setSpacing(T::spacing::l);
    auto* header = new QHBoxLayout;
    header->setSpacing(T::spacing::l);
    header->addWidget(new ui::IconTile(QStringLiteral("bell.badge"), ui::AccentStore::shared().color(), T::iconTile::side, T::iconTile::radius, settings),
                      0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(T::spacing::xxs);
    texts->addWidget(new ui::ThemedLabel(QStringLiteral("Admin alerts"), T::typeSize::body, FontWeight::semibold, T::inkPrimary(),
                                         ui::TextLines::single, settings));
    texts->addWidget(new ui::ThemedLabel(QStringLiteral("New users, subscriptions, trials, renewals, and billing updates."),
                                         T::typeSize::subheadline, FontWeight::regular, T::inkTertiary(), ui::TextLines::wrapped, settings));
    header->addLayout(texts, 1);
    settingsRows->addLayout(header);
    settingsRows->addWidget(new ui::PNDivider(0, 0, settings));
    auto* pushNote = new ui::ThemedLabel(
        QStringLiteral("This computer has no push service, so alerts are not shown as notifications here: they "
                       "collect on this page. The test asks the server to send one to your signed-in devices."),
        T::typeSize::subheadline, FontWeight::regular, T::inkTertiary(), ui::TextLines::wrapped, settings);
    pushNote->setObjectName(QStringLiteral("admin.pushNote"));
    settingsRows->addWidget(pushNote);
    auto* actions = new QHBoxLayout;
    m_test = new ui::PNCapsuleButton(testTitle(false), {ui::PNCapsuleButtonStyle::Kind::secondary, true, false}, settings);
    m_test->setObjectName(QStringLiteral("admin.testAlert"));
    connect(m_test, &QAbstractButton::clicked, this, [this] { (void)sendTest(); });
    actions->addWidget(m_test);
    actions->addStretch(1);
    settingsRows->addLayout(actions);
    column->addWidget(settings);

    // The caption, list, older button and empty state are all added to the column here; refresh()
    // decides which of them show, so the constructor needs no cases for an empty or sample inbox.
    m_caption = adminSecondaryText(QStringLiteral("Sample notifications \u00B7 fictional customers"), content);
    m_caption->setObjectName(QStringLiteral("admin.sampleCaption"));
    column->addWidget(m_caption);
    m_list = new AdminInboxList(content);
    m_list->setObjectName(QStringLiteral("admin.alertList"));
    column->addWidget(m_list);
    auto* older = new LoadOlderButton(content);
    older->setObjectName(QStringLiteral("admin.loadOlderAlerts"));
    connect(older, &QAbstractButton::clicked, this, [this] { (void)loadOlder(); });
    m_loadOlder = older;
    column->addWidget(older);
    auto* empty = new EmptyState(QStringLiteral("bell"), QStringLiteral("You're all caught up"),
                                     QStringLiteral("New users and subscription events will appear here."), content);
    empty->setObjectName(QStringLiteral("admin.alertsEmpty"));
    empty->setMinimumHeight(T::admin::alertsEmptyMinHeight);
    m_empty = empty;
    column->addWidget(empty);
    auto* footnote = adminSecondaryText(QStringLiteral("The same history is available in Pennrook on your iPhone. Sign in "
                                                       "with your administrator account, then open Account \u2192 Admin "
                                                       "notifications."),
                                        content);
    footnote->setObjectName(QStringLiteral("admin.alertsFootnote"));
    column->addWidget(footnote);
    // Takes up the spare height, so a short list stays at the top and the rows above are not
    // spread out.
    column->addStretch(1);
    m_scaffold->addContent(content);

    // The braced list needs one type for all its entries, so only console signals with the same
    // signature can join it. With `this` as the receiver, the connections end when the page is
    // destroyed.
    for (auto signal : {&app::AdminConsoleAccess::alertsChanged, &app::AdminConsoleAccess::progressChanged,
                        &app::AdminConsoleAccess::openChanged})
        connect(&console, signal, this, &AdminAlertsPage::refresh);
    // The signals report only later changes, so the first state has to be read here.
    refresh();
}

// Sets each changing widget from the current state rather than from what has just changed, so it
// may be called at any time and any number of times.
void AdminAlertsPage::refresh()
{
    const QList<model::admin::AdminAlert> alerts = m_console.alerts();
    const bool sample = m_console.isFixture();
    m_markRead->setEnabled(model::admin::adminAlertsCanMarkRead(alerts, sample));
    // Both request buttons follow the one m_updating flag: while a test is being sent, older
    // alerts cannot be loaded, and the other way round.
    m_test->setEnabled(!m_updating);
    m_test->setTitle(testTitle(m_testSent));
    const bool any = !alerts.isEmpty();
    // The caption needs both conditions: a sample console with no alerts shows just the empty
    // state, with no caption about samples above it.
    m_caption->setVisible(any && sample);
    m_list->setVisible(any);
    m_list->setRows(rowsOf(alerts));
    // A cursor means there is more to fetch. With alerts but no cursor the button is hidden, and
    // with an empty list it is hidden even if a cursor is set.
    m_loadOlder->setVisible(any && m_console.alertsCursor().has_value());
    m_loadOlder->setEnabled(!m_updating);
    m_empty->setVisible(!any);
}

// Refreshes at once, so other state that the refresh should show has to be set before this call.
void AdminAlertsPage::setUpdating(bool updating)
{
    m_updating = updating;
    refresh();
}

QCoro::Task<> AdminAlertsPage::sendTest()
{
    // The page may be destroyed while the request runs, and the coroutine would then resume with a
    // dangling `this`. The QPointer lives in the coroutine itself, so it can still be tested at
    // that point.
    QPointer<AdminAlertsPage> self(this);
    setUpdating(true);
    const bool sent = co_await m_console.sendTestAlert();
    if (!self) co_return;
    // Set before setUpdating(false), whose refresh writes the title. A failed test brings back
    // "Send test notification"; after a success the "Test sent" title stays, also during the next
    // attempt, until that one answers.
    m_testSent = sent;
    setUpdating(false);
}

QCoro::Task<> AdminAlertsPage::loadOlder()
{
    QPointer<AdminAlertsPage> self(this);
    setUpdating(true);
    co_await m_console.loadOlderAlerts();
    if (!self) co_return;
    // The call gives no result to check. The refresh in here reads the list and the cursor again,
    // so the button goes away once the cursor is gone and otherwise can be pressed again.
    setUpdating(false);
}

QCoro::Task<> AdminAlertsPage::markShownAsRead()
{
    // The page keeps no flag of its own meanwhile: the store's list says what is read.
    co_await m_console.markShownAlertsRead();
}

}  // namespace pennrook::features::admin

#include "moc_AdminAlertsPage.cpp"
