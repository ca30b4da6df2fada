#include "support/TempHome.h"
#include "ui/KitPainter.h"
#include "ui/KitText.h"
#include "ui/Theme.h"
#include "ui/controls/Figures.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/History.h"
#include "ui/controls/PeriodNavigator.h"
#include "ui/controls/Tiles.h"
#include "ui/entry/EntryCalendar.h"
#include "ui/entry/EntryChips.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryHints.h"
#include "ui/entry/EntryRows.h"
#include "ui/entry/EntrySheet.h"
#include "ui/layout/KitLayouts.h"
#include "locale/AmountDisplayStore.h"
#include "locale/LanguageStore.h"

#include <QtCore/QVariantAnimation>
#include <QtGui/QClipboard>
#include <QtGui/QPainter>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace kitBehaviourTest {

using namespace pennrook::ui;

namespace {

class Kit : public testsupport::TempHomeTest {
protected:
    void SetUp() override { pennrook::locale::LanguageStore::shared().setLanguage(pennrook::locale::AppLanguage::en); }
};

// A fixed-size stand-in child for layout tests.
QWidget* box(int w, int h, QWidget* parent)
{
    auto* widget = new QWidget(parent);
    widget->setFixedSize(w, h);
    return widget;
}

// A layout item that counts how often a layout measures it.
class CountedItem : public QLayoutItem {
public:
    explicit CountedItem(QSize size) : m_size(size) {}
    mutable int measured = 0;
    QSize sizeHint() const override { return ++measured, m_size; }
    QSize minimumSize() const override { return ++measured, m_size; }
    QSize maximumSize() const override { return m_size; }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool isEmpty() const override { return false; }
    void setGeometry(const QRect& rect) override { m_geometry = rect; }
    QRect geometry() const override { return m_geometry; }

private:
    QSize m_size;
    QRect m_geometry;
};

}  // namespace

// ---- Entry sheet frame

TEST_F(Kit, SaveButtonFollowsTheFormState)
{
    EntrySheet sheet;
    EntrySaveButton* save = sheet.saveButton();
    struct Case { bool canSave, saving, enabled; double opacity; const char* name; };
    const Case cases[] = {{true, false, true, 1.0, "Save"},
                          {true, true, false, 1.0, "Saving…"},
                          {false, true, false, 1.0, "Saving…"},
                          {false, false, false, 0.45, "Save"}};
    for (const Case& c : cases) {
        sheet.setCanSave(c.canSave);
        sheet.setSaving(c.saving);
        EXPECT_EQ(save->isEnabled(), c.enabled) << c.canSave << c.saving;
        EXPECT_DOUBLE_EQ(save->targetOpacity(), c.opacity);
        EXPECT_EQ(save->accessibleName(), QString::fromUtf8(c.name));
    }
    sheet.setSaving(false);
    sheet.setSaveLabel(QStringLiteral("Pay bill"));
    EXPECT_EQ(save->toolTip(), QStringLiteral("Pay bill"));
    EXPECT_EQ(save->accessibleName(), QStringLiteral("Pay bill"));
    sheet.setSaving(true);
    EXPECT_EQ(save->accessibleName(), QStringLiteral("Saving…"));
    EXPECT_EQ(save->toolTip(), QStringLiteral("Pay bill"));
}

TEST_F(Kit, ReturnSavesOnlyWhenTheFormCanBeSavedAndEscapeCancels)
{
    QWidget window;
    window.show();
    EntrySheet sheet(&window);
    auto* name = new EntryNameField(QStringLiteral("Name"));
    sheet.addContent(name);
    QSignalSpy saved(&sheet, &EntrySheet::saveRequested);
    QSignalSpy rejected(&sheet, &QDialog::rejected);
    sheet.present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    EXPECT_EQ(sheet.windowModality(), Qt::WindowModal);

    name->field()->setFocus();
    QTest::keyClick(name->field(), Qt::Key_Return);
    EXPECT_EQ(saved.count(), 0);
    sheet.setCanSave(true);
    QTest::keyClick(name->field(), Qt::Key_Return);
    EXPECT_EQ(saved.count(), 1);
    EXPECT_TRUE(sheet.isVisible());  // closing after a save is the caller's business
    sheet.setSaving(true);
    QTest::keyClick(name->field(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(saved.count(), 1);

    QTest::keyClick(name->field(), Qt::Key_Escape);
    EXPECT_EQ(rejected.count(), 1);
    EXPECT_FALSE(sheet.isVisible());
}

TEST_F(Kit, SheetBodyGrowsWithItsRowsUpToItsMaximum)
{
    EntrySheet sheet(nullptr, 540, 300);
    sheet.setAttribute(Qt::WA_DontShowOnScreen);
    sheet.show();
    const int header = sheet.height() - 60;  // an empty body is 60 high
    sheet.addContent(box(100, 100, nullptr));
    EXPECT_TRUE(QTest::qWaitFor([&] { return sheet.height() == header + 6 + 100 + 22; }, 2000)) << sheet.height();
    sheet.addContent(box(100, 400, nullptr));
    EXPECT_TRUE(QTest::qWaitFor([&] { return sheet.height() == header + 300; }, 2000)) << sheet.height();
    EXPECT_EQ(sheet.width(), 540);
}

TEST_F(Kit, DetailTitleKeepsClearOfTheButtons)
{
    DetailSheet sheet(QStringLiteral("A very long title for a detail sheet that would otherwise run under the buttons"), {},
                      nullptr, 500);
    sheet.setAttribute(Qt::WA_DontShowOnScreen);
    sheet.show();
    EXPECT_EQ(sheet.titleView()->geometry().left(), 126);
    EXPECT_EQ(sheet.titleView()->geometry().right() + 1, 500 - 126);
    QSignalSpy rejected(&sheet, &QDialog::rejected);
    sheet.closeButton()->click();
    EXPECT_EQ(rejected.count(), 1);
}

// ---- Switch and hero amount

TEST_F(Kit, SwitchReportsWithoutSelectingItself)
{
    EntrySheetSwitch control({{QStringLiteral("expense"), QStringLiteral("Expense"), {}},
                              {QStringLiteral("income"), QStringLiteral("Income"), {}}},
                             QStringLiteral("expense"), false, true);
    control.resize(control.sizeHint());
    EXPECT_EQ(control.height(), 28 + 6);
    QSignalSpy selected(&control, &EntrySheetSwitch::optionSelected);
    QTest::mouseClick(&control, Qt::LeftButton, {}, control.segmentRect(1).center().toPoint());
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toString(), QStringLiteral("income"));
    EXPECT_EQ(control.selection().toString(), QStringLiteral("expense"));
    control.setSelection(QStringLiteral("income"));
    EXPECT_EQ(control.selectedIndex(), 1);
    // Not shown yet: the selection is simply there, nothing slides in when the switch appears.
    auto* slide = control.findChild<QVariantAnimation*>();
    ASSERT_NE(slide, nullptr);
    EXPECT_NE(slide->state(), QAbstractAnimation::Running);
}

TEST_F(Kit, HeroAmountGroupsWhatIsTyped)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* hero = new EntryHeroAmount;
    layout->addWidget(hero);
    hero->setText(QStringLiteral("1500"));  // before it is shown: left as it is
    EXPECT_EQ(hero->text(), QStringLiteral("1500"));
    window.show();
    const struct { const char* typed; const char* shown; } cases[] = {
        {"0012", "12"}, {"98765", "98,765"}, {".5", "0.5"}, {"-", "-"}, {"", ""},
        // What does not read as an amount stays as typed (the sheet says why it cannot be saved):
        // the grouping made while it still read is kept, nothing typed is dropped.
        {"1234.5.6", "1,234.5.6"}, {"12a b,3", "12a b,3"}};
    for (const auto& c : cases) {
        hero->field()->clear();
        QTest::keyClicks(hero->field(), QString::fromLatin1(c.typed));
        EXPECT_EQ(hero->text(), QString::fromLatin1(c.shown)) << c.typed;
    }
    QSignalSpy changed(hero, &EntryHeroAmount::textChanged);
    hero->setText(QStringLiteral("2500000"));
    EXPECT_EQ(hero->text(), QStringLiteral("2,500,000"));
    EXPECT_EQ(changed.last().at(0).toString(), QStringLiteral("2,500,000"));
}

TEST_F(Kit, MoneyRowRegroupsAfterItAppears)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* row = new EntryMoneyRow(QStringLiteral("Amount"), QStringLiteral("0"), QStringLiteral("Rp"), {}, true);
    layout->addWidget(row);
    window.show();
    const struct { const char* typed; const char* shown; } cases[] = {
        {"1234567", "1,234,567"}, {"-0012.5", "-12.5"}, {".", "0."}, {"-", "-"},
        // Left as typed: a second point, commas the user put where no group is, letters.
        {"1.2.3", "1.2.3"}, {"12,34", "12,34"}, {"abc", "abc"}};
    for (const auto& c : cases) {
        row->field()->clear();
        QTest::keyClicks(row->field(), QString::fromLatin1(c.typed));
        EXPECT_EQ(row->text(), QString::fromLatin1(c.shown)) << c.typed;
    }
    QSignalSpy removed(row, &EntryRow::removeRequested);
    ASSERT_NE(row->removeButton(), nullptr);
    EXPECT_EQ(row->removeButton()->accessibleName(), QStringLiteral("Remove"));
    row->removeButton()->click();
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(row->removeButton()->geometry().right() + 1, row->width() - 6);
}

// A pull-down whose title follows a choice keeps the room of its widest title: what stands beside
// it stays put as the title changes.
TEST_F(Kit, APullDownKeepsTheRoomOfItsWidestTitle)
{
    QMenu menu;
    PullDownButton button(QStringLiteral("2025"), &menu, {13.5, 9.5, 9, 28, false});
    const int bare = button.sizeHint().width();
    const QStringList titles{QStringLiteral("2025"), QStringLiteral("Mar 2025"), QStringLiteral("Dec 29, 2025 - Jan 4, 2026")};
    button.setReservedTitles(titles);
    const int reserved = button.sizeHint().width();
    EXPECT_GT(reserved, bare);
    for (const QString& title : titles) {
        button.setTitle(title);
        EXPECT_EQ(button.sizeHint().width(), reserved) << title.toStdString();
    }
    // A title longer than any reserved one still fits.
    button.setTitle(QStringLiteral("Wednesday, December 31, 2025 - January 6, 2026"));
    EXPECT_GT(button.sizeHint().width(), reserved);
}

// An amount takes the cursor wherever its row is clicked (its caption and currency too), and an
// empty amount keeps showing its prompt while it has the cursor.
TEST_F(Kit, AmountsTakeTheCursorFromTheirWholeRowAndKeepTheirPrompt)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* elsewhere = new QLineEdit;
    auto* row = new EntryMoneyRow(QStringLiteral("Admin Fee"), QStringLiteral("0"), QStringLiteral("Rp"));
    auto* hero = new EntryHeroAmount;
    hero->setPrefix(QStringLiteral("Rp"));
    // A form's own row of the common kind: a field with a unit in its value, the row's clicks its.
    auto* rate = new EntryRow(QStringLiteral("Interest Rate"));
    auto* rateValue = new QWidget;
    auto* rateLine = new QHBoxLayout(rateValue);
    auto* rateField = new BareLineEdit(14.5, FontWeight::regular);
    rateLine->addWidget(rateField);
    rateLine->addWidget(new QLabel(QStringLiteral("%")));
    rate->setTrailing(rateValue);
    auto* text = new EntryTextRow(QStringLiteral("Period label"), QStringLiteral("Fixed"));
    for (QWidget* w : {static_cast<QWidget*>(elsewhere), static_cast<QWidget*>(row), static_cast<QWidget*>(hero),
                       static_cast<QWidget*>(rate), static_cast<QWidget*>(text)})
        layout->addWidget(w);
    window.resize(420, 380);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    const QRect rowField(row->field()->mapTo(row, QPoint(0, 0)), row->field()->size());
    const QRect heroField = hero->field()->geometry();
    const struct {
        const char* where;
        QWidget* widget;
        QPoint at;
        QWidget* field;
    } clicks[] = {
        {"the row's caption", row, row->captionRect().center(), row->field()},
        {"the row's currency", row, QPoint(rowField.left() - 6, rowField.center().y()), row->field()},
        {"the figure's currency", hero, QPoint(heroField.left() - 12, heroField.center().y()), hero->field()},
        {"a form's own row's caption", rate, rate->captionRect().center(), rateField},
        {"the room between a caption and its field", rate, QPoint(rate->captionRect().right() + 12, rate->height() / 2), rateField},
        {"a text row's caption", text, text->captionRect().center(), text->field()},
    };
    for (const auto& c : clicks) {
        elsewhere->setFocus();
        QWidget* target = c.widget->childAt(c.at);
        if (!target) target = c.widget;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(c.widget, c.at));
        EXPECT_TRUE(c.field->hasFocus()) << c.where;
    }

    // The empty figure in focus draws its prompt: without one it would draw only the cursor.
    const int flash = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);  // a cursor that does not blink between the pictures
    hero->setPrefix({});
    hero->field()->clear();
    hero->field()->setFocus();
    ASSERT_TRUE(hero->field()->hasFocus());
    const QImage prompted = hero->field()->grab().toImage();
    hero->field()->setPlaceholderText(QString());
    const QImage bare = hero->field()->grab().toImage();
    QApplication::setCursorFlashTime(flash);
    EXPECT_NE(prompted, bare);
}

// A name typed at any length, in any script, gives way inside its chip, token or row: nothing grows
// past the form it stands in, and a menu of such names stays within a menu's width.
TEST_F(Kit, LongNamesElideWithinTheirRoom)
{
    const QString names[] = {QString(2000, u'W'), QString::fromUtf8("حساب التوفير الرئيسي ").repeated(100),
                             QString::fromUtf8("💳🏦✨").repeated(700)};
    for (const QString& name : names) {
        const std::string which = name.left(6).toStdString();
        QWidget form;
        form.setFixedWidth(360);
        auto* column = new QVBoxLayout(&form);
        auto* group = new EntryGroup;
        auto* picker = new EntryPickerRow(QStringLiteral("From"), {{1, name}, {2, QStringLiteral("Cash")}}, 1);
        group->addRow(picker);
        group->addRow(new EntryMoneyRow(QStringLiteral("Amount"), QStringLiteral("0"), QStringLiteral("Rp")));
        column->addWidget(group);
        auto* tokens = new EntryTokens(true);
        auto* token = new EntryToken(name, QStringLiteral("creditcard"));
        token->setDetail(QStringLiteral("••1234"));
        tokens->addWidget(token);
        auto* menu = new QMenu(&form);
        menu->addAction(name);
        tokens->addWidget(new EntryMenuToken(name, menu, QStringLiteral("globe")));
        tokens->addWidget(new EntryDateToken(QDate(2025, 3, 5)));
        column->addWidget(tokens);
        auto* chips = new EntryChips(true);
        chips->addWidget(new EntrySelectChip(name, DesignTokens::info(), true));
        chips->addWidget(new EntryExtraChip(name, QStringLiteral("plus")));
        chips->addWidget(new EntryOnChip(name, QStringLiteral("star")));
        column->addWidget(chips);
        column->addWidget(new EntryMenuLabel(name));
        form.show();
        QCoreApplication::processEvents();
        ASSERT_EQ(form.width(), 360) << which;
        for (const QWidget* w : form.findChildren<QWidget*>()) {
            if (!w->isVisible()) continue;
            const QRect r(w->mapTo(&form, QPoint(0, 0)), w->size());
            EXPECT_GE(r.left(), 0) << w->metaObject()->className() << " " << which;
            EXPECT_LE(r.right(), form.width() - 1) << w->metaObject()->className() << " " << which;
        }
        for (QMenu* m : {picker->menu(), menu}) {
            fitMenuTitles(m);
            EXPECT_LE(m->sizeHint().width(), 600) << which;
            EXPECT_EQ(m->actions().first()->toolTip(), name) << which;  // the whole name stays at hand
        }
    }
}

// ---- Tokens, chips, picker and grid

TEST_F(Kit, EntryDateTextForTodayThisYearAndOtherYears)
{
    const QDateTime now(QDate(2025, 1, 1), QTime(9, 0));
    EXPECT_EQ(entryDateText(QDateTime(QDate(2025, 1, 1), QTime(23, 30)), now),
              kitText(QStringLiteral("spending.today")));
    const QString yesterday = entryDateText(QDateTime(QDate(2024, 12, 31), QTime(12, 0)), now);
    EXPECT_TRUE(yesterday.contains(QStringLiteral("2024"))) << qPrintable(yesterday);
    const QString later = entryDateText(QDateTime(QDate(2025, 6, 2), QTime(12, 0)), now);
    EXPECT_FALSE(later.contains(QStringLiteral("2025"))) << qPrintable(later);
    EXPECT_TRUE(later.contains(QStringLiteral(", "))) << qPrintable(later);
}

TEST_F(Kit, DateTokenTitleAndAccessibleValueFollowTheDate)
{
    EntryDateToken token(QDate(2020, 3, 5));
    EXPECT_EQ(token.accessibleDescription(), token.title());
    EXPECT_TRUE(token.title().contains(QStringLiteral("2020")));
    QSignalSpy changed(&token, &EntryDateToken::dateChanged);
    token.setDate(QDate(2020, 3, 6));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(token.accessibleDescription(), token.title());
}

// The date token's calendar is the kit's: a click chooses a day, the steps move between months,
// days out of range stay unpicked, and the keyboard moves over the days and chooses one.
TEST_F(Kit, CalendarPicksDaysStepsMonthsAndKeepsToItsRange)
{
    EntryDateToken token(QDate(2025, 3, 12));
    token.setRange({}, QDate(2025, 4, 10));
    token.show();
    token.click();
    ASSERT_TRUE(token.isOpen());
    auto* calendar = token.popup()->findChild<EntryCalendar*>();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->shownMonth(), QDate(2025, 3, 1));
    // Weeks begin on Sunday, as the bill calendar's: the 1st (a Saturday) ends the first row, which
    // starts with Sunday 23 February, and Sunday the 2nd starts the next one.
    EXPECT_GT(calendar->dayRect(QDate(2025, 3, 1)).left(), calendar->dayRect(QDate(2025, 3, 2)).left());
    EXPECT_EQ(calendar->dayRect(QDate(2025, 2, 23)).left(), calendar->dayRect(QDate(2025, 3, 2)).left());
    EXPECT_EQ(calendar->dayRect(QDate(2025, 2, 23)).top(), calendar->dayRect(QDate(2025, 3, 1)).top());

    QSignalSpy clicked(calendar, &EntryCalendar::clicked);
    QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->dayRect(QDate(2025, 3, 20)).center().toPoint());
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(token.date(), QDate(2025, 3, 20));
    EXPECT_FALSE(token.isOpen());  // a pick closes the calendar

    token.click();
    ASSERT_TRUE(token.isOpen());
    calendar = token.popup()->findChild<EntryCalendar*>();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->selectedDate(), QDate(2025, 3, 20));
    QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->nextRect().center().toPoint());
    EXPECT_EQ(calendar->shownMonth(), QDate(2025, 4, 1));
    EXPECT_FALSE(calendar->isAvailable(QDate(2025, 4, 11)));
    QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->dayRect(QDate(2025, 4, 11)).center().toPoint());
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(token.date(), QDate(2025, 3, 20));

    QSignalSpy activated(calendar, &EntryCalendar::activated);
    calendar->setFocus();
    QTest::keyClick(calendar, Qt::Key_PageUp);
    EXPECT_EQ(calendar->shownMonth(), QDate(2025, 3, 1));
    QTest::keyClick(calendar, Qt::Key_Right);
    QTest::keyClick(calendar, Qt::Key_Down);
    EXPECT_EQ(calendar->focusedDate(), QDate(2025, 3, 28));
    QTest::keyClick(calendar, Qt::Key_Return);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(token.date(), QDate(2025, 3, 28));
    EXPECT_FALSE(token.isOpen());

    // Right to left, Sunday stands at the right edge.
    EntryCalendar mirrored(QDate(2025, 3, 12));
    mirrored.setLayoutDirection(Qt::RightToLeft);
    mirrored.resize(mirrored.sizeHint());
    EXPECT_GT(mirrored.dayRect(QDate(2025, 3, 2)).left(), mirrored.dayRect(QDate(2025, 3, 3)).left());
    token.click();
    EXPECT_TRUE(token.isOpen());
    token.click();
    EXPECT_FALSE(token.isOpen());
}

// The ring of the keyboard's day shows only while the keyboard steers: a click on a month's step
// leaves the next month's days drawn as an untouched calendar draws them (the same day of that month
// ringed would read as today), while an arrow key rings the day it moved to.
TEST_F(Kit, TheCalendarRingsTheKeyboardsDayOnlyWhileTheKeyboardSteers)
{
    const auto dayPicture = [](EntryCalendar& calendar, const QDate& day) {
        return calendar.grab(calendar.dayRect(day).toAlignedRect()).toImage();
    };
    EntryCalendar untouched(QDate(2025, 3, 12));
    untouched.showNextMonth();
    untouched.resize(untouched.sizeHint());
    untouched.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&untouched));

    EntryCalendar calendar(QDate(2025, 3, 12));
    calendar.resize(calendar.sizeHint());
    calendar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&calendar));
    calendar.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&calendar));
    QTest::mouseClick(&calendar, Qt::LeftButton, {}, calendar.nextRect().center().toPoint());
    ASSERT_EQ(calendar.shownMonth(), QDate(2025, 4, 1));
    ASSERT_TRUE(calendar.hasFocus());
    EXPECT_FALSE(calendar.showsKeyboardRing());
    // The chosen day sits in March; April's days draw as in a calendar nobody touched.
    for (const QDate day : {QDate(2025, 4, 12), QDate(2025, 4, 1)})
        EXPECT_EQ(dayPicture(calendar, day), dayPicture(untouched, day)) << day.toString(Qt::ISODate).toStdString();

    QTest::keyClick(&calendar, Qt::Key_Right);
    EXPECT_EQ(calendar.focusedDate(), QDate(2025, 4, 13));
    EXPECT_TRUE(calendar.showsKeyboardRing());
    EXPECT_NE(dayPicture(calendar, QDate(2025, 4, 13)), dayPicture(untouched, QDate(2025, 4, 13)));

    // A click hands the days back to the pointer.
    QTest::mouseClick(&calendar, Qt::LeftButton, {}, calendar.previousRect().center().toPoint());
    EXPECT_FALSE(calendar.showsKeyboardRing());
}

// A long text pasted into an amount field never widens its sheet: the sheet keeps its width, every
// row stays as wide as the sheet shows it, and the line under the field that says why the amount
// is refused stays in sight. Both of the kit's amount fields, the hero figure and a money row.
TEST_F(Kit, APastedTextNeverWidensTheSheet)
{
    EntrySheet sheet(nullptr, 520, 700);
    auto* hero = new EntryHeroAmount;
    hero->setPrefix(QStringLiteral("Rp"));
    auto* refusal = new QLabel(QStringLiteral("Enter an amount"));
    auto* money = new EntryMoneyRow(QStringLiteral("Credit limit"), QStringLiteral("0"), QStringLiteral("Rp"));
    sheet.addContent(hero);
    sheet.addContent(refusal);
    sheet.addContent(money);
    sheet.present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    const int width = sheet.width();
    QWidget* content = sheet.body()->scrollArea()->widget();
    QWidget* viewport = sheet.body()->scrollArea()->viewport();
    QApplication::clipboard()->setText(QString(2'000, QLatin1Char('9')));
    for (QLineEdit* field : {hero->field(), money->field()}) {
        SCOPED_TRACE(field->objectName().toStdString());
        field->setFocus();
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        ASSERT_GT(field->text().size(), 2'000);  // pasted, and grouped
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        EXPECT_EQ(sheet.width(), width);
        EXPECT_LE(content->width(), viewport->width());
        for (QWidget* row : {static_cast<QWidget*>(hero), static_cast<QWidget*>(refusal), static_cast<QWidget*>(money)})
            EXPECT_LE(row->mapTo(&sheet, QPoint(row->width(), 0)).x(), sheet.width()) << row->metaObject()->className();
        EXPECT_TRUE(refusal->isVisible());
        EXPECT_LE(field->mapTo(&sheet, QPoint(field->width(), 0)).x(), sheet.width());
    }
}

// A sheet opened from another window (the tray's panel) takes the keyboard at once, although its
// parent was brought to the front a moment before and the desktop handed that activation over only
// after the sheet showed: what the user types goes into the amount, without a click first.
TEST_F(Kit, ASheetOpenedFromAnotherWindowTakesTheKeysAtOnce)
{
    QWidget main;
    main.resize(900, 700);
    QWidget panel(nullptr, Qt::Tool);  // the panel the request came from
    panel.resize(300, 200);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    panel.hide();
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    EntrySheet sheet(&main, 420, 700);
    auto* amount = new EntryHeroAmount;
    sheet.addContent(amount);
    sheet.setFirstFocus(amount->field());
    sheet.present();
    main.activateWindow();  // the parent's activation, handed over late
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isActiveWindow() && QApplication::focusWidget() == amount->field(); }));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("25000"));
    EXPECT_EQ(amount->text(), QStringLiteral("25,000"));
}

// The calendar in a sheet, driven through the sheet's window as the desktop delivers the pointer
// and the keys: a pick hands the keyboard back to the field being typed in, a click outside the open
// calendar closes it and still does what it was aimed at (one click on Save saves), and a click on
// the token that opened it only closes it.
TEST_F(Kit, TheCalendarGivesWayToTheFormOnAPickAndOnAClickOutside)
{
    EntrySheet sheet(nullptr, 420, 700);
    auto* amount = new QLineEdit;
    auto* tokens = new EntryTokens;
    auto* token = new EntryDateToken(QDate(2025, 3, 12));
    tokens->addWidget(token);
    sheet.addContent(amount);
    sheet.addContent(tokens);
    auto* room = new QWidget;  // room under the token for the calendar, inside the sheet
    room->setFixedHeight(320);
    sheet.addContent(room);
    sheet.setCanSave(true);
    QSignalSpy saved(&sheet, &EntrySheet::saveRequested);
    sheet.setFirstFocus(amount);
    sheet.present();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == amount; }));
    QWindow* window = sheet.windowHandle();
    const auto at = [&](QWidget* w) { return w->mapTo(&sheet, w->rect().center()); };
    const auto type = [&](const QString& keys) {
        for (const QChar key : keys) QTest::keyClick(window, key.toLatin1());
    };

    type(QStringLiteral("12"));
    QTest::mouseClick(window, Qt::LeftButton, {}, at(token));
    ASSERT_TRUE(token->isOpen());
    auto* calendar = token->popup()->findChild<EntryCalendar*>();
    ASSERT_NE(calendar, nullptr);
    QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->dayRect(QDate(2025, 3, 20)).center().toPoint());
    EXPECT_EQ(token->date(), QDate(2025, 3, 20));
    EXPECT_FALSE(token->isOpen());
    EXPECT_EQ(QApplication::focusWidget(), amount);
    type(QStringLiteral("34"));
    EXPECT_EQ(amount->text(), QStringLiteral("1234"));

    // Open again; the next click, on Save, closes the calendar and saves.
    QTest::mouseClick(window, Qt::LeftButton, {}, at(token));
    ASSERT_TRUE(token->isOpen());
    QTest::mouseClick(window, Qt::LeftButton, {}, at(sheet.saveButton()));
    QCoreApplication::processEvents();
    EXPECT_FALSE(token->isOpen());
    EXPECT_EQ(saved.count(), 1);

    // A click on the token itself while the calendar shows closes it, and nothing opens it again.
    QTest::mouseClick(window, Qt::LeftButton, {}, at(token));
    ASSERT_TRUE(token->isOpen());
    QTest::mouseClick(window, Qt::LeftButton, {}, at(token));
    QCoreApplication::processEvents();
    EXPECT_FALSE(token->isOpen());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    // Escape closes it too, and leaves the sheet open with the keyboard in the field.
    QTest::mouseClick(window, Qt::LeftButton, {}, at(token));
    ASSERT_TRUE(token->isOpen());
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(token->isOpen());
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(saved.count(), 1);
    type(QStringLiteral("5"));
    EXPECT_EQ(amount->text(), QStringLiteral("12345"));
}

TEST_F(Kit, PickerRowWritesTheChosenValueAndShowsItsTitle)
{
    EntryPickerRow row(QStringLiteral("Repeat"), {{1, QStringLiteral("Monthly")}, {2, QStringLiteral("Weekly")}}, 2);
    EXPECT_EQ(row.menuLabel()->title(), QStringLiteral("Weekly"));
    QSignalSpy written(&row, &EntryPickerRow::selectionWritten);
    row.menu()->actions().at(1)->trigger();  // the option already chosen is written again
    row.menu()->actions().at(0)->trigger();
    ASSERT_EQ(written.count(), 2);
    EXPECT_EQ(written.at(1).at(0).toInt(), 1);
    EXPECT_EQ(row.menuLabel()->title(), QStringLiteral("Monthly"));
    EXPECT_FALSE(row.menu()->actions().at(0)->icon().isNull());
    row.setSelection(9);
    EXPECT_TRUE(row.menuLabel()->title().isEmpty());
    for (QAction* a : row.menu()->actions()) EXPECT_TRUE(a->icon().isNull());
}

TEST_F(Kit, ChoiceGridRowsCellsAndPicks)
{
    EntryChoiceGrid grid(EntryChoiceGrid::dayItems(), 7, 14);
    grid.resize(380, grid.heightForWidth(380));
    EXPECT_EQ(grid.rowCount(), 5);
    EXPECT_EQ(grid.cellRect(30).top(), grid.cellRect(28).top());
    EXPECT_DOUBLE_EQ(grid.cellRect(0).width(), grid.cellRect(30).width());
    EXPECT_DOUBLE_EQ(grid.cellRect(0).height(), 34);
    QSignalSpy picked(&grid, &EntryChoiceGrid::picked);
    QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.cellRect(13).center().toPoint());
    QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.cellRect(13).center().toPoint());
    ASSERT_EQ(picked.count(), 2);
    EXPECT_EQ(picked.at(0).at(0).toInt(), 14);
    EXPECT_EQ(grid.selection(), 14);  // the form decides; the grid does not change it
    EXPECT_EQ(EntryChoiceGrid::weekdayItems().size(), 7);
    EXPECT_EQ(EntryChoiceGrid::monthItems().first().title, QStringLiteral("Jan"));
}

TEST_F(Kit, ChoiceGridKeyboardStartsAtTheChosenItemAndReturnSaves)
{
    QWidget window;
    window.show();
    EntrySheet sheet(&window);
    auto* name = new EntryNameField(QStringLiteral("Name"));
    auto* grid = new EntryChoiceGrid(EntryChoiceGrid::dayItems(), 7, 5);
    sheet.addContent(name);
    sheet.addContent(grid);
    sheet.setCanSave(true);
    sheet.present();
    sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    QSignalSpy picked(grid, &EntryChoiceGrid::picked);
    QSignalSpy saved(&sheet, &EntrySheet::saveRequested);

    name->field()->setFocus();
    QTest::keyClick(name->field(), Qt::Key_Tab);
    ASSERT_TRUE(grid->hasFocus());
    QTest::keyClick(grid, Qt::Key_Space);
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Space);
    ASSERT_EQ(picked.count(), 2);
    EXPECT_EQ(picked.at(0).at(0).toInt(), 5);
    EXPECT_EQ(picked.at(1).at(0).toInt(), 6);

    QTest::keyClick(grid, Qt::Key_Return);
    QTest::keyClick(grid, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(saved.count(), 2);
    EXPECT_EQ(picked.count(), 2);
}

TEST_F(Kit, ChipsMeasureAndReport)
{
    EntrySelectChip compact(QStringLiteral("Food"), DesignTokens::info(), true, true);
    EXPECT_EQ(compact.sizeHint().height(), 32);
    EntrySelectChip plain(QStringLiteral("Food"), DesignTokens::info());
    EXPECT_EQ(plain.sizeHint().height(), 38);
    EXPECT_LT(compact.sizeHint().width(), plain.sizeHint().width());
    EntryExtraChip extra(QStringLiteral("Notes"), QStringLiteral("plus"));
    QSignalSpy clicked(&extra, &QAbstractButton::clicked);
    extra.resize(extra.sizeHint());
    QTest::mouseClick(&extra, Qt::LeftButton, {}, extra.rect().center());
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(extra.height(), 34);
}

// ---- Controls

TEST_F(Kit, CapsuleIconButtonDisabledIgnoresClicksAndJoinsItsContainer)
{
    QWidget container;
    auto* button = new CapsuleIconButton(QStringLiteral("plus"), QStringLiteral("Add"), &container);
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    button->setEnabled(false);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(15, 15));
    EXPECT_EQ(clicked.count(), 0);
    button->setEnabled(true);
    container.setEnabled(false);
    EXPECT_FALSE(button->isEnabled());
    container.setEnabled(true);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(15, 15));
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(button->toolTip(), QStringLiteral("Add"));
}

TEST_F(Kit, SegmentedWritesEveryClickAndHandlesEmptyAndUnknownSelections)
{
    GlassSegmented empty({});
    EXPECT_EQ(empty.sizeHint(), QSize(6, 34));
    GlassSegmented control({QStringLiteral("Month"), QStringLiteral("Year")});
    control.resize(control.sizeHint());
    control.setSelection(5);
    EXPECT_EQ(control.selection(), -1);
    QSignalSpy activated(&control, &GlassSegmented::activated);
    QTest::mouseClick(&control, Qt::LeftButton, {}, control.segmentRect(1).center().toPoint());
    QTest::mouseClick(&control, Qt::LeftButton, {}, control.segmentRect(1).center().toPoint());
    EXPECT_EQ(activated.count(), 2);
    EXPECT_EQ(control.selection(), 1);
}

TEST_F(Kit, CapsuleButtonSizes)
{
    PNCapsuleButton small(QStringLiteral("Pay"), {PNCapsuleButtonStyle::Kind::accent, true, false});
    PNCapsuleButton regular(QStringLiteral("Pay"), {PNCapsuleButtonStyle::Kind::accent, false, false});
    EXPECT_EQ(small.sizeHint().height(), 30);
    EXPECT_EQ(regular.sizeHint().height(), 38);
    EXPECT_EQ(regular.sizeHint().width() - small.sizeHint().width() >= 2 * (18 - 13), true);
    const PaintContext light{Scheme::light, AccentChoice::graphite}, dark{Scheme::dark, AccentChoice::graphite};
    const PNCapsuleButtonStyle accent{PNCapsuleButtonStyle::Kind::accent};
    EXPECT_EQ(accent.foreground(dark), QColor(0x0B, 0x0B, 0x0B));
    EXPECT_EQ(accent.foreground(light), QColor(Qt::white));
    EXPECT_EQ(accent.foreground({Scheme::dark, AccentChoice::teal}), QColor(Qt::white));
}

TEST_F(Kit, PeriodNavigatorStepsAndDisablesForward)
{
    PeriodNavigator nav(QStringLiteral("March 2025"), false);
    QSignalSpy previous(&nav, &PeriodNavigator::previousRequested);
    QSignalSpy next(&nav, &PeriodNavigator::nextRequested);
    nav.nextButton()->click();
    nav.previousButton()->click();
    EXPECT_EQ(next.count(), 0);
    EXPECT_EQ(previous.count(), 1);
    EXPECT_FALSE(nav.nextButton()->isEnabled());
    nav.setCanGoForward(true);
    nav.nextButton()->click();
    EXPECT_EQ(next.count(), 1);
    EXPECT_EQ(nav.height(), 34);
    const int shortWidth = nav.sizeHint().width();
    nav.setTitle(QStringLiteral("A very long period name that is never cut"));
    EXPECT_GT(nav.sizeHint().width(), shortWidth);
    auto* menu = new QWidget;
    nav.setMenu(menu);
    EXPECT_FALSE(nav.findChild<QWidget*>(QStringLiteral("periodTitle"))->isVisibleTo(&nav));
}

TEST_F(Kit, NumbersRollUnlessMotionIsReducedOrMasked)
{
    auto& display = pennrook::locale::AmountDisplayStore::shared();
    NumericValueAnimation roll;
    roll.setText(QStringLiteral("1000"));
    EXPECT_TRUE(roll.setText(QStringLiteral("1250")));
    EXPECT_FALSE(roll.setText(QStringLiteral("••••")));  // a masked text changes at once
    EXPECT_TRUE(roll.setText(QStringLiteral("1250")));   // and rolls back into digits
    display.setReduceMotion(true);
    EXPECT_FALSE(roll.setText(QStringLiteral("1300")));
    display.setReduceMotion(false);
}

TEST_F(Kit, TilesPillsBarsAndHeadings)
{
    TileList list(16);
    for (int i = 0; i < 3; ++i) list.addRow(new QWidget);
    EXPECT_EQ(list.findChildren<PNDivider*>().size(), 2);
    TileList one;
    one.addRow(new QWidget);
    EXPECT_TRUE(one.findChildren<PNDivider*>().isEmpty());

    EXPECT_EQ(LineBar::filledWidth(0, 200, 6), 6);
    EXPECT_EQ(LineBar::filledWidth(-1, 200, 6), 6);
    EXPECT_EQ(LineBar::filledWidth(std::nan(""), 200, 6), 6);
    EXPECT_EQ(LineBar::filledWidth(1.5, 200, 6), 200);
    EXPECT_EQ(LineBar::filledWidth(0.5, 200, 6), 100);

    StatusPill pill(QStringLiteral("A rather long status"), DesignTokens::warning());
    EXPECT_EQ(pill.minimumSizeHint(), pill.sizeHint());

    SectionHeading heading(QStringLiteral("Spending"), box(120, 26, nullptr));
    const int together = heading.sizeHint().width();
    heading.resize(together, heading.heightForWidth(together));
    EXPECT_FALSE(heading.isStacked());
    heading.resize(together - 1, heading.heightForWidth(together - 1));
    EXPECT_TRUE(heading.isStacked());
    EXPECT_GT(heading.heightForWidth(together - 1), heading.heightForWidth(together));
}

// A heading's trailing controls keep their whole width when what they show grows after the heading
// was laid out (a period chip that learns its month only once the history is read).
TEST_F(Kit, HeadingMakesRoomForTrailingControlsThatGrow)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* trailing = new QWidget;
    auto* row = new QHBoxLayout(trailing);
    row->setContentsMargins(0, 0, 0, 0);
    auto* capsule = new GlassCapsule(trailing);
    QMenu menu;
    auto* period = new ChipMenu(QString(), &menu, capsule);
    capsule->addWidget(period);
    row->addWidget(capsule);
    row->addWidget(new ChipMenu(QStringLiteral("View options"), &menu, trailing));
    auto* heading = new SectionHeading(QStringLiteral("History"), trailing);
    column->addWidget(heading);
    column->addStretch(1);
    window.resize(640, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    period->setTitle(QStringLiteral("December 2026"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return period->width() >= period->sizeHint().width(); }, 2000))
        << period->width() << " of " << period->sizeHint().width();
    EXPECT_LE(trailing->geometry().right(), heading->width() - 1);
}

TEST_F(Kit, HistoryGroupTitles)
{
    const QDateTime in2025(QDate(2025, 6, 1), QTime(12, 0));
    const QDateTime in2024(QDate(2024, 6, 1), QTime(12, 0));
    const QString full = historyGroupTitle(QStringLiteral("2024-03-05"), in2025);
    EXPECT_TRUE(full.endsWith(QStringLiteral(" 2024"))) << qPrintable(full);
    EXPECT_TRUE(full.contains(QStringLiteral(", 5 Mar"))) << qPrintable(full);
    EXPECT_EQ(historyGroupTitle(QStringLiteral("2024-03-05"), in2024), full.chopped(5));
    EXPECT_EQ(historyGroupTitle(QStringLiteral("2024-3-5"), in2024), historyGroupTitle(QStringLiteral("2024--03-05"), in2024));
    for (const char* unchanged : {"2024-03-xx", "2024-03-05-01", ""})
        EXPECT_EQ(historyGroupTitle(QString::fromLatin1(unchanged), in2024), QString::fromLatin1(unchanged));
    EXPECT_EQ(historyGroupTitle(QStringLiteral("2024-02-31"), in2024), QStringLiteral("31 Feb"));
}

TEST_F(Kit, RightToLeftRowsAlignTheirTextsByTheRowNotByTheText)
{
    // Latin texts in a right-to-left window: a value keeps to the row's trailing edge (the left),
    // away from the caption, and a title to its leading edge (the right).
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    auto* layout = new QVBoxLayout(&window);
    auto* row = new EntryTextRow(QStringLiteral("Merchant"), QStringLiteral("Optional"));
    row->setText(QStringLiteral("Blue Bottle"));
    auto* title = new EntrySectionTitle(QStringLiteral("Details"));
    layout->addWidget(row);
    layout->addWidget(title);
    window.resize(420, 140);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_GT(row->captionRect().left(), row->width() / 2);
    QLineEdit* field = row->field();
    field->setCursorPosition(field->text().size());  // the end of the text, on its right
    EXPECT_LT(field->mapTo(row, field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center()).x(), row->width() / 2);
    row->setLayoutDirection(Qt::LeftToRight);
    row->layout()->activate();
    field->repaint();  // a line edit places its text when it paints
    EXPECT_GT(field->mapTo(row, field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center()).x(), row->width() / 2);

    QImage image(title->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    title->render(&image, {}, {}, QWidget::DrawChildren);
    int inkLeft = image.width();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 128) inkLeft = std::min(inkLeft, x);
    EXPECT_GT(inkLeft, image.width() / 2);
}

// Text a widget paints itself keeps to the widget's leading edge when the widget is drawn into a
// picture (the gallery, a page's transition picture) as it does on screen: rendering hands the
// painter no direction of its own.
TEST_F(Kit, HandPaintedTextFollowsTheWidgetsDirectionWhenRenderedIntoAPicture)
{
    class Painted : public QWidget {
    public:
        void paintEvent(QPaintEvent*) override
        {
            QPainter painter(this);
            painter.setPen(Qt::black);
            paint::drawTextAsWritten(painter, QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("مرحبا"));
        }
    };
    for (const Qt::LayoutDirection direction : {Qt::RightToLeft, Qt::LeftToRight}) {
        Painted widget;
        widget.setLayoutDirection(direction);
        widget.resize(300, 40);
        QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        widget.render(&image, {}, {}, QWidget::DrawChildren);
        int inkLeft = image.width(), inkRight = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 128) {
                    inkLeft = std::min(inkLeft, x);
                    inkRight = std::max(inkRight, x);
                }
        ASSERT_GE(inkRight, 0);
        if (direction == Qt::RightToLeft) EXPECT_GT(inkLeft, image.width() / 2);
        else EXPECT_LT(inkRight, image.width() / 2);
    }
}

// ---- Layout adapters

TEST_F(Kit, FlowLayoutWrapsAndMirrorsForRightToLeft)
{
    QWidget host;
    auto* flow = new EntryFlowLayout({.spacing = 8, .lineSpacing = 8, .centersRows = false}, &host);
    QWidget* a = box(100, 30, &host);
    QWidget* b = box(100, 30, &host);
    flow->addWidget(a);
    flow->addWidget(b);
    EXPECT_EQ(flow->heightForWidth(250), 30);
    EXPECT_EQ(flow->heightForWidth(150), 68);
    flow->setGeometry(QRect(0, 0, 250, 30));
    EXPECT_EQ(a->geometry(), QRect(0, 0, 100, 30));
    EXPECT_EQ(b->geometry(), QRect(108, 0, 100, 30));
    host.setLayoutDirection(Qt::RightToLeft);
    flow->setGeometry(QRect(0, 0, 250, 30));
    EXPECT_EQ(a->geometry(), QRect(150, 0, 100, 30));
    EXPECT_EQ(b->geometry(), QRect(42, 0, 100, 30));
}

// A layout as a scroll area's content: the content takes the height the layout needs at the width
// it is given, side by side or stacked, and no more; a narrow width may not force its height on a
// wide one.
TEST_F(Kit, ScrollContentTakesTheLayoutsHeightForItsWidth)
{
    const auto columns = [](QWidget* canvas) {
        auto* layout = new Columns({.side = geometry::ColumnsParams::Side::leading, .sideMin = 200, .sideMax = 200,
                                    .sideShare = 0.3, .minMain = 300, .spacing = 20, .stackSpacing = 10},
                                   canvas);
        layout->addWidget(box(200, 400, canvas));
        layout->addWidget(box(300, 100, canvas));
        return static_cast<QLayout*>(layout);
    };
    const auto flow = [](QWidget* canvas) {
        auto* layout = new EntryFlowLayout({.spacing = 8, .lineSpacing = 8, .centersRows = false}, canvas);
        for (int i = 0; i < 6; ++i) layout->addWidget(box(100, 30, canvas));
        return static_cast<QLayout*>(layout);
    };
    const struct {
        const char* name;
        std::function<QLayout*(QWidget*)> make;
        int viewportWidth;
        int height;
    } cases[] = {
        {"columns side by side: the taller column", columns, 800, 10 + 400 + 10},
        {"columns stacked", columns, 400, 10 + 400 + 10 + 100 + 10},
        {"flow on one line", flow, 800, 10 + 30 + 10},
        {"flow on three lines", flow, 260, 10 + 30 + 8 + 30 + 8 + 30 + 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QScrollArea scroll;
        scroll.setFrameShape(QFrame::NoFrame);
        scroll.setWidgetResizable(true);
        scroll.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        auto* canvas = new QWidget;
        QLayout* layout = c.make(canvas);
        layout->setContentsMargins(10, 10, 10, 10);
        scroll.setWidget(canvas);
        scroll.resize(c.viewportWidth + scroll.verticalScrollBar()->sizeHint().width(), 40);
        scroll.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&scroll));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_EQ(canvas->width(), c.viewportWidth);
        EXPECT_EQ(canvas->height(), c.height);
        EXPECT_EQ(scroll.verticalScrollBar()->maximum(), c.height - scroll.viewport()->height());
    }
}

TEST_F(Kit, EvenGridAdapterSharesTheWidth)
{
    QWidget host;
    auto* grid = new EvenGrid({.minItemWidth = 100, .spacing = 10, .maxColumns = 4}, &host);
    QList<QWidget*> items;
    for (int i = 0; i < 5; ++i) {
        auto* w = new QWidget(&host);
        w->setMinimumHeight(40);
        w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        grid->addWidget(w);
        items.append(w);
    }
    grid->setGeometry(QRect(0, 0, 450, 90));
    EXPECT_EQ(items[0]->geometry(), QRect(0, 0, 143, 40));
    EXPECT_EQ(items[3]->geometry().topLeft(), QPoint(0, 50));
    items[4]->hide();  // hidden children take no place
    grid->invalidate();
    EXPECT_EQ(grid->heightForWidth(450), 40);
}

// Layouts inside layouts ask each other for their sizes many times in one pass: a kit layout answers
// from what it measured until it is invalidated (a child changed, or a layout pass begins), and a
// child widget that changes is measured again.
TEST_F(Kit, KitLayoutsMeasureTheirItemsOnceUntilOneChanges)
{
    QWidget host;
    auto* outer = new EntryFlowLayout({.spacing = 8, .lineSpacing = 8, .centersRows = false}, &host);
    auto* inner = new EvenGrid({.minItemWidth = 100, .spacing = 10, .maxColumns = 4});
    auto* counted = new CountedItem(QSize(120, 40));
    inner->addItem(counted);
    outer->addItem(inner);
    const QSize hint = outer->sizeHint();
    const QSize minimum = outer->minimumSize();
    const int measured = counted->measured;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(outer->sizeHint(), hint);
        EXPECT_EQ(outer->minimumSize(), minimum);
    }
    EXPECT_EQ(counted->measured, measured);
    // A layout pass invalidates every layout it lays out before asking again.
    inner->invalidate();
    outer->invalidate();
    EXPECT_EQ(outer->sizeHint(), hint);
    EXPECT_GT(counted->measured, measured);

    auto* label = new QLabel(QStringLiteral("Short"), &host);
    outer->addWidget(label);
    host.show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const int before = outer->sizeHint().width();
    label->setText(QStringLiteral("A much longer text than the one before it"));
    EXPECT_GT(outer->sizeHint().width(), before);
}

TEST_F(Kit, EntryGroupDividersAndHints)
{
    EntryGroup group;
    QList<QWidget*> rows;
    for (int i = 0; i < 3; ++i) {
        rows.append(new QWidget);
        group.addRow(rows.last());
    }
    EXPECT_EQ(group.findChildren<EntryDivider*>().size(), 2);
    // A hidden row takes its divider along: one divider between shown rows, none at either end.
    const auto shownDividers = [&] {
        int n = 0;
        for (auto* d : group.findChildren<EntryDivider*>())
            if (!d->isHidden()) ++n;
        return n;
    };
    const struct {
        bool first, middle, last;
        int dividers;
    } visibility[] = {
        {true, true, true, 2}, {true, true, false, 1}, {true, false, true, 1},
        {false, true, true, 1}, {false, false, true, 0}, {true, false, false, 0},
    };
    for (const auto& v : visibility) {
        rows[0]->setVisible(v.first);
        rows[1]->setVisible(v.middle);
        rows[2]->setVisible(v.last);
        EXPECT_EQ(shownDividers(), v.dividers) << v.first << v.middle << v.last;
    }
    EntryHint trailing(QStringLiteral("Short"), Qt::AlignTrailing);
    trailing.resize(400, 20);
    EXPECT_EQ(trailing.textBlock().left(), 6);
    EntryHint centred(QStringLiteral("Short"), Qt::AlignHCenter);
    centred.resize(400, 20);
    EXPECT_GT(centred.textBlock().left(), 100);
    EntryDangerButton danger(QStringLiteral("Delete"));
    danger.resize(400, 36);
    QSignalSpy clicked(&danger, &QAbstractButton::clicked);
    QTest::mouseClick(&danger, Qt::LeftButton, {}, QPoint(380, 18));
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(Kit, AnIssueLineSaysASaveRefusalInPlaceOfTheAmountIssueUntilCleared)
{
    EntryIssueLine line;
    EXPECT_TRUE(line.isHidden());
    line.setIssue(QStringLiteral("No decimals"));
    line.setSaveRefusal(QStringLiteral("Deleted"));
    EXPECT_FALSE(line.isHidden());
    EXPECT_EQ(line.text(), QStringLiteral("Deleted"));
    // The form's amount issue moves on beneath the refusal and shows again once it is cleared.
    line.setIssue(std::nullopt);
    EXPECT_EQ(line.text(), QStringLiteral("Deleted"));
    line.setIssue(QStringLiteral("Too large"));
    line.setSaveRefusal(std::nullopt);
    EXPECT_EQ(line.text(), QStringLiteral("Too large"));
    line.setIssue(std::nullopt);
    EXPECT_TRUE(line.isHidden());
}

}  // namespace kitBehaviourTest
