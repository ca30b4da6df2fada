#include "features/admin/AdminDownloadsPage.h"

#include "features/admin/AdminDownloadsFigures.h"
#include "features/admin/AdminGrowthKit.h"
#include "features/admin/AdminMarks.h"
#include "features/admin/AdminMetricKit.h"
#include "interface/AdminConsoleAccess.h"
#include "interface/AdminGrowthAccess.h"
#include "model/admin/AdminDates.h"
#include "model/admin/AdminDownloadsGrowth.h"
#include "model/admin/AdminDownloadsPage.h"
#include "model/admin/AdminRetentionFigures.h"
#include "ui/KitPainter.h"
#include "ui/PlainText.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
#include "ui/controls/GlassCapsuleButton.h"
#include "ui/controls/KitButton.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/page/ShellKit.h"
#include "ui/Accent.h"
#include "ui/tokens/Admin.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::admin {

namespace T = ui::DesignTokens;
using namespace model::admin;
using app::AdminPage;
using ui::FontWeight;

namespace {




}  // namespace

// ---- tile map ------------------------------------------------------------------------------------

AdminCountryTileMap::AdminCountryTileMap(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("admin-country-map-grid"));
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    ui::followTheme(this);
    listPaintedItems();
}

QString AdminCountryTileMap::paintedItemName(int item) const
{
    const QString& code = m_codes.value(item);
    return m_names.value(code, code) + QStringLiteral(": ") + QString::number(m_totals.value(code, 0)) + QStringLiteral(" downloads");
}

QRect AdminCountryTileMap::paintedItemRect(int item) const { return tileRect(m_codes.value(item)).toAlignedRect(); }

void AdminCountryTileMap::pressPaintedItem(int item)
{
    if (item >= 0 && item < m_codes.size()) Q_EMIT countryClicked(m_codes[item]);
}

void AdminCountryTileMap::setScope(const AdminDownloadsScope* scope, ui::AdaptiveColor tint)
{
    m_scope = scope;
    m_tint = std::move(tint);
    m_codes = scope ? adminCountryTileCodes(*scope) : QStringList();
    m_totals.clear();
    m_names.clear();
    if (scope)
        for (const auto& row : scope->countries) {
            m_totals.insert(row.code, row.total);
            m_names.insert(row.code, row.name);
        }
    update();
}

QSizeF AdminCountryTileMap::cellSize() const
{
    constexpr double gap = 3, pad = 12;
    const double w = std::max(8.0, (width() - 2 * pad - (kAdminCountryGridColumns - 1) * gap) / kAdminCountryGridColumns);
    return {w, w * 0.86};
}

int AdminCountryTileMap::heightForWidth(int width) const
{
    const double w = std::max(8.0, (width - 24 - (kAdminCountryGridColumns - 1) * 3.0) / kAdminCountryGridColumns);
    return int(std::ceil(24 + kAdminCountryGridRows * w * 0.86 + (kAdminCountryGridRows - 1) * 3.0));
}

QRectF AdminCountryTileMap::tileRect(const QString& code) const
{
    const auto it = adminCountryPositions().constFind(code);
    if (it == adminCountryPositions().cend()) return {};
    const QSizeF cell = cellSize();
    return QRectF(T::admin::mapPadding + (it->x() - 1) * (cell.width() + T::admin::mapTileGap),
                  T::admin::mapPadding + (it->y() - 1) * (cell.height() + T::admin::mapTileGap), cell.width(), cell.height());
}

std::optional<QString> AdminCountryTileMap::codeAt(QPointF point) const
{
    for (const QString& code : m_codes)
        if (tileRect(code).contains(point)) return code;
    return std::nullopt;
}

void AdminCountryTileMap::setHovered(std::optional<QString> code)
{
    if (code == m_hovered) return;
    QRegion dirty;
    for (const auto& c : {m_hovered, code})
        if (c) dirty += tileRect(*c).adjusted(-T::admin::mapHoverMargin, -T::admin::mapHoverMargin, T::admin::mapHoverMargin, T::admin::mapHoverMargin).toAlignedRect();
    m_hovered = std::move(code);
    m_lastRepaint = dirty;
    update(dirty);
    Q_EMIT hoveredChanged();
}

void AdminCountryTileMap::mouseMoveEvent(QMouseEvent* event)
{
    const auto code = codeAt(event->position());
    setHovered(code);
    if (code) ui::setPlainToolTip(this, m_names.value(*code, *code) + QStringLiteral(": ") + adminDownloadsCountText(m_totals.value(*code, 0)));
    else setToolTip({});
}

void AdminCountryTileMap::mousePressEvent(QMouseEvent* event)
{
    if (const auto code = codeAt(event->position())) Q_EMIT countryClicked(*code);
}

void AdminCountryTileMap::leaveEvent(QEvent*) { setHovered(std::nullopt); }

void AdminCountryTileMap::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ui::PaintContext ctx = ui::PaintContext::current(this);
    const bool dark = ctx.scheme == ui::Scheme::dark;
    ui::paint::fillPath(painter, ui::paint::continuousRect(QRectF(rect()), T::admin::mapRadius), QColor(dark ? 0x121211 : 0xF4F4F6));
    QColor empty(118, 118, 128);
    empty.setAlphaF(dark ? 0.26 : 0.12);
    const QColor tint = ctx.color(m_tint);
    const QFont font = ui::kitFont(T::admin::mapTileTextSize, FontWeight::bold);
    for (const QString& code : m_codes) {
        const QRectF r = tileRect(code);
        if (!event->region().intersects(r.toAlignedRect())) continue;
        const auto opacity = adminCountryShadeOpacity(m_totals.value(code, 0));
        QColor fill = tint;
        if (opacity) fill.setAlphaF(*opacity);
        ui::paint::fillPath(painter, ui::paint::continuousRect(r, T::admin::mapTileRadius), opacity ? fill : empty);
        const QColor ink = !opacity ? ctx.color(T::inkSecondary()) : adminCountryTextIsWhite(opacity) ? QColor(Qt::white) : ctx.color(T::inkPrimary());
        ui::paint::drawTextLine(painter, r, code, font, ink, Qt::AlignCenter);
        if (m_hovered == code) {
            painter.setPen(QPen(ctx.color(T::inkPrimary()), T::admin::mapHoverStroke));
            painter.setBrush(Qt::NoBrush);
            const double half = T::admin::mapHoverStroke / 2;
            painter.drawPath(ui::paint::continuousRect(r.adjusted(half, half, -half, -half), T::admin::mapTileRadius));
        }
    }
}

// ---- notice ------------------------------------------------------------------------------------

AdminGrowthNotice::AdminGrowthNotice(QWidget* parent) : QWidget(parent)
{
    auto* content = new QWidget;
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(T::spacing::l);
    m_mark = new QStackedWidget(content);
    m_icon = new ui::IconTile(QStringLiteral("arrow.down.circle"), ui::AccentStore::shared().color(), 32, 9, m_mark);
    m_spinner = new ProgressSpinner(T::admin::noticeSpinnerSize, m_mark);
    m_mark->addWidget(m_icon);
    m_mark->addWidget(m_spinner);
    m_mark->setFixedSize(T::admin::appMarkSide, T::admin::appMarkSide);
    line->addWidget(m_mark, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(T::spacing::xxs);
    m_title = growthLabel({}, T::typeSize::body, FontWeight::semibold, T::inkPrimary(), content, QStringLiteral("notice.title"));
    m_message = growthLabel({}, T::typeSize::subheadline, FontWeight::regular, T::inkSecondary(), content, QStringLiteral("notice.message"), true);
    texts->addWidget(m_title);
    texts->addWidget(m_message);
    line->addLayout(texts, 1);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(new ui::Tile(content, 16, 20, false, this));
}

void AdminGrowthNotice::setNotice(const AdminReportNotice& notice)
{
    m_notice = notice;
    m_icon->setSymbol(notice.symbol, ui::AccentStore::shared().color());
    m_mark->setCurrentWidget(notice.busy ? static_cast<QWidget*>(m_spinner) : m_icon);
    m_title->setText(notice.title);
    m_message->setText(notice.message);
}

QString AdminGrowthNotice::title() const { return m_title->text(); }

QString AdminGrowthNotice::message() const { return m_message->text(); }

bool AdminGrowthNotice::showsSpinner() const { return m_mark->currentWidget() == m_spinner; }

// ---- focus line --------------------------------------------------------------------------------

AdminCountryFocusLine::AdminCountryFocusLine(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(T::spacing::m);
    m_name = growthLabel({}, T::typeSize::subtitle, FontWeight::semibold, T::inkPrimary(), this, QStringLiteral("downloads.focus.name"));
    m_count = growthLabel({}, T::typeSize::callout, FontWeight::semibold, T::inkPrimary(), this, QStringLiteral("downloads.focus.count"));
    m_detail = growthLabel({}, T::typeSize::subheadline, FontWeight::regular, T::inkSecondary(), this, QStringLiteral("downloads.focus.detail"));
    for (ui::ThemedLabel* label : {m_name, m_count, m_detail}) line->addWidget(label, 0, Qt::AlignBottom);
    line->addStretch(1);
}

void AdminCountryFocusLine::setCountry(const AdminDownloadsScope* scope, const AdminDownloadsScope::CountryRow* row)
{
    m_name->setText(row ? growthCountryTitle(row->flag, row->name) : QString());
    m_count->setText(row ? adminDownloadsCountText(row->total) : QString());
    m_detail->setText(scope && row ? adminFocusDetail(*scope, *row) : QString());
    for (ui::ThemedLabel* label : {m_name, m_count, m_detail}) label->setVisible(row != nullptr);
}

QStringList AdminCountryFocusLine::texts() const { return {m_name->text(), m_count->text(), m_detail->text()}; }

QSize AdminCountryFocusLine::sizeHint() const { return QWidget::sizeHint().expandedTo({0, T::admin::countryFocusLineHeight}); }

QSize AdminCountryFocusLine::minimumSizeHint() const { return QWidget::minimumSizeHint().expandedTo({0, T::admin::countryFocusLineHeight}); }

// ---- map legend --------------------------------------------------------------------------------

namespace {
constexpr double kLegendSpacing = T::admin::mapLegendSpacing, kSwatchSpacing = T::admin::mapSwatchSpacing;
constexpr QSizeF kSwatch{T::admin::mapSwatchWidth, T::admin::mapSwatchHeight};
QFont legendFont() { return ui::kitFont(T::typeSize::footnote); }
}  // namespace

AdminCountryLegend::AdminCountryLegend(QWidget* parent) : QWidget(parent), m_tint(growthPaletteColor(0))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ui::followTheme(this);
    setLegend(m_tint, 0);
}

void AdminCountryLegend::setLegend(ui::AdaptiveColor tint, qsizetype offMap)
{
    m_tint = std::move(tint);
    m_offMap = offMap;
    QStringList spoken{QStringLiteral("Downloads")};
    for (const auto& shade : adminCountryShades()) spoken.append(QString::fromLatin1(shade.label));
    if (offMap > 0) spoken.append(offMapText());
    setAccessibleName(spoken.join(QLatin1Char(' ')));
    updateGeometry();
    update();
}

QString AdminCountryLegend::offMapText() const
{
    return m_offMap > 0 ? QStringLiteral("\u00B7 ") + QString::number(m_offMap) + QStringLiteral(" not on the map") : QString();
}

QList<AdminCountryLegend::Piece> AdminCountryLegend::layoutPieces(QFont& font) const
{
    QList<Piece> pieces;
    pieces.append({{}, QStringLiteral("Downloads"), 0});
    for (const auto& shade : adminCountryShades()) {
        pieces.append({{}, {}, shade.opacity});
        pieces.append({{}, QString::fromLatin1(shade.label), 0});
    }
    if (m_offMap > 0) pieces.append({{}, offMapText(), 0});
    // The texts shrink together towards 0.8 when the line is wider than the widget.
    const QFont natural = legendFont();
    double texts = 0, fixed = 0;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (pieces[i].text.isEmpty()) fixed += kSwatch.width();
        else texts += ui::paint::textWidth(natural, pieces[i].text);
        if (i > 0) fixed += pieces[i].text.isEmpty() || !pieces[i - 1].text.isEmpty() ? kLegendSpacing : kSwatchSpacing;
    }
    const double room = width() - fixed;
    const double scale = texts <= 0 || room >= texts ? 1.0 : std::max(0.8, room / texts);
    font = scale < 1.0 ? ui::kitFontExact(ui::pixelSize(natural) * scale) : natural;
    const double h = height();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    double x = 0;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0) x += pieces[i].text.isEmpty() || !pieces[i - 1].text.isEmpty() ? kLegendSpacing : kSwatchSpacing;
        Piece& piece = pieces[i];
        const double w = piece.text.isEmpty() ? kSwatch.width() : ui::paint::textWidth(font, piece.text);
        const double ph = piece.text.isEmpty() ? kSwatch.height() : h;
        const QRectF box(rtl ? width() - x - w : x, (h - ph) / 2, w, ph);
        piece.rect = box;
        x += w;
    }
    return pieces;
}

QList<QRectF> AdminCountryLegend::swatchRects() const
{
    QFont font;
    QList<QRectF> rects;
    for (const Piece& piece : layoutPieces(font))
        if (piece.text.isEmpty()) rects.append(piece.rect);
    return rects;
}

QSize AdminCountryLegend::sizeHint() const
{
    const QFont font = legendFont();
    double w = ui::paint::textWidth(font, QStringLiteral("Downloads"));
    for (const auto& shade : adminCountryShades())
        w += kLegendSpacing + kSwatch.width() + kSwatchSpacing + ui::paint::textWidth(font, QString::fromLatin1(shade.label));
    if (m_offMap > 0) w += kLegendSpacing + ui::paint::textWidth(font, offMapText());
    return {ui::ceilInt(w), ui::ceilInt(std::max(ui::paint::lineHeight(font), kSwatch.height()))};
}

QSize AdminCountryLegend::minimumSizeHint() const { return {0, sizeHint().height()}; }

void AdminCountryLegend::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ui::PaintContext ctx = ui::PaintContext::current(this);
    const QColor ink = ctx.color(T::inkSecondary());
    QFont font;
    for (const Piece& piece : layoutPieces(font)) {
        if (!piece.text.isEmpty()) {
            // Still too wide at 0.8: the last text that does not fit is cut short.
            const QRectF box = piece.rect.intersected(QRectF(rect()));
            if (!box.isEmpty()) ui::paint::drawTextLine(painter, box, piece.text, font, ink, Qt::AlignLeading | Qt::AlignVCenter);
            continue;
        }
        QColor fill = ctx.color(m_tint);
        fill.setAlphaF(piece.opacity);
        ui::paint::fillPath(painter, ui::paint::continuousRect(piece.rect, T::admin::mapSwatchRadius), fill);
    }
}

// ---- country rows ------------------------------------------------------------------------------

namespace {
constexpr int kCountryRow = T::admin::countryRowHeight;  // 8 above, the line, 5, the bar of 5, 8 below

// The bar under a country: a capsule track with the apps' parts side by side, cut at its end.
void paintStackedBar(QPainter& painter, const QRectF& r, const QList<std::pair<int, double>>& parts, const ui::PaintContext& ctx)
{
    static const ui::AdaptiveColor track = ui::adaptiveHexColor(u"#ECEBE6", u"#2C2B29");
    const QPainterPath shape = ui::paint::capsule(r);
    ui::paint::fillPath(painter, shape, ctx.color(track));
    painter.save();
    painter.setClipPath(shape);
    double x = 0;
    for (const auto& [palette, fraction] : parts) {
        const double w = r.width() * std::clamp(fraction, 0.0, 1.0);
        if (w <= 0) continue;
        const QRectF part = ctx.rightToLeft() ? QRectF(r.right() - x - w, r.top(), w, r.height()) : QRectF(r.left() + x, r.top(), w, r.height());
        painter.fillRect(part, ctx.color(growthPaletteColor(palette)));
        x += w;
    }
    painter.restore();
}
}  // namespace

// "Show all 14 countries" in the accent colour with the downloads of those not shown at the end.
class ShowAllButton : public ui::KitButton {
public:
    explicit ShowAllButton(QWidget* parent) : KitButton(parent) { setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed); }
    void setTexts(const QString& title, const QString& hidden)
    {
        m_title = title;
        m_hidden = hidden;
        setLabel(hidden.isEmpty() ? title : title + QStringLiteral(", ") + hidden);
        update();
    }
    QString title() const { return m_title; }
    QString hiddenTotal() const { return m_hidden; }
    QSize sizeHint() const override { return {T::admin::countryHeadingWidth, ui::ceilInt(ui::paint::lineHeight(ui::kitFont(T::typeSize::callout)) + T::admin::countryHeadingRoom)}; }

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override
    {
        const QRectF r = QRectF(rect()).adjusted(T::admin::countryRowSideInset, 0, -T::admin::countryRowSideInset, 0);
        const QFont font = ui::kitFont(T::typeSize::callout, FontWeight::semibold);
        ui::paint::drawTextLine(painter, r, m_title, font, ctx.accentFill(), Qt::AlignLeading | Qt::AlignVCenter);
        if (!m_hidden.isEmpty())
            ui::paint::drawTextLine(painter, r, m_hidden, font, ctx.color(T::inkPrimary()), Qt::AlignTrailing | Qt::AlignVCenter);
    }
    double shapeRadius() const override { return 6; }

private:
    QString m_title;
    QString m_hidden;
};

AdminCountryRows::AdminCountryRows(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ui::followTheme(this);
    listPaintedItems();
}

QString AdminCountryRows::paintedItemName(int item) const
{
    if (item < 0 || item >= m_rows.size()) return {};
    // The downloads page reads plain digits; the overview's rows read the count as they show it.
    const auto& country = m_rows[item].country;
    return country.name + QStringLiteral(": ") + (m_ranked ? QString::number(country.total) : growthGrouped(country.total)) +
           QStringLiteral(" downloads");
}

QString AdminCountryRows::paintedItemDescription(int item) const
{
    if (item < 0 || item >= m_rows.size()) return {};
    return adminPercentOneDecimal(m_rows[item].country.fraction) + QStringLiteral(" of downloads");
}

void AdminCountryRows::pressPaintedItem(int item)
{
    if (item >= 0 && item < m_rows.size()) Q_EMIT countryClicked(m_rows[item].country.code);
}

void AdminCountryRows::setRows(QList<AdminCountryListRow> rows)
{
    m_rows = std::move(rows);
    setFixedHeight(int(m_rows.size()) * kCountryRow);
    updateGeometry();
    update();
}

void AdminCountryRows::setRanked(bool ranked)
{
    m_ranked = ranked;
    update();
}

QString AdminCountryRows::rowHelp(int row) const
{
    if (m_ranked || row < 0 || row >= m_rows.size()) return {};
    return QStringLiteral("Inspect ") + m_rows[row].country.name + QStringLiteral(" downloads");
}

bool AdminCountryRows::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const auto row = rowAt(help->pos());
        const QString text = row ? rowHelp(*row) : QString();
        if (text.isEmpty()) QToolTip::hideText();
        else QToolTip::showText(help->globalPos(), ui::plainToolTip(text), this, rowRect(*row));
        return true;
    }
    return QWidget::event(event);
}

QRect AdminCountryRows::rowRect(int row) const { return QRect(0, row * kCountryRow, width(), kCountryRow); }

QSize AdminCountryRows::sizeHint() const { return {T::admin::countryRowsWidth, int(m_rows.size()) * kCountryRow}; }

std::optional<int> AdminCountryRows::rowAt(QPointF position) const
{
    const int row = int(position.y()) / kCountryRow;
    if (position.y() < 0 || row >= m_rows.size()) return std::nullopt;
    return row;
}

void AdminCountryRows::mouseMoveEvent(QMouseEvent* event)
{
    const auto row = rowAt(event->position());
    const std::optional<QString> code = row ? std::optional(m_rows[*row].country.code) : std::nullopt;
    if (code == m_pointed) return;
    m_pointed = code;
    Q_EMIT hovered(code);
}

void AdminCountryRows::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (!m_pointed) return;
    m_pointed.reset();
    Q_EMIT hovered(std::nullopt);
}

void AdminCountryRows::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    if (const auto row = rowAt(event->position())) Q_EMIT countryClicked(m_rows[*row].country.code);
}

void AdminCountryRows::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ui::PaintContext ctx = ui::PaintContext::current(this);
    const bool rtl = ctx.rightToLeft();
    const QFont position = ui::kitFont(T::typeSize::footnote), flag = ui::kitFont(T::typeSize::body), name = ui::kitFont(T::typeSize::callout, FontWeight::semibold),
                share = ui::kitFont(T::typeSize::subheadline);
    const QColor primary = ctx.color(T::inkPrimary()), secondary = ctx.color(T::inkSecondary());
    const int first = std::max(0, event->rect().top() / kCountryRow);
    const int last = std::min(int(m_rows.size()) - 1, event->rect().bottom() / kCountryRow);
    for (int i = first; i <= last; ++i) {
        const AdminCountryListRow& row = m_rows[i];
        const QRectF r = QRectF(rowRect(i)).adjusted(T::admin::countryRowSideInset, T::spacing::m, -T::admin::countryRowSideInset, -T::spacing::m);
        if (i > 0) painter.fillRect(QRectF(0, rowRect(i).top(), width(), T::dividerLine::thickness), ctx.color(T::divider()));
        const QRectF line(r.left(), r.top(), r.width(), r.height() - T::admin::countryBarGap - T::admin::countryBarHeight);
        // From the leading edge: position, flag, name; from the trailing edge: share, then downloads.
        const auto lead = [&](double& x, double w) { const QRectF box = rtl ? QRectF(line.right() - x - w, line.top(), w, line.height()) : QRectF(line.left() + x, line.top(), w, line.height()); x += w + T::admin::countryColumnGap; return box; };
        const auto trail = [&](double& x, double w) { const QRectF box = rtl ? QRectF(line.left() + x, line.top(), w, line.height()) : QRectF(line.right() - x - w, line.top(), w, line.height()); x += w + T::admin::countryColumnGap; return box; };
        double start = 0, end = 0;
        if (m_ranked) ui::paint::drawTextLine(painter, lead(start, T::admin::countryPositionWidth), QString::number(row.position), position, secondary, Qt::AlignLeading | Qt::AlignVCenter);
        if (!row.country.flag.isEmpty()) {
            const QString f = growthCountryTitle(row.country.flag, {}).trimmed();
            ui::paint::drawTextLine(painter, lead(start, ui::paint::textWidth(flag, f)), f, flag, primary, Qt::AlignCenter);
        }
        ui::paint::drawTextLine(painter, trail(end, m_ranked ? T::admin::countryRankedShareWidth : T::admin::countryShareWidth), adminPercentOneDecimal(row.country.fraction), share, secondary, Qt::AlignTrailing | Qt::AlignVCenter);
        const QString total = growthGrouped(row.country.total);
        ui::paint::drawTextLine(painter, trail(end, ui::paint::textWidth(name, total)), total, name, primary, Qt::AlignTrailing | Qt::AlignVCenter);
        const double nameWidth = std::max(0.0, line.width() - start - end - T::admin::countryNameGap);
        const QString shown = QFontMetricsF(name).elidedText(row.country.name, Qt::ElideRight, nameWidth);
        ui::paint::drawTextLine(painter, lead(start, nameWidth), shown, name, primary, Qt::AlignLeading | Qt::AlignVCenter);
        const double indent = m_ranked ? T::admin::countryPositionWidth + T::admin::countryColumnGap : 0;  // under the name, past the position
        const QRectF bar = rtl ? QRectF(r.left(), r.bottom() - T::admin::countryBarHeight, r.width() - indent, T::admin::countryBarHeight)
                               : QRectF(r.left() + indent, r.bottom() - T::admin::countryBarHeight, r.width() - indent, T::admin::countryBarHeight);
        paintStackedBar(painter, bar, row.parts, ctx);
    }
}

std::optional<qint64> downloadsRangeSignups(app::AdminGrowthAccess& growth, const AdminDownloads& data)
{
    QList<AdminSignupDay> days;
    for (const auto& p : growth.dailyByApp().value(QStringLiteral("pennrook"))) days.append({p.date, p.newSignups});
    const auto retention = growth.retention();
    return adminDownloadsRangeSignups(data.range, growth.downloadsRange() == AdminDownloadsRange::all,
                                      retention ? std::optional<qint64>(retention->users) : std::nullopt, days);
}

// ---- page ----------------------------------------------------------------------------------------

AdminDownloadsPage::AdminDownloadsPage(app::AdminConsoleAccess& console, QWidget* parent)
    : AdminScaffold(QStringLiteral("Downloads"), console, AdminPage::downloads, true, parent),
      m_console(console),
      m_growth(console.growth())
{
    m_range = new GrowthMenuButton(QStringLiteral("downloads-range"), this);
    for (AdminDownloadsRange range : kAdminDownloadsRanges)
        m_range->menu()->addAction(adminPeriodLabel(range), this, [this, range] { (void)m_growth.setDownloadsRange(range); });
    addTrailing(m_range);

    m_notice = new AdminGrowthNotice(this);
    m_notice->setObjectName(QStringLiteral("downloads.unavailable"));
    m_notice->setNotice({QStringLiteral("arrow.down.circle"), QStringLiteral("Downloads aren't on the server yet"),
                         QStringLiteral("They appear once the latest Pennrook server update is live."), false});
    addContent(m_notice);
    m_spinner = new QWidget(this);
    m_spinner->setObjectName(QStringLiteral("downloads.loading"));
    m_spinner->setMinimumHeight(T::admin::downloadsLoadingMinHeight);
    auto* spinning = new QHBoxLayout(m_spinner);
    spinning->addWidget(new ProgressSpinner(T::admin::spinnerSize, m_spinner), 0, Qt::AlignCenter);
    addContent(m_spinner);
    m_status = new AdminGrowthNotice(this);
    m_status->setObjectName(QStringLiteral("downloads.status"));
    addContent(m_status);

    m_sections = new QWidget(this);
    auto* sections = new QVBoxLayout(m_sections);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(T::spacing::block);
    m_tiles = new GrowthTileGrid(4, QStringLiteral("downloads.metric"), m_sections);
    sections->addWidget(m_tiles);

    auto* row = new QHBoxLayout;
    row->setSpacing(T::spacing::l);
    auto* chartCard = new GrowthCard(QStringLiteral("Downloads per day"), m_sections);
    m_chartCaption = growthLabel({}, T::typeSize::subheadline, FontWeight::regular, T::inkSecondary(), chartCard, QStringLiteral("downloads.chartCaption"));
    chartCard->body()->addWidget(m_chartCaption);
    m_chart = new AdminDownloadsChart(chartCard);
    chartCard->body()->addWidget(m_chart);
    row->addWidget(chartCard, 62);

    m_figures = new GrowthCard({}, m_sections);
    m_figures->setObjectName(QStringLiteral("downloads.figures"));
    m_figuresCard = new AdminDownloadsFiguresCard(m_figures);
    m_figures->body()->addWidget(m_figuresCard, 1);
    row->addWidget(m_figures, 38);
    sections->addLayout(row);

    // "Countries", its count and range under it, the export at the end of the heading.
    m_countries = new GrowthCard({}, m_sections);
    m_countries->setObjectName(QStringLiteral("downloads.countries"));
    m_countryExport = new GrowthExportButton(QString::fromLatin1(kAdminDownloadsByCountryCsvName),
                                             [this] { return m_scope ? adminDownloadsByCountryCsv(*m_scope) : QString(); },
                                             QStringLiteral("downloads.countryExport"), m_countries);
    m_countriesHeader = new AdminCardHeader(QStringLiteral("Countries"), {}, m_countryExport, m_countries);
    m_countriesHeader->setObjectName(QStringLiteral("downloads.countriesHeader"));
    m_countries->body()->addWidget(m_countriesHeader);
    m_focusLine = new AdminCountryFocusLine(m_countries);
    m_focusLine->setObjectName(QStringLiteral("downloads.focus"));
    m_countries->body()->addWidget(m_focusLine);
    auto* countryRow = new QHBoxLayout;
    countryRow->setSpacing(T::spacing::xxl);
    auto* mapColumn = new QVBoxLayout;
    mapColumn->setSpacing(T::spacing::ml);
    m_map = new AdminCountryTileMap(m_countries);
    mapColumn->addWidget(m_map);
    m_legendLine = new AdminCountryLegend(m_countries);
    m_legendLine->setObjectName(QStringLiteral("downloads.mapLegend"));
    mapColumn->addWidget(m_legendLine);
    mapColumn->addStretch(1);
    countryRow->addLayout(mapColumn, 58);
    auto* listColumn = new QVBoxLayout;
    listColumn->setSpacing(0);
    m_countryScroll = new QScrollArea(m_countries);
    m_countryScroll->setObjectName(QStringLiteral("downloads.countryScroll"));
    m_countryScroll->setFrameShape(QFrame::NoFrame);
    m_countryScroll->setWidgetResizable(true);
    m_countryScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_countryScroll->viewport()->setAutoFillBackground(false);
    m_countryList = new AdminCountryRows(m_countryScroll);
    m_countryList->setObjectName(QStringLiteral("downloads.countryList"));
    m_countryScroll->setWidget(m_countryList);
    m_countryList->setAutoFillBackground(false);  // the rows stand on the card (the scroll area fills its widget)
    listColumn->addWidget(m_countryScroll);
    auto* showAll = new ShowAllButton(m_countries);
    showAll->setObjectName(QStringLiteral("downloads.showAll"));
    m_showAll = showAll;
    listColumn->addWidget(showAll);
    listColumn->addStretch(1);
    countryRow->addLayout(listColumn, 42);
    m_countries->body()->addLayout(countryRow);
    connect(showAll, &QAbstractButton::clicked, this, [this] {
        m_allCountries = !m_allCountries;
        rebuildCountries();
    });
    connect(m_map, &AdminCountryTileMap::hoveredChanged, this, [this] {
        if (!m_scope) return;
        m_focusLine->setCountry(&*m_scope, adminFocusedCountry(*m_scope, m_map->hovered()));
    });
    connect(m_map, &AdminCountryTileMap::countryClicked, this, &AdminDownloadsPage::openCountry);
    connect(m_countryList, &AdminCountryRows::countryClicked, this, &AdminDownloadsPage::openCountry);
    connect(m_countryList, &AdminCountryRows::hovered, m_map, &AdminCountryTileMap::setHovered);
    sections->addWidget(m_countries);
    sections->addWidget(growthFootnote(QStringLiteral("Downloads are first-time installs, by App Store country. Re-downloads are counted "
                                                      "apart. Apple sends each day's report about a day later."),
                                       m_sections));
    addContent(m_sections);

    connect(&m_growth, &app::AdminGrowthAccess::downloadsChanged, this, &AdminDownloadsPage::rebuild);
    connect(&m_growth, &app::AdminGrowthAccess::figuresChanged, this, &AdminDownloadsPage::rebuild);
    connect(&console, &app::AdminConsoleAccess::appsChanged, this, &AdminDownloadsPage::rebuild);
    connect(&console, &app::AdminConsoleAccess::progressChanged, this, [this] { m_range->setMenuEnabled(!m_console.isRefreshing()); });
    rebuild();
}

AdminDownloadsPage::~AdminDownloadsPage()
{
    if (m_sheet) m_sheet->close();
}

const AdminGrowthNotice* AdminDownloadsPage::statusNotice() const { return m_status->isVisibleTo(this) ? m_status : nullptr; }

const AdminDownloadsScope* AdminDownloadsPage::scope() const { return m_scope ? &*m_scope : nullptr; }

void AdminDownloadsPage::openCountry(const QString& code)
{
    if (m_sheet) m_sheet->close();
    m_sheet = new AdminCountrySheet(m_growth, m_console, code, this);
    m_sheet->present();
}

void AdminDownloadsPage::rebuild()
{
    m_range->setTitle(adminPeriodLabel(m_growth.downloadsRange()));
    m_range->setMenuEnabled(!m_console.isRefreshing());
    const bool unavailable = m_growth.growthUnavailable();
    const auto data = m_growth.downloads();
    m_notice->setVisible(unavailable);
    m_spinner->setVisible(!unavailable && !data);
    const std::optional<AdminReportNotice> notice = !unavailable && data ? adminDownloadsStatusNotice(*data) : std::nullopt;
    m_status->setVisible(notice.has_value());
    if (notice) m_status->setNotice(*notice);
    const bool sections = !unavailable && data && adminDownloadsShowsSections(*data);
    m_sections->setVisible(sections);
    if (!sections) {
        m_scope.reset();
        m_chart->setScope(nullptr);
        m_map->setScope(nullptr, growthPaletteColor(0));
        return;
    }
    QList<AdminScopeApp> registered;
    for (const auto& a : m_console.apps()) registered.append({a.id, a.name});
    const AdminScopeApp current = growthCurrentApp(m_console);
    m_scope = AdminDownloadsScope::make(*data, registered, m_console.showsAllApps(), current);

    AdminGrowthInputs inputs;
    inputs.range = m_growth.downloadsRange();
    inputs.currentAppName = current.name;
    inputs.signups = downloadsRangeSignups(m_growth, *data);
    if (const auto page = m_growth.revenuePage(current.id)) inputs.payingCustomers = page->activeSubscribers.total;
    QList<GrowthTileData> tiles;
    for (const auto& g : adminDownloadsGrowthMetrics(*m_scope, inputs)) tiles.append(growthTileOf(g));
    m_tiles->setTiles(tiles);
    m_figuresCard->setFigures(adminDownloadsFigures(*m_scope, inputs.range, m_console.showsAllApps() ? QStringLiteral("All Apps") : current.name,
                                                    inputs.signups));

    // Another app or range starts the chart over: no pick, no highlighted app, the table closed.
    const QString identity = (m_console.showsAllApps() ? QStringLiteral("All Apps") : current.name) + adminPeriodLabel(m_growth.downloadsRange());
    if (identity != m_chartIdentity) {
        m_chartIdentity = identity;
        m_chart->resetState();
    }
    m_chartCaption->setText(adminPeriodLabel(m_growth.downloadsRange()));
    m_chart->setScope(&*m_scope);
    rebuildCountries();
}

void AdminDownloadsPage::rebuildCountries()
{
    if (!m_scope) return;
    const qsizetype n = m_scope->countries.size();
    m_countriesHeader->setCaption(QString::number(n) + QStringLiteral(" countries \u00B7 ") + adminPeriodLabel(m_growth.downloadsRange()));
    m_countryExport->setAvailable(n > 0);
    const ui::AdaptiveColor tint = m_scope->apps.size() == 1
                                       ? growthPaletteColor(adminDownloadsAppPaletteIndex(m_scope->apps.front().appleId, m_scope->data.apps))
                                       : growthPaletteColor(0);
    m_map->setScope(&*m_scope, tint);
    m_legendLine->setLegend(tint, adminCountriesOffMap(*m_scope));
    m_focusLine->setCountry(&*m_scope, adminFocusedCountry(*m_scope, m_map->hovered()));
    const AdminCountryList list = adminCountryList(*m_scope, m_allCountries);
    m_countryList->setRows(list.rows);
    // Every country scrolls in a fixed height that follows the text size; the first ten stand as they are.
    m_countryScroll->setVerticalScrollBarPolicy(list.scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    m_countryScroll->setFixedHeight(list.scrolls ? int(ui::scaledSize(T::admin::countryListMaxHeight)) : m_countryList->sizeHint().height());
    m_showAll->setVisible(list.showAllButton);
    static_cast<ShowAllButton*>(m_showAll)->setTexts(list.buttonTitle, list.hiddenTotal ? growthGrouped(*list.hiddenTotal) : QString());
}

}  // namespace pennrook::features::admin

#include "moc_AdminDownloadsPage.cpp"
