// The comparison sheet as a user drives it: down from categories to subcategories to the entries,
// back by its breadcrumbs, and from an entry to the transaction's detail sheet.

#include "features/FeatureDocuments.h"
#include "features/FeaturesTestSupport.h"

#include "features/spending/SpendingComparisonSheet.h"
#include "model/spending/SpendingDisplay.h"
#include "support/areas/ActiveRegistry.h"
#include "ui/page/services/TransactionServices.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QDialog>
#include <QtWidgets/QListView>

namespace spendingComparisonSheetTest {

using namespace featuretest;
using features::spending::SpendingComparisonSheet;
using model::spending::SpendingDisplayEntry;
using model::SpendingType;

namespace {

model::SpendingEntry entryOn(const char* id, double amount, const char* date, const char* category,
                             std::optional<QString> subcategory = std::nullopt)
{
    model::SpendingEntry e = testlite::entry(id, amount);
    e.date = QLatin1String(date);
    e.createdAt = QLatin1String(date) + QStringLiteral("T10:00:00Z");
    e.category = QLatin1String(category);
    e.subcategory = std::move(subcategory);
    return e;
}

// March against February: food (coffee on the card and by hand, and some without a subcategory),
// transport in March only, shopping in February only.
model::AppData months()
{
    model::Transaction coffee = testlite::charge("latte", 12'000, "2025-03-05");
    coffee.subcategory = QStringLiteral("Coffee");
    model::AppData d = testlite::withCategories(
        {testlite::card("C", model::CreditLineType::creditCard, std::nullopt, {coffee})});
    d.spendingEntries = {entryOn("beans", 8'000, "2025-03-10", "foods_groceries", QStringLiteral("Coffee")),
                         entryOn("rice", 10'000, "2025-03-12", "foods_groceries"),
                         entryOn("bus", 5'000, "2025-03-03", "transportation"),
                         entryOn("feb-food", 50'000, "2025-02-10", "foods_groceries"),
                         entryOn("shoes", 8'000, "2025-02-11", "shopping")};
    return d;
}

// The transactions area's detail sheet as the comparison asks for it: the target asked for, and a
// plain sheet shown in its place.
class DetailsAsked final : public features::TransactionServices {
public:
    QDialog* openDetail(app::AreaContext&, const model::transactions::TransactionTarget& target,
                        QWidget* parent) const override
    {
        asked.append(target);
        auto* sheet = new QDialog(parent);
        sheet->show();
        return sheet;
    }
    std::optional<QString> receiptsFolder() const override { return std::nullopt; }

    mutable QList<model::transactions::TransactionTarget> asked;
};

class ComparisonSheet : public SheetTest {
protected:
    SpendingComparisonSheet* open(const model::AppData& d)
    {
        install(d);
        QList<SpendingDisplayEntry> march;
        QList<SpendingDisplayEntry> february;
        for (const auto& row : model::spending::displayEntries(d, currency::FxRates{}))
            (row.date().startsWith(u"2025-03") ? march : february).append(row);
        auto* sheet = features::spending::openComparisonSheet(
            nullptr, areaContext(), march, february, SpendingType::expense,
            {QStringLiteral("March 2025"), QStringLiteral("vs Last Month"), QStringLiteral("February 2025")});
        QCoreApplication::processEvents();
        return sheet;
    }
    // The rows on screen, top to bottom (replaced ones stay hidden until they go).
    static QStringList rows(QWidget* sheet)
    {
        QStringList out;
        for (auto* b : sheet->findChildren<QAbstractButton*>())
            if (b->objectName().startsWith(u"comparisonRow:") && b->isVisibleTo(sheet))
                out.append(b->objectName().mid(14));
        return out;
    }
    static QAbstractButton* shown(QWidget* sheet, const QString& name)
    {
        for (auto* b : sheet->findChildren<QAbstractButton*>(name))
            if (b->isVisibleTo(sheet)) return b;
        return nullptr;
    }
};

}  // namespace

TEST_F(ComparisonSheet, DownToTheEntriesAndBackByTheBreadcrumbs)
{
    SpendingComparisonSheet* sheet = open(months());
    // Larger March sums first; a category of February only still has its row, last.
    EXPECT_EQ(rows(sheet), (QStringList{"foods_groceries", "transportation", "shopping"}));
    EXPECT_FALSE(shown(sheet, QStringLiteral("categoryCrumb")));

    shown(sheet, QStringLiteral("comparisonRow:foods_groceries"))->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet->selection().category, QStringLiteral("foods_groceries"));
    // Coffee 20,000, then the entries without a subcategory (10,000; February's 50,000 too).
    EXPECT_EQ(rows(sheet), (QStringList{"Coffee", ""}));
    ASSERT_TRUE(shown(sheet, QStringLiteral("categoryCrumb")));

    shown(sheet, QStringLiteral("comparisonRow:Coffee"))->click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(sheet->entryList());
    QListView* list = sheet->entryList();
    ASSERT_EQ(list->model()->rowCount(), 2);  // March's coffee, newest first: by hand, then the card
    EXPECT_TRUE(rows(sheet).isEmpty());

    // The card's coffee opens the transaction's detail sheet, which the transactions area lends.
    const auto details = std::make_shared<DetailsAsked>();
    const ActiveRegistry lent(features::Registry::active().replacing<features::TransactionServices>(details));
    const QModelIndex card = list->model()->index(1, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(card).center());
    ASSERT_TRUE(eventually([&] { return sheet->detailSheet() != nullptr; }));
    EXPECT_EQ(details->asked, (QList{model::transactions::TransactionTarget::card(QStringLiteral("C"), QStringLiteral("latte"))}));
    QDialog* detail = sheet->detailSheet();
    EXPECT_TRUE(detail->isVisible());
    detail->close();
    QCoreApplication::processEvents();

    shown(sheet, QStringLiteral("subcategoryCrumb"))->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet->selection().subcategory, std::nullopt);
    EXPECT_EQ(rows(sheet), (QStringList{"Coffee", ""}));
    shown(sheet, QStringLiteral("categoryCrumb"))->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet->selection(), model::spending::ComparisonSelection{});
    EXPECT_EQ(rows(sheet), (QStringList{"foods_groceries", "transportation", "shopping"}));
}

TEST_F(ComparisonSheet, NothingInEitherPeriodSaysSo)
{
    model::AppData d = testlite::withCategories();
    SpendingComparisonSheet* sheet = open(d);
    EXPECT_TRUE(rows(sheet).isEmpty());
    auto* hint = sheet->findChild<QWidget*>(QStringLiteral("noTransactions"));
    ASSERT_TRUE(hint);
    EXPECT_TRUE(hint->isVisibleTo(sheet));
}

}  // namespace spendingComparisonSheetTest
