#pragma once

#include "model/document/CreditLine.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QPixmap>

#include <optional>

class QPainter;

namespace pennrook::app {
class DocumentView;
}

namespace pennrook::features {

// The parts of a wallet card that do not change while the card is on screen (its face, its shadow,
// the plate of a grid card) drawn once into pixmaps at the device's pixel ratio and copied onto the
// page from then on: filling antialiased shapes and gradients is what a page of forty cards spent
// its painting time on. Names, numbers and amounts stay live drawing over them.
//
// A pixmap is keyed by everything its drawing reads (colours, picture, currency mark, the word for
// cash, size, pixel ratio and the sub-pixel position on the device), so a changed card, theme,
// language, size or screen finds no stale entry: it draws a new one, and the old ones age out of a
// least-recently-used bound in bytes. A painter that is rotated or scaled other than by a pixel
// ratio draws live, as before. The faces are the account's cards': the pages draw with the one kept
// with the account's document (`walletFaces`), which goes with it. GUI thread only.
class WalletFaceCache {
public:
    static constexpr qint64 kBytesLimit = 48 * 1024 * 1024;

    struct Shadow {
        double opacity = 0;
        double blur = 0;
        double dy = 0;
    };

    // What `paintWalletCardFace` draws, with the grid's darkening towards the bottom when `shaded`.
    void paintFace(QPainter& painter, const QRectF& rect, const model::CreditLine& line,
                   const std::optional<QImage>& picture, double radius, bool shaded = false);
    // The soft shadow of a card of `radius` corners.
    void paintShadow(QPainter& painter, const QRectF& card, double radius, const Shadow& shadow);
    // A rounded plate of one colour (the grid card's surface).
    void paintPlate(QPainter& painter, const QRectF& rect, double radius, const QColor& color);

    qsizetype count() const { return m_entries.size(); }
    qint64 bytes() const { return m_bytes; }
    // How many pixmaps were drawn so far (a hit draws none).
    quint64 drawn() const { return m_drawn; }
    void clear();

private:
    struct Entry {
        QPixmap pixmap;
        qint64 bytes = 0;
    };
    // Where a layer lands on the device: its whole-pixel corner and the fraction drawn into it.
    struct Placement {
        double ratio = 1;
        QPointF devicePixel;  // whole device pixels of the rectangle's corner
        QPointF fraction;     // the rest, in device pixels, in 1/64 steps
        QSizeF size;          // the rectangle in device pixels, in 1/64 steps
    };
    static std::optional<Placement> placement(const QPainter& painter, const QRectF& rect);
    template <typename Draw>
    void paintLayer(QPainter& painter, const QRectF& rect, double margin, QByteArray key, Draw draw);

    QHash<QByteArray, Entry> m_entries;
    QList<QByteArray> m_recent;  // least recently used first
    qint64 m_bytes = 0;
    quint64 m_drawn = 0;
};

// The faces drawn of the account's cards, kept with its document. Asked for as a drawing needs it
// (the account's kept results are let go of once the account's document goes).
WalletFaceCache& walletFaces(const app::DocumentView& store);

}  // namespace pennrook::features
