#pragma once

#include "ui/KitPainter.h"
#include "ui/tokens/Kit.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class QVBoxLayout;

namespace pennrook::ui {

class Motion;

// The one-point divider line, inset from the leading edge by `inset` (and from the trailing edge
// by `trailingInset`).
class PNDivider : public QWidget {
    Q_OBJECT
public:
    explicit PNDivider(double inset = 0, double trailingInset = 0, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {1, 1}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_inset;
    double m_trailingInset;
};

// A rounded panel on the surface colour around one content widget. With `fill` the panel takes
// the height offered and keeps its content at the top, across its whole width (so a wrapping text
// in it is measured at the width it is drawn at); otherwise it is as high as its content and
// centres it vertically.
class Tile : public QWidget {
    Q_OBJECT
public:
    explicit Tile(QWidget* content = nullptr, double padding = DesignTokens::tile::padding,
                  double cornerRadius = DesignTokens::tile::radius, bool fill = false,
                  QWidget* parent = nullptr);
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_layout;
    QPointer<QWidget> m_content;
    double m_radius;
    bool m_fill;
};

// A rounded panel holding rows separated by dividers inset by `inset` on both sides: n rows get
// n − 1 dividers.
class TileList : public QWidget {
    Q_OBJECT
public:
    explicit TileList(double inset = DesignTokens::tile::listDividerInset, QWidget* parent = nullptr);
    void addRow(QWidget* row);
    void clear();
    int rowCount() const { return int(m_rows.size()); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_layout;
    QList<QPointer<QWidget>> m_rows;
    QList<QPointer<QWidget>> m_dividers;
    double m_inset;
};

// A square with rounded corners holding a symbol on a 15 % tint of its colour.
class IconTile : public QWidget {
    Q_OBJECT
public:
    IconTile(const QString& systemImage, const AdaptiveColor& color, double size = DesignTokens::iconTile::side,
             double cornerRadius = DesignTokens::iconTile::radius,
             QWidget* parent = nullptr);
    void setSymbol(const QString& systemImage, const AdaptiveColor& color);
    QSize sizeHint() const override;
    // The tile in `rect` (a square), for views that draw one among their own content.
    static void paintTile(QPainter& painter, const QRectF& rect, const QString& systemImage, const QColor& color,
                          double cornerRadius, Qt::LayoutDirection direction);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_systemImage;
    AdaptiveColor m_color;
    double m_size;
    double m_radius;
};

// A short status text in its colour on a capsule tint of the same colour; never cut or wrapped.
class StatusPill : public QWidget {
    Q_OBJECT
public:
    StatusPill(const QString& text, const AdaptiveColor& color, QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return m_text; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    AdaptiveColor m_color;
};

// A horizontal proportion bar: a coloured capsule on a neutral track. The filled part never drops
// below a round dot of the bar's thickness.
class LineBar : public QWidget {
    Q_OBJECT
public:
    LineBar(double fraction, const AdaptiveColor& color, double height = DesignTokens::lineBar::thickness, QWidget* parent = nullptr);
    void setFraction(double fraction);
    // Sets the fraction and lets the filled part glide to it from where it is drawn now, with the
    // rolling figures' ease-out (a jump when motion is reduced).
    void moveToFraction(double fraction);
    double fraction() const { return m_fraction; }
    // The glide of moveToFraction; none until the bar first moves.
    Motion* motion() const { return m_motion; }
    void setColor(const AdaptiveColor& color);
    const AdaptiveColor& color() const { return m_color; }
    // The filled width for a track `width` wide.
    static double filledWidth(double fraction, double width, double height);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double drawnFraction() const;

    double m_fraction;
    double m_from = 0;
    AdaptiveColor m_color;
    double m_height;
    Motion* m_motion = nullptr;
};

// The heading of a page section with a trailing control: side by side when both fit with at least
// 12 points between them, else the title above the control.
class SectionHeading : public QWidget {
    Q_OBJECT
public:
    explicit SectionHeading(const QString& title, QWidget* trailing = nullptr, QWidget* parent = nullptr);
    void setTitle(const QString& title);
    QString title() const { return m_title; }
    bool isStacked() const { return !fitsSideBySide(width()); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool fitsSideBySide(int width) const;
    double titleWidth() const;
    double titleHeight() const;
    void place();

    QString m_title;
    QPointer<QWidget> m_trailing;
};

}  // namespace pennrook::ui
