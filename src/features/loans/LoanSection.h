#pragma once

#include "ui/controls/KitButton.h"

#include <QtWidgets/QWidget>

namespace pennrook::ui {
class SectionHeading;
}

namespace pennrook::features::loans {

// A titled section of a detail pane: the heading with an optional trailing control, then the body.
class LoanSection : public QWidget {
    Q_OBJECT
public:
    LoanSection(const QString& title, QWidget* trailing, QWidget* content, QWidget* parent = nullptr);
    ui::SectionHeading* heading() const { return m_heading; }

private:
    ui::SectionHeading* m_heading;
};

// "Show all (n)" under a shortened schedule, "Show less" once it shows everything; a click flips
// the choice, which the owner keeps.
class LoanShowAllLink : public ui::KitButton {
    Q_OBJECT
public:
    LoanShowAllLink(qsizetype count, bool showsAll, QWidget* parent = nullptr);
    bool showsAll() const { return m_showsAll; }
    QString title() const;
    QSize sizeHint() const override;

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;

private:
    qsizetype m_count;
    bool m_showsAll;
};

}  // namespace pennrook::features::loans
