#pragma once

#include "ui/controls/KitButton.h"

#include <QtCore/QPointer>
#include <QtWidgets/QDialog>
#include <QtWidgets/QScrollArea>

class QHBoxLayout;
class QVBoxLayout;
class QVariantAnimation;

namespace pennrook::ui {

class FitHeight;

// The round close button of a sheet: an "xmark" on a control-fill circle, 38 × 38.
class SheetCloseButton : public KitButton {
    Q_OBJECT
public:
    explicit SheetCloseButton(const QString& label, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {38, 38}; }

protected:
    void paintButton(QPainter& painter, const PaintContext& ctx) override;
};

// The round save button: a checkmark (or a spinner while saving) on the accent colour. Disabled
// unless the form can be saved and no save is running; drawn at 45 % while the form cannot be
// saved, at full strength otherwise (a running save shows a full, disabled button).
class EntrySaveButton : public KitButton {
    Q_OBJECT
public:
    explicit EntrySaveButton(QWidget* parent = nullptr);
    void setState(bool canSave, bool isSaving, const QString& saveLabel);
    bool canSave() const { return m_canSave; }
    bool isSaving() const { return m_isSaving; }
    double targetOpacity() const { return m_canSave || m_isSaving ? 1.0 : 0.45; }
    QSize sizeHint() const override { return {38, 38}; }

protected:
    void paintButton(QPainter& painter, const PaintContext& ctx) override;

private:
    bool m_canSave = false;
    bool m_isSaving = false;
    double m_opacity = 0.45;
    QVariantAnimation* m_fade;
    QVariantAnimation* m_spin;
};

// The centred title of a sheet with an optional subtitle line. With an icon the tile leads and
// the lines beside it align to their leading edge, the group still centred.
class EntrySheetTitle : public QWidget {
    Q_OBJECT
public:
    explicit EntrySheetTitle(const QString& title, const QString& subtitle = {}, QWidget* parent = nullptr);
    void setTitle(const QString& title, const QString& subtitle = {});
    // An icon tile (28 points, corners of 8) before the texts; an empty symbol removes it.
    void setIcon(const QString& systemImage, const AdaptiveColor& color);
    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    QString iconSymbol() const { return m_icon; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double textWidth() const;

    QString m_title;
    QString m_subtitle;
    QString m_icon;
    AdaptiveColor m_iconColor;
};

// A scroll area that reports the full height of its content, so a FitHeight around it can grow
// the sheet with its rows.
class FitScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit FitScrollArea(QWidget* parent = nullptr);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keepContentWidth();
};

// The scrolling body of a sheet: rows 14 apart, inset 20 at the sides, 6 on top and 22 below, in a
// FitHeight between 60 and `maxHeight`.
class EntrySheetBody : public QWidget {
    Q_OBJECT
public:
    explicit EntrySheetBody(double maxHeight = 700, QWidget* parent = nullptr);
    void addWidget(QWidget* row);
    QVBoxLayout* rows() const { return m_rows; }
    void setMaxHeight(double maxHeight);
    double maxHeight() const;
    FitScrollArea* scrollArea() const { return m_scroll; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    // Drops the heights kept from before rows came or changed (their layout request may still be
    // on its way), so the next measure is of the rows as they stand.
    void remeasure();

Q_SIGNALS:
    // The rows asked for a new layout: the sheet recomputes its height.
    void contentResized();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FitHeight* m_fit;
    FitScrollArea* m_scroll;
    QWidget* m_content;
    QVBoxLayout* m_rows;
};

// The frame of every add and edit sheet: a cancel button, a centre slot and the save button above
// the scrolling body, on the sheet background, at a fixed width. Window-modal: Return saves while
// the save button is enabled, Escape cancels. Saving only emits `saveRequested`; the caller closes
// the sheet (accept()) once its save succeeded.
class EntrySheet : public QDialog {
    Q_OBJECT
public:
    explicit EntrySheet(QWidget* parent = nullptr, double width = 540, double maxHeight = 700);

    void setCenter(QWidget* center);
    void addContent(QWidget* row);
    EntrySheetBody* body() const { return m_body; }

    void setCanSave(bool canSave);
    void setSaving(bool isSaving);
    void setSaveLabel(const QString& saveLabel);
    bool canSave() const { return m_canSave; }
    bool isSaving() const { return m_isSaving; }

    SheetCloseButton* cancelButton() const { return m_cancel; }
    EntrySaveButton* saveButton() const { return m_save; }

    // Opens the sheet on its parent window without blocking.
    void present();

    // The field that takes the keyboard as the sheet opens (the amount, mostly), so the user types
    // straight away; without one, the first field of the body that takes typing does.
    void setFirstFocus(QWidget* field);

Q_SIGNALS:
    void saveRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refreshSave();
    void fitHeight();
    QWidget* firstTypedField() const;

    SheetCloseButton* m_cancel;
    QPointer<QWidget> m_center;
    QHBoxLayout* m_header;
    EntrySaveButton* m_save;
    EntrySheetBody* m_body;
    int m_width;  // asked for; narrower on a smaller screen
    bool m_canSave = false;
    bool m_isSaving = false;
    QString m_saveLabel;
    QPointer<QWidget> m_firstFocus;
};

// The frame of a read-only sheet: a close button, a centred title (kept 110 points clear of either
// end) and a slot for trailing controls above the same scrolling body. Escape closes it.
class DetailSheet : public QDialog {
    Q_OBJECT
public:
    DetailSheet(const QString& title, const QString& subtitle = {}, QWidget* parent = nullptr, double width = 540,
                double maxHeight = 700);

    void setTrailing(QWidget* trailing);
    void addContent(QWidget* row);
    EntrySheetBody* body() const { return m_body; }
    EntrySheetTitle* titleView() const { return m_title; }
    SheetCloseButton* closeButton() const { return m_close; }
    void present();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fitHeight();
    void placeHeader();

    QWidget* m_header;
    SheetCloseButton* m_close;
    EntrySheetTitle* m_title;
    QPointer<QWidget> m_trailing;
    EntrySheetBody* m_body;
    int m_width;  // asked for; narrower on a smaller screen
};

}  // namespace pennrook::ui
