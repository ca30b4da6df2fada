#include "ui/controls/GlassControls.h"
#include "features/assets/AssetCards.h"
#include "ui/page/Registry.h"
#include "ui/page/services/CardServices.h"
#include "ui/page/TransactionFormParts.h"

#include <QtGui/QImage>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainter>
#include <QtGui/QRegion>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace assetCardsTest {

using namespace pennrook;
using features::AssetCardAction;
using features::AssetCardMark;
using features::AssetValueCard;

namespace {

AssetValueCard::Fields valueFields(bool showsDetails, bool primary, bool secondary, int* calls = nullptr)
{
    AssetValueCard::Fields f;
    f.face.hex = QStringLiteral("#2C69B3");
    f.face.mark = AssetCardMark::rings();
    f.name = QStringLiteral("BBCA");
    f.subtitle = QStringLiteral("10 shares");
    f.amount = QStringLiteral("Rp92,500");
    f.showsDetails = showsDetails;
    if (primary) f.primary = AssetCardAction{QStringLiteral("View details"), [calls] { if (calls) ++*calls; }};
    if (secondary) f.secondary = AssetCardAction{QStringLiteral("Edit"), [calls] { if (calls) *calls += 10; }};
    return f;
}

QList<ui::PNCapsuleButton*> actionButtons(const QWidget& card) { return card.findChildren<ui::PNCapsuleButton*>(); }

}  // namespace

TEST(AssetCards, ValueCardShowsDetailsAndActionsOnlyWhenOpen)
{
    struct Case {
        bool showsDetails, primary, secondary;
        QStringList buttons;
    } cases[] = {
        {false, true, true, {}},
        {true, false, false, {}},
        {true, false, true, {"cardSecondaryAction"}},
        {true, true, true, {"cardPrimaryAction", "cardSecondaryAction"}},
    };
    for (const Case& c : cases) {
        auto* details = new features::AssetCardNote(QStringLiteral("Updated today"));
        AssetValueCard card(valueFields(c.showsDetails, c.primary, c.secondary), details);
        card.resize(360, 176);
        card.show();
        EXPECT_EQ(details->isVisible(), c.showsDetails);
        QStringList names;
        for (auto* b : actionButtons(card)) names.append(b->objectName());
        EXPECT_EQ(names, c.buttons) << c.showsDetails << c.primary << c.secondary;
        for (auto* b : actionButtons(card))
            EXPECT_EQ(b->buttonStyle().kind, b->objectName() == u"cardPrimaryAction" ? ui::PNCapsuleButtonStyle::Kind::onCard
                                                                                    : ui::PNCapsuleButtonStyle::Kind::onCardDim);
    }
}

TEST(AssetCards, ActionsAndClicksReachTheCaller)
{
    int calls = 0;
    AssetValueCard card(valueFields(true, true, true, &calls), nullptr);
    card.resize(360, 176);
    card.show();
    QSignalSpy clicked(&card, &features::AssetCardBase::clicked);
    auto* primary = card.findChild<ui::PNCapsuleButton*>(QStringLiteral("cardPrimaryAction"));
    auto* secondary = card.findChild<ui::PNCapsuleButton*>(QStringLiteral("cardSecondaryAction"));
    ASSERT_TRUE(primary && secondary);
    QTest::mouseClick(primary, Qt::LeftButton);
    QTest::mouseClick(secondary, Qt::LeftButton);
    EXPECT_EQ(calls, 11);
    EXPECT_EQ(clicked.count(), 0);  // an action is not a click on the card
    QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(180, 28));
    EXPECT_EQ(clicked.count(), 1);
    QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(1, 1));  // outside the rounded corner
    EXPECT_EQ(clicked.count(), 1);
}

TEST(AssetCards, PickCardFooterOnlyWhenWhole)
{
    for (bool whole : {false, true}) {
        auto* rows = new features::AssetPickRows({{QStringLiteral("BCA"), QStringLiteral("Rp1")}, {QStringLiteral("BCA"), QStringLiteral("Rp2")}});
        features::AssetPickCard::Fields f;
        f.hex = QStringLiteral("#A9451E");
        f.mark = AssetCardMark::rings();
        f.name = QStringLiteral("Savings");
        f.isWhole = whole;
        features::AssetPickCard card(f, rows);
        card.resize(320, 220);
        card.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(rows->isVisible(), whole);
        if (whole) { EXPECT_EQ(rows->geometry().bottom() + 1, card.height() - 14); }  // at the bottom, above the margin
    }
    EXPECT_EQ(features::AssetPickRows({}).sizeHint().height(), 0);
    EXPECT_GT(features::AssetPickRows({{QStringLiteral("a"), QStringLiteral("1")}}).sizeHint().height(), 0);
}

TEST(AssetCards, TileTickerAndFaceShades)
{
    struct Case {
        const char* ticker;
        const char* shown;
    } cases[] = {{"BBCA.JK", "BBCA"}, {"AAPL", "AAPL"}, {".", "."}, {"..X", "X"}};
    for (const Case& c : cases)
        EXPECT_EQ(features::AssetFaceTile::tickerText(QString::fromLatin1(c.ticker)), QLatin1String(c.shown)) << c.ticker;

    const QColor base(100, 200, 40);
    EXPECT_EQ(features::AssetCardFace::mixed(base, 0.18), QColor(128, 210, 79));
    EXPECT_EQ(features::AssetCardFace::mixed(base, -0.55), QColor(45, 90, 18));
    EXPECT_EQ(features::AssetCardFace::mixed(base, 0), base);
}

// A wallet on the assets page is a wide card showing the card's face behind its texts: the face
// fills it to the card's own corners, while a thumbnail of the same face rounds like a card and
// shows its edge on a tile of its own colour.
TEST(AssetCards, AWalletFaceFillsTheCardAndAThumbnailRoundsLikeACard)
{
    model::CreditLine line;
    line.id = QStringLiteral("payroll");
    line.type = model::CreditLineType::debitCard;
    line.bankName = QStringLiteral("BCA");
    const auto alphaAt = [](const QImage& image, QPoint p) { return qAlpha(image.pixel(p)); };

    AssetValueCard::Fields f = valueFields(false, false, false);
    f.face.wallet = line;
    const features::CardServices* cards = features::Registry::active().services().cards();
    ASSERT_TRUE(cards);
    f.face.walletPainter = [cards](QPainter& painter, const QRectF& rect, const model::CreditLine& wallet,
                                   const ui::PaintContext& ctx) { cards->paintFace(painter, rect, wallet, ctx); };
    AssetValueCard card(f, nullptr);
    card.resize(700, 56);
    QImage shown(card.size(), QImage::Format_ARGB32_Premultiplied);
    shown.fill(Qt::transparent);
    card.render(&shown, {}, {}, QWidget::DrawChildren);
    // Inside the card's corner of 18 near its leading edge, where the name starts, and not in its
    // outermost corner pixel.
    EXPECT_EQ(alphaAt(shown, {6, 6}), 255);
    EXPECT_EQ(alphaAt(shown, {3, 28}), 255);
    EXPECT_EQ(alphaAt(shown, {693, 50}), 255);
    EXPECT_LT(alphaAt(shown, {0, 0}), 128);

    QImage thumb(100, 63, QImage::Format_ARGB32_Premultiplied);
    thumb.fill(Qt::transparent);
    QPainter painter(&thumb);
    features::transactions::paintCardFace(painter, QRectF(0, 0, 100, 63), line, ui::PaintContext::current(), cards);
    painter.end();
    EXPECT_EQ(alphaAt(thumb, {50, 31}), 255);
    EXPECT_EQ(alphaAt(thumb, {2, 2}), 0);  // inside the corner box of 13, outside its curve
    EXPECT_EQ(alphaAt(thumb, {2, 31}), 255);

    // A black card on a dark tile: its thumbnail's edge shows (in the light appearance too, on a
    // white one a white card's).
    line.accentColor = QStringLiteral("#0B0B0B");
    for (const ui::Scheme scheme : {ui::Scheme::dark, ui::Scheme::light}) {
        ui::PaintContext ctx;
        ctx.scheme = scheme;
        const QColor tile = ctx.color(ui::DesignTokens::cardSurface());
        if (scheme == ui::Scheme::light) line.accentColor = QStringLiteral("#FCFCFB");
        QImage onTile(100, 63, QImage::Format_ARGB32_Premultiplied);
        onTile.fill(tile);
        QPainter p(&onTile);
        features::transactions::paintCardFace(p, QRectF(0, 0, 100, 63), line, ctx, cards);
        p.end();
        const auto lightness = [&](QPoint at) { return QColor(onTile.pixel(at)).lightness(); };
        EXPECT_GE(std::abs(lightness({50, 0}) - lightness({50, 5})), 20) << int(scheme);
        EXPECT_GE(std::abs(lightness({50, 0}) - tile.lightness()), 20) << int(scheme);
    }
}

namespace {

// A background no two neighbouring pixels share, so that any blend that differs shows.
QImage assetCardsNoise(QSize size, double ratio)
{
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    quint32 state = 2463534242u;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            line[x] = qRgb(int(state & 0xff), int(state >> 8 & 0xff), int(state >> 16 & 0xff));
        }
    }
    return image;
}

}  // namespace

// The largest difference of one colour channel between two images of one size (255 when the sizes
// differ).
int largestChannelDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.devicePixelRatio() != b.devicePixelRatio()) return 255;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            largest = std::max({largest, std::abs(qRed(p[x]) - qRed(q[x])), std::abs(qGreen(p[x]) - qGreen(q[x])),
                                std::abs(qBlue(p[x]) - qBlue(q[x])), std::abs(qAlpha(p[x]) - qAlpha(q[x]))});
    }
    return largest;
}

// The gradient, the rings and a banknote's lines come from pictures kept per card size; the card
// must look as if they were drawn, whatever size came before it, wherever it sits, and under a
// partial repaint's clip: the gradient and the rings to the pixel (edges over the background
// included), the banknote's crossing lines within two levels of a channel (where they cross they
// blend in another order).
TEST(AssetCards, KeptFacesDrawTheSamePixelsAsDrawingThem)
{
    struct Case {
        double ratio;
        QRectF card;
        const char* hex;
        bool partialRepaint;  // the window repaints two separate areas
        double opacity;       // a pressed card is drawn translucent
        bool atOrigin = true;  // drawn at the painter's origin, moved into place
    } cases[] = {
        {1, {37, 51, 340, 56}, "#2C69B3", false, 1},
        {1, {37, 51, 340, 200}, "#2C69B3", false, 1},   // the same card opened: another size
        {1, {12, 9, 300, 96}, "#B3402C", true, 1},
        {2, {37, 51, 340, 56}, "#2C69B3", false, 1},    // the first size again, at another ratio
        {2, {10, 20, 340, 200}, "#1F8A4C", true, 1},
        {2, {10, 20, 340, 200}, "#1F8A4C", false, 1},
        {1, {20.5, 30, 300, 96}, "#2C69B3", false, 1},  // off whole pixels
        {2, {10, 20, 340, 200}, "#1F8A4C", false, 0.86},
        {1, {0, 0, 60, 40}, "#2C69B3", false, 1},       // smaller than the rings
        {2, {3, 7, 300, 96}, "#F4F4F2", false, 1},      // the light end of the gradient at white
        {1, {141, 3, 250, 125}, "#101010", false, 1},   // the dark end at black
        {1, {20, 30, 300, 96}, "#2C69B4", false, 1},
        {1, {-12, 230, 340, 96}, "#2C69B3", false, 1},  // partly off the picture drawn on
        {1, {20, 30, 300, 96}, "#2C69B4", false, 1, false},  // drawn where it sits
        {2, {20, 30, 300, 96}, "#2C69B4", false, 1, false},
    };
    for (const AssetCardMark& mark : {AssetCardMark{}, AssetCardMark::rings(), AssetCardMark::banknote(QStringLiteral("USD"))}) {
        for (const Case& c : cases) {
            const QColor color = QColor::fromString(QLatin1String(c.hex));
            const auto draw = [&](features::AssetCardFace::FaceDrawing drawing) {
                QImage image = assetCardsNoise(QSize(420, 280), c.ratio);
                // As a window's repaint of two areas clips the painting, in device pixels.
                if (c.partialRepaint)
                    image.paintEngine()->setSystemClip(
                        QTransform::fromScale(c.ratio, c.ratio).map(QRegion(0, 0, 200, 280) + QRegion(230, 40, 190, 120)));
                QPainter painter(&image);
                painter.setOpacity(c.opacity);
                // A card widget draws at its own origin, moved to where it sits in the window.
                if (c.atOrigin) painter.translate(c.card.topLeft());
                features::AssetCardFace::paintFace(painter, c.atOrigin ? QRectF(QPointF(0, 0), c.card.size()) : c.card, color,
                                                   mark, 18, drawing);
                painter.end();
                return image;
            };
            const QImage drawn = draw(features::AssetCardFace::FaceDrawing::direct);
            // Twice: the first draws the picture, the second copies the kept one.
            for (int round = 0; round < 2; ++round)
                EXPECT_LE(largestChannelDifference(draw(features::AssetCardFace::FaceDrawing::cached), drawn),
                          mark.kind == AssetCardMark::Kind::banknote ? 2 : 0)
                    << (mark.kind == AssetCardMark::Kind::banknote ? "banknote, "
                        : mark.kind == AssetCardMark::Kind::rings  ? "rings, "
                                                                   : "no mark, ")
                    << "ratio " << c.ratio
                    << ", " << c.card.width() << "x" << c.card.height() << " at " << c.card.x() << "," << c.card.y() << (c.partialRepaint ? ", partial repaint" : "") << ", round " << round;
        }
    }
}

// A kept gradient stands only for a card of the same size, corner, pixel ratio and colour: after
// one card, a card that differs in any of them draws its own.
TEST(AssetCards, AKeptFaceIsNotReusedForACardThatDiffers)
{
    struct Card {
        double ratio;
        QSizeF size;
        const char* hex;
        double radius;
    };
    const Card first{1, {300, 96}, "#2C69B3", 18};
    const struct {
        const char* differs;
        Card card;
    } cases[] = {
        {"colour", {1, {300, 96}, "#2C69B4", 18}},
        {"width", {1, {301, 96}, "#2C69B3", 18}},
        {"height", {1, {300, 97}, "#2C69B3", 18}},
        {"corner", {1, {300, 96}, "#2C69B3", 13}},
        {"pixel ratio", {2, {300, 96}, "#2C69B3", 18}},
    };
    const auto draw = [](const Card& card, features::AssetCardFace::FaceDrawing drawing) {
        QImage image = assetCardsNoise(QSize(420, 280), card.ratio);
        QPainter painter(&image);
        painter.translate(20, 30);
        features::AssetCardFace::paintFace(painter, QRectF(QPointF(0, 0), card.size), QColor::fromString(QLatin1String(card.hex)),
                                           AssetCardMark{}, card.radius, drawing);
        painter.end();
        return image;
    };
    for (const auto& c : cases) {
        draw(first, features::AssetCardFace::FaceDrawing::cached);
        const QImage drawn = draw(c.card, features::AssetCardFace::FaceDrawing::direct);
        if (c.card.ratio == first.ratio) {  // the two cards must not look alike, or the case shows nothing
            ASSERT_GT(largestChannelDifference(drawn, draw(first, features::AssetCardFace::FaceDrawing::direct)), 0) << c.differs;
        }
        EXPECT_EQ(largestChannelDifference(draw(c.card, features::AssetCardFace::FaceDrawing::cached), drawn), 0) << c.differs;
    }
}

// However many cards of different colours are drawn, the kept gradients stay within their budget,
// and the newest card still looks as drawn.
TEST(AssetCards, KeptFacesStayWithinTheirBudget)
{
    const QRectF card(0, 0, 340, 200);
    for (int i = 0; i < 80; ++i) {
        const QColor color = QColor::fromHsv(i * 4, 180, 170);
        const auto draw = [&](features::AssetCardFace::FaceDrawing drawing) {
            QImage image(QSize(360, 220) * 2, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(2);
            image.fill(Qt::black);
            QPainter painter(&image);
            features::AssetCardFace::paintFace(painter, card, color, AssetCardMark::rings(), 18, drawing);
            painter.end();
            return image;
        };
        const QImage kept = draw(features::AssetCardFace::FaceDrawing::cached);
        ASSERT_LE(features::AssetCardFace::keptFacesBytes(), features::AssetCardFace::keptFacesBudget()) << "after card " << i;
        if (i == 79) { EXPECT_EQ(largestChannelDifference(kept, draw(features::AssetCardFace::FaceDrawing::direct)), 0); }
    }
    // Eighty cards at twice the pixels are more than the budget holds, so the bound was reached.
    EXPECT_GT(features::AssetCardFace::keptFacesBytes(), features::AssetCardFace::keptFacesBudget() / 2);
}

// A face drawn only down to a shown height, with what lies below covered, looks as the face drawn
// whole and covered the same way, at either pixel ratio, for any mark and wherever the cut falls
// (through the corners' edges, the rings, a banknote's lines).
TEST(AssetCards, AFaceDrawnDownToItsShownHeightLooksAsDrawnWholeOnceCovered)
{
    const QRectF card(0, 0, 340, 200);
    for (const double ratio : {1.0, 2.0}) {
        for (const AssetCardMark& mark : {AssetCardMark{}, AssetCardMark::rings(), AssetCardMark::banknote(QStringLiteral("USD"))}) {
            for (const double shown : {0.0, 20.0, 92.0, 150.0, 185.0, 199.0}) {
                SCOPED_TRACE(testing::Message() << "ratio " << ratio << ", mark " << int(mark.kind) << ", shown " << shown);
                const auto draw = [&](double height, bool covered) {
                    QImage image = assetCardsNoise(QSize(380, 240), ratio);
                    QPainter painter(&image);
                    painter.translate(20, 20);
                    features::AssetCardFace::paintFace(painter, card, QColor(0x1F, 0x8A, 0x4C), mark, 18,
                                                       features::AssetCardFace::FaceDrawing::cached, height);
                    if (covered) painter.fillRect(QRectF(0, shown, card.width(), card.height() - shown + 20), Qt::black);
                    painter.end();
                    return image;
                };
                EXPECT_EQ(largestChannelDifference(draw(shown, true), draw(card.height(), true)), 0);
                // The cut is real: uncovered, the rows below it are left as they were.
                EXPECT_GT(largestChannelDifference(draw(shown, false), draw(card.height(), false)), 0);
            }
        }
    }
}

// A card under another in a stack draws its face only down to where the card over it turns opaque;
// the picture must be the one of drawing it whole and the other over it. A card over it that lets
// it show through (pressed, a wallet's picture, hidden, narrower or shorter) must not cut it.
TEST(AssetCards, ACardUnderAnotherLooksAsIfDrawnWhole)
{
    const QRect under(20, 20, 340, 200);
    const QRect strip(20, 76, 340, 200);  // the next card of a stack, a strip lower
    const struct {
        const char* what;
        double ratio;
        QRect over;
        AssetCardMark mark;
        bool pressed = false;
        bool wallet = false;
        bool hidden = false;
        bool cuts = false;
    } cases[] = {
        {"a stack's next card", 1, strip, AssetCardMark::rings(), false, false, false, true},
        {"a banknote under it", 1, strip, AssetCardMark::banknote(QStringLiteral("USD")), false, false, false, true},
        {"no mark, down to its own corners", 1, {20, 180, 340, 200}, AssetCardMark{}, false, false, false, true},
        {"pressed", 1, strip, AssetCardMark::rings(), true},
        {"a wallet's picture", 1, strip, AssetCardMark::rings(), false, true},
        {"hidden", 1, strip, AssetCardMark::rings(), false, false, true},
        {"narrower", 1, {30, 76, 330, 200}, AssetCardMark::rings()},
        {"ending above its bottom", 1, {20, 76, 340, 160}, AssetCardMark::rings()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget holder;
        holder.resize(400, 420);  // the cards within it, as a card drawn from its pictures is
        AssetValueCard::Fields f = valueFields(false, false, false);
        f.face.mark = c.mark;
        auto* lower = new AssetValueCard(f, nullptr, &holder);
        lower->setGeometry(under);
        f.face.hex = QStringLiteral("#B3402C");
        if (c.wallet) f.face.wallet = model::CreditLine{};
        auto* upper = new AssetValueCard(f, nullptr, &holder);
        upper->setGeometry(c.over);
        upper->setVisible(!c.hidden);
        holder.show();
        QCoreApplication::processEvents();
        // Drawn as the pointer meets them: neither card holds the keys (and their ring).
        if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
        if (c.pressed) QTest::mousePress(upper, Qt::LeftButton, {}, QPoint(100, 100));
        ASSERT_EQ(lower->shownHeight() < under.height(), c.cuts);

        QImage shown = assetCardsNoise(holder.size(), c.ratio);
        holder.render(&shown, {}, {}, QWidget::DrawChildren);
        // The card under drawn whole (the other moved off it), then the other over it.
        QImage whole = assetCardsNoise(holder.size(), c.ratio);
        upper->move(under.right() + 1, under.top());
        ASSERT_EQ(lower->shownHeight(), under.height());
        lower->render(&whole, lower->pos(), {}, QWidget::DrawChildren);
        upper->move(c.over.topLeft());
        if (!c.hidden) upper->render(&whole, upper->pos(), {}, QWidget::DrawChildren);
        EXPECT_EQ(largestChannelDifference(shown, whole), 0);
        if (c.pressed) QTest::mouseRelease(upper, Qt::LeftButton, {}, QPoint(100, 100));
    }
}

}  // namespace assetCardsTest
