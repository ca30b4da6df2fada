/*
 * Tests what saveOverRecord reports when a change is saved, when the change itself refuses, and
 * when the commit refuses first. The change goes through applyChange: HeldDocument runs it on a
 * document in memory, while Locked returns false without running it. The difference shows in the
 * refusal, which is set only if the change ran and failed.
 */
#include "interface/RecordSave.h"
#include "locale/Localize.h"
#include "model/document/AppData.h"
#include "support/Await.h"

#include <gtest/gtest.h>

namespace recordSaveTest {

using namespace pennrook;

// Applies a change to the document it holds, as the store's commit does.
class HeldDocument : public app::DocumentActions {
public:
    model::AppData document;
    int applied = 0;

    QCoro::Task<bool> applyChange(app::DocumentChange change) override
    {
        std::optional<model::AppData> next = change(document);
        // A refused change leaves the held document as it was; it is replaced only by a complete
        // new one.
        if (!next) co_return false;
        document = std::move(*next);
        ++applied;
        co_return true;
    }
};

TEST(RecordSave, ARefusedChangeSavesNothingAndSaysTheRecordWasDeleted)
{
    HeldDocument actions;
    // One credit line, so that clearing the lines in the second save is a visible change.
    actions.document.creditLines = {model::CreditLine{}};
    const model::AppData before = actions.document;
    const auto refused = testsupport::run(saveOverRecord(actions, [](const model::AppData&) -> model::SaveOverRecord {
        return std::unexpected(model::SaveOverRecordError::recordDeleted);
    }));
    EXPECT_FALSE(refused.saved);
    EXPECT_EQ(refused.refusal, model::SaveOverRecordError::recordDeleted);
    EXPECT_EQ(refused.message(), locale::localize(u"forms.recordDeleted"));
    // The reader must get the localized sentence, not the key itself.
    EXPECT_NE(refused.message(), QStringLiteral("forms.recordDeleted"));
    EXPECT_EQ(actions.document, before);

    const auto saved = testsupport::run(saveOverRecord(actions, [](const model::AppData& d) -> model::SaveOverRecord {
        model::AppData next = d;
        next.creditLines.clear();
        return next;
    }));
    EXPECT_TRUE(saved.saved);
    EXPECT_FALSE(saved.refusal);
    EXPECT_FALSE(saved.message());
    EXPECT_TRUE(actions.document.creditLines.isEmpty());
}

// A commit that refuses before the change runs (editing not allowed now) is no deletion.
TEST(RecordSave, ACommitThatRefusesForItsOwnReasonsIsNoDeletion)
{
    // The change is never called here, so its recordDeleted never comes about and the result has
    // no refusal to give.
    struct Locked : app::DocumentActions {
        QCoro::Task<bool> applyChange(app::DocumentChange) override { co_return false; }
    } actions;
    const auto result = testsupport::run(saveOverRecord(actions, [](const model::AppData&) -> model::SaveOverRecord {
        return std::unexpected(model::SaveOverRecordError::recordDeleted);
    }));
    EXPECT_FALSE(result.saved);
    EXPECT_FALSE(result.refusal);
}

}  // namespace recordSaveTest
