/*
 * Lays out a card of text rows in one vertical layout, paints the card's rounded background
 * itself, and offers a separate wrapped note. Adding a row and clearing the card share a row
 * count, which decides whether a divider goes in first. That count therefore has to change
 * together with the layout.
 */
#include "features/admin/AdminKitInfo.h"

#include "ui/KitPainter.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"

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
    m_rows->setContentsMargins(16, 0, 16, 0);
    m_rows->setSpacing(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    ui::followTheme(this);
}

QWidget* AdminInfoCard::addRow(const QString& title, const QString& value, bool mono)
{
    // The divider precedes its row from the second row on, so none stands at the card's top or
    // bottom edge: three rows give two dividers and five layout items.
    if (m_count > 0) m_rows->addWidget(new ui::PNDivider(0, 0, this));
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 13, 0, 13);
    line->setSpacing(12);
    auto* label = new ui::ThemedLabel(title, 14.5, FontWeight::regular, T::inkPrimary(), ui::TextLines::single, row);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    line->addWidget(label, 0, Qt::AlignTop);
    line->addStretch(1);
    auto* shown = new ui::ThemedLabel(value, mono ? 13.5 : 14.5, FontWeight::regular, T::inkSecondary(), ui::TextLines::wrapped, row);
    shown->setObjectName(QStringLiteral("admin.infoValue"));
    shown->setAlignment(Qt::AlignTrailing | Qt::AlignTop);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    if (mono) {
        QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        // The system font brings its own size, so the label's 13.5 is applied again before the
        // font replaces the label's.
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
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            // takeAt gives up the layout item but leaves its widget a child of the card. Hiding
            // takes it off screen at once, while deletion waits for the event loop; value labels
            // returned by addRow must not be used after this.
            w->deleteLater();
        }
        delete item;
    }
    m_count = 0;
}

void AdminInfoCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    ui::paint::fillPath(painter, ui::paint::continuousRect(QRectF(rect()), 18),
                        ui::PaintContext::current(this).color(T::cardSurface()));
}

QWidget* adminFootnote(const QString& text, QWidget* parent)
{
    return new ui::ThemedLabel(text, 12.5, FontWeight::regular, T::inkSecondary(), ui::TextLines::wrapped, parent);
}

}  // namespace pennrook::features::admin
