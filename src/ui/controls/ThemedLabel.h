#pragma once

#include "ui/KitPainter.h"
#include "ui/Typography.h"

#include <QtCore/QMargins>
#include <QtGui/QFont>
#include <QtWidgets/QLabel>

#include <functional>
#include <utility>

namespace pennrook::ui {

// How a ThemedLabel lays out its lines.
enum class TextLines {
    free,     // one line, and the layout may give it more height (a QLabel's own way)
    single,   // one line exactly as high as its font: a list of labels keeps its rhythm
    wrapped,  // a paragraph that wraps at the width it is given
};

// A plain-text label in the kit's font and a token colour, following the theme, the text size and
// the language as they change. Never reads its text as markup.
class ThemedLabel : public QLabel {
    Q_OBJECT
public:
    ThemedLabel(const QString& text, double designSize, FontWeight weight, const AdaptiveColor& color,
                QWidget* parent = nullptr);
    ThemedLabel(const QString& text, double designSize, FontWeight weight, const AdaptiveColor& color, TextLines lines,
                QWidget* parent = nullptr);
    void setColor(const AdaptiveColor& color);
    // A colour computed at each change of the theme (the accent, for instance).
    void setColorSource(std::function<QColor(const PaintContext&)> source);
    void setDesignSize(double size, FontWeight weight);
    void setTracking(double tracking);
    void setTextOpacity(double opacity);
    // The system's monospaced family at the same size (identifiers, codes).
    void setMonospaced(bool monospaced);

    // A label's sizes are measured once for all labels alike: a page made again after a change
    // shows mostly the texts it showed before, and each measuring lays the whole text out anew
    // (the layouts around a label also ask for the same few widths many times in one pass). A
    // wrapped label's width past its maximum is measured at the maximum, the widest it is ever
    // laid out.
    int heightForWidth(int width) const override;
    // A wrapped label held to a maximum width asks for its text's one-line width up to that
    // maximum: a layout that aligns it (centred, say) then gives it the width its height was
    // measured at, instead of QLabel's guess, which can be narrower and cut its last lines.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Everything a label's measured sizes depend on.
    struct MeasuredFor {
        QString text;
        QFont font;
        QMargins margins;
        QSize minimum;
        QSize maximum;
        int frameWidth = 0;
        int margin = 0;
        int indent = 0;
        int dpi = 0;
        Qt::Alignment alignment;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        Qt::TextFormat format = Qt::PlainText;
        Qt::TextInteractionFlags interaction;
        bool wordWrap = false;
        bool operator==(const MeasuredFor&) const = default;
    };

protected:
    void changeEvent(QEvent* event) override;
    // A plain label aligns its text by the reading direction of the interface, not by that of the
    // text: a Latin name ("Ride") in a right-to-left page starts at the right like the Arabic
    // beside it, and an Arabic one in a left-to-right page at the left. A sentence that starts
    // with a name in the other script reads in the interface's direction.
    void paintEvent(QPaintEvent* event) override;

private:
    void restyle();
    void applyInk();

    enum class Measure { size, minimumSize, heightForWidth };
    MeasuredFor measuredFor() const;
    QSize measured(Measure measure, int width) const;
    QSize ownSizeHint() const;
    // QLabel keeps what it measured until its text or look changes, not when its minimum or
    // maximum size does: it is told to measure again, so that what it answers is the size at the
    // limits now (and no other label is given an answer for limits it was not measured at).
    void remeasureAtNewLimits() const;

    mutable std::pair<QSize, QSize> m_measuredLimits{QSize(-1, -1), QSize(-1, -1)};

    double m_size;
    FontWeight m_weight;
    AdaptiveColor m_color;
    std::function<QColor(const PaintContext&)> m_source;
    double m_tracking = 0;
    double m_opacity = 1;
    bool m_monospaced = false;
};

}  // namespace pennrook::ui
