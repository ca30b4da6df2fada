#pragma once

#include "model/document/CreditLine.h"
#include "ui/KitPainter.h"
#include "ui/page/AssetFaces.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>
#include <utility>

class QVBoxLayout;

// The coloured cards with which the asset pages show a holding, a category or a wallet: the value
// card (with its gain pill, figures row and note) and the pick card (with its rows). They present
// texts the page has already written and report clicks; opening and closing them is the page's.
namespace pennrook::features {

// Draws a line's card face (its artwork or theme) into a rectangle.
using WalletFacePainter = std::function<void(QPainter&, const QRectF&, const model::CreditLine&, const ui::PaintContext&)>;

// A signed change in a dark capsule: green-ish text when up, red-ish when down, whatever its sign.
class AssetGainPill : public QWidget {
    Q_OBJECT
public:
    AssetGainPill(const QString& text, bool up, QWidget* parent = nullptr);
    QString text() const { return m_text; }
    bool isUp() const { return m_up; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static QSizeF sizeFor(const QString& text);
    static void paintPill(QPainter& painter, const QRectF& rect, const QString& text, bool up);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    bool m_up;
};

// A row of label and value columns under an open card.
class AssetCardStats : public QWidget {
    Q_OBJECT
public:
    using Item = std::pair<QString, QString>;  // label, value
    explicit AssetCardStats(QList<Item> items, QWidget* parent = nullptr);
    const QList<Item>& items() const { return m_items; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<Item> m_items;
};

// One line of quiet text under an open card.
class AssetCardNote : public QWidget {
    Q_OBJECT
public:
    explicit AssetCardNote(const QString& text, QWidget* parent = nullptr);
    QString text() const { return m_text; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

struct AssetCardAction {
    QString title;
    std::function<void()> perform;
};

// The press and hover behaviour the asset cards share: a click inside the rounded card, a wash
// while hovered, dimmed while pressed, a context menu request.
class AssetCardBase : public QWidget {
    Q_OBJECT
public:
    explicit AssetCardBase(QWidget* parent = nullptr);
    bool isHovering() const { return m_hovering; }
    bool isPressed() const { return m_pressed; }
    // How far down from its top the card shows: a card over it (the next of a stack) that is opaque
    // there covers the rest, which is then not worth drawing. The card's height when none does.
    double shownHeight() const;

Q_SIGNALS:
    void clicked();
    void menuRequested(const QPoint& globalPos);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The face behind the content; the wash and the press dimming are added around it.
    virtual void paintCard(QPainter& painter, const ui::PaintContext& ctx) = 0;
    void paintEvent(QPaintEvent* event) override;
    bool insideCard(const QPoint& pos) const;
    // Whether the card is opaque all over between the rows of its corners (a coloured face, drawn
    // at full opacity), so that a card under it need not draw there.
    virtual bool isOpaqueBetweenCorners() const { return !m_pressed; }
    // After new fields (laid out again already when `relayout`): the name read out, the size asked
    // again when laid out, and a repaint when anything changed.
    void settleChange(const QString& name, bool relayout, bool repaint);

private:
    bool m_hovering = false;
    bool m_pressed = false;
};

// A holding, a category's holding or a wallet as a large card: a coloured or pictured face, a
// header (tile, name, subtitle, amount with a change pill or a badge) and, when shown, details and
// up to two actions.
class AssetValueCard : public AssetCardBase {
    Q_OBJECT
public:
    struct Face {
        QString hex;  // for a coloured face
        AssetCardMark mark;
        std::optional<model::CreditLine> wallet;  // a wallet's own artwork instead of a colour
        WalletFacePainter walletPainter;
    };
    struct Change {
        QString text;
        bool up = true;
    };
    struct Fields {
        Face face;
        AssetTileContent tile;
        QString name;
        QString subtitle;
        QString amount;
        std::optional<QString> badge;
        std::optional<Change> change;
        bool showsDetails = false;
        std::optional<AssetCardAction> primary;
        std::optional<AssetCardAction> secondary;
    };

    // `details` (may be null) is shown, with the actions, only while `showsDetails`.
    AssetValueCard(Fields fields, QWidget* details, QWidget* parent = nullptr);
    const Fields& fields() const { return m_fields; }
    QWidget* details() const { return m_details; }
    // Takes new fields and details in place, touching only what changed: the actions and the
    // details are laid out again only when they differ, and `details` (taken over, may be null)
    // is dropped for the shown ones when it shows the same.
    void setFields(Fields fields, QWidget* details);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintCard(QPainter& painter, const ui::PaintContext& ctx) override;
    bool isOpaqueBetweenCorners() const override;

private:
    bool hasPicture() const;
    void arrange();
    Fields m_fields;
    QWidget* m_details = nullptr;
    QList<QWidget*> m_actions;
};

// A category (or a kind of holding) as a coloured card to pick: a 96-point header (tile, name,
// subtitle, amount and badge) and, when shown whole, a footer at the bottom.
class AssetPickCard : public AssetCardBase {
    Q_OBJECT
public:
    struct Fields {
        QString hex;
        AssetCardMark mark;
        QString systemImage;
        QString sign;
        QString name;
        QString subtitle;
        QString amount;
        QString badge;
        bool isWhole = false;
    };
    // `footer` (may be null) is shown only when the card is whole.
    AssetPickCard(Fields fields, QWidget* footer, QWidget* parent = nullptr);
    const Fields& fields() const { return m_fields; }
    QWidget* footer() const { return m_footer; }
    // Takes new fields in place, keeping the footer: lays out again only when the card turns whole
    // or not, and repaints only when what it shows changed.
    void setFields(Fields fields);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintCard(QPainter& painter, const ui::PaintContext& ctx) override;

private:
    void arrange();
    Fields m_fields;
    QWidget* m_footer = nullptr;
};

// Name and value rows for a pick card's footer; no height without rows.
class AssetPickRows : public QWidget {
    Q_OBJECT
public:
    using Row = std::pair<QString, QString>;  // name, value
    explicit AssetPickRows(QList<Row> rows, QWidget* parent = nullptr);
    const QList<Row>& rows() const { return m_rows; }
    // Shows other rows, laying out and repainting only when they differ.
    void setRows(QList<Row> rows);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<Row> m_rows;
};

}  // namespace pennrook::features
