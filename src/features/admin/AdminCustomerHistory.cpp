#include "features/admin/AdminCustomerHistory.h"

#include "features/admin/AdminButtons.h"
#include "features/admin/AdminMarks.h"
#include "interface/AdminUsersAccess.h"
#include "model/admin/AdminDates.h"
#include "model/admin/AdminDisplayCurrency.h"
#include "model/admin/AdminUserFacts.h"
#include "platform/OwnerOnlyFiles.h"
#include "platform/PoolWork.h"
#include "ui/KitPainter.h"
#include "ui/Typography.h"
#include "ui/controls/MenuChoice.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/entry/EntrySheet.h"

#include <QtGui/QPainter>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QListView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::admin {

namespace T = ui::DesignTokens;
using namespace model::admin;
using ui::FontWeight;

namespace {

QColor kindColor(AdminHistoryColor color, const ui::PaintContext& ctx)
{
    switch (color) {
    case AdminHistoryColor::orange: return QColor(0xFF, 0x95, 0x00);
    case AdminHistoryColor::purple: return ctx.color(T::chartPalette()[6]);
    case AdminHistoryColor::pink: return ctx.color(consolePink());
    case AdminHistoryColor::green: return ctx.color(consoleGreen());
    case AdminHistoryColor::accent: return ctx.accentFill();
    case AdminHistoryColor::tertiary: break;
    }
    return ctx.color(T::inkTertiary());
}

QString amountText(const AdminHistoryEvent& e)
{
    if (!e.amount) return {};
    return AdminCurrencyDisplay{}.formatOriginal(e.amount, e.currency).value_or(AdminCurrencyDisplay{}.format(e.amount, true));
}

// The sizes of a row in each form.
struct RowMetrics {
    int height;
    double marker;      // the kind's disc
    double gap;         // from the disc to the texts
    double titleSize;
};
RowMetrics rowMetrics(AdminCustomerHistory::Form form)
{
    if (form == AdminCustomerHistory::Form::compact) return {48, 22, 10, T::typeSize::callout};
    return {56, 28, 14, T::typeSize::body};
}

// "Premium" reads "Pro" for such an app, and its "Pro Lifetime" is plain "Lifetime".
QString proWords(QString text)
{
    text.replace(QStringLiteral("Premium"), QStringLiteral("Pro"));
    text.replace(QStringLiteral("Pro Lifetime"), QStringLiteral("Lifetime"));
    return text;
}

class EventDelegate final : public QStyledItemDelegate {
public:
    EventDelegate(const AdminHistoryEventModel& model, RowMetrics metrics, QObject* parent)
        : QStyledItemDelegate(parent), m_model(model), m_metrics(metrics)
    {
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return {option.rect.width(), m_metrics.height};
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.row() >= m_model.events().size()) return;
        const AdminHistoryEvent& e = m_model.events()[index.row()];
        const ui::PaintContext ctx = ui::PaintContext::current(option.widget);
        const AdminHistoryKind kind = adminHistoryKind(e.type);
        const QColor color = kindColor(kind.color, ctx);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRectF r(option.rect);
        // The timeline: a line down from each marker to the next one.
        const double m = m_metrics.marker;
        const QRectF marker(r.left(), r.top() + 4, m, m);
        if (index.row() + 1 < m_model.events().size()) {
            p->setPen(QPen(ctx.color(T::divider()), 1.5));
            p->drawLine(QPointF(marker.center().x(), marker.bottom() + 2), QPointF(marker.center().x(), r.bottom()));
        }
        p->setPen(Qt::NoPen);
        p->setBrush(ui::withOpacity(color, 0.16));
        p->drawEllipse(marker);
        p->setBrush(color);
        p->drawEllipse(QRectF(marker.center().x() - 4, marker.center().y() - 4, 8, 8));
        const double left = marker.right() + m_metrics.gap;
        const AdminHistoryTitle title = adminHistoryEventTitle(e.label, e.product);
        const QString amount = amountText(e);
        const QFont amountFont = ui::kitFont(T::typeSize::footnote, FontWeight::semibold);
        const double amountWidth = amount.isEmpty() ? 0 : ui::paint::textWidth(amountFont, amount) + 8;
        const QRectF line(left, r.top() + 4, std::max(0.0, r.right() - left - amountWidth), 20);
        ui::paint::drawTextLine(*p, line, title.before + title.bold + title.after, ui::kitFont(m_metrics.titleSize, FontWeight::medium),
                                ctx.color(T::inkPrimary()), Qt::AlignLeft | Qt::AlignVCenter);
        if (!amount.isEmpty())
            ui::paint::drawTextLine(*p, QRectF(r.right() - amountWidth, line.top(), amountWidth, 20), amount, amountFont,
                                    ctx.color(T::inkSecondary()), Qt::AlignRight | Qt::AlignVCenter);
        const QString subtitle = adminDateTimeText(e.at, true) + (e.source.isEmpty() ? QString() : QStringLiteral(" \u00b7 ") + e.source);
        ui::paint::drawTextLine(*p, line.translated(0, m_metrics.height / 2.0 - 5).adjusted(0, 0, amountWidth, 0), subtitle,
                                ui::kitFont(T::typeSize::footnote), ctx.color(T::inkTertiary()), Qt::AlignLeft | Qt::AlignVCenter);
        p->restore();
    }

private:
    const AdminHistoryEventModel& m_model;
    RowMetrics m_metrics;
};

QPushButton* linkButton(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setFont(ui::kitFont(T::typeSize::callout, FontWeight::semibold));
    return b;
}

QThreadPool& exportPool()
{
    static platform::AppLifetimePool pool(1, platform::AppLifetimePool::AtExit::finishAll);
    return pool.get();
}

}  // namespace

void AdminHistoryEventModel::setEvents(QList<AdminHistoryEvent> events)
{
    beginResetModel();
    m_events = std::move(events);
    endResetModel();
}

int AdminHistoryEventModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_events.size()); }

QVariant AdminHistoryEventModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_events.size()) return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return m_events[index.row()].label;
    return {};
}

AdminCustomerHistory::AdminCustomerHistory(app::AdminUsersAccess& users, AdminUser user, Form form, bool proApp,
                                           QWidget* parent)
    : QWidget(parent), m_users(users), m_user(std::move(user)), m_key(adminUserRowKey(m_user)), m_form(form), m_pro(proApp)
{
    setObjectName(QStringLiteral("admin.customerHistory"));
    const bool compact = form == Form::compact;
    auto* column = new QVBoxLayout(this);
    const int padding = compact ? 14 : 16;
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* title = new ui::ThemedLabel(QStringLiteral("Customer history"), compact ? T::typeSize::body : T::typeSize::headline,
                                      FontWeight::semibold, T::inkPrimary(), ui::TextLines::single, this);
    title->setObjectName(QStringLiteral("admin.history.title"));
    titles->addWidget(title);
    m_count = new ui::ThemedLabel({}, T::typeSize::subheadline, FontWeight::regular, T::inkTertiary(), ui::TextLines::single, this);
    m_count->setObjectName(QStringLiteral("admin.history.count"));
    titles->addWidget(m_count);
    header->addLayout(titles, 1);
    m_filterHolder = new QWidget(this);
    auto* filterRow = new QHBoxLayout(m_filterHolder);
    filterRow->setContentsMargins(0, 0, 0, 0);
    header->addWidget(m_filterHolder);
    column->addLayout(header);

    auto* failureRow = new QHBoxLayout;
    m_failure = new ui::ThemedLabel({}, T::typeSize::callout, FontWeight::regular, consoleRed(), ui::TextLines::wrapped, this);
    m_failure->setObjectName(QStringLiteral("admin.history.failure"));
    failureRow->addWidget(m_failure, 1);
    m_retry = linkButton(QStringLiteral("Try Again"), "admin.history.retry", this);
    failureRow->addWidget(m_retry, 0, Qt::AlignTop);
    column->addLayout(failureRow);
    connect(m_retry, &QPushButton::clicked, this, [this] { (void)m_users.loadHistory(m_user, true); });

    m_state = new ui::ThemedLabel({}, T::typeSize::callout, FontWeight::regular, T::inkTertiary(), ui::TextLines::wrapped, this);
    m_state->setObjectName(QStringLiteral("admin.history.state"));
    column->addWidget(m_state);

    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("admin.history.events"));
    m_list->setModel(&m_model);
    m_list->setItemDelegate(new EventDelegate(m_model, rowMetrics(form), m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setUniformItemSizes(true);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    m_list->setToolTip(QStringLiteral("View event details"));
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (index.row() < m_model.events().size()) openEvent(m_model.events()[index.row()])->present();
    });
    column->addWidget(m_list);

    m_more = linkButton({}, "admin.history.showAll", this);
    connect(m_more, &QPushButton::clicked, this, [this] { setShowAll(!m_showAll); });
    column->addWidget(m_more, 0, Qt::AlignLeft);

    m_export = new AdminChipButton(QStringLiteral("Export history"), QStringLiteral("square.and.arrow.down"), this);
    m_export->setObjectName(QStringLiteral("admin.history.export"));
    connect(m_export, &QAbstractButton::clicked, this, &AdminCustomerHistory::chooseExportFile);
    column->addWidget(m_export, 0, Qt::AlignLeft);
    m_exportError = new ui::ThemedLabel({}, T::typeSize::callout, FontWeight::regular, consoleRed(), ui::TextLines::wrapped, this);
    m_exportError->setObjectName(QStringLiteral("admin.history.exportError"));
    m_exportError->hide();
    column->addWidget(m_exportError);

    connect(&m_users, &app::AdminUsersAccess::accountsChanged, this, &AdminCustomerHistory::refresh);
    refresh();
}

QList<AdminHistoryEvent> AdminCustomerHistory::filteredEvents() const
{
    const auto history = m_users.history(m_key);
    if (!history) return {};
    QList<AdminHistoryEvent> events = adminFilteredHistoryEvents(history->events, m_category);
    if (m_pro)
        for (AdminHistoryEvent& e : events) {
            e.label = proWords(e.label);
            if (e.product) e.product = proWords(*e.product);
        }
    return events;
}

QList<AdminHistoryEvent> AdminCustomerHistory::shownEvents() const { return m_model.events(); }

void AdminCustomerHistory::setCategory(AdminHistoryCategory category)
{
    if (m_category == category) return;
    m_category = category;
    m_showAll = false;  // a new filter starts folded
    refresh();
}

void AdminCustomerHistory::setShowAll(bool showAll)
{
    m_showAll = showAll;
    refresh();
}

QString AdminCustomerHistory::stateText() const { return m_state->isVisible() ? m_state->text() : QString(); }

QString AdminCustomerHistory::exportError() const { return m_exportError->isVisible() ? m_exportError->text() : QString(); }

void AdminCustomerHistory::refresh()
{
    const auto history = m_users.history(m_key);
    const QList<AdminHistoryEvent> events = filteredEvents();
    m_count->setText(QString::number(events.size()) + (events.size() == 1 ? QStringLiteral(" event") : QStringLiteral(" events")));

    // The filter menu, titled with the chosen category.
    delete m_filter;
    m_filter = new AdminChipButton(rawText(m_category), QStringLiteral("line.3.horizontal.decrease"), m_filterHolder);
    m_filter->setObjectName(QStringLiteral("history-filter"));
    m_filterHolder->layout()->addWidget(m_filter);
    connect(m_filter, &QAbstractButton::clicked, this, [this] {
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (const AdminHistoryCategory c : kAdminHistoryCategories)
            ui::addMenuChoice(menu, rawText(c), c == m_category, [this, c] { setCategory(c); });
        menu->popup(m_filter->mapToGlobal(QPoint(0, m_filter->height())));
    });

    const auto failure = m_users.historyFailure(m_key);
    const bool loading = m_users.isLoadingDetail(m_key);
    m_failure->setText(failure.value_or(QString()));
    m_failure->setVisible(failure.has_value());
    QString state;
    bool retryWithState = false;
    if (!history && !m_users.hasLoadedDetail(m_key)) state = QStringLiteral("Loading history\u2026");
    else if (!history) {
        state = QStringLiteral("Couldn't load the purchase history.");
        retryWithState = !failure;
    } else if (events.isEmpty())
        state = m_category == AdminHistoryCategory::all ? QStringLiteral("No purchases or plan changes yet.")
                                                        : QStringLiteral("No events match this filter.");
    m_retry->setVisible(failure.has_value() || retryWithState);
    m_retry->setEnabled(!loading);
    m_state->setText(state);
    m_state->setVisible(!state.isEmpty());

    const bool limited = events.size() > limit();
    const QList<AdminHistoryEvent> shown = (m_showAll || !limited) ? events : events.mid(0, limit());
    m_model.setEvents(state.isEmpty() ? shown : QList<AdminHistoryEvent>());
    m_list->setVisible(state.isEmpty());
    m_list->setFixedHeight(int(m_model.events().size()) * rowMetrics(m_form).height);
    m_more->setVisible(limited && state.isEmpty());
    m_more->setText(m_showAll ? QStringLiteral("Show fewer") : QStringLiteral("Show all %1 events").arg(events.size()));
    m_export->setVisible(history.has_value());
    m_export->setEnabled(!events.isEmpty());
}

ui::DetailSheet* AdminCustomerHistory::openEvent(const AdminHistoryEvent& event)
{
    const AdminHistoryTitle title = adminHistoryEventTitle(event.label, event.product);
    auto* sheet = new ui::DetailSheet(QStringLiteral("History event"), title.before + title.bold + title.after, window(), 440, 600);
    sheet->setObjectName(QStringLiteral("admin.historyEventSheet"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    const auto row = [&](const QString& label, const QString& value) {
        auto* line = new QWidget(sheet);
        auto* h = new QHBoxLayout(line);
        h->setContentsMargins(6, 4, 6, 4);
        h->addWidget(new ui::ThemedLabel(label, T::typeSize::callout, FontWeight::regular, T::inkTertiary(), ui::TextLines::single, line));
        h->addStretch(1);
        auto* v = new ui::ThemedLabel(value.isEmpty() ? QStringLiteral("\u2014") : value, T::typeSize::callout, FontWeight::medium,
                                      T::inkPrimary(), ui::TextLines::single, line);
        v->setTextInteractionFlags(Qt::TextSelectableByMouse);
        h->addWidget(v);
        sheet->addContent(line);
    };
    const AdminHistoryKind kind = adminHistoryKind(event.type);
    row(QStringLiteral("Type"), kind.category ? rawText(*kind.category) : event.type);
    row(QStringLiteral("Date"), adminDateTimeText(event.at, true));
    row(QStringLiteral("Amount"), amountText(event));
    row(QStringLiteral("Product"), event.product.value_or(QString()));
    row(QStringLiteral("Source"), event.source);
    row(QStringLiteral("Event ID"), event.id);
    return sheet;
}

void AdminCustomerHistory::chooseExportFile()
{
    auto* dialog = new QFileDialog(window(), QStringLiteral("Export customer history"));
    dialog->setObjectName(QStringLiteral("admin.history.exportDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilter(QStringLiteral("CSV (*.csv)"));
    dialog->setDefaultSuffix(QStringLiteral("csv"));
    dialog->selectFile(QStringLiteral("customer-history-") + QString::number(m_user.id) + QStringLiteral(".csv"));
    QPointer<AdminCustomerHistory> self(this);
    connect(dialog, &QFileDialog::fileSelected, this, [self](const QString& path) {
        if (self) (void)runExport(self, path);
    });
    dialog->open();
}

QCoro::Task<> AdminCustomerHistory::runExport(QPointer<AdminCustomerHistory> self, QString path)
{
    (void)co_await self->exportTo(std::move(path));
}

QCoro::Task<bool> AdminCustomerHistory::exportTo(QString path)
{
    QPointer<AdminCustomerHistory> self(this);
    const QByteArray bytes = adminHistoryCsv(filteredEvents()).toUtf8();
    auto write = [path, bytes] { return platform::writeOwnerOnlyFile(path, bytes); };
    const std::expected<void, QString> written = co_await platform::runInPool(exportPool(), std::move(write));
    if (!self) co_return false;
    if (!written) {
        m_exportError->setText(QStringLiteral("Couldn't save the history. ") + written.error());
        m_exportError->show();
        co_return false;
    }
    m_exportError->hide();
    co_return true;
}

}  // namespace pennrook::features::admin
