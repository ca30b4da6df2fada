#pragma once

#include <QtWidgets/QWidget>

namespace pennrook::features::transactions {

// A warning line: the "exclamationmark.circle" symbol and the text in amber, wrapping, centred.
class TxWarningHint : public QWidget {
    Q_OBJECT
public:
    explicit TxWarningHint(const QString& text = {}, QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return m_text; }
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

}  // namespace pennrook::features::transactions
