// How the kit draws where it matters to a person looking at it: focus rings whole and visible,
// symbols sharp on a high-density target, and texts measured as the font measures them.

#include "support/TempHome.h"
#include "ui/Symbols.h"
#include "ui/KitPainter.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
#include "ui/controls/GlassCapsuleButton.h"
#include "ui/controls/GlassControls.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntrySheet.h"
#include "locale/AppAppearance.h"
#include "locale/LanguageStore.h"
#include "locale/TextSizeStore.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace kitPaintingTest {

using namespace pennrook::ui;
using pennrook::locale::AppAppearance;
using pennrook::locale::AppAppearanceStore;
using pennrook::locale::AppLanguage;
using pennrook::locale::LanguageStore;
using pennrook::locale::TextSizePreference;
using pennrook::locale::TextSizeStore;

namespace {

class KitPainting : public testsupport::TempHomeTest {};

QImage renderAt(QWidget* widget, double pixelRatio)
{
    QImage image(widget->size() * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    widget->render(&image, {}, {}, QWidget::DrawChildren);  // the widget's own drawing, no window behind it
    return image;
}

int difference(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) +
           std::abs(qAlpha(a) - qAlpha(b));
}

// On how many of the four edges the two pictures differ visibly within `depth` pixels of the edge,
// along the middle third of it (where a ring drawn outside the widget would be cut off).
int edgesThatChanged(const QImage& before, const QImage& after, int depth)
{
    const int w = before.width(), h = before.height();
    const auto changed = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (difference(before.pixel(x, y), after.pixel(x, y)) > 60) return true;
        return false;
    };
    return int(changed(w / 3, 0, 2 * w / 3, depth)) + int(changed(w / 3, h - depth, 2 * w / 3, h)) +
           int(changed(0, h / 3, depth, 2 * h / 3)) + int(changed(w - depth, h / 3, w, 2 * h / 3));
}

// The mean difference of the alpha channels of `expected` and the part of `image` at `at`.
double meanAlphaDifference(const QImage& image, QPoint at, const QImage& expected)
{
    double total = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            total += std::abs(qAlpha(image.pixel(at.x() + x, at.y() + y)) - qAlpha(expected.pixel(x, y)));
    return total / (expected.width() * expected.height());
}

// The alpha of every pixel, summed: how much of the picture is covered.
double coverage(const QImage& image)
{
    double total = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) total += qAlpha(image.pixel(x, y));
    return total;
}

}  // namespace

TEST_F(KitPainting, ADisabledCapsuleButtonIsDrawnFadedWholeInBothAppearances)
{
    for (const AppAppearance appearance : {AppAppearance::light, AppAppearance::dark}) {
        AppAppearanceStore::shared().setAppearance(appearance);
        GlassCapsuleButton button(QStringLiteral("Mark All New as Added"), QStringLiteral("checkmark.circle"));
        button.resize(button.sizeHint());
        const QImage enabled = renderAt(&button, 2);
        button.setEnabled(false);
        const QImage disabled = renderAt(&button, 2);
        ASSERT_GT(coverage(enabled), 0);
        // Glass, edge, symbol and title at the same fraction: the capsule fades, not only its text
        // (the layers drawn over each other cover a little more than the fraction of each).
        EXPECT_NEAR(coverage(disabled) / coverage(enabled), 0.47, 0.04)
            << (appearance == AppAppearance::dark ? "dark" : "light");
        button.setEnabled(true);
        EXPECT_EQ(renderAt(&button, 2), enabled) << "enabled again draws as before";
    }
    AppAppearanceStore::shared().setAppearance(AppAppearance::light);
}

TEST_F(KitPainting, FocusRingsAreDrawnWholeInsideTheWidgetInBothAppearances)
{
    for (const AppAppearance appearance : {AppAppearance::light, AppAppearance::dark}) {
        AppAppearanceStore::shared().setAppearance(appearance);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        QMenu menu;
        auto* segmented = new GlassSegmented({QStringLiteral("Month"), QStringLiteral("Year")});
        segmented->setSelection(0);
        auto* entrySwitch = new EntrySheetSwitch({{0, QStringLiteral("Expense"), {}}, {1, QStringLiteral("Income"), {}}}, 0);
        auto* name = new EntryNameField(QStringLiteral("Name"));
        auto* capsuleMenu = new CapsuleMenu(QStringLiteral("All cards"), &menu);
        auto* save = new EntrySaveButton;  // on the accent colour: the ring must show there too
        save->setState(true, false, {});
        const std::pair<QWidget*, QWidget*> cases[] = {
            {segmented, segmented}, {entrySwitch, entrySwitch}, {name, name->field()}, {capsuleMenu, capsuleMenu},
            {save, save}};
        for (const auto& [shown, focused] : cases) layout->addWidget(shown, 0, Qt::AlignLeft);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        for (const auto& [shown, focused] : cases) {
            if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
            const QImage before = renderAt(shown, 2);
            focused->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(focused->hasFocus());
            const QImage after = renderAt(shown, 2);
            EXPECT_EQ(edgesThatChanged(before, after, 6), 4)
                << shown->metaObject()->className() << (appearance == AppAppearance::dark ? " dark" : " light");
        }
    }
    AppAppearanceStore::shared().setAppearance(AppAppearance::light);
}

TEST_F(KitPainting, SymbolsAreRasterisedForThePixelsOfTheTarget)
{
    CapsuleIconButton button(QStringLiteral("creditcard"), QStringLiteral("Card"));
    const QImage target = renderAt(&button, 2);

    // The drawing as it should be: rasterised at 2×, centred in the button on the device's pixels.
    const double side = symbolBoxSize(scaledSize(DesignTokens::capsuleIconButton::symbolSize));
    const QColor ink = PaintContext::current(&button).color(DesignTokens::inkPrimary());
    const QImage sharp = symbolImage(QStringLiteral("creditcard"), side, FontWeight::semibold, ink, 2);
    const QImage blocky = symbolImage(QStringLiteral("creditcard"), side, FontWeight::semibold, ink, 1)
                              .scaled(sharp.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const QPointF centre = QRectF(QPointF(0, 0), target.size()).center();
    const QPoint at(int(std::round(centre.x() - sharp.width() / 2.0)), int(std::round(centre.y() - sharp.height() / 2.0)));

    const double fromSharp = meanAlphaDifference(target, at, sharp);
    EXPECT_LT(fromSharp, 2.0);
    EXPECT_GT(meanAlphaDifference(target, at, blocky), fromSharp + 5.0);
}

// A capsule's icon button that does nothing now is drawn faint, in either appearance: its symbol
// at well under half the strength of the same button at work, so it no longer looks like one.
TEST_F(KitPainting, ADisabledIconButtonIsDrawnFaint)
{
    const auto strongest = [](const QImage& image) {
        int alpha = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) alpha = std::max(alpha, qAlpha(image.pixel(x, y)));
        return alpha;
    };
    for (const AppAppearance appearance : {AppAppearance::light, AppAppearance::dark}) {
        AppAppearanceStore::shared().setAppearance(appearance);
        CapsuleIconButton button(QStringLiteral("chevron.left"), QStringLiteral("Earlier month"));
        const int atWork = strongest(renderAt(&button, 2));
        button.setEnabled(false);
        const int idle = strongest(renderAt(&button, 2));
        EXPECT_GT(atWork, 200) << int(appearance);
        EXPECT_LT(idle, atWork / 2) << int(appearance);
    }
    AppAppearanceStore::shared().setAppearance(AppAppearance::light);
}

// The kit keeps the widths it measured: each is the font's own measure of that text in that font,
// whether asked first or again, and a text in another size, weight or spacing is measured anew.
TEST_F(KitPainting, KeptTextWidthsAreThoseOfTheirFont)
{
    QFont tracked = kitFont(14);
    tracked.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    const QFont fonts[] = {kitFont(14), kitFont(14, FontWeight::bold), kitFont(20), tracked};
    const QString texts[] = {QStringLiteral("Groceries"), QStringLiteral("Rp 1.250.000"), QStringLiteral("W")};
    for (int round = 0; round < 2; ++round)
        for (const QFont& font : fonts)
            for (const QString& text : texts)
                EXPECT_DOUBLE_EQ(paint::textWidth(font, text), QFontMetricsF(font).horizontalAdvance(text))
                    << font.toString().toStdString() << " " << text.toStdString() << " round " << round;
}

// A kit font is the one its description makes whenever it is asked: in the fallback family of the
// interface language of the moment, at the size the text-size preference of the moment gives, and
// made again from the changed description once either changes.
TEST_F(KitPainting, KitFontsFollowTheLanguageAndTheTextSize)
{
    LanguageStore& languages = LanguageStore::shared();
    TextSizeStore& sizes = TextSizeStore::shared();
    const AppLanguage language = languages.language();
    const TextSizePreference preference = sizes.preference();
    const QFont before = kitFont(15, FontWeight::semibold);
    languages.setLanguage(AppLanguage::ja);
    const QFont japanese = kitFont(15, FontWeight::semibold);
    EXPECT_TRUE(japanese.families().contains(QStringLiteral("Noto Sans CJK JP")));
    EXPECT_EQ(japanese.weight(), QFont::DemiBold);
    sizes.setPreference(TextSizePreference::larger);
    EXPECT_GT(kitFont(15, FontWeight::semibold).pointSizeF(), japanese.pointSizeF());
    sizes.setPreference(preference);
    languages.setLanguage(language);
    EXPECT_EQ(kitFont(15, FontWeight::semibold), before);
    EXPECT_EQ(kitFont(15, FontWeight::semibold).families(), before.families());
    EXPECT_FALSE(kitFont(15, FontWeight::semibold).families().contains(QStringLiteral("Noto Sans CJK JP")));
}

// A text shrunk to fit its room fits it, down to its smallest size: a short code on a tile (four
// letters, six at most) is never cut to "TLK…" by a size that is a hair too wide.
TEST_F(KitPainting, FittedTextFitsItsRoom)
{
    QFont code = kitFont(10, FontWeight::bold);
    code.setLetterSpacing(QFont::AbsoluteSpacing, 0.2);
    const QString codes[] = {QStringLiteral("TLKM"), QStringLiteral("BBCA"), QStringLiteral("USDT"), QStringLiteral("DOGE"),
                             QStringLiteral("WWMM"), QStringLiteral("ANTAMX")};
    for (const QString& text : codes) {
        const double natural = QFontMetricsF(code).horizontalAdvance(text);
        for (const double room : {28.0, natural * 0.99, natural * 0.9, natural * 0.75}) {
            const QFont fitted = fittedFont(code, text, room, 0.6);
            EXPECT_LE(QFontMetricsF(fitted).horizontalAdvance(text), room + 0.01) << text.toStdString() << " in " << room;
            EXPECT_GE(fitted.pointSizeF(), code.pointSizeF() * 0.6 - 1e-9);
        }
    }
    // A text that fits keeps its font; below the smallest size it stays at that size (and is cut).
    EXPECT_EQ(fittedFont(code, QStringLiteral("AU"), 28, 0.6), code);
    const QFont smallest = fittedFont(code, QStringLiteral("ABCDEFGHIJKL"), 28, 0.6);
    EXPECT_NEAR(smallest.pointSizeF(), code.pointSizeF() * 0.6, 1e-9);
}

// A widget's painter on the screen carries the widget's direction (a drawing into a picture, as
// the gallery's, does not): in a right-to-left window a text is still laid out as it is written,
// its sign where it was typed.
TEST_F(KitPainting, TextsAreLaidOutAsWrittenInARightToLeftWindow)
{
    const QFont font = kitFont(15);
    const auto drawn = [&](const QString& text, Qt::LayoutDirection direction) {
        QImage image(240, 30, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setLayoutDirection(direction);
        paint::drawTextLine(painter, QRectF(image.rect()), text, font, Qt::black, Qt::AlignRight | Qt::AlignAbsolute);
        return image;
    };
    const QString arabic = QStringLiteral("\u0645\u0627\u0631\u0633 2025");
    for (const QString& text : {QStringLiteral("-184,022,400"), QStringLiteral("+125 pts"),
                                QStringLiteral("Used 2,720,000 of 10,000,000 (-3%)"), arabic}) {
        const Qt::LayoutDirection own = text == arabic ? Qt::RightToLeft : Qt::LeftToRight;
        EXPECT_TRUE(drawn(text, Qt::RightToLeft) == drawn(text, own)) << qPrintable(text);
        EXPECT_TRUE(drawn(text, Qt::LeftToRight) == drawn(text, own)) << qPrintable(text);
    }
}

// A sentence of the interface's language reads in the interface's direction even when it starts
// with a name in another script: "Food هي أكبر مصروفاتك" in an Arabic window starts at the right
// with "Food"; "بنك Jago is your main card" in an English one starts at the left with the Arabic name.
TEST_F(KitPainting, ASentenceAroundANameReadsInTheInterfacesDirection)
{
    const QFont font = kitFont(15);
    const QRectF box(0, 0, 360, 30);
    const auto drawn = [&](const QString& text, Qt::LayoutDirection interface) {
        QImage image(box.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setLayoutDirection(interface);
        paint::drawTextLine(painter, box, text, font, Qt::black, Qt::AlignLeading | Qt::AlignVCenter);
        return image;
    };
    // The same line laid out as one paragraph of the given direction, where the interface puts it.
    const auto paragraph = [&](const QString& text, Qt::LayoutDirection lines, Qt::LayoutDirection interface) {
        QImage image(box.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setLayoutDirection(lines);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const int side = interface == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
        painter.drawText(box, side | Qt::AlignAbsolute | Qt::AlignVCenter | Qt::TextSingleLine, text);
        return image;
    };
    struct Case {
        QString text;
        Qt::LayoutDirection interface;
    };
    const Case cases[] = {
        {QStringLiteral("Food \u0647\u064a \u0623\u0643\u0628\u0631 \u0645\u0635\u0631\u0648\u0641\u0627\u062a\u0643."), Qt::RightToLeft},
        {QStringLiteral("BCA: \u062a\u0645 \u062f\u0641\u0639 \u0627\u0644\u0641\u0627\u062a\u0648\u0631\u0629"), Qt::RightToLeft},
        {QStringLiteral("\u0628\u0646\u0643 Jago is your main card."), Qt::LeftToRight},
    };
    for (const Case& c : cases) {
        const Qt::LayoutDirection other = c.interface == Qt::RightToLeft ? Qt::LeftToRight : Qt::RightToLeft;
        const QImage image = drawn(c.text, c.interface);
        EXPECT_TRUE(image == paragraph(c.text, c.interface, c.interface)) << qPrintable(c.text);
        EXPECT_FALSE(image == paragraph(c.text, other, c.interface)) << qPrintable(c.text);
    }
}

// Pieces set side by side read in the interface's order: right to left the platform "macOS" stands
// at the right and the app "=SUM(1+1) Tamsel" to its left.
TEST_F(KitPainting, PiecesOfALineStandInTheInterfacesReadingOrder)
{
    const QFont font = kitFont(13);
    const QRectF box(0, 0, 360, 30);
    const auto drawn = [&](const QString& text) {
        QImage image(box.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setLayoutDirection(Qt::RightToLeft);
        paint::drawTextLine(painter, box, text, font, Qt::black, Qt::AlignLeading | Qt::AlignVCenter);
        return image;
    };
    // The widths of the ink on either side of the widest gap between inked columns.
    const auto sides = [](const QImage& image) {
        QList<int> inked;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (qGray(image.pixel(x, y)) < 160) {
                    inked << x;
                    break;
                }
        int gapAt = 0;
        for (qsizetype i = 1; i < inked.size(); ++i)
            if (inked[i] - inked[i - 1] > inked[gapAt + 1] - inked[gapAt]) gapAt = int(i - 1);
        return std::pair{inked[gapAt] - inked.front(), inked.back() - inked[gapAt + 1]};
    };
    const QFontMetricsF metrics(font);
    const QStringList pieces{QStringLiteral("macOS"), QStringLiteral("=SUM(1+1) Tamsel")};
    const auto [left, right] = sides(drawn(paint::piecesInReadingOrder(pieces, QStringLiteral("  "), Qt::RightToLeft)));
    EXPECT_NEAR(right, metrics.horizontalAdvance(pieces[0]), 3);  // the platform at the right
    EXPECT_NEAR(left, metrics.horizontalAdvance(pieces[1]), 3);  // then the name
    // Joined as they are, the line reads left to right: the platform at the left.
    const auto [plainLeft, plainRight] = sides(drawn(pieces.join(QStringLiteral("  "))));
    EXPECT_NEAR(plainLeft, metrics.horizontalAdvance(pieces[0]), 3);
    EXPECT_NEAR(plainRight, metrics.horizontalAdvance(pieces[1]), 3);
    EXPECT_EQ(paint::piecesInReadingOrder(pieces, QStringLiteral("  "), Qt::LeftToRight), QStringLiteral("macOS  =SUM(1+1) Tamsel"));
}

// A text drawn from its kept layout is the very text drawText draws, pixel for pixel: in every
// alignment and direction, at a fraction of a pixel, on a double-density target, wrapped onto as
// many lines as the room takes, clipped when it does not fit, and again once the layout is kept.
// Texts drawText rewrites (tabs, line breaks, mnemonics, a trailing space) go to drawText itself.
TEST_F(KitPainting, AKeptTextDrawsThePixelsDrawTextDraws)
{
    const QFont regular = kitFont(15);
    const QFont shrunk = fittedFont(kitFont(17, FontWeight::semibold), QStringLiteral("Installments and loans"), 120, 0.7);
    const QString texts[] = {
        QStringLiteral("Groceries"),
        QStringLiteral("-184,022,400"),
        QStringLiteral("\u0645\u0627\u0631\u0633 2025"),
        QStringLiteral("Food \u0647\u064a \u0623\u0643\u0628\u0631 \u0645\u0635\u0631\u0648\u0641\u0627\u062a\u0643."),
        QFontMetricsF(regular).elidedText(QStringLiteral("A merchant with a very long name indeed"), Qt::ElideRight, 150),
        QStringLiteral("Fish & Chips"),
        QStringLiteral(" leading space"),
        QStringLiteral("trailing space "),
        QStringLiteral("tab\tstop"),
        QStringLiteral("two\nlines"),
        QStringLiteral("Installments and loans"),
        QStringLiteral("Captured messages, receipts and screenshots wait here until you review them."),
        QStringLiteral("تم دفع الفاتورة من بطاقة BCA في مارس"),
    };
    const int flagsCases[] = {
        int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine),
        int(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter | Qt::TextSingleLine),
        int(Qt::AlignLeading | Qt::AlignTop),
        int(Qt::AlignTrailing | Qt::AlignBottom),
        int(Qt::AlignCenter),
        int(Qt::AlignVCenter),
        int(Qt::AlignHCenter | Qt::AlignBottom | Qt::TextDontClip),
        int(Qt::AlignLeading | Qt::AlignVCenter | Qt::TextForceLeftToRight),
        int(Qt::AlignRight | Qt::AlignTop | Qt::TextForceRightToLeft),
        int(Qt::AlignLeft | Qt::TextShowMnemonic),
        int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap),
        int(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter | Qt::TextExpandTabs | Qt::TextWordWrap | Qt::TextForceLeftToRight),
        int(Qt::AlignTrailing | Qt::AlignBottom | Qt::TextWordWrap),
        int(Qt::AlignCenter | Qt::TextWrapAnywhere),
        int(Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextDontClip),
    };
    const QRectF rects[] = {QRectF(4, 2, 230, 28), QRectF(3.3, 1.7, 60.4, 12.5), QRectF(-5.5, 6.25, 160, 20),
                            QRectF(2, 0, 130, 60)};
    const auto drawn = [](double ratio, Qt::LayoutDirection direction, const QFont& font, const std::function<void(QPainter&)>& draw) {
        QImage image(QSize(240, 64) * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setLayoutDirection(direction);
        painter.setFont(font);
        painter.setPen(QColor(20, 30, 200));
        draw(painter);
        return image;
    };
    for (const double ratio : {1.0, 2.0})
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft, Qt::LayoutDirectionAuto})
            for (const QFont& font : {regular, shrunk})
                for (const QString& text : texts)
                    for (const int flags : flagsCases)
                        for (const QRectF& rect : rects) {
                            const QImage expected = drawn(ratio, direction, font, [&](QPainter& p) { p.drawText(rect, flags, text); });
                            for (int time = 0; time < 2; ++time) {
                                const QImage kept = drawn(ratio, direction, font, [&](QPainter& p) { paint::drawTextKept(p, rect, flags, text); });
                                ASSERT_TRUE(kept == expected) << qPrintable(text) << " flags " << flags << " ratio " << ratio
                                                              << " direction " << int(direction) << " rect " << rect.x() << ","
                                                              << rect.width() << " time " << time;
                            }
                        }
}

}  // namespace kitPaintingTest
