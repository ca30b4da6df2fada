// What the page fade relies on in Qt's backing store (PageFadeFrame.h), held against the Qt the
// program is built with, off screen and on an X display: the window's frame holds what was painted,
// copied out as the page area's pixels; a widget paints straight into it, and an opaque widget that
// paints nothing leaves it as it was, so the fade's first frame can be left to it, until the frame is
// made anew, the page area moves or a part of the window paints over it; and the widgets are stacked
// in the order of their parents' children, as the fade reads where the display may draw alone.

#include "ui/page/PageFadeFrame.h"

#include "support/PrivateDisplay.h"

#include <QtGui/QBackingStore>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace pageFadeFrameTest {

using namespace pennrook::features;

namespace {

// A widget that paints a pattern of rows (no two neighbours alike), a colour, or nothing at all;
// `during` runs inside its paint, with its painter.
class Patch : public QWidget {
public:
    explicit Patch(QWidget* parent) : QWidget(parent) {}
    std::optional<QColor> fill;
    bool paintsNothing = false;
    std::function<void(QPainter&)> during;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        ++paints;
        if (during) during(painter);
        if (paintsNothing) return;
        if (fill) {
            painter.fillRect(rect(), *fill);
            return;
        }
        for (int y = 0; y < height(); ++y) painter.fillRect(0, y, width(), 1, QColor((y * 37) % 256, (y * 11 + 90) % 256, 200 - y % 120));
    }
};

// The window's frame as its backing store holds it, in Format_RGB32.
QImage frameOf(QWidget& window)
{
    QBackingStore* backing = window.backingStore();
    QImage frame;
    backing->beginPaint(QRegion());
    if (QPaintDevice* device = backing->paintDevice(); device && device->devType() == QInternal::Image)
        frame = static_cast<const QImage*>(device)->copy(window.rect()).convertToFormat(QImage::Format_RGB32);
    backing->endPaint();
    return frame;
}

// A window with a page area holding a page (a pattern) and the fade's widget over it (opaque,
// painting nothing until told), and a part of the window beside the page area that may come over
// it (a sheet's dimming, say).
struct Window {
    QWidget window;
    QWidget* pageArea = new QWidget(&window);
    Patch* page = new Patch(pageArea);
    Patch* fade = new Patch(pageArea);
    Patch* over = new Patch(&window);

    Window()
    {
        window.resize(300, 230);
        pageArea->setGeometry(14, 9, 250, 190);
        page->setGeometry(pageArea->rect());
        fade->setGeometry(pageArea->rect());
        fade->setAttribute(Qt::WA_OpaquePaintEvent);
        fade->paintsNothing = true;
        fade->hide();
        over->fill = QColor(Qt::magenta);
        over->hide();
    }
    // Whether the fade's widget, painted in a colour, shows it exactly where uncoveredArea says
    // nothing lies over it. (A repaint paints every widget over its area, in their stacking order.)
    ::testing::AssertionResult shownWhereUncovered()
    {
        fade->fill = QColor(20, 200, 120);
        fade->paintsNothing = false;
        fade->repaint();
        const QImage frame = frameOf(window);
        const QRegion uncovered = pagefade::uncoveredArea(*fade, fade->rect());
        const QPoint origin = fade->mapTo(&window, QPoint());
        for (int y = 0; y < fade->height(); ++y)
            for (int x = 0; x < fade->width(); ++x)
                if ((frame.pixel(origin + QPoint(x, y)) == fade->fill->rgb()) != uncovered.contains(QPoint(x, y)))
                    return ::testing::AssertionFailure() << "at " << x << "," << y;
        return ::testing::AssertionSuccess();
    }
};

// The window shown and painted, and its page area copied out of the frame: the page as it paints,
// in the bytes the fade mixes (so compared on the way), the same as the picture compared with. Then
// the fade's widget shown over the page, painting nothing: its painter paints onto that frame, which
// still holds the page there, and holds it after the paint too, nothing under it painted.
std::optional<pagefade::FrameCopy> copiedAndLeftOnFrame(Window& w, std::optional<bool>& still)
{
    w.window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w.window));
    w.pageArea->repaint();
    QImage painted(w.pageArea->size(), QImage::Format_RGB32);
    w.pageArea->render(&painted);
    QImage into;
    std::optional<pagefade::FrameCopy> copied = pagefade::copyFromFrame(*w.pageArea, painted, into);
    if (!copied) {
        ADD_FAILURE() << "the frame could not be read";
        return copied;
    }
    EXPECT_EQ(copied->picture, painted);
    EXPECT_TRUE(copied->differing) << "the frame does not hold the bytes of an opaque Format_RGB32 picture";
    EXPECT_TRUE(copied->differing.value_or(QRegion(0, 0, 1, 1)).isEmpty());

    w.fade->during = [&w, &still, place = copied->place, picture = copied->picture](QPainter& painter) {
        still = pagefade::stillOnFrame(painter, *w.fade, place, picture);
    };
    const int pagePaints = w.page->paints;
    w.fade->show();
    w.fade->repaint();
    EXPECT_TRUE(still.value_or(false)) << "the fade's painter does not paint onto the frame the page was copied from";
    EXPECT_EQ(frameOf(w.window).copy(QRect(w.pageArea->mapTo(&w.window, QPoint()), w.pageArea->size())), painted);
    EXPECT_EQ(w.page->paints, pagePaints) << "the page under an opaque widget was painted";
    return copied;
}

void expectTheFrameAsTheFadeReadsIt()
{
    // Whatever makes the frame hold something else there is found.
    const struct {
        const char* what;
        std::function<void(Window&)> happens;
    } changes[]{
        {"a part of the window drawn over a line of text",
         [](Window& w) {
             w.over->setGeometry(QRect(w.pageArea->pos() + QPoint(30, 61), QSize(120, 16)));
             w.over->show();
             w.over->repaint();
         }},
        {"the page area moved", [](Window& w) { w.pageArea->move(w.pageArea->pos() + QPoint(3, 0)); }},
        {"the frame made anew at another size", [](Window& w) { w.window.resize(w.window.width() + 20, w.window.height()); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        Window w;
        std::optional<bool> still;
        if (!copiedAndLeftOnFrame(w, still)) return;
        c.happens(w);
        QCoreApplication::processEvents();
        still.reset();
        w.fade->repaint();
        ASSERT_TRUE(still);
        EXPECT_FALSE(*still);
    }

    Window w;
    w.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
    w.fade->show();
    // A later sibling is painted over an earlier one, in the page area and around it: the fade's
    // widget shows exactly where no widget stacked above it or above the page area lies.
    w.over->setGeometry(QRect(w.pageArea->pos() + QPoint(-6, 40), QSize(90, 70)));
    w.over->show();
    EXPECT_TRUE(w.shownWhereUncovered()) << "a part of the window above the page area";
    w.over->stackUnder(w.pageArea);
    EXPECT_EQ(pagefade::uncoveredArea(*w.fade, w.fade->rect()), QRegion(w.fade->rect()));
    EXPECT_TRUE(w.shownWhereUncovered()) << "that part below the page area";
    w.over->raise();
    EXPECT_TRUE(w.shownWhereUncovered()) << "raised again";
    auto* badge = new Patch(w.pageArea);
    badge->fill = QColor(Qt::blue);
    badge->setGeometry(150, 120, 40, 30);
    badge->show();
    EXPECT_TRUE(w.shownWhereUncovered()) << "a sibling made after the fade's widget";
    w.fade->raise();
    EXPECT_TRUE(w.shownWhereUncovered()) << "the fade's widget raised over it";
    w.over->hide();
    EXPECT_EQ(pagefade::uncoveredArea(*w.fade, w.fade->rect()), QRegion(w.fade->rect()));
    EXPECT_TRUE(w.shownWhereUncovered()) << "nothing shown above";
}

}  // namespace

TEST(PageFadeFrame, QtsFrameIsAsTheFadeReadsItOffScreen)
{
    expectTheFrameAsTheFadeReadsIt();
}

TEST(PageFadeFrame, QtsFrameIsAsTheFadeReadsItOnAnXDisplay)
{
    if (!testsupport::onPrivateDisplay()) return;
    expectTheFrameAsTheFadeReadsIt();
}

}  // namespace pageFadeFrameTest
