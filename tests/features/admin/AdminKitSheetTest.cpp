// The console's sheet parts: the Done button (its look, Return as its shortcut) and the label and
// value row (its padding, minimum height, wrapping and monospaced values), and the console's sheets
// that close with it.

#include "features/FeaturesTestSupport.h"
#include "support/FontChecks.h"

#include "features/admin/kit/AdminKitMetrics.h"
#include "features/admin/kit/AdminKitSheet.h"
#include "features/admin/kit/AdminKitTimeline.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/entry/EntrySheet.h"

#include <QtTest/QTest>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QVBoxLayout>

namespace adminSheetKitTest {

using namespace pennrook;
using namespace pennrook::features::admin;

TEST(AdminSheetDone, ASmallSecondaryCapsuleThatReturnRunsUnlessTheFocusTakesIt)
{
    ui::DetailSheet sheet(QStringLiteral("Details"));
    int runs = 0;
    auto* done = new AdminSheetDoneButton([&runs] { ++runs; });
    sheet.setTrailing(done);
    auto* note = new QPlainTextEdit;
    sheet.addContent(note);
    sheet.show();
    EXPECT_EQ(done->text(), QStringLiteral("Done"));
    EXPECT_EQ(done->buttonStyle().kind, ui::PNCapsuleButtonStyle::Kind::secondary);
    EXPECT_TRUE(done->buttonStyle().small);
    EXPECT_FALSE(done->buttonStyle().fillsWidth);
    EXPECT_LT(done->width(), sheet.width() / 3);  // as wide as its title

    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool enabled;
        int runs;
    } cases[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier, true, 1},
        {"Enter of the keypad", Qt::Key_Enter, Qt::KeypadModifier, true, 1},
        {"Shift-Return", Qt::Key_Return, Qt::ShiftModifier, true, 0},
        {"another key", Qt::Key_A, Qt::NoModifier, true, 0},
        {"Return while the button is off", Qt::Key_Return, Qt::NoModifier, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        runs = 0;
        done->setEnabled(c.enabled);
        QTest::keyClick(&sheet, c.key, c.modifiers);
        EXPECT_EQ(runs, c.runs);
    }
    done->setEnabled(true);
    // Return in a field of several lines is a new line there, not Done.
    runs = 0;
    QTest::keyClick(note, Qt::Key_Return);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(note->toPlainText(), QStringLiteral("\n"));
}

TEST(AdminSheetDone, TheConsolesSheetsCloseWithItOnReturn)
{
    QWidget anchor;
    anchor.resize(400, 300);
    anchor.show();
    const std::function<ui::DetailSheet*()> sheets[] = {
        [&] {
            return static_cast<ui::DetailSheet*>(AdminChartDetailSheet::present(
                QStringLiteral("Gross sales"), {}, {{QStringLiteral("Total"), QStringLiteral("1")}}, std::nullopt, &anchor));
        },
        [&] {
            auto* sheet = new AdminMetricHistorySheet(QStringLiteral("New sign-ups"), {}, {}, ui::DesignTokens::positive(),
                                                      false, {}, &anchor);
            sheet->present();
            return sheet;
        },
    };
    for (const auto& make : sheets) {
        ui::DetailSheet* sheet = make();
        ASSERT_NE(sheet, nullptr);
        SCOPED_TRACE(sheet->objectName().toStdString());
        ASSERT_NE(sheet->findChild<AdminSheetDoneButton*>(), nullptr);
        EXPECT_TRUE(sheet->isVisible());
        QTest::keyClick(sheet, Qt::Key_Return);
        EXPECT_FALSE(sheet->isVisible());
        delete sheet;
    }
}

// A row laid out in a column of `width`, as a sheet's group holds it.
struct Placed {
    QWidget holder;
    AdminSheetRow* row;
    Placed(const QString& value, int width, bool mono = false)
    {
        auto* column = new QVBoxLayout(&holder);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        row = new AdminSheetRow(QStringLiteral("Reference"), value, mono);
        column->addWidget(row);
        column->addStretch(1);
        holder.resize(width, 600);
        holder.show();
        QCoreApplication::processEvents();
    }
};

TEST(AdminSheetRowLayout, AShortRowIsFiftyHighAndCentredAndALongValueWrapsWithItsPadding)
{
    Placed shortRow(QStringLiteral("LYNK-1"), 420);
    EXPECT_EQ(shortRow.row->height(), AdminSheetRow::kMinimumHeight);
    const QRect value = shortRow.row->valueLabel()->geometry();
    EXPECT_NEAR(value.top(), AdminSheetRow::kMinimumHeight - value.bottom() - 1, 1);  // centred
    EXPECT_GT(value.top(), AdminSheetRow::kVerticalPadding - 1);
    EXPECT_LE(value.right(), 420 - AdminSheetRow::kSidePadding);

    Placed longRow(QStringLiteral("a value long enough to wrap over several lines of a narrow sheet, word after word"), 260);
    const QRect wrapped = longRow.row->valueLabel()->geometry();
    EXPECT_GT(longRow.row->height(), AdminSheetRow::kMinimumHeight + 10);
    EXPECT_EQ(wrapped.top(), AdminSheetRow::kVerticalPadding);
    EXPECT_EQ(longRow.row->height() - wrapped.bottom() - 1, AdminSheetRow::kVerticalPadding);
    EXPECT_EQ(longRow.row->valueLabel()->textInteractionFlags() & Qt::TextSelectableByMouse, Qt::TextSelectableByMouse);
}

// A value that fits on one line keeps the row at its least height, however many words it has:
// the label's own guess of its size breaks such a text (a date with its time) onto two lines.
TEST(AdminSheetRowLayout, AValueThatFitsOnOneLineKeepsTheRowAtItsLeastHeight)
{
    const char* values[] = {"LYNK-1", "Feb 23, 2025, 09:30:00", "Premium Yearly Family Sharing", "399,000 IDR"};
    for (const bool mono : {false, true})
        for (const char* value : values) {
            SCOPED_TRACE(std::string(value) + (mono ? " (monospaced)" : ""));
            Placed placed(QString::fromLatin1(value), 540, mono);
            EXPECT_EQ(placed.row->height(), AdminSheetRow::kMinimumHeight);
            EXPECT_LT(placed.row->valueLabel()->height(), 2 * placed.row->valueLabel()->fontMetrics().height());  // one line
        }
}

// A value keeps to its row's trailing end in either direction, whatever script it is written in:
// right to left an English name stands at the left, away from its title.
TEST(AdminSheetRowLayout, TheValueKeepsToTheTrailingEndRightToLeft)
{
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft})
        for (const char* value : {"Ayu Pratama", "\u0623\u064a\u0648"}) {
            SCOPED_TRACE(std::string(value) + (direction == Qt::RightToLeft ? ", right to left" : ""));
            Placed placed(QString::fromUtf8(value), 480);
            placed.holder.setLayoutDirection(direction);
            QCoreApplication::processEvents();
            const QImage picture = placed.row->grab().toImage();
            const double ratio = picture.devicePixelRatio();
            // The value's ink, beside the title's at the other end.
            const QRect label = placed.row->valueLabel()->geometry();
            int left = picture.width(), right = -1;
            for (int x = int(label.left() * ratio); x <= int(label.right() * ratio); ++x)
                for (int y = int(label.top() * ratio); y <= int(label.bottom() * ratio); ++y)
                    if (qGray(picture.pixel(x, y)) < 180) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
            ASSERT_GE(right, 0);
            const int middle = int(placed.row->width() * ratio / 2);
            if (direction == Qt::RightToLeft) EXPECT_LT(right, middle);
            else EXPECT_GT(left, middle);
        }
}

TEST(AdminSheetRowLayout, MonospacedValuesAreAPointSmallerAndDigitsLineUp)
{
    Placed plain(QStringLiteral("49,000 IDR"), 420);
    Placed mono(QStringLiteral("LYNK-1"), 420, true);
    const QFont plainFont = plain.row->valueLabel()->font();
    const QFont monoFont = mono.row->valueLabel()->font();
    EXPECT_TRUE(testsupport::drawsMonospaced(monoFont));
    EXPECT_FALSE(testsupport::drawsMonospaced(plainFont));
    EXPECT_NEAR(monoFont.pointSizeF() / plainFont.pointSizeF(), 13.5 / 14.5, 0.01);
    // Figures of consecutive rows end at the same edge and their digits are of one width.
    const QFontMetricsF metrics(plainFont);
    EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QStringLiteral("11,111")), metrics.horizontalAdvance(QStringLiteral("98,760")));
    EXPECT_EQ(plain.row->valueLabel()->alignment() & Qt::AlignTrailing, Qt::AlignTrailing);
    EXPECT_EQ(plain.row->valueLabel()->textFormat(), Qt::PlainText);
}

}  // namespace adminSheetKitTest
