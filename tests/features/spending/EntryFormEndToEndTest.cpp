// The whole road of a typed expense: keystrokes in the entry form of a signed-in account, the
// model's change, the cache file on disk and the document the development server holds.

#include "app/AppModelTestSupport.h"
#include "platform/JsonReader.h"
#include "program/ModelContext.h"

#include "features/spending/SpendingEntryFormSheet.h"
#include "model/document/SyncResponse.h"
#include "store/CacheFile.h"
#include "store/CacheJournal.h"
#include "ui/entry/EntryFields.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

namespace entryFormEndToEndTest {

using namespace apptest;
using namespace pennrook;

namespace {

class EntryFormEndToEnd : public AppModelTest {
protected:
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        QCoreApplication::processEvents();
        lent.reset();
        AppModelTest::TearDown();
    }
    // The model's parts as the registry hands them to the views.
    app::AreaContext& areaContext()
    {
        if (!lent) lent = std::make_unique<program::ModelContext>(*model);
        return *lent;
    }
    std::unique_ptr<program::ModelContext> lent;
    static void type(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        QTest::keyClicks(field, text);
    }
    bool settled() { return !store().isSaving() && !store().hasPendingChanges(); }
    std::optional<model::AppData> cachedDocument()
    {
        // What the next start reads: the cache file and the edit journal beside it.
        const QString file = store().cacheFile();
        const store::CacheRestore read = store::CacheJournal::peek(file, QFileInfo(file).dir().dirName());
        if (read.kind != store::CacheRestore::Kind::cached || !read.cache) return std::nullopt;
        return read.cache->state;
    }
    // What the server holds for Ann, read by a second computer of hers.
    std::optional<model::AppData> serverDocument()
    {
        OtherAccount laptop(server.baseUrl(), QStringLiteral("ann@example.com"));
        auto reply = run(laptop.client.request<model::SyncResponse>(server::APIRequest::get(QStringLiteral("/api/sync"))));
        EXPECT_TRUE(reply.has_value()) << (reply ? "" : reply.error().message().toStdString());
        return reply ? reply->state : std::nullopt;
    }
    static const model::SpendingEntry* entryNamed(const std::optional<model::AppData>& d, const QString& description)
    {
        if (!d) return nullptr;
        for (const auto& e : d->spendingEntries)
            if (e.description == description) return &e;
        return nullptr;
    }
};

}  // namespace

TEST_F(EntryFormEndToEnd, TypedExpenseReachesTheCacheFileAndTheServer)
{
    const auto stored = [](const model::SpendingEntry* e) { return e && e->amount == 75'000; };

    // Ann has set up her spending categories (a new document has none).
    auto categories = [](const model::AppData& d) -> std::optional<model::AppData> {
        model::AppData next = d;
        next.customCategories.expense = {QStringLiteral("foods_groceries"), QStringLiteral("transportation")};
        return next;
    };
    ASSERT_TRUE(run(model->applyChange(std::move(categories))));

    features::spending::SpendingEntryFormSheet* sheet = features::spending::openEntryForm(nullptr, areaContext(), {});
    ASSERT_TRUE(sheet);
    QCoreApplication::processEvents();
    type(sheet->amountField()->field(), QStringLiteral("100000"));
    type(sheet->descriptionField()->field(), QStringLiteral("Groceries"));
    auto* feeChip = sheet->findChild<QAbstractButton*>(QStringLiteral("adminFeeChip"));
    auto* backChip = sheet->findChild<QAbstractButton*>(QStringLiteral("reimbursedChip"));
    ASSERT_TRUE(feeChip && backChip);
    feeChip->click();
    type(sheet->findChild<QLineEdit*>(QStringLiteral("adminFeeField")), QStringLiteral("5000"));
    backChip->click();
    type(sheet->findChild<QLineEdit*>(QStringLiteral("reimbursedField")), QStringLiteral("30000"));
    ASSERT_TRUE(sheet->saveButton()->isEnabled());

    QPointer<features::spending::SpendingEntryFormSheet> guard(sheet);
    QTest::keyClick(sheet, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !guard || !guard->isVisible(); }, 15000));
    ASSERT_TRUE(stored(entryNamed(store().state(), QStringLiteral("Groceries"))));

    // Written to this computer's cache, then pushed: the server's document has the same entry.
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(); }, 30000));
    EXPECT_FALSE(store().saveError());
    const auto cached = cachedDocument();
    ASSERT_TRUE(cached);
    const model::SpendingEntry* onDisk = entryNamed(cached, QStringLiteral("Groceries"));
    ASSERT_TRUE(stored(onDisk));
    const auto remote = serverDocument();
    const model::SpendingEntry* onServer = entryNamed(remote, QStringLiteral("Groceries"));
    ASSERT_TRUE(stored(onServer));
    EXPECT_EQ(*onServer, *onDisk);
    EXPECT_EQ(onServer->category, QStringLiteral("foods_groceries"));
    EXPECT_EQ(onServer->adminFee, std::optional(5'000.0));
    EXPECT_EQ(onServer->reimbursedAmount, std::optional(30'000.0));
}

}  // namespace entryFormEndToEndTest
