#pragma once

#include "model/document/CreditLine.h"
#include "ui/entry/EntryChips.h"
#include "ui/entry/EntryRows.h"

#include <QtCore/QDate>
#include <QtCore/QPointer>

#include <functional>
#include <optional>

namespace pennrook::ui {
class BareLineEdit;
}

namespace pennrook::features {
class CardServices;
}

namespace pennrook::features::loans {

// Shows an optional row of a loan form that has just been turned on, or hides one that was turned
// off (then `done` removes it): ease-out over 0.18 s, at once when motion is reduced. The form's
// state changes first; only the drawing follows.
void loanFormReveal(QWidget* row);
void loanFormCollapse(QWidget* row, std::function<void()> done);

// A text field in a capsule with a symbol before it; the label is its prompt and tooltip. Takes
// every character typed.
class LoanTextToken : public QWidget {
    Q_OBJECT
public:
    LoanTextToken(const QString& systemImage, const QString& label, QWidget* parent = nullptr);
    QString text() const;
    void setText(const QString& text);
    QLineEdit* field() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void textChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    QString m_systemImage;
    ui::BareLineEdit* m_field;
};

// The card a loan is billed to: a token titled with the chosen card's name (or "Billed to Card"),
// whose menu offers "None" and then the cards it is given, in their order.
class LoanCardToken : public ui::EntryMenuToken {
    Q_OBJECT
public:
    // `cards` draws the chosen card's face.
    explicit LoanCardToken(const CardServices* cards, QWidget* parent = nullptr);
    void setState(const QList<model::CreditLine>& cards, const std::optional<QString>& selection);
    const std::optional<QString>& selection() const { return m_selection; }
    // The chosen card among those offered; none when the selection names none of them.
    std::optional<model::CreditLine> selectedCard() const;

Q_SIGNALS:
    void selectionChosen(const std::optional<QString>& id);

private:
    void rebuild();
    QList<model::CreditLine> m_cards;
    std::optional<QString> m_selection;
    const CardServices* m_faces;
};

// A form row for a whole number (a count of months), kept as typed for the form to read.
class LoanDigitsRow : public ui::EntryRow {
    Q_OBJECT
public:
    LoanDigitsRow(const QString& label, const QString& prompt, bool removable = false, QWidget* parent = nullptr);
    QString text() const;
    void setText(const QString& text);
    void setPrompt(const QString& prompt);
    QLineEdit* field() const;

Q_SIGNALS:
    void textChanged(const QString& text);

private:
    ui::BareLineEdit* m_field;
};

// A form row for a decimal number (a rate), kept as typed for the form to read, with an optional
// unit after it.
class LoanDecimalRow : public ui::EntryRow {
    Q_OBJECT
public:
    LoanDecimalRow(const QString& label, const QString& prompt, const QString& suffix = {}, bool removable = false,
                   QWidget* parent = nullptr);
    QString text() const;
    void setText(const QString& text);
    QLineEdit* field() const;

Q_SIGNALS:
    void textChanged(const QString& text);

private:
    ui::BareLineEdit* m_field;
};

// A date shown as a menu label that opens a calendar; a pick writes the date at once and leaves
// the calendar open until it is dismissed. Days outside the range, when one is set, cannot be
// picked.
class LoanDateValue : public ui::EntryMenuLabel {
    Q_OBJECT
public:
    explicit LoanDateValue(const QDate& date, QWidget* parent = nullptr);
    QDate date() const { return m_date; }
    void setDate(const QDate& date);
    void setRange(const QDate& first, const QDate& last);
    bool isOpen() const { return m_popup; }
    QWidget* popup() const { return m_popup; }

Q_SIGNALS:
    void dateChanged(const QDate& date);

private:
    void toggle();
    QDate m_date;
    QDate m_first;
    QDate m_last;
    QPointer<QWidget> m_popup;
};

}  // namespace pennrook::features::loans
