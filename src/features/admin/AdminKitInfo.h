#pragma once

#include <QtWidgets/QWidget>

class QVBoxLayout;

namespace pennrook::features::admin {

// A card of label–value rows with hairline dividers between them: the label on the leading side,
// the value (plain text, selectable, wrapping with its lines at the trailing edge; monospaced for
// identifiers and codes) on the trailing side.
class AdminInfoCard : public QWidget {
    Q_OBJECT
public:
    explicit AdminInfoCard(QWidget* parent = nullptr);
    // The value's label (objectName "admin.infoValue"), for tests.
    QWidget* addRow(const QString& title, const QString& value, bool mono = false);
    void clear();
    int rowCount() const { return m_count; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_rows;
    int m_count = 0;
};

// A full-width note in small secondary text.
QWidget* adminFootnote(const QString& text, QWidget* parent);

}  // namespace pennrook::features::admin
