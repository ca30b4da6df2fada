#include "ui/KeptScrollBars.h"

#include "ui/KitPainter.h"
#include "platform/KeptCaches.h"

#include <QtCore/QCache>
#include <QtCore/QHashFunctions>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPaintEngine>
#include <QtWidgets/QStyleFactory>
#include <QtWidgets/QStyleOption>

#include <algorithm>
#include <cmath>

namespace pennrook::ui {

namespace {

// Everything of the option Fusion's scroll bar is drawn from, and the pixel ratio.
struct BarKey {
    QSize size;
    double ratio = 1;
    int state = 0;
    int subControls = 0;
    int activeSubControls = 0;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    Qt::Orientation orientation = Qt::Vertical;
    int minimum = 0;
    int maximum = 0;
    int sliderPosition = 0;
    int sliderValue = 0;
    int singleStep = 0;
    int pageStep = 0;
    bool upsideDown = false;
    QPalette palette;
    bool operator==(const BarKey&) const = default;
};

size_t qHash(const BarKey& key, size_t seed = 0)
{
    const QPalette& p = key.palette;
    return qHashMulti(seed, key.size.width(), key.size.height(), key.ratio, key.state, key.activeSubControls,
                      key.sliderPosition, key.maximum, key.pageStep, p.color(QPalette::Button).rgba(),
                      p.color(QPalette::Window).rgba(), p.color(QPalette::Highlight).rgba());
}

struct BarPicture {
    QImage picture;  // none where Fusion left a pixel less than opaque: that bar is drawn each time
};

struct BarPictures final : platform::KeptQCache<BarKey, BarPicture> {
    BarPictures() : KeptQCache("scroll bars", Follows::look, KeptScrollBarStyle::kKeptBytes) {}
};

QCache<BarKey, BarPicture>& barPictures() { return platform::KeptCaches::shared().of<BarPictures>().cache(); }

// A plain move (and the device's own ratio) onto whole device pixels, drawing as it comes: the
// only painter a kept picture is copied onto.
bool copyFits(const QPainter& painter, const QRect& rect, double& ratio)
{
    if (rect.topLeft() != QPoint(0, 0) || rect.isEmpty()) return false;
    if (painter.opacity() != 1.0 || painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.hasClipping())
        return false;
    const QTransform& device = painter.deviceTransform();
    if (device.type() > QTransform::TxScale || device.m11() != device.m22()) return false;
    ratio = device.m11();
    if (ratio != 1 && ratio != 2) return false;
    const QPointF origin = device.map(QPointF(0, 0));
    return origin.x() == std::round(origin.x()) && origin.y() == std::round(origin.y());
}

}  // namespace

KeptScrollBarStyle::KeptScrollBarStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int KeptScrollBarStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                  QStyleHintReturn* returnData) const
{
    if (hint == SH_MenuBar_AltKeyNavigation) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void KeptScrollBarStyle::drawScrollBar(const QStyle* fusion, const QStyleOptionSlider* bar, QPainter* painter,
                                       const QWidget* widget)
{
    // Fusion's bar, its arrows and frame as they are; its handle is lighter than its groove, which on
    // the app's light surfaces reads as a small thumb running the wrong way. The groove is drawn
    // again in the window's colour and the handle as a thumb in the text colour over it.
    fusion->drawComplexControl(CC_ScrollBar, bar, painter, widget);
    const QPalette& palette = bar->palette;
    const QColor track = palette.color(QPalette::Window);
    const QColor ink = palette.color(QPalette::WindowText);
    const bool onThumb = bar->activeSubControls & SC_ScrollBarSlider;
    double strength = 0.3;
    if (!(bar->state & State_Enabled)) strength = 0.12;
    else if (onThumb && (bar->state & State_Sunken)) strength = 0.5;
    else if (onThumb && (bar->state & State_MouseOver)) strength = 0.4;
    const auto mixed = [&](double a) {
        return QColor::fromRgbF(float(track.redF() * (1 - a) + ink.redF() * a), float(track.greenF() * (1 - a) + ink.greenF() * a),
                                float(track.blueF() * (1 - a) + ink.blueF() * a));
    };
    const QRect groove = fusion->subControlRect(CC_ScrollBar, bar, SC_ScrollBarGroove, widget);
    const QRect slider = fusion->subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget);
    painter->save();
    painter->fillRect(groove, track);
    if (bar->maximum > bar->minimum && slider.isValid() && (bar->subControls & SC_ScrollBarSlider)) {
        const bool vertical = bar->orientation == Qt::Vertical;
        const QRectF thumb = QRectF(slider).adjusted(vertical ? 3 : 1, vertical ? 1 : 3, vertical ? -3 : -1, vertical ? -1 : -3);
        const double radius = std::min(thumb.width(), thumb.height()) / 2;
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(mixed(strength));
        painter->drawRoundedRect(thumb, radius, radius);
    }
    painter->restore();
}

void KeptScrollBarStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                                      const QString& text, QPalette::ColorRole textRole) const
{
    if (text.isEmpty()) return;
    // A disabled text may be etched or dithered as the style's hints say: drawn as before.
    if (!enabled) {
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
        return;
    }
    // Fusion's own steps: the role's brush at the pen's width, the text, the pen as it was.
    const QPen saved = painter->pen();
    if (textRole != QPalette::NoRole) painter->setPen(QPen(palette.brush(textRole), saved.widthF()));
    paint::drawTextAsWritten(*painter, QRectF(rect), flags, text);
    painter->setPen(saved);
}

void KeptScrollBarStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const
{
    const auto* item = element == CE_MenuItem ? qstyleoption_cast<const QStyleOptionMenuItem*>(option) : nullptr;
    if (!item || item->text.isEmpty()) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const qsizetype tab = item->text.indexOf(u'\t');
    const QString label = paint::isolatedLine(item->text.left(tab), item->direction);
    const QString shortcut = tab < 0 ? QString() : u'\t' + paint::isolatedLine(item->text.mid(tab + 1), item->direction);
    QStyleOptionMenuItem own(*item);
    own.text = label + shortcut;
    QProxyStyle::drawControl(element, &own, painter, widget);
}

void KeptScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                            const QWidget* widget) const
{
    const auto* bar = control == CC_ScrollBar ? qstyleoption_cast<const QStyleOptionSlider*>(option) : nullptr;
    if (!bar || !painter) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    double ratio = 1;
    if (!copyFits(*painter, bar->rect, ratio) || baseStyle()->styleHint(SH_ScrollBar_Transient, option, widget)) {
        drawScrollBar(baseStyle(), bar, painter, widget);
        return;
    }
    BarKey key{bar->rect.size(), ratio,        int(bar->state),      int(bar->subControls), int(bar->activeSubControls),
               bar->direction,   bar->orientation, bar->minimum,      bar->maximum,          bar->sliderPosition,
               bar->sliderValue, bar->singleStep, bar->pageStep,      bar->upsideDown,       bar->palette};
    const BarPicture* kept = barPictures().object(key);
    if (!kept) {
        auto* made = new BarPicture;
        QImage picture(bar->rect.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        {
            // Drawn as on the bar: the same option and the painter's own pen, brush, font and hints.
            QPainter p(&picture);
            p.setPen(painter->pen());
            p.setBrush(painter->brush());
            p.setFont(painter->font());
            p.setRenderHints(painter->renderHints());
            p.setBackground(painter->background());
            p.setBackgroundMode(painter->backgroundMode());
            p.setBrushOrigin(painter->brushOrigin());
            p.setLayoutDirection(painter->layoutDirection());
            drawScrollBar(baseStyle(), bar, &p, widget);
        }
        qsizetype cost = 1;
        if (paint::everyPixelOpaque(picture)) {
            // Opaque pixels copy as they are: the copy is a plain blit.
            picture.reinterpretAsFormat(QImage::Format_RGB32);
            made->picture = std::move(picture);
            cost = qMax<qsizetype>(1, made->picture.sizeInBytes());
        }
        barPictures().insert(key, made, cost);
        kept = barPictures().object(key);
    }
    if (!kept || kept->picture.isNull()) {
        drawScrollBar(baseStyle(), bar, painter, widget);
        return;
    }
    // In bands: a clip other than a rectangle would hand one tall copy to the worker threads.
    paint::drawPictureInBands(*painter, QPointF(0, 0), kept->picture);
}

qsizetype KeptScrollBarStyle::keptPictures()
{
    return barPictures().count();
}

qsizetype KeptScrollBarStyle::keptBytes()
{
    return barPictures().totalCost();
}

}  // namespace pennrook::ui
