#pragma once

#include "shared/WidgetSnapshot.h"
#include "widgets/WidgetCanvas.h"
#include "widgets/WidgetColors.h"

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtGui/QBrush>
#include <QtGui/QImage>

#include <optional>

namespace pennrook::widgets {

using Snapshot = shared::WidgetSnapshot;

// The small views every widget is assembled from. Each draws at a given place on a canvas and
// says how much room it took, so a widget lays itself out in plain arithmetic.

// The snapshot's accent resolved for drawing (the built-in one when it carries none).
WAccent accentOf(const Snapshot& snapshot);

// The snapshot a widget draws from: the entry's own, with amounts hidden also while the host hides
// sensitive content.
Snapshot displaySnapshot(const Snapshot& snapshot, bool privacyRedacted);

// A link of the application's scheme to one of its pages ("cards", "bills", ...), or to one card;
// empty when the scheme makes no valid URL (the widget then has no link).
QString widgetPageLink(const QString& page);
QString widgetCardLink(const QString& cardId);

// Amount: four bullets while hidden; else the full money text, or the short one when asked for or
// when the full text runs to 13 characters or more.
QString amountText(double value, const Snapshot& snapshot, bool compact);
QFont amountFont(double size, ui::FontWeight weight);
double amountWidth(double value, const Snapshot& snapshot, double size, ui::FontWeight weight, bool compact);
// One line, shrinking to 55 % before it elides.
void drawAmount(WidgetCanvas& canvas, const QRectF& rect, double value, const Snapshot& snapshot, double size,
                ui::FontWeight weight, bool compact, const QColor& color,
                Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

// A symbol on a rounded square.
void drawIconTile(WidgetCanvas& canvas, QPointF topLeft, const QString& symbol, const QColor& color,
                  const QColor& background, double size, const QString& fallbackSymbol = QStringLiteral("tag.fill"));

// Title row: the accent's icon tile and the title in the secondary ink. Returns its height.
double drawHeader(WidgetCanvas& canvas, QPointF topLeft, double width, const QString& symbol, const QString& text,
                  bool compact, const WAccent& accent);
double headerHeight(bool compact);

// A capsule label, always at its own size.
QSizeF pillSize(const QString& text, bool withSymbol, double size);
QSizeF drawPill(WidgetCanvas& canvas, QPointF topLeft, const QString& text, const QString& symbol,
                const QColor& color, double size);

// A change in per cent: the unsigned figure with the arrow carrying the sign; nothing for a value
// that is not finite.
struct ChangeLabel {
    QString text;
    QString symbol;
    ui::AdaptiveColor color;
};
std::optional<ChangeLabel> changeLabel(double value, int precision, bool favorableWhenPositive);
QSizeF drawChange(WidgetCanvas& canvas, QPointF topLeft, double value, int precision, bool favorableWhenPositive,
                  double size);

// The lock and "Amounts hidden", up to two lines. Returns its height.
double privacyNoteHeight(double width, const QString& lang);
double drawPrivacyNote(WidgetCanvas& canvas, const QRectF& rect, const QString& lang, const QColor& color);

// A fraction clamped for drawing: nothing for 0, negatives and numbers that are not finite.
double clampedFraction(double fraction);
void drawMeter(WidgetCanvas& canvas, const QRectF& rect, double fraction, const QColor& color, const QColor& track);

// "43%": the share used, whole per cents, halves away from zero; "0%" for nothing or less.
QString usagePercentText(double fraction);
void drawUsageGauge(WidgetCanvas& canvas, const QRectF& rect, double fraction, const QString& symbol,
                    const Snapshot& snapshot, const QColor& tint);

// The application's card pictures are 480 pixels wide; a file past this is none of them.
inline constexpr qint64 kMaxWidgetPictureBytes = 4 << 20;
// A picture file (the card pictures, the brand logos); none when missing or unreadable, or when it
// is no regular file of the user's of at most kMaxWidgetPictureBytes.
std::optional<QImage> loadCardImage(const QString& path);
// The card's face, with its picture laid over it when the card has one that can be read.
void drawCardArtTile(WidgetCanvas& canvas, const QRectF& rect, const Snapshot::Card& card, double cornerRadius,
                     Qt::Alignment pictureAlignment);
void drawCardFace(WidgetCanvas& canvas, const QRectF& rect, const std::optional<QStringList>& gradient,
                  const std::optional<QString>& picturePath, double cornerRadius, Qt::Alignment pictureAlignment);

// A widget's empty state: a header or a tile, the message, and a status pill or a call to action.
struct WidgetMessageSpec {
    QString symbol;
    QString text;
    std::optional<QString> label;
    std::optional<QString> title;
    bool titleIsStatus = false;
    WAccent accent;
};
void drawMessage(WidgetCanvas& canvas, const QRectF& rect, const WidgetMessageSpec& message);

// The widget's background, and its content rectangle: inset by the host's margins when padded (16
// in a preview), else the whole widget.
QRectF drawChrome(WidgetCanvas& canvas, const QRectF& widget, const WidgetEnvironment& env, bool padded,
                  const QBrush& background);

}  // namespace pennrook::widgets
