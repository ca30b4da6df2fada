// The categories area: the manager page with its sheets, the donut of the transactions page and
// the category filter, drawn from a made-up household's document in demonstration mode.

#include "gallery/Gallery.h"

#include "interface/CurrentChoices.h"
#include "locale/LanguageStore.h"
#include "app/AppModel.h"
#include "features/transactions/CategoryDonutChart.h"
#include "features/categories/CategoryEditSheet.h"
#include "features/categories/CategoryManagerSettings.h"
#include "features/categories/CategoryReorderSheet.h"
#include "features/categories/CategoryViewSupport.h"
#include "features/categories/SubcategorySheet.h"
#include "features/categories/TransactionsCategoryFilterSheet.h"
#include "model/categories/CategoryLabels.h"
#include "model/categories/CategoryOverrideStores.h"
#include "model/categories/CategoryStyle.h"
#include "platform/SecretStore.h"
#include "program/ModelContext.h"
#include "platform/SessionKeychain.h"
#include "server/APIClient.h"
#include "server/SessionStore.h"
#include "store/AppDataStore.h"
#include "ui/KitText.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPainter>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::gallery::categoryShots {

namespace {

using namespace pennrook::features::categories;
using model::categories::CategoryKind;
using model::SpendingType;

// The literals here are UTF-8, and one of them, Cafés, is not plain ASCII, so the decoding is
// spelled out.
QString text(const char* s) { return QString::fromUtf8(s); }

// Leaves the subcategory unset when sub is null, which is the case for the calls in
// householdDocument. The id and the date both derive from n, so n has to differ between entries
// for their ids to stay unique.
model::SpendingEntry entry(int n, SpendingType type, const char* category, double amount, const char* sub = nullptr)
{
    model::SpendingEntry e;
    e.id = QStringLiteral("gallery-%1").arg(n);
    e.type = type;
    e.category = text(category);
    if (sub) e.subcategory = text(sub);
    e.amount = amount;
    // The day is 1 + n % 28, padded to two digits, so it stays within 01 to 28 and is a valid
    // March date for any n from zero up: n = 1 gives 2025-03-02, n = 28 wraps to 2025-03-01.
    e.date = QStringLiteral("2025-03-%1").arg(1 + n % 28, 2, 10, QLatin1Char('0'));
    return e;
}

// A household's categories after a year of use.
model::AppData householdDocument()
{
    model::AppData d;
    d.customCategories.expense = {text("foods_groceries"), text("transportation"), text("housing_utilities"),
                                  text("Coffee"), text("subscriptions"), text("Pets"), text("healthcare_insurance"),
                                  text("credit_card_payment"), text("Gifts")};
    d.customCategories.income = {text("salary"), text("Freelance"), text("investment")};
    d.customCategories.asset = {text("Art"), text("Watches")};
    // Each plainly named category in the expense and income lists also gets an override that maps
    // it to its own name. The cash override differs: it gives the key another label, and cash is
    // not in the asset list above.
    d.builtInCategoryOverrides.expense.insert(text("Coffee"), text("Coffee"));
    d.builtInCategoryOverrides.expense.insert(text("Pets"), text("Pets"));
    d.builtInCategoryOverrides.expense.insert(text("Gifts"), text("Gifts"));
    d.builtInCategoryOverrides.income.insert(text("Freelance"), text("Freelance"));
    d.builtInCategoryOverrides.asset.insert(text("cash"), text("Pocket money"));
    // Subcategories are keyed by their parent category. Coffee appears twice on purpose of the
    // data: as a subcategory of foods_groceries and as a category with a list of its own. Pets
    // gets no list, which the empty subcategories shot depends on.
    d.customSubcategories.insert(text("foods_groceries"), {text("Groceries"), text("Coffee"), text("Snacks")});
    d.customSubcategories.insert(text("Coffee"), {text("Beans"), text("Cafés")});
    d.customSubcategories.insert(text("transportation"), {text("Fuel"), text("Parking"), text("Tolls"), text("Ride hailing")});
    // The first list holds the excluded name and the second stays empty. Gifts still has a
    // spending entry below, so an excluded category with an amount is part of the data.
    d.excludedCategories = model::ExcludedCategories{{text("Gifts")}, {}};
    // One counter runs through both kinds of entry, so the ten entries get the ids gallery-1 to
    // gallery-10 and the dates 2 to 11 March.
    int n = 0;
    // One amount for each category, 8,940,000 in all. credit_card_payment is listed as a category
    // above but has no entry here. DonutCard makes one slice per entry, so a second entry for a
    // category would give that category two slices.
    const std::pair<const char*, double> spending[] = {
        {"foods_groceries", 3'450'000}, {"transportation", 1'250'000}, {"housing_utilities", 2'100'000},
        {"Coffee", 420'000},            {"subscriptions", 310'000},    {"Pets", 760'000},
        {"healthcare_insurance", 150'000}, {"Gifts", 500'000},
    };
    for (const auto& [category, amount] : spending) d.spendingEntries.append(entry(++n, SpendingType::expense, category, amount));
    d.spendingEntries.append(entry(++n, SpendingType::income, "salary", 21'000'000));
    d.spendingEntries.append(entry(++n, SpendingType::income, "Freelance", 4'500'000));
    return d;
}

// The model the shots draw from: demonstration mode over the household's document, kept for the
// whole run. It is never destroyed: its store's file worker would be waited for while the
// application object itself goes, and the run ends right after the last shot anyway.
class World : public QObject {
public:
    // The world is built on the first call and the same one is returned afterwards. The screen
    // builders call this only when they run, so registering the shots does not create it.
    static World& shared()
    {
        static World* world = new World(nullptr);
        return *world;
    }
    app::AreaContext& context() const { return *m_context; }

    // The document and this computer's choices as the shots expect them, before each shot.
    void reset()
    {
        // The whole document is replaced, not patched, so whatever an earlier shot changed in it
        // is gone. The icon and colour stores are shared by the process and lie outside the
        // document, so they have to be set separately.
        m_model->store()->replaceState(householdDocument());
        auto& icons = model::categories::CategoryIconStore::shared();
        auto& colours = model::categories::CategoryColorStore::shared();
        // Icon keys carry the kind in front of the name, as in expense::Coffee, and a
        // subcategory's key names its parent too, as in sub::Coffee::Beans.
        icons.setOverrides({{text("expense::Coffee"), text("cup.and.saucer.fill")},
                            {text("expense::Pets"), text("pawprint.fill")},
                            {text("expense::Gifts"), text("gift.fill")},
                            {text("income::Freelance"), text("laptopcomputer")},
                            {text("asset::Art"), text("paintpalette.fill")},
                            {text("asset::Watches"), text("applewatch")},
                            {text("sub::Coffee::Beans"), text("leaf.fill")}});
        // Colour keys are the bare category name with no kind in front, unlike the icon keys, and
        // the value is a colour index.
        colours.setOverrides({{text("Coffee"), 1}, {text("Pets"), 4}, {text("Gifts"), 6}, {text("Freelance"), 2}});
    }

private:
    // Members are initialised in the order they are declared, not in the order written here. The
    // keychain takes the secrets, the client takes the keychain, the session takes the client, and
    // the model takes both client and session, so the declarations below must keep that order.
    explicit World(QObject* parent)
        : QObject(parent), m_secrets(std::make_shared<platform::InMemorySecretStore>()),
          m_keychain(m_secrets, text("gallery.categories.session")),
          m_client(new server::APIClient(QUrl(text("http://127.0.0.1:1")), m_keychain)),
          m_session(new server::SessionStore(*m_client, {}, this)), m_model(new app::AppModel(*m_client, *m_session, this))
    {
        // The client is created without a parent, while the session and the model get this object
        // as theirs in the initialiser list. Setting it here puts all three under the same owner.
        m_client->setParent(this);
        // The store is given the model's own effects, so the model has to exist before the store
        // can be made. reset() later reaches this store through the model, and the context is made
        // last, over a model that already has it.
        m_model->showDemo(std::make_unique<store::AppDataStore>(*m_client, m_model->storeEffects(), m_folder.path()));
        m_context = std::make_unique<program::ModelContext>(*m_model);
    }

    std::shared_ptr<platform::InMemorySecretStore> m_secrets;
    platform::SessionKeychain m_keychain;
    // Gives the store a newly created temporary folder to work in. It is declared before the model
    // and must exist by the time the constructor body asks for its path.
    QTemporaryDir m_folder;
    server::APIClient* m_client;
    server::SessionStore* m_session;
    app::AppModel* m_model;
    std::unique_ptr<program::ModelContext> m_context;
};

// Resets first and only then collects the parts, so a page is built over the expected document.
// The world is shared, so a page from an earlier shot that is still alive has its document
// replaced as well.
CategoryViewParts freshParts()
{
    World::shared().reset();
    return categoryViewParts(World::shared().context());
}

// The page is returned without a parent, so the caller takes ownership.
CategoryManagerSettings* manager(CategoryKind kind)
{
    auto* page = new CategoryManagerSettings(freshParts());
    page->setKind(kind);
    return page;
}

// Finishes with true as soon as it is awaited. The edit sheet gets it as the outcome of both save
// and reset, so neither one touches the model's document.
QCoro::Task<bool> accepted() { co_return true; }

// The title is a key that goes through ui::kitText, whereas the label is shown as given. With
// canReset false the sheet gets no reset action at all. The search text is optional, and null
// leaves the field alone.
CategoryEditSheet* editSheet(const char* title, const char* label, const char* icon, int colour, bool canReset,
                             const char* search = nullptr)
{
    // Called for its reset alone; the parts it returns are dropped, since this sheet takes its
    // values from the inputs.
    freshParts();
    CategoryEditSheet::Inputs inputs;
    inputs.title = ui::kitText(text(title));
    inputs.initialLabel = text(label);
    inputs.initialIcon = text(icon);
    inputs.initialColorIndex = colour;
    inputs.canReset = canReset;
    inputs.onSave = [](QString, QString, qint64) { return asSheetSave(accepted()); };
    if (canReset) inputs.onReset = [] { return accepted(); };
    auto* sheet = new CategoryEditSheet(std::move(inputs));
    sheet->loadInitialValues();
    // Typed in after the initial values are loaded, so that loading cannot overwrite it.
    if (search) sheet->searchField()->setText(text(search));
    return sheet;
}

// The donut on a card, as the transactions page shows it.
class DonutCard : public QWidget {
public:
    explicit DonutCard(std::optional<QString> selected)
    {
        // The slices come from a document built on the spot, so the card needs no model behind it.
        const model::AppData d = householdDocument();
        QList<DonutSlice> slices;
        for (const model::SpendingEntry& e : d.spendingEntries) {
            // Skips the two income entries, which leaves eight slices.
            if (e.type != SpendingType::expense) continue;
            const model::categories::CategoryStyle style = model::categories::categoryStyle(SpendingType::expense, e.category, locale::LanguageStore::shared().language(), app::currentCategoryLooks());
            slices.append({e.category, style.label, e.amount, colorOf(style.color)});
        }
        // Largest first: foods_groceries at 3,450,000, then housing_utilities at 2,100,000, down
        // to healthcare_insurance at 150,000. std::sort does not keep the order of equal values,
        // but these amounts all differ, so the result is the same on every run.
        std::sort(slices.begin(), slices.end(), [](const DonutSlice& a, const DonutSlice& b) { return a.value > b.value; });
        auto* donut = new CategoryDonutChart(this);
        donut->setSlices(slices);
        donut->setChartDiameter(240);
        // The selection is matched to the category key that each slice carries first, not to its
        // translated label. An empty optional selects nothing.
        donut->setSelected(selected);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 16, 16, 16);
        column->addWidget(donut, 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const ui::PaintContext ctx = ui::PaintContext::current(this);
        ui::paint::fillPath(painter, ui::paint::continuousRect(QRectF(rect()), 20), ctx.color(ui::DesignTokens::surface()));
    }
};

// The entries come from a second build of the same document that freshParts has just put in the
// store, so the two agree. The callback captures its own copy and can therefore be called after
// this function has returned.
TransactionsCategoryFilterSheet* filterSheet(SpendingType kind)
{
    const CategoryViewParts parts = freshParts();
    TransactionsCategoryFilterSheet::Entries entries;
    for (const model::SpendingEntry& e : householdDocument().spendingEntries)
        entries.append({e.type, e.category, e.amount});
    return new TransactionsCategoryFilterSheet(parts, entries, [entries] { return entries; }, text("March 2025"), kind);
}

// The three texts are the area, the page and the state of each shot. The builders capture nothing,
// so they can run at any later time. An empty size is an invalid QSize, which means no size is
// laid down here.
void addCategoryShots(Registry& gallery)
{
    const QSize page(760, 560);
    gallery.addScreen(text("categories"), text("manager"), text("expense"), page, [] { return manager(CategoryKind::expense); });
    gallery.addScreen(text("categories"), text("manager"), text("income"), {760, 330}, [] { return manager(CategoryKind::income); });
    gallery.addScreen(text("categories"), text("manager"), text("asset"), {760, 600}, [] { return manager(CategoryKind::asset); });
    // Uses the same builder as the first shot; only the direction, set on the entry that addScreen
    // returns, differs.
    gallery.addScreen(text("categories"), text("manager"), text("rtl"), page, [] { return manager(CategoryKind::expense); })
        .direction = Qt::RightToLeft;
    gallery.addScreen(text("categories"), text("edit-sheet"), text("add"), {},
                      [] { return editSheet("categories.addCategory", "", "tag.fill", 0, false); });
    gallery.addScreen(text("categories"), text("edit-sheet"), text("built-in-search"), {}, [] {
        return editSheet("categories.editCategory", "Transport", "car.fill", 2, true, "car");
    });
    gallery.addScreen(text("categories"), text("subcategories"), text("list"), {},
                      [] { return new SubcategorySheet(freshParts(), text("transportation"), text("Transport")); });
    // The document holds four subcategories for transportation and none for Pets, which is what
    // makes this list empty.
    gallery.addScreen(text("categories"), text("subcategories"), text("empty"), {},
                      [] { return new SubcategorySheet(freshParts(), text("Pets"), text("Pets")); });
    gallery.addScreen(text("categories"), text("reorder"), text("expense"), {}, [] {
        return new CategoryReorderSheet(freshParts(), CategoryKind::expense, ui::kitText(text("spending.expenseType")));
    });
    gallery.addScreen(text("categories"), text("donut"), text("selected"), {500, 400},
                      [] { return new DonutCard(text("housing_utilities")); });
    gallery.addScreen(text("categories"), text("donut"), text("total"), {500, 400},
                      [] { return new DonutCard(std::nullopt); });
    gallery.addScreen(text("categories"), text("filter"), text("expense"), {}, [] { return filterSheet(SpendingType::expense); });
    gallery.addScreen(text("categories"), text("filter"), text("income"), {}, [] { return filterSheet(SpendingType::income); });
}

// Constructed during static initialisation, so the shots are announced without any other code
// having to name this function.
const Registration registration(addCategoryShots);

}  // namespace

}  // namespace pennrook::gallery::categoryShots
