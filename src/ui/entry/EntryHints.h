#pragma once

#include "ui/controls/KitButton.h"
#include "ui/controls/KitLabel.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <optional>

namespace pennrook::ui {

// A line of explanation between form groups, wrapping as needed. Centred text sits in the middle
// of the row; any other alignment keeps the text block at the leading edge and aligns its lines
// among themselves.
class EntryHint : public QWidget {
    Q_OBJECT
public:
    explicit EntryHint(const QString& text, Qt::Alignment alignment = Qt::AlignLeading, QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return m_text; }
    QRect textBlock() const;
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF blockFor(double width) const;

    QString m_text;
    Qt::Alignment m_alignment;
};

// The line of a form that says why a typed amount does not read ("This currency has no
// decimals"), centred in the negative colour; hidden while there is nothing to say. A reason too
// long for one line (a field's name and the rule, in a longer language) wraps onto more, never
// cut. Named "amountIssue" in every sheet. A save that stored nothing (the record was deleted
// while the form was open) says so on the same line, in place of any amount issue, until the form
// clears it.
class EntryIssueLine : public KitLabel {
    Q_OBJECT
public:
    explicit EntryIssueLine(QWidget* parent = nullptr);
    void setIssue(const std::optional<QString>& issue);
    void setSaveRefusal(const std::optional<QString>& refusal);
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showText(const std::optional<QString>& text);

    std::optional<QString> m_issue;
    std::optional<QString> m_refusal;
};

// The heading of a form section with optional trailing content at least 8 points away.
class EntrySectionTitle : public QWidget {
    Q_OBJECT
public:
    explicit EntrySectionTitle(const QString& title, QWidget* trailing = nullptr, QWidget* parent = nullptr);
    QString title() const { return m_title; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
};

// The full-width destructive button at the foot of a detail sheet: clickable across its whole
// 36-point row.
class EntryDangerButton : public KitButton {
    Q_OBJECT
public:
    explicit EntryDangerButton(const QString& title, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintButton(QPainter& painter, const PaintContext& ctx) override;
    double shapeRadius() const override;
};

}  // namespace pennrook::ui
