#pragma once

#include "interface/AppEvents.h"
#include "interface/AreaContext.h"
#include "interface/PriceQuotes.h"
#include "model/calendar/Clock.h"
#include "model/assets/PriceRecords.h"
#include "settings/SettingsKit.h"

#include <QtCore/QPointer>


namespace pennrook::ui {
class EntrySheetSwitch;
class PNCapsuleButton;
}  // namespace pennrook::ui

namespace pennrook::features {
class PriceReviewSheet;
}

namespace pennrook::settings {

// The automatic-prices section: a refresh on demand, whether new prices apply at once or wait for
// review (with the review of those waiting), the prices the document uses now with the time of the
// last refresh, the failure of the last refresh when there was one, and the disclaimer. Rebuilt
// from the document and the price service whenever either changes.
class AutoPriceSettings : public SettingsPage {
    Q_OBJECT
public:
    AutoPriceSettings(app::AreaContext& app, app::PriceQuotes& prices, QWidget* parent = nullptr);

    ui::PNCapsuleButton* refreshButton() const { return m_refresh; }
    ui::EntrySheetSwitch* modeChoice() const { return m_mode; }
    // The listed quotes, in their order (empty while the message row stands in for them).
    const QList<model::assets::Quote>& listed() const { return m_listed; }
    // The rows of the prices-in-use list (the message row when nothing is listed).
    QList<SettingsRow*> priceRows() const;
    // The review banner row; null while hidden.
    SettingsRow* reviewBanner() const { return m_reviewBanner; }
    features::PriceReviewSheet* reviewSheet() const;
    // The texts of the hints shown now, in their order.
    QStringList hints() const;

    void selectMode(app::PriceQuotes::Mode mode);
    void openReview();
    void refreshNow();

private:
    void rebuild();
    void refreshHeader();
    QList<model::Asset> assets() const;
    // "Now" as the document's clock tells it (the system's without a document).
    model::calendar::Clock sectionClock() const;
    QWidget* makeQuoteRow(const model::assets::Quote& quote, const ui::AdaptiveColor& tileColor, QWidget* parent) const;

    app::AreaContext& m_app;
    QPointer<app::AppEvents> m_alive;  // the application that lends the context is still there
    app::PriceQuotes& m_prices;
    ui::PNCapsuleButton* m_refresh = nullptr;
    ui::EntrySheetSwitch* m_mode = nullptr;
    QWidget* m_content = nullptr;
    SettingsGroup* m_quoteGroup = nullptr;
    SettingsRow* m_reviewBanner = nullptr;
    QList<model::assets::Quote> m_listed;
    QPointer<features::PriceReviewSheet> m_reviewSheet;
};

}  // namespace pennrook::settings
