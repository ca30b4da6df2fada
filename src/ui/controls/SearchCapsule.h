#pragma once

#include <QtWidgets/QWidget>

namespace pennrook::ui {

class BareLineEdit;
class KitButton;

// A search field on a capsule of the card colour: the magnifier, the text with its prompt and,
// while anything is typed (blanks too), a button that clears it. Every colour is read when it is
// drawn, so the field follows a change of appearance while it is open.
class SearchCapsule : public QWidget {
    Q_OBJECT
public:
    explicit SearchCapsule(const QString& prompt, QWidget* parent = nullptr);
    BareLineEdit* field() const { return m_field; }
    KitButton* clearButton() const { return m_clear; }
    QString text() const;
    void setText(const QString& text);
    void setPrompt(const QString& prompt);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void textChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void placeField();

    BareLineEdit* m_field;
    KitButton* m_clear;
};

}  // namespace pennrook::ui
