#pragma once

#include "ui/controls/ThemedLabel.h"

namespace pennrook::ui {

// One line of plain text that, given less width than it needs, is shortened with an ellipsis (in
// the middle unless told otherwise, so an identifier keeps its start and its end). It asks for the
// whole text's width and makes do with far less. Made selectable, the mouse selects what is shown,
// but copying (the shortcut or the menu) takes the whole text once it is shortened.
class ElidedLabel : public ThemedLabel {
    Q_OBJECT
public:
    ElidedLabel(const QString& text, double designSize, FontWeight weight, const AdaptiveColor& color,
                Qt::TextElideMode mode = Qt::ElideMiddle, QWidget* parent = nullptr);
    // Sets the whole text (QLabel's setText would set only what is shown).
    void setFullText(const QString& text);
    const QString& fullText() const { return m_full; }
    bool isElided() const { return text() != m_full; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void fit();
    void copyWhole() const;

    QString m_full;
    Qt::TextElideMode m_mode;
};

}  // namespace pennrook::ui
