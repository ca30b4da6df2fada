/*
 * Checks the sizes, policies, fonts and palette colours that shared controls report, without
 * showing a window or drawing them. The label tests put a ThemedLabel through changes and compare
 * its measurements with those of a QLabel given the same properties, so a size left over from an
 * earlier state shows as a mismatch. The control tests compare size hints, heights and segment
 * positions with fixed pixel numbers, one look at a time.
 */
#include "support/TempHome.h"
#include "ui/DesignTokens.h"
#include "ui/KitPainter.h"
#include "ui/controls/CodeTile.h"
#include "ui/controls/CurrencyTiles.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryRows.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kitLooksTest {

using namespace pennrook::ui;

namespace {

class KitLooks : public testsupport::TempHomeTest {};

}  // namespace

// A themed label lays out its lines as asked and never reads its text as markup.
TEST_F(KitLooks, ThemedLabelLaysOutItsLinesAsAskedAndShowsPlainText)
{
    // One way of laying out lines, with the wrapping and vertical size policy it must lead to.
    struct Case {
        TextLines lines;
        bool wraps;
        QSizePolicy::Policy vertical;
    };
    // Read from a real QLabel rather than written down, so the test follows Qt's own default.
    // Wrapping changes the policy's height-for-width flag, not its vertical part, which is why
    // wrapped expects the same value as free.
    const QSizePolicy::Policy natural = QLabel().sizePolicy().verticalPolicy();
    for (const Case& c : {Case{TextLines::free, false, natural}, Case{TextLines::single, false, QSizePolicy::Fixed},
                          Case{TextLines::wrapped, true, natural}}) {
        // QLabel's default format, Qt::AutoText, would take these tags as markup, so the label has
        // to set Qt::PlainText itself.
        ThemedLabel label(QStringLiteral("<b>Bold</b>"), DesignTokens::typeSize::body, FontWeight::regular,
                          DesignTokens::inkPrimary(), c.lines);
        EXPECT_EQ(label.wordWrap(), c.wraps) << int(c.lines);
        EXPECT_EQ(label.sizePolicy().verticalPolicy(), c.vertical) << int(c.lines);
        EXPECT_EQ(label.textFormat(), Qt::PlainText);
        // The label is given a design size, but its font must carry the scaled one.
        EXPECT_DOUBLE_EQ(pixelSize(label.font()), scaledSize(DesignTokens::typeSize::body));
    }
}

TEST_F(KitLooks, ThemedLabelTakesANewColourAtOnce)
{
    ThemedLabel label(QStringLiteral("Error"), DesignTokens::typeSize::subheadline, FontWeight::regular,
                      DesignTokens::inkTertiary());
    label.setColor(DesignTokens::negative());
    // A token becomes a QColor only through the label's paint context. The palette must already
    // hold that colour here, as no event is processed after setColor.
    const QColor expected = PaintContext::current(&label).color(DesignTokens::negative());
    EXPECT_EQ(label.palette().color(QPalette::WindowText), expected);
}

// A wrapped label keeps the heights it measured, and measures again whatever changes its lines: the
// text, the font, its margins, its wrapping. Each answer is the one a plain label gives.
TEST_F(KitLooks, AWrappedLabelsHeightFollowsWhatChangesItsLines)
{
    const QString sentence = QStringLiteral("Spending this month is under the budget of every category but one.");
    ThemedLabel label(sentence, DesignTokens::typeSize::body, FontWeight::regular, DesignTokens::inkPrimary(),
                      TextLines::wrapped);
    QLabel plain(sentence);
    plain.setWordWrap(true);
    // Copies the label's present state into the plain one before comparing, so each step below
    // changes only the label.
    const auto sameAsPlain = [&](const char* step) {
        SCOPED_TRACE(step);
        plain.setText(label.text());
        plain.setFont(label.font());
        plain.setContentsMargins(label.contentsMargins());
        plain.setWordWrap(label.wordWrap());
        // Widths come back after others were asked (80 three times, 160 twice), so a kept height
        // is checked as well as a fresh one.
        for (const int width : {80, 160, 80, 320, 640, 160, 1200, 80})
            EXPECT_EQ(label.heightForWidth(width), plain.heightForWidth(width)) << width;
    };
    // Asks for heights before any change; without these earlier answers the later steps could not
    // catch a stale one.
    sameAsPlain("as made");
    const int narrow = label.heightForWidth(160);
    label.setText(sentence + u' ' + sentence);
    // Proves that the new text really needs more height at 160, so an old height could not pass
    // the comparison that follows.
    EXPECT_GT(label.heightForWidth(160), narrow);
    sameAsPlain("a longer text");
    label.setDesignSize(DesignTokens::typeSize::body * 2, FontWeight::bold);
    sameAsPlain("a larger font");
    // Only top and bottom are set: the height grows by 24 while the width left for the text stays
    // the same.
    label.setContentsMargins(0, 12, 0, 12);
    sameAsPlain("margins");
    label.setWordWrap(false);
    sameAsPlain("one line");
}

// Labels measure alike when everything their sizes depend on is alike, and a label measures again
// when any of it changes, whichever label measured first: each size is the one a plain label gives.
TEST_F(KitLooks, LabelsAlikeShareTheirSizesAndAChangeMeasuresAgain)
{
    const QString sentence = QStringLiteral("Spending this month is under the budget of every category but one.");
    // Builds a new QLabel each time, so nothing measured earlier can affect it. It copies each
    // property the steps below touch; a step that changes another one needs its setter here too.
    const auto plainLike = [](const ThemedLabel& label) {
        auto plain = std::make_unique<QLabel>(label.text());
        plain->setTextFormat(label.textFormat());
        plain->setFont(label.font());
        plain->setContentsMargins(label.contentsMargins());
        plain->setWordWrap(label.wordWrap());
        plain->setAlignment(label.alignment());
        plain->setIndent(label.indent());
        plain->setMargin(label.margin());
        plain->setMinimumSize(label.minimumSize());
        plain->setMaximumSize(label.maximumSize());
        plain->setLayoutDirection(label.layoutDirection());
        // Selectable text makes QLabel measure through a text control instead of font metrics, so
        // these flags can affect the size.
        plain->setTextInteractionFlags(label.textInteractionFlags());
        return plain;
    };
    struct Step {
        const char* name;
        std::function<void(ThemedLabel&)> change;
    };
    // The changes add up, as the labels are not reset between steps: "held wide" sets a minimum of
    // 420 while the maximum of 140 from "held narrow" still stands.
    const QList<Step> steps{
        {"as made", [](ThemedLabel&) {}},
        {"another text", [&](ThemedLabel& l) { l.setText(sentence + u' ' + sentence); }},
        {"a larger font", [](ThemedLabel& l) { l.setDesignSize(DesignTokens::typeSize::body * 2, FontWeight::bold); }},
        {"tracked", [](ThemedLabel& l) { l.setTracking(1.5); }},
        {"monospaced", [](ThemedLabel& l) { l.setMonospaced(true); }},
        {"margins", [](ThemedLabel& l) { l.setContentsMargins(4, 12, 4, 12); }},
        {"indented", [](ThemedLabel& l) { l.setIndent(10); }},
        {"a margin", [](ThemedLabel& l) { l.setMargin(3); }},
        {"held narrow", [](ThemedLabel& l) { l.setMaximumWidth(140); }},
        {"held wide", [](ThemedLabel& l) { l.setMinimumWidth(420); }},
        {"centred", [](ThemedLabel& l) { l.setAlignment(Qt::AlignCenter); }},
        {"right to left", [](ThemedLabel& l) { l.setLayoutDirection(Qt::RightToLeft); }},
        {"selectable", [](ThemedLabel& l) { l.setTextInteractionFlags(Qt::TextSelectableByMouse); }},
        {"one line", [](ThemedLabel& l) { l.setWordWrap(false); }},
    };
    for (const TextLines lines : {TextLines::wrapped, TextLines::free}) {
        // The first label measures each state, the second finds it measured; both follow each change.
        ThemedLabel first(sentence, DesignTokens::typeSize::body, FontWeight::regular, DesignTokens::inkPrimary(), lines);
        ThemedLabel second(sentence, DesignTokens::typeSize::body, FontWeight::regular, DesignTokens::inkPrimary(), lines);
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            // Both labels change before either is measured, so the second is asked in the same
            // state as the first.
            step.change(first);
            step.change(second);
            for (const ThemedLabel* label : {&first, &second}) {
                const auto plain = plainLike(*label);
                EXPECT_EQ(label->minimumSizeHint(), plain->minimumSizeHint());
                // A wrapping label held to a maximum width is left out of this comparison. For the
                // wrapped pair that skips "held narrow" through "selectable"; "one line" turns
                // wrapping off and brings the check back.
                if (!label->wordWrap() || label->maximumWidth() >= QWIDGETSIZE_MAX) {
                    EXPECT_EQ(label->sizeHint(), plain->sizeHint());
                }
                // The themed label must limit the width to its maximum before measuring, which the
                // plain one is made to do by hand: with a maximum of 140, 160 and 320 are both
                // compared with the plain height at 140, while 80 stays 80.
                for (const int width : {80, 160, 320})
                    EXPECT_EQ(label->heightForWidth(width), plain->heightForWidth(std::min(width, label->maximumWidth())))
                        << width;
            }
        }
    }
}

// Each look of a shared control gives it the frame its place needs.
TEST_F(KitLooks, EachLookSizesItsControl)
{
    EXPECT_EQ(KitSwitch().sizeHint(), QSize(34, 20));
    EXPECT_EQ(KitSwitch(KitSwitch::listLook).sizeHint(), QSize(38, 22));

    const QList<EntrySwitchOption> options{{0, QStringLiteral("One"), {}}, {1, QStringLiteral("Two"), {}}};
    struct SwitchCase {
        EntrySwitchLook look;
        int height;
        double inset;
    };
    // Each height is the segment's height plus the inset above and below: 32 + 2 × 3 = 38, 28 + 2
    // × 3 = 34 and 28 + 2 × 2 = 32.
    for (const SwitchCase& c : {SwitchCase{EntrySwitchLook::form(), 32 + 6, 3}, SwitchCase{EntrySwitchLook::smallForm(), 28 + 6, 3},
                                SwitchCase{EntrySwitchLook::listRow(), 28 + 4, 2}}) {
        EntrySheetSwitch control(options, 0, false, c.look);
        // No layout sizes this control, so it must take its hinted size before its height and
        // segment position are read.
        control.resize(control.sizeHint());
        EXPECT_EQ(control.height(), c.height);
        EXPECT_EQ(control.segmentRect(0).topLeft(), QPointF(c.inset, c.inset));
    }

    EXPECT_EQ(CodeTile(QStringLiteral("ID"), DesignTokens::inkSecondary(), CodeTileLook::listRow()).sizeHint(), QSize(30, 30));
    // Code and colour are the same in both checks, so the flag alone must account for the smaller
    // tile.
    EXPECT_EQ(CurrencyCodeTile(QStringLiteral("USD"), DesignTokens::inkSecondary(), true).sizeHint(), QSize(32, 28));
    EXPECT_EQ(CurrencyCodeTile(QStringLiteral("USD"), DesignTokens::inkSecondary(), false).sizeHint(), QSize(40, 34));
}

}  // namespace kitLooksTest
