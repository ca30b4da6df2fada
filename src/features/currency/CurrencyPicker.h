#pragma once

#include "ui/page/CurrencyViewContext.h"
#include "model/currency/CurrencyPickerRows.h"
#include "ui/KitPainter.h"

#include <QtCore/QAbstractListModel>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QWidget>

#include <QCoro/QCoroTask>

#include <functional>

class QAbstractButton;
class QListView;

namespace pennrook::ui {
class BareLineEdit;
}

namespace pennrook::features {

// One line of the picker's list: a section header, a currency row in a section card, or the text
// that nothing matches.
struct PickerEntry {
    enum class Kind { header, row, empty };
    Kind kind = Kind::row;
    QString text;  // a header's or the empty text's words; a row's currency name
    QString code;
    bool firstInCard = false;
    bool lastInCard = false;
    bool isMain = false;
    bool selected = false;
    ui::AdaptiveColor color;
    model::currency::PickerRate rate;
};

// The entries of the picker for a search text (pure apart from the texts' language).
QList<PickerEntry> pickerEntries(const std::optional<model::AppData>& document,
                                 const model::currency::DisplayCodes& codes, const QStringList& added,
                                 const QString& search, const QString& selected, const currency::FxRates& rates,
                                 bool loadsRates, const std::function<bool(const QString&)>& hasQuote);

class PickerListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void setEntries(QList<PickerEntry> entries);
    const PickerEntry& entry(int row) const { return m_entries.at(row); }
    const QList<PickerEntry>& entries() const { return m_entries; }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_entries.size()); }
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QList<PickerEntry> m_entries;
};

class PickerRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The panel a currency field opens: a search field over the user's currencies, a few suggestions
// and the whole table (or the matches of a search), each row with its tile, name, code, rate against
// the main currency and a check mark on the selected one. Clicking a row reports its code; the
// panel never closes itself. With `loadsRates` it asks the price service once for every rate when it
// is first shown.
class CurrencyPicker : public QWidget {
    Q_OBJECT
public:
    CurrencyPicker(QString selected, CurrencyViewContext context, bool loadsRates, QWidget* parent = nullptr);

    QString search() const;
    void setSearch(const QString& text);
    PickerListModel* listModel() const { return m_model; }
    QListView* list() const { return m_list; }
    QSize sizeHint() const override;

Q_SIGNALS:
    void picked(const QString& code);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    QCoro::Task<> loadRates();

    QString m_selected;
    CurrencyViewContext m_context;
    bool m_loadsRates;
    bool m_loadedRates = false;
    bool m_staleWhileHidden = false;  // an input changed while the panel was hidden
    ui::BareLineEdit* m_search;
    PickerListModel* m_model;
    QListView* m_list;
};

// A picker in a popup window (child of `parent`) that opens under `anchor` whenever it is clicked.
// It hides before a pick is reported to `onPick`, which runs in `receiver`'s context.
CurrencyPicker* attachPopupPicker(QAbstractButton* anchor, QWidget* parent, const QString& selected,
                                  CurrencyViewContext context, bool loadsRates, QObject* receiver,
                                  std::function<void(const QString&)> onPick);

}  // namespace pennrook::features
