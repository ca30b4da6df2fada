#pragma once

#include "ui/DesignTokens.h"
#include "ui/entry/EntryRows.h"

#include <QtWidgets/QWidget>

class QLineEdit;

namespace pennrook::ui {
class ThemedLabel;
}

namespace pennrook::features::admin {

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

}  // namespace pennrook::features::admin
