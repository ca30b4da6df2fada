#pragma once

#include "app/AppModelTestSupport.h"
#include "program/ModelContext.h"
#include "ui/page/CurrencyViewContext.h"
#include "model/document/AppData.h"
#include "store/prices/PriceService.h"
#include "locale/AmountDisplayStore.h"
#include "locale/LanguageStore.h"

#include <memory>

namespace apptest {

// Ann's document on the development server, shown in English and rupiah, with a price service of
// the test's own: what a card sheet or page is opened with.
class CardSheetTest : public AppModelTest {
protected:
    void SetUp() override
    {
        AppModelTest::SetUp();
        pennrook::locale::LanguageStore::shared().setLanguage(pennrook::locale::AppLanguage::en);
        pennrook::locale::AmountDisplayStore::shared().setCurrencyCode(QStringLiteral("IDR"));
        prices = std::make_unique<pennrook::store::PriceService>(*client, QString());
    }
    void TearDown() override
    {
        prices.reset();
        m_areaContext.reset();
        AppModelTest::TearDown();
    }

    void put(QList<pennrook::model::CreditLine> lines)
    {
        pennrook::store::AppDataStore::Change change = [lines](const pennrook::model::AppData& d) {
            return d.withCreditLines(lines);
        };
        ASSERT_TRUE(run(store().commit(std::move(change))));
    }
    pennrook::model::CreditLine stored(const QString& id)
    {
        for (const pennrook::model::CreditLine& l : store().state()->creditLines)
            if (l.id == id) return l;
        return {};
    }
    pennrook::features::CurrencyViewContext context()
    {
        pennrook::features::CurrencyViewContext c;
        c.app = &areaContext();
        c.store = &store();
        c.priceService = prices.get();
        return c;
    }

    // The model's parts as the registry hands them to the views.
    pennrook::app::AreaContext& areaContext()
    {
        if (!m_areaContext) m_areaContext = std::make_unique<pennrook::program::ModelContext>(*model);
        return *m_areaContext;
    }

    std::unique_ptr<pennrook::store::PriceService> prices;

private:
    std::unique_ptr<pennrook::program::ModelContext> m_areaContext;
};

}  // namespace apptest
