// The holdings sheet the currency area lends the other areas' frames: its Rates button leads to the
// settings' currency section.

#include "features/FeaturesTestSupport.h"

#include "ui/page/Registry.h"
#include "ui/page/services/CurrencyServices.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QDialog>

namespace currencyHoldingsSheetTest {

using namespace featuretest;

namespace {

class HoldingsSheet : public SheetTest {};

}  // namespace

TEST_F(HoldingsSheet, ItsRatesButtonOpensTheSettingsOnTheCurrencySection)
{
    int settingsOpened = 0;
    // The callback only counts, so no settings window has to exist for the check that the button
    // asked for one.
    model->setOpenSettings([&] { ++settingsOpened; });
    QWidget window;
    window.resize(900, 700);
    window.show();
    const features::CurrencyServices* currencies = features::Registry::active().services().currency();
    ASSERT_TRUE(currencies);
    // A QPointer turns null when the dialog is deleted, so the test can still ask about the sheet
    // after the click below, even if that click closes and destroys it.
    QPointer<QDialog> sheet = currencies->openHoldings(areaContext(), store(), &window);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->objectName(), QStringLiteral("currencyHoldingsSheet"));
    ASSERT_TRUE(eventually([&] { return sheet->isVisible(); }));

    auto* rates = sheet->findChild<QAbstractButton*>(QStringLiteral("ratesButton"));
    ASSERT_TRUE(rates);
    // The click must do two things: ask for the settings once, and leave the model on the currency
    // section.
    QTest::mouseClick(rates, Qt::LeftButton, {}, rates->rect().center());
    EXPECT_EQ(settingsOpened, 1);
    EXPECT_EQ(model->settingsSection(), app::SettingsSection::currency);
    if (sheet) sheet->close();
}

}  // namespace currencyHoldingsSheetTest
