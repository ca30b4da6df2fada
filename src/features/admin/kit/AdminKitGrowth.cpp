/*
 * Provides the building blocks of the admin growth pages: tint lookups, cards, metric tiles with
 * sparklines, bar rows, a menu button and a CSV export button. A model metric becomes tile data in
 * growthTileOf, the grid hands that data to its tiles by position, and each tile passes it on to
 * its figure card and spark button. Pressing the spark button opens a history sheet made from the
 * same stored data, with the currency that was set separately. An export builds its text first,
 * writes it on a pool worker and reports back only if its button still exists.
 */
#include "features/admin/kit/AdminKitGrowth.h"

#include "features/admin/kit/AdminKitCard.h"
#include "features/admin/kit/AdminKitInfo.h"
#include "features/admin/kit/AdminKitMarks.h"
#include "features/admin/kit/AdminKitTimeline.h"
#include "interface/AdminConsoleAccess.h"
#include "model/admin/AdminChartFigures.h"
#include "model/admin/AdminDownloadsGrowth.h"
#include "model/admin/AdminDownloadsMap.h"
#include "model/admin/AdminDownloadsScope.h"
#include "ui/Accent.h"
#include "ui/KitPainter.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
#include "ui/controls/GlassCapsuleButton.h"
#include "ui/controls/KitButton.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/layout/KitLayouts.h"
#include "ui/tokens/Admin.h"

#include "platform/OwnerOnlyFiles.h"
#include "platform/PoolWork.h"

#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtCore/QStandardPaths>
#include <QtCore/QThreadPool>
#include <QtGui/QFontDatabase>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QFileDialog>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainterPath>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace pennrook::features::admin {

namespace T = ui::DesignTokens;
using ui::FontWeight;

// Wraps the index in both directions, so any integer gets a colour. With a palette of six, 7 gives
// colour 1 and -1 gives colour 5.
ui::AdaptiveColor growthPaletteColor(int index)
{
    const auto& palette = T::chartPalette();
    if (palette.isEmpty()) return T::inkSecondary();
    // The second addition and remainder are there for negative indexes: C++ keeps the sign, so -1
    // % 6 is -1, and only (-1 + 6) % 6 lands on 5.
    return palette.value(((index % palette.size()) + palette.size()) % palette.size());
}

ui::ThemedLabel* growthLabel(const QString& text, double size, FontWeight weight, const ui::AdaptiveColor& color,
                             QWidget* parent, const QString& name, bool wrapped)
{
    auto* label = wrapped ? new ui::ThemedLabel(text, size, weight, color, ui::TextLines::wrapped, parent)
                          : new ui::ThemedLabel(text, size, weight, color, parent);
    if (!name.isEmpty()) label->setObjectName(name);
    return label;
}

QString growthGrouped(qint64 n) { return QLocale().toString(n); }

// Looks up the console's current app by id to pair it with its name. If the list has no such id,
// for instance because it is empty, the result is the built-in app, so callers get a usable id and
// name either way.
model::admin::AdminScopeApp growthCurrentApp(app::AdminConsoleAccess& console)
{
    const QString id = console.currentAppId();
    for (const auto& a : console.apps())
        if (a.id == id) return {a.id, a.name};
    return {QStringLiteral("pennrook"), QStringLiteral("Pennrook")};
}

namespace {
// Whether the screen can draw flags: they need a colour emoji font (Debian's
// fonts-noto-color-emoji); without one a flag would show as two empty boxes.
bool flagsDrawable()
{
    // The font families are searched once, on the first call, and the answer is kept for the life
    // of the process. An emoji font installed while the app runs counts only after a restart.
    static const bool drawable = [] {
        for (const QString& family : QFontDatabase::families())
            if (family.contains(QLatin1String("Emoji"), Qt::CaseInsensitive)) return true;
        return false;
    }();
    return drawable;
}
}  // namespace

// Puts the flag and a space before the name. Without a flag the name stands alone, with no leading
// space; without an emoji font, adminFlagLetters supplies the text that takes the flag's place.
QString growthCountryTitle(const QString& flag, const QString& name)
{
    if (flag.isEmpty()) return name;
    return (flagsDrawable() ? flag : model::admin::adminFlagLetters(flag)) + u' ' + name;
}

// Empties a layout but keeps the layout itself, going into nested layouts first so that their
// widgets are deleted too. Widgets are deleted at once, not later, so don't call this from a
// signal handler of a widget that stands in the layout.
void growthClearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (item->layout()) growthClearLayout(item->layout());
        // Null for a nested layout or a spacer, where the delete does nothing. A nested layout is
        // its own item, so the next line deletes it, by then empty.
        delete item->widget();
        delete item;
    }
}

// Colour numbers of the overview. 0 and every number outside 1 to 4 give the accent colour. The
// numbering differs from growthTint's: 1 is green here and amber there, so a number meant for one
// must not go to the other.
ui::AdaptiveColor overviewTint(int color)
{
    switch (color) {
    case 1: return consoleGreen();
    case 2: return T::rust();
    case 3: return T::violet();
    case 4: return consolePink();
    default: return ui::AccentStore::shared().color();
    }
}

// Numbers 0 to 4 name fixed colours and ignore `paletteIndex`; any other number takes the palette
// colour at that index. growthTileOf passes the model's colour enum as an int, so reordering that
// enum changes the tints.
ui::AdaptiveColor growthTint(int color, int paletteIndex)
{
    switch (color) {
    case 0: return T::teal();
    case 1: return consoleAmber();
    case 2: return T::deepIndigo();
    case 3: return consoleGreen();
    case 4: return ui::AccentStore::shared().color();
    default: return growthPaletteColor(paletteIndex);
    }
}

// ---- card ----------------------------------------------------------------------------------------

GrowthCard::GrowthCard(const QString& title, QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(T::spacing::xl, T::spacing::block, T::spacing::xl, T::spacing::xl);
    column->setSpacing(T::spacing::ml);
    m_title = new ui::ThemedLabel(title, T::admin::growthTitleSize, FontWeight::semibold, T::inkPrimary(), this);
    // Hidden, the title takes no room in the column, so a card without a title starts with its
    // body.
    m_title->setVisible(!title.isEmpty());
    column->addWidget(m_title);
    // Content has its own nested layout, which keeps the outer column's order fixed: title at 0,
    // then the caption if there is one, then the body.
    m_body = new QVBoxLayout;
    m_body->setSpacing(T::spacing::ml);
    column->addLayout(m_body);
    ui::followTheme(this);
}

void GrowthCard::setTitle(const QString& title)
{
    m_title->setText(title);
    m_title->setVisible(!title.isEmpty());
}

void GrowthCard::setCaption(const QString& caption)
{
    // The caption label is made on the first call, so cards that never get a caption carry no
    // extra widget. Later calls change its text, and an empty caption hides it.
    if (!m_caption) {
        m_caption = new ui::ThemedLabel(caption, T::typeSize::subheadline, FontWeight::regular, T::inkTertiary(), ui::TextLines::wrapped, this);
        m_caption->setObjectName(QStringLiteral("growth.cardCaption"));
        // Caps the caption at two lines of text. With a line height of 15.4 the two lines need
        // 30.8, rounded up to 31, and captionRounding is added to that.
        m_caption->setMaximumHeight(ui::ceilInt(2 * ui::paint::lineHeight(ui::kitFont(T::typeSize::subheadline))) + T::admin::captionRounding);
        // Index 1 lies between title and body. The cast holds because the constructor installs a
        // QVBoxLayout; another kind of layout there would break it.
        static_cast<QVBoxLayout*>(layout())->insertWidget(1, m_caption);
    }
    m_caption->setText(caption);
    m_caption->setVisible(!caption.isEmpty());
}

void GrowthCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintAdminCardSurface(painter, *this);
}

QWidget* growthHeading(const QString& title, const QString& caption, QWidget* parent, ui::ThemedLabel** captionView)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(T::spacing::xs, T::spacing::s, T::spacing::xs, 0);
    auto* heading = new ui::ThemedLabel(title, T::typeSize::callout, FontWeight::semibold, consoleMutedInk(), row);
    heading->setAccessibleDescription(QStringLiteral("heading"));
    layout->addWidget(heading, 0, Qt::AlignBaseline);
    layout->addStretch(1);
    // A caller that passes `captionView` gets a label even for an empty caption, so it can fill in
    // the text later. With neither a caption nor a pointer, no label is made.
    if (!caption.isEmpty() || captionView) {
        auto* label = new ui::ThemedLabel(caption, T::typeSize::footnote, FontWeight::regular, T::inkSecondary(), row);
        layout->addWidget(label, 0, Qt::AlignBaseline);
        if (captionView) *captionView = label;
    }
    return row;
}

QWidget* growthFootnote(const QString& text, QWidget* parent)
{
    auto* note = new ui::ThemedLabel(text, T::typeSize::caption, FontWeight::regular, T::inkSecondary(), ui::TextLines::wrapped, parent);
    note->setContentsMargins(T::spacing::xs, T::spacing::xs, T::spacing::xs, T::spacing::m);
    return note;
}

// ---- metric tile ---------------------------------------------------------------------------------

// The trend as a small filled area under its line; a press opens the figure's history.
class GrowthSparkButton : public ui::KitButton {
public:
    explicit GrowthSparkButton(QWidget* parent) : KitButton(parent) { setFixedSize(T::admin::chartButtonWidth, T::admin::chartButtonHeight); }
    void setTrend(QList<double> trend, ui::AdaptiveColor color, GrowthFlatTrend flat)
    {
        m_trend = std::move(trend);
        m_color = std::move(color);
        m_flat = flat;
        update();
    }

protected:
    double shapeRadius() const override { return T::admin::sparklineButtonRadius; }
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override
    {
        const QRectF area(rect());
        // Points are worked out again on each paint from the button's present rectangle, by the
        // same static function that others can call without a widget. Fewer than two values give
        // no points, and nothing is drawn.
        const QList<QPointF> points = GrowthTile::sparkline(m_trend, area, m_flat);
        if (points.isEmpty()) return;
        painter.setOpacity(isEnabled() ? 1.0 : 0.4);  // nothing to open
        const QColor tint = ctx.color(m_color);
        QPainterPath line(points.front());
        for (qsizetype i = 1; i < points.size(); ++i) line.lineTo(points[i]);
        // The area is a copy of the line, carried down to the bottom edge and closed. The line
        // itself stays open, so the stroke drawn later follows only the trend and not the sides or
        // the base.
        QPainterPath fill = line;
        fill.lineTo(points.back().x(), area.bottom());
        fill.lineTo(points.front().x(), area.bottom());
        fill.closeSubpath();
        QLinearGradient gradient(area.topLeft(), area.bottomLeft());
        gradient.setColorAt(0, ui::withOpacity(tint, 0.3));
        gradient.setColorAt(1, ui::withOpacity(tint, 0.02));
        painter.fillPath(fill, gradient);
        QPen pen(tint, T::admin::sparklineStroke);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(line);
    }

private:
    QList<double> m_trend;
    ui::AdaptiveColor m_color;
    GrowthFlatTrend m_flat = GrowthFlatTrend::middle;
};

// Turns a model metric into what a tile shows. `flat` and `money` are not set here and keep their
// defaults; a caller that needs others changes them on the result.
GrowthTileData growthTileOf(const model::admin::AdminGrowthMetric& m)
{
    // These values are matched by position, so their order must follow the member order of
    // GrowthTileData. The remaining members are set by name below.
    GrowthTileData tile{m.id, m.title, m.value, m.caption, m.trend, growthTint(int(m.color), m.paletteIndex)};
    tile.dates = m.dates;
    tile.historyCaption = m.caption + QStringLiteral(" \u00B7 UTC");
    tile.icon = m.icon;
    tile.appIcon = adminAppIconOf(m.appIcon);
    return tile;
}

GrowthTile::GrowthTile(QWidget* parent) : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Every tile has its caption line, even an empty one, so tiles side by side stand alike.
    m_card = new AdminFigureCard({{}, {}, std::nullopt, QString(), T::inkPrimary()}, nullptr, nullptr, this);
    outer->addWidget(m_card);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void GrowthTile::setData(GrowthTileData data)
{
    // Equal data changes nothing, so a refresh with the same figures costs no rebuild. The
    // currency is not part of this comparison; it arrives through setCurrency.
    if (m_data == data) return;
    // Must be worked out before `m_data` is replaced, since it compares old with new. The icon
    // widget is built anew only when its look changes or there is none yet.
    const bool iconChanged = !m_card->icon() || m_data.icon != data.icon || m_data.appIcon != data.appIcon || m_data.color != data.color;
    m_data = std::move(data);
    if (iconChanged) showIcon();
    m_card->setTitle(m_data.title);
    m_card->setValue(m_data.value);
    m_card->setCaption(m_data.caption);
    setAccessibleName(m_data.title);
    setAccessibleDescription(m_data.value);
    // A line needs two points. The spark button is made when the first such trend arrives and is
    // reused from then on.
    if (m_data.trend.size() >= 2) {
        if (!m_spark) {
            m_spark = new GrowthSparkButton(this);
            m_spark->setObjectName(QStringLiteral("admin.metric.history"));
            connect(m_spark, &QAbstractButton::clicked, this, &GrowthTile::presentHistory);
            m_card->setTrend(m_spark);
        }
        m_spark->setTrend(m_data.trend, m_data.color, m_data.flat);
        m_spark->setLabel(QStringLiteral("Inspect ") + m_data.title + QStringLiteral(" history"));
        // The history needs one date per value. With 30 values and 29 dates the sparkline is still
        // drawn, dimmed to 0.4, but it can't be pressed.
        m_spark->setEnabled(m_data.dates.size() == m_data.trend.size());
        m_spark->show();
    } else if (m_spark) {
        // Hidden rather than deleted, so it can return with a later trend; historyButton treats it
        // as absent meanwhile.
        m_spark->hide();
    }
}

void GrowthTile::showIcon()
{
    // An app's own icon stands on the palette's pink, never with the online dot.
    QWidget* icon = m_data.appIcon ? static_cast<QWidget*>(new AdminAppIconView(m_data.appIcon, 28, growthPaletteColor(4)))
                                   : adminFigureIcon(m_data.icon, m_data.color);
    m_card->setIcon(icon);
}

// Asks isHidden, not isVisible: a button that was shown inside a window not yet on screen still
// counts as present.
QAbstractButton* GrowthTile::historyButton() const { return m_spark && !m_spark->isHidden() ? m_spark : nullptr; }

// Opens the history sheet for the data the tile holds now. Returns null if there is no spark
// button or no dated points. The sheet deletes itself on closing, so a caller must not keep the
// bare pointer beyond that.
QWidget* GrowthTile::presentHistory()
{
    const auto points = model::admin::adminTrendHistory(m_data.dates, m_data.trend);
    if (!historyButton() || points.isEmpty()) return nullptr;
    auto* sheet = new AdminMetricHistorySheet(m_data.title, m_data.historyCaption, points, m_data.color, m_data.money, m_currency,
                                              window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->present();
    return sheet;
}

// Spreads the values evenly over the width and scales them between the lowest, at 0.9 of the
// height, and the highest, at 0.05. In an area 100 wide and 40 high, the trend 10, 20, 30 gives
// (0, 36), (50, 19) and (100, 2), measured from the top left.
QList<QPointF> GrowthTile::sparkline(const QList<double>& trend, const QRectF& area, GrowthFlatTrend flat)
{
    QList<QPointF> points;
    // Also protects the division by size - 1 below, which would be by zero for a single value.
    if (trend.size() < 2) return points;
    const auto [low, high] = std::minmax_element(trend.cbegin(), trend.cend());
    const double span = *high - *low;
    const double w = area.width(), h = area.height();
    for (qsizetype i = 0; i < trend.size(); ++i) {
        const double x = area.left() + w * double(i) / double(trend.size() - 1);
        double y;
        // A trend of equal values has no span to divide by, so its height is fixed: for the
        // overview, on the bottom edge if all are zero and at 0.4 of the height otherwise; in the
        // other case, halfway down.
        if (span > 0) y = h * (0.9 - 0.85 * (trend[i] - *low) / span);
        else if (flat == GrowthFlatTrend::overview) y = *high == 0 ? h : 0.4 * h;
        else y = 0.5 * h;
        points.append({x, area.top() + y});
    }
    return points;
}

// The prefix names the grid and starts each tile's object name. A column count of zero or less is
// raised to one.
GrowthTileGrid::GrowthTileGrid(int columns, QString prefix, QWidget* parent)
    : QWidget(parent),
      m_prefix(std::move(prefix)),
      m_grid(new ui::EvenGrid({ui::scaledSize(kMinimumTileWidth), 12, std::max(1, columns), false}, this))
{
    setObjectName(m_prefix);
    m_grid->setContentsMargins(0, 0, 0, 0);
}

void GrowthTileGrid::setCurrency(const model::admin::AdminCurrencyDisplay& currency)
{
    // Kept as well as passed on, because setTiles creates tiles later and gives them this
    // currency.
    m_currency = currency;
    for (GrowthTile* tile : m_tiles) tile->setCurrency(currency);
}

// Reuses tiles by position instead of rebuilding them: going from four to two deletes the last
// two, and going back appends two new ones. Pointers to tiles may therefore dangle after a call
// with a shorter list.
void GrowthTileGrid::setTiles(const QList<GrowthTileData>& tiles)
{
    while (m_tiles.size() > tiles.size()) delete m_tiles.takeLast();
    while (m_tiles.size() < tiles.size()) {
        auto* tile = new GrowthTile(this);
        m_grid->addWidget(tile);
        m_tiles.append(tile);
    }
    for (qsizetype i = 0; i < tiles.size(); ++i) {
        // A reused tile may now stand for another metric, so its object name is set again from the
        // new id.
        m_tiles[i]->setObjectName(m_prefix + u'.' + tiles[i].id);
        m_tiles[i]->setCurrency(m_currency);
        m_tiles[i]->setData(tiles[i]);
    }
}

// ---- bars ----------------------------------------------------------------------------------------

GrowthBars::GrowthBars(QWidget* parent) : QWidget(parent)
{
    // The fixed vertical policy makes sizeHint the height in a layout, and that follows the number
    // of rows.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ui::followTheme(this);
}

void GrowthBars::setRows(QList<GrowthBarRow> rows)
{
    if (m_rows == rows) return;
    m_rows = std::move(rows);
    // Makes the layout ask for sizeHint again, as the row count may have changed. The repaint is
    // asked for separately, since new rows of the same count leave the size as it was.
    updateGeometry();
    update();
}

void GrowthBars::mousePressEvent(QMouseEvent* event)
{
    // Whole division picks the row: a press at two and a half row heights gives row 2. Presses
    // below the last row are ignored, which also covers an empty list, as that still takes up one
    // row's height.
    const int row = int(event->position().y()) / kRowHeight;
    if (row >= 0 && row < m_rows.size()) Q_EMIT rowClicked(row);
}

QSize GrowthBars::sizeHint() const { return {T::admin::growthBarsWidth, std::max(1, int(m_rows.size())) * kRowHeight}; }

void GrowthBars::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ui::PaintContext ctx = ui::PaintContext::current(this);
    const QFont labelFont = ui::kitFont(T::typeSize::subheadline);
    const QFont valueFont = ui::kitFont(T::typeSize::subheadline, FontWeight::semibold);
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const GrowthBarRow& row = m_rows[i];
        const QRectF r(0, double(i) * kRowHeight, width(), kRowHeight);
        // The value is measured first and keeps its full width; the label gets what remains after
        // the gap, never less than zero.
        const double vw = ui::paint::textWidth(valueFont, row.value) + 2;
        ui::paint::drawTextLine(painter, QRectF(r.right() - vw, r.top(), vw, T::admin::growthBarLabelHeight), row.value, valueFont, ctx.color(T::inkPrimary()),
                                Qt::AlignTrailing | Qt::AlignVCenter);
        ui::paint::drawTextLine(painter, QRectF(r.left(), r.top(), std::max(0.0, r.width() - vw - T::admin::growthBarLabelGap), T::admin::growthBarLabelHeight), row.label, labelFont,
                                ctx.color(T::inkPrimary()), Qt::AlignLeading | Qt::AlignVCenter);
        const QRectF track(r.left(), r.top() + T::admin::growthBarTrackTop, r.width(), T::admin::growthBarThickness);
        QColor back = ctx.color(T::inkSecondary());
        back.setAlphaF(0.14);
        ui::paint::fillPath(painter, ui::paint::continuousRect(track, T::admin::growthBarRadius), back);
        // Fractions outside 0 to 1 are pulled back, so a bar can't run past its track. A fraction
        // above zero is drawn at least as wide as the bar is thick, so small shares stay visible,
        // while zero leaves the bare track.
        const double f = std::clamp(row.fraction, 0.0, 1.0);
        if (f > 0)
            ui::paint::fillPath(painter, ui::paint::continuousRect(QRectF(track.left(), track.top(), std::max(T::admin::growthBarThickness, track.width() * f), T::admin::growthBarThickness),
                                                          T::admin::growthBarRadius),
                                ctx.color(row.color));
    }
}

// ---- menu ----------------------------------------------------------------------------------------

GrowthMenuButton::GrowthMenuButton(const QString& objectName, QWidget* parent) : QWidget(parent)
{
    setObjectName(objectName);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_button = new ui::GlassCapsuleButton({}, QStringLiteral("chevron.down"), this);
    m_button->setObjectName(objectName + QStringLiteral(".button"));
    layout->addWidget(m_button);
    m_menu = new QMenu(this);
    m_menu->setObjectName(objectName + QStringLiteral(".menu"));
    // popup returns at once, unlike exec, so the click handler doesn't wait for a choice. The menu
    // opens at the button's lower left corner.
    connect(m_button, &QAbstractButton::clicked, this, [this] { m_menu->popup(m_button->mapToGlobal(QPoint(0, m_button->height()))); });
}

void GrowthMenuButton::setTitle(const QString& title) { m_button->setTitle(title); }

QString GrowthMenuButton::title() const { return m_button->title(); }

void GrowthMenuButton::setMenuEnabled(bool enabled) { m_button->setEnabled(enabled); }

// ---- export --------------------------------------------------------------------------------------

namespace {
// Takes everything by value, because a coroutine outlives the call that started it and references
// could dangle after the first suspension. `button` is a QPointer for the same reason: it turns
// null if the widget goes away during the write.
QCoro::Task<> writeExport(QPointer<GrowthExportButton> button, QString path, QByteArray bytes,
                          std::function<void(GrowthExportButton*, const QString&, std::optional<QString>)> done)
{
    auto work = [path, bytes = std::move(bytes)] { return platform::writeOwnerOnlyFile(path, bytes, platform::SaveFolder::asChosen); };
    const auto written = co_await platform::runInPool(*QThreadPool::globalInstance(), std::move(work));
    if (!button) co_return;
    // An empty optional means the file was written; otherwise it holds the error text.
    done(button, path, written ? std::nullopt : std::optional<QString>(written.error()));
}
}  // namespace

GrowthExportButton::GrowthExportButton(QString fileName, std::function<QString()> text, const QString& objectName,
                                       QWidget* parent)
    : QWidget(parent), m_fileName(std::move(fileName)), m_text(std::move(text))
{
    setObjectName(objectName);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(T::spacing::m);
    m_failure = new ui::ThemedLabel({}, T::typeSize::caption, FontWeight::regular, consoleRed(), this);
    m_failure->setObjectName(objectName + QStringLiteral(".failure"));
    m_failure->hide();
    row->addWidget(m_failure);
    m_button = new ui::GlassCapsuleButton(QStringLiteral("Export CSV"), QStringLiteral("square.and.arrow.up"), this);
    m_button->setObjectName(objectName + QStringLiteral(".button"));
    row->addWidget(m_button);
    // Each click makes a new dialog, owned by the window and not by this button. With the button
    // as receiver, Qt drops the connection if the button is destroyed first, and a later choice
    // then does nothing.
    connect(m_button, &QAbstractButton::clicked, this, [this] {
        auto* dialog = new QFileDialog(window(), QStringLiteral("Export CSV"),
                                       QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)).filePath(m_fileName),
                                       QStringLiteral("CSV (*.csv)"));
        dialog->setObjectName(QStringLiteral("admin.exportDialog"));
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(dialog, &QFileDialog::fileSelected, this, &GrowthExportButton::saveTo);
        dialog->open();
    });
}

void GrowthExportButton::setAvailable(bool available) { m_button->setEnabled(available); }

// Visibility decides, not text: the label keeps its old message after being hidden, and that must
// not count as a failure.
QString GrowthExportButton::failure() const { return m_failure->isHidden() ? QString() : m_failure->text(); }

// Clears the last failure, then starts the write. The text is made here, when the path is known,
// so it holds the figures of that moment and not those of the click. `m_text` is called unchecked
// and must hold a function.
void GrowthExportButton::saveTo(const QString& path)
{
    if (path.isEmpty()) return;
    m_failure->hide();
    // Written as a lambda inside a member function so that it may use the private failure label,
    // which writeExport can't reach. It captures nothing and gets the button passed in, once that
    // is known to exist.
    auto done = [](GrowthExportButton* button, const QString& saved, std::optional<QString> failure) {
        if (failure) {
            button->m_failure->setText(QStringLiteral("Couldn't save the file: ") + *failure);
            button->m_failure->show();
            return;
        }
        Q_EMIT button->saved(saved);
    };
    (void)writeExport(QPointer<GrowthExportButton>(this), path, m_text().toUtf8(), std::move(done));
}

QWidget* adminCardColumns(const ui::geometry::ColumnsParams& params, QWidget* main, QWidget* side, QWidget* parent)
{
    auto* pair = new QWidget(parent);
    // Never side by side with the main column narrower than its content: stacked instead.
    ui::geometry::ColumnsParams fitted = params;
    // Raises the limit to what the main widget needs: with minMain 420 and a hint of 510 the
    // result is 510. The hint is read once, so `main` should have its content before this call.
    fitted.minMain = std::max(params.minMain, double(main->minimumSizeHint().width()));
    auto* columns = new ui::Columns(fitted, pair);
    columns->addWidget(main);
    columns->addWidget(side);
    return pair;
}

}  // namespace pennrook::features::admin

#include "moc_AdminKitGrowth.cpp"
