#pragma once

#include "features/cards/WalletAmount.h"
#include "model/document/CreditLine.h"
#include "ui/KitPainter.h"
#include "ui/controls/KitButton.h"

#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QMenu;

namespace pennrook::app {
class DocumentView;
}

namespace pennrook::features {

class WalletFaceCache;

// The drawing of the wallet's cards: faces, tiles, mini cards, the banknote of a cash wallet and
// the small labels printed on them. The painters serve the widgets, the gallery and the benchmarks.

// The text of an amount on the wallet pages: bullets while hidden, a dash for what is not a
// number, the card's own currency when a line is given, else the display money.
QString walletAmountText(double value, bool hidden, const model::CreditLine* line = nullptr);

// The currency mark of a cash wallet's banknote: its own currency's symbol, else the display
// currency's (its code when the table has no row for it).
QString walletCashMark(const std::optional<QString>& currency);
// The cash wallet's banknote: a rosette, rings, wavy lines and the currency mark, designed for a
// card 362 wide and scaled with the width; the word for cash from 200 wide.
void paintCashPattern(QPainter& painter, const QRectF& rect, const std::optional<QString>& currency);
// A line's face in a rounded rectangle: the cash face for a cash wallet, else the picture or the
// gradient (with the currency mark of a card in its own currency).
void paintWalletCardFace(QPainter& painter, const QRectF& rect, const model::CreditLine& line,
                         const std::optional<QImage>& picture, double radius);
// A card's soft shadow: a few widening translucent outlines of its shape, `dy` points down.
void paintWalletCardShadow(QPainter& painter, const QRectF& card, double radius, double opacity, double blur, double dy);
// A small tinted capsule: an optional symbol and a text, 22 high.
QSizeF walletPillSize(const QString& text, const QString& systemImage);
void paintWalletPill(QPainter& painter, const QPointF& origin, const QString& text, const QString& systemImage,
                     const QColor& color, const std::optional<QColor>& fill = std::nullopt);
// The inverted due-state chip of a line.
QSizeF cardStatusChipSize(const model::CreditLine& line);
void paintCardStatusChip(QPainter& painter, const QPointF& origin, const model::CreditLine& line,
                         const ui::PaintContext& ctx);

// The one-item context menu of a card: "Edit Card…" ("Edit Cash…" for a cash wallet).
QMenu* makeWalletCardMenu(const model::CreditLine& line, std::function<void(const model::CreditLine&)> onEdit,
                          QWidget* parent);

// A card's picture, decoded in the background at the width the view shows it (`maxPoints` at the
// screen's pixel ratio). Nothing is decoded until a view asks for the picture as it paints, or
// `prepare` is called for a card about to come into view, so a page of fifty cards decodes only
// those on screen. The pictures all views hold together stay under `kHeldBytesLimit`: past it the
// ones painted least recently let theirs go and ask again when they are painted next.
class WalletCardPicture : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kHeldBytesLimit = 64 * 1024 * 1024;

    explicit WalletCardPicture(double maxPoints, QObject* parent = nullptr);
    ~WalletCardPicture() override;
    void setSource(const std::optional<QString>& source);
    // The picture when it is at hand; otherwise it is asked for, and `loaded` follows.
    std::optional<QImage> image();
    bool hasImage() const { return m_image.has_value(); }
    void prepare();
    int maxPixels() const { return m_maxPixels; }
    // What all pictures of the wallet views hold now.
    static qint64 heldBytes();

Q_SIGNALS:
    void loaded();

private:
    QCoro::Task<> load(QString source, quint64 serial);
    void hold(QImage image);
    void release();
    int m_maxPixels;
    std::optional<QString> m_source;
    std::optional<QImage> m_image;
    quint64 m_serial = 0;
    bool m_loading = false;
    bool m_failed = false;
};

// A clickable card: a full tile (name, amount capsule and masked number over the face, with its
// shadow) or a mini card (one small label). Pressing scales it by 0.995 unless motion is reduced;
// its context menu edits the card. Its object name is "wallet-card-" and the line's id; its
// tooltip and accessible name the line's display name.
class WalletCardTile : public ui::KitButton {
    Q_OBJECT
public:
    enum class Kind { tile, mini, face };
    // The face is drawn with the faces kept of `store`'s account. With a page's memory the amount
    // on the card rolls from what the page showed before.
    WalletCardTile(const app::DocumentView& store, const model::CreditLine& line, std::optional<double> remaining,
                   Kind kind = Kind::tile, QWidget* parent = nullptr, WalletAmountMemoryRef amounts = {});
    const model::CreditLine& line() const { return m_line; }
    std::optional<double> remaining() const { return m_remaining; }
    WalletAmount* amount() const { return m_amount; }
    bool hasPicture() const;
    // Starts decoding the picture of a card about to come into view.
    void preparePicture();
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    void setCornerRadius(double radius) { m_radius = radius; }
    // In an overlapping stack only the top `height` of the card shows: the rest is not painted.
    void setVisibleHeight(std::optional<double> height) { m_visibleHeight = height; }
    // A page of the carousel is no button: clicks select nothing there.
    void setClickable(bool clickable) { m_clickable = clickable; }
    void setOnEdit(std::function<void(const model::CreditLine&)> onEdit) { m_onEdit = std::move(onEdit); }
    // The card's own rectangle inside the widget: the largest of the card ratio that fits.
    QRectF cardRect() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    // The drawing, without a widget.
    static void paintTile(QPainter& painter, WalletFaceCache& faces, const QRectF& card, const model::CreditLine& line,
                          std::optional<double> remaining, const std::optional<QImage>& picture,
                          const WalletAmount* amount = nullptr);
    static void paintMini(QPainter& painter, WalletFaceCache& faces, const QRectF& card, const model::CreditLine& line,
                          double radius, const std::optional<QImage>& picture);

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;
    QRectF shapeRect() const override { return cardRect(); }
    double shapeRadius() const override { return m_radius; }
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const app::DocumentView& m_store;
    model::CreditLine m_line;
    std::optional<double> m_remaining;
    Kind m_kind;
    double m_radius;
    bool m_selected = false;
    bool m_clickable = true;
    std::optional<double> m_visibleHeight;
    std::function<void(const model::CreditLine&)> m_onEdit;
    WalletCardPicture* m_picture;
    WalletAmount* m_amount = nullptr;
};

}  // namespace pennrook::features
