/*
 * Builds a flow of category chips and, below it, one for the chosen category's subcategories.
 * State comes in through setState, and clicks change it through choose, toggleSubcategory or the
 * chip that adds a category; rebuild then makes the chips anew from the members. A changed choice
 * is reported through m_onChange after the rebuild, while setState reports nothing, so a form can
 * write its values back without an echo.
 */
#include "ui/page/TxCategoryChips.h"

#include "interface/CurrentChoices.h"
#include "locale/LanguageStore.h"
#include "currency/Currency.h"
#include "currency/ForeignMoney.h"
#include "currency/FxContext.h"
#include "ui/page/TransactionFormParts.h"
#include "ui/page/TxAddCategoryChip.h"
#include "model/document/CreditLineOperations.h"
#include "model/categories/CategoryLabels.h"
#include "model/transactions/TransactionDetail.h"
#include "model/transactions/TransactionTexts.h"
#include "ui/PlainText.h"
#include "ui/RowContent.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/controls/GlassControls.h"
#include "ui/entry/EntryChips.h"
#include "ui/entry/EntryHints.h"
#include "ui/entry/EntrySheet.h"
#include "ui/layout/KitLayouts.h"
#include "ui/layout/RetiredItems.h"
#include "locale/Localize.h"
#include "locale/NumberText.h"
#include "ui/tokens/Kit.h"

#include <QtGui/QActionGroup>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QTextLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include <cmath>


namespace pennrook::features::transactions {

namespace T = ui::DesignTokens;
using ui::FontWeight;
using ui::RowPiece;
using locale::localize;

TxCategoryChips::TxCategoryChips(app::AreaContext* app, model::SpendingType kind, QWidget* parent)
    : QWidget(parent), m_app(app), m_kind(kind), m_rows(new QVBoxLayout(this))
{
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(T::spacing::ml);
}

// Keeps a long list short without hiding the choice. Of nine keys a to i with h chosen, the result
// is a to f and then h; with b chosen it is a to f. Six keys or fewer come back whole, and a
// choice that is not among the categories is not added.
QStringList TxCategoryChips::visibleCategories(const QStringList& categories, const std::optional<QString>& chosen,
                                               bool showsAll)
{
    if (showsAll || categories.size() < 7) return categories;
    QStringList out = categories.mid(0, 6);
    if (chosen && categories.contains(*chosen) && !out.contains(*chosen)) out.append(*chosen);
    return out;
}

void TxCategoryChips::setState(model::SpendingType kind, const QStringList& categories,
                               const std::optional<QString>& category, const std::optional<QString>& subcategory,
                               const QStringList& subcategories, const std::optional<QString>& guessedBadge,
                               bool allowsClear)
{
    // Equal state keeps the existing chips, and with them any keyboard focus. The row count lets
    // the first call through: nothing is built before it, even if every value equals its default.
    if (kind == m_kind && categories == m_categories && category == m_category && subcategory == m_subcategory &&
        subcategories == m_subcategories && guessedBadge == m_badge && allowsClear == m_allowsClear &&
        m_rows->count() > 0)
        return;
    m_kind = kind;
    m_categories = categories;
    m_category = category;
    m_subcategory = subcategory;
    m_subcategories = subcategories;
    m_badge = guessedBadge;
    m_allowsClear = allowsClear;
    rebuild();
}

void TxCategoryChips::choose(const QString& key)
{
    if (m_category == key) {
        // Where clearing is not allowed, a click on the chosen chip neither rebuilds nor reports.
        if (!m_allowsClear) return;
        m_category.reset();
        m_subcategory.reset();
    } else {
        // A subcategory belongs to its category, so it can't survive a change of category.
        m_subcategory.reset();
        m_category = key;
    }
    rebuild();
    // m_subcategories still holds the earlier list at this point; the names for a new category
    // arrive with the next setState.
    if (m_onChange) m_onChange(m_category, m_subcategory);
}

void TxCategoryChips::toggleSubcategory(const QString& name)
{
    if (m_subcategory == name) m_subcategory.reset();
    else m_subcategory = name;
    rebuild();
    if (m_onChange) m_onChange(m_category, m_subcategory);
}

void TxCategoryChips::rebuild()
{
    // A rebuild often starts in the click of a chip that is replaced here, while its signal is
    // still being delivered, so deleting the old chips on the spot would pull the sender away.
    ui::retireLayoutItems(m_rows);
    auto* chips = relaxed(new ui::EntryChips(true));
    chips->setObjectName(QStringLiteral("categoryChips"));
    const QStringList keys = visibleCategories(m_categories, m_category, m_showsAll);
    for (const QString& key : keys) {
        const auto style = model::transactions::categoryStyle(m_kind, key, locale::LanguageStore::shared().language(), app::currentCategoryLooks());
        auto* chip = new ui::EntrySelectChip(style.label, styleColor(style), m_category == key);
        chip->setSystemImage(style.systemImage);
        chip->setObjectName(QStringLiteral("category:") + key);
        if (m_category == key && m_badge) chip->setBadge(*m_badge);
        // The key is copied into the handler, as the list it comes from ends with this method.
        connect(chip, &QAbstractButton::clicked, this, [this, key] { choose(key); });
        chips->addWidget(chip);
    }
    // The limit has to agree with visibleCategories: six categories show whole, seven are cut and
    // bring this chip. The chip for adding a category takes its place only when the list is not
    // cut.
    if (!m_showsAll && m_categories.size() > 6) {
        auto* all = new ui::EntrySelectChip(localize(u"assets.allCategories"), T::inkTertiary(), false);
        all->setSystemImage(QStringLiteral("square.grid.2x2"));
        all->setObjectName(QStringLiteral("allCategories"));
        connect(all, &QAbstractButton::clicked, this, [this] {
            // Unfolding changes the view and not the choice, so it isn't reported. It lasts
            // through later setState calls until a category is added.
            m_showsAll = true;
            rebuild();
        });
        chips->addWidget(all);
    } else if (m_app) {
        auto* add = new TxAddCategoryChip(*m_app, m_kind == model::SpendingType::income, [this](const QString& name) {
            // The list may fold again because the new name is also the choice, which
            // visibleCategories keeps in view after the first six.
            m_showsAll = false;
            m_category = name;
            m_subcategory.reset();
            // The name has to be in the list at once, or visibleCategories would leave it out; the
            // check prevents a second chip for a name already there.
            if (!m_categories.contains(name)) m_categories.append(name);
            rebuild();
            if (m_onChange) m_onChange(m_category, m_subcategory);
        });
        add->setObjectName(QStringLiteral("addCategory"));
        chips->addWidget(add);
    }
    m_rows->addWidget(chips);

    // Clearing the category hides this row even while m_subcategories still has names.
    if (m_category && !m_subcategories.isEmpty()) {
        auto* subs = relaxed(new ui::EntryChips(true));
        subs->setObjectName(QStringLiteral("subcategoryChips"));
        const ui::AdaptiveColor color = adaptive(model::categories::categoryColor(*m_category, app::currentCategoryLooks()));
        for (const QString& name : m_subcategories) {
            auto* chip = new ui::EntrySelectChip(name, color, m_subcategory == name, true);
            chip->setObjectName(QStringLiteral("subcategory:") + name);
            connect(chip, &QAbstractButton::clicked, this, [this, name] { toggleSubcategory(name); });
            subs->addWidget(chip);
        }
        m_rows->addWidget(subs);
    }
    // The number of rows may have changed, so the surrounding layout has to ask for the size
    // again.
    updateGeometry();
}

}  // namespace pennrook::features::transactions

#include "moc_TxCategoryChips.cpp"
