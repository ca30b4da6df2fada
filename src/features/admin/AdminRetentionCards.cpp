#include "features/admin/AdminRetentionCards.h"

#include "features/admin/kit/AdminKitButtons.h"
#include "features/admin/kit/AdminKitGrowth.h"
#include "features/admin/kit/AdminKitMarks.h"
#include "features/admin/kit/AdminKitMetrics.h"
#include "model/admin/AdminAccounts.h"
#include "ui/Accent.h"
#include "ui/KitPainter.h"
#include "ui/PlainText.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/controls/ColorDot.h"
#include "ui/controls/KitButton.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/layout/KitLayouts.h"
#include "ui/tokens/Admin.h"

#include <QtGui/QEnterEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <functional>

namespace pennrook::features::admin {

namespace T = ui::DesignTokens;
using namespace model::admin;
using ui::FontWeight;

namespace {

constexpr double kBarHeight = T::admin::retentionBarHeight;
constexpr double kSegmentGap = T::admin::retentionSegmentGap;
constexpr double kDimmedSegment = T::admin::retentionDimmedSegmentOpacity;
constexpr double kDimmedEntry = T::admin::retentionDimmedEntryOpacity;
const QString kDot = QStringLiteral(" \u00B7 ");

ui::AdaptiveColor faded(const ui::AdaptiveColor& c, double opacity)
{
    return {ui::withOpacity(c.light, opacity), ui::withOpacity(c.dark, opacity)};
}

const ui::AdaptiveColor& barTrack()
{
    return T::chipFill();
}

ui::ThemedLabel* text(const QString& t, double size, FontWeight weight, const ui::AdaptiveColor& color, bool wrapped = false)
{
    return adminText(t, size, weight, color, wrapped ? 0 : 1);
}

QWidget* box(QLayout* layout)
{
    auto* w = new QWidget;
    w->setLayout(layout);
    return w;
}

// A bar of `fraction` in `color`, 8 high, stretching over the width it gets.
ui::LineBar* bar(double fraction, const ui::AdaptiveColor& color)
{
    auto* b = new ui::LineBar(std::clamp(fraction, 0.0, 1.0), color, 8);
    b->setMinimumWidth(T::admin::retentionBarMinWidth);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return b;
}

QHBoxLayout* hbox(int spacing, QMargins margins = {})
{
    auto* row = new QHBoxLayout;
    row->setSpacing(spacing);
    row->setContentsMargins(margins);
    return row;
}

QVBoxLayout* vbox(int spacing, QMargins margins = {})
{
    auto* column = new QVBoxLayout;
    column->setSpacing(spacing);
    column->setContentsMargins(margins);
    return column;
}

AdminChartDetailLink* detailLink(QWidget* content, const QString& title, const QString& subtitle, AdminDetailFields fields,
                           std::optional<QString> note = {})
{
    return new AdminChartDetailLink(content, title, subtitle, std::move(fields), std::move(note));
}

// ---- where the users are now -------------------------------------------------------------------

// A transparent button over one segment: its tooltip, accessible name, hover and click; the bar
// paints the segments under it.
class SegmentButton : public ui::KitButton {
public:
    SegmentButton(std::function<void(bool)> hover, QWidget* parent) : KitButton(parent), m_hover(std::move(hover))
    {
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintButton(QPainter&, const ui::PaintContext&) override {}
    double shapeRadius() const override { return 0; }
    void enterEvent(QEnterEvent* e) override
    {
        KitButton::enterEvent(e);
        m_hover(true);
    }
    void leaveEvent(QEvent* e) override
    {
        KitButton::leaveEvent(e);
        m_hover(false);
    }

private:
    std::function<void(bool)> m_hover;
};

}  // namespace

// The segmented bar: the segments with users side by side in a rounded strip.
class ActivityBar : public QWidget {
public:
    explicit ActivityBar(AdminRetentionActivityChart* chart) : QWidget(chart), m_chart(chart)
    {
        setFixedHeight(int(kBarHeight));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    void rebuild()
    {
        qDeleteAll(m_buttons);
        m_buttons.clear();
        const QLocale locale;
        for (const auto& b : m_chart->buckets()) {
            const QString label = b.label;
            auto* button = new SegmentButton([this, label](bool inside) { m_chart->setHover(label, inside); }, this);
            button->setObjectName(QStringLiteral("retention.activitySegment.") + label);
            button->setLabel(label + QStringLiteral(": ") + locale.toString(b.count) + QStringLiteral(" users"));
            ui::setPlainToolTip(button, label + QStringLiteral(": ") + locale.toString(b.count) + kDot + adminShareOfTotal(b.count, m_chart->users()));
            connect(button, &QAbstractButton::clicked, this, [this, label] { m_chart->togglePin(label); });
            m_buttons.append(button);
        }
        place();
    }
    void refresh()
    {
        for (int i = 0; i < m_buttons.size(); ++i)
            m_buttons[i]->setAccessibleDescription(m_chart->pinned() == m_chart->buckets()[i].label ? QStringLiteral("Selected") : QString());
        update();
    }
    QList<std::pair<int, QRectF>> rects() const
    {
        QList<qint64> counts;
        for (const auto& b : m_chart->buckets()) counts.append(b.count);
        auto placed = AdminRetentionActivityChart::segmentRects(counts, m_chart->users(), width(), height());
        if (layoutDirection() == Qt::RightToLeft)
            for (auto& [i, r] : placed) r.moveRight(width() - r.left());
        return placed;
    }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto ctx = ui::PaintContext::current(this);
        painter.setClipPath(ui::paint::continuousRect(QRectF(rect()), T::radius::m));
        const QString focus = m_chart->focused();
        for (const auto& [i, r] : rects()) {
            const auto& b = m_chart->buckets()[i];
            painter.setOpacity(focus.isEmpty() || focus == b.label ? 1.0 : kDimmedSegment);
            painter.fillRect(r, ctx.color(b.color));
        }
    }

private:
    void place()
    {
        for (auto* b : m_buttons) b->hide();
        for (const auto& [i, r] : rects()) {
            m_buttons[i]->setGeometry(r.toAlignedRect());
            m_buttons[i]->show();
        }
    }
    AdminRetentionActivityChart* m_chart;
    QList<SegmentButton*> m_buttons;
};

namespace {

// One bucket of the legend: its dot (a check while pinned), count and share, and its name.
class LegendEntry : public ui::KitButton {
public:
    LegendEntry(AdminRetentionActivityChart* chart, int bucket, QWidget* parent) : KitButton(parent), m_chart(chart), m_bucket(bucket)
    {
        setAttribute(Qt::WA_Hover);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(this, &QAbstractButton::clicked, this, [this] { m_chart->togglePin(m_chart->buckets()[m_bucket].label); });
    }
    QSize sizeHint() const override
    {
        const QFontMetricsF figure(figureFont()), name(nameFont());
        return QSize(T::admin::retentionLegendWidth, int(std::ceil(figure.height() + 1 + name.height())));
    }
    QSize minimumSizeHint() const override { return {T::admin::retentionLegendLeastWidth, sizeHint().height()}; }
    QString figureText() const
    {
        const auto& b = m_chart->buckets()[m_bucket];
        return QLocale().toString(b.count) + kDot + adminShareOfTotal(b.count, m_chart->users());
    }

protected:
    void enterEvent(QEnterEvent* e) override
    {
        KitButton::enterEvent(e);
        m_chart->setHover(m_chart->buckets()[m_bucket].label, true);
    }
    void leaveEvent(QEvent* e) override
    {
        KitButton::leaveEvent(e);
        m_chart->setHover(m_chart->buckets()[m_bucket].label, false);
    }
    double shapeRadius() const override { return T::admin::legendEntryRadius; }
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override
    {
        const auto& b = m_chart->buckets()[m_bucket];
        const QString focus = m_chart->focused();
        painter.setOpacity(focus.isEmpty() || focus == b.label ? 1.0 : kDimmedEntry);
        const bool rtl = ctx.rightToLeft();
        const double dot = 13;
        const QRectF symbol(rtl ? width() - dot : 0, 4, dot, dot);
        ui::paintSymbol(painter, symbol, m_chart->pinned() == b.label ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle.fill"), 11,
                        FontWeight::regular, ctx.color(b.color));
        const QFontMetricsF figure(figureFont());
        const double x = dot + 8;
        const QRectF texts = rtl ? QRectF(0, 0, width() - x, height()) : QRectF(x, 0, width() - x, height());
        const Qt::Alignment align = Qt::AlignLeading | Qt::AlignTop;
        ui::paint::drawTextLine(painter, QRectF(texts.left(), 0, texts.width(), figure.height()), figureText(), figureFont(),
                                ctx.color(T::inkPrimary()), align);
        ui::paint::drawTextLine(painter, QRectF(texts.left(), figure.height() + 1, texts.width(), height() - figure.height() - 1),
                                b.label, nameFont(), ctx.color(T::inkTertiary()), align);
    }

private:
    static QFont figureFont() { return ui::kitFont(T::typeSize::subtitle, FontWeight::semibold); }
    static QFont nameFont() { return ui::kitFont(T::typeSize::footnote, FontWeight::regular); }
    AdminRetentionActivityChart* m_chart;
    int m_bucket;
};

}  // namespace

AdminRetentionActivityChart::AdminRetentionActivityChart(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("retention.activity"));
    auto* outer = vbox(0);
    setLayout(outer);
    m_card = new GrowthCard({}, this);
    outer->addWidget(m_card);
    m_card->setCaption(QStringLiteral("By the last time they opened Pennrook"));
    m_card->body()->setSpacing(T::spacing::block);
    m_bar = new ActivityBar(this);
    m_card->body()->addWidget(m_bar);
    auto* legend = new QWidget(m_card);
    auto* grid = new ui::EvenGrid({190, 12, std::numeric_limits<int>::max(), false}, legend);
    for (int i = 0; i < 4; ++i) {
        auto* entry = new LegendEntry(this, i, legend);
        m_legend.append(entry);
        grid->addWidget(entry);
    }
    m_card->body()->addWidget(legend);
    auto* readout = hbox(T::spacing::m);
    m_readout = text({}, T::typeSize::subheadline, FontWeight::regular, T::inkTertiary());
    m_readout->setObjectName(QStringLiteral("retention-activity-detail"));
    m_readout->setMinimumHeight(T::admin::readoutMinHeight);
    readout->addWidget(m_readout, 1);
    m_clear = new AdminChipButton(QStringLiteral("Clear"));
    m_clear->setObjectName(QStringLiteral("retention.activityClear"));
    connect(m_clear, &QAbstractButton::clicked, this, &AdminRetentionActivityChart::clearFocus);
    readout->addWidget(m_clear);
    m_card->body()->addLayout(readout);
    setFigures(0, {});
}

void AdminRetentionActivityChart::setFigures(qint64 users, const AdminRetention::Activity& activity)
{
    const QLocale locale;
    m_users = users;
    if (m_activity != activity) {
        m_hovered.clear();
        m_pinned.clear();
    }
    m_activity = activity;
    m_buckets = {
        {QStringLiteral("Active this week"), activity.week, consoleGreen()},
        {QStringLiteral("Active this month, not this week"), activity.month, faded(consoleGreen(), 0.45)},
        {QStringLiteral("Quiet for 30+ days"), activity.quiet, faded(T::inkTertiary(), 0.45)},
        {QStringLiteral("No visit recorded"), activity.never, barTrack()},
    };
    m_card->setTitle(QStringLiteral("Where your ") + locale.toString(users) + QStringLiteral(" users are now"));
    for (int i = 0; i < m_legend.size(); ++i) {
        m_legend[i]->setObjectName(QStringLiteral("retention.activityLegend.") + m_buckets[i].label);
        static_cast<ui::KitButton*>(m_legend[i])->setLabel(m_buckets[i].label);
    }
    m_bar->rebuild();
    refreshFocus();
}

void AdminRetentionActivityChart::togglePin(const QString& label)
{
    m_pinned = m_pinned == label ? QString() : label;
    m_hovered.clear();
    refreshFocus();
}

void AdminRetentionActivityChart::setHover(const QString& label, bool inside)
{
    const QString hovered = inside ? label : QString();
    if (hovered == m_hovered) return;
    m_hovered = hovered;
    refreshFocus();
}

void AdminRetentionActivityChart::clearFocus()
{
    m_pinned.clear();
    m_hovered.clear();
    refreshFocus();
}

QWidget* AdminRetentionActivityChart::bar() const { return m_bar; }

QString AdminRetentionActivityChart::readoutText() const
{
    const QString focus = focused();
    for (const auto& b : m_buckets)
        if (b.label == focus) {
            const QLocale locale;
            return b.label + kDot + locale.toString(b.count) + QStringLiteral(" of ") + locale.toString(m_users) + QStringLiteral(" users")
                   + kDot + adminShareOfTotal(b.count, m_users);
        }
    return QStringLiteral("Hover to inspect \u00B7 click a segment or label to pin");
}

QList<std::pair<int, QRectF>> AdminRetentionActivityChart::segmentRects(const QList<qint64>& counts, qint64 users, double width,
                                                                       double height)
{
    QList<int> kept;
    for (int i = 0; i < counts.size(); ++i)
        if (counts[i] > 0) kept.append(i);
    const double free = std::max(0.0, width - kSegmentGap * std::max<qsizetype>(0, kept.size() - 1));
    const double scale = double(std::max<qint64>(users, 1));
    QList<std::pair<int, QRectF>> rects;
    double x = 0;
    for (int i : kept) {
        const double w = free * double(counts[i]) / scale;
        rects.append({i, QRectF(x, 0, w, height)});
        x += w + kSegmentGap;
    }
    return rects;
}

void AdminRetentionActivityChart::refreshFocus()
{
    m_readout->setText(readoutText());
    m_clear->setVisible(!m_pinned.isEmpty());
    for (int i = 0; i < m_legend.size(); ++i) {
        m_legend[i]->setAccessibleDescription(m_pinned == m_buckets[i].label ? QStringLiteral("Selected") : QString());
        m_legend[i]->update();
    }
    m_bar->refresh();
    Q_EMIT focusChanged();
}

// ---- layouts and rows --------------------------------------------------------------------------


namespace {

// A bar with its count-and-share (or `label`) in a column 76 wide beside it.
QWidget* shareBarCell(qint64 total, qint64 part, const ui::AdaptiveColor& color, const std::optional<QString>& label,
                      const QString& name)
{
    auto* row = hbox(T::spacing::m, {0, T::admin::retentionRowPadding, 0, T::admin::retentionRowPadding});
    row->addWidget(bar(total >= 1 ? double(part) / double(total) : 0, color), 1, Qt::AlignVCenter);
    auto* figure = text(label.value_or(adminCountAndShare(part, total)), T::typeSize::footnote, FontWeight::regular, T::inkSecondary());
    figure->setObjectName(name);
    figure->setFixedWidth(T::admin::retentionFigureWidth);
    row->addWidget(figure, 0, Qt::AlignVCenter);
    return box(row);
}

// A headline over its bar, then the caption if any, `padding` above and below, in the middle of
// the height the row gets.
QWidget* barRow(QHBoxLayout* headline, ui::LineBar* rowBar, int padding, const QString& caption = {})
{
    auto* content = vbox(T::spacing::s, {0, padding, 0, padding});
    content->addStretch(1);
    content->addLayout(headline);
    content->addWidget(rowBar);
    if (!caption.isEmpty()) content->addWidget(text(caption, T::typeSize::footnote, FontWeight::regular, T::inkTertiary()));
    content->addStretch(1);
    return box(content);
}

// A row that takes its share of a card made taller than its rows, its content in the middle.
void growing(QWidget* row, QVBoxLayout* into)
{
    row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    into->addWidget(row, 1);
}

ui::ThemedLabel* padded(ui::ThemedLabel* label, int vertical)
{
    label->setContentsMargins(0, vertical, 0, vertical);
    return label;
}

}  // namespace

QWidget* retentionCohortTable(const AdminRetention& r, const QDateTime& now, QWidget* parent)
{
    const QLocale locale;
    auto* table = new QWidget(parent);
    table->setObjectName(QStringLiteral("retention.cohortTable"));
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(T::spacing::block);
    grid->setVerticalSpacing(0);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(3, 1);
    constexpr int kColumns = 5;
    const QStringList heads = {QStringLiteral("Joined"), QStringLiteral("Users"), QStringLiteral("Came back another day"),
                               QStringLiteral("Active this week"), QStringLiteral("Paying")};
    for (int c = 0; c < kColumns; ++c) {
        auto* head = text(heads[c], T::typeSize::footnote, FontWeight::semibold, T::inkTertiary());
        head->setContentsMargins(0, 0, 0, T::spacing::s);
        grid->addWidget(head, 0, c, (c == 1 || c == 4) ? Qt::AlignTrailing : Qt::AlignLeading);
    }
    int row = 1;
    for (qsizetype i = r.cohorts.size() - 1; i >= 0; --i) {
        const auto& c = r.cohorts[i];
        const bool tooNew = adminCohortIsTooNew(c.weekStart, now);
        const QString week = adminCohortWeekLabel(c.weekStart);
        const QString subtitle = week + QStringLiteral(" \u00B7 UTC");
        AdminDetailFields fields;
        for (const auto& f : adminCohortFields(c)) fields.append({f.label, f.value});
        grid->addWidget(new ui::PNDivider(0, 0), row++, 0, 1, kColumns);

        auto* joined = padded(text(week, T::typeSize::callout, FontWeight::semibold, T::inkPrimary()), T::admin::retentionRowPadding);
        joined->setObjectName(QStringLiteral("retention.cohort.") + c.weekStart);
        grid->addWidget(detailLink(joined, QStringLiteral("Sign-up week"), subtitle, fields,
                             tooNew ? QStringLiteral("This cohort is too new to judge. The figures are its activity so far.")
                                    : QStringLiteral("Activity is based on the last recorded visit.")),
                        row, 0);
        grid->addWidget(padded(text(locale.toString(c.users), T::typeSize::callout, FontWeight::regular, T::inkPrimary()), T::admin::retentionRowPadding), row, 1,
                        Qt::AlignTrailing);
        grid->addWidget(detailLink(shareBarCell(c.users, c.cameBack, consoleAmber(), std::nullopt, QStringLiteral("retention.cohortBack.") + c.weekStart),
                             QStringLiteral("Came back another day"), subtitle, fields),
                        row, 2);
        grid->addWidget(detailLink(shareBarCell(c.users, c.activeWeek, tooNew ? faded(T::inkTertiary(), 0.45) : consoleGreen(),
                                          tooNew ? std::optional(QStringLiteral("New")) : std::nullopt,
                                          QStringLiteral("retention.cohortActive.") + c.weekStart),
                             QStringLiteral("Active this week"), subtitle, fields,
                             tooNew ? std::optional(QStringLiteral("This cohort is too new to judge. The actual count is shown above.")) : std::nullopt),
                        row, 3);
        grid->addWidget(padded(text(adminCountAndShare(c.paying, c.users), T::typeSize::footnote, FontWeight::regular, T::inkSecondary()), T::admin::retentionRowPadding), row,
                        4, Qt::AlignTrailing);
        ++row;
    }
    grid->addWidget(new ui::PNDivider(0, 0), row++, 0, 1, kColumns);
    const QStringList totals = {QStringLiteral("All"), locale.toString(r.users), adminCountAndShare(r.funnel.cameBack, r.users),
                                adminCountAndShare(r.activity.week, r.users), locale.toString(adminCohortsPaying(r))};
    for (int c = 0; c < kColumns; ++c) {
        auto* cell = padded(text(totals[c], T::typeSize::callout, FontWeight::bold, T::inkPrimary()), T::spacing::m);
        cell->setObjectName(QStringLiteral("retention.cohortAll.%1").arg(c));
        grid->addWidget(cell, row, c, (c == 1 || c == 4) ? Qt::AlignTrailing : Qt::AlignLeading);
    }
    return table;
}

void addRetentionReturnRows(const AdminRetention& r, QVBoxLayout* into, QWidget* parent)
{
    const QLocale locale;
    const QList<AdminReturnRow> rows = adminReturnRows(r);
    for (qsizetype i = 0; i < rows.size() && i < r.cameBack.size(); ++i) {
        const auto& row = rows[i];
        const auto& back = r.cameBack[i];
        if (i > 0) into->addWidget(new ui::PNDivider(0, 0, parent));
        auto* headline = hbox(T::spacing::m);
        headline->addWidget(text(row.label, T::typeSize::body, FontWeight::medium, T::inkPrimary()), 0, Qt::AlignBaseline);
        headline->addStretch(1);
        auto* rate = text(row.rate, T::admin::metricValueSize, FontWeight::bold, consoleAmber());
        rate->setObjectName(QStringLiteral("retention.returnRate.%1").arg(back.days));
        headline->addWidget(rate, 0, Qt::AlignBaseline);
        auto* l = detailLink(barRow(headline, bar(row.fraction, consoleAmber()), 4, row.caption), row.detailTitle, {},
                       {{QStringLiteral("Came back"), locale.toString(back.count)},
                        {QStringLiteral("Eligible users"), locale.toString(back.eligible)},
                        {QStringLiteral("Return rate"), row.rate}},
                       row.detailNote);
        l->setObjectName(QStringLiteral("retention.return.%1").arg(back.days));
        growing(l, into);
    }
}

void addRetentionPlanRows(const AdminRetention& r, QVBoxLayout* into, QWidget* parent)
{
    const QLocale locale;
    const QList<AdminPlanRow> rows = adminPlanRows(r);
    for (qsizetype i = 0; i < rows.size() && i < r.plans.size(); ++i) {
        const auto& row = rows[i];
        const auto& plan = r.plans[i];
        if (i > 0) into->addWidget(new ui::PNDivider(0, 0, parent));
        const ui::AdaptiveColor& color = adminTierColor(adminTierFromRaw(row.tier).value_or(AdminTier::free));
        auto* line = hbox(T::spacing::m);
        line->addWidget(text(row.tier, T::typeSize::body, FontWeight::medium, T::inkPrimary()), 0, Qt::AlignBaseline);
        line->addStretch(1);
        line->addWidget(text(row.counts, T::typeSize::footnote, FontWeight::regular, T::inkTertiary()), 0, Qt::AlignBaseline);
        auto* share = text(row.share, T::typeSize::body, FontWeight::semibold, T::inkPrimary());
        share->setMinimumWidth(T::admin::retentionShareMinWidth);
        share->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        line->addWidget(share, 0, Qt::AlignBaseline);
        auto* planBar = bar(row.fraction, color);
        planBar->setObjectName(QStringLiteral("retention.planBar.") + row.key);
        auto* l = detailLink(barRow(line, planBar, 8), row.tier + QStringLiteral(" activity"), QStringLiteral("Active this week by plan"),
                       {{QStringLiteral("Users on this plan"), locale.toString(plan.users)},
                        {QStringLiteral("Active this week"), locale.toString(plan.activeWeek)},
                        {QStringLiteral("Active share"), row.share}});
        l->setObjectName(QStringLiteral("retention.plan.") + row.key);
        growing(l, into);
    }
    if (const auto note = adminPlanTrialNote(r)) {
        into->addSpacing(T::spacing::xs);
        auto* label = text(*note, T::typeSize::subheadline, FontWeight::regular, T::inkTertiary(), true);
        label->setObjectName(QStringLiteral("retention.trialNote"));
        into->addWidget(label);
    }
}

namespace {

ui::AdaptiveColor insightTint(AdminInsightColor c)
{
    switch (c) {
    case AdminInsightColor::amber: return consoleAmber();
    case AdminInsightColor::green: return consoleGreen();
    case AdminInsightColor::indigo: return growthTint(2, 0);
    case AdminInsightColor::red: return consoleRed();
    case AdminInsightColor::accent: return ui::AccentStore::shared().color();
    }
    return growthPaletteColor(0);
}

// A filled circle as wide as the dot, at the foot of its height (8 across, 6 below the top of its row).
ui::ColorDot* insightDot(ui::AdaptiveColor color)
{
    constexpr int w = T::admin::insightDotWidth, h = T::admin::insightDotHeight;
    return new ui::ColorDot(std::move(color), QSize(w, h), QRectF(0, h - w, w, w));
}

}  // namespace

void addRetentionInsightRows(const QList<AdminInsight>& insights, QVBoxLayout* into, QWidget* parent)
{
    int n = 0;
    for (const auto& i : insights) {
        if (n > 0) into->addWidget(new ui::PNDivider(T::spacing::xxl, 0, parent));
        auto* row = hbox(T::spacing::l, {0, T::spacing::ml, 0, T::spacing::ml});
        auto* dot = insightDot(insightTint(i.color));
        dot->setObjectName(QStringLiteral("retention.insightDot.%1").arg(n));
        row->addWidget(dot, 0, Qt::AlignTop);
        auto* texts = vbox(T::spacing::xxs);
        auto* head = text(i.head, T::typeSize::body, FontWeight::semibold, T::inkPrimary(), true);
        head->setObjectName(QStringLiteral("retention.insight.%1").arg(n++));
        texts->addWidget(head);
        texts->addWidget(text(i.body, T::typeSize::callout, FontWeight::regular, T::inkSecondary(), true));
        row->addLayout(texts, 1);
        auto* w = box(row);
        w->setParent(parent);
        into->addWidget(w);
    }
}

namespace {

// Flag, name in a column `nameWidth` wide, bar and count on one line.
QWidget* countryLine(const QString& flag, const QString& name, int nameWidth, double fraction, const ui::AdaptiveColor& color,
                     const QString& value)
{
    auto* row = hbox(T::spacing::ml, {0, T::admin::retentionBarRowPadding, 0, T::admin::retentionBarRowPadding});
    row->addWidget(text(flag, T::typeSize::body, FontWeight::regular, T::inkPrimary()));
    auto* title = text(name, T::typeSize::callout, FontWeight::medium, T::inkPrimary());
    title->setFixedWidth(nameWidth);
    row->addWidget(title);
    row->addWidget(bar(fraction, color), 1, Qt::AlignVCenter);
    auto* figure = text(value, T::typeSize::callout, FontWeight::semibold, T::inkPrimary());
    figure->setMinimumWidth(T::admin::retentionFigureMinWidth);
    figure->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    row->addWidget(figure);
    return box(row);
}

}  // namespace

void addRetentionCountryRows(const AdminCountryActivity& byCountry, QVBoxLayout* into, QWidget* parent)
{
    const QLocale locale;
    for (const auto& c : byCountry.first) {
        const AdminCountryLabel label = adminCountryLabel(c.country);
        auto* l = detailLink(countryLine(label.flag, label.name, 130, double(c.activeWeek) / byCountry.top, consoleGreen(),
                                   locale.toString(c.activeWeek)),
                       label.name, QStringLiteral("Active this week by country"),
                       {{QStringLiteral("Signed-up users"), locale.toString(c.users)},
                        {QStringLiteral("Active this week"), locale.toString(c.activeWeek)},
                        {QStringLiteral("Active share"), adminShareOfTotal(c.activeWeek, c.users)}});
        l->setObjectName(QStringLiteral("retention.country.") + c.country);
        l->setParent(parent);
        into->addWidget(l);
    }
    if (byCountry.rest.isEmpty()) return;
    into->addSpacing(T::spacing::xs);
    into->addWidget(new ui::PNDivider(0, 0, parent));
    into->addSpacing(T::spacing::xs);
    auto* row = hbox(T::spacing::m);
    row->addWidget(text(byCountry.moreLabel, T::typeSize::callout, FontWeight::medium, T::inkSecondary()));
    row->addStretch(1);
    row->addWidget(text(locale.toString(byCountry.moreActive), T::typeSize::callout, FontWeight::semibold, T::inkPrimary()));
    AdminDetailFields fields;
    for (const auto& c : byCountry.rest)
        fields.append({adminCountryLabel(c.country).name, locale.toString(c.activeWeek) + QStringLiteral(" / ") + locale.toString(c.users)});
    auto* more = detailLink(box(row), QStringLiteral("More active countries"), QStringLiteral("Active this week / signed-up users"), fields);
    more->setObjectName(QStringLiteral("retention.moreCountries"));
    more->setParent(parent);
    into->addWidget(more);
}

void addDownloadsCountryRows(const AdminDownloadsScope& scope, const QString& rangeLabel, QVBoxLayout* into, QWidget* parent)
{
    const QLocale locale;
    const double top = scope.countries.isEmpty() ? 1 : std::max<double>(1, double(scope.countries.front().total));
    const ui::AdaptiveColor color =
        scope.apps.size() == 1 ? growthPaletteColor(adminDownloadsAppPaletteIndex(scope.apps.front().appleId, scope.data.apps)) : T::info();
    for (qsizetype i = 0; i < std::min<qsizetype>(10, scope.countries.size()); ++i) {
        const auto& c = scope.countries[i];
        AdminDetailFields fields = {{QStringLiteral("Downloads"), locale.toString(c.total)},
                                    {QStringLiteral("Share of downloads"), adminPercentOneDecimal(c.fraction)}};
        for (const auto& app : scope.apps)
            fields.append({scope.names.value(app.appleId, app.title), locale.toString(c.byApp.value(app.appleId, 0))});
        auto* l = detailLink(countryLine(c.flag, c.name, 120, double(c.total) / top, color, locale.toString(c.total)), c.name,
                       QStringLiteral("Downloads \u00B7 ") + rangeLabel, fields);
        l->setObjectName(QStringLiteral("retention.downloadCountry.") + c.code);
        l->setParent(parent);
        into->addWidget(l);
    }
}

}  // namespace pennrook::features::admin

#include "moc_AdminRetentionCards.cpp"
