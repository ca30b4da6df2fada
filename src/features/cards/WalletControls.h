#pragma once

#include "ui/page/CurrencyViewContext.h"
#include "ui/controls/KitButton.h"
#include "ui/entry/EntryRows.h"

#include <QtCore/QDate>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtGui/QColor>

#include <array>
#include <functional>

namespace pennrook::features {

// One round colour choice: a 30-point circle of the colour's gradient, ringed while selected.
class WalletSwatch : public ui::KitButton {
    Q_OBJECT
public:
    WalletSwatch(std::array<QColor, 3> fill, const QString& label, bool selected, QWidget* parent = nullptr);
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override { return {36, 36}; }

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;

private:
    std::array<QColor, 3> m_fill;
    bool m_selected;
};

// The currency row of the card and wallet forms: the chosen currency, and (while enabled) a panel
// with the currency list that reports the picked code.
class WalletCurrencyRow : public ui::EntryRow {
    Q_OBJECT
public:
    WalletCurrencyRow(const QString& selection, CurrencyViewContext context, bool enabled, bool loadsRates,
                      QWidget* parent = nullptr);

Q_SIGNALS:
    void picked(const QString& code);
};

// A date on the forms' menu capsule that opens a calendar under it. Picking a day writes it at once
// and leaves the calendar open; a second click or a click outside closes it.
class WalletDateField : public ui::EntryMenuLabel {
    Q_OBJECT
public:
    explicit WalletDateField(const QDate& date, QWidget* parent = nullptr);
    QDate date() const { return m_date; }
    void setDate(const QDate& date);
    bool isOpen() const { return m_popup && m_popup->isVisible(); }
    QWidget* popup() const { return m_popup; }

Q_SIGNALS:
    void dateChanged(const QDate& date);

private:
    void toggle();
    void showDate();

    QDate m_date;
    QPointer<QWidget> m_popup;
};

// A titled group of expense-category chips; clicking one adds it to or takes it from the set.
class CategoryChipPicker : public QWidget {
    Q_OBJECT
public:
    CategoryChipPicker(const QString& title, const QList<QString>& options, QSet<QString> selected,
                       QWidget* parent = nullptr);

Q_SIGNALS:
    void selectionChanged(const QSet<QString>& selected);

private:
    QSet<QString> m_selected;
};

// The round pencil button of a section heading.
class WalletEditButton : public ui::KitButton {
    Q_OBJECT
public:
    explicit WalletEditButton(const QString& label, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {28, 28}; }

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;
};

}  // namespace pennrook::features
