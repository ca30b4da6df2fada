#include "support/TempHome.h"
#include "ui/DesignTokens.h"
#include "ui/tokens/Kit.h"
#include "ui/controls/KitLabel.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryHints.h"
#include "ui/entry/EntryRows.h"
#include "ui/KitPainter.h"
#include "locale/LanguageStore.h"

#include <QtGui/QFontDatabase>
#include <QtGui/QFontMetricsF>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QGlyphRun>
#include <QtGui/QRawFont>
#include <QtGui/QTextLayout>
#include <QtTest/QTest>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

// The kit with the texts of the longer languages: every text shows whole, wrapping or making room,
// wherever the English one happened to fit.
namespace longTextsTest {

using namespace pennrook::ui;

namespace {

class LongTexts : public testsupport::TempHomeTest {};
using ScriptFonts = LongTexts;

// The families a text is drawn in with a font, in the order of its runs.
QStringList drawingFamilies(const QFont& font, const QString& text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun& run : layout.glyphRuns()) families.append(run.rawFont().familyName());
    return families;
}

const QString kGermanNotice = QStringLiteral(
    "Dieser Computer kann gerade nicht bestätigen, dass du es bist, daher ist die Sperre nicht verfügbar. "
    "Stelle sicher, dass der Authentifizierungsagent deines Desktops läuft.");

// A wrapped label is as high as its lines at the width it is laid out at.
void expectAllLinesShown(const ThemedLabel& label, const char* where)
{
    EXPECT_GE(label.height(), label.heightForWidth(label.width())) << where << " at " << label.width();
    EXPECT_GT(label.heightForWidth(label.width()), QFontMetrics(label.font()).height()) << where << " wraps";
}

}  // namespace

// A paragraph held to a maximum width and centred in a wide column (an empty state, the lock
// screen) gets the width its height was measured at, so no line is cut off.
TEST_F(LongTexts, ACentredParagraphWithAMaximumWidthShowsAllItsLines)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* label = new ThemedLabel(kGermanNotice, 13, FontWeight::regular, DesignTokens::inkSecondary(),
                                  TextLines::wrapped);
    label->setMaximumWidth(420);
    column->addWidget(label, 0, Qt::AlignHCenter);
    column->addStretch(1);
    window.resize(1400, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(label->width(), 420);
    expectAllLinesShown(*label, "centred");

    // A short text keeps to its own width, on one line.
    label->setText(QStringLiteral("Gesperrt"));
    window.layout()->activate();
    EXPECT_LT(label->width(), 200);
    EXPECT_EQ(label->heightForWidth(label->width()), label->heightForWidth(420));
}

// A filled tile gives its content the tile's width, so a detail that wraps in a narrow column is
// measured and drawn at the same width and pushes nothing under the next line.
TEST_F(LongTexts, AFilledTileLaysItsContentOutAcrossItsWidth)
{
    QWidget window;
    auto* row = new QVBoxLayout(&window);
    auto* content = new QWidget;
    auto* lines = new QVBoxLayout(content);
    lines->setContentsMargins(0, 0, 0, 0);
    auto* value = new ThemedLabel(QStringLiteral("3,750,000"), 24, FontWeight::bold, DesignTokens::inkPrimary(),
                                  TextLines::single);
    auto* detail = new ThemedLabel(QStringLiteral("Nächste 28. März · Mandiri"), DesignTokens::typeSize::callout,
                                   FontWeight::regular, DesignTokens::negative(), TextLines::wrapped);
    lines->addWidget(value);
    lines->addWidget(detail);
    auto* tile = new Tile(content, 16, 20, true);
    row->addWidget(tile);
    window.resize(320, 110);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(content->width(), tile->width() - 32);
    EXPECT_EQ(detail->heightForWidth(detail->width()), detail->heightForWidth(1000)) << "one line";
    EXPECT_GE(detail->height(), detail->heightForWidth(detail->width()));
    EXPECT_GE(detail->y(), value->geometry().bottom());
}

// A short caption stays whole beside a value that cannot fit: the value gives way and elides.
TEST_F(LongTexts, ARowsShortCaptionStaysWholeBesideALongValue)
{
    const QString account = QStringLiteral("Tabungan Keluarga · Rekening Utama Bersama untuk Semua Kebutuhan Rumah");
    for (const QString& caption : {QStringLiteral("From"), QStringLiteral("Откуда"), QStringLiteral("Von Konto")}) {
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* row = new EntryPickerRow(caption, {{1, account}}, 1, QStringLiteral("arrow.up.right"));
        column->addWidget(row);
        window.resize(480, 60);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const double natural = paint::textWidth(kitFont(DesignTokens::entryRow::captionSize), caption);
        EXPECT_GE(row->captionRect().width(), natural - 0.01) << caption.toStdString();
        EXPECT_LT(row->menuLabel()->width(), row->menuLabel()->sizeHint().width()) << "the value elides";
        EXPECT_LE(row->menuLabel()->geometry().right(), row->width());
    }
}

// A segmented control across the row shares it equally while every title fits its share; a longer
// title (German) takes its own width from the others' room, and no segment overlaps the next.
TEST_F(LongTexts, ASegmentedControlGivesALongTitleItsWidth)
{
    const QList<EntrySwitchOption> english{{0, QStringLiteral("Typed in"), {}}, {1, QStringLiteral("Follows an asset"), {}},
                                           {2, QStringLiteral("Follows a debit card"), {}}};
    const QList<EntrySwitchOption> german{{0, QStringLiteral("Manuell eingegeben"), {}},
                                          {1, QStringLiteral("Folgt einem Vermögenswert"), {}},
                                          {2, QStringLiteral("Folgt einer Debitkarte"), {}}};
    EntrySheetSwitch control(english, 0, true);
    control.resize(560, control.sizeHint().height());
    const double share = control.segmentRect(0).width();
    for (int i = 1; i < control.count(); ++i) EXPECT_DOUBLE_EQ(control.segmentRect(i).width(), share) << "equal shares";

    control.setOptions(german);
    const QFont font = kitFont(DesignTokens::entrySwitch::fontSize, FontWeight::semibold);
    for (const int width : {560, 488}) {
        control.resize(width, control.height());
        for (int i = 0; i < control.count(); ++i) {
            // The title's room inside the segment, at the smallest size it may shrink to.
            const double room = control.segmentRect(i).width() - 2 * DesignTokens::entrySwitch::sidePadding;
            EXPECT_GE(room, DesignTokens::entrySwitch::minimumScale * paint::textWidth(font, german[i].title))
                << width << " " << i;
            if (i > 0) { EXPECT_LE(control.segmentRect(i - 1).right(), control.segmentRect(i).left()) << i; }
        }
        EXPECT_LE(control.segmentRect(control.count() - 1).right(), control.width());
    }
}

// Why a typed amount does not read is said whole: a long reason wraps onto more lines, centred,
// and the sheet's column makes room for them; a short one stays on one line.
TEST_F(LongTexts, AFieldsLongRefusalWrapsInsteadOfBeingCut)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* issue = new EntryIssueLine;
    auto* below = new ThemedLabel(QStringLiteral("Below"), 13, FontWeight::regular, DesignTokens::inkPrimary());
    column->addWidget(issue);
    column->addWidget(below);
    column->addStretch(1);
    window.resize(480, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const int oneLine = issue->sizeHint().height();

    issue->setIssue(QStringLiteral("Vorfälligkeitsentschädigung: Verwende „,“ zwischen den Tausendern und „.“ vor den "
                                   "Nachkommastellen, z. B. 7.25"));
    window.layout()->activate();
    EXPECT_LE(issue->width(), window.width());
    EXPECT_GE(issue->height(), 2 * oneLine);
    EXPECT_GE(issue->height(), issue->heightForWidth(issue->width()));
    EXPECT_GE(below->y(), issue->geometry().bottom());

    issue->setIssue(QStringLiteral("Keine Dezimalstellen"));
    window.layout()->activate();
    EXPECT_EQ(issue->heightForWidth(issue->width()), oneLine);
    issue->setIssue(std::nullopt);
    EXPECT_FALSE(issue->isVisible());
}

// A label's text starts on the interface's leading side whatever its own script: a Latin name in a
// right-to-left page at the right, an Arabic one in a left-to-right page at the left.
TEST_F(LongTexts, ALabelStartsOnTheInterfacesLeadingSideWhateverItsScript)
{
    const struct {
        QString text;
        Qt::LayoutDirection direction;
        bool atRight;
    } cases[] = {
        {QStringLiteral("Ride"), Qt::LeftToRight, false},
        {QStringLiteral("Ride"), Qt::RightToLeft, true},
        {QStringLiteral("المواصلات"), Qt::RightToLeft, true},
        {QStringLiteral("المواصلات"), Qt::LeftToRight, false},
    };
    for (const auto& c : cases) {
        for (const TextLines lines : {TextLines::single, TextLines::wrapped}) {
            ThemedLabel label(c.text, DesignTokens::typeSize::body, FontWeight::regular, DesignTokens::inkPrimary(), lines);
            label.setLayoutDirection(c.direction);
            label.resize(300, 30);
            QImage image(label.size(), QImage::Format_ARGB32);
            image.fill(Qt::white);
            label.render(&image);
            int left = image.width(), right = -1;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (qGray(image.pixel(x, y)) < 128) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
            ASSERT_GE(right, 0) << c.text.toStdString();
            if (c.atRight) EXPECT_GT(left, 150) << c.text.toStdString() << " " << int(lines);
            else EXPECT_LT(right, 150) << c.text.toStdString() << " " << int(lines);
        }
    }
}

// An Arabic sentence that starts with a Latin name reads right to left: the name at the right end,
// where the sentence starts.
TEST_F(LongTexts, ASentenceAroundANameReadsInTheInterfacesDirection)
{
    // Per column of ink, how many dark pixels, from the rightmost inked column leftwards.
    const auto profileFromTheRight = [](const QString& text, Qt::LayoutDirection direction, int columns) {
        ThemedLabel label(text, DesignTokens::typeSize::body, FontWeight::regular, DesignTokens::inkPrimary());
        label.setLayoutDirection(direction);
        label.resize(label.sizeHint().width() + 40, 30);
        QImage image(label.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        label.render(&image);
        QList<int> counts(image.width(), 0);
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y) counts[x] += qGray(image.pixel(x, y)) < 128;
        int right = image.width() - 1;
        while (right > 0 && counts[right] == 0) --right;
        QList<int> profile;
        for (int x = right; x > right - columns && x >= 0; --x) profile.append(counts[x]);
        return profile;
    };
    const QList<int> name = profileFromTheRight(QStringLiteral("Food"), Qt::RightToLeft, 24);
    EXPECT_EQ(profileFromTheRight(QStringLiteral("Food هي أكبر مصروفاتك هذا الشهر."), Qt::RightToLeft, 24), name);
}

// A Han character takes the forms of the interface language (Japanese, Korean, Simplified or
// Traditional Chinese), an Arabic word the Arabic family; Latin letters stay in the kit's own.
TEST_F(ScriptFonts, TheInterfaceLanguagesScriptIsDrawnInItsOwnFamily)
{
    using pennrook::locale::AppLanguage;
    const struct {
        AppLanguage language;
        QString text;
        QString family;
    } cases[] = {
        {AppLanguage::ja, QStringLiteral("骨"), QStringLiteral("Noto Sans CJK JP")},
        {AppLanguage::ko, QStringLiteral("骨"), QStringLiteral("Noto Sans CJK KR")},
        {AppLanguage::zhHans, QStringLiteral("骨"), QStringLiteral("Noto Sans CJK SC")},
        {AppLanguage::zhHant, QStringLiteral("骨"), QStringLiteral("Noto Sans CJK TC")},
        {AppLanguage::ar, QStringLiteral("الأزياء"), QStringLiteral("Noto Sans Arabic")},
    };
    auto& store = pennrook::locale::LanguageStore::shared();
    // Qt keeps the fallbacks a family got with its first engine at a size, for the whole run: each
    // case draws at a size no other test uses.
    double size = 41;
    for (const auto& c : cases) {
        size += 1;
        if (!QFontDatabase::hasFamily(c.family)) {
            ADD_FAILURE() << c.family.toStdString() << " is not installed (scripts/setup installs it)";
            continue;
        }
        store.setLanguage(c.language);
        EXPECT_EQ(drawingFamilies(kitFontExact(size), c.text), QStringList{c.family}) << c.language.code().toStdString();
        EXPECT_EQ(drawingFamilies(kitFontExact(size), QStringLiteral("Rp")), QStringList{kitFontFamily()});
    }
    store.setLanguage(AppLanguage::en);
}

// An emoji in a name or picked as an icon is drawn in colour in every language, while the digits
// and signs around it (which the colour family also holds, for keycaps) stay in the text's family.
TEST_F(ScriptFonts, AnEmojiIsDrawnInTheColourFamily)
{
    using pennrook::locale::AppLanguage;
    const QString emoji = QStringLiteral("Noto Color Emoji");
    if (!QFontDatabase::hasFamily(emoji)) {
        ADD_FAILURE() << "Noto Color Emoji is not installed (scripts/setup installs it)";
        return;
    }
    auto& store = pennrook::locale::LanguageStore::shared();
    double size = 61;  // sizes no other test draws at (see above)
    for (const AppLanguage language : {AppLanguage::en, AppLanguage::de, AppLanguage::ja, AppLanguage::hi, AppLanguage::ar}) {
        size += 1;
        store.setLanguage(language);
        const std::string where = language.code().toStdString();
        for (const char* text : {"\U0001F3E6", "\U0001F35C", "\U0001F4B3"})
            EXPECT_EQ(drawingFamilies(kitFontExact(size), QString::fromUtf8(text)), QStringList{emoji}) << where << " " << text;
        EXPECT_EQ(drawingFamilies(kitFontExact(size), QStringLiteral("#1 * 2")), QStringList{kitFontFamily()}) << where;
    }
    store.setLanguage(AppLanguage::en);
}

namespace {

// The first and last rows of `image` that hold ink: a pixel at least half covered. On transparency
// a capsule's light tint stays below that, a letter's strokes do not. The same text drawn at
// another fraction of a pixel may cover one row more or less.
std::pair<int, int> inkRows(const QImage& image)
{
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (std::any_of(row, row + image.width(), [](QRgb p) { return qAlpha(p) >= 128; })) {
            if (first < 0) first = y;
            last = y;
        }
    }
    return {first, last};
}

QImage transparentImage(QSize size, double ratio)
{
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}

// The rows of ink of a widget drawn at the size it asks for, and its height, in pixels.
struct Drawn {
    int top = -1;
    int bottom = -1;
    int height = 0;
};

Drawn drawnAtItsSize(QWidget& widget, double ratio)
{
    widget.resize(widget.sizeHint());
    QImage image = transparentImage(widget.size(), ratio);
    widget.render(&image, {}, {}, QWidget::DrawChildren);
    const auto [top, bottom] = inkRows(image);
    return {top, bottom, image.height()};
}

// `text` drawn at a baseline with room all round: every row of ink it has.
QImage drawnWhole(const QString& text, const QFont& font, double ratio)
{
    QImage image = transparentImage(QSize(600, 120), ratio);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(20, 60), text);
    return image;
}

}  // namespace

// Where the interface's script is not the kit's (Arabic, Devanagari), its dots and signs below the
// line reach further down than the kit's own letters. A badge, a label and a line drawn in a box of
// the kit's height show every row of their ink: the dots under a final ي and the vowel sign under
// a Devanagari consonant are not cut off, and the badge and the label hold all of it.
TEST_F(ScriptFonts, ALineInAnotherScriptShowsEveryRowOfItsInk)
{
    using pennrook::locale::AppLanguage;
    const struct {
        AppLanguage language;
        QString text;
    } cases[] = {
        {AppLanguage::ar, QStringLiteral("\u0628\u0642\u064a \u064a\u0648\u0645\u0627\u0646")},          // two days left, ending in ي
        {AppLanguage::ar, QStringLiteral("\u0627\u0633\u062a\u0631\u062f\u0627\u062f \u0646\u0642\u062f\u064a")},  // cash back
        {AppLanguage::hi, QStringLiteral("\u0915\u0941\u0932 \u092c\u093e\u0915\u0940")},  // all of it left, with ु below
    };
    auto& store = pennrook::locale::LanguageStore::shared();
    for (const auto& c : cases) {
        store.setLanguage(c.language);
        for (const double ratio : {1.0, 2.0}) {
            const std::string where = c.language.code().toStdString() + " " + c.text.toStdString() + " at " + std::to_string(ratio);
            const QFont font = kitFont(DesignTokens::statusPill::textSize, FontWeight::semibold);
            const auto [wholeTop, wholeBottom] = inkRows(drawnWhole(c.text, font, ratio));
            const int wholeRows = wholeBottom - wholeTop + 1;
            // The case is one whose ink reaches out of the kit's line, below it.
            const QFontMetricsF kitLine(kitFont(DesignTokens::statusPill::textSize, FontWeight::semibold));
            ASSERT_GE(wholeBottom, std::ceil((60 + kitLine.descent()) * ratio)) << where;

            StatusPill pill(c.text, DesignTokens::warning());
            const Drawn badge = drawnAtItsSize(pill, ratio);
            EXPECT_NEAR(badge.bottom - badge.top + 1, wholeRows, 1) << where;
            EXPECT_GT(badge.top, 0) << where;  // inside the capsule, a row of tint around it
            EXPECT_LT(badge.bottom, badge.height - 1) << where;

            KitLabel label(c.text, DesignTokens::statusPill::textSize, FontWeight::semibold, DesignTokens::inkPrimary());
            const Drawn text = drawnAtItsSize(label, ratio);
            EXPECT_NEAR(text.bottom - text.top + 1, wholeRows, 1) << where;

            // A line given a box of the kit's own height, as a row gives its title.
            QImage row = transparentImage(QSize(600, 120), ratio);
            {
                QPainter painter(&row);
                paint::drawTextLine(painter, QRectF(20, 50, 560, paint::lineHeight(font)), c.text, font, Qt::black,
                                    Qt::AlignLeading | Qt::AlignVCenter);
            }
            const auto [rowTop, rowBottom] = inkRows(row);
            EXPECT_NEAR(rowBottom - rowTop + 1, wholeRows, 1) << where;
            // ... reaching out of it where its script's letters do.
            EXPECT_TRUE(rowTop < 50 * ratio || rowBottom >= (50 + paint::lineHeight(font)) * ratio) << where;
        }
    }
    store.setLanguage(AppLanguage::en);
}

}  // namespace longTextsTest
