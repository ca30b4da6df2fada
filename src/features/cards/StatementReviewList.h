#pragma once

#include "currency/FxRates.h"
#include "model/document/CreditLine.h"
#include "model/importing/StatementReview.h"

#include <QtCore/QAbstractListModel>
#include <QtWidgets/QListView>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QWidget>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QToolButton;

namespace pennrook::ui {
class KitLabel;
}

namespace pennrook::features {

// The rows of a statement under review. Statements run to hundreds of rows, so the list is one
// model under one view; the row being edited gets real controls, the others are painted.
class StatementReviewModel : public QAbstractListModel {
    Q_OBJECT
public:
    using Row = model::importing::StatementReviewRow;
    enum Role { SelectedRole = Qt::UserRole + 1, DuplicateRole, ChargeRole, AmountTextRole, DescriptionRole, DateRole };

    struct Inputs {
        model::CreditLine line;
        model::importing::AmountContext amounts;
        currency::FxRates rates;
        QStringList categories;  // the expense categories the menu offers, in stored order
        bool showsMain = false;  // the card's currency differs from the display currency
    };

    explicit StatementReviewModel(QObject* parent = nullptr);
    void setInputs(Inputs inputs);
    const Inputs& inputs() const { return m_in; }
    void setRows(QList<Row> rows);
    const QList<Row>& rows() const { return m_rows; }
    model::importing::ReviewSummary summary() const { return model::importing::summary(m_rows); }
    // Rows of more than one card: each row then names its card.
    bool showsCard() const { return m_showsCard; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The edits a row takes; each applies at once.
    void setSelected(int row, bool selected);
    void setAllSelected(bool selected);
    void setDate(int row, const QString& date);
    void setDescription(int row, const QString& description);
    void setAmountText(int row, const QString& typed);
    void setCharge(int row, bool charge);
    void setCategory(int row, const std::optional<QString>& category);

    // What a row shows: its day ("5 Mar"), the amount in the main currency when asked for, and why
    // a typed amount does not read.
    QString dateText(int row) const;
    std::optional<QString> mainAmountText(int row) const;
    // The row's figure as painted (grouped), "0" while its field is empty.
    QString shownAmountText(int row) const;
    std::optional<QString> amountIssue(int row) const;

Q_SIGNALS:
    // Any change of the rows (their ticks, counts or values).
    void rowsEdited();

private:
    void changed(int row);
    Inputs m_in;
    QList<Row> m_rows;
    bool m_showsCard = false;
};

// Paints a review row: its tick box, day, description with its category (or the payment chip),
// card badge and duplicate warning, and the signed amount. A click on the box ticks the row, on the
// sign flips it; anywhere else opens the row's editor.
class StatementReviewDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit StatementReviewDelegate(QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) override;

    // Where the tick box and the sign lie in a row's rectangle.
    static QRectF boxRect(const QRectF& row);
    static QRectF signRect(const QRectF& row, const QString& amountText);
};

// The editor of one row: day (with a calendar), description, category menu or payment chip, sign
// and amount. Every control writes straight into the model's row.
class ImportRowEditor : public QWidget {
    Q_OBJECT
public:
    ImportRowEditor(StatementReviewModel* model, int row, QWidget* parent = nullptr);
    void refresh();

    QDateEdit* dateField() const { return m_date; }
    QLineEdit* descriptionField() const { return m_description; }
    QComboBox* categoryMenu() const { return m_category; }
    QToolButton* signButton() const { return m_sign; }
    QLineEdit* amountField() const { return m_amount; }
    ui::KitLabel* issueLabel() const { return m_issue; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StatementReviewModel* m_model;
    int m_row;
    QDateEdit* m_date = nullptr;
    QLineEdit* m_description = nullptr;
    QComboBox* m_category = nullptr;
    ui::KitLabel* m_payment = nullptr;
    QToolButton* m_sign = nullptr;
    QLineEdit* m_amount = nullptr;
    ui::KitLabel* m_issue = nullptr;
};

// The list itself: no frame, rows of different heights, hundreds of them without a widget each.
class StatementReviewList : public QListView {
    Q_OBJECT
public:
    explicit StatementReviewList(StatementReviewModel* model, QWidget* parent = nullptr);
    StatementReviewModel* reviewModel() const { return m_model; }
    // The editor of the row being edited, if any.
    ImportRowEditor* openEditor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StatementReviewModel* m_model;
};

}  // namespace pennrook::features
