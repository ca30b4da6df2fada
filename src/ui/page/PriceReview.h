#pragma once

#include "model/assets/PriceRecords.h"
#include "ui/entry/EntrySheet.h"

#include <QCoro/QCoroTask>

#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtWidgets/QWidget>

namespace pennrook::app {
class AssetActions;
class DocumentView;
class PriceQuotes;
}  // namespace pennrook::app

namespace pennrook::ui {
class AnimatedNumber;
class PNCapsuleButton;
class ThemedLabel;
class EntryGroup;
}  // namespace pennrook::ui

// The review of new prices: a banner that says how many holdings have new prices and how much the
// total would move, and the sheet that lists them with Apply and Ignore each and Apply all. The
// banner computes nothing (its caller passes what it shows); the sheet follows the price service's
// review list for the current document and changes nothing itself: applying goes through the app's
// operations, ignoring through the price service.
namespace pennrook::features {

class PriceReviewBanner : public QWidget {
    Q_OBJECT
public:
    PriceReviewBanner(int count, double delta, const QString& buttonTitle, QWidget* parent = nullptr);
    void setFigures(int count, double delta);
    void setCornerRadius(double radius);
    QString title() const;
    QString subtitle() const;
    ui::PNCapsuleButton* button() const { return m_button; }

Q_SIGNALS:
    void actionTriggered();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ui::ThemedLabel* m_title;
    ui::AnimatedNumber* m_subtitle;
    ui::PNCapsuleButton* m_button;
    double m_radius;
};

class PriceReviewSheet : public ui::DetailSheet {
    Q_OBJECT
public:
    PriceReviewSheet(app::AssetActions& assets, app::DocumentView& store, app::PriceQuotes& prices, QWidget* parent = nullptr);

    // The entries listed now, in their order.
    const QList<model::assets::PendingUpdate>& updates() const { return m_updates; }
    const QSet<QString>& working() const { return m_working; }
    PriceReviewBanner* header() const { return m_header; }

    void apply(const QString& assetId);
    void ignore(const QString& assetId);
    void applyAll();

private:
    void rebuild();
    QWidget* makeRow(const model::assets::PendingUpdate& update, QWidget* parent);
    static QCoro::Task<> applyRow(QPointer<PriceReviewSheet> self, QString assetId);

    app::AssetActions& m_assets;
    app::DocumentView& m_store;
    app::PriceQuotes& m_prices;
    QList<model::assets::PendingUpdate> m_updates;
    QSet<QString> m_working;
    QWidget* m_content = nullptr;
    PriceReviewBanner* m_header = nullptr;
};

}  // namespace pennrook::features
