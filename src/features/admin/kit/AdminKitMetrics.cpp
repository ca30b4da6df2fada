#include "features/admin/kit/AdminKitMetrics.h"

#include "features/admin/kit/AdminKitInfo.h"

#include "features/admin/kit/AdminKitMarks.h"
#include "features/admin/kit/AdminKitSheet.h"
#include "features/admin/kit/AdminKitTimeline.h"
#include "ui/KitPainter.h"
#include "ui/PlainText.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
#include "ui/controls/Figures.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/MenuChoice.h"
#include "ui/controls/SearchCapsule.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/entry/EntryHints.h"
#include "ui/entry/EntryRows.h"
#include "ui/entry/EntrySheet.h"
#include "ui/layout/KitLayouts.h"
#include "ui/tokens/Admin.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace pennrook::features::admin {

namespace T = ui::DesignTokens;
using ui::FontWeight;
using ui::ThemedLabel;

ThemedLabel* adminText(const QString& text, double size, FontWeight weight, const ui::AdaptiveColor& color, int lines)
{
    auto* l = new ThemedLabel(text, size, weight, color, lines == 1 ? ui::TextLines::single : ui::TextLines::wrapped);
    l->setTextFormat(Qt::PlainText);
    return l;
}

namespace {

// The sparkline as a plain button: no bezel, dimmed while it has nothing to open.
class SparkButton : public ui::KitButton {
public:
    SparkButton(QList<double> values, const ui::AdaptiveColor& color, const QString& help, QWidget* parent = nullptr)
        : KitButton(parent)
    {
        setLabel(help);
        setFixedSize(T::admin::chartButtonWidth, T::admin::chartButtonHeight);
        new AdminSparkline(std::move(values), color, this);
    }

protected:
    void paintButton(QPainter&, const ui::PaintContext&) override {}
    double shapeRadius() const override { return T::admin::sparklineButtonRadius; }
};

}  // namespace

// ---- detail sheet ----------------------------------------------------------------------------------

AdminChartDetailSheet::AdminChartDetailSheet(const QString& title, const QString& subtitle, const AdminDetailFields& fields,
                                             const std::optional<QString>& note, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("admin.detailContent"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::m);
    auto* group = new ui::EntryGroup;
    for (const auto& [name, value] : fields) group->addRow(new AdminSheetRow(name, value));
    column->addWidget(group);
    if (note) column->addWidget(new ui::EntryHint(*note));
    (void)title;
    (void)subtitle;
}

QWidget* AdminChartDetailSheet::present(const QString& title, const QString& subtitle, const AdminDetailFields& fields,
                                        const std::optional<QString>& note, QWidget* anchor)
{
    auto* sheet = new ui::DetailSheet(title, subtitle, anchor ? anchor->window() : nullptr, 520, 620);
    sheet->setObjectName(QStringLiteral("admin.detailSheet"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    addAdminSheetDone(*sheet);
    sheet->addContent(new AdminChartDetailSheet(title, subtitle, fields, note));
    sheet->present();
    return sheet;
}

// ---- detail link -----------------------------------------------------------------------------------

AdminChartDetailLink::AdminChartDetailLink(QWidget* content, const QString& title, const QString& subtitle,
                                           AdminDetailFields fields, std::optional<QString> note, QWidget* parent)
    : KitButton(parent), m_content(content)
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(content);
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Inside a button a label reads its ink from the button's text role, which the kit's labels
    // leave alone (a secondary caption came out in the primary colour): the content takes the
    // window's roles again, so every label in it keeps its own colour.
    content->setBackgroundRole(QPalette::Window);
    setLabel(QStringLiteral("Inspect ") + title);
    ui::setPlainToolTip(this, tooltipText(title, fields));
    QStringList values;
    for (const auto& [name, value] : fields) values << name + QStringLiteral(": ") + value;
    setAccessibleDescription(values.join(QStringLiteral(", ")));
    setAttribute(Qt::WA_Hover);
    connect(this, &QAbstractButton::clicked, this, [this, title, subtitle, fields, note] {
        AdminChartDetailSheet::present(title, subtitle, fields, note, this);
    });
}

QString AdminChartDetailLink::tooltipText(const QString& title, const AdminDetailFields& fields)
{
    QStringList lines;
    for (const auto& [name, value] : fields) lines << name + QStringLiteral(": ") + value;
    return lines.join(u'\n') + u'\n' + QStringLiteral("Click to inspect ") + title;
}

QSize AdminChartDetailLink::sizeHint() const { return layout()->sizeHint(); }
QSize AdminChartDetailLink::minimumSizeHint() const { return layout()->minimumSize(); }
bool AdminChartDetailLink::hasHeightForWidth() const { return layout()->hasHeightForWidth(); }
int AdminChartDetailLink::heightForWidth(int width) const { return layout()->heightForWidth(width); }

void AdminChartDetailLink::paintButton(QPainter& painter, const ui::PaintContext& ctx)
{
    if (isHovered()) ui::paint::fillPath(painter, ui::paint::continuousRect(QRectF(rect()), T::admin::chartLinkHoverRadius), ctx.color(T::hoverFill()));
}

// ---- sparkline -------------------------------------------------------------------------------------

AdminSparkline::AdminSparkline(QList<double> values, const ui::AdaptiveColor& color, QWidget* parent)
    : QWidget(parent), m_values(std::move(values)), m_color(color)
{
    setFixedSize(T::admin::chartButtonWidth, T::admin::chartButtonHeight);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    ui::followTheme(this);
}

QList<QPointF> AdminSparkline::points(const QList<double>& values, QSizeF size)
{
    QList<QPointF> out;
    if (values.isEmpty()) return out;
    const auto [lo, hi] = std::minmax_element(values.cbegin(), values.cend());
    const double span = std::max(*hi - *lo, 0.0001);
    const double steps = double(std::max<qsizetype>(values.size(), 2) - 1);
    for (qsizetype i = 0; i < values.size(); ++i)
        out.append({size.width() * double(i) / steps, (1 - (values[i] - *lo) / span) * size.height() * 0.9 + 1});
    return out;
}

void AdminSparkline::paintEvent(QPaintEvent*)
{
    const QList<QPointF> pts = points(m_values, QSizeF(size()));
    if (pts.size() < 2) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? 1.0 : 0.4);  // a tile without history to open
    QPainterPath path(pts.front());
    // A gentle curve: each segment eases through the middle of its two points.
    for (qsizetype i = 1; i < pts.size(); ++i) {
        const QPointF a = pts[i - 1], b = pts[i];
        const double mx = (a.x() + b.x()) / 2;
        path.cubicTo(QPointF(mx, a.y()), QPointF(mx, b.y()), b);
    }
    QPen pen(ui::PaintContext::current(this).color(m_color), T::admin::trendLineStroke);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.drawPath(path);
}

// ---- metric tile -----------------------------------------------------------------------------------

AdminMetricTile::AdminMetricTile(Spec spec, QWidget* parent) : QWidget(parent), m_spec(std::move(spec))
{
    setObjectName(QStringLiteral("admin.metric"));
    // A figure card whose trend is the sparkline, a button that opens the history.
    QWidget* trend = nullptr;
    if (m_spec.trend.size() >= 2) {
        auto* button = new SparkButton(m_spec.trend, m_spec.color, QStringLiteral("Inspect ") + m_spec.title + QStringLiteral(" history"));
        button->setEnabled(!m_spec.history.isEmpty());
        button->setObjectName(QStringLiteral("admin.metric.history"));
        connect(button, &QAbstractButton::clicked, this, &AdminMetricTile::presentHistory);
        m_history = button;
        trend = button;
    }
    auto* card = new AdminFigureCard({m_spec.title, m_spec.value, m_spec.unit, std::nullopt, T::inkPrimary()},
                                     adminFigureIcon(m_spec.systemImage, m_spec.color), trend, this);
    m_value = card->valueView();
    m_value->setObjectName(QStringLiteral("admin.metric.value"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
    setAccessibleName(m_spec.title);
    setAccessibleDescription(valueText());
}

QString AdminMetricTile::valueText() const
{
    return m_spec.unit ? m_spec.value + u' ' + *m_spec.unit : m_spec.value;
}

QWidget* AdminMetricTile::presentHistory()
{
    auto* sheet = new AdminMetricHistorySheet(m_spec.title, QStringLiteral("Available daily history \u00B7 UTC"), m_spec.history,
                                              m_spec.color, m_spec.money, m_spec.currency, window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->present();
    return sheet;
}

// ---- card header -----------------------------------------------------------------------------------

AdminCardHeader::AdminCardHeader(const QString& title, const QString& caption, QWidget* trailing, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(T::spacing::m);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(T::spacing::xxs);
    auto* heading = adminText(title, T::typeSize::headline, FontWeight::semibold, T::inkPrimary());
    heading->setAccessibleName(title);
    texts->addWidget(heading);
    m_caption = adminText(caption, T::typeSize::footnote, FontWeight::regular, T::inkTertiary(), 2);
    m_caption->setVisible(!caption.isEmpty());
    texts->addWidget(m_caption);
    row->addLayout(texts, 1);
    if (trailing) row->addWidget(trailing, 0, Qt::AlignTop);
}

void AdminCardHeader::setCaption(const QString& caption)
{
    m_caption->setText(caption);
    m_caption->setVisible(!caption.isEmpty());
}

QString AdminCardHeader::caption() const { return m_caption->text(); }

// ---- chip menu -------------------------------------------------------------------------------------

AdminChipMenu::AdminChipMenu(QList<Choice> choices, QWidget* parent) : KitButton(parent), m_choices(std::move(choices))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] { ui::popUpMenuBelow(buildMenu(this), this); });
}

void AdminChipMenu::setTitle(const QString& title)
{
    m_title = title;
    setLabel(title);
    updateGeometry();
    update();
}

void AdminChipMenu::setCurrent(const QString& value) { m_current = value; }

QMenu* AdminChipMenu::buildMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const Choice& c : std::as_const(m_choices)) {
        QAction* a = ui::addMenuChoice(menu, c.title, c.value == m_current, [this, value = c.value] { choose(value); });
        a->setData(c.value);
    }
    return menu;
}

void AdminChipMenu::choose(const QString& value)
{
    m_current = value;
    Q_EMIT chosen(value);
}

QSize AdminChipMenu::sizeHint() const
{
    const QFont font = ui::kitFont(T::typeSize::subheadline, FontWeight::semibold);
    const double chevron = ui::symbolBoxSize(ui::scaledSize(T::admin::chipMenuChevron));
    constexpr double pad = T::admin::chipMenuPadding;
    return {ui::ceilInt(pad + ui::paint::textWidth(font, m_title) + T::admin::chipMenuGap + chevron + pad), T::admin::chipMenuHeight};
}

void AdminChipMenu::paintButton(QPainter& painter, const ui::PaintContext& ctx)
{
    const QRectF r(rect());
    ui::paint::fillPath(painter, ui::paint::capsule(r), ctx.color(T::controlFill()));
    const double chevron = ui::symbolBoxSize(ui::scaledSize(T::admin::chipMenuChevron));
    const bool rtl = ctx.rightToLeft();
    constexpr double pad = T::admin::chipMenuPadding;
    ui::paintSymbol(painter, QRectF(rtl ? r.left() + pad : r.right() - pad - chevron, r.top(), chevron, r.height()),
                    QStringLiteral("chevron.down"), ui::scaledSize(T::admin::chipMenuChevron), FontWeight::semibold, ctx.color(T::inkSecondary()));
    const double w = std::max(0.0, r.width() - (2 * pad + T::admin::chipMenuGap) - chevron);
    ui::paint::drawTextLine(painter, QRectF(rtl ? r.right() - pad - w : r.left() + pad, r.top(), w, r.height()), m_title,
                            ui::kitFont(T::typeSize::subheadline, FontWeight::semibold), ctx.color(T::inkPrimary()),
                            Qt::AlignLeading | Qt::AlignVCenter);
}

// ---- search field and segmented control -------------------------------------------------------------

AdminSearchField::AdminSearchField(const QString& prompt, double width, const QString& help, QWidget* parent)
    : QWidget(parent), m_capsule(new ui::SearchCapsule(prompt, this))
{
    auto* box = new QHBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_capsule);
    setFixedSize(int(width), T::admin::menuCapsuleHeight);
    m_capsule->setToolTip(help.isEmpty() ? prompt : help);
    connect(m_capsule, &ui::SearchCapsule::textChanged, this, &AdminSearchField::textChanged);
}

QString AdminSearchField::text() const { return m_capsule->text(); }
void AdminSearchField::setText(const QString& text) { m_capsule->setText(text); }

AdminSegmented::AdminSegmented(QStringList values, QStringList labels, QStringList help, QWidget* parent)
    : QWidget(parent), m_values(std::move(values)), m_segments(new ui::GlassSegmented(labels, {}, this))
{
    auto* box = new QHBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_segments);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (!help.isEmpty()) m_segments->setToolTip(help.join(QStringLiteral(" \u00b7 ")));
    connect(m_segments, &ui::GlassSegmented::activated, this, [this](int index) {
        if (index >= 0 && index < m_values.size()) Q_EMIT selectionChanged(m_values[index]);
    });
}

QString AdminSegmented::selection() const { return m_values.value(m_segments->selection()); }
void AdminSegmented::setSelection(const QString& value) { m_segments->setSelection(int(m_values.indexOf(value))); }

// ---- funnel bars and figure cells --------------------------------------------------------------------

namespace {
QWidget* funnelContent(const QString& label, const std::optional<QString>& note, const QString& value, double fraction,
                       const ui::AdaptiveColor& color)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::s);
    auto* line = new QHBoxLayout;
    line->setSpacing(T::spacing::m);
    line->addWidget(adminText(label, T::typeSize::body, FontWeight::medium, T::inkPrimary()));
    if (note) line->addWidget(adminText(*note, T::typeSize::footnote, FontWeight::regular, T::inkTertiary()));
    line->addStretch(1);
    line->addWidget(adminText(value, T::typeSize::body, FontWeight::semibold, T::inkPrimary()));
    column->addLayout(line);
    column->addWidget(new ui::LineBar(fraction, color, 8));
    return box;
}
}  // namespace

AdminFunnelBar::AdminFunnelBar(const QString& label, const std::optional<QString>& note, const QString& value,
                               double fraction, const ui::AdaptiveColor& color, QWidget* parent)
    : AdminChartDetailLink(funnelContent(label, note, value, fraction, color), label, QStringLiteral("Funnel step"),
                           {{label, value}}, note, parent)
{
}

AdminFigureCell::AdminFigureCell(const QString& title, const QString& value, const std::optional<QString>& caption,
                                 const ui::AdaptiveColor& valueColor, const ui::AdaptiveColor& fill, QWidget* parent)
    : QWidget(parent), m_title(title), m_fill(fill)
{
    setObjectName(QStringLiteral("admin.figureCell"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(T::spacing::l, T::spacing::l, T::spacing::l, T::spacing::l);
    column->setSpacing(T::spacing::xxs);
    column->addWidget(adminText(title, T::typeSize::footnote, FontWeight::regular, T::inkTertiary()));
    m_value = adminText(value, T::admin::metricValueSize, FontWeight::bold, valueColor);
    column->addWidget(m_value);
    if (caption) column->addWidget(adminText(*caption, T::typeSize::footnote, FontWeight::regular, T::inkTertiary()));
    column->addStretch(1);
    ui::followTheme(this);
}

QString AdminFigureCell::value() const { return m_value->text(); }

void AdminFigureCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    ui::paint::fillPath(painter, ui::paint::continuousRect(QRectF(rect()), T::admin::figureCellRadius), ui::PaintContext::current(this).color(m_fill));
}

namespace {
QWidget* figureGrid(const QList<std::pair<QString, QString>>& cells, ui::geometry::EvenGridParams params,
                    const ui::AdaptiveColor& fill, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* grid = new ui::EvenGrid(params, box);
    for (const auto& [title, value] : cells)
        grid->addWidget(new AdminFigureCell(title, value, std::nullopt, T::inkPrimary(), fill));
    return box;
}
}  // namespace

QWidget* makeAdminFigureCells(const QList<std::pair<QString, QString>>& cells, bool fill, QWidget* parent)
{
    return figureGrid(cells, {110, 8, 2, fill}, T::insetSurface(), parent);
}

QWidget* makeAdminFigureCellsRow(const QList<std::pair<QString, QString>>& cells, QWidget* parent)
{
    return figureGrid(cells, {130, 8, std::numeric_limits<int>::max(), false}, T::cardSurface(), parent);
}

// ---- share rows ------------------------------------------------------------------------------------

AdminShareRow::AdminShareRow(const QString& name, const QString& amount, const QString& share, double fraction,
                             const ui::AdaptiveColor& color, const std::optional<QString>& caption, QWidget* parent)
    : QWidget(parent), m_name(name), m_share(share)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, T::spacing::xs, 0, T::spacing::xs);
    column->setSpacing(T::spacing::s);
    auto* line = new QHBoxLayout;
    line->setSpacing(T::spacing::m);
    line->addWidget(adminText(name, T::typeSize::body, FontWeight::medium, T::inkPrimary()), 1);
    auto* money = adminText(amount, T::typeSize::body, FontWeight::semibold, T::inkPrimary());
    money->setObjectName(QStringLiteral("admin.share.amount"));
    line->addWidget(money);
    auto* shareLabel = adminText(share, T::typeSize::footnote, FontWeight::regular, T::inkTertiary());
    shareLabel->setObjectName(QStringLiteral("admin.share.percent"));
    shareLabel->setMinimumWidth(T::admin::shareMinWidth);
    shareLabel->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    line->addWidget(shareLabel);
    column->addLayout(line);
    column->addWidget(new ui::LineBar(fraction, color, 6));
    if (caption) column->addWidget(adminText(*caption, T::typeSize::footnote, FontWeight::regular, T::inkTertiary()));
}

}  // namespace pennrook::features::admin

#include "moc_AdminKitMetrics.cpp"
