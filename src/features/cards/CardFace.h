#pragma once

#include "model/document/CreditLine.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtGui/QColor>
#include <QtGui/QGradientStops>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <QCoro/QCoroTask>

#include <array>
#include <optional>

class QPainter;

namespace pennrook::app {
class CardPictures;
}

namespace pennrook::features {

// A colour written as "#RRGGBB" (blanks and "#" ignored; malformed text reads as black) mixed
// toward white (amount above 0) or black (below 0) by the amount's magnitude.
QColor parseHexColor(const QString& hex, double amount);
// The three colours of a theme's gradient, from the top-leading to the bottom-trailing corner.
std::array<QColor, 3> cardThemeColors(model::CardTheme theme);
// The three colours of a line's face without picture: its own colour, else its theme's.
std::array<QColor, 3> cardFaceColors(const model::CreditLine& line);

// Draws a card's background into `rect`: its picture filling the face, else the gradient, with the
// currency mark of a card that has its own currency and no picture.
void paintCardFace(QPainter& painter, const QRectF& rect, const model::CreditLine& line,
                   const std::optional<QImage>& picture);
// The faint currency symbol and, from 200 points wide, the code badge.
void paintCurrencyFaceMark(QPainter& painter, const QRectF& rect, const QString& code);

// The face of one card: what the picture cache holds is drawn at once, the rest loads in the
// background and the face repaints when it arrives.
class CardFaceView : public QWidget {
    Q_OBJECT
public:
    explicit CardFaceView(model::CreditLine line, QWidget* parent = nullptr);
    // A small face at a fixed size, clipped to a rounded rectangle (the inspector's header); only
    // decoration, so hidden from accessibility.
    CardFaceView(model::CreditLine line, QSize size, double cornerRadius, QWidget* parent = nullptr);
    void setLine(const model::CreditLine& line);
    const model::CreditLine& line() const { return m_line; }
    // The picture the face draws now (the loaded one, else the cache's), if any.
    std::optional<QImage> shownPicture() const;
    void setCache(app::CardPictures* cache);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void startLoad();
    QCoro::Task<> load(QString source, quint64 serial);
    app::CardPictures& cache() const;

    model::CreditLine m_line;
    std::optional<QImage> m_loaded;
    std::optional<QString> m_loadedSource;
    quint64 m_serial = 0;
    app::CardPictures* m_cache = nullptr;
    double m_cornerRadius = 0;
    // A face of a fixed size decodes its picture no wider than it shows it.
    std::optional<int> m_pictureWidth;
};

// Small faces drawn inside another control (a picker token, a menu label): the picture the cache
// holds is drawn at once, a missing one loads in the background (read and decoded off the GUI
// thread) and `arrived` asks the owner to repaint; until then the face shows its gradient.
class CardFacePictures : public QObject {
    Q_OBJECT
public:
    explicit CardFacePictures(QObject* parent = nullptr);
    void setCache(app::CardPictures* cache) { m_cache = cache; }
    // The line's picture if it is at hand; asks for it (once) when it is not.
    std::optional<QImage> picture(const model::CreditLine& line);
    // The face in `rect`, clipped to a rounded rectangle of `cornerRadius`.
    void paint(QPainter& painter, const QRectF& rect, const model::CreditLine& line, double cornerRadius);

Q_SIGNALS:
    void arrived();

private:
    QCoro::Task<> load(QString source);
    app::CardPictures& cache() const;

    app::CardPictures* m_cache = nullptr;
    QHash<QString, QImage> m_loaded;
    QSet<QString> m_asked;
};

}  // namespace pennrook::features
