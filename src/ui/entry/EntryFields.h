#pragma once

#include "ui/KitPainter.h"

#include <QtCore/QVariant>
#include <QtGui/QValidator>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;

namespace pennrook::ui {

class NumericValueAnimation;

// A borderless, transparent text field in the kit's font and inks (placeholder in the tertiary
// ink), restyled when the theme or the text size changes.
class BareLineEdit : public QLineEdit {
    Q_OBJECT
public:
    BareLineEdit(double designSize, FontWeight weight, QWidget* parent = nullptr);
    void setLetterSpacing(double spacing);
    void restyle();
    // Overrides the font of the moment (the hero amount shrinks its font to fit).
    void setFontScale(double scale);
    // Aligns the text by the field's layout direction: a line edit on its own takes leading and
    // trailing from the direction of the typed text, which puts Latin text in a right-to-left row
    // against the caption.
    void setLayoutAlignment(Qt::Alignment alignment);

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    double m_size;
    FontWeight m_weight;
    double m_letterSpacing = 0;
    double m_scale = 1.0;
    std::optional<Qt::Alignment> m_layoutAlignment;
};

// One segment of an EntrySheetSwitch.
struct EntrySwitchOption {
    QVariant value;
    QString title;
    QString systemImage;
};

// How an EntrySheetSwitch is drawn: its segments' height, the track around them, the titles.
struct EntrySwitchLook {
    double segmentHeight;
    double inset;        // of the segments in the track
    double sidePadding;  // either side of a title
    double fontSize;
    AdaptiveColor track;

    static EntrySwitchLook form();       // a form's header
    static EntrySwitchLook smallForm();  // a form's body, a sheet's controls
    static EntrySwitchLook listRow();    // at the end of a settings row
};

// A segmented switch in a capsule track. It does not change its selection itself: a click (or an
// arrow key) reports the option's value in `optionSelected`, and the form answers with
// setSelection; the selected capsule then slides over (no motion when reduced).
class EntrySheetSwitch : public QWidget {
    Q_OBJECT
public:
    explicit EntrySheetSwitch(const QList<EntrySwitchOption>& options, const QVariant& selection = {},
                              bool fillsWidth = false, bool small = false, QWidget* parent = nullptr);
    EntrySheetSwitch(const QList<EntrySwitchOption>& options, const QVariant& selection, bool fillsWidth,
                     const EntrySwitchLook& look, QWidget* parent = nullptr);
    void setSelection(const QVariant& value);
    QVariant selection() const { return m_selection; }
    // New titles (a change of language): the selection stays.
    void setOptions(const QList<EntrySwitchOption>& options);
    const QList<EntrySwitchOption>& options() const { return m_options; }
    int selectedIndex() const;
    QRectF segmentRect(int index) const;
    int count() const { return int(m_options.size()); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void optionSelected(const QVariant& value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QList<double> naturalWidths() const;
    int segmentAt(const QPointF& pos) const;
    double segmentHeight() const;

    QList<EntrySwitchOption> m_options;
    QVariant m_selection;
    bool m_fillsWidth;
    EntrySwitchLook m_look;
    int m_pressed = -1;
    QRectF m_from;
    QVariantAnimation* m_slide;
};

// The large centred amount field: 44-point semibold digits that regroup with "," as they are
// typed ("98765" becomes "98,765"), an optional prefix that moves with the figure, and an optional
// caption. The row shrinks to half its size before the digits are cut. The text it holds when
// first shown is left as it is until it changes.
class EntryHeroAmount : public QWidget {
    Q_OBJECT
public:
    explicit EntryHeroAmount(const QString& prompt = QStringLiteral("0"), QWidget* parent = nullptr);
    QString text() const;
    void setText(const QString& text);
    void setPrefix(const QString& prefix);
    void setCaption(const QString& caption);
    QLineEdit* field() const { return m_field; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void textChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void relay(const QString& text);
    void place();
    QFont figureFont(double scale) const;
    double rowHeight() const;

    BareLineEdit* m_field;
    QString m_prefix;
    QString m_caption;
    double m_scale = 1.0;
};

// A figure in the hero amount's large style, without editing.
class EntryHeroFigure : public QWidget {
    Q_OBJECT
public:
    EntryHeroFigure(const QString& text, const AdaptiveColor& color, const QString& caption = {}, QWidget* parent = nullptr);
    void setText(const QString& text);
    // Sets the text rolling its digits from the one shown (at once when motion is reduced or the
    // figure is not on screen).
    void rollTo(const QString& text);
    QString text() const { return m_text; }
    NumericValueAnimation* animation() const { return m_roll; }
    void setCaption(const QString& caption);
    QString caption() const { return m_caption; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    NumericValueAnimation* m_roll;
    AdaptiveColor m_color;
    QString m_caption;
};

// The centred capsule field for a record's name.
class EntryNameField : public QWidget {
    Q_OBJECT
public:
    explicit EntryNameField(const QString& prompt, QWidget* parent = nullptr);
    QString text() const { return m_field->text(); }
    void setText(const QString& text) { m_field->setText(text); }
    QLineEdit* field() const { return m_field; }
    // The amber ring inside the capsule while the form needs a name here before it can save.
    void setWarningOutline(bool outlined);
    bool hasWarningOutline() const { return m_warningOutline; }
    QSize sizeHint() const override;

Q_SIGNALS:
    void textChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    BareLineEdit* m_field;
    bool m_warningOutline = false;
};

// A field of several lines (a message, a pasted statement): Tab moves on to the next control, as it
// does from every other field, rather than typing a tab no message needs.
class MessageField : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MessageField(QWidget* parent = nullptr);
};

// How an amount field keeps its text as it is typed, pasted or deleted. Installed on the field as
// its validator, so the rewriting happens inside the field's own edit: the text it shows, its
// `textChanged` and its `textEdited` are the same text, once per edit, and whoever reads the field
// (a row relaying it, a form keeping a draft) can never keep a text from before the rewriting.
class AmountTyping : public QValidator {
    Q_OBJECT
public:
    enum class Form {
        // The whole part grouped with "," as it is typed (see groupAmountInput), while the field
        // is shown; what the program puts in a field not yet shown stays as given. A text the
        // field cannot regroup ("1.250.000", "12,5") stays as typed, to be read or refused.
        grouped,
        // The normal form of sanitizeAmountInput: grouped digits, at most 15 whole ones and
        // `decimals` after the point; anything else goes as it is typed.
        normal,
    };

    // Installs the keeping on `field` (replacing any validator it had) and returns it.
    static AmountTyping* install(QLineEdit* field, Form form, int decimals = 2);
    // The keeping installed on `field`, if any.
    static AmountTyping* of(const QLineEdit* field);

    Form form() const { return m_form; }
    // For the normal form: a new count of decimals, applied at once to the text shown.
    void setDecimals(int decimals);
    // Puts `text` in the field exactly as given (a figure the program computed), the next typing
    // regrouping from it.
    void setTextAsGiven(const QString& text);
    // Puts `text` in the field in the form a typed text would take, shown or not.
    void setTextInForm(const QString& text);

    State validate(QString& input, int& pos) const override;

private:
    AmountTyping(QLineEdit* field, Form form, int decimals);
    QString kept(const QString& text, int& pos) const;

    QLineEdit* m_field;
    Form m_form;
    int m_decimals;
    // The text the field showed after its last change: what tells the commas the field put in
    // from those the user types.
    QString m_shown;
    bool m_asGiven = false;
    bool m_inForm = false;
};

// The font of the hero figures: 44 semibold with tracking −0.8 (the hero amount's tokens).
QFont heroFigureFont(double scale = 1.0);

}  // namespace pennrook::ui
