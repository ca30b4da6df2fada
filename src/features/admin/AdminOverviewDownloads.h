#pragma once

#include "model/admin/AdminDownloads.h"
#include "model/admin/AdminDownloadsScope.h"

#include <QtWidgets/QWidget>

namespace pennrook::ui {
class Columns;
class ThemedLabel;
}

namespace pennrook::features::admin {

class AdminCardHeader;
class AdminCountryRows;
class AdminDownloadsChart;
class AdminLinkButton;

// The overview's two downloads cards in one row, stacked when the row gets too narrow for both:
// the per-day chart of the apps in scope (the downloads page's own chart, 220 high) with a link to
// the downloads page, and the top six countries, each with its share and a bar split by app, with
// a link under them that counts every country once there are more than six. The scope is the
// page's; it must live until the next `setScope`.
class OverviewDownloadsCards : public QWidget {
    Q_OBJECT
public:
    explicit OverviewDownloadsCards(QWidget* parent = nullptr);
    // `identity` names the apps and the range: another one starts the chart afresh (no picked
    // day, no highlighted app, the table of days closed), the same one keeps what the chart holds.
    void setScope(const model::admin::AdminDownloadsScope* scope, const QString& identity, model::admin::AdminDownloadsRange range);

    AdminDownloadsChart* chart() const { return m_chart; }
    AdminCountryRows* countries() const { return m_countries; }
    AdminCardHeader* countriesHeader() const { return m_countriesHeader; }
    AdminLinkButton* chartLink() const { return m_chartLink; }
    AdminLinkButton* countriesLink() const { return m_countriesLink; }
    QWidget* chartCard() const { return m_chartCard; }
    QWidget* countriesCard() const { return m_countriesCard; }
    // "No downloads in this range.", shown instead of the rows while there are none.
    QWidget* emptyNote() const;

Q_SIGNALS:
    // Either link: the downloads page.
    void openDownloads();
    void countryClicked(const QString& code);

private:
    QWidget* m_chartCard;
    QWidget* m_countriesCard;
    AdminDownloadsChart* m_chart;
    AdminLinkButton* m_chartLink;
    AdminCardHeader* m_countriesHeader;
    AdminCountryRows* m_countries;
    ui::ThemedLabel* m_empty;
    AdminLinkButton* m_countriesLink;
    QString m_identity;
};

}  // namespace pennrook::features::admin
