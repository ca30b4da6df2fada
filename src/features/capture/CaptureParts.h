#pragma once

#include "model/capture/CapturedTransaction.h"
#include "ui/entry/EntryChips.h"

#include <QtWidgets/QWidget>

class QMimeData;

namespace pennrook::ui {
class PNCapsuleButton;
}

namespace pennrook::features::capture {

// The symbol of a capture's source.
QString captureSourceSymbol(model::capture::CaptureSource source);

// The leading symbol of a token, drawn as the token draws its own.
ui::EntryToken::Leading captureTokenSymbol(const QString& systemImage);

// A rounded panel on the surface colour behind its children.
class CaptureSurfaceBox : public QWidget {
    Q_OBJECT
public:
    explicit CaptureSurfaceBox(double radius, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_radius;
};

// A hairline one point high.
class CaptureHairline : public QWidget {
    Q_OBJECT
public:
    explicit CaptureHairline(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {8, 1}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A capture's source: its symbol and name, never squeezed.
class CaptureSourceBadge : public QWidget {
    Q_OBJECT
public:
    explicit CaptureSourceBadge(QWidget* parent = nullptr);
    void setSource(model::capture::CaptureSource source);
    QString text() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    model::capture::CaptureSource m_source = model::capture::CaptureSource::bankSMS;
};

// Where a receipt photo or a screenshot is dropped, with the buttons that choose a file or paste a
// picture. It takes pictures and local files only: a link to another machine is never fetched.
class CaptureDropArea : public QWidget {
    Q_OBJECT
public:
    explicit CaptureDropArea(QWidget* parent = nullptr);
    void setReading(bool reading);
    bool isReading() const { return m_reading; }
    bool isTargeted() const { return m_targeted; }
    QString title() const;
    QString symbol() const;
    ui::PNCapsuleButton* chooseButton() const { return m_choose; }
    ui::PNCapsuleButton* pasteButton() const { return m_paste; }
    QSize sizeHint() const override;

    // Whether a drag of `data` would be taken.
    static bool accepts(const QMimeData* data);

Q_SIGNALS:
    void chooseRequested();
    void pasteRequested();
    void imageDropped(const QImage& image);
    void fileDropped(const QString& path);

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setTargeted(bool targeted);

    bool m_reading = false;
    bool m_targeted = false;
    ui::PNCapsuleButton* m_choose;
    ui::PNCapsuleButton* m_paste;
};

}  // namespace pennrook::features::capture
