// A cross-fade the display draws itself onto a window: each step shows the two pictures mixed as a
// painter mixes them (to one level of each channel), only where it is asked, and a later fade shows
// its own pictures in the memory the first one shared.

#include "platform/DisplayFade.h"

#include "support/PrivateDisplay.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QRandomGenerator>
#include <QtCore/QThread>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

namespace displayFadeTest {

using pennrook::platform::DisplayFade;

namespace {

QImage noise(QSize size, quint32 seed)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) row[x] = 0xff000000u | (random.generate() & 0xffffffu);
    }
    return image;
}

// The painter's mix of the two at `alpha`: `to` drawn over `from` at the opacity the painter blends
// at that alpha (it keeps an opacity in 256ths, and scales them to 255ths for a blend).
QImage paintersMix(const QImage& from, const QImage& to, int alpha)
{
    QImage mixed = from.copy();
    QPainter painter(&mixed);
    painter.setOpacity((alpha * 256 + 254) / 255 / 256.0);
    painter.drawImage(0, 0, to);
    return mixed;
}

}  // namespace

TEST(DisplayFade, TheDisplayDrawsEachStepWhereItIsAsked)
{
    if (!testsupport::onPrivateDisplay()) return;
    QWidget window;
    window.resize(260, 180);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QWindow& handle = *window.windowHandle();
    const QSize size(200, 120);
    const QPoint at(30, 20);
    const QRect area(at, size);
    const QImage from = noise(size, 1), to = noise(size, 2);

    std::unique_ptr<DisplayFade> fade = DisplayFade::start(handle, from, to, at);
    ASSERT_TRUE(fade);
    // One fade at a time holds the shared pictures: another window paints its own meanwhile.
    EXPECT_FALSE(DisplayFade::start(handle, from, to, at));
    const QImage before = testsupport::displayedPixels(handle, area);
    fade->draw(0, area);
    EXPECT_EQ(testsupport::displayedPixels(handle, area), before) << "alpha 0 is what the window shows already";
    for (int alpha : {1, 63, 127, 199, 254}) {
        SCOPED_TRACE(alpha);
        fade->draw(alpha, area);
        EXPECT_LE(testsupport::farthestChannel(testsupport::displayedPixels(handle, area), paintersMix(from, to, alpha)), 1);
    }
    // Alpha 255 is the new picture, here only in the left half: the right half keeps the step before.
    const QImage step = testsupport::displayedPixels(handle, area);
    const QRect left(at, QSize(size.width() / 2, size.height()));
    fade->draw(255, left);
    const QImage shown = testsupport::displayedPixels(handle, area);
    EXPECT_EQ(shown.copy(QRect(QPoint(), left.size())), to.copy(QRect(QPoint(), left.size())));
    EXPECT_EQ(shown.copy(QRect(QPoint(left.width(), 0), left.size())), step.copy(QRect(QPoint(left.width(), 0), left.size())));

    // A later fade of the same size writes the memory the display read for the first one.
    fade.reset();
    const QImage other = noise(size, 3);
    fade = DisplayFade::start(handle, to, other, at);
    ASSERT_TRUE(fade);
    fade->draw(255, area);
    EXPECT_EQ(testsupport::displayedPixels(handle, area), other);

    // Made ahead for another size, once: a fade of that size is drawn by the display once its
    // memory is filled (until then the window paints it).
    fade.reset();
    const QSize wider(220, 130);
    EXPECT_TRUE(DisplayFade::prepare(handle, wider));
    EXPECT_FALSE(DisplayFade::prepare(handle, wider));
    const QImage first = noise(wider, 5), second = noise(wider, 6);
    const QRect widerArea(QPoint(10, 10), wider);
    QDeadlineTimer deadline(5000);
    while (!(fade = DisplayFade::start(handle, first, second, widerArea.topLeft())) && !deadline.hasExpired()) QThread::msleep(5);
    ASSERT_TRUE(fade);
    fade->draw(255, widerArea);
    EXPECT_EQ(testsupport::displayedPixels(handle, widerArea), second);

    // Pictures painted straight into the memory the display shares go to it as they are.
    fade.reset();
    QImage sharedFirst = DisplayFade::sharedPicture(handle, wider, 0);
    QImage sharedSecond = DisplayFade::sharedPicture(handle, wider, 1);
    ASSERT_EQ(sharedFirst.size(), wider);
    ASSERT_EQ(sharedSecond.size(), wider);
    EXPECT_TRUE(DisplayFade::sharedPicture(handle, size, 0).isNull()) << "no memory of that size is ready";
    const QImage third = noise(wider, 7), fourth = noise(wider, 8);
    QPainter(&sharedFirst).drawImage(0, 0, third);
    QPainter(&sharedSecond).drawImage(0, 0, fourth);
    fade = DisplayFade::start(handle, sharedFirst, sharedSecond, widerArea.topLeft());
    ASSERT_TRUE(fade);
    EXPECT_TRUE(DisplayFade::sharedPicture(handle, wider, 0).isNull()) << "the fade under way holds it";
    fade->draw(127, widerArea);
    EXPECT_LE(testsupport::farthestChannel(testsupport::displayedPixels(handle, widerArea), paintersMix(third, fourth, 127)), 1);
}

TEST(DisplayFade, NotOnAnXDisplayTheWindowFadesItself)
{
    ASSERT_NE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QWidget window;
    window.resize(100, 80);
    window.show();
    const QImage picture = noise({40, 30}, 4);
    EXPECT_FALSE(DisplayFade::start(*window.windowHandle(), picture, picture, {0, 0}));
}

}  // namespace displayFadeTest
