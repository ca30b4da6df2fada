#pragma once

#include "ui/RowContent.h"
#include "ui/controls/KitButton.h"

#include <QtCore/QDate>
#include <QtCore/QPointer>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidget>

#include <functional>

namespace pennrook::ui {

class EntryCalendar;
class EntryFlowLayout;

// The kit's calendar in a popup window centred under `anchor`, shown at once: it closes on a pick,
// on Escape and on a click outside it (which still reaches what was clicked, unless that is
// `anchor`, whose click only closes it), hands the keyboard back to the form's field, and deletes
// itself when closed. Days outside `first` to `last` (where valid) cannot be picked. The caller
// connects the calendar's picks.
EntryCalendar* openCalendarPopup(QWidget* anchor, const QDate& selected, const QString& objectName,
                                 const QDate& first = {}, const QDate& last = {});

// A capsule that states one property of a record: a leading symbol, a title, an optional detail
// and an optional chevron; amber when it warns. On its own it only reports clicks.
class EntryToken : public KitButton {
    Q_OBJECT
public:
    explicit EntryToken(const QString& title, const QString& systemImage = {}, QWidget* parent = nullptr);
    void setTitle(const QString& title);
    void setDetail(const QString& detail);
    void setWarning(bool warning);
    void setShowsChevron(bool shows);
    // Pieces drawn before the title in place of the symbol (a caption and a card's face), made in
    // the context of each paint so their colours follow the theme.
    using Leading = std::function<QList<RowPiece>(const PaintContext&)>;
    void setLeading(Leading leading);
    const Leading& leading() const { return m_leading; }
    QString title() const { return text(); }
    QString detail() const { return m_detail; }
    bool isWarning() const { return m_warning; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintButton(QPainter& painter, const PaintContext& ctx) override;

private:
    QString m_systemImage;
    QString m_detail;
    bool m_warning = false;
    bool m_chevron = false;
    Leading m_leading;
};

// A token that opens a menu of choices; choosing runs the action's own handler.
class EntryMenuToken : public EntryToken {
    Q_OBJECT
public:
    EntryMenuToken(const QString& title, QMenu* menu, const QString& systemImage = {}, QWidget* parent = nullptr);
    QMenu* menu() const { return m_menu; }

private:
    QPointer<QMenu> m_menu;
};

// The short text a date token shows: "Today", else weekday and day-month, or the full date when
// the date lies in another year. `now` is the present (tests pass their own).
QString entryDateText(const QDateTime& date, const QDateTime& now = QDateTime::currentDateTime());

// A token showing a date that opens a calendar in a popup; picking a day writes it and closes the
// calendar, as do Escape and a click outside it.
class EntryDateToken : public EntryToken {
    Q_OBJECT
public:
    explicit EntryDateToken(const QDate& date, QWidget* parent = nullptr);
    QDate date() const { return m_date; }
    void setDate(const QDate& date);
    void setRange(const QDate& first, const QDate& last);
    bool isOpen() const;
    QWidget* popup() const { return m_popup; }

Q_SIGNALS:
    void dateChanged(const QDate& date);

private:
    void toggle();
    void refresh();

    QDate m_date;
    QDate m_first;
    QDate m_last;
    QPointer<QWidget> m_popup;
};

// Tokens (or chips) flowing into lines 8 apart, each line centred (or leading-aligned).
class EntryTokens : public QWidget {
    Q_OBJECT
public:
    explicit EntryTokens(bool centered = true, QWidget* parent = nullptr);
    // A parent alone would be taken for `centered`.
    explicit EntryTokens(QWidget* parent) = delete;
    void addWidget(QWidget* widget);
    EntryFlowLayout* flow() const { return m_flow; }

private:
    EntryFlowLayout* m_flow;
};

// One choice of a small set, tinted in the caller's colour while chosen.
class EntrySelectChip : public KitButton {
    Q_OBJECT
public:
    EntrySelectChip(const QString& title, const AdaptiveColor& color, bool selected = false, bool compact = false,
                    QWidget* parent = nullptr);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    void setSystemImage(const QString& systemImage);
    const QString& systemImage() const { return m_systemImage; }
    const AdaptiveColor& color() const { return m_color; }
    void setBadge(const QString& badge);
    QSize sizeHint() const override;

protected:
    void paintButton(QPainter& painter, const PaintContext& ctx) override;

private:
    AdaptiveColor m_color;
    bool m_selected;
    bool m_compact;
    QString m_systemImage;
    QString m_badge;
};

// An offer to add an optional detail: dashed outline, no fill.
class EntryExtraChip : public KitButton {
    Q_OBJECT
public:
    EntryExtraChip(const QString& title, const QString& systemImage, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintButton(QPainter& painter, const PaintContext& ctx) override;

private:
    QString m_systemImage;
};

// An optional detail that is on: accent tint and outline, with a small cross to switch it off.
class EntryOnChip : public KitButton {
    Q_OBJECT
public:
    EntryOnChip(const QString& title, const QString& systemImage, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintButton(QPainter& painter, const PaintContext& ctx) override;

private:
    QString m_systemImage;
};

// Chips in wrapped lines, 8 apart.
class EntryChips : public EntryTokens {
    Q_OBJECT
public:
    explicit EntryChips(bool centered = false, QWidget* parent = nullptr) : EntryTokens(centered, parent) {}
    // A parent alone would be taken for `centered`.
    explicit EntryChips(QWidget* parent) = delete;
};

}  // namespace pennrook::ui
