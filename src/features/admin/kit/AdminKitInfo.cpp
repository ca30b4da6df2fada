/*
 * Builds the two card widgets and their small companions, a footnote and an icon tile. The info
 * card grows row by row in a vertical layout, and its row count decides where dividers go, so rows
 * are added and removed through its own methods. The figure card is laid out once in its
 * constructor, which keeps pointers to the title and value lines; the setters later change texts
 * or swap the icon and trend inside those lines. Views that are replaced are deleted through the
 * event loop, not on the spot.
 */
#include "features/admin/kit/AdminKitInfo.h"

#include "features/admin/kit/AdminKitCard.h"
#include "model/admin/AdminDisplay.h"
#include "ui/KitPainter.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
#include "ui/controls/Figures.h"
#include "ui/controls/KitLabel.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/tokens/Admin.h"

#include <QtGui/QFontDatabase>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::admin {

namespace T = ui::DesignTokens;
using ui::FontWeight;

AdminInfoCard::AdminInfoCard(QWidget* parent) : QWidget(parent)
{
    m_rows = new QVBoxLayout(this);
    m_rows->setContentsMargins(T::spacing::xl, 0, T::spacing::xl, 0);
    m_rows->setSpacing(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    ui::followTheme(this);
}

QWidget* AdminInfoCard::addRow(const QString& title, const QString& value, bool mono)
{
    // The divider goes before a row, not after it, so none trails the last one: three rows give
    // five layout items, row, divider, row, divider, row.
    if (m_count > 0) m_rows->addWidget(new ui::PNDivider(0, 0, this));
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, T::admin::infoRowPadding, 0, T::admin::infoRowPadding);
    line->setSpacing(T::spacing::l);
    auto* label = new ui::ThemedLabel(title, T::typeSize::body, FontWeight::regular, T::inkPrimary(), ui::TextLines::single, row);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    line->addWidget(label, 0, Qt::AlignTop);
    // The spacer's stretch of 1 against the value's 3 gives the value the larger share of the
    // spare width while keeping it away from the title.
    line->addStretch(1);
    auto* shown = new ui::ThemedLabel(value, mono ? T::typeSize::callout : T::typeSize::body, FontWeight::regular, T::inkSecondary(), ui::TextLines::wrapped, row);
    // alignValues finds the labels by this name, so the two must change together.
    shown->setObjectName(QStringLiteral("admin.infoValue"));
    // A selectable label lays its lines out by the text's own direction: the side is given absolutely.
    shown->setAlignment((isRightToLeft() ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute | Qt::AlignTop);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    if (mono) {
        QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        // Replaces the font the label was built with. Pixel sizes are whole numbers, hence the
        // rounding: a scaled size of 13.5 becomes 14.
        font.setPixelSize(qRound(ui::scaledSize(13.5)));
        shown->setFont(font);
    }
    line->addWidget(shown, 3);
    m_rows->addWidget(row);
    ++m_count;
    return shown;
}

void AdminInfoCard::clear()
{
    // takeAt hands over the layout item and returns null once the layout is empty, which ends the
    // loop. Deleting the item does not delete its widget, so the two are released separately.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // deleteLater waits for the event loop; without hiding, the old row would stay visible
            // among rows added in the meantime.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    // Lets the next addRow start again without a divider above it.
    m_count = 0;
}

// AlignAbsolute keeps Qt from mirroring the alignment, so the side has to be chosen again when the
// direction changes. The labels sit inside row widgets, and findChildren reaches them because it
// searches recursively by default.
void AdminInfoCard::alignValues()
{
    for (auto* value : findChildren<QLabel*>(QStringLiteral("admin.infoValue")))
        value->setAlignment((isRightToLeft() ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute | Qt::AlignTop);
}

void AdminInfoCard::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) alignValues();
}

void AdminInfoCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintAdminCardSurface(painter, *this, T::admin::cardRadius);
}

QWidget* adminFootnote(const QString& text, QWidget* parent)
{
    return new ui::ThemedLabel(text, T::typeSize::footnote, FontWeight::regular, T::inkSecondary(), ui::TextLines::wrapped, parent);
}

// ---- figure card -----------------------------------------------------------------------------------

AdminFigureCard::AdminFigureCard(Spec spec, QWidget* icon, QWidget* trend, QWidget* parent)
    : QWidget(parent), m_icon(icon)
{
    setObjectName(QStringLiteral("admin.figureCard"));
    setAccessibleName(spec.title);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_titleLine = new QHBoxLayout;
    m_titleLine->setContentsMargins(0, 0, 0, 0);
    m_titleLine->setSpacing(T::spacing::m);
    if (icon) m_titleLine->addWidget(icon, 0, Qt::AlignVCenter);
    // One line that shrinks to 80 % before it is cut.
    m_title = new ui::KitLabel(spec.title, T::typeSize::callout, FontWeight::medium, T::inkSecondary(), body);
    m_title->setMinimumScale(0.8);
    m_title->setObjectName(QStringLiteral("admin.figureCard.title"));
    m_titleLine->addWidget(m_title, 1, Qt::AlignVCenter);
    auto* titleRow = new QWidget(body);
    // Installing the layout moves the icon and the title from their earlier parents to `titleRow`.
    titleRow->setLayout(m_titleLine);
    titleRow->setMinimumHeight(T::admin::figureTitleMinHeight);
    column->addWidget(titleRow);
    column->addSpacing(T::spacing::l);

    // The value group keeps its width before the trend; a flexible space takes what is left.
    m_valueLine = new QHBoxLayout;
    m_valueLine->setContentsMargins(0, 0, 0, 0);
    m_valueLine->setSpacing(T::spacing::m);
    auto* group = new QHBoxLayout;
    group->setSpacing(T::spacing::xs);
    m_value = new ui::Figure(spec.value, kValueSize, body);
    m_value->setObjectName(QStringLiteral("admin.figureCard.value"));
    m_value->setColor(spec.valueColor);
    m_value->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    group->addWidget(m_value, 1, Qt::AlignBottom);
    if (spec.unit) {
        m_unit = new ui::ThemedLabel(*spec.unit, T::typeSize::callout, FontWeight::regular, T::inkTertiary(), ui::TextLines::single, body);
        m_unit->setObjectName(QStringLiteral("admin.figureCard.unit"));
        m_unit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        group->addWidget(m_unit, 0, Qt::AlignBottom);
    }
    m_valueLine->addLayout(group, 1);
    m_valueLine->addStretch(0);
    column->addLayout(m_valueLine);
    // Goes through the setter, which needs `m_value` and `m_valueLine` to exist. The initializer
    // list leaves `m_trend` unset on purpose of that path: were it already equal to `trend`,
    // setTrend would return early and the view would never enter the line.
    setTrend(trend);

    // The label depends on the optional being set, not on its text: an empty caption still makes a
    // label that setCaption can fill later.
    if (spec.caption) {
        column->addSpacing(T::admin::figureCaptionGap);
        m_caption = new ui::ThemedLabel(*spec.caption, T::typeSize::subheadline, FontWeight::regular, T::inkTertiary(), ui::TextLines::wrapped, body);
        m_caption->setObjectName(QStringLiteral("admin.figureCard.caption"));
        // Two lines at most, always given their full height.
        m_caption->setMaximumHeight(ui::ceilInt(2 * ui::paint::lineHeight(ui::kitFont(T::typeSize::subheadline))) + T::admin::captionRounding);
        column->addWidget(m_caption);
    }
    // Takes the spare height when the tile is taller than its content, which keeps the content at
    // the top.
    column->addStretch(1);
    outer->addWidget(new ui::Tile(body, T::tile::padding, T::tile::radius, true, this));
}

void AdminFigureCard::setTrend(QWidget* trend)
{
    // Passing the view already shown must change nothing; going on would schedule that same view
    // for deletion. The guarded pointer reads as null if the old view was destroyed elsewhere.
    if (m_trend == trend) return;
    if (m_trend) m_trend->deleteLater();
    m_trend = trend;
    if (!trend) return;
    trend->setParent(m_value->parentWidget());
    m_valueLine->addWidget(trend, 0, Qt::AlignBottom);
}

void AdminFigureCard::setIcon(QWidget* icon)
{
    if (m_icon == icon) return;
    if (m_icon) {
        // Hidden at once so that it takes no room in the title line while its deletion is pending.
        m_icon->hide();
        m_icon->deleteLater();
    }
    m_icon = icon;
    if (!icon) return;
    // The title's parent is the title row, not the tile's body, so the new icon joins the widget
    // whose layout it enters.
    icon->setParent(m_title->parentWidget());
    m_titleLine->insertWidget(0, icon, 0, Qt::AlignVCenter);
}

void AdminFigureCard::setTitle(const QString& title)
{
    m_title->setText(title);
    // The constructor sets the accessible name from the title, so it has to follow each change.
    setAccessibleName(title);
}

// The roll flag looks at the old text alone: from the dash to "12" it is false, from "12" to "15"
// or back to the dash it is true.
void AdminFigureCard::setValue(const QString& value)
{
    // A figure that comes where the card showed none (the dash while its report was on its way,
    // as on the console's first entry) appears at once; only a figure that changes rolls.
    m_value->setText(value, m_value->text() != model::admin::adminMissingFigure());
}

void AdminFigureCard::setCaption(const QString& caption)
{
    if (m_caption) m_caption->setText(caption);
}

QWidget* adminFigureIcon(const QString& systemImage, const ui::AdaptiveColor& color, QWidget* parent)
{
    auto* icon = new ui::IconTile(systemImage, color, 28, T::iconTile::compactRadius, parent);
    icon->setObjectName(QStringLiteral("admin.figureIcon"));
    return icon;
}

}  // namespace pennrook::features::admin

#include "moc_AdminKitInfo.cpp"
