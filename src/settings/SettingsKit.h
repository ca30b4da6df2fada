#pragma once

#include "ui/DesignTokens.h"
#include "ui/Typography.h"
#include "ui/controls/KitButton.h"
#include "ui/controls/ThemedLabel.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QVariant>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;
class QHBoxLayout;

namespace pennrook::ui {
class EntrySheetSwitch;
class KitSwitch;
}  // namespace pennrook::ui

// The small set of views every settings page is built from, so that all sections share one look.
// Every font size passes through the text-size preference; frame sizes, paddings and radii do not.
// Pages are rebuilt when the language, the text size or the accent changes, so the views read
// their texts and colours once, when made.
namespace pennrook::settings {

// The page title: 22 pt bold.
class SettingsTitle : public ui::ThemedLabel {
    Q_OBJECT
public:
    explicit SettingsTitle(const QString& title, QWidget* parent = nullptr);
};

// A block's caption: 13 pt semibold in the secondary colour.
class SettingsCaption : public ui::ThemedLabel {
    Q_OBJECT
public:
    explicit SettingsCaption(const QString& text, QWidget* parent = nullptr);
};

// A wrapping hint under a block.
class SettingsHint : public ui::ThemedLabel {
    Q_OBJECT
public:
    SettingsHint(const QString& text, const ui::AdaptiveColor& color, QWidget* parent = nullptr);
};

// A row's value text (14.5 pt in the value colour).
class SettingsValue : public ui::ThemedLabel {
    Q_OBJECT
public:
    explicit SettingsValue(const QString& text, QWidget* parent = nullptr);
};

// The trailing mark of a row that leads somewhere.
class SettingsChevron : public QWidget {
    Q_OBJECT
public:
    explicit SettingsChevron(const QString& systemImage = QStringLiteral("chevron.forward"), QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
};

// A scrolling page: the title on top, then a column of blocks 14 pt apart, at most 860 pt wide.
class SettingsPage : public QScrollArea {
    Q_OBJECT
public:
    explicit SettingsPage(const QString& title, QWidget* parent = nullptr);
    void addWidget(QWidget* widget);
    // A row of controls beside the title.
    void addTrailing(QWidget* widget);
    QString title() const { return m_title; }

private:
    QString m_title;
    QVBoxLayout* m_column = nullptr;
    QHBoxLayout* m_header = nullptr;
};

// Rows stacked on a rounded card, an inset divider between neighbours.
class SettingsGroup : public QWidget {
    Q_OBJECT
public:
    explicit SettingsGroup(QWidget* parent = nullptr);
    void addRow(QWidget* row);
    QList<QWidget*> rows() const { return m_rows; }
    // The dividers' vertical positions (for the painter and the tests).
    QList<int> dividerPositions() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QVBoxLayout* m_layout;
    QList<QWidget*> m_rows;
};

// A caption (optional), a group of rows and a footer (optional).
class SettingsBlock : public QWidget {
    Q_OBJECT
public:
    explicit SettingsBlock(const std::optional<QString>& caption = std::nullopt, QWidget* parent = nullptr);
    SettingsGroup* group() const { return m_group; }
    void addRow(QWidget* row) { m_group->addRow(row); }
    void setFooter(QWidget* footer);

private:
    QVBoxLayout* m_layout;
    SettingsGroup* m_group;
    QPointer<QWidget> m_footer;
};

// A row: leading tile (or a view of the page's), title over an optional subtitle, trailing view.
// Drawn at 45 % while disabled (a disabled parent disables it too). A clickable row is the
// settings' row button: the whole row is the hit area and it shades while pressed.
class SettingsRow : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString title = {};
        std::optional<QString> subtitle = {};
        std::optional<QString> icon = {};
        ui::AdaptiveColor color = ui::DesignTokens::inkTertiary();
        ui::AdaptiveColor titleColor = ui::DesignTokens::inkPrimary();
        QWidget* leading = nullptr;
        QWidget* trailing = nullptr;
        int minHeight = 52;
        bool clickable = false;
    };
    explicit SettingsRow(Options options, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    ui::ThemedLabel* titleLabel() const { return m_titleLabel; }
    // The line under the title, when the row was made with one.
    ui::ThemedLabel* subtitleLabel() const { return m_subtitleLabel; }
    QWidget* trailing() const { return m_trailing; }
    // The opacity the row is drawn at now.
    double drawnOpacity() const;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    // A clickable row's presses and releases.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyOpacity();

    QString m_title;
    ui::ThemedLabel* m_titleLabel = nullptr;
    ui::ThemedLabel* m_subtitleLabel = nullptr;
    QWidget* m_trailing = nullptr;
    bool m_clickable = false;
    bool m_pressed = false;
};

// A row with the kit's switch in its list look (the title is the switch's accessible name);
// `toggled` hands over every toggle.
class SettingsToggleRow : public SettingsRow {
    Q_OBJECT
public:
    SettingsToggleRow(const QString& title, bool isOn, const ui::AdaptiveColor& color, QWidget* parent = nullptr);
    SettingsToggleRow(const QString& title, const std::optional<QString>& subtitle, bool isOn,
                      const ui::AdaptiveColor& color, QWidget* parent = nullptr);
    ui::KitSwitch* toggle() const { return m_switch; }

Q_SIGNALS:
    void toggled(bool on);

private:
    ui::KitSwitch* m_switch;
};

struct SettingsOption {
    QVariant value;
    QString title;
};

// The menu of a picker row: its label is the selected option's title, empty when none matches.
class SettingsMenuButton : public ui::KitButton {
    Q_OBJECT
public:
    SettingsMenuButton(QList<SettingsOption> options, QVariant selection, QWidget* parent = nullptr);
    QVariant selection() const { return m_selection; }
    QString labelText() const;
    const QList<SettingsOption>& options() const { return m_options; }
    // New titles (or options) in place; the selection stays.
    void setOptions(QList<SettingsOption> options);
    // What a click on the menu's item does (the tests choose items without opening the menu).
    void choose(const QVariant& value);
    QSize sizeHint() const override;

Q_SIGNALS:
    void chosen(const QVariant& value);

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;

private:
    void openMenu();
    QList<SettingsOption> m_options;
    QVariant m_selection;
};

class SettingsPickerRow : public SettingsRow {
    Q_OBJECT
public:
    SettingsPickerRow(const QString& title, QList<SettingsOption> options, QVariant selection,
                      const ui::AdaptiveColor& color, QWidget* parent = nullptr);
    SettingsMenuButton* menu() const { return m_menu; }

private:
    SettingsMenuButton* m_menu;
};

// A capsule of segments at the end of a row: the kit's segmented switch in its list look. A click
// selects its option at once and hands the value to `chosen`, also when it was already selected.
ui::EntrySheetSwitch* segmentedChoice(const QList<SettingsOption>& options, const QVariant& selection,
                                      std::function<void(const QVariant&)> chosen);

// Padded content on a card of radius 20; used by pages outside the settings window too.
class SettingsCard : public QWidget {
    Q_OBJECT
public:
    explicit SettingsCard(double padding = 16, QWidget* parent = nullptr);
    QVBoxLayout* column() const { return m_column; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_column;
};

}  // namespace pennrook::settings
