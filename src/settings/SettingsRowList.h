#pragma once

#include <QtWidgets/QListView>

// A list of rows drawn like a settings group (one rounded card, inset dividers between rows)
// for lists that can grow long: a model holds the rows, a delegate paints each one. The list is as
// tall as its rows; the page around it scrolls, never the list itself.
namespace pennrook::settings {

class SettingsRowList : public QListView {
    Q_OBJECT
public:
    explicit SettingsRowList(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Where the leading end of a divider starts (from the row's leading edge).
    void setDividerInset(int inset) { m_dividerInset = inset; }

Q_SIGNALS:
    // Return, Enter or Space on the current row: what a click on the row's action does.
    void rowTriggered(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void refit();
    int contentHeight() const;

    int m_dividerInset = 60;
};

}  // namespace pennrook::settings
