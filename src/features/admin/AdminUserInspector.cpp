/*
 * Draws one account as a column of cards and fills them from what the users store holds at that
 * moment. Showing the widget asks the store to load, the store's accountsChanged signal leads to
 * refresh(), and refresh() empties the header, subscription, facts and synced cards and builds
 * them anew; the history card is built once and left alone. Because those widgets are replaced on
 * each redraw, what must outlast one (the folds, whether a read was asked for) lives in members. A
 * single-shot timer repeats the redraw at each minute while shown. Hiding or destroying the
 * inspector ends a read it asked for, unless that read was handed over.
 */
#include "features/admin/AdminUserInspector.h"

#include "features/admin/AdminCustomerHistory.h"
#include "features/admin/kit/AdminKitButtons.h"
#include "features/admin/kit/AdminKitCard.h"
#include "features/admin/kit/AdminKitMarks.h"
#include "interface/AdminUsersAccess.h"
#include "locale/TextSizeStore.h"
#include "model/admin/AdminDates.h"
#include "model/admin/AdminDisplay.h"
#include "model/admin/AdminUserFacts.h"
#include "ui/PlainText.h"
#include "ui/Typography.h"
#include "ui/controls/ElidedLabel.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/layout/KitLayouts.h"
#include "ui/page/ShellKit.h"

#include "ui/Symbols.h"
#include "ui/controls/KitButton.h"
#include "ui/controls/KitLabel.h"
#include "ui/KitPainter.h"
#include "ui/tokens/Admin.h"

#include <QtCore/QTimer>
#include <QtGui/QHideEvent>

#include <algorithm>
#include <climits>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::admin {

namespace T = ui::DesignTokens;
using namespace model::admin;
using ui::FontWeight;

namespace {

// Takes every item out of `layout`, nested layouts too; their widgets go at once from sight and
// soon from memory.
void clearInspectorLayout(QLayout* layout)
{
    // takeAt() hands over the item, so it is deleted here. Taking index 0 until null comes back
    // empties the layout whatever its length, and an empty layout is left as it is.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Deletion waits for the event loop, so without hiding first the old widgets would
            // still be painted under or over the new ones placed in the same card.
            w->hide();
            // Deferred because a redraw can start while one of these widgets is still handling its
            // own signal, such as a button whose click leads to accountsChanged. Deleting it on
            // the spot would pull it away under its caller.
            w->deleteLater();
        }
        // Widgets in a nested layout are children of the card, not of that layout, so deleting the
        // layout alone would leave them behind in the card. It is emptied before being deleted as
        // an item below.
        if (QLayout* inner = item->layout()) clearInspectorLayout(inner);
        delete item;
    }
}

// A card of the inspector, its content in one column.
class InspectorCard final : public AdminCard {
public:
    explicit InspectorCard(QWidget* parent = nullptr) : AdminCard(parent)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(T::spacing::xl, T::spacing::block, T::spacing::xl, T::spacing::block);
        column->setSpacing(T::spacing::ml);
    }
    // The cast holds because the constructor installs a QVBoxLayout and clear() takes out only its
    // contents, never the layout itself. Margins and spacing therefore survive a redraw too.
    QVBoxLayout* column() const { return static_cast<QVBoxLayout*>(layout()); }
    void clear() { clearInspectorLayout(layout()); }
};

ui::ThemedLabel* inspectorText(const QString& value, double size, FontWeight weight, const ui::AdaptiveColor& color, QWidget* parent,
                      ui::TextLines lines = ui::TextLines::single)
{
    return new ui::ThemedLabel(value, size, weight, color, lines, parent);
}

const ui::AdaptiveColor& subscriptionColor(AdminSubscriptionColor color)
{
    // There is no default case, so a compiler that checks enum switches can point out a colour
    // added later. Grey, and a value outside the list, fall through to the tertiary ink.
    switch (color) {
    case AdminSubscriptionColor::green: return T::positive();
    case AdminSubscriptionColor::orange: return consoleOrange();
    case AdminSubscriptionColor::pink: return consolePink();
    case AdminSubscriptionColor::purple: return consolePurple();
    case AdminSubscriptionColor::grey: break;
    }
    return T::inkTertiary();
}

// The text-size factor the inspector's grids scale their column width by.
double inspectorTextScale() { return locale::scaleFactor(locale::TextSizeStore::shared().preference()); }

constexpr double kSubscriptionTitleMinimumScale = 0.85;

// A symbol tile beside a title (with an optional pill) over a line of status.
QWidget* subscriptionRow(const QString& symbol, const ui::AdaptiveColor& tileColor, const QString& title,
                         const std::optional<AdminSubscriptionPill>& pill, const QString& status, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("admin.inspector.subscriptionRow"));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(T::spacing::l);
    auto* tile = new ui::IconTile(symbol, tileColor, 32, T::iconTile::rowRadius, row);
    tile->setObjectName(QStringLiteral("admin.inspector.subscriptionTile"));
    // The test reads as (pill or status) before the choice. With either of them the tile lines up
    // with the title at the top; a bare title is centred against it.
    h->addWidget(tile, 0, pill || !status.isEmpty() ? Qt::AlignTop : Qt::AlignVCenter);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(T::spacing::xxs);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(T::spacing::m);
    // The title keeps one line: it shrinks to 85 % of its size, then is cut; the pill keeps its room.
    auto* titleLabel = new ui::KitLabel(title, T::typeSize::body, FontWeight::semibold, T::inkPrimary(), row);
    titleLabel->setObjectName(QStringLiteral("admin.inspector.subscriptionTitle"));
    titleLabel->setMinimumScale(kSubscriptionTitleMinimumScale);
    // A label normally asks for the width of its whole text. A minimum of 1 lets the row squeeze
    // it, so a long title shrinks and is cut instead of widening the card.
    titleLabel->setMinimumWidth(1);
    ui::setPlainToolTip(titleLabel, title);
    titleRow->addWidget(titleLabel, 1);
    if (pill) {
        titleRow->addSpacing(T::spacing::xs);
        auto* badge = new ui::StatusPill(pill->text, subscriptionColor(pill->color), row);
        // With a fixed size the pill neither grows nor gives way, so lack of room is taken from
        // the title, which has the stretch.
        badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        titleRow->addWidget(badge, 0, Qt::AlignVCenter);
    }
    lines->addLayout(titleRow);
    lines->addWidget(new ui::ThemedLabel(status, T::typeSize::subheadline, FontWeight::regular, T::inkTertiary(),
                                         ui::TextLines::wrapped, row));
    h->addLayout(lines, 1);
    return row;
}

// A small spinner in a row as wide as offered, at least `height` high.
QWidget* inspectorSpinner(const char* name, int height, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    holder->setObjectName(QString::fromLatin1(name));
    holder->setMinimumHeight(height);
    auto* h = new QHBoxLayout(holder);
    h->setContentsMargins(0, 0, 0, 0);
    // The alignment keeps the spinner at its own size in the middle; without it the layout would
    // stretch it over the whole holder.
    h->addWidget(new ProgressSpinner(T::admin::smallSpinnerSize, holder), 0, Qt::AlignCenter);
    return holder;
}

// A group's header that folds its content in or out: a chevron and the title.
class InspectorDisclosure final : public ui::KitButton {
public:
    // The checked state is the open state: checked draws the chevron down, unchecked draws it to
    // the right. The button only reports the change through toggled; whoever creates it shows or
    // hides the content.
    InspectorDisclosure(const QString& title, double size, const ui::AdaptiveColor& color, QWidget* parent)
        : ui::KitButton(parent), m_title(title), m_size(size), m_color(color)
    {
        setCheckable(true);
        setLabel(title);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override
    {
        const QFont font = ui::kitFont(m_size, FontWeight::semibold);
        // The text width is rounded up so that the cast to int can't shave off the last pixel; the
        // extra 22 makes room for the chevron and the indent in front of the title, so it goes
        // with the indent used in paintButton(). A title 80.3 wide gives 81 + 22 = 103. The height
        // is the font's plus 4 but at least 22: a 17 high font gives 22, a 20 high one 24.
        return {int(std::ceil(ui::paint::textWidth(font, m_title))) + 22, std::max(22, QFontMetrics(font).height() + 4)};
    }
    // The same as the hint, so a layout can't make the button narrower than its title.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    double shapeRadius() const override { return T::admin::disclosureRadius; }
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override
    {
        const QRectF r(rect());
        const QColor color = ctx.color(m_color);
        constexpr double box = T::admin::disclosureChevronBox;
        // Half the box above the centre line and half below keeps the chevron level with the
        // title, which is centred vertically in the same rectangle.
        const QRectF chevron(r.left(), r.center().y() - box / 2, box, box);
        ui::paintSymbol(painter, chevron, isChecked() ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"),
                        T::admin::disclosureChevronSize, FontWeight::semibold, color);
        ui::paint::drawTextLine(painter, r.adjusted(T::admin::disclosureTitleIndent, 0, 0, 0), m_title, ui::kitFont(m_size, FontWeight::semibold), color,
                                Qt::AlignLeft | Qt::AlignVCenter);
    }

private:
    QString m_title;
    double m_size;
    ui::AdaptiveColor m_color;
};

// A fact: its label over its value, the value wrapping as it needs.
QWidget* inspectorFactCell(const QString& label, const QString& value, QWidget* parent, const ui::AdaptiveColor& color = T::inkPrimary(),
                  const QString& help = {})
{
    auto* cell = new QWidget(parent);
    cell->setObjectName(QStringLiteral("admin.inspector.fact"));
    if (!help.isEmpty()) ui::setPlainToolTip(cell, help);
    auto* v = new QVBoxLayout(cell);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(T::spacing::xxs);
    v->addWidget(inspectorText(label, T::typeSize::footnote, FontWeight::regular, T::inkTertiary(), cell));
    v->addWidget(inspectorText(value, T::typeSize::callout, FontWeight::medium, color, cell, ui::TextLines::wrapped));
    // Cells side by side can differ in height when one value wraps. The stretch takes the spare
    // height at the bottom, so label and value stay together at the top.
    v->addStretch(1);
    return cell;
}

}  // namespace

// The key is computed from m_user, not from the parameter, which has been moved from by then. This
// relies on m_user being declared before m_key in the class, since members are initialised in that
// order. An empty clock is replaced by the system time in UTC, so m_now can be called without a
// check.
AdminUserInspector::AdminUserInspector(app::AdminUsersAccess& users, AdminUser user, AdminInspectedApp app, Clock now,
                                       QWidget* parent)
    : QWidget(parent), m_users(users), m_usersAlive(&users), m_user(std::move(user)), m_key(adminUserRowKey(m_user)), m_app(std::move(app)),
      m_now(now ? std::move(now) : Clock([] { return QDateTime::currentDateTimeUtc(); })), m_minute(new QTimer(this))
{
    setObjectName(QStringLiteral("admin.userInspector"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::l);

    // Single shot, because armMinute() works out the wait afresh each time. A repeating 60 second
    // timer would keep whatever offset it started with and drift away from the start of the
    // minute.
    m_minute->setSingleShot(true);
    m_minute->setObjectName(QStringLiteral("admin.inspector.minute"));
    connect(m_minute, &QTimer::timeout, this, [this] {
        refresh();
        armMinute();
    });

    // The header, subscription, facts and synced members are plain QWidget pointers, but refresh()
    // and buildHeader() cast them back with static_cast, so they must keep being created as
    // InspectorCard.
    m_header = new InspectorCard(this);
    m_header->setObjectName(QStringLiteral("admin.inspector.header"));
    column->addWidget(m_header);
    m_subscription = new InspectorCard(this);
    m_subscription->setObjectName(QStringLiteral("admin.inspector.subscription"));
    column->addWidget(m_subscription);
    m_facts = new InspectorCard(this);
    m_facts->setObjectName(QStringLiteral("admin.inspector.facts"));
    column->addWidget(m_facts);
    auto* historyCard = new InspectorCard(this);
    m_history = new AdminCustomerHistory(m_users, m_user, AdminCustomerHistory::Form::compact, m_app.pro, historyCard);
    // The history fills its card from edge to edge in place of the usual card margins. This card
    // is not among those refresh() clears, so m_history stays valid for the inspector's whole
    // life.
    historyCard->column()->setContentsMargins(0, 0, 0, 0);
    historyCard->column()->addWidget(m_history);
    column->addWidget(historyCard);
    m_synced = new InspectorCard(this);
    m_synced->setObjectName(QStringLiteral("admin.inspector.synced"));
    // Decided once, as m_user is not changed after construction. The condition is the one that
    // offers the account buttons in buildHeader(), apart from administrators, who get no buttons
    // but do get this card.
    m_synced->setVisible(m_user.appID == builtInAppId() && !m_user.email.isEmpty());
    column->addWidget(m_synced);
    column->addStretch(1);

    connect(&m_users, &app::AdminUsersAccess::accountsChanged, this, &AdminUserInspector::refresh);
    // Comes last because it fills the cards created above. The first drawing shows whatever the
    // store already holds, or spinners; reading starts only in showEvent().
    refresh();
}

// Rebuilds the header card from the time and detail that refresh() took, so the badges agree with
// the cards drawn after it.
void AdminUserInspector::buildHeader(const QDateTime& now, const std::optional<AdminUserDetail>& detail)
{
    // Who it is, and what may be done.
    auto* header = static_cast<InspectorCard*>(m_header);
    header->clear();
    auto* identity = new QHBoxLayout;
    identity->setSpacing(T::spacing::l);
    auto* avatar = new UserAvatar(m_user.username, 48, m_user.isOnline, header);
    avatar->setObjectName(QStringLiteral("admin.inspector.avatar"));
    if (m_app.icon) avatar->showApp(*m_app.icon);
    identity->addWidget(avatar);
    auto* names = new QVBoxLayout;
    names->setSpacing(T::spacing::xxs);
    auto* handle = inspectorText(adminUserHandle(m_user), T::typeSize::headline, FontWeight::semibold, T::inkPrimary(), header);
    handle->setObjectName(QStringLiteral("admin.inspector.handle"));
    ui::setPlainToolTip(handle, adminUserHandle(m_user));
    names->addWidget(handle);
    if (!m_user.email.isEmpty()) {
        // A long address keeps its start and its domain; the tooltip and a copy give it whole.
        auto* email = new ui::ElidedLabel(m_user.email, T::typeSize::subheadline, FontWeight::regular, T::inkTertiary(),
                                          Qt::ElideMiddle, header);
        email->setObjectName(QStringLiteral("admin.inspector.email"));
        ui::setPlainToolTip(email, m_user.email);
        email->setTextInteractionFlags(Qt::TextSelectableByMouse);
        names->addWidget(email);
    }
    identity->addLayout(names, 1);
    header->column()->addLayout(identity);

    const AdminTier tier = adminUserTier(m_user, now);
    // Badges: the tier, a canceled paid plan, the platform and the country, wrapping as they need.
    auto* badges = new QWidget(header);
    badges->setObjectName(QStringLiteral("admin.inspector.badges"));
    // Constructing the layout with the widget as its parent installs it there, so badges->layout()
    // can be used from the next line on. The grids further down work the same way.
    new ui::EntryFlowLayout({6, 6, false}, badges);
    badges->layout()->addWidget(new ui::StatusPill(
        tier == AdminTier::admin ? QStringLiteral("Administrator") : adminTierTitle(tier, m_app.pro), adminTierColor(tier), badges));
    // The tier is checked as well as the flag, so an account marked canceled whose tier is no
    // longer premium, or is administrator, gets no such badge.
    if (m_user.canceled && tier == AdminTier::premium)
        badges->layout()->addWidget(new ui::StatusPill(QStringLiteral("Canceled"), consoleOrange(), badges));
    // The detail's platform wins when it has one, else the one in the account's row is used. A
    // dash stands for no platform and adds no badge.
    if (const QString platform = platformName(detail && detail->platform ? detail->platform : m_user.platform);
        platform != QStringLiteral("\u2014"))
        badges->layout()->addWidget(new CodeBadge(platform, badges));
    const auto flag = countryFlag(m_user.country);
    const auto country = countryName(m_user.country);
    // Both the flag and the name are needed; with only one of them the country is left out.
    if (flag && country)
        badges->layout()->addWidget(inspectorText(*flag + u' ' + *country, T::typeSize::subheadline, FontWeight::regular,
                                                  T::inkSecondary(), badges));
    header->column()->addWidget(badges);

    // What may be done: nothing to an administrator; the three actions to an account of the
    // product's own server; nothing to anybody else, told in words true of the app: the account of
    // an app that keeps accounts is changed on that app's own server, a customer without an account
    // has none to change, and an app without accounts has none at all.
    const auto nothingToChange = [&](const QString& why) {
        auto* text = inspectorText(why, T::typeSize::subheadline, FontWeight::regular, T::inkTertiary(), header, ui::TextLines::wrapped);
        text->setObjectName(QStringLiteral("admin.inspector.nothingToChange"));
        header->column()->addWidget(text);
    };
    // The order decides the outcome. Administrators come first, so one with an e-mail address in
    // the built-in app still gets no buttons. An app without accounts is tested before the empty
    // address, because its customers may lack one too and would otherwise get the note meant for
    // apps that do keep accounts.
    if (m_user.isAdmin) {
        nothingToChange(QStringLiteral("Administrator accounts can't be changed here."));
    } else if (m_user.appID == builtInAppId() && !m_user.email.isEmpty()) {
        using Kind = ui::PNCapsuleButtonStyle::Kind;
        auto* actions = new QWidget(header);
        actions->setObjectName(QStringLiteral("admin.inspector.actions"));
        // The column width grows with the text size: at a factor of 1.2 it is 156 instead of 130,
        // so larger text falls back to one column sooner rather than being squeezed.
        new ui::EvenGrid({130 * inspectorTextScale(), 8, 2, false}, actions);
        const auto add = [&](const QString& title, Kind kind, const char* name) {
            auto* b = new ui::PNCapsuleButton(title, {kind, false, true}, actions);
            b->setObjectName(QString::fromLatin1(name));
            actions->layout()->addWidget(b);
            return b;
        };
        auto* rename = add(QStringLiteral("Edit Username"), Kind::secondary, "admin.inspector.editUsername");
        auto* password = add(QStringLiteral("Set Password"), Kind::secondary, "admin.inspector.setPassword");
        auto* remove = add(QStringLiteral("Delete Account"), Kind::destructive, "admin.inspector.delete");
        header->column()->addWidget(actions);
        // The buttons change nothing themselves; each one passes the account on by signal. They
        // are new after every redraw, so they are connected here each time, and the old
        // connections go with the old buttons.
        connect(rename, &QAbstractButton::clicked, this, [this] { Q_EMIT editUsernameRequested(m_user); });
        connect(password, &QAbstractButton::clicked, this, [this] { Q_EMIT setPasswordRequested(m_user); });
        connect(remove, &QAbstractButton::clicked, this, [this] { Q_EMIT deleteRequested(m_user); });
    } else if (!m_app.hasUsers) {
        nothingToChange(QStringLiteral("This app has no accounts. Anonymous app activity and verified App Store purchases are shown here; "
                                       "there are no account settings to change."));
    } else if (m_user.email.isEmpty()) {
        nothingToChange(QStringLiteral("This customer has no account. Anonymous app activity and verified App Store purchases are shown "
                                       "here; there are no account settings to change."));
    } else {
        nothingToChange(QStringLiteral("This account is changed on its app's own server. Its app activity and verified App Store "
                                       "purchases are shown here."));
    }
}

void AdminUserInspector::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // hideEvent() stops the timer on every kind of hiding, so it is armed on every showing, also
    // when a minimised window comes back.
    armMinute();
    // Still set after a minimised window is restored, as endRead() was not called then, so the
    // store is not asked again. After a real hiding it is false and the read is asked for.
    if (m_asked) return;
    m_asked = true;
    (void)m_users.loadHistory(m_user, false);
}

void AdminUserInspector::consoleUpdated(const std::optional<QDateTime>& at)
{
    // A separate flag is needed because an empty time is a valid value to be told. Told nothing,
    // then 10:00, 10:00 and 10:05, the first call only stores, the second reads, the third returns
    // here and the fourth reads again. Any different time counts, not only a later one.
    if (m_updatedKnown && at == m_updated) return;
    const bool first = !m_updatedKnown;
    m_updatedKnown = true;
    m_updated = at;
    if (first) return;
    if (!isVisible()) {
        // Clearing the flag is all it takes to postpone the read: the next showEvent() finds it
        // false and asks.
        m_asked = false;
        return;
    }
    // Set so that endRead() treats this read as the inspector's own and can end it.
    m_asked = true;
    (void)m_users.loadHistory(m_user, false);
}

void AdminUserInspector::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Stopped also when the window is only minimised, as nobody sees the redraws then.
    m_minute->stop();
    // The window minimised keeps it; the page left or the account let go of ends its read, and
    // showing it again reads it (unless read in the last 30 seconds).
    if (!event->spontaneous()) endRead();
}

AdminUserInspector::~AdminUserInspector()
{
    // A reference can't tell that its object is gone, so the QPointer beside it is asked first;
    // m_users must not be touched once it is null.
    if (!m_usersAlive) return;
    disconnect(&m_users, nullptr, this, nullptr);  // nothing drawn again on the way out
    // Needed here because hideEvent() of this class is no longer reached once the base class
    // destructor runs. After an ordinary hiding this does nothing, since m_asked is already false.
    endRead();
}

void AdminUserInspector::endRead()
{
    if (!m_asked || !m_usersAlive) return;
    // Cleared even when nothing is cancelled, so the next showing asks again and a second call
    // returns at once.
    m_asked = false;
    // After handOverRead() the read goes on for the inspector that follows. Otherwise it is
    // cancelled only while the store still reports it as loading.
    if (m_endsRead && m_users.isLoadingDetail(m_key)) m_users.cancelHistory(m_user);
}

void AdminUserInspector::armMinute()
{
    // The next start of a minute by the inspector's clock.
    const qint64 into = m_now().toMSecsSinceEpoch() % 60000;
    // At 125,500 ms the remainder is 5,500, so the wait is 54,500 ms. Exactly on the minute it is
    // the full 60,000, never 0, which would fire again at once. Before 1970 the remainder is
    // negative: -1 becomes 59,999 and the wait 1 ms. Starting a running timer restarts it, so
    // calling this twice leaves one wait.
    m_minute->start(int(60000 - (into < 0 ? into + 60000 : into)));
}

// Only draws what the store has and never starts a read, so it can answer the store's own signal
// without setting off another load.
void AdminUserInspector::refresh()
{
    ++m_redraws;
    // The detail is looked up by account ID and only for the built-in app; for other apps it stays
    // empty, and the values of the account's row are used. The history is looked up by row key for
    // every app.
    const auto detail = m_user.appID == builtInAppId() ? m_users.detail(m_user.id) : std::nullopt;
    const auto history = m_users.history(m_key);
    // Taken once and handed to every section, so a plan that ends during the redraw can't be
    // active in the header and over in the facts.
    const QDateTime now = m_now();
    buildHeader(now, detail);

    // The subscription: its card once the history is in, else why not, else a spinner.
    auto* subscription = static_cast<InspectorCard*>(m_subscription);
    subscription->clear();
    // The cases run from known to unknown: a history with a subscription, a history without one,
    // no history although loading is over, and still loading. The last two differ only by
    // hasLoadedDetail(), without which a failed read would show a spinner for ever.
    if (history && history->subscription) {
        const AdminSubscriptionCard card = adminSubscriptionCard(*history->subscription, m_app.pro, now);
        subscription->column()->addWidget(
            subscriptionRow(card.symbol, subscriptionColor(card.tile), card.title, card.pill, card.status, subscription));
    } else if (history) {
        subscription->column()->addWidget(subscriptionRow(QStringLiteral("person"), T::inkSecondary(),
                                                          QStringLiteral("No subscription"), std::nullopt,
                                                          QStringLiteral("Free, nothing purchased yet"), subscription));
    } else if (m_users.hasLoadedDetail(m_key)) {
        subscription->column()->addWidget(inspectorText(QStringLiteral("Couldn't load the purchase history."), T::typeSize::subheadline,
                                               FontWeight::regular, T::inkTertiary(), subscription, ui::TextLines::wrapped));
    } else {
        subscription->column()->addWidget(inspectorSpinner("admin.inspector.subscriptionLoading", T::admin::subscriptionLoadingHeight, subscription));
    }

    // Facts for the kind of person, two columns at most.
    auto* facts = static_cast<InspectorCard*>(m_facts);
    facts->clear();
    auto* grid = new QWidget(facts);
    grid->setObjectName(QStringLiteral("admin.inspector.factGrid"));
    new ui::EvenGrid({130 * inspectorTextScale(), 12, 2, false}, grid);
    for (const AdminFactCell& cell : adminUserFactCells(m_user, detail, now))
        grid->layout()->addWidget(
            inspectorFactCell(cell.label, cell.value, grid, cell.positive ? T::positive() : T::inkPrimary(), cell.help));
    facts->column()->addWidget(grid);
    const QStringList support = adminSupportIdLines(m_user.supportIds);
    if (!support.isEmpty()) {
        auto* block = new QWidget(facts);
        block->setToolTip(QStringLiteral("The ID the customer sees in the app's settings"));
        auto* v = new QVBoxLayout(block);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(T::spacing::xxs);
        for (int i = 0; i < support.size(); ++i) {
            // The title and "and N more" in grey; the IDs themselves selectable, a long one shortened
            // in the middle (a copy still takes it whole).
            const bool id = i >= 1 && i <= std::min<qsizetype>(3, m_user.supportIds.size());
            if (!id) {
                v->addWidget(inspectorText(support[i], T::typeSize::footnote, FontWeight::regular, T::inkTertiary(), block));
                continue;
            }
            auto* line = new ui::ElidedLabel(support[i], T::typeSize::footnote, FontWeight::semibold, T::inkPrimary(),
                                             Qt::ElideMiddle, block);
            line->setObjectName(QStringLiteral("admin.inspector.supportId"));
            line->setMonospaced(true);
            line->setTextInteractionFlags(Qt::TextSelectableByMouse);
            v->addWidget(line);
        }
        facts->column()->addWidget(block);
    }

    // Account dates: folded until asked for, and kept as left for this account.
    auto* datesToggle = new InspectorDisclosure(QStringLiteral("Account dates"), T::typeSize::callout, T::inkSecondary(), facts);
    datesToggle->setObjectName(QStringLiteral("admin.inspector.datesToggle"));
    // Set before toggled is connected below, so restoring the fold does not run the handler;
    // dates->setVisible() applies the state instead.
    datesToggle->setChecked(m_datesOpen);
    facts->column()->addWidget(datesToggle);
    auto* dates = new QWidget(facts);
    dates->setObjectName(QStringLiteral("admin.inspector.dates"));
    auto* datesRow = new QHBoxLayout(dates);
    datesRow->setContentsMargins(0, T::spacing::m, 0, 0);
    datesRow->setSpacing(T::spacing::l);
    // Each date is taken from the detail if it has one, else from the account's row, so a date
    // already known shows before the detail arrives.
    const auto premiumUntil = detail && detail->premiumUntil ? detail->premiumUntil : m_user.premiumUntil;
    const auto trialEnds = detail && detail->trialEndsAt ? detail->trialEndsAt : m_user.trialEndsAt;
    datesRow->addWidget(inspectorFactCell((m_app.pro ? QStringLiteral("Pro") : QStringLiteral("Premium")) + QStringLiteral(" until"),
                                 m_user.isLifetime ? QStringLiteral("Lifetime access") : adminDateTimeText(premiumUntil, true),
                                 dates),
                        1, Qt::AlignTop);
    datesRow->addWidget(inspectorFactCell(QStringLiteral("Trial ends"), adminDateTimeText(trialEnds, false), dates), 1, Qt::AlignTop);
    dates->setVisible(m_datesOpen);
    facts->column()->addWidget(dates);
    // Capturing the raw pointer works because toggle and content are children of the same card and
    // are replaced together. The member keeps the fold for the next redraw, which builds both
    // anew.
    connect(datesToggle, &QAbstractButton::toggled, this, [this, dates](bool open) {
        m_datesOpen = open;
        dates->setVisible(open);
    });
    // Points at a new button after every redraw, so a caller of datesToggle() should fetch it
    // again rather than keep it. The same goes for the synced toggle.
    m_datesToggle = datesToggle;

    // Synced data: the counts of the stored document, once the detail has come; folded like the dates.
    auto* synced = static_cast<InspectorCard*>(m_synced);
    synced->clear();
    auto* syncedToggle = new InspectorDisclosure(QStringLiteral("Synced data"), T::typeSize::body, T::inkPrimary(), synced);
    syncedToggle->setObjectName(QStringLiteral("admin.inspector.syncedToggle"));
    syncedToggle->setChecked(m_syncedOpen);
    synced->column()->addWidget(syncedToggle);
    m_syncedToggle = syncedToggle;
    auto* body = new QWidget(synced);
    body->setObjectName(QStringLiteral("admin.inspector.syncedBody"));
    auto* lines = new QVBoxLayout(body);
    lines->setContentsMargins(0, T::spacing::ml, 0, 0);
    lines->setSpacing(T::spacing::s);
    // Hidden explicitly, so taking it into the card's layout does not bring it into view while it
    // is still empty.
    body->hide();
    synced->column()->addWidget(body);
    connect(syncedToggle, &QAbstractButton::toggled, this, [this, body](bool open) {
        m_syncedOpen = open;
        body->setVisible(open);
    });
    // The same distinction as for the subscription: no detail yet is a spinner, no detail after
    // loading is a failure. Accounts of other apps never have a detail, but their synced card
    // stays hidden.
    if (!detail && !m_users.hasLoadedDetail(m_key)) {
        lines->addWidget(inspectorSpinner("admin.inspector.syncedLoading", T::admin::syncedLoadingHeight, body));
    } else if (!detail) {
        lines->addWidget(inspectorText(QStringLiteral("Couldn't load this account's data."), T::typeSize::subheadline, FontWeight::regular,
                              T::inkTertiary(), body));
    } else if (const QList<AdminCountRow> rows = adminCountRows(detail->counts.value_or(QMap<QString, qint64>()));
               std::all_of(rows.begin(), rows.end(), [](const AdminCountRow& r) { return r.count == 0; })) {
        // Also reached when there are no rows at all, as all_of is true for an empty list, and
        // missing counts are read as an empty map. A single count other than zero leads to the
        // grid below, where `rows` is still in scope.
        lines->addWidget(inspectorText(QStringLiteral("This account has not synced any data."), T::typeSize::subheadline,
                              FontWeight::regular, T::inkTertiary(), body));
    } else {
        // One row a kind, zeros greyed, as many columns as fit.
        auto* countGrid = new QWidget(body);
        countGrid->setObjectName(QStringLiteral("admin.inspector.countGrid"));
        // INT_MAX lifts the limit of two columns that the fact and button grids have.
        new ui::EvenGrid({130, 0, INT_MAX, false}, countGrid);
        for (const AdminCountRow& r : rows) {
            const bool none = r.count < 1;
            auto* line = new QWidget(countGrid);
            line->setObjectName(QStringLiteral("admin.inspector.countRow"));
            auto* h = new QHBoxLayout(line);
            h->setContentsMargins(0, T::admin::inspectorCountPadding, T::spacing::l, T::admin::inspectorCountPadding);
            h->addWidget(inspectorText(r.label, T::typeSize::callout, FontWeight::regular, none ? T::inkTertiary() : T::inkSecondary(), line));
            h->addStretch(1);
            h->addSpacing(T::spacing::s);
            // Written with the default locale's digit grouping: 12345 reads 12,345 in American
            // English.
            h->addWidget(inspectorText(QLocale().toString(r.count), T::typeSize::callout, FontWeight::semibold,
                              none ? T::inkTertiary() : T::inkPrimary(), line));
            countGrid->layout()->addWidget(line);
        }
        lines->addWidget(countGrid);
    }
    // Shown once filled, so that its lines show with it.
    body->setVisible(m_syncedOpen);
}

// The texts come grouped by kind of label, not in their order on screen.
QStringList AdminUserInspector::shownTexts() const
{
    QStringList out;
    for (const auto* label : findChildren<ui::ThemedLabel*>())
        if (label->isVisibleTo(this) && !label->text().isEmpty()) out << label->text();
    for (const auto* label : findChildren<ui::KitLabel*>())
        if (label->isVisibleTo(this) && !label->text().isEmpty()) out << label->text();
    for (const auto* pill : findChildren<ui::StatusPill*>()) out << pill->text();
    return out;
}

}  // namespace pennrook::features::admin

#include "moc_AdminUserInspector.cpp"
