// The miles programmes sheet: what a save writes for the card's programmes and for the value of
// one point, and the card-gone notice.

#include "features/rewards/RewardsTestSupport.h"
#include "locale/NumberText.h"
#include "ui/entry/EntryHints.h"

#include "features/rewards/MilesProgramsSheet.h"
#include "features/rewards/RewardSheets.h"
#include "ui/page/AssetFaces.h"
#include "ui/page/services/AreaServices.h"
#include "ui/page/ShellKit.h"

#include <QtTest/QTest>

namespace milesProgramsSheetTest {

using namespace rewardstest;
using features::rewards::MilesProgramsSheet;

class MilesProgramsSheetTest : public RewardsSheetTest {
protected:
    MilesProgramsSheet* open(const model::AppData& d, const char* lineId = "points", app::AppActions* actions = nullptr)
    {
        install(d);
        QDialog* dialog =
            features::rewards::makeMilesProgramsSheet(actions ? *actions : *model, actions ? *actions : *model, store(), areaContext().services().cards(),
                QString::fromUtf8(lineId), nullptr);
        dialog->show();
        QCoreApplication::processEvents();
        return qobject_cast<MilesProgramsSheet*>(dialog);
    }
    bool saveAndWait(MilesProgramsSheet* sheet)
    {
        bool done = false;
        bool ok = false;
        QObject::connect(sheet, &MilesProgramsSheet::saved, [&](bool result) {
            done = true;
            ok = result;
        });
        sheet->save();
        EXPECT_TRUE(testsupport::eventually([&] { return done; }));
        return ok;
    }
    std::optional<double> valueOfOnePoint(const char* id) { return line(id).pointsProgram->rupiahPerPoint; }
};

TEST_F(MilesProgramsSheetTest, ASaveKeepsAStoredValueOfOnePointTheUserDidNotEdit)
{
    // A disabled points programme hides the row: its stored value is kept.
    model::AppData d = rewardsHousehold();
    d.creditLines[0].pointsProgram->rupiahPerPoint = 160;
    d.creditLines[0].pointsProgram->enabled = false;
    MilesProgramsSheet* sheet = open(d);
    EXPECT_FALSE(sheet->showsValueOfOnePoint());
    ASSERT_TRUE(saveAndWait(sheet));
    EXPECT_EQ(valueOfOnePoint("points"), 160);

    // Shown but left alone, or typed over with text that does not read: kept.
    d.creditLines[0].pointsProgram->enabled = true;
    d.creditLines[0].pointsProgram->rupiahPerPoint = 12.345;
    sheet = open(d);
    ASSERT_TRUE(sheet->showsValueOfOnePoint());
    EXPECT_EQ(sheet->valueOfOnePointRow()->text(), "12.35");
    ASSERT_TRUE(saveAndWait(sheet));
    EXPECT_EQ(valueOfOnePoint("points"), 12.345);

    // Typed over with text that does not read: said beside it and held back, the stored value stays.
    sheet = open(d);
    QLineEdit* field = sheet->valueOfOnePointRow()->field();
    field->clear();
    QTest::keyClicks(field, QStringLiteral("."));
    auto* issue = sheet->findChild<ui::EntryIssueLine*>(QStringLiteral("valueOfOnePointIssue"));
    ASSERT_TRUE(issue);
    EXPECT_FALSE(issue->isHidden());
    EXPECT_FALSE(sheet->canSave());
    sheet->save();
    EXPECT_EQ(valueOfOnePoint("points"), 12.345);
    sheet->close();

    // Typed: stored; emptied: cleared.
    sheet = open(d);
    field = sheet->valueOfOnePointRow()->field();
    field->clear();
    QTest::keyClicks(field, QStringLiteral("-20"));  // kept as typed, and refused: a value is never below zero
    EXPECT_EQ(field->text(), "-20");
    EXPECT_EQ(sheet->findChild<ui::EntryIssueLine*>(QStringLiteral("valueOfOnePointIssue"))->text(),
              locale::amountIssueText(locale::AmountIssue::negative, model::rewards::MilesProgramsEdit::pointValueRule()));
    EXPECT_FALSE(sheet->canSave());
    field->clear();
    QTest::keyClicks(field, QStringLiteral("20"));
    ASSERT_TRUE(saveAndWait(sheet));
    EXPECT_EQ(valueOfOnePoint("points"), 20);

    sheet = open(*store().state());
    field = sheet->valueOfOnePointRow()->field();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    ASSERT_TRUE(saveAndWait(sheet));
    EXPECT_EQ(valueOfOnePoint("points"), std::nullopt);
}

TEST_F(MilesProgramsSheetTest, ProgrammesAreEditedInPrivateAndSavedWithAPendingRate)
{
    MilesProgramsSheet* sheet = open(rewardsHousehold());
    EXPECT_EQ(sheet->programRows(), (QStringList{"KrisFlyer · 2 points = 1 mile", "GarudaMiles · 3 points = 1 mile"}));
    EXPECT_TRUE(sheet->showsAddChip());
    sheet->openAddSection();
    EXPECT_TRUE(sheet->showsAddSection());
    sheet->removeProgram(QStringLiteral("k"));
    sheet->chooseNewProgram(QStringLiteral("hilton_honors"));
    QTest::keyClicks(sheet->rateRow()->field(), QStringLiteral("250"));
    // Nothing reaches the document before the save, which takes the typed rate along.
    EXPECT_EQ(line("points").milesPrograms->size(), 2);
    ASSERT_TRUE(saveAndWait(sheet));
    const auto& saved = *line("points").milesPrograms;
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved[0].id, "g");
    EXPECT_EQ(saved[1].catalogId, "hilton_honors");
    EXPECT_EQ(saved[1].unitsPerMile, 250);
    EXPECT_EQ(saved[1].id.size(), 36);

    // A refused save keeps the sheet open with its edits.
    sheet = open(*store().state(), "points", &refusing());
    sheet->removeProgram(QStringLiteral("g"));
    EXPECT_FALSE(saveAndWait(sheet));
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->programRows().size(), 1);
    EXPECT_EQ(line("points").milesPrograms->size(), 2);
}

// Two sheets open on one card (or this one and another device): each save keeps the programmes the
// other added or removed.
TEST_F(MilesProgramsSheetTest, ASaveKeepsTheProgrammesAnotherSaveChangedMeanwhile)
{
    MilesProgramsSheet* first = open(rewardsHousehold());
    QDialog* second = features::rewards::makeMilesProgramsSheet(*model, *model, store(), areaContext().services().cards(),
                                                                QStringLiteral("points"), nullptr);
    auto* other = qobject_cast<MilesProgramsSheet*>(second);
    ASSERT_NE(other, nullptr);
    other->show();
    other->openAddSection();
    other->chooseNewProgram(QStringLiteral("hilton_honors"));
    QTest::keyClicks(other->rateRow()->field(), QStringLiteral("250"));
    ASSERT_TRUE(saveAndWait(other));

    first->removeProgram(QStringLiteral("k"));
    ASSERT_TRUE(saveAndWait(first));
    QStringList held;
    for (const model::CardMilesProgram& p : *line("points").milesPrograms) held.append(p.catalogId);
    EXPECT_EQ(held, (QStringList{QStringLiteral("garudamiles"), QStringLiteral("hilton_honors")}));
}

TEST_F(MilesProgramsSheetTest, ACardThatIsGoneShowsANotice)
{
    install(rewardsHousehold());
    QDialog* gone = features::rewards::makeMilesProgramsSheet(*model, *model, store(), areaContext().services().cards(),
        QStringLiteral("nope"), nullptr);
    EXPECT_EQ(qobject_cast<MilesProgramsSheet*>(gone), nullptr);
    EXPECT_NE(gone->findChild<features::EmptyState*>(QStringLiteral("milesCardGone")), nullptr);
    gone->close();

    MilesProgramsSheet* sheet = open(rewardsHousehold());
    model::AppData without = *store().state();
    without.creditLines.removeFirst();
    install(without);
    QCoreApplication::processEvents();
    EXPECT_TRUE(sheet->isCardGone());
    EXPECT_FALSE(sheet->canSave());
    sheet->close();

    // The card edited elsewhere is still the card; deleted and another made under its id, it is gone.
    model::AppData stamped = rewardsHousehold();
    stamped.creditLines[0].createdAt = QStringLiteral("2024-05-01T00:00:00Z");
    sheet = open(stamped);
    model::AppData edited = stamped;
    edited.creditLines[0].bankName = QStringLiteral("Renamed elsewhere");
    install(edited);
    QCoreApplication::processEvents();
    EXPECT_FALSE(sheet->isCardGone());
    EXPECT_TRUE(sheet->canSave());
    model::AppData madeAgain = edited;
    madeAgain.creditLines[0].createdAt = QStringLiteral("2025-03-01T09:00:00Z");
    install(madeAgain);
    QCoreApplication::processEvents();
    EXPECT_TRUE(sheet->isCardGone());
    EXPECT_FALSE(sheet->canSave());
}

}  // namespace milesProgramsSheetTest
