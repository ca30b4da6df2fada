#pragma once

#include "interface/RecordSave.h"
#include "ui/controls/KitButton.h"
#include "ui/entry/EntrySheet.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QStringList>

#include <functional>

class QLineEdit;

namespace pennrook::ui {
class BareLineEdit;
class EntryDangerButton;
class EntryHint;
class EntryIssueLine;
class EntryNameField;
}  // namespace pennrook::ui

namespace pennrook::features::categories {

// The grid of symbols to pick from: eight columns of rounded cells, the chosen one tinted in the
// chosen colour. A click (or Space on the focused cell) reports the symbol; the sheet answers with
// setSelection. Drawn as one widget: the grid holds over a hundred cells.
class SymbolGrid : public QWidget {
    Q_OBJECT
public:
    explicit SymbolGrid(QWidget* parent = nullptr);
    void setSymbols(const QStringList& symbols);
    QStringList symbols() const { return m_symbols; }
    // A symbol that is not in the grid selects no cell.
    void setSelection(const QString& symbol);
    void setTint(const ui::AdaptiveColor& tint);
    QRectF cellRect(int index) const;
    int rowCount() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

Q_SIGNALS:
    void picked(const QString& symbol);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int cellAt(const QPointF& pos) const;
    double cellWidth(double width) const;

    QStringList m_symbols;
    QString m_selection;
    ui::AdaptiveColor m_tint;
    int m_pressed = -1;
    int m_focusCell = 0;
};

// One colour of the palette: a filled circle, ringed while chosen.
class PaletteSwatch : public ui::KitButton {
    Q_OBJECT
public:
    PaletteSwatch(int index, QWidget* parent = nullptr);
    int index() const { return m_index; }
    QSize sizeHint() const override;

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;

private:
    int m_index;
};

// The sheet in which a category or subcategory is named and given a symbol and a colour. It knows
// nothing of categories: its opener passes the title, the first values and what saving (and, for a
// renamed built-in category, resetting) does; an action's saved answer closes the sheet, any other
// keeps it open with everything as the user left it, and a refusal with a reason (the category was
// deleted meanwhile) shows it under the name until a later save.
class CategoryEditSheet : public ui::EntrySheet {
    Q_OBJECT
public:
    using SaveAction = std::function<QCoro::Task<app::RecordSaveResult>(QString name, QString symbol, qint64 colorIndex)>;
    using ResetAction = std::function<QCoro::Task<bool>()>;

    struct Inputs {
        QString title;
        QString initialLabel;
        QString initialIcon;  // empty stands for "tag.fill"
        qint64 initialColorIndex = 0;
        bool canReset = false;
        SaveAction onSave;
        ResetAction onReset;
    };

    explicit CategoryEditSheet(Inputs inputs, QWidget* parent = nullptr);

    QString label() const;
    QString icon() const { return m_icon; }
    int colorIndex() const { return m_colorIndex; }
    QString search() const;
    bool isSaving() const { return m_saving; }
    bool isLoaded() const { return m_loaded; }

    ui::EntryNameField* nameField() const { return m_name; }
    QLineEdit* searchField() const;
    SymbolGrid* symbolGrid() const { return m_grid; }
    ui::EntryHint* noIconsHint() const { return m_noIcons; }
    // Hidden unless the last save was refused with a reason.
    ui::EntryIssueLine* issueLine() const { return m_issue; }
    QList<PaletteSwatch*> swatches() const { return m_swatches; }
    // Present only when the opener offers a reset.
    ui::EntryDangerButton* resetButton() const { return m_reset; }

    // Copies the first values in, once (the first showing does it; tests may call it themselves).
    void loadInitialValues();
    void chooseColor(int index);
    void chooseIcon(const QString& symbol);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<> runSave();
    QCoro::Task<> runReset();
    void refresh();

    Inputs m_inputs;
    QString m_icon;
    int m_colorIndex = 0;
    bool m_saving = false;
    bool m_loaded = false;

    class Preview;
    Preview* m_preview;
    ui::EntryNameField* m_name;
    ui::EntryIssueLine* m_issue;
    QList<PaletteSwatch*> m_swatches;
    class SearchField;
    SearchField* m_search;
    SymbolGrid* m_grid;
    ui::EntryHint* m_noIcons;
    ui::EntryDangerButton* m_reset = nullptr;
};

}  // namespace pennrook::features::categories
