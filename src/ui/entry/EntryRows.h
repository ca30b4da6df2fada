#pragma once

#include "ui/controls/KitButton.h"
#include "ui/controls/Tiles.h"
#include "ui/entry/EntryFields.h"

#include <QtCore/QPointer>
#include <QtCore/QVariant>
#include <QtWidgets/QMenu>

#include <optional>

class QHBoxLayout;
class QVBoxLayout;

namespace pennrook::ui {

// The hairline between the rows of a group, inset at the leading edge.
class EntryDivider : public PNDivider {
    Q_OBJECT
public:
    explicit EntryDivider(double inset = DesignTokens::entryGroup::dividerInset, QWidget* parent = nullptr)
        : PNDivider(inset, 0, parent)
    {
    }
};

// A rounded card of rows separated by dividers 16 points from the leading edge; tinted (9 % fill,
// 55 % border) when given a tint.
class EntryGroup : public QWidget {
    Q_OBJECT
public:
    explicit EntryGroup(std::optional<AdaptiveColor> tint = std::nullopt, QWidget* parent = nullptr);
    void addRow(QWidget* row);
    int rowCount() const { return m_rows; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_layout;
    std::optional<AdaptiveColor> m_tint;
    int m_rows = 0;
};

// The cross that removes an optional row; announced as "Remove" unless given a label.
class EntryRemoveButton : public KitButton {
    Q_OBJECT
public:
    explicit EntryRemoveButton(const QString& label = {}, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintButton(QPainter& painter, const PaintContext& ctx) override;
};

// A click anywhere on `row` (its caption, its symbol or currency, the room between) puts the cursor
// in `field`, which stays a stop of the Tab order. Every row of a form whose value is typed takes
// its clicks so.
void takeClicksFor(QWidget* row, QWidget* field);

// The common row of a group: an optional symbol, the caption (shrinking to 85 % before it is cut,
// keeping its room before the value does), the trailing value and an optional remove button. A
// value with a text field takes the clicks of the whole row (takeClicksFor).
class EntryRow : public QWidget {
    Q_OBJECT
public:
    EntryRow(const QString& label, const QString& systemImage = {}, bool removable = false, QWidget* parent = nullptr);
    void setTrailing(QWidget* trailing);
    QWidget* trailing() const { return m_trailing; }
    EntryRemoveButton* removeButton() const { return m_remove; }
    QString label() const { return m_label; }
    // A caption that follows the form's state ("Paid from" or "Received in").
    void setLabel(const QString& label);
    QRect captionRect() const;

Q_SIGNALS:
    void removeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

    QHBoxLayout* m_row;

private:
    QString m_label;
    QString m_systemImage;
    QWidget* m_caption;
    QPointer<QWidget> m_trailing;
    EntryRemoveButton* m_remove = nullptr;
};

// A row whose value is a single-line text field, aligned to the trailing edge.
class EntryTextRow : public EntryRow {
    Q_OBJECT
public:
    EntryTextRow(const QString& label, const QString& prompt, const QString& systemImage = {}, bool removable = false,
                 QWidget* parent = nullptr);
    QLineEdit* field() const { return m_field; }
    QString text() const { return m_field->text(); }
    void setText(const QString& text) { m_field->setText(text); }

Q_SIGNALS:
    void textChanged(const QString& text);

private:
    BareLineEdit* m_field;
};

// A row whose value is an amount typed as text, regrouped with "," on every change once shown,
// with an optional prefix (a currency symbol) before it.
class EntryMoneyRow : public EntryRow {
    Q_OBJECT
public:
    EntryMoneyRow(const QString& label, const QString& prompt, const QString& prefix = {},
                  const QString& systemImage = {}, bool removable = false, QWidget* parent = nullptr);
    QLineEdit* field() const { return m_field; }
    QString text() const { return m_field->text(); }
    void setText(const QString& text) { m_field->setText(text); }

Q_SIGNALS:
    void textChanged(const QString& text);

private:
    void relay(const QString& text);
    BareLineEdit* m_field;
};

// The kit's switch: a small accent-tinted track with a round knob that slides over (no motion
// when reduced).
class KitSwitch : public KitButton {
    Q_OBJECT
public:
    struct Look {
        double width;
        double height;
        double margin;          // around the track, inside the frame
        bool veilWhenDisabled;  // a list row fades itself while disabled, a form's switch does not
    };
    // A form's switch.
    static constexpr Look formLook{DesignTokens::kitSwitch::width, DesignTokens::kitSwitch::height, 0, true};
    // The switch at the end of a settings list row.
    static constexpr Look listLook{DesignTokens::kitSwitch::listWidth, DesignTokens::kitSwitch::listHeight,
                                   DesignTokens::kitSwitch::listMargin, false};

    explicit KitSwitch(QWidget* parent = nullptr) : KitSwitch(formLook, parent) {}
    explicit KitSwitch(Look look, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {int(m_look.width), int(m_look.height)}; }

protected:
    void paintButton(QPainter& painter, const PaintContext& ctx) override;
    double shapeRadius() const override { return m_look.height / 2; }

private:
    Look m_look;
    double m_position = 0;
    class QVariantAnimation* m_slide;
};

// A row with a caption, an optional wrapping hint under it and a switch.
class EntryToggleRow : public QWidget {
    Q_OBJECT
public:
    EntryToggleRow(const QString& label, const QString& hint = {}, const QString& systemImage = {},
                   QWidget* parent = nullptr);
    bool isOn() const { return m_switch->isChecked(); }
    void setOn(bool on) { m_switch->setChecked(on); }
    KitSwitch* toggle() const { return m_switch; }
    // The hint under the caption, for a hint that says what the switch's present state does (a row
    // made without a hint keeps none).
    void setHint(const QString& hint);
    QString hint() const;

Q_SIGNALS:
    void toggled(bool on);

private:
    KitSwitch* m_switch;
    class QLabel* m_hint = nullptr;
};

// The capsule label of the forms' menus: a title and up-down chevrons on the control fill.
class EntryMenuLabel : public KitButton {
    Q_OBJECT
public:
    explicit EntryMenuLabel(const QString& title = {}, QWidget* parent = nullptr);
    void setTitle(const QString& title);
    QString title() const { return text(); }
    QSize sizeHint() const override;
    // A long title (a name typed at length) gives way before the row does: it is elided.
    QSize minimumSizeHint() const override;

protected:
    void paintButton(QPainter& painter, const PaintContext& ctx) override;
};

// A row whose value is a pop-up menu of titled options. Choosing writes the option's value
// (`selectionWritten` fires even for the option already chosen); a selection that matches no option
// leaves the capsule empty and the menu without a check mark.
class EntryPickerRow : public EntryRow {
    Q_OBJECT
public:
    struct Option {
        QVariant value;
        QString title;
    };
    EntryPickerRow(const QString& label, const QList<Option>& options, const QVariant& selection,
                   const QString& systemImage = {}, QWidget* parent = nullptr);
    QVariant selection() const { return m_selection; }
    void setSelection(const QVariant& value);
    EntryMenuLabel* menuLabel() const { return m_label; }
    QMenu* menu() const { return m_menu; }

Q_SIGNALS:
    void selectionWritten(const QVariant& value);

private:
    void rebuildMenu();

    QList<Option> m_options;
    QVariant m_selection;
    EntryMenuLabel* m_label;
    QMenu* m_menu;
};

// A grid of small capsule buttons, one per numbered item, one of which may be marked as chosen.
// A tap reports the item's value (`picked`); the grid shows whatever selection its form passes.
// From the keyboard the arrows move a focused cell, which starts at the chosen item, and Space
// picks it; Return is left to the sheet, which saves as it does from every other control.
class EntryChoiceGrid : public QWidget {
    Q_OBJECT
public:
    struct Item {
        int value = 0;
        QString title;
    };
    EntryChoiceGrid(const QList<Item>& items, int columns, std::optional<int> selection = std::nullopt,
                    QWidget* parent = nullptr);
    void setSelection(std::optional<int> selection);
    std::optional<int> selection() const { return m_selection; }
    QRectF cellRect(int index) const;
    int rowCount() const;

    // Days 1–31, weekdays 1–7 (Monday first) and months 1–12, titled in the app language.
    static QList<Item> dayItems();
    static QList<Item> weekdayItems();
    static QList<Item> monthItems();

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

Q_SIGNALS:
    void picked(int value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    int cellAt(const QPointF& pos) const;
    int selectedIndex() const;

    QList<Item> m_items;
    int m_columns;
    std::optional<int> m_selection;
    int m_pressed = -1;
    int m_focusCell = 0;
};

}  // namespace pennrook::ui
