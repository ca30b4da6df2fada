#pragma once

#include "ui/KitPainter.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryRows.h"

#include <QtCore/QString>
#include <QtWidgets/QWidget>

// The asset pages' small display pieces that other pages share: a card face, the tile on it, a
// capsule label and a decimal input row.
namespace pennrook::features {

// The artwork behind a holding's card: its colour with a soft sheen and a mark.
struct AssetCardMark {
    enum class Kind { none, banknote, rings };
    Kind kind = Kind::none;
    QString text;  // the banknote's lettering
};

class AssetCardFace : public QWidget {
    Q_OBJECT
public:
    AssetCardFace(const QString& hex, AssetCardMark mark, QWidget* parent = nullptr);
    static void paintFace(QPainter& painter, const QRectF& rect, const QColor& color, const AssetCardMark& mark,
                          double radius);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_hex;
    AssetCardMark m_mark;
};

// A small rounded tile on a card showing a sign (a currency symbol, a ticker).
class AssetFaceTile : public QWidget {
    Q_OBJECT
public:
    AssetFaceTile(const QString& sign, double size, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_sign;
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

Q_SIGNALS:
    void textChanged(const QString& text);

private:
    ui::BareLineEdit* m_field;
};

}  // namespace pennrook::features
