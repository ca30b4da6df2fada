#pragma once

#include "ui/controls/KitButton.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtGui/QFont>
#include <QtWidgets/QWidget>

#include <functional>

class QHBoxLayout;
#include <QtWidgets/QMenu>
class QVariantAnimation;

namespace pennrook::ui {

// A glass capsule, 34 high, holding a row of controls with 3 points at either end.
class GlassCapsule : public QWidget {
    Q_OBJECT
public:
    explicit GlassCapsule(QWidget* parent = nullptr);
    void addWidget(QWidget* widget);
    QHBoxLayout* row() const { return m_row; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* m_row;
};

// A round icon button on its own glass circle.
class GlassCircleButton : public KitButton {
    Q_OBJECT
public:
    GlassCircleButton(const QString& systemImage, const QString& label, double size, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintButton(QPainter& painter, const PaintContext& ctx) override;

private:
    QString m_systemImage;
    double m_size;
};

// A round glass button that opens a menu below it. While `active` (a sort or a filter away from
// its default) a small accent dot sits over its top trailing corner, `dotInset` points in from
// the corner; the dot takes no clicks of its own.
class GlassMenuButton : public GlassCircleButton {
    Q_OBJECT
public:
    GlassMenuButton(const QString& systemImage, const QString& label, QMenu* menu, double size = 34,
                    QPointF dotInset = {2, 2}, QWidget* parent = nullptr);
    void setActive(bool active);
    bool isActive() const { return m_active; }
    QMenu* menu() const { return m_menu; }

protected:
    void paintButton(QPainter& painter, const PaintContext& ctx) override;

private:
    QPointer<QMenu> m_menu;
    QPointF m_dotInset;
    bool m_active = false;
};

// An icon button without a background of its own, for a GlassCapsule: 30 × 30, the symbol in the
// primary ink, or the tertiary ink while disabled.
class CapsuleIconButton : public KitButton {
    Q_OBJECT
public:
    CapsuleIconButton(const QString& systemImage, const QString& label, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QString systemImage() const { return m_systemImage; }

protected:
    void paintButton(QPainter& painter, const PaintContext& ctx) override;
    void changeEvent(QEvent* event) override;

private:
    QString m_systemImage;
};

// A choice among a few segments on a glass capsule. A click writes the segment into the selection,
// also when it is already selected (`activated` fires either way); the highlight slides over with a
// short ease-out unless motion is reduced.
class GlassSegmented : public QWidget {
    Q_OBJECT
public:
    // Segments show their labels, or the symbols when `systemImages` is given (one per item); the
    // labels are then the tooltips and accessible names.
    GlassSegmented(const QStringList& labels, const QStringList& systemImages = {}, QWidget* parent = nullptr);

    int selection() const { return m_selection; }
    // -1 (or any index that is no segment) selects nothing.
    void setSelection(int index);
    int count() const { return int(m_labels.size()); }
    QStringList labels() const { return m_labels; }
    // New wording for the same segments (a language change); the selection stays.
    void setLabels(const QStringList& labels);
    QRectF segmentRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void activated(int index);
    void selectionChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QList<double> segmentWidths() const;
    int segmentAt(const QPointF& pos) const;
    void write(int index);

    QStringList m_labels;
    QStringList m_systemImages;
    int m_selection = -1;
    int m_pressed = -1;
    QRectF m_highlightFrom;
    QVariantAnimation* m_slide;
};

// A pull-down menu button: a title and a chevron on a capsule; the menu opens below it.
class PullDownButton : public KitButton {
    Q_OBJECT
public:
    struct Look {
        double fontSize;
        double chevronSize;
        double sidePadding;
        double height;
        bool glass;  // glass capsule, else a track-filled chip
    };
    PullDownButton(const QString& title, QMenu* menu, Look look, QWidget* parent = nullptr);
    void setTitle(const QString& title);
    QString title() const { return m_title; }
    QMenu* menu() const { return m_menu; }
    // Keeps the room of the widest of `titles` whatever the title is, the title and chevron centred
    // in it: a button whose title follows a choice stays where it is, and so does what stands
    // beside it, so the next click lands where it was aimed.
    void setReservedTitles(const QStringList& titles);
    QSize sizeHint() const override;

protected:
    void paintButton(QPainter& painter, const PaintContext& ctx) override;

private:
    double titleRoom() const;

    QString m_title;
    QStringList m_reserved;
    // The width of the widest reserved title in the font it was measured in.
    mutable QFont m_reservedFont;
    mutable double m_reservedWidth = -1;
    QPointer<QMenu> m_menu;
    Look m_look;
};

// A pull-down menu whose label is a glass capsule (34 high) with a title and a chevron.
class CapsuleMenu : public PullDownButton {
    Q_OBJECT
public:
    CapsuleMenu(const QString& title, QMenu* menu, QWidget* parent = nullptr)
        : PullDownButton(title, menu,
                         {DesignTokens::pullDown::capsuleFontSize, DesignTokens::pullDown::capsuleChevronSize,
                          DesignTokens::pullDown::capsuleSidePadding, DesignTokens::glass::capsuleHeight, true},
                         parent)
    {
    }
};

// A smaller pull-down menu whose label is a filled chip (26 high).
class ChipMenu : public PullDownButton {
    Q_OBJECT
public:
    ChipMenu(const QString& title, QMenu* menu, QWidget* parent = nullptr)
        : PullDownButton(title, menu,
                         {DesignTokens::pullDown::chipFontSize, DesignTokens::pullDown::chipChevronSize,
                          DesignTokens::pullDown::chipSidePadding, DesignTokens::pullDown::chipHeight, false},
                         parent)
    {
    }
};

// The look of the pages' action buttons: a capsule in one of six colour kinds, in two sizes.
struct PNCapsuleButtonStyle {
    enum class Kind { primary, secondary, accent, onCard, onCardDim, destructive };
    Kind kind = Kind::primary;
    bool small = false;
    bool fillsWidth = false;

    double height() const { return small ? DesignTokens::capsuleButton::smallHeight : DesignTokens::capsuleButton::height; }
    double sidePadding() const
    {
        return small ? DesignTokens::capsuleButton::smallSidePadding : DesignTokens::capsuleButton::sidePadding;
    }
    double fontSize() const
    {
        return small ? DesignTokens::capsuleButton::smallFontSize : DesignTokens::capsuleButton::fontSize;
    }
    QColor foreground(const PaintContext& ctx) const;
    QColor background(const PaintContext& ctx) const;
};

// A button drawn in PNCapsuleButtonStyle: its title (and an optional leading symbol) on one line,
// shrinking to 80 % before it is cut; 72 % opacity while pressed.
class PNCapsuleButton : public KitButton {
    Q_OBJECT
public:
    PNCapsuleButton(const QString& title, PNCapsuleButtonStyle style = {}, QWidget* parent = nullptr);
    void setTitle(const QString& title);
    void setSystemImage(const QString& systemImage);
    void setButtonStyle(PNCapsuleButtonStyle style);
    PNCapsuleButtonStyle buttonStyle() const { return m_style; }
    QString title() const { return text(); }
    QString systemImage() const { return m_systemImage; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintButton(QPainter& painter, const PaintContext& ctx) override;

private:
    QString m_systemImage;
    PNCapsuleButtonStyle m_style;
};

// Opens a menu under a widget without a nested event loop, on its first choice whether a click or
// the keys opened it.
void popUpMenuBelow(QMenu* menu, QWidget* anchor);
// Elides the entries of a menu (and of its submenus) that are wider than a menu may grow, such as
// a name typed at great length; the whole text stays in the entry's tooltip.
void fitMenuTitles(QMenu* menu);

}  // namespace pennrook::ui
