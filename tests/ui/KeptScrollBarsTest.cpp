// The application's style keeps each scroll bar as a picture of what it draws: the bar on screen
// must be the very pixels drawing it afresh gives, in every state a bar is seen in; and the thumb
// reads as one, darker than its track, where the content shown stands and as long as its share.

#include "ui/KeptScrollBars.h"
#include "ui/KitPainter.h"

#include <QtCore/QScopeGuard>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyleFactory>
#include <QtWidgets/QStyleOption>

#include <gtest/gtest.h>

#include <memory>

namespace keptScrollBarsTest {

using pennrook::ui::KeptScrollBarStyle;

// The app's scroll bar drawn afresh every time, never from a kept picture.
class FreshBarStyle : public QProxyStyle {
public:
    FreshBarStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override
    {
        if (const auto* bar = control == CC_ScrollBar ? qstyleoption_cast<const QStyleOptionSlider*>(option) : nullptr)
            KeptScrollBarStyle::drawScrollBar(baseStyle(), bar, painter, widget);
        else QProxyStyle::drawComplexControl(control, option, painter, widget);
    }
};

struct BarCase {
    const char* name;
    Qt::Orientation orientation;
    QSize size;
    int maximum;
    int value;
    bool enabled;
    bool dark;
    Qt::LayoutDirection direction;
    double ratio;
};

QPalette palette(bool dark)
{
    QPalette p;
    const QColor window = dark ? QColor(0x1C, 0x1C, 0x1E) : QColor(0xF2, 0xF2, 0xF7);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::Button, dark ? QColor(0x2C, 0x2C, 0x2E) : QColor(0xFF, 0xFF, 0xFF));
    p.setColor(QPalette::WindowText, dark ? Qt::white : Qt::black);
    p.setColor(QPalette::Highlight, QColor(0x0A, 0x84, 0xFF));
    return p;
}

// The bar drawn onto a patterned picture at an odd offset, as into a window's backing store.
QImage drawn(QScrollBar& bar, double ratio)
{
    QImage target(QSize(bar.width() + 31, bar.height() + 23) * ratio, QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(ratio);
    for (int y = 0; y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x)
            target.setPixel(x, y, qRgb((x * 7) & 0xFF, (y * 13) & 0xFF, (x + y) & 0xFF));
    bar.render(&target, QPoint(17, 11), QRegion(), QWidget::DrawChildren);
    return target;
}

TEST(KeptScrollBars, ACopiedBarHasTheVeryPixelsDrawnAfresh)
{
    KeptScrollBarStyle kept;
    std::unique_ptr<QStyle> fresh(new FreshBarStyle);
    const BarCase cases[] = {
        {"tall page bar", Qt::Vertical, {15, 1100}, 4000, 0, true, false, Qt::LeftToRight, 1},
        {"scrolled half way", Qt::Vertical, {15, 900}, 4000, 2000, true, false, Qt::LeftToRight, 1},
        {"at the end, dark", Qt::Vertical, {15, 900}, 4000, 4000, true, true, Qt::LeftToRight, 1},
        {"disabled", Qt::Vertical, {15, 600}, 10, 3, false, false, Qt::LeftToRight, 1},
        {"ratio 2", Qt::Vertical, {15, 700}, 500, 120, true, true, Qt::LeftToRight, 2},
        {"horizontal, right to left", Qt::Horizontal, {640, 15}, 300, 40, true, false, Qt::RightToLeft, 1},
        {"horizontal at ratio 2", Qt::Horizontal, {333, 15}, 300, 299, true, true, Qt::LeftToRight, 2},
    };
    for (const BarCase& c : cases) {
        SCOPED_TRACE(c.name);
        QImage images[2];
        for (int i = 0; i < 2; ++i) {
            QScrollBar bar(c.orientation);
            bar.setStyle(i == 0 ? static_cast<QStyle*>(&kept) : fresh.get());
            bar.setPalette(palette(c.dark));
            bar.setLayoutDirection(c.direction);
            bar.setRange(0, c.maximum);
            bar.setPageStep(c.maximum / 4 + 1);
            bar.setValue(c.value);
            bar.setEnabled(c.enabled);
            bar.resize(c.size);
            images[i] = drawn(bar, c.ratio);
            if (i == 0) images[i] = drawn(bar, c.ratio);  // the second time from the kept picture
        }
        EXPECT_EQ(images[0], images[1]);
    }
    // The bars are opaque: they are copied, not drawn each time.
    EXPECT_GE(KeptScrollBarStyle::keptBytes(), qsizetype(15 * 1100 * 4));
    EXPECT_LE(KeptScrollBarStyle::keptBytes(), KeptScrollBarStyle::kKeptBytes);
}

// A bar whose state differs in anything it is drawn from is drawn afresh, never from another
// state's picture; the pictures stay within their bound however many positions are seen.
TEST(KeptScrollBars, EachPositionHasItsOwnPictureWithinTheBound)
{
    KeptScrollBarStyle kept;
    std::unique_ptr<QStyle> fresh(new FreshBarStyle);
    QScrollBar bar(Qt::Vertical);
    QScrollBar plain(Qt::Vertical);
    bar.setStyle(&kept);
    plain.setStyle(fresh.get());
    for (QScrollBar* b : {&bar, &plain}) {
        b->setRange(0, 5000);
        b->setPageStep(400);
        b->resize(15, 1000);
    }
    for (int value = 0; value <= 5000; value += 37) {
        bar.setValue(value);
        plain.setValue(value);
        ASSERT_EQ(drawn(bar, 1), drawn(plain, 1)) << value;
    }
    EXPECT_LE(KeptScrollBarStyle::keptBytes(), KeptScrollBarStyle::kKeptBytes);
}

// The thumb is the darker part of the bar, where the content shown stands and as long as its share:
// over content twice as tall as its view, the upper half at the start; a click on the track below it
// pages down, and at the end it is the lower half. Light and dark alike.
TEST(KeptScrollBars, TheThumbIsDarkerThanItsTrackAndFollowsTheContent)
{
    KeptScrollBarStyle kept;
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        QScrollArea area;
        area.setStyle(&kept);
        area.verticalScrollBar()->setStyle(&kept);
        area.setPalette(palette(dark));
        area.setFrameShape(QFrame::NoFrame);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        auto* content = new QWidget;
        content->setFixedSize(300, 1200);
        area.setWidget(content);
        area.resize(320, 600);
        area.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
        QScrollBar* bar = area.verticalScrollBar();
        ASSERT_EQ(bar->maximum(), bar->pageStep());  // twice the view

        // The thumb's run along the bar's middle: the pixels that stand out from the track.
        const auto thumb = [&] {
            const QImage image = bar->grab().toImage();
            const QColor track = palette(dark).color(QPalette::Window);
            const int x = image.width() / 2;
            int first = -1, last = -1;
            // Between the arrow buttons at both ends, each as long as the bar is wide.
            for (int y = image.width() + 1; y < image.height() - image.width() - 1; ++y) {
                const QColor c = image.pixelColor(x, y);
                const int away = std::abs(c.lightness() - track.lightness());
                if (away > 40) {
                    if (first < 0) first = y;
                    last = y;
                }
            }
            return std::pair{first, last};
        };
        const int height = bar->height();
        auto [top, bottom] = thumb();
        ASSERT_GE(top, 0);
        // Darker (lighter in dark) than the track, in its upper half.
        EXPECT_LT(top, height / 4);
        EXPECT_GT(bottom - top, height / 3);
        EXPECT_LT(bottom, height * 2 / 3);
        const QColor inside = bar->grab().toImage().pixelColor(bar->width() / 2, (top + bottom) / 2);
        EXPECT_EQ(inside.lightness() < palette(dark).color(QPalette::Window).lightness(), !dark);

        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, height * 5 / 6));
        ASSERT_EQ(bar->value(), bar->maximum());
        std::tie(top, bottom) = thumb();
        EXPECT_GT(top, height / 3);
        EXPECT_GT(bottom, height * 3 / 4);
        EXPECT_GT(bottom - top, height / 3);
    }
}

// Labels and controls draw their texts through the style: the kept style's are Fusion's pixels, in
// either direction of the window, on a double-density target, for a text the label's room cuts off
// and for one it wraps.
TEST(KeptScrollBars, TextsOfLabelsAreThoseFusionDraws)
{
    KeptScrollBarStyle kept;
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    struct LabelCase {
        QString text;
        Qt::Alignment alignment;
        QSize size;
        bool wrap;
    };
    const LabelCase cases[] = {
        {QStringLiteral("Groceries"), Qt::AlignLeft | Qt::AlignVCenter, {160, 24}, false},
        {QStringLiteral("-184,022,400"), Qt::AlignRight | Qt::AlignVCenter, {160, 24}, false},
        {QStringLiteral("\u0645\u0627\u0631\u0633 2025"), Qt::AlignLeading | Qt::AlignTop, {160, 24}, false},
        {QStringLiteral("A label far wider than the room it is given"), Qt::AlignCenter, {90, 14}, false},
        {QStringLiteral("A label that wraps onto a second line"), Qt::AlignLeft | Qt::AlignTop, {120, 40}, true},
    };
    for (const LabelCase& c : cases)
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft})
            for (const double ratio : {1.0, 2.0}) {
                const auto drawn = [&](QStyle* style) {
                    QLabel label(c.text);
                    label.setStyle(style);
                    label.setAlignment(c.alignment);
                    label.setWordWrap(c.wrap);
                    label.setLayoutDirection(direction);
                    label.setPalette(palette(false));
                    label.resize(c.size);
                    QImage target(c.size * ratio, QImage::Format_ARGB32_Premultiplied);
                    target.setDevicePixelRatio(ratio);
                    target.fill(Qt::white);
                    label.render(&target, QPoint(), QRegion(), QWidget::DrawChildren);
                    return target;
                };
                const QImage expected = drawn(fusion.get());
                EXPECT_TRUE(drawn(&kept) == expected) << qPrintable(c.text) << " ratio " << ratio;
                EXPECT_TRUE(drawn(&kept) == expected) << qPrintable(c.text) << " again, ratio " << ratio;
            }
}

// Where a drawn text starts: how far below the top of the text's ink the ink of its leftmost
// columns begins. A capital there starts at the top (0); an "=" or a "…" starts below it.
int leftmostDrop(const QImage& picture, const QRect& area)
{
    const auto inked = [&](int x, int y) { return qGray(picture.pixel(x, y)) < 200; };
    int left = area.right() + 1, top = area.bottom() + 1;
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (inked(x, y)) {
                left = std::min(left, x);
                top = std::min(top, y);
            }
    int leftTop = area.bottom() + 1;
    for (int x = left; x <= std::min(area.right(), left + 2); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (inked(x, y)) leftTop = std::min(leftTop, y);
    return leftTop - top;
}

// In a right-to-left window a menu's items and a button's title that hold no right-to-left letter
// (an app's name, the console's English words) read as written, not mirrored by the window's
// direction: "=SUM(1+1) Tamsel" starts with its "=", "Reconnect…" with its "R".
TEST(KeptScrollBars, NamesInMenusAndOnButtonsReadAsWrittenRightToLeft)
{
    KeptScrollBarStyle kept;
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    // As the program in Arabic: a widget's painter then reads right to left, drawn into a picture too.
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    const auto restore = qScopeGuard([] { QGuiApplication::setLayoutDirection(Qt::LeftToRight); });
    struct TextCase {
        QString text;
        bool startsLow;  // its first character on the left is no capital
    };
    const TextCase cases[] = {{QStringLiteral("=SUM(1+1) Tamsel"), true},
                              {QStringLiteral("Reconnect\u2026"), false},
                              {QStringLiteral("Edit Username\u2026\tCtrl+E"), false}};
    const auto large = [] {
        QFont font;
        font.setPixelSize(26);
        return font;
    };
    const auto menuPicture = [&](QStyle* style, const QString& text, QRect& item) {
        QMenu menu;
        menu.setStyle(style);
        menu.setLayoutDirection(Qt::RightToLeft);
        menu.setPalette(palette(false));
        QAction* action = menu.addAction(text);
        menu.addAction(QStringLiteral("An item that leaves the first room to spare"));
        // As it is seen: a menu drawn before it has ever been shown lays its items out left to right.
        menu.popup(QPoint(100, 100));
        QCoreApplication::processEvents();
        const QImage picture = menu.grab().toImage();
        item = menu.actionGeometry(action).adjusted(2, 2, -2, -2);
        menu.close();
        return picture;
    };
    const auto buttonPicture = [&](QStyle* style, const QString& text, QRect& area) {
        QPushButton button(text);
        button.setStyle(style);
        button.setLayoutDirection(Qt::RightToLeft);
        button.setPalette(palette(false));
        button.setFont(large());
        button.resize(320, 44);
        button.show();
        const QImage picture = button.grab().toImage();
        area = button.rect().adjusted(4, 4, -4, -4);
        return picture;
    };
    for (const TextCase& c : cases) {
        // The item's label, right-aligned in the item's right half (its shortcut stands at the left).
        const QString label = c.text.section(u'\t', 0, 0);
        QRect item;
        const QImage menu = menuPicture(&kept, c.text, item);
        const QRect labelArea(item.center().x(), item.top(), item.right() - item.center().x(), item.height());
        EXPECT_EQ(leftmostDrop(menu, labelArea) >= 2, c.startsLow) << qPrintable(c.text);
        // Fusion alone mirrors the text: the check tells the two apart.
        const QImage plain = menuPicture(fusion.get(), label, item);
        EXPECT_NE(leftmostDrop(plain, QRect(item.center().x(), item.top(), item.right() - item.center().x(), item.height())) >= 2,
                  c.startsLow)
            << qPrintable(c.text);
        QRect area;
        const QImage button = buttonPicture(&kept, label, area);
        EXPECT_EQ(leftmostDrop(button, area) >= 2, c.startsLow) << qPrintable(label);
    }
    // A text in the window's own script is left to the window's direction.
    EXPECT_EQ(pennrook::ui::paint::isolatedLine(QStringLiteral("\u0625\u0632\u0627\u0644\u0629 Tamsel"), Qt::RightToLeft),
              QStringLiteral("\u0625\u0632\u0627\u0644\u0629 Tamsel"));
    EXPECT_EQ(pennrook::ui::paint::isolatedLine(QStringLiteral("Tamsel"), Qt::LeftToRight), QStringLiteral("Tamsel"));
}

}  // namespace keptScrollBarsTest
