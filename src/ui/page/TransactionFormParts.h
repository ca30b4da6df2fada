#pragma once

#include "app/AppModel.h"
#include "model/categories/CategoryStyle.h"
#include "model/transactions/TransactionDetail.h"
#include "ui/controls/KitButton.h"
#include "ui/entry/EntryChips.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryRows.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>

#include <functional>
#include <optional>

// The building blocks of every form that records or shows a transaction: the card picture, the
// category chooser, the card and currency tokens, the amount rows, the warning line and the owner
// badge. They hold no document data; each takes its values from its form and reports choices back.
namespace pennrook::features::transactions {

ui::AdaptiveColor adaptive(const model::AdaptiveHex& hex);
// A category style's colour; a style without one takes the accent of the moment.
ui::AdaptiveColor styleColor(const model::TransactionDetail::Style& style);

// A flow of tokens or chips that a column may give its one-line height: a flowing row's minimum
// is otherwise its height with every item on a line of its own, which a box layout then reserves.
template <class Flow>
Flow* relaxed(Flow* flow)
{
    flow->setMinimumHeight(1);
    return flow;
}

// "BCA Gold ••1234": the display name, and the last digits when the line has them.
QString maskedLabel(const model::CreditLine& line);

// Draws a line's card face (its artwork through the card area, else its theme colour and bank).
void paintCardFace(QPainter& painter, const QRectF& rect, const model::CreditLine& line, const ui::PaintContext& ctx);

// A line's card face at a width, width ÷ 1.586 high, corners rounded at 0.13 of the width.
class TxCardThumb : public QWidget {
    Q_OBJECT
public:
    explicit TxCardThumb(const model::CreditLine& line, double width = 38, QWidget* parent = nullptr);
    void setLine(const model::CreditLine& line);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    model::CreditLine m_line;
    double m_width;
};

// The chips of the categories of a kind and, for the chosen category, of its subcategories.
class TxCategoryChips : public QWidget {
    Q_OBJECT
public:
    using Change = std::function<void(std::optional<QString> category, std::optional<QString> subcategory)>;

    TxCategoryChips(app::AppModel* model, model::SpendingType kind, QWidget* parent = nullptr);
    // Everything the chips show; they rebuild only when it changed.
    void setState(model::SpendingType kind, const QStringList& categories, const std::optional<QString>& category,
                  const std::optional<QString>& subcategory, const QStringList& subcategories,
                  const std::optional<QString>& guessedBadge = std::nullopt, bool allowsClear = false);
    void setOnChange(Change change) { m_onChange = std::move(change); }
    bool showsAll() const { return m_showsAll; }

    // The keys drawn: the first six of seven or more unless all are shown, with the chosen key after
    // them when it is not among the six.
    static QStringList visibleCategories(const QStringList& categories, const std::optional<QString>& chosen,
                                         bool showsAll);

private:
    void rebuild();
    void choose(const QString& key);
    void toggleSubcategory(const QString& name);

    QPointer<app::AppModel> m_model;
    model::SpendingType m_kind;
    QStringList m_categories;
    std::optional<QString> m_category;
    std::optional<QString> m_subcategory;
    QStringList m_subcategories;
    std::optional<QString> m_badge;
    bool m_allowsClear = false;
    bool m_showsAll = false;
    Change m_onChange;
    class QVBoxLayout* m_rows;
};

// Offers to add a custom category of the kind; the new name comes back through `onAdded`.
class TxAddCategoryChip : public ui::EntryExtraChip {
    Q_OBJECT
public:
    TxAddCategoryChip(app::AppModel* model, bool income, std::function<void(const QString&)> onAdded,
                      QWidget* parent = nullptr);

private:
    void open();
    QPointer<app::AppModel> m_model;
    bool m_income;
    std::function<void(const QString&)> m_onAdded;
};

// A token showing the chosen line (its picture and name) or the none choice, with a menu of check
// items: the none choice (when it has a label), then the lines in their order.
class TxCardToken : public ui::KitButton {
    Q_OBJECT
public:
    TxCardToken(QWidget* parent = nullptr);
    void setState(const QList<model::CreditLine>& lines, const std::optional<QString>& selection,
                  const std::optional<QString>& noneLabel, const std::optional<model::AppData>& document,
                  bool isWarning, const QString& accessibilityTitle, bool showsLast4);
    std::optional<QString> selection() const { return m_selection; }
    QMenu* menu() const { return m_menu; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // A choice from the menu: the line's id, or an empty id for the none choice.
    void chosen(const QString& lineId);

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;

private:
    std::optional<model::CreditLine> chosenLine() const;
    QString titleText() const;
    QString detailText() const;
    void rebuildMenu();

    QList<model::CreditLine> m_lines;
    std::optional<QString> m_selection;
    std::optional<QString> m_noneLabel;
    std::optional<model::AppData> m_document;
    bool m_warning = false;
    bool m_showsLast4 = false;
    QMenu* m_menu;
};

// A token showing a currency code that lets the user pick another one.
class TxCurrencyToken : public ui::KitButton {
    Q_OBJECT
public:
    TxCurrencyToken(app::AppModel* model, QWidget* parent = nullptr);
    void setState(const QString& code, const std::optional<model::AppData>& document, bool loadsRates, bool isEnabled);
    QString code() const { return m_code; }
    // The picker of the moment (a popup), while it is open.
    QWidget* picker() const { return m_picker; }
    QSize sizeHint() const override;

Q_SIGNALS:
    void picked(const QString& code);

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;

private:
    void openPicker();

    QPointer<app::AppModel> m_model;
    QString m_code;
    std::optional<model::AppData> m_document;
    bool m_loadsRates = true;
    QPointer<QWidget> m_picker;
};

// A group row with a label and a right-aligned amount field behind an optional prefix, with a pencil
// after it; the text is kept grouped with "," as it is typed.
class TxEditableAmountRow : public ui::EntryRow {
    Q_OBJECT
public:
    TxEditableAmountRow(const QString& label, const QString& prefix = {}, QWidget* parent = nullptr);
    void setPrefix(const QString& prefix);
    QString text() const;
    // Sets the text without reporting an edit.
    void setText(const QString& text);
    QLineEdit* field() const { return m_field; }

Q_SIGNALS:
    // The user changed the text (already grouped).
    void textEdited(const QString& text);

private:
    QLabel* m_prefix;
    ui::BareLineEdit* m_field;
};

// What a numeric row keeps of a typed text: number characters, one "." (a first "," counts as
// one), at most 12 characters.
QString filterNumberText(const QString& text);

// A group row whose value is a number field filtered as it is typed.
class TxNumberRow : public ui::EntryRow {
    Q_OBJECT
public:
    TxNumberRow(const QString& label, const QString& prompt = {}, QWidget* parent = nullptr);
    QString text() const;
    void setText(const QString& text);
    QLineEdit* field() const { return m_field; }

Q_SIGNALS:
    void textEdited(const QString& text);

private:
    ui::BareLineEdit* m_field;
};

// A warning line: the "exclamationmark.circle" symbol and the text in amber, wrapping, centred.
class TxWarningHint : public QWidget {
    Q_OBJECT
public:
    explicit TxWarningHint(const QString& text = {}, QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return m_text; }
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

// A round badge with an initial: the partner's (white on a series colour) when the record is the
// partner's, otherwise the user's own on the tile colour.
class TxOwnerAvatar : public QWidget {
    Q_OBJECT
public:
    TxOwnerAvatar(const model::SyncPartnerRef& partner, std::optional<qint64> ownerAccountId, const QString& youInitial,
                  double size = 22, QWidget* parent = nullptr);
    bool isPartners() const { return m_partners; }
    QString letter() const { return m_letter; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_partners;
    QString m_letter;
    double m_size;
};

}  // namespace pennrook::features::transactions
