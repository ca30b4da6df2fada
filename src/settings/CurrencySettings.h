#pragma once

#include "interface/AreaContext.h"
#include "ui/page/CurrencyViewContext.h"
#include "settings/CurrencySettingsActions.h"
#include "settings/SettingsKit.h"

#include <QCoro/QCoroTask>
#include <QtCore/QAbstractListModel>
#include <QtCore/QPointer>
#include <QtWidgets/QDialog>
#include <QtWidgets/QStyledItemDelegate>

#include <optional>

class QLineEdit;
class QMessageBox;

namespace pennrook::settings {

class SettingsRowList;

// One row of the list of all currencies.
struct CurrencyListRow {
    QString code;
    QString name;
    QString symbol;
    bool selected = false;  // the display currency
    bool busy = false;      // its selection is under way
    bool enabled = true;    // no selection is under way
    bool operator==(const CurrencyListRow&) const = default;
};

class CurrencyListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void setRows(QList<CurrencyListRow> rows);
    const QList<CurrencyListRow>& rows() const { return m_rows; }
    const CurrencyListRow& row(int index) const { return m_rows.at(index); }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QList<CurrencyListRow> m_rows;
};

class CurrencyRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The currency section: the main currency in which every amount shows, the user's other currencies
// with the rate used for each (and their exchange-rate sheets), the main-currency-under-amounts
// switch, the offer to keep amounts exact in the main currency, and the searchable table of all
// currencies. Every choice applies at once.
class CurrencySettings : public SettingsPage {
    Q_OBJECT
public:
    explicit CurrencySettings(app::AreaContext& app, CurrencyServices services = {}, QWidget* parent = nullptr);

    QLineEdit* searchField() const { return m_searchField; }
    const std::optional<QString>& busy() const { return m_busy; }
    // The failure shown under the search field (a text key).
    const std::optional<QString>& error() const { return m_error; }
    const std::optional<QString>& rateCurrency() const { return m_rateCurrency; }
    bool isSwitching() const { return m_switching; }
    // Whether a price request the page started (its rate task, the check of an added code) runs.
    bool isLoadingRates() const { return m_requestsInFlight > 0; }
    bool exactDismissed() const { return m_exactDismissed; }
    const QStringList& added() const { return m_added; }
    // The page's own list beside the main currency.
    QStringList yourCurrencies() const;
    // Whether the exact-currency offer shows now.
    bool showsExactCard() const;
    // Whether the main-currency section shows now.
    bool showsMainSection() const;
    CurrencyListModel* currencyList() const { return m_listModel; }
    SettingsRowList* currencyListView() const { return m_list; }
    // The currency area's exchange-rate sheet and picker while open.
    QDialog* rateSheet() const { return m_rateSheet; }
    QWidget* addPicker() const { return m_picker; }

    // What the rows and buttons do.
    void selectMainCurrency(QString code);
    void addCurrency(const QString& code);
    void removeCurrency(const QString& code);
    void openRateSheet(const QString& code);
    void openAddPicker();
    void dismissExactOffer();
    // The confirmation of the exact switch (what the offer's button opens).
    QMessageBox* askExactSwitch();
    void startExactSwitch();

private:
    void refresh();
    void refreshList();
    QWidget* makeExactCard();
    QWidget* makeMainSection(const QStringList& yours);
    QWidget* makeRateRow(const QString& code, const ui::AdaptiveColor& color);
    QWidget* makeCurrencyRow(const QString& code);
    QString underAmountsHint(const QStringList& yours) const;
    void followYourCurrencies(const QStringList& yours);
    QCoro::Task<> runSelection(QString code);
    QCoro::Task<> runExactSwitch();
    QCoro::Task<> checkAddedRate(QString code);
    QCoro::Task<> loadRates(QStringList codes);
    QString query() const;
    std::optional<model::AppData> document() const;

    app::AreaContext& m_app;
    CurrencyServices m_services;
    features::CurrencyViewContext m_context;
    QLineEdit* m_searchField = nullptr;
    QWidget* m_body = nullptr;
    SettingsCaption* m_listCaption = nullptr;
    ui::ThemedLabel* m_noMatch = nullptr;
    CurrencyListModel* m_listModel = nullptr;
    SettingsRowList* m_list = nullptr;
    QPointer<QDialog> m_rateSheet;
    QPointer<QWidget> m_addPopup;
    QPointer<QWidget> m_picker;
    QPointer<QWidget> m_addButton;

    std::optional<QString> m_busy;
    std::optional<QString> m_error;
    std::optional<QString> m_rateCurrency;
    bool m_confirmingSwitch = false;
    bool m_switching = false;
    bool m_addingCurrency = false;
    QStringList m_added;
    bool m_exactDismissed = false;
    std::optional<QStringList> m_rateTaskKey;
    int m_requestsInFlight = 0;
};

}  // namespace pennrook::settings
