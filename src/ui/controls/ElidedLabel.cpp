#include "ui/controls/ElidedLabel.h"

#include <QtCore/QEvent>
#include <QtGui/QClipboard>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QMenu>

#include <algorithm>
#include <cmath>

namespace pennrook::ui {

namespace {

// The room a label's frame, margin and indent take beside its text.
int sideRoom(const QLabel& label)
{
    const QMargins m = label.contentsMargins();
    return m.left() + m.right() + 2 * label.margin() + std::max(label.indent(), 0);
}

}  // namespace

ElidedLabel::ElidedLabel(const QString& text, double designSize, FontWeight weight, const AdaptiveColor& color,
                         Qt::TextElideMode mode, QWidget* parent)
    : ThemedLabel(text, designSize, weight, color, TextLines::single, parent), m_full(text), m_mode(mode)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ElidedLabel::setFullText(const QString& text)
{
    if (text == m_full) return;
    m_full = text;
    fit();
    updateGeometry();
}

QSize ElidedLabel::sizeHint() const
{
    const QFontMetricsF metrics(font());
    return {int(std::ceil(metrics.horizontalAdvance(m_full))) + sideRoom(*this) + 1, QLabel::sizeHint().height()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    // Room for an ellipsis between a character or two of each end.
    const QFontMetricsF metrics(font());
    const int least = int(std::ceil(metrics.horizontalAdvance(QStringLiteral("MM\u2026MM")))) + sideRoom(*this);
    return {std::min(least, sizeHint().width()), QLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    fit();
}

void ElidedLabel::changeEvent(QEvent* event)
{
    ThemedLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) fit();
}

void ElidedLabel::fit()
{
    const int room = contentsRect().width() - 2 * margin() - std::max(indent(), 0);
    // A width past the whole text's keeps it whole (the metrics' rounding never cuts it by a hair).
    const QString shown = room >= sizeHint().width() - sideRoom(*this) - 1
                              ? m_full
                              : QFontMetricsF(font()).elidedText(m_full, m_mode, std::max(room, 0));
    if (shown != text()) setText(shown);
}

void ElidedLabel::copyWhole() const { QGuiApplication::clipboard()->setText(m_full); }

void ElidedLabel::keyPressEvent(QKeyEvent* event)
{
    if (isElided() && hasSelectedText() && event->matches(QKeySequence::Copy)) {
        copyWhole();
        event->accept();
        return;
    }
    ThemedLabel::keyPressEvent(event);
}

void ElidedLabel::contextMenuEvent(QContextMenuEvent* event)
{
    constexpr Qt::TextInteractionFlags selecting = Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard;
    if (!isElided() || !(textInteractionFlags() & selecting)) {
        ThemedLabel::contextMenuEvent(event);
        return;
    }
    // The shortened text's own menu would copy the ellipsis: this one copies the whole text. Shown
    // without waiting on it, and gone once closed.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(tr("Copy"), this, [this] { copyWhole(); });
    menu->popup(event->globalPos());
    event->accept();
}

}  // namespace pennrook::ui

#include "moc_ElidedLabel.cpp"
