/*
 * Supplies the parts that console sheets are built from: questions, hints, a password row, the
 * Done button and label-value rows. Most of them wrap a kit control and set its text, alignment
 * and spacing. Two also react to what happens around them: the Done button follows whichever
 * window it ends up in and listens there for Return, and a detail row realigns its value when the
 * layout direction changes.
 */
#include "features/admin/kit/AdminKitSheet.h"

#include "ui/PlainText.h"
#include "ui/Typography.h"
#include "ui/controls/DeleteConfirmation.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntrySheet.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::admin {

namespace T = ui::DesignTokens;

ui::DeleteConfirmation adminDeleteConfirmation(QWidget* parent, const QString& question, const QString& detail,
                                               const QString& removeTitle)
{
    return ui::makeDeleteConfirmation(parent, question, detail, removeTitle, QString::fromUtf16(kAdminCancel));
}

QPushButton* addAdminButton(QMessageBox* box, const QString& title, QMessageBox::ButtonRole role)
{
    // Qt reads "&" in a button's text as the mark of a shortcut key, so the title goes through
    // withoutMnemonics first.
    return box->addButton(ui::withoutMnemonics(title), role);
}

AdminSheetHint::AdminSheetHint(const QString& text, const ui::AdaptiveColor& color, Qt::Alignment alignment,
                               QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(T::spacing::s, 0, T::spacing::s, 0);
    m_label = new ui::ThemedLabel(text, T::typeSize::subheadline, ui::FontWeight::regular, color, ui::TextLines::wrapped, this);
    // The caller gives the horizontal side only; the vertical centring is added here.
    m_label->setAlignment(alignment | Qt::AlignVCenter);
    column->addWidget(m_label);
}

void AdminSheetHint::setText(const QString& text) { m_label->setText(text); }
QString AdminSheetHint::text() const { return m_label->text(); }

AdminSecureRow::AdminSecureRow(const QString& label, QWidget* parent) : EntryRow(label, {}, false, parent)
{
    auto* field = new ui::BareLineEdit(T::typeSize::body, ui::FontWeight::regular, this);
    field->setEchoMode(QLineEdit::Password);
    // The visible label is a separate part of the row, so the field carries the same words as its
    // own accessible name.
    field->setAccessibleName(label);
    field->setPlaceholderText({});
    field->setLayoutAlignment(Qt::AlignTrailing);
    m_field = field;
    setTrailing(field);
    // Passes every edit on as the row's own signal, including changes made by code through
    // field().
    connect(field, &QLineEdit::textChanged, this, &AdminSecureRow::textChanged);
}

QString AdminSecureRow::text() const { return m_field->text(); }

QWidget* centredInRow(QWidget* content, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, T::spacing::xxs, 0, 0);
    // Equal stretches on both sides keep the content in the middle at its own width; the layout
    // makes `holder` its parent.
    row->addStretch(1);
    row->addWidget(content);
    row->addStretch(1);
    return holder;
}

// ---- done ----------------------------------------------------------------------------------------

AdminSheetDoneButton::AdminSheetDoneButton(std::function<void()> action, QWidget* parent)
    : PNCapsuleButton(QStringLiteral("Done"), {ui::PNCapsuleButtonStyle::Kind::secondary, true, false}, parent)
{
    setObjectName(QStringLiteral("admin.sheetDone"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        // An empty function is allowed and makes the button do nothing; calling it unchecked would
        // throw.
        if (action) action();
    });
}

bool AdminSheetDoneButton::event(QEvent* event)
{
    // The button reaches its sheet through holders that are placed later: it looks at its window
    // again whenever it or an ancestor moves, and when it is shown.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) watchWindow();
    return PNCapsuleButton::event(event);
}

void AdminSheetDoneButton::watchWindow()
{
    QWidget* current = window();
    // Show events come repeatedly, and most find the window unchanged.
    if (current == m_window) return;
    // The filter is taken off the former window, or Return there would still press this button.
    // The QPointer is null if that window has been destroyed.
    if (m_window) m_window->removeEventFilter(this);
    m_window = current;
    // A button without a parent is its own window; it is remembered but not filtered, so the
    // button does not watch its own events.
    if (m_window && m_window != this) m_window->installEventFilter(this);
}

bool AdminSheetDoneButton::eventFilter(QObject* watched, QEvent* event)
{
    // The window sees a key only when the control with the focus left it alone.
    if (watched == m_window && event->type() == QEvent::KeyPress && isVisible() && isEnabled()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter on the number pad arrives with KeypadModifier set, so that bit is masked out
        // before the test. Plain Return and keypad Enter pass, while Ctrl+Return keeps its Control
        // bit and is left to the window.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            click();
            // Marks the key as handled, so the window does not also act on it, for example with a
            // default button.
            return true;
        }
    }
    return PNCapsuleButton::eventFilter(watched, event);
}

AdminSheetDoneButton* addAdminSheetDone(ui::DetailSheet& sheet)
{
    // The button holds the sheet weakly: a click after the sheet is gone does nothing.
    auto* done = new AdminSheetDoneButton([sheet = QPointer<ui::DetailSheet>(&sheet)] {
        if (sheet) sheet->close();
    });
    sheet.setTrailing(done);
    return done;
}

// ---- row -----------------------------------------------------------------------------------------

AdminSheetRow::AdminSheetRow(const QString& title, const QString& value, bool mono, const ui::AdaptiveColor& valueColor,
                             QWidget* parent)
    : QWidget(parent)
{
    // A row shorter than the minimum sits in the middle of it.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kSidePadding, kVerticalPadding, kSidePadding, kVerticalPadding);
    column->setSpacing(0);
    auto* line = new QHBoxLayout;
    line->setSpacing(T::spacing::l);
    column->addStretch(1);
    column->addLayout(line);
    column->addStretch(1);
    m_title = new ui::ThemedLabel(title, T::typeSize::body, ui::FontWeight::regular, T::inkPrimary(), ui::TextLines::single, this);
    m_title->setTextFormat(Qt::PlainText);
    // The label keeps its width; the value wraps before the label is cut.
    m_title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_value = new ui::ThemedLabel(value, mono ? 13.5 : 14.5, ui::FontWeight::regular, valueColor, ui::TextLines::wrapped, this);
    // Names and values are shown as typed; without this a label may take text such as "<b>x</b>"
    // for markup and hide the tags.
    m_value->setTextFormat(Qt::PlainText);
    m_value->setMonospaced(mono);
    alignValue();
    m_value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Its height follows its width: a value that fits on one line takes one line's height (the
    // label's guess of a size alone would break a date onto two lines and heighten the row).
    QSizePolicy valuePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // setSizePolicy takes a copy, so the flag has to be set before the policy is handed over.
    valuePolicy.setHeightForWidth(true);
    m_value->setSizePolicy(valuePolicy);
    // Both start at the top, so that the label stands on the value's first line.
    line->addWidget(m_title, 0, Qt::AlignTop);
    line->addSpacing(T::spacing::l);
    line->addWidget(m_value, 1, Qt::AlignTop);
    setMinimumHeight(kMinimumHeight);
    // Read out as one pair. Both are set here once, which holds because the row has no setters for
    // its texts.
    setAccessibleName(title);
    setAccessibleDescription(value);
}

void AdminSheetRow::alignValue()
{
    // AlignAbsolute stops Qt from mirroring the side again. In a right-to-left row the value goes
    // left; without the flag AlignLeft would be turned into right there and put the value beside
    // its title.
    m_value->setAlignment((isRightToLeft() ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute | Qt::AlignVCenter);
}

void AdminSheetRow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // An absolute side does not turn with the layout, so it is chosen anew after the base class
    // has handled the change.
    if (event->type() == QEvent::LayoutDirectionChange) alignValue();
}

QString AdminSheetRow::title() const { return m_title->text(); }
QString AdminSheetRow::value() const { return m_value->text(); }

}  // namespace pennrook::features::admin

#include "moc_AdminKitSheet.cpp"
