#pragma once

#include "ui/KitPainter.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryRows.h"

#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <limits>

// The asset pages' small display pieces that other pages share: a card face, the tile on it, a
// capsule label and a decimal input row.
namespace pennrook::features {

// The artwork behind a holding's card: a diagonal gradient from a lighter to a much darker shade
// of one colour, with a mark over it. Drawn at fixed sizes (they are artwork, not text).
struct AssetCardMark {
    enum class Kind { banknote, none, rings };
    Kind kind = Kind::none;
    QString text;  // the banknote's currency code; its symbol is drawn

    static AssetCardMark rings() { return {Kind::rings, {}}; }
    static AssetCardMark banknote(const QString& code) { return {Kind::banknote, code}; }
};

class AssetCardFace : public QWidget {
    Q_OBJECT
public:
    AssetCardFace(const QString& hex, AssetCardMark mark, QWidget* parent = nullptr);
    // `cached` copies the gradient and the rings (or a banknote's lines) from pictures kept per card
    // size (and the gradient's colour) where they land on whole device pixels, with the same pixels
    // as drawing them (a banknote's crossing lines within two levels of a channel); `direct` always
    // draws them. `shownHeight`: how far down from its top the card shows, where an opaque card
    // over it (the next of a stack) covers the rest, so that the pictures are copied only that far.
    enum class FaceDrawing { cached, direct };
    static void paintFace(QPainter& painter, const QRectF& rect, const QColor& color, const AssetCardMark& mark,
                          double radius, FaceDrawing drawing = FaceDrawing::cached,
                          double shownHeight = std::numeric_limits<double>::infinity());
    // The bytes of the kept gradients, which stay within a budget (the least recently used go).
    static qsizetype keptFacesBytes();
    static qsizetype keptFacesBudget();
    // A colour moved toward white (amount above 0) or black (below 0) by the amount's share.
    static QColor mixed(const QColor& color, double amount);
    // The concentric rings, centred 70 across from the right and 40 up from the bottom.
    static void paintRings(QPainter& painter, const QRectF& rect);
    // The rings cut to the card's shape of this corner radius.
    static void paintCardRings(QPainter& painter, const QRectF& rect, double radius, FaceDrawing drawing);
    // The guilloche, rosette and the currency's symbol of a banknote.
    static void paintBanknote(QPainter& painter, const QRectF& rect, const QString& currencyCode);
    // The symbol alone, over lines copied from the kept picture.
    static void paintBanknoteSymbol(QPainter& painter, const QRectF& rect, const QString& currencyCode);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_hex;
    AssetCardMark m_mark;
};

// What the small tile on a card shows: a ticker first, else a sign, else a symbol; empty when it
// has none of them.
struct AssetTileContent {
    QString systemImage;
    QString sign;
    QString ticker;
    bool isEmpty() const { return systemImage.isEmpty() && sign.isEmpty() && ticker.isEmpty(); }
};

// A small rounded tile on a card showing a ticker, a sign (a currency symbol) or a symbol.
class AssetFaceTile : public QWidget {
    Q_OBJECT
public:
    AssetFaceTile(const QString& sign, double size, QWidget* parent = nullptr);
    AssetFaceTile(AssetTileContent content, double size, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // Draws a tile of `box.width()` points at `box`.
    static void paintTile(QPainter& painter, const QRectF& box, const AssetTileContent& content);
    // The text a ticker shows: its part before an exchange suffix.
    static QString tickerText(const QString& ticker);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AssetTileContent m_content;
    double m_size;
};

// A capsule label in a colour, with an optional leading symbol.
class AssetPill : public QWidget {
    Q_OBJECT
public:
    AssetPill(const QString& text, const ui::AdaptiveColor& color, const QString& systemImage = {},
              QWidget* parent = nullptr);
    QString text() const { return m_text; }
    QString systemImage() const { return m_systemImage; }
    ui::AdaptiveColor color() const { return m_color; }
    // For a pill that follows a figure (a change that moves up and down).
    void setContent(const QString& text, const ui::AdaptiveColor& color, const QString& systemImage = {});
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    ui::AdaptiveColor m_color;
    QString m_systemImage;
};

// A labelled row whose value is a decimal typed as plain text, after an optional prefix.
class AssetDecimalRow : public ui::EntryRow {
    Q_OBJECT
public:
    AssetDecimalRow(const QString& label, const QString& prompt, const QString& prefix = {}, QWidget* parent = nullptr);
    QLineEdit* field() const { return m_field; }
    QString text() const { return m_field->text(); }
    void setText(const QString& text) { m_field->setText(text); }
    // Groups the whole part in the app's number form as it is typed ("9500" shows "9,500").
    void groupAsTyped();

Q_SIGNALS:
    void textChanged(const QString& text);

private:
    ui::BareLineEdit* m_field;
};

}  // namespace pennrook::features
