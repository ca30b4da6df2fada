// The spending entry form saves over a stored entry only what its user changed, whatever reached
// the entry while the form was open.

#include "model/TestDocuments.h"
#include "model/spending/SpendingEntryForm.h"
#include "support/RecordPatchCases.h"
#include "locale/LanguageStore.h"

#include <gtest/gtest.h>

namespace spendingEntryFormSavesEditsTest {

using namespace pennrook::model;
using namespace testdocs;

namespace {

// Used as the day the form opens and as the clock of the save, so the two agree.
const QDate today(2025, 3, 10);

// An expense filled in every field; variant 1 differs from variant 0 in each.
SpendingEntry filledEntry(int v)
{
    // Any value other than 0 gives variant 1.
    const bool a = v == 0;
    SpendingEntry e;
    e.id = QStringLiteral("e");
    e.type = a ? SpendingType::expense : SpendingType::income;
    e.category = a ? QStringLiteral("foods_dining") : QStringLiteral("shopping");
    e.subcategory = a ? QStringLiteral("Coffee") : QStringLiteral("Shoes");
    e.amount = a ? 50'000 : 80'000;
    e.date = a ? QStringLiteral("2025-03-01") : QStringLiteral("2025-03-04");
    e.createdAt = a ? QStringLiteral("2025-03-01T01:00:00Z") : QStringLiteral("2025-03-04T02:00:00Z");
    e.description = a ? QStringLiteral("Lunch") : QStringLiteral("Theirs");
    e.adminFee = a ? 1'000 : 2'000;
    e.reimbursedAmount = a ? 10'000 : 20'000;
    e.ownerAccountId = a ? 7 : 8;
    e.foreignCurrency = a ? QStringLiteral("USD") : QStringLiteral("SGD");
    e.foreignAmount = a ? 2.75 : 6;
    e.recordedByAccountId = a ? 7 : 8;
    e.captureSource = a ? QStringLiteral("bank-message") : QStringLiteral("receipt");
    e.reimbursedPending = a;
    e.reimbursedToLineId = a ? QStringLiteral("R") : QStringLiteral("R2");
    e.reimbursedTransactionId = a ? QStringLiteral("pA") : QStringLiteral("pB");
    e.reimbursedDate = a ? QStringLiteral("2025-03-05") : QStringLiteral("2025-03-06");
    return e;
}

// The deposit of an income, which the save keeps in step with the deposit transaction it writes;
// an expense has none.
const QStringList kDeposit{"depositCreditLineId", "depositTransactionId"};

// Without an entry the document keeps its categories, which is how a deletion while the form was
// open is played out.
AppData documentHolding(const std::optional<SpendingEntry>& entry)
{
    AppData d;
    d.customCategories.expense = {QStringLiteral("foods_dining"), QStringLiteral("shopping")};
    d.customCategories.income = {QStringLiteral("salary")};
    d.customSubcategories.insert(QStringLiteral("foods_dining"), {QStringLiteral("Coffee")});
    if (entry) d.spendingEntries = {*entry};
    return d;
}

spending::SpendingFormContext context(const AppData& document)
{
    spending::SpendingFormContext c;
    c.document = document;
    // Covers both foreign currencies filledEntry uses, so neither variant lacks a rate.
    c.rates = testdocs::rates({{"USD", 15'000}, {"SGD", 11'000}});
    c.display = pennrook::currency::MoneyDisplay{QStringLiteral("IDR"), 1.0, false, false};
    // Worked out from the document and the display currency, so both have to be set before it.
    c.usesMultipleCurrencies = spending::entryUsesMultipleCurrencies(c.document, c.displayCode());
    return c;
}

// Plays the events in order: the form opens on one document, the user edits, and the save is
// applied to another document that stands for the state by then. An empty inDocument means the
// entry was deleted.
SaveOverRecord saveForm(const SpendingEntry& opened, const std::optional<SpendingEntry>& inDocument,
                        const std::function<void(spending::SpendingEntryForm&)>& edit)
{
    const auto opening = spending::SpendingEntryForm::make(opened, opened.type, std::nullopt, false,
                                                           context(documentHolding(opened)), std::nullopt, today);
    // The edit goes to a copy, because the unedited form is needed again for the opening draft.
    spending::SpendingEntryForm form = opening;
    if (edit) edit(form);
    const AppData now = documentHolding(inDocument);
    const auto c = context(now);
    spending::SpendingEntryDraft draft = form.draft(c);
    // Both drafts are built from the same context, so what differs between them comes from the
    // user's edit. An opening draft built from the older document could differ for other reasons
    // and pass for an edit.
    draft.opening = std::make_shared<const spending::SpendingEntryDraft>(opening.draft(c));
    const auto save = spending::prepareSpendingEntrySave(std::move(draft), c.rates, c.displayCode(),
                                                         calendar::Clock::atDay(today), pennrook::locale::AppLanguage::en);
    return spending::applyingSpendingSave(now, save, c.rates);
}

// Passes a refusal on with its error, so a test can tell it from a wrong result.
std::expected<SpendingEntry, SaveOverRecordError> entryIn(const SaveOverRecord& saved)
{
    if (!saved) return std::unexpected(saved.error());
    if (saved->spendingEntries.size() != 1) {
        // ADD_FAILURE records the failure and goes on; the ASSERT macros return without a value
        // and don't compile in a function that returns one.
        ADD_FAILURE() << "the document holds " << saved->spendingEntries.size() << " entries";
        return SpendingEntry{};
    }
    return saved->spendingEntries.first();
}

}  // namespace

TEST(SpendingEntryFormSavesEdits, OnlyTheUsersEditOverEveryFieldChangedMeanwhile)
{
    pennrook::locale::LanguageStore::shared().setLanguage(pennrook::locale::AppLanguage::en);
    SpendingEntry opened = filledEntry(0);
    opened.depositCreditLineId.reset();
    opened.depositTransactionId.reset();
    const auto edit = [](spending::SpendingEntryForm& f) { f.description = QStringLiteral("Edited"); };
    // The edit is given twice: as the user makes it in the form, and as the same change on the
    // plain record. The fixed fields are the id, which both variants share, and the deposit links,
    // which filledEntry leaves unset.
    testsupport::FormSaveCheck<SpendingEntry> check{
        .opened = opened,
        .other = filledEntry(1),
        .save = [&](const SpendingEntry& inDocument, bool withEdit) {
            // Without an edit the function is empty and saveForm saves the form untouched.
            return entryIn(saveForm(opened, inDocument, withEdit ? std::function(edit) : nullptr));
        },
        .edit = [](SpendingEntry& e) { e.description = QStringLiteral("Edited"); },
        .fixed = QStringList{QStringLiteral("id")} + kDeposit,
    };
    testsupport::expectSavesOnlyTheEdit(check);
}

TEST(SpendingEntryFormSavesEdits, AnEntryDeletedMeanwhileIsNotBroughtBack)
{
    // The edit makes sure there is something to save, and the save still has to report the
    // deletion instead of adding a new entry.
    const auto saved = saveForm(filledEntry(0), std::nullopt, [](spending::SpendingEntryForm& f) { f.description = QStringLiteral("Edited"); });
    ASSERT_FALSE(saved.has_value());
    EXPECT_EQ(saved.error(), SaveOverRecordError::recordDeleted);
}

}  // namespace spendingEntryFormSavesEditsTest
