#pragma once

#include "ui/DesignTokens.h"
#include "ui/controls/GlassControls.h"
#include "ui/entry/EntryRows.h"
#include "ui/tokens/Admin.h"

#include <functional>

#include <QtCore/QPointer>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QWidget>

class QLineEdit;

class QPushButton;

namespace pennrook::ui {
class DetailSheet;
class ThemedLabel;
struct DeleteConfirmation;
}

namespace pennrook::features::admin {

// The console's own words on the buttons of its questions and alerts: the console speaks English
// in every language of the app, so none of its buttons is the app's (or the platform's) word.
inline constexpr char16_t kAdminCancel[] = u"Cancel";
inline constexpr char16_t kAdminOK[] = u"OK";

// The console's question before something goes (an account, an app, the error log): the kit's
// deletion question with the console's "Cancel" beside its destructive button.
ui::DeleteConfirmation adminDeleteConfirmation(QWidget* parent, const QString& question, const QString& detail,
                                               const QString& removeTitle);
// A button of the console's own words on a question of its own: `title` in `role`.
QPushButton* addAdminButton(QMessageBox* box, const QString& title, QMessageBox::ButtonRole role);

// A line of explanation or failure under a sheet's fields, wrapping as needed, 6 points in from
// either side; plain text in its colour.
class AdminSheetHint : public QWidget {
    Q_OBJECT
public:
    AdminSheetHint(const QString& text, const ui::AdaptiveColor& color, Qt::Alignment alignment = Qt::AlignLeading,
                   QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const;

private:
    ui::ThemedLabel* m_label;
};

// A labelled password row: a masked field with no placeholder and no way to reveal it.
class AdminSecureRow : public ui::EntryRow {
    Q_OBJECT
public:
    AdminSecureRow(const QString& label, QWidget* parent = nullptr);
    QLineEdit* field() const { return m_field; }
    QString text() const;

Q_SIGNALS:
    void textChanged(const QString& text);

private:
    QLineEdit* m_field;
};

// `content` centred in a row of its own, 2 points below what comes before (a sheet's avatar or icon).
QWidget* centredInRow(QWidget* content, QWidget* parent);
// The closing button of a console sheet: "Done" as a small secondary capsule, as wide as its title.
// Return in its window runs it as a click would, unless the control with the focus takes the key.
class AdminSheetDoneButton : public ui::PNCapsuleButton {
    Q_OBJECT
public:
    explicit AdminSheetDoneButton(std::function<void()> action, QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchWindow();

    QPointer<QWidget> m_window;
};

// Puts a Done button at the trailing end of `sheet`'s header; it closes the sheet.
AdminSheetDoneButton* addAdminSheetDone(ui::DetailSheet& sheet);

// One label and value line of a sheet's detail list: the label on one line in the primary ink, the
// value at the trailing end in its colour, selectable and wrapping onto lines of its own; padded
// 15 above and below and 16 at the sides, at least 50 high. Digits of consecutive rows line up
// (the kit font's digits are all of one width); `mono` sets the value in the monospaced family,
// a point smaller.
class AdminSheetRow : public QWidget {
    Q_OBJECT
public:
    AdminSheetRow(const QString& title, const QString& value, bool mono = false,
                  const ui::AdaptiveColor& valueColor = ui::DesignTokens::inkSecondary(), QWidget* parent = nullptr);
    QString title() const;
    QString value() const;
    ui::ThemedLabel* valueLabel() const { return m_value; }

    static constexpr int kMinimumHeight = ui::DesignTokens::admin::sheetRowMinHeight;
    static constexpr int kVerticalPadding = ui::DesignTokens::admin::sheetRowVerticalPadding;
    static constexpr int kSidePadding = ui::DesignTokens::spacing::xl;

protected:
    void changeEvent(QEvent* event) override;

private:
    // The value keeps to the row's trailing end whatever it reads in: a selectable label aligns
    // by its text's direction, so an English value in a right-to-left row would stand against the
    // title.
    void alignValue();

    ui::ThemedLabel* m_title;
    ui::ThemedLabel* m_value;
};

}  // namespace pennrook::features::admin
