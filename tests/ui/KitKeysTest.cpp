// The kit with the keyboard alone: every field of a form is a stop of the Tab order both ways,
// Return presses the focused button rather than the sheet's default, a clickable row, a list's rows
// and a chart take the keys with a ring that shows only then and do what a click does.

#include "support/TempHome.h"
#include "ui/CardList.h"
#include "ui/charts/ChartView.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/KeyboardReach.h"
#include "ui/controls/PaintedRow.h"
#include "ui/entry/EntryChips.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryRows.h"
#include "ui/entry/EntrySheet.h"
#include "locale/AppAppearance.h"
#include "locale/LanguageStore.h"

#include <QtCore/QStringListModel>
#include <QtGui/QPainter>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

namespace kitKeysTest {

using namespace pennrook::ui;

namespace {

class KitKeys : public testsupport::TempHomeTest {
protected:
    void SetUp() override
    {
        pennrook::locale::LanguageStore::shared().setLanguage(pennrook::locale::AppLanguage::en);
        flash = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(0);
    }
    void TearDown() override { QApplication::setCursorFlashTime(flash); }

    static void show(QWidget& window)
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    static void tab(bool forward = true)
    {
        QWidget* at = QApplication::focusWidget();
        ASSERT_NE(at, nullptr);
        QTest::keyClick(at, Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
    }

    int flash = 0;
};

// A clickable widget of the program's own, with no key handling of its own.
class Tappable : public QWidget {
public:
    Tappable() { setFixedSize(160, 40); }
};

QImage picture(QWidget* w) { return w->grab().toImage(); }

}  // namespace

// Every kind of row whose value is typed hands its clicks to its field, and the field stays a stop
// of the Tab order: a policy set on a row with a focus proxy is passed on to the proxy, which would
// leave the field taking clicks only and Tab jumping over it, both ways.
TEST_F(KitKeys, EveryTypedRowsFieldIsAStopBothWays)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* first = new QPushButton(QStringLiteral("first"));
    auto* text = new EntryTextRow(QStringLiteral("Bank"), QStringLiteral("Bank"));
    auto* money = new EntryMoneyRow(QStringLiteral("Limit"), QStringLiteral("0"), QStringLiteral("Rp"));
    auto* hero = new EntryHeroAmount;
    auto* own = new QWidget;
    auto* ownField = new BareLineEdit(17, FontWeight::regular, own);
    (new QVBoxLayout(own))->addWidget(ownField);
    takeClicksFor(own, ownField);
    auto* last = new QPushButton(QStringLiteral("last"));
    for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(text), static_cast<QWidget*>(money),
                       static_cast<QWidget*>(hero), own, static_cast<QWidget*>(last)})
        column->addWidget(w);
    show(window);
    const QList<QWidget*> fields = {text->field(), money->field(), hero->field(), ownField};
    first->setFocus();
    for (QWidget* field : fields) {
        tab();
        EXPECT_EQ(QApplication::focusWidget(), field) << field->accessibleName().toStdString();
    }
    tab();
    EXPECT_EQ(QApplication::focusWidget(), last);
    for (qsizetype i = fields.size() - 1; i >= 0; --i) {
        tab(false);
        EXPECT_EQ(QApplication::focusWidget(), fields[i]) << "back to " << fields[i]->accessibleName().toStdString();
    }
    // A click on the row still puts the cursor in its field.
    first->setFocus();
    QTest::mouseClick(text, Qt::LeftButton, {}, text->captionRect().center());
    EXPECT_TRUE(text->field()->hasFocus());
}

// Return and Enter press the focused button, as Space does; the sheet's Return saves only when the
// keys are in a field, and Escape closes the sheet wherever they are.
TEST_F(KitKeys, ReturnPressesTheFocusedButtonAndOtherwiseSaves)
{
    QWidget window;
    show(window);
    EntrySheet sheet(&window);
    auto* name = new EntryNameField(QStringLiteral("Name"));
    sheet.addContent(name);
    auto* chips = new EntryChips(true);
    auto* chip = new EntryExtraChip(QStringLiteral("Notes"), QStringLiteral("plus"), chips);
    chips->addWidget(chip);
    sheet.addContent(chips);
    sheet.setCanSave(true);
    QSignalSpy saved(&sheet, &EntrySheet::saveRequested);
    QSignalSpy pressed(chip, &QAbstractButton::clicked);
    sheet.present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));

    chip->setFocus();
    QTest::keyClick(chip, Qt::Key_Return);
    QTest::keyClick(chip, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(chip, Qt::Key_Space);
    EXPECT_EQ(pressed.count(), 3);
    EXPECT_EQ(saved.count(), 0);
    QTest::keyClick(chip, Qt::Key_Return, Qt::ControlModifier);  // not a plain Return: the sheet's
    EXPECT_EQ(pressed.count(), 3);

    name->field()->setFocus();
    QTest::keyClick(name->field(), Qt::Key_Return);
    EXPECT_EQ(saved.count(), 1);

    chip->setFocus();
    QTest::keyClick(chip, Qt::Key_Escape);
    EXPECT_FALSE(sheet.isVisible());
}

// A sheet opens with the keys in its first field, so that what is typed at once goes there and
// not to the ✕ before it; a sheet that names its first field starts there.
TEST_F(KitKeys, ASheetOpensWithTheKeysInItsFirstField)
{
    QWidget window;
    show(window);
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named" : "the first");
        EntrySheet sheet(&window);
        auto* chips = new EntryChips(true);
        chips->addWidget(new EntryExtraChip(QStringLiteral("Notes"), QStringLiteral("plus"), chips));
        sheet.addContent(chips);
        auto* name = new EntryNameField(QStringLiteral("Name"));
        sheet.addContent(name);
        auto* amount = new EntryMoneyRow(QStringLiteral("Amount"), QStringLiteral("0"));
        sheet.addContent(amount);
        if (named) sheet.setFirstFocus(amount->field());
        sheet.present();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
        QWidget* expected = named ? amount->field() : name->field();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == expected; }, 2000));
        sheet.reject();
    }
}

// A menu starts on its first choice however it was opened, so the same keys pick the same item:
// Return takes the first, Down moves to the second.
TEST_F(KitKeys, AMenuStartsOnItsFirstChoiceHoweverItWasOpened)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* button = new QPushButton(QStringLiteral("menu"));
    column->addWidget(button);
    show(window);
    QMenu menu;
    menu.addSection(QStringLiteral("section"));
    QAction* disabled = menu.addAction(QStringLiteral("disabled"));
    disabled->setEnabled(false);
    QAction* first = menu.addAction(QStringLiteral("first"));
    QAction* second = menu.addAction(QStringLiteral("second"));
    button->clearFocus();
    popUpMenuBelow(&menu, button);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    EXPECT_EQ(menu.activeAction(), first);
    QTest::keyClick(&menu, Qt::Key_Down);
    EXPECT_EQ(menu.activeAction(), second);
    menu.close();
    button->setFocus();
    popUpMenuBelow(&menu, button);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    EXPECT_EQ(menu.activeAction(), first);
    QSignalSpy taken(first, &QAction::triggered);
    QTest::keyClick(&menu, Qt::Key_Return);
    EXPECT_EQ(taken.count(), 1);
}

// A sheet that closes gives the keys back to the control that had them as it opened, though the
// window under it moved them meanwhile (a page redrawn behind the sheet); a control gone or hidden
// by then leaves them where they are.
TEST_F(KitKeys, ASheetThatClosesGivesTheKeysBackToWhatOpenedIt)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* home = new QPushButton(QStringLiteral("home"));
    auto* opener = new QPushButton(QStringLiteral("opener"));
    column->addWidget(home);
    column->addWidget(opener);
    show(window);
    for (const bool hidden : {false, true}) {
        opener->show();
        opener->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == opener; }, 2000));
        EntrySheet sheet(&window, 420, 600);
        auto* name = new EntryNameField(QStringLiteral("Name"));
        sheet.addContent(name);
        sheet.present();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == name->field(); }, 2000));
        home->setFocus();
        if (hidden) opener->hide();
        sheet.reject();
        window.activateWindow();  // as the desktop does once the sheet is gone
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        if (!hidden) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == opener; }, 2000));
        } else {
            QTest::qWait(50);
            EXPECT_EQ(QApplication::focusWidget(), home);
        }
    }
}

// A widget that takes clicks without being a button: a stop of the Tab order, the ring over it
// only while it has the keys (and no child for it until then), and Return, Enter and Space do what
// a click does; Return with a modifier does not.
TEST_F(KitKeys, AClickableWidgetTakesTheKeysWithTheRing)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* before = new QPushButton(QStringLiteral("before"));
    auto* row = new Tappable;
    int clicks = 0;
    KeyboardReach* reach = KeyboardReach::install(row, [&clicks] { ++clicks; }, DesignTokens::focusRing::rowRadius);
    EXPECT_EQ(KeyboardReach::of(row), reach);
    EXPECT_EQ(KeyboardReach::install(row, [&clicks] { clicks += 10; }), reach);  // one per widget, the last action
    column->addWidget(before);
    column->addWidget(row);
    show(window);
    EXPECT_TRUE(row->findChildren<QWidget*>().isEmpty());
    before->setFocus();
    const QImage without = picture(row);
    tab();
    ASSERT_TRUE(row->hasFocus());
    EXPECT_NE(picture(row), without);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) QTest::keyClick(row, key);
    EXPECT_EQ(clicks, 30);
    QTest::keyClick(row, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(clicks, 30);
    tab(false);
    EXPECT_TRUE(before->hasFocus());
    EXPECT_EQ(picture(row), without);

    // A ring round part of the widget: a day of a grid, a card's visible strip.
    reach->setRing([] { return QRectF(0, 0, 40, 40); });
    row->setFocus();
    const QImage part = picture(row);
    EXPECT_NE(part, without);
    EXPECT_EQ(part.copy(60, 0, 100, 40), without.copy(60, 0, 100, 40));
}

// The ring over a card's artwork shows on a dark face: a light band inside the accent one, in the
// light and the dark appearance, where the page's ring in the dark leaves only the accent and a
// line of the page's colour, dark on dark.
TEST_F(KitKeys, TheRingOverACardsArtworkShowsOnADarkFace)
{
    class DarkFace : public QWidget {
    public:
        DarkFace() { setFixedSize(160, 60); }

    protected:
        void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0x1c, 0x1c, 0x22)); }
    };
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        pennrook::locale::AppAppearanceStore::shared().setAppearance(dark ? pennrook::locale::AppAppearance::dark
                                                                          : pennrook::locale::AppAppearance::light);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* face = new DarkFace;
        KeyboardReach* reach = KeyboardReach::install(face, [] {}, DesignTokens::surfaceCard::radius);
        column->addWidget(face);
        show(window);
        const auto brightest = [&] {
            face->setFocus();
            const QImage shown = picture(face);
            int most = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x) most = std::max(most, qGray(shown.pixel(x, y)));
            face->clearFocus();
            return most;
        };
        // The page's ring in the dark: the accent and a line of the dark page's colour, both dark.
        if (dark) {
            EXPECT_LT(brightest(), 160) << "the page's ring";
        }
        reach->setRingOnArtwork(true);
        EXPECT_GT(brightest(), 230) << "the artwork's ring";
    }
    pennrook::locale::AppAppearanceStore::shared().setAppearance(pennrook::locale::AppAppearance::light);
}

// A list's rows by keys: the list takes the keys with its first row, the ring stands on the row
// with the keys and follows the arrows, and Return or Space on it does what a click does.
TEST_F(KitKeys, AListsRowsTakeTheKeysOneByOne)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* before = new QPushButton(QStringLiteral("before"));
    QStringListModel rows({QStringLiteral("Rent"), QStringLiteral("Power"), QStringLiteral("Phone")});
    auto* list = new QListView;
    list->setModel(&rows);
    QList<int> opened;
    setUpCardList(*list, {.activate = [&opened](const QModelIndex& index) { opened.append(index.row()); }});
    list->setFixedHeight(120);
    column->addWidget(before);
    column->addWidget(list);
    show(window);
    before->setFocus();
    tab();
    ASSERT_TRUE(list->hasFocus());
    EXPECT_EQ(list->currentIndex().row(), 0);
    auto* ring = list->viewport()->findChild<QWidget*>(QStringLiteral("focusRing"));
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->isVisible());
    EXPECT_EQ(ring->geometry(), list->visualRect(rows.index(0)));
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(ring->geometry(), list->visualRect(rows.index(1)));
    QTest::keyClick(list, Qt::Key_Return);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(opened, (QList<int>{1, 2}));
    tab(false);
    EXPECT_FALSE(ring->isVisible());
}

// A field of several lines gives Tab to the next control instead of typing it.
TEST_F(KitKeys, TabLeavesAMessageField)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* message = new MessageField;
    auto* after = new QPushButton(QStringLiteral("after"));
    column->addWidget(message);
    column->addWidget(after);
    show(window);
    message->setFocus();
    QTest::keyClicks(message, QStringLiteral("hello"));
    tab();
    EXPECT_TRUE(after->hasFocus());
    EXPECT_EQ(message->toPlainText(), QStringLiteral("hello"));
}

// A chart whose marks or places can be picked is a stop of the Tab order with a ring, and the
// arrows pick as clicks do: the first place, the next, back, the last.
TEST_F(KitKeys, TheArrowsPickAChartsPlaces)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* before = new QPushButton(QStringLiteral("before"));
    auto* chart = new charts::ChartView;
    charts::ChartSpec spec;
    charts::ChartSeries series;
    series.kind = charts::MarkKind::bar;
    for (int x = 0; x < 4; ++x) {
        charts::ChartPoint point;
        point.x = x;
        point.y = 10 + x;
        point.id = QStringLiteral("m%1").arg(x);
        series.points.append(point);
    }
    spec.series = {series};
    spec.selection = charts::SelectionKind::x;
    chart->setSpec(spec);
    column->addWidget(before);
    column->addWidget(chart);
    show(window);
    before->setFocus();
    const QImage without = picture(chart);
    tab();
    ASSERT_TRUE(chart->hasFocus());
    QList<double> picked;
    QObject::connect(chart, &charts::ChartView::selectionChanged, chart,
                     [&picked](const charts::ChartSelection& s) { picked.append(s.x.value_or(-1)); });
    const Qt::Key keys[] = {Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_End, Qt::Key_Right};
    for (const Qt::Key key : keys) QTest::keyClick(chart, key);
    EXPECT_EQ(picked, (QList<double>{0, 1, 0, 3}));  // past the last place nothing changes
    EXPECT_NE(picture(chart), without);

    spec.selection = charts::SelectionKind::none;
    auto* still = new charts::ChartView;
    still->setSpec(spec);
    EXPECT_EQ(still->focusPolicy(), Qt::NoFocus);  // nothing to pick: no stop
    delete still;
}

}  // namespace kitKeysTest
