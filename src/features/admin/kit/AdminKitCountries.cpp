/*
 * Shows downloads by country as a tile map, a legend, a focus line and a list of rows, with a
 * notice tile and a signup count beside them. Owners push data in through the setters, and the map
 * and the rows answer with hover and click signals; none of these widgets calls another. Map and
 * rows paint their items themselves, so drawing and hit testing must share the same geometry. The
 * map's tiles and the legend's pieces are laid out afresh from the current width, so a resize
 * leaves no stale positions behind.
 */
#include "features/admin/kit/AdminKitCountries.h"

#include "features/admin/AdminDownloadsFiguresCard.h"
#include "features/admin/kit/AdminKitGrowth.h"
#include "features/admin/kit/AdminKitMarks.h"
#include "features/admin/kit/AdminKitMetrics.h"
#include "interface/AdminConsoleAccess.h"
#include "interface/AdminGrowthAccess.h"
#include "model/admin/AdminDates.h"
#include "model/admin/AdminDownloadsGrowth.h"
#include "model/admin/AdminDownloadsMap.h"
#include "model/admin/AdminRetentionFigures.h"
#include "ui/Accent.h"
#include "ui/KitPainter.h"
#include "ui/PlainText.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
#include "ui/controls/GlassCapsuleButton.h"
#include "ui/controls/KitButton.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/page/ShellKit.h"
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

// ---- tile map ------------------------------------------------------------------------------------

AdminCountryTileMap::AdminCountryTileMap(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("admin-country-map-grid"));
    // Without tracking, Qt sends move events only while a button is held, and hovering would do
    // nothing.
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
    // The codes decide which tiles exist and in which order they are searched and painted; the two
    // tables only look up by code. Clearing them first keeps countries of the former scope from
    // lingering, and no scope leaves the map without tiles.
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
    // The width left after both pads and the gaps between columns, one fewer than the columns, is
    // shared evenly. At 360 wide, ten columns would give (360 - 24 - 27) / 10 = 30.9, and a height
    // of about 26.6. The floor of 8 keeps the size positive in a very narrow widget.
    const double w = std::max(8.0, (width() - 2 * pad - (kAdminCountryGridColumns - 1) * gap) / kAdminCountryGridColumns);
    return {w, w * 0.86};
}

int AdminCountryTileMap::heightForWidth(int width) const
{
    // Repeats the sum of `cellSize` for a width that is only proposed, so the two must change
    // together: 24 is both pads, 3.0 the gap. With ten columns and five rows at 360 wide it would
    // give 24 + 132.87 + 12, rounded up to 169 so the last row is not cut.
    const double w = std::max(8.0, (width - 24 - (kAdminCountryGridColumns - 1) * 3.0) / kAdminCountryGridColumns);
    return int(std::ceil(24 + kAdminCountryGridRows * w * 0.86 + (kAdminCountryGridRows - 1) * 3.0));
}

QRectF AdminCountryTileMap::tileRect(const QString& code) const
{
    const auto it = adminCountryPositions().constFind(code);
    // A code without a place on the grid gets an empty rectangle, which contains no point, so such
    // a tile cannot be hit. Grid places count from 1, so column 1 starts right at the padding.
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
    // Both the tile left and the tile entered need repainting, each widened by a margin; the
    // region is gathered before the hovered code is replaced because it needs both codes. The rest
    // of the map stays as painted.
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
    // Set on each move, not only when the tile changes, so the text catches up with a scope that
    // was replaced under a resting pointer.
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
    ui::paint::fillPath(painter, ui::paint::continuousRect(QRectF(rect()), T::admin::mapRadius), ctx.color(T::insetSurface()));
    QColor empty(118, 118, 128);
    empty.setAlphaF(dark ? 0.26 : 0.12);
    const QColor tint = ctx.color(m_tint);
    const QFont font = ui::kitFont(T::admin::mapTileTextSize, FontWeight::bold);
    for (const QString& code : m_codes) {
        const QRectF r = tileRect(code);
        if (!event->region().intersects(r.toAlignedRect())) continue;
        // No opacity means the count has no shade: the tile takes the neutral grey and secondary
        // ink. Otherwise the tint takes the shade as its alpha, and the ink turns white or primary
        // so the code stays readable on it.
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
    // Icon and spinner share one slot of fixed size, so switching between them does not move the
    // texts.
    m_mark = new QStackedWidget(content);
    m_icon = new ui::IconTile(QStringLiteral("arrow.down.circle"), ui::AccentStore::shared().color(), 32, T::iconTile::rowRadius, m_mark);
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
    frame->addWidget(new ui::Tile(content, T::tile::padding, T::tile::radius, false, this));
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
    // No row empties and hides the labels. The detail also needs the scope, so a row without one
    // shows its name and count with an empty detail.
    m_name->setText(row ? growthCountryTitle(row->flag, row->name) : QString());
    m_count->setText(row ? adminDownloadsCountText(row->total) : QString());
    m_detail->setText(scope && row ? adminFocusDetail(*scope, *row) : QString());
    for (ui::ThemedLabel* label : {m_name, m_count, m_detail}) label->setVisible(row != nullptr);
}

QStringList AdminCountryFocusLine::texts() const { return {m_name->text(), m_count->text(), m_detail->text()}; }

// Hidden labels take no room in a layout, so without this floor the line would collapse when no
// country is in focus and whatever stands below would jump. The minimum holds the same floor.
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
    // The swatches are colour only, so the spoken name strings together the texts alone, with the
    // off-map count at the end when there is one.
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
    // A piece with empty text is a swatch, and only a swatch uses the opacity; the later steps
    // rely on this rule, so a shade must not have an empty label. Rectangles are left blank until
    // the widths are known.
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
        // The narrow gap stands only between a swatch and its own label; a swatch, or a text after
        // a text, gets the wide one. The line runs: Downloads, wide, swatch, narrow, label, wide,
        // next swatch, and so on. The second pass repeats this rule and must match it, or the
        // scale would be worked out for another line.
        if (i > 0) fixed += pieces[i].text.isEmpty() || !pieces[i - 1].text.isEmpty() ? kLegendSpacing : kSwatchSpacing;
    }
    const double room = width() - fixed;
    // With 180 of room for 200 of text the scale is 0.9; with 140 it would be 0.7 and is held at
    // 0.8, so the line then runs past the widget's end. The test for no text avoids a division by
    // zero.
    const double scale = texts <= 0 || room >= texts ? 1.0 : std::max(0.8, room / texts);
    font = scale < 1.0 ? ui::kitFontExact(ui::pixelSize(natural) * scale) : natural;
    const double h = height();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    double x = 0;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0) x += pieces[i].text.isEmpty() || !pieces[i - 1].text.isEmpty() ? kLegendSpacing : kSwatchSpacing;
        Piece& piece = pieces[i];
        // Measured again in the final font, which also goes back to the caller; drawing in another
        // font would not fit these boxes.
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
    // The natural width without shrinking; the gaps follow the same rule as in `layoutPieces`,
    // wide before a swatch and narrow before its label.
    for (const auto& shade : adminCountryShades())
        w += kLegendSpacing + kSwatch.width() + kSwatchSpacing + ui::paint::textWidth(font, QString::fromLatin1(shade.label));
    if (m_offMap > 0) w += kLegendSpacing + ui::paint::textWidth(font, offMapText());
    return {ui::ceilInt(w), ui::ceilInt(std::max(ui::paint::lineHeight(font), kSwatch.height()))};
}

// A minimum width of 0 lets a layout squeeze the line; shrinking the texts and then cutting them
// deals with what does not fit.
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
    const QPainterPath shape = ui::paint::capsule(r);
    ui::paint::fillPath(painter, shape, ctx.color(T::chipFill()));
    painter.save();
    // The clip rounds the outer ends and cuts what runs over. Fractions are clamped one by one,
    // not as a sum: 0.7 and 0.5 on a bar of 200 give parts of 140 and 100, and the second shows
    // only 60.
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
    // Every row has the same height, and `rowRect` and `rowAt` rely on that: row i starts at i
    // times it. The widget is fixed at exactly the rows' total, so there is no empty band below
    // the last one.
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
    // A widget has one tooltip, but here each row has its own, so the text is made when Qt asks
    // for it. Passing the row's rectangle lets Qt drop the tip once the pointer leaves that row;
    // the row is set whenever the text is not empty.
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
    // The conversion cuts towards zero, so a `y` of -0.5 would come out as row 0; that is why the
    // sign is tested on the position itself. Only the height counts, `x` is not looked at.
    const int row = int(position.y()) / kCountryRow;
    if (position.y() < 0 || row >= m_rows.size()) return std::nullopt;
    return row;
}

void AdminCountryRows::mouseMoveEvent(QMouseEvent* event)
{
    const auto row = rowAt(event->position());
    // The pointed country is kept by code, not by row number, so moving within a row stays quiet
    // and the signal goes out only when the country changes; past the rows the code is none.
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
    // Other buttons go to the base class, which ignores them, so the press can reach the parent.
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
    // Only rows touched by the update are painted. `bottom` of a QRect is its last pixel line, so
    // an update of exactly the first row ends one short of the row height and gives 0 for both
    // `first` and `last`.
    const int first = std::max(0, event->rect().top() / kCountryRow);
    const int last = std::min(int(m_rows.size()) - 1, event->rect().bottom() / kCountryRow);
    for (int i = first; i <= last; ++i) {
        const AdminCountryListRow& row = m_rows[i];
        const QRectF r = QRectF(rowRect(i)).adjusted(T::admin::countryRowSideInset, T::spacing::m, -T::admin::countryRowSideInset, -T::spacing::m);
        // The divider belongs to the top of a row and is left out for the first, so it stands only
        // between rows; it spans the full width, past the side insets.
        if (i > 0) painter.fillRect(QRectF(0, rowRect(i).top(), width(), T::dividerLine::thickness), ctx.color(T::divider()));
        const QRectF line(r.left(), r.top(), r.width(), r.height() - T::admin::countryBarGap - T::admin::countryBarHeight);
        // From the leading edge: position, flag, name; from the trailing edge: share, then downloads.
        const auto lead = [&](double& x, double w) { const QRectF box = rtl ? QRectF(line.right() - x - w, line.top(), w, line.height()) : QRectF(line.left() + x, line.top(), w, line.height()); x += w + T::admin::countryColumnGap; return box; };
        const auto trail = [&](double& x, double w) { const QRectF box = rtl ? QRectF(line.left() + x, line.top(), w, line.height()) : QRectF(line.right() - x - w, line.top(), w, line.height()); x += w + T::admin::countryColumnGap; return box; };
        // Each offset counts inwards from its own edge and grows by the box's width plus the
        // column gap with every call, so the order of the calls below is the order on screen.
        // Without a position or a flag the next column moves up to take its place.
        double start = 0, end = 0;
        if (m_ranked) ui::paint::drawTextLine(painter, lead(start, T::admin::countryPositionWidth), QString::number(row.position), position, secondary, Qt::AlignLeading | Qt::AlignVCenter);
        if (!row.country.flag.isEmpty()) {
            const QString f = growthCountryTitle(row.country.flag, {}).trimmed();
            ui::paint::drawTextLine(painter, lead(start, ui::paint::textWidth(flag, f)), f, flag, primary, Qt::AlignCenter);
        }
        ui::paint::drawTextLine(painter, trail(end, m_ranked ? T::admin::countryRankedShareWidth : T::admin::countryShareWidth), adminPercentOneDecimal(row.country.fraction), share, secondary, Qt::AlignTrailing | Qt::AlignVCenter);
        const QString total = growthGrouped(row.country.total);
        ui::paint::drawTextLine(painter, trail(end, ui::paint::textWidth(name, total)), total, name, primary, Qt::AlignTrailing | Qt::AlignVCenter);
        // The name comes last because it takes what the columns on both sides leave; `start` and
        // `end` already include their column gaps. The floor of 0 covers a line too narrow for the
        // columns.
        const double nameWidth = std::max(0.0, line.width() - start - end - T::admin::countryNameGap);
        const QString shown = QFontMetricsF(name).elidedText(row.country.name, Qt::ElideRight, nameWidth);
        ui::paint::drawTextLine(painter, lead(start, nameWidth), shown, name, primary, Qt::AlignLeading | Qt::AlignVCenter);
        const double indent = m_ranked ? T::admin::countryPositionWidth + T::admin::countryColumnGap : 0;  // under the name, past the position
        // The indent comes off the leading side: left to right the bar starts further in, right to
        // left only its width shrinks while its left edge stays.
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
    // The number of users goes in as none, not 0, while there are no retention figures, so a
    // missing total cannot be taken for a real zero.
    return adminDownloadsRangeSignups(data.range, growth.downloadsRange() == AdminDownloadsRange::all,
                                      retention ? std::optional<qint64>(retention->users) : std::nullopt, days);
}

}  // namespace pennrook::features::admin

#include "moc_AdminKitCountries.cpp"
