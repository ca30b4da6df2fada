#include "model/document/RecordPatch.h"
#include "support/RecordPatchCases.h"

#include <gtest/gtest.h>

namespace recordPatchTest {

using namespace pennrook::model;
namespace support = testsupport;

CreditLine card()
{
    CreditLine l;
    l.id = QStringLiteral("L");
    l.bankName = QStringLiteral("Harbor Bank");
    l.productName = QStringLiteral("Everyday");
    l.totalLimit = 10'000'000;
    PointsProgram points;
    points.enabled = true;
    points.pointsPerAmount = 10'000;
    points.adjustment = 0;
    l.pointsProgram = points;
    return l;
}

PointsProgram points(int variant)
{
    PointsProgram p;
    p.enabled = variant == 0;
    p.pointsPerAmount = 10'000 + variant;
    p.pointsAwarded = 1 + variant;
    p.doubleCategories = QList<QString>{variant == 0 ? QStringLiteral("food") : QStringLiteral("travel")};
    p.adjustment = 100 * (variant + 1);
    p.manualExpiryDate = variant == 0 ? QStringLiteral("2027-01-31") : QStringLiteral("2027-06-30");
    p.manualExpiryAmount = 50 + variant;
    p.rupiahPerPoint = 1 + variant * 11.5;
    return p;
}

TEST(RecordPatch, NamesTheChangedRowsByTheirKeysNestedRowByRow)
{
    const CreditLine opened = card();
    struct Case {
        const char* name;
        std::function<void(CreditLine&)> edit;
        QStringList keys;
    };
    const Case cases[] = {
        {"nothing", [](CreditLine&) {}, {}},
        {"a plain field", [](CreditLine& l) { l.bankName = QStringLiteral("Bay"); }, {"bankName"}},
        {"two fields, in the table's order",
         [](CreditLine& l) {
             l.totalLimit = 1;
             l.last4 = QStringLiteral("1234");
         },
         {"last4", "totalLimit"}},
        {"a nested row", [](CreditLine& l) { l.pointsProgram->pointsPerAmount = 5000; }, {"pointsProgram.pointsPerAmount"}},
        {"a nested record removed", [](CreditLine& l) { l.pointsProgram.reset(); }, {"pointsProgram"}},
        {"a nested record added", [](CreditLine& l) { l.cashbackProgram = CashbackProgram{}; }, {"cashbackProgram"}},
        {"a list, whole",
         [](CreditLine& l) { l.milesPrograms = QList<CardMilesProgram>{{"m", "krisflyer", 2}}; },
         {"milesPrograms"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CreditLine edited = opened;
        c.edit(edited);
        const auto patch = RecordPatch<CreditLine>::between(opened, edited);
        EXPECT_EQ(patch.changedKeys(), c.keys);
        EXPECT_EQ(patch.isEmpty(), c.keys.isEmpty());
        // Laid over the record it was made from, the patch gives the edited record.
        EXPECT_EQ(patch.appliedTo(opened), edited);
    }
}

TEST(RecordPatch, KeepsWhatTheDocumentChangedMeanwhileAndSetsOnlyTheEdit)
{
    const CreditLine opened = card();
    CreditLine edited = opened;
    edited.bankName = QStringLiteral("Bay Bank");
    edited.pointsProgram->pointsPerAmount = 5000;
    const auto patch = RecordPatch<CreditLine>::between(opened, edited);

    CreditLine now = opened;  // the rewards page and a sync meanwhile
    now.pointsProgram->adjustment = 5000;
    now.pointsProgram->rupiahPerPoint = 12.5;
    now.milesPrograms = QList<CardMilesProgram>{{"m", "krisflyer", 2}};
    now.productName = QStringLiteral("Platinum");
    CreditLine expected = now;
    expected.bankName = QStringLiteral("Bay Bank");
    expected.pointsProgram->pointsPerAmount = 5000;
    EXPECT_EQ(patch.appliedTo(now), expected);

    // The document dropped the programme the edit was made in: the form's whole programme is what
    // the user sees and saves.
    now.pointsProgram.reset();
    expected.pointsProgram = edited.pointsProgram;
    EXPECT_EQ(patch.appliedTo(now), expected);

    // An empty patch leaves any record as it is.
    EXPECT_EQ(RecordPatch<CreditLine>::between(opened, opened).appliedTo(now), now);
}

TEST(RecordPatch, PatchesTheRecordOfItsIdInAListOrSaysItIsGone)
{
    CreditLine edited = card();
    edited.bankName = QStringLiteral("Bay Bank");
    const auto patch = RecordPatch<CreditLine>::between(card(), edited);
    CreditLine other = card();
    other.id = QStringLiteral("M");
    const QList<CreditLine> lines{other, card()};
    const auto out = patchedIn(lines, QStringLiteral("L"), patch);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(*out, (QList<CreditLine>{other, edited}));

    const auto gone = patchedIn(QList<CreditLine>{other}, QStringLiteral("L"), patch);
    ASSERT_FALSE(gone.has_value());
    EXPECT_EQ(gone.error(), SaveOverRecordError::recordDeleted);
}

// The cases every form's test takes from a record's table, run over the patch itself: a form whose
// one edit sets the points per amount.
TEST(RecordPatch, TheTableCasesHoldForEveryRowOfARecord)
{
    const auto edit = [](PointsProgram& p) { p.pointsPerAmount = 7500; };
    support::FormSaveCheck<PointsProgram> check{
        .opened = points(0),
        .other = points(1),
        .save = [&](const PointsProgram& inDocument, bool withEdit) -> std::expected<PointsProgram, SaveOverRecordError> {
            PointsProgram edited = points(0);
            if (withEdit) edit(edited);
            return RecordPatch<PointsProgram>::between(points(0), edited).appliedTo(inDocument);
        },
        .edit = edit,
        .fixed = {},
    };
    support::expectSavesOnlyTheEdit(check);
    EXPECT_EQ(support::leafRowsOf<CreditLine>().filter(QStringLiteral("pointsProgram.")).size(), 8);
}

}  // namespace recordPatchTest
