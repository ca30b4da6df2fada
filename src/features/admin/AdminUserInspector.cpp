#include "features/admin/AdminUserInspector.h"

#include "features/admin/AdminButtons.h"
#include "features/admin/AdminCard.h"
#include "features/admin/AdminCustomerHistory.h"
#include "features/admin/AdminMarks.h"
#include "interface/AdminUsersAccess.h"
#include "model/admin/AdminDates.h"
#include "model/admin/AdminDisplay.h"
#include "model/admin/AdminUserFacts.h"
#include "ui/Typography.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"

#include "ui/Symbols.h"
#include "ui/controls/KitButton.h"
#include "ui/KitPainter.h"

#include <QtCore/QTimer>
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
void clearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        if (QLayout* inner = item->layout()) clearLayout(inner);
        delete item;
    }
}

// A card of the inspector, its content in one column.
class InspectorCard final : public AdminCard {
public:
    explicit InspectorCard(QWidget* parent = nullptr) : AdminCard(parent)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 14, 16, 14);
        column->setSpacing(10);
    }
    QVBoxLayout* column() const { return static_cast<QVBoxLayout*>(layout()); }
    void clear() { clearLayout(layout()); }
};

ui::ThemedLabel* text(const QString& value, double size, FontWeight weight, const ui::AdaptiveColor& color, QWidget* parent,
                      ui::TextLines lines = ui::TextLines::single)
{
    return new ui::ThemedLabel(value, size, weight, color, lines, parent);
}

const ui::AdaptiveColor& tierColor(AdminTier tier)
{
    switch (tier) {
    case AdminTier::free: return T::inkSecondary();
    case AdminTier::trial: return T::info();
    case AdminTier::premium: return T::positive();
    case AdminTier::lifetime: return T::chartPalette()[6];
    case AdminTier::admin: return T::negative();
    }
    return T::inkSecondary();
}

// The subscription's state in words.
QString subscriptionText(const std::optional<AdminUserHistory::Subscription>& s)
{
    if (!s) return QStringLiteral("No subscription");
    if (s->tier == QLatin1String("lifetime")) return QStringLiteral("Lifetime access");
    const QString until = adminDateTimeText(s->until, false);
    if (s->isExpired.value_or(false)) return QStringLiteral("Expired ") + until;
    if (s->tier == QLatin1String("trial")) return QStringLiteral("Trial ends ") + until;
    if (s->canceled.value_or(false)) return QStringLiteral("Canceled, ends ") + until;
    if (s->willRenew.value_or(false)) return QStringLiteral("Renews ") + until;
    if (s->tier == QLatin1String("free")) return QStringLiteral("Free, nothing purchased yet");
    return s->until ? QStringLiteral("Expires ") + until : QStringLiteral("Never expires");
}


// A group's header that folds its content in or out: a chevron and the title.
class Disclosure final : public ui::KitButton {
public:
    Disclosure(const QString& title, double size, const ui::AdaptiveColor& color, QWidget* parent)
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
        return {int(std::ceil(ui::paint::textWidth(font, m_title))) + 22, std::max(22, QFontMetrics(font).height() + 4)};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    double shapeRadius() const override { return 6; }
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override
    {
        const QRectF r(rect());
        const QColor color = ctx.color(m_color);
        const QRectF chevron(r.left(), r.center().y() - 7, 14, 14);
        ui::paintSymbol(painter, chevron, isChecked() ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"), 10,
                        FontWeight::semibold, color);
        ui::paint::drawTextLine(painter, r.adjusted(20, 0, 0, 0), m_title, ui::kitFont(m_size, FontWeight::semibold), color,
                                Qt::AlignLeft | Qt::AlignVCenter);
    }

private:
    QString m_title;
    double m_size;
    ui::AdaptiveColor m_color;
};

// A fact: its label over its value, the value wrapping as it needs.
QWidget* factCell(const QString& label, const QString& value, QWidget* parent, const ui::AdaptiveColor& color = T::inkPrimary())
{
    auto* cell = new QWidget(parent);
    auto* v = new QVBoxLayout(cell);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    v->addWidget(text(label, T::typeSize::footnote, FontWeight::regular, T::inkTertiary(), cell));
    v->addWidget(text(value, T::typeSize::callout, FontWeight::medium, color, cell, ui::TextLines::wrapped));
    v->addStretch(1);
    return cell;
}

}  // namespace

AdminUserInspector::AdminUserInspector(app::AdminUsersAccess& users, AdminUser user, AdminInspectedApp app, Clock now,
                                       QWidget* parent)
    : QWidget(parent), m_users(users), m_user(std::move(user)), m_key(adminUserRowKey(m_user)), m_app(std::move(app)),
      m_now(now ? std::move(now) : Clock([] { return QDateTime::currentDateTimeUtc(); })), m_minute(new QTimer(this))
{
    setObjectName(QStringLiteral("admin.userInspector"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    m_minute->setSingleShot(true);
    m_minute->setObjectName(QStringLiteral("admin.inspector.minute"));
    connect(m_minute, &QTimer::timeout, this, [this] {
        refresh();
        armMinute();
    });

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
    historyCard->column()->setContentsMargins(0, 0, 0, 0);
    historyCard->column()->addWidget(m_history);
    column->addWidget(historyCard);
    m_synced = new InspectorCard(this);
    m_synced->setObjectName(QStringLiteral("admin.inspector.synced"));
    m_synced->setVisible(m_user.appID == builtInAppId() && !m_user.email.isEmpty());
    column->addWidget(m_synced);
    column->addStretch(1);

    connect(&m_users, &app::AdminUsersAccess::accountsChanged, this, &AdminUserInspector::refresh);
    refresh();
}

void AdminUserInspector::buildHeader(const QDateTime& now)
{
    // Who it is, and what may be done.
    auto* header = static_cast<InspectorCard*>(m_header);
    header->clear();
    auto* identity = new QHBoxLayout;
    identity->setSpacing(12);
    auto* avatar = new UserAvatar(m_user.username, 48, m_user.isOnline, header);
    avatar->setObjectName(QStringLiteral("admin.inspector.avatar"));
    if (m_app.icon) avatar->showApp(*m_app.icon);
    identity->addWidget(avatar);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    auto* handle = text(adminUserHandle(m_user), T::typeSize::headline, FontWeight::semibold, T::inkPrimary(), header);
    handle->setObjectName(QStringLiteral("admin.inspector.handle"));
    names->addWidget(handle);
    if (!m_user.email.isEmpty()) {
        auto* email = text(m_user.email, T::typeSize::subheadline, FontWeight::regular, T::inkTertiary(), header);
        email->setTextInteractionFlags(Qt::TextSelectableByMouse);
        names->addWidget(email);
    }
    identity->addLayout(names, 1);
    header->column()->addLayout(identity);

    const AdminTier tier = adminUserTier(m_user, now);
    auto* badges = new QHBoxLayout;
    badges->setSpacing(6);
    badges->addWidget(new ui::StatusPill(tier == AdminTier::admin ? QStringLiteral("Administrator") : adminTierTitle(tier, m_app.pro),
                                         tierColor(tier), header));
    if (m_user.isOnline) badges->addWidget(new ui::StatusPill(QStringLiteral("Online now"), consoleOnline(), header));
    if (m_user.canceled && tier == AdminTier::premium)
        badges->addWidget(new ui::StatusPill(QStringLiteral("Canceled"), consoleAmber(), header));
    badges->addStretch(1);
    header->column()->addLayout(badges);

    if (m_user.isAdmin && m_user.appID == builtInAppId()) {
        header->column()->addWidget(text(QStringLiteral("Administrator accounts can't be changed here."), T::typeSize::subheadline,
                                         FontWeight::regular, T::inkTertiary(), header, ui::TextLines::wrapped));
    } else if (m_users.canChange(m_user)) {
        auto* actions = new QHBoxLayout;
        actions->setSpacing(8);
        auto* rename = new AdminChipButton(QStringLiteral("Edit Username"), QStringLiteral("pencil"), header);
        rename->setObjectName(QStringLiteral("admin.inspector.editUsername"));
        auto* password = new AdminChipButton(QStringLiteral("Set Password"), QStringLiteral("key"), header);
        password->setObjectName(QStringLiteral("admin.inspector.setPassword"));
        auto* remove = new AdminChipButton(QStringLiteral("Delete Account"), QStringLiteral("trash"), header);
        remove->setObjectName(QStringLiteral("admin.inspector.delete"));
        actions->addWidget(rename);
        actions->addWidget(password);
        actions->addStretch(1);
        header->column()->addLayout(actions);
        auto* destructive = new QHBoxLayout;
        destructive->addWidget(remove);
        destructive->addStretch(1);
        header->column()->addLayout(destructive);
        connect(rename, &QAbstractButton::clicked, this, [this] { Q_EMIT editUsernameRequested(m_user); });
        connect(password, &QAbstractButton::clicked, this, [this] { Q_EMIT setPasswordRequested(m_user); });
        connect(remove, &QAbstractButton::clicked, this, [this] { Q_EMIT deleteRequested(m_user); });
    } else if (!m_app.hasUsers) {
        header->column()->addWidget(
            text(QStringLiteral("This app has no accounts. Anonymous app activity and verified App Store purchases are shown here; "
                                "there are no account settings to change."),
                 T::typeSize::subheadline, FontWeight::regular, T::inkTertiary(), header, ui::TextLines::wrapped));
    }
}

void AdminUserInspector::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    armMinute();
    if (m_asked) return;
    m_asked = true;
    (void)m_users.loadHistory(m_user, false);
}

void AdminUserInspector::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_minute->stop();
}

void AdminUserInspector::armMinute()
{
    // The next start of a minute by the inspector's clock.
    const qint64 into = m_now().toMSecsSinceEpoch() % 60000;
    m_minute->start(int(60000 - (into < 0 ? into + 60000 : into)));
}

void AdminUserInspector::refresh()
{
    ++m_redraws;
    const auto detail = m_user.appID == builtInAppId() ? m_users.detail(m_user.id) : std::nullopt;
    const auto history = m_users.history(m_key);
    const QDateTime now = m_now();
    buildHeader(now);

    auto* subscription = static_cast<InspectorCard*>(m_subscription);
    subscription->clear();
    const auto sub = history ? history->subscription : std::nullopt;
    QString product = sub && sub->productName ? *sub->productName : QStringLiteral("No subscription");
    if (m_app.pro) product.replace(QStringLiteral("Premium"), QStringLiteral("Pro"));
    subscription->column()->addWidget(text(product, T::typeSize::body, FontWeight::semibold, T::inkPrimary(), subscription));
    if (sub) subscription->column()->addWidget(text(subscriptionText(sub), T::typeSize::subheadline, FontWeight::regular, T::inkTertiary(), subscription));

    // Facts: two columns of label over value.
    auto* facts = static_cast<InspectorCard*>(m_facts);
    facts->clear();
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    QList<std::pair<QString, QString>> cells{
        {QStringLiteral("Joined"), adminDateTimeText(m_user.createdAt, false)},
        {QStringLiteral("Last seen"), adminLastSeenText(m_user, now)},
        {QStringLiteral("Platform"), platformName(detail && detail->platform ? detail->platform : m_user.platform)},
        {QStringLiteral("App version"), [&] {
             const auto version = detail && detail->appVersion ? detail->appVersion : m_user.appVersion;
             const auto build = detail && detail->appBuild ? detail->appBuild : m_user.appBuild;
             if (!version && !build) return QStringLiteral("Not available");
             QString shown = version.value_or(QStringLiteral("\u2014"));
             if (build) shown += QStringLiteral(" (") + *build + u')';
             return shown;
         }()},
        {QStringLiteral("Country"), countryName(m_user.country).value_or(QStringLiteral("Not available"))},
        {QStringLiteral("Customer number"), QStringLiteral("#") + QString::number(m_user.id)},
    };
    for (int i = 0; i < cells.size(); ++i) grid->addWidget(factCell(cells[i].first, cells[i].second, facts), i / 2, i % 2);
    facts->column()->addLayout(grid);
    const QStringList support = adminSupportIdLines(m_user.supportIds);
    if (!support.isEmpty()) {
        auto* block = new QWidget(facts);
        block->setToolTip(QStringLiteral("The ID the customer sees in the app's settings"));
        auto* v = new QVBoxLayout(block);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(2);
        for (int i = 0; i < support.size(); ++i)
            v->addWidget(text(support[i], i == 0 ? T::typeSize::footnote : T::typeSize::callout, FontWeight::regular,
                              i == 0 ? T::inkTertiary() : T::inkPrimary(), block));
        facts->column()->addWidget(block);
    }

    // Account dates: folded until asked for, and kept as left for this account.
    auto* datesToggle = new Disclosure(QStringLiteral("Account dates"), T::typeSize::callout, T::inkSecondary(), facts);
    datesToggle->setObjectName(QStringLiteral("admin.inspector.datesToggle"));
    datesToggle->setChecked(m_datesOpen);
    facts->column()->addWidget(datesToggle);
    auto* dates = new QWidget(facts);
    dates->setObjectName(QStringLiteral("admin.inspector.dates"));
    auto* datesRow = new QHBoxLayout(dates);
    datesRow->setContentsMargins(0, 8, 0, 0);
    datesRow->setSpacing(12);
    const auto premiumUntil = detail && detail->premiumUntil ? detail->premiumUntil : m_user.premiumUntil;
    const auto trialEnds = detail && detail->trialEndsAt ? detail->trialEndsAt : m_user.trialEndsAt;
    datesRow->addWidget(factCell((m_app.pro ? QStringLiteral("Pro") : QStringLiteral("Premium")) + QStringLiteral(" until"),
                                 m_user.isLifetime ? QStringLiteral("Lifetime access") : adminDateTimeText(premiumUntil, true),
                                 dates),
                        1, Qt::AlignTop);
    datesRow->addWidget(factCell(QStringLiteral("Trial ends"), adminDateTimeText(trialEnds, false), dates), 1, Qt::AlignTop);
    dates->setVisible(m_datesOpen);
    facts->column()->addWidget(dates);
    connect(datesToggle, &QAbstractButton::toggled, this, [this, dates](bool open) {
        m_datesOpen = open;
        dates->setVisible(open);
    });
    m_datesToggle = datesToggle;

    // Synced data: the counts of the stored document, once the detail has come; folded like the dates.
    auto* synced = static_cast<InspectorCard*>(m_synced);
    synced->clear();
    auto* syncedToggle = new Disclosure(QStringLiteral("Synced data"), T::typeSize::body, T::inkPrimary(), synced);
    syncedToggle->setObjectName(QStringLiteral("admin.inspector.syncedToggle"));
    syncedToggle->setChecked(m_syncedOpen);
    synced->column()->addWidget(syncedToggle);
    m_syncedToggle = syncedToggle;
    auto* body = new QWidget(synced);
    body->setObjectName(QStringLiteral("admin.inspector.syncedBody"));
    auto* lines = new QVBoxLayout(body);
    lines->setContentsMargins(0, 10, 0, 0);
    lines->setSpacing(6);
    body->hide();
    synced->column()->addWidget(body);
    connect(syncedToggle, &QAbstractButton::toggled, this, [this, body](bool open) {
        m_syncedOpen = open;
        body->setVisible(open);
    });
    if (!detail) {
        const bool loaded = m_users.hasLoadedDetail(m_key) && !m_users.isLoadingDetail(m_key);
        lines->addWidget(text(loaded ? QStringLiteral("Couldn't load this account's data.") : QStringLiteral("Loading\u2026"),
                              T::typeSize::subheadline, FontWeight::regular, T::inkTertiary(), body));
    } else if (const QList<AdminCountRow> rows = adminCountRows(detail->counts.value_or(QMap<QString, qint64>()));
               rows.isEmpty()) {
        lines->addWidget(text(QStringLiteral("This account has not synced any data."), T::typeSize::subheadline,
                              FontWeight::regular, T::inkTertiary(), body));
    } else {
        for (const AdminCountRow& r : rows) {
            auto* line = new QHBoxLayout;
            line->addWidget(text(r.label, T::typeSize::callout, FontWeight::regular, T::inkSecondary(), body));
            line->addStretch(1);
            line->addWidget(text(QLocale(QLocale::English).toString(r.count), T::typeSize::callout, FontWeight::semibold,
                                 T::inkPrimary(), body));
            lines->addLayout(line);
        }
    }
    if (detail && detail->dataUpdatedAt)
        lines->addWidget(text(QStringLiteral("Data updated ") + adminDateTimeText(detail->dataUpdatedAt, true),
                              T::typeSize::footnote, FontWeight::regular, T::inkTertiary(), body));
    // Shown once filled, so that its lines show with it.
    body->setVisible(m_syncedOpen);
}

QStringList AdminUserInspector::shownTexts() const
{
    QStringList out;
    for (const auto* label : findChildren<ui::ThemedLabel*>())
        if (label->isVisibleTo(this) && !label->text().isEmpty()) out << label->text();
    for (const auto* pill : findChildren<ui::StatusPill*>()) out << pill->text();
    return out;
}

}  // namespace pennrook::features::admin
