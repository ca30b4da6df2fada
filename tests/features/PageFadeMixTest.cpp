// The page fade's pixels: where two pictures differ, and a frame of the fade mixed in one pass,
// which is the frame the painter draws from the two pictures.

#include "ui/page/PageFadeMix.h"

#include <QtGui/QBackingStore>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace pageFadeMixTest {

using namespace pennrook::features;

// Where two pictures differ, as whole tiles: nothing for the same picture, the tile holding a
// changed pixel (cut at the picture's edge), neighbouring tiles as one run, and the same runs in
// the bands below as one taller rectangle; a picture of another size cannot be compared. Found as
// the picture is copied out of a larger opaque frame, the area is the same and the copy is the
// frame's pixels there, in the other picture's format.
TEST(PageFadeMix, TheDifferingAreaOfTwoPicturesIsTheTilesThatDiffer)
{
    QImage base(200, 50, QImage::Format_RGB32);
    base.fill(QColor(240, 240, 236));
    const auto changed = [&](std::initializer_list<QPoint> pixels) {
        QImage picture = base.copy();
        for (const QPoint& p : pixels) picture.setPixel(p, qRgb(10, 20, 30));
        return picture;
    };
    struct Case {
        const char* what;
        QImage other;
        QList<QRect> expected;
    };
    const Case cases[] = {
        {"the same picture", base.copy(), {}},
        {"one pixel", changed({{70, 20}}), {QRect(64, 16, 64, 16)}},
        {"a pixel in the cut tiles at the edges", changed({{199, 49}}), {QRect(192, 48, 8, 2)}},
        {"two neighbouring tiles", changed({{10, 0}, {100, 15}}), {QRect(0, 0, 128, 16)}},
        {"two runs in one band", changed({{0, 3}, {150, 3}}), {QRect(0, 0, 64, 16), QRect(128, 0, 64, 16)}},
        {"the same run in three bands", changed({{5, 0}, {5, 20}, {5, 40}}), {QRect(0, 0, 64, 48)}},
    };
    for (const Case& c : cases) {
        const QRegion area = pagefade::differingArea(base, c.other);
        EXPECT_EQ(QList<QRect>(area.begin(), area.end()), c.expected) << c.what;
        // Whatever the tiles, every differing pixel lies inside the area.
        for (int y = 0; y < base.height(); ++y)
            for (int x = 0; x < base.width(); ++x)
                if (base.pixel(x, y) != c.other.pixel(x, y)) { EXPECT_TRUE(area.contains(QPoint(x, y))) << c.what; }

        QImage frame(260, 90, QImage::Format_ARGB32_Premultiplied);
        frame.fill(QColor(1, 2, 3));
        {
            QPainter painter(&frame);
            painter.drawImage(QPoint(37, 21), c.other);
        }
        QRegion copied;
        const QImage copy = pagefade::copyComparing(frame, QRect(QPoint(37, 21), base.size()), base, copied);
        EXPECT_EQ(copy.format(), QImage::Format_RGB32) << c.what;
        EXPECT_EQ(copy, c.other) << c.what;
        EXPECT_EQ(QList<QRect>(copied.begin(), copied.end()), QList<QRect>(area.begin(), area.end())) << c.what;
    }
    EXPECT_EQ(pagefade::differingArea(base, QImage(100, 50, QImage::Format_RGB32)), QRegion(base.rect()));
    QRegion copied;
    pagefade::copyComparing(base, QRect(0, 0, 100, 50), base, copied);
    EXPECT_EQ(copied, QRegion(base.rect())) << "a copy of another size";
}

// A cross-fade's frame mixed in one pass is the frame Qt draws from the two pictures (the old one,
// then the new one at the fade's opacity), at every opacity the painter tells apart, onto either
// opaque target format, at pixel ratios 1 and 2, moved by whole and part pixels, under a clip and
// under a painter already faded (those two drawn as the pictures); in a shown window, the frame
// lands where the widget stands; and where a widget paints only part of itself, no pixel outside
// that part changes.
TEST(PageFadeMix, ACrossFadeMixedInOnePassIsTheTwoPicturesDrawn)
{
    struct Case {
        const char* what;
        double ratio;
        QPointF at;
        QImage::Format target;
        bool clipped;
        double painterOpacity;
    };
    const Case cases[] = {
        {"in place", 1, {0, 0}, QImage::Format_RGB32, false, 1},
        {"moved by whole pixels", 1, {7, 3}, QImage::Format_RGB32, false, 1},
        {"onto a premultiplied target", 1, {2, 2}, QImage::Format_ARGB32_Premultiplied, false, 1},
        {"pixel ratio 2", 2, {1.5, 2}, QImage::Format_RGB32, false, 1},
        {"off the pixel grid", 1, {0.4, 1.3}, QImage::Format_RGB32, false, 1},
        {"under a clip", 1, {0, 0}, QImage::Format_RGB32, true, 1},
        {"under a faded painter", 1, {0, 0}, QImage::Format_RGB32, false, 0.6},
    };
    const auto pictureOf = [](double ratio, int seed) {
        QImage picture(int(90 * ratio), int(70 * ratio), QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb((x * 7 + seed) % 256, (y * 11 + seed * 3) % 256, (x + y) * 3 % 256));
        picture.setDevicePixelRatio(ratio);
        return picture;
    };
    // Every level of alpha the raster engine tells apart, near both edges of each (how a fraction
    // of a level rounds), both ends and their neighbours.
    std::vector<double> progresses = {0, 0.001, 0.999, 1};
    for (int step = 1; step < 256; ++step)
        for (const double within : {0.1, 0.9}) progresses.push_back((step + within) / 256.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage from = pictureOf(c.ratio, 0), to = pictureOf(c.ratio, 101);
        const auto draw = [&](double progress, bool onePass) {
            QImage image(int(100 * c.ratio), int(80 * c.ratio), c.target);
            image.setDevicePixelRatio(c.ratio);
            image.fill(QColor(236, 231, 224));
            QPainter painter(&image);
            if (c.clipped) painter.setClipRegion(QRegion(0, 0, 30, 80) + QRegion(50, 0, 30, 80));
            painter.setOpacity(c.painterOpacity);
            if (onePass) {
                pagefade::drawCrossFade(painter, c.at, from, to, progress);
            } else {
                if (progress < 1) painter.drawImage(c.at, from);
                if (progress > 0) {
                    painter.setOpacity(c.painterOpacity * std::min(progress, 1.0));
                    painter.drawImage(c.at, to);
                }
            }
            return image;
        };
        int differing = 0;
        for (const double progress : progresses)
            if (draw(progress, true) != draw(progress, false)) {
                ++differing;
                ADD_FAILURE() << "at progress " << progress;
            }
        EXPECT_EQ(differing, 0);
    }

    // A page-sized fade, which the mix threads share in bands of rows, in a painted region of
    // several rectangles (as a fade's changing area is): each band lands where it belongs.
    {
        QImage from(720, 450, QImage::Format_RGB32), to(from.size(), QImage::Format_RGB32);
        for (int y = 0; y < from.height(); ++y)
            for (int x = 0; x < from.width(); ++x) {
                from.setPixel(x, y, qRgb(x % 256, y % 256, (x ^ y) % 256));
                to.setPixel(x, y, qRgb((y * 3) % 256, (x * 5) % 256, (x + 2 * y) % 256));
            }
        const QRegion painted = QRegion(0, 0, 720, 200) + QRegion(30, 210, 400, 240) + QRegion(500, 260, 220, 190);
        class Whole : public QWidget {
        public:
            Whole(const QImage& from, const QImage& to, double progress) : m_from(from), m_to(to), m_progress(progress)
            {
                setAttribute(Qt::WA_OpaquePaintEvent);
                resize(from.size());
            }

        protected:
            void paintEvent(QPaintEvent*) override
            {
                QPainter painter(this);
                pagefade::drawCrossFade(painter, QPointF(0, 0), m_from, m_to, m_progress);
            }

        private:
            const QImage& m_from;
            const QImage& m_to;
            double m_progress;
        };
        for (const double progress : {0.31, 0.5, 0.77}) {
            SCOPED_TRACE(progress);
            Whole widget(from, to, progress);
            QImage shared(from.size(), QImage::Format_RGB32);
            shared.fill(QColor(9, 200, 90));
            widget.render(&shared, QPoint(), painted);
            // The two pictures drawn whole (a clipped blend rounds its own way), then copied in.
            QImage drawn(from.size(), QImage::Format_RGB32);
            {
                QPainter painter(&drawn);
                painter.drawImage(0, 0, from);
                painter.setOpacity(progress);
                painter.drawImage(0, 0, to);
            }
            QImage expected(from.size(), QImage::Format_RGB32);
            expected.fill(QColor(9, 200, 90));
            {
                QPainter painter(&expected);
                painter.setClipRegion(painted);
                painter.drawImage(0, 0, drawn);
            }
            EXPECT_EQ(shared, expected);
        }
    }

    // A widget that paints part of itself (the region Qt asks for): the rest keeps its pixels.
    class Fade : public QWidget {
    public:
        Fade(QImage from, QImage to) : m_from(std::move(from)), m_to(std::move(to)) { resize(m_from.size()); }
        double progress = 0.5;

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter painter(this);
            pagefade::drawCrossFade(painter, QPointF(0, 0), m_from, m_to, progress);
        }

    private:
        QImage m_from, m_to;
    };
    // In a shown window, inside another widget away from the window's corner: the frame lands
    // in the window's own pixels where the widget stands, and the widget's surroundings keep theirs.
    {
        QWidget window;
        window.resize(130, 110);
        QPalette palette;
        palette.setColor(QPalette::Window, QColor(9, 200, 90));
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        auto* inside = new QWidget(&window);
        inside->setGeometry(11, 7, 110, 95);
        auto* shown = new Fade(pictureOf(1, 0), pictureOf(1, 101));
        shown->setParent(inside);
        shown->move(6, 5);
        shown->progress = 0.4;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.repaint();
        QImage expected(window.size(), QImage::Format_RGB32);
        expected.fill(QColor(9, 200, 90));
        {
            QPainter painter(&expected);
            painter.drawImage(QPointF(17, 12), pictureOf(1, 0));
            painter.setOpacity(0.4);
            painter.drawImage(QPointF(17, 12), pictureOf(1, 101));
        }
        QBackingStore* backing = window.backingStore();
        ASSERT_NE(backing, nullptr);
        backing->beginPaint(QRegion());
        QPaintDevice* device = backing->paintDevice();
        ASSERT_EQ(device->devType(), QInternal::Image);
        const QImage onScreen = static_cast<const QImage*>(device)->copy(window.rect()).convertToFormat(QImage::Format_RGB32);
        backing->endPaint();
        EXPECT_EQ(onScreen, expected);
    }

    Fade fade(pictureOf(1, 0), pictureOf(1, 101));
    // Its bounding rectangle at the top left: render places that corner at the target's origin.
    const QRegion part = QRegion(0, 0, 30, 20) + QRegion(50, 40, 20, 25);
    const QRgb untouched = qRgb(9, 200, 90);
    for (const double progress : {0.0, 0.3, 0.7, 1.0}) {
        SCOPED_TRACE(progress);
        fade.progress = progress;
        QImage whole(fade.size(), QImage::Format_RGB32);
        whole.fill(untouched);
        fade.render(&whole, QPoint(), QRegion(), QWidget::DrawChildren);
        QImage partly(fade.size(), QImage::Format_RGB32);
        partly.fill(untouched);
        fade.render(&partly, QPoint(), part, QWidget::DrawChildren);
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x) {
                const QRgb expected = part.contains(QPoint(x, y)) ? whole.pixel(x, y) : untouched;
                if (partly.pixel(x, y) != expected) {
                    ADD_FAILURE() << "at " << x << "," << y;
                    return;
                }
            }
    }
}

}  // namespace pageFadeMixTest
