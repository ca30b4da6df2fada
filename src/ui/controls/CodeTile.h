#pragma once

#include "ui/KitPainter.h"
#include "ui/Typography.h"

#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

namespace pennrook::ui {

// How a code tile is drawn: a rounded square (or oblong) tinted with the code's colour, the code
// on it in that colour, smaller as the code grows longer, shrinking to 60 % before it is cut.
struct CodeTileLook {
    QSizeF size;
    double radius;
    double tintOpacity;
    double sidePadding;
    double shortSize;   // the type size of a code of up to two characters
    double threeSize;   // of three characters
    double longSize;    // of more
    double tracking;    // letter spacing of a code of three characters and more
    FontWeight weight;

    // A list row's leading tile: a language's code, a currency's symbol.
    static CodeTileLook listRow(double side = 30, FontWeight weight = FontWeight::bold);
    // A currency's symbol beside its amounts, compact or regular.
    static CodeTileLook currency(bool compact);
};

// A short code on a tile of its colour.
class CodeTile : public QWidget {
    Q_OBJECT
public:
    CodeTile(const QString& text, const AdaptiveColor& color, const CodeTileLook& look, QWidget* parent = nullptr);
    QString text() const { return m_text; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The font of a code in a look, and the drawing itself, shared with the list delegates that
    // paint tiles in their rows.
    static QFont codeFont(const CodeTileLook& look, const QString& text);
    static void paintTile(QPainter& painter, const QRectF& rect, const QString& text, const QColor& color,
                          const CodeTileLook& look);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    AdaptiveColor m_color;
    CodeTileLook m_look;
};

}  // namespace pennrook::ui
