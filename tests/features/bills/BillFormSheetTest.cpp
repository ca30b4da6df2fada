// The bill form sheet: the save through the app, the amount's issue line, the paying card, the
// rows opening and closing.

#include "features/FeaturesTestSupport.h"

#include "ui/page/BillBrandIcon.h"
#include "features/bills/BillFormSheet.h"
#include "locale/NumberText.h"
#include "ui/entry/EntryHints.h"
#include "locale/Localize.h"
#include "features/FeatureDocuments.h"
#include "ui/RowContent.h"
#include "ui/entry/EntryChips.h"
#include "ui/entry/EntryFields.h"
#include "ui/Motion.h"
#include "ui/entry/EntryReveal.h"
#include "ui/entry/EntryRows.h"
#include "ui/page/services/AreaServices.h"

#include <QtCore/QAbstractAnimation>
#include <QtTest/QTest>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

namespace billFormSheetTest {

using namespace featuretest;
using model::Bill;
using model::BillFrequency;

class BillFormSheetTest : public SheetTest {};

TEST_F(BillFormSheetTest, SaveAddsTheBillAndCloses)
{
    install(model::AppData::empty());
    auto* sheet = static_cast<features::bills::BillFormSheet*>(
        features::bills::makeBillFormSheet(nullptr, *model, store(), areaContext().services().cards(), std::nullopt));
    QPointer<QDialog> guard(sheet);
    sheet->show();
    sheet->nameField()->field()->setText(QStringLiteral(" Listrik PLN "));
    sheet->editableState().amount.text = QStringLiteral("350000");
    sheet->refresh();
    EXPECT_TRUE(sheet->saveButton()->isEnabled());
    run(sheet->save());
    ASSERT_EQ(store().state()->bills.size(), 1);
    const Bill saved = store().state()->bills[0];
    EXPECT_EQ(saved.name, "Listrik PLN");
    EXPECT_EQ(saved.amount, 350'000);
    EXPECT_EQ(saved.id.size(), 36);
    EXPECT_EQ(saved.id, saved.id.toUpper());
    EXPECT_TRUE(eventually([&] { return !guard || !guard->isVisible(); }));
}

// A bill deleted while its form was open (here or on a partner's computer) is not brought back:
// the save stores nothing, and the sheet stays open saying why.
TEST_F(BillFormSheetTest, SavingADeletedBillSaysSoAndSavesNothing)
{
    Bill stored;
    stored.id = QStringLiteral("b1");
    stored.name = QStringLiteral("Gym");
    stored.category = QStringLiteral("housing_utilities");
    stored.amount = 250'000;
    stored.dueDay = 5;
    model::AppData d = model::AppData::empty();
    d.bills = {stored};
    install(d);
    auto* sheet = static_cast<features::bills::BillFormSheet*>(
        features::bills::makeBillFormSheet(nullptr, *model, store(), areaContext().services().cards(), stored));
    QPointer<QDialog> guard(sheet);
    sheet->show();
    d.bills.clear();
    install(d);
    sheet->nameField()->field()->setText(QStringLiteral("Pool"));
    run(sheet->save());
    EXPECT_TRUE(store().state()->bills.isEmpty());
    ASSERT_TRUE(guard);
    EXPECT_TRUE(sheet->isVisible());
    const auto* issue = sheet->findChild<ui::EntryIssueLine*>(QStringLiteral("billFormAmountIssue"));
    ASSERT_NE(issue, nullptr);
    EXPECT_EQ(issue->text(), locale::localize(u"forms.recordDeleted"));
    sheet->close();
}

// Add Bill opens with the keyboard in its amount, as the new transaction sheet does.
TEST_F(BillFormSheetTest, TheSheetOpensTypingItsAmount)
{
    install(model::AppData::empty());
    std::unique_ptr<QDialog> dialog(features::bills::makeBillFormSheet(nullptr, *model, store(), areaContext().services().cards(), std::nullopt));
    auto* sheet = static_cast<features::bills::BillFormSheet*>(dialog.get());
    sheet->present();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    ASSERT_TRUE(eventually([&] { return QApplication::focusWidget() == sheet->amountField()->field(); }));
    for (const char key : {'3', '5', '0', '0', '0', '0'}) QTest::keyClick(sheet->windowHandle(), key);
    EXPECT_EQ(sheet->amountField()->text(), QStringLiteral("350,000"));
}

// Typing a brand's name brings its badge in above the amount: the sheet grows downward, so its ✓
// and ✕ and its top stay under the pointer; the name field moves down with its rows and keeps the
// keyboard. When the badge goes, everything is back where it was.
TEST_F(BillFormSheetTest, TheBrandBadgeComingInLeavesTheHeaderWhereItWas)
{
    install(model::AppData::empty());
    QWidget window;
    window.setGeometry(window.screen()->availableGeometry().adjusted(20, 20, -20, -20));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    std::unique_ptr<QDialog> dialog(features::bills::makeBillFormSheet(&window, *model, store(), areaContext().services().cards(), std::nullopt));
    auto* sheet = static_cast<features::bills::BillFormSheet*>(dialog.get());
    sheet->present();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    QTest::qWait(50);
    QLineEdit* name = sheet->nameField()->field();
    QTest::mouseClick(sheet->windowHandle(), Qt::LeftButton, {}, name->mapTo(sheet, name->rect().center()));
    ASSERT_TRUE(eventually([&] { return QApplication::focusWidget() == name; }));
    const int nameY = name->mapToGlobal(QPoint()).y();
    const int top = sheet->frameGeometry().top();
    const int opened = sheet->height();
    const QPoint save = sheet->saveButton()->mapToGlobal(QPoint());
    const QPoint cancel = sheet->cancelButton()->mapToGlobal(QPoint());
    for (const char key : {'P', 'L', 'N'}) QTest::keyClick(sheet->windowHandle(), key);
    auto* badge = sheet->findChild<QWidget*>(QStringLiteral("billFormBrand"));
    ASSERT_TRUE(badge && badge->isVisible());
    ASSERT_TRUE(eventually([&] { return !sheet->brandMotion()->isRunning(); }));
    QTest::qWait(50);
    EXPECT_GT(sheet->height(), opened);
    EXPECT_EQ(sheet->frameGeometry().top(), top);
    EXPECT_EQ(sheet->saveButton()->mapToGlobal(QPoint()), save);
    EXPECT_EQ(sheet->cancelButton()->mapToGlobal(QPoint()), cancel);
    EXPECT_GT(name->mapToGlobal(QPoint()).y(), nameY);
    EXPECT_EQ(QApplication::focusWidget(), name);
    EXPECT_EQ(name->text(), QStringLiteral("PLN"));

    for (int i = 0; i < 3; ++i) QTest::keyClick(sheet->windowHandle(), Qt::Key_Backspace);
    ASSERT_TRUE(eventually([&] { return sheet->height() == opened && !sheet->brandMotion()->isRunning(); }));
    QTest::qWait(50);
    EXPECT_EQ(sheet->frameGeometry().top(), top);
    EXPECT_EQ(sheet->saveButton()->mapToGlobal(QPoint()), save);
    EXPECT_NEAR(name->mapToGlobal(QPoint()).y(), nameY, 1);
}

// An amount the one reading of typed amounts refuses is said under it, never read in part:
// "1,5" is no 15, "1e309" no 1,309; nothing or zero holds Save back too.
TEST_F(BillFormSheetTest, AnAmountThatDoesNotReadSaysWhy)
{
    install(model::AppData::empty());
    std::unique_ptr<QDialog> dialog(features::bills::makeBillFormSheet(nullptr, *model, store(), areaContext().services().cards(), std::nullopt));
    auto* sheet = static_cast<features::bills::BillFormSheet*>(dialog.get());
    sheet->show();
    sheet->nameField()->field()->setText(QStringLiteral("Listrik PLN"));
    auto* issue = sheet->findChild<ui::EntryIssueLine*>(QStringLiteral("billFormAmountIssue"));
    ASSERT_TRUE(issue);
    const auto rupiah = locale::AmountRule::positive(0);
    const struct {
        const char* typed;
        std::optional<locale::AmountIssue> refused;
    } cases[] = {{"350,000", std::nullopt},          {"1.250.000", std::nullopt},
                 {"1,5", locale::AmountIssue::grouping}, {"1e309", locale::AmountIssue::notANumber},
                 {"-5", locale::AmountIssue::negative},  {"0", locale::AmountIssue::zero}};
    for (const auto& c : cases) {
        sheet->amountField()->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(sheet->saveButton()->isEnabled(), !c.refused) << c.typed;
        EXPECT_EQ(issue->isHidden(), !c.refused) << c.typed;
        if (c.refused) { EXPECT_EQ(issue->text(), locale::amountIssueText(*c.refused, rupiah)) << c.typed; }
    }
}

TEST_F(BillFormSheetTest, PaymentCardTokenShowsTheChosenCardsFace)
{
    model::AppData d = model::AppData::empty();
    d.creditLines = {testlite::card("gold")};
    install(d);
    std::unique_ptr<QDialog> sheet(features::bills::makeBillFormSheet(nullptr, *model, store(), areaContext().services().cards(), std::nullopt));
    // The row is made anew on a choice; the token shown is the one not retired.
    const auto token = [&]() -> ui::EntryMenuToken* {
        for (auto* t : sheet->findChildren<ui::EntryMenuToken*>(QStringLiteral("billFormCard")))
            if (!t->isHidden()) return t;
        return nullptr;
    };
    ASSERT_NE(token(), nullptr);
    EXPECT_FALSE(token()->leading());  // the card symbol stands in

    const QList<QAction*> choices = token()->menu()->actions();
    ASSERT_EQ(choices.size(), 3);  // none, a rule, the card
    choices.last()->trigger();
    ASSERT_TRUE(token()->leading());
    const QList<ui::RowPiece> pieces = token()->leading()(ui::PaintContext::current(token()));
    ASSERT_EQ(pieces.size(), 1);
    EXPECT_EQ(pieces[0].kind, ui::RowPiece::Kind::picture);
    EXPECT_DOUBLE_EQ(pieces[0].pictureSize.width(), 26);

    token()->menu()->actions().first()->trigger();
    EXPECT_FALSE(token()->leading());
}

// Moves every running animation under `root` to its end, as its timer would.
void finishBillFormAnimations(QObject* root)
{
    for (QAbstractAnimation* a : root->findChildren<QAbstractAnimation*>())
        if (a->state() == QAbstractAnimation::Running && a->totalDuration() >= 0) a->setCurrentTime(a->totalDuration());
}

// The due-date picker closes and opens with the form's ease-out on screen; the choice to show it is
// made at once.
TEST_F(BillFormSheetTest, DuePickerShrinksOutAndOpensIn)
{
    install(model::AppData::empty());
    std::unique_ptr<QDialog> sheet(features::bills::makeBillFormSheet(nullptr, *model, store(), areaContext().services().cards(), std::nullopt));
    sheet->show();
    auto* form = static_cast<features::bills::BillFormSheet*>(sheet.get());
    const auto due = [&]() -> QAbstractButton* {
        for (auto* t : sheet->findChildren<QAbstractButton*>(QStringLiteral("billFormDue")))
            if (!t->isHidden()) return t;
        return nullptr;
    };
    ASSERT_TRUE(due());
    auto* picker = sheet->findChild<QWidget*>(QStringLiteral("billFormDuePicker"));
    ASSERT_TRUE(picker);
    ASSERT_TRUE(picker->isVisible());

    due()->click();
    EXPECT_FALSE(form->state().showsDuePicker);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ui::isEntryBlockAnimating(picker));
    finishBillFormAnimations(sheet.get());
    EXPECT_FALSE(picker->isVisible());
    QCoreApplication::processEvents();  // the row made anew shows

    ASSERT_TRUE(due());
    due()->click();
    EXPECT_TRUE(form->state().showsDuePicker);
    EXPECT_TRUE(picker->isVisible());
    QCoreApplication::processEvents();
    EXPECT_TRUE(ui::isEntryBlockAnimating(picker));
    finishBillFormAnimations(sheet.get());
    EXPECT_TRUE(picker->isEnabled());
}

// A platform or notes row asked for opens in with the form's ease-out on screen.
TEST_F(BillFormSheetTest, OptionalRowsOpenInWhenAskedFor)
{
    install(model::AppData::empty());
    std::unique_ptr<QDialog> sheet(features::bills::makeBillFormSheet(nullptr, *model, store(), areaContext().services().cards(), std::nullopt));
    sheet->show();
    for (const char* chip : {"billFormAddPlatform", "billFormAddNotes"}) {
        auto* add = sheet->findChild<QAbstractButton*>(QLatin1String(chip));
        ASSERT_TRUE(add) << chip;
        add->click();
        QCoreApplication::processEvents();
        const QString rowName = QLatin1String(chip) == QLatin1String("billFormAddPlatform") ? QStringLiteral("billFormPlatform")
                                                                                           : QStringLiteral("billFormNotes");
        QWidget* row = nullptr;
        for (auto* w : sheet->findChildren<QWidget*>(rowName))
            if (!w->isHidden()) row = w;
        ASSERT_TRUE(row) << chip;
        EXPECT_TRUE(ui::isEntryBlockAnimating(row)) << chip;
    }
}

// A platform or notes row closed goes at once from the form's state and shrinks out on screen,
// leaving its chip to ask for it again; the other row stays.
TEST_F(BillFormSheetTest, OptionalRowsCloseOutWhenRemoved)
{
    install(model::AppData::empty());
    std::unique_ptr<QDialog> sheet(features::bills::makeBillFormSheet(nullptr, *model, store(), areaContext().services().cards(), std::nullopt));
    sheet->show();
    auto* form = static_cast<features::bills::BillFormSheet*>(sheet.get());
    const auto shown = [&](const QString& name) -> QWidget* {
        for (auto* w : sheet->findChildren<QWidget*>(name))
            if (w->isVisible()) return w;
        return nullptr;
    };
    struct Case {
        const char* row;
        const char* chip;
        const char* other;
    } const cases[] = {{"billFormPlatform", "billFormAddPlatform", "billFormNotes"},
                       {"billFormNotes", "billFormAddNotes", "billFormPlatform"}};
    for (const Case& c : cases) {
        for (const char* chip : {"billFormAddPlatform", "billFormAddNotes"}) {
            if (auto* add = qobject_cast<QAbstractButton*>(shown(QLatin1String(chip)))) add->click();
            QCoreApplication::processEvents();  // the chips made anew show
        }
        finishBillFormAnimations(sheet.get());
        QCoreApplication::processEvents();
        auto* row = qobject_cast<ui::EntryTextRow*>(shown(QLatin1String(c.row)));
        ASSERT_TRUE(row) << c.row;
        row->setText(QStringLiteral("typed"));

        Q_EMIT row->removeRequested();
        const bool platform = QLatin1String(c.row) == QLatin1String("billFormPlatform");
        EXPECT_FALSE(platform ? form->state().showsPlatform : form->state().showsNotes) << c.row;
        EXPECT_TRUE((platform ? form->state().platform : form->state().notes).isEmpty()) << c.row;
        QCoreApplication::processEvents();
        EXPECT_TRUE(ui::isEntryBlockAnimating(row)) << c.row;
        EXPECT_FALSE(row->isEnabled()) << c.row;
        finishBillFormAnimations(sheet.get());
        QCoreApplication::processEvents();  // the rows made anew show
        QCoreApplication::processEvents();
        EXPECT_EQ(shown(QLatin1String(c.row)), nullptr) << c.row;
        EXPECT_NE(shown(QLatin1String(c.chip)), nullptr) << c.row;
        EXPECT_NE(shown(QLatin1String(c.other)), nullptr) << c.row;
    }
}

// The brand badge comes in grown from 0.9 of its size as the name meets a brand, and shrinks out
// with its row as the name stops meeting one; a sheet opened on a bill of a brand shows it still.
TEST_F(BillFormSheetTest, BrandBadgeScalesInAndOutWithTheName)
{
    install(model::AppData::empty());
    std::unique_ptr<QDialog> sheet(features::bills::makeBillFormSheet(nullptr, *model, store(), areaContext().services().cards(), std::nullopt));
    sheet->show();
    auto* form = static_cast<features::bills::BillFormSheet*>(sheet.get());
    auto* badge = sheet->findChild<QWidget*>(QStringLiteral("billFormBrand"));
    ASSERT_TRUE(badge);
    const auto icon = [&]() -> features::BillBrandIcon* {
        for (auto* i : badge->findChildren<features::BillBrandIcon*>())
            if (!i->isHidden()) return i;
        return nullptr;
    };
    EXPECT_FALSE(badge->isVisible());

    form->nameField()->field()->setText(QStringLiteral("Tagihan PLN Rumah"));
    ASSERT_TRUE(icon());
    EXPECT_EQ(icon()->brand().id, QStringLiteral("pln"));
    EXPECT_TRUE(badge->isVisible());
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->brandMotion()->isRunning());
    EXPECT_LT(icon()->presenceScale(), 1);
    finishBillFormAnimations(sheet.get());
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(icon()->presenceScale(), 1);
    EXPECT_DOUBLE_EQ(icon()->presenceOpacity(), 1);
    EXPECT_FALSE(ui::isEntryBlockAnimating(badge));

    form->nameField()->field()->setText(QStringLiteral("Rent"));
    EXPECT_TRUE(form->brandMotion()->isRunning());
    QCoreApplication::processEvents();
    finishBillFormAnimations(sheet.get());
    QCoreApplication::processEvents();
    EXPECT_FALSE(badge->isVisible());

    // Opened on a bill of a brand: the badge is there at once, nothing moving.
    model::Bill bill;
    bill.id = QStringLiteral("b1");
    bill.name = QStringLiteral("Tagihan PLN Rumah");
    bill.amount = 100;
    std::unique_ptr<QDialog> edit(features::bills::makeBillFormSheet(nullptr, *model, store(), areaContext().services().cards(), bill));
    auto* editForm = static_cast<features::bills::BillFormSheet*>(edit.get());
    edit->show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(editForm->brandMotion()->isRunning());
    auto* editBadge = edit->findChild<QWidget*>(QStringLiteral("billFormBrand"));
    ASSERT_TRUE(editBadge);
    EXPECT_TRUE(editBadge->isVisible());
    EXPECT_FALSE(ui::isEntryBlockAnimating(editBadge));
}

}  // namespace billFormSheetTest
