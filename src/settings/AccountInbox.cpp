#include "settings/AccountInbox.h"

#include "interface/CurrentChoices.h"
#include "interface/AccountActions.h"
#include "interface/DocumentView.h"
#include "interface/SessionState.h"
#include "ui/PlainText.h"
#include "currency/MoneyText.h"
#include "locale/Localize.h"
#include "model/bills/BillBrand.h"
#include "model/categories/CategoryStyle.h"
#include "model/document/AppData.h"
#include "settings/AccountComponents.h"
#include "settings/SettingsKit.h"
#include "settings/SettingsLinkButton.h"
#include "ui/Accent.h"
#include "ui/KitPainter.h"
#include "ui/Theme.h"
#include "ui/controls/Tiles.h"
#include "ui/page/BillBrandIcon.h"
#include "ui/tokens/Settings.h"

#include <QtGui/QAction>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::settings {

namespace T = ui::DesignTokens;
using ui::FontWeight;

namespace {

// The unread mark: a 7 pt disc in the accent colour.
class InboxUnreadDot : public QWidget {
public:
    explicit InboxUnreadDot(QWidget* parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("inboxUnreadDot"));
        setFixedSize(T::settings::unreadDotSide, T::settings::unreadDotSide);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ui::PaintContext::current(this).color(ui::AccentStore::shared().color()));
        painter.drawEllipse(QRectF(rect()));
    }
};

ui::AdaptiveColor inboxAdaptive(const model::categories::AdaptiveHex& hex) { return ui::adaptiveHexColor(hex.light, hex.dark); }

struct DueBadgeStyle {
    QString symbol;
    ui::AdaptiveColor color;
};

DueBadgeStyle dueBadgeStyle(const QString& category)
{
    namespace C = model::calendar::UpcomingCategory;
    const auto& palette = T::chartPalette();
    if (category == C::mortgage)
        return {QStringLiteral("building.columns.fill"), inboxAdaptive(model::categories::categoryColor(QStringLiteral("mortgage_payment"), app::currentCategoryLooks()))};
    if (category == C::installment)
        return {QStringLiteral("clock.arrow.circlepath"),
                inboxAdaptive(model::categories::categoryColor(QStringLiteral("installment_payment"), app::currentCategoryLooks()))};
    if (category == C::statementClosing) return {QStringLiteral("doc.text.fill"), palette.at(6)};
    if (category == C::pointsExpiry) return {QStringLiteral("star.fill"), palette.at(3)};
    return {QStringLiteral("creditcard.fill"), palette.at(0)};
}

}  // namespace

AccountInbox::AccountInbox(app::AreaContext& app, QWidget* parent)
    : QWidget(parent), m_app(app), m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("accountInbox"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(T::spacing::block);
    rebuild();
}

QString AccountInbox::dueLabelText(qint64 daysLeft)
{
    if (daysLeft < 0) return locale::localize(u"notifications.overdue", {{u"days", qint64(-daysLeft)}});
    if (daysLeft == 0) return locale::localize(u"notifications.today");
    if (daysLeft == 1) return locale::localize(u"bills.dueTomorrow");
    return locale::localize(u"notifications.daysLeft", {{u"days", qint64(daysLeft)}});
}

const ui::AdaptiveColor& AccountInbox::dueLabelColor(qint64 daysLeft)
{
    if (daysLeft < 1) return T::negative();
    if (daysLeft == 1) return T::warning();
    return T::inkSecondary();
}

void AccountInbox::setNow(std::optional<QDateTime> now)
{
    m_now = std::move(now);
    rebuild();
}

void AccountInbox::setDueItems(QList<model::calendar::UpcomingItem> items)
{
    if (items == m_due) return;
    m_due = std::move(items);
    rebuild();
}

void AccountInbox::toggleShowsAllDue()
{
    m_showsAllDue = !m_showsAllDue;
    rebuild();
}

void AccountInbox::loadInbox() { load(QPointer<AccountInbox>(this)); }

QCoro::Task<> AccountInbox::load(QPointer<AccountInbox> self)
{
    const app::SessionState& session = self->m_app.session();
    app::HouseholdActions& household = self->m_app.household();
    if (session.isDemo() || !session.signedInAccount()) {
        self->m_inbox.clear();
        self->m_inboxError.reset();
        self->finishCall();
        co_return;
    }
    auto fetched = co_await household.loadNotifications();
    if (!self) co_return;
    if (!fetched) {
        self->m_inboxError = locale::localize(u"notifications.couldntLoad");
        self->finishCall();
        co_return;
    }
    self->m_inbox = *fetched;
    self->m_inboxError.reset();
    QList<qint64> unread;
    for (const auto& notification : self->m_inbox)
        if (!notification.read) unread.append(notification.id);
    if (unread.isEmpty()) {
        self->finishCall();
        co_return;
    }
    for (const qint64 id : unread) self->m_unreadOnOpen.insert(id);
    self->rebuild();
    // Only what was fetched: a notification that arrived meanwhile has not been seen yet.
    auto marked = co_await household.markNotificationsRead(unread);
    if (!self) co_return;
    if (!marked) self->m_inboxError = locale::localize(u"notifications.couldntLoad");
    self->finishCall();
}

void AccountInbox::deleteNotification(const app::AccountNotification& notification)
{
    remove(QPointer<AccountInbox>(this), notification);
}

QCoro::Task<> AccountInbox::remove(QPointer<AccountInbox> self, app::AccountNotification notification)
{
    auto deleted = co_await self->m_app.household().deleteNotification(notification.id);
    if (!self) co_return;
    if (deleted) {
        self->m_inbox.removeIf([&](const app::AccountNotification& n) { return n.id == notification.id; });
        self->m_inboxError.reset();
    } else {
        self->m_inboxError = locale::localize(u"notifications.couldntLoad");
    }
    self->finishCall();
}

void AccountInbox::finishCall()
{
    ++m_callsFinished;
    rebuild();
    Q_EMIT callFinished();
}

void AccountInbox::rebuild()
{
    while (QLayoutItem* item = m_column->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Out of the tree at once (a click may still be running in it), gone later.
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }

    if (!m_inbox.isEmpty() || m_inboxError) {
        auto* block = new SettingsBlock(locale::localize(u"notifications.accountGroup"));
        block->setObjectName(QStringLiteral("inboxBlock"));
        for (const auto& notification : m_inbox) block->addRow(inboxRow(notification));
        if (m_inboxError) {
            auto* line = new QWidget;
            line->setObjectName(QStringLiteral("inboxErrorLine"));
            auto* row = new QHBoxLayout(line);
            row->setContentsMargins(T::spacing::s, 0, T::spacing::s, 0);
            row->setSpacing(T::spacing::ml);
            row->addWidget(new AccountErrorText(*m_inboxError), 0, Qt::AlignVCenter);
            auto* retry = new SettingsLinkButton(locale::localize(u"common.retry"));
            retry->setObjectName(QStringLiteral("inboxRetry"));
            connect(retry, &QAbstractButton::clicked, this, &AccountInbox::loadInbox);
            row->addWidget(retry, 0, Qt::AlignVCenter);
            row->addStretch(1);
            block->setFooter(line);
        }
        m_column->addWidget(block);
    }

    if (!m_due.isEmpty()) {
        auto* block = new SettingsBlock(locale::localize(u"onboarding.previewDueSoon"));
        block->setObjectName(QStringLiteral("dueSoonBlock"));
        const bool all = m_showsAllDue || m_due.size() <= kFoldedDueRows;
        const qsizetype shown = all ? m_due.size() : kFoldedDueRows;
        for (qsizetype i = 0; i < shown; ++i) block->addRow(dueRow(m_due[i]));
        if (m_due.size() > kFoldedDueRows) {
            auto* fold = new SettingsLinkButton({});
            fold->setObjectName(QStringLiteral("dueFoldToggle"));
            if (m_showsAllDue)
                fold->setTitle(locale::localize(u"mac.accountShowFewer"), QStringLiteral("chevron.up"));
            else
                fold->setTitle(locale::localize(u"mac.accountShowAll", {{u"count", qint64(m_due.size())}}),
                               QStringLiteral("chevron.forward"));
            connect(fold, &QAbstractButton::clicked, this, &AccountInbox::toggleShowsAllDue);
            block->setFooter(fold);
        }
        m_column->addWidget(block);
    }

    if (m_inbox.isEmpty() && !m_inboxError && m_due.isEmpty()) {
        auto* block = new SettingsBlock;
        auto* tile = new ui::IconTile(QStringLiteral("checkmark.circle.fill"), T::positive(), T::settings::rowTileSide,
                                      T::settings::rowTileRadius);
        auto* row = new SettingsRow({.title = locale::localize(u"notifications.allCaughtUp"), .leading = tile});
        row->setObjectName(QStringLiteral("allCaughtUpRow"));
        block->addRow(row);
        m_column->addWidget(block);
    }
}

QWidget* AccountInbox::inboxRow(const app::AccountNotification& notification)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("inboxRow"));
    row->setProperty("notificationId", notification.id);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(T::spacing::xl, T::spacing::l, T::spacing::xl, T::spacing::l);
    line->setSpacing(T::spacing::l);
    line->addWidget(new ui::IconTile(QStringLiteral("megaphone.fill"), ui::AccentStore::shared().color(),
                                    T::settings::rowTileSide, T::settings::rowTileRadius),
                    0,
                    Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(T::settings::textSpacing);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(T::spacing::s);
    titleLine->addWidget(new ui::ThemedLabel(locale::localize(u"notifications.brand"), T::typeSize::body,
                                             FontWeight::semibold, T::inkPrimary()));
    if (m_unreadOnOpen.contains(notification.id)) titleLine->addWidget(new InboxUnreadDot, 0, Qt::AlignVCenter);
    titleLine->addStretch(1);
    titleLine->addSpacing(T::spacing::m);
    const QString when = m_now ? relativeAccountDate(notification.createdAt, *m_now)
                               : relativeAccountDate(notification.createdAt);
    titleLine->addWidget(new ui::ThemedLabel(when, T::typeSize::footnote, FontWeight::regular, T::inkSecondary()));
    texts->addLayout(titleLine);
    // The server's text, shown as it stands.
    auto* message = new ui::ThemedLabel(notification.data.message.value_or(QString()), 13, FontWeight::regular,
                                        T::inkSecondary(), ui::TextLines::wrapped);
    message->setObjectName(QStringLiteral("inboxMessage"));
    texts->addWidget(message);
    line->addLayout(texts, 1);

    row->setContextMenuPolicy(Qt::CustomContextMenu);
    const app::AccountNotification copy = notification;
    connect(row, &QWidget::customContextMenuRequested, this, [this, row, copy](const QPoint& at) {
        auto* menu = new QMenu(row);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        QAction* remove = menu->addAction(ui::withoutMnemonics(locale::localize(u"notifications.delete")));
        connect(remove, &QAction::triggered, this, [this, copy] { deleteNotification(copy); });
        menu->popup(row->mapToGlobal(at));
    });
    return row;
}

QWidget* AccountInbox::dueBadge(const model::calendar::UpcomingItem& item)
{
    const auto& state = m_app.document() ? m_app.document()->state() : std::nullopt;
    if (item.category == model::calendar::UpcomingCategory::bill && state) {
        for (const auto& bill : state->bills) {
            if (bill.id != item.id) continue;
            // The bill's brand where its name names one (and the user did not switch matching off),
            // as the bills page shows it; else its category.
            if (!model::bills::BillBrand::isMatchingOff(bill.id))
                if (const model::bills::BillBrand* brand = model::bills::BillBrand::match(bill.name))
                    return new features::BillBrandIcon(*brand, 32);
            return new ui::IconTile(model::categories::categoryIcon(model::categories::CategoryKind::expense, bill.category, app::currentCategoryLooks()),
                                    inboxAdaptive(model::categories::categoryColor(bill.category, app::currentCategoryLooks())), 32, T::iconTile::rowRadius);
        }
    }
    const DueBadgeStyle style = dueBadgeStyle(item.category);
    return new ui::IconTile(style.symbol, style.color, 32, T::iconTile::rowRadius);
}

QWidget* AccountInbox::dueRow(const model::calendar::UpcomingItem& item)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("dueRow"));
    row->setMinimumHeight(T::settings::rowMinHeight);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(T::spacing::xl, T::settings::rowVerticalPadding, T::spacing::xl, T::settings::rowVerticalPadding);
    line->setSpacing(T::spacing::l);
    line->addWidget(dueBadge(item), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(T::spacing::xxs);
    texts->addWidget(new ui::ThemedLabel(item.name, T::typeSize::body, FontWeight::regular, T::inkPrimary(),
                                         ui::TextLines::single));
    texts->addWidget(new ui::ThemedLabel(currency::formatMoney(item.amount) + QStringLiteral(" \u00B7 ") + item.dueLabel,
                                         T::typeSize::footnote, FontWeight::regular, T::inkSecondary(),
                                         ui::TextLines::single));
    line->addLayout(texts, 1);
    line->addSpacing(T::spacing::m);
    auto* pill = new ui::StatusPill(dueLabelText(item.daysLeft), dueLabelColor(item.daysLeft));
    pill->setObjectName(QStringLiteral("duePill"));
    line->addWidget(pill, 0, Qt::AlignVCenter);
    return row;
}

}  // namespace pennrook::settings

#include "moc_AccountInbox.cpp"
