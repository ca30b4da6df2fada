#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <optional>

namespace pennrook::model {
struct CreditLine;
}

namespace pennrook::app {

// Card pictures as the views draw them: a picture by its source, decoded to a bitmap, from memory
// when it is there. The card picture cache is the one implementation.
class CardPictures : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Card faces, the card form and the gallery's chosen picture; the gallery's tiles.
    static CardPictures& shared();
    static CardPictures& thumbnails();

    // The picture of `source`; `seed` is the picture itself when the caller has it (a photo just
    // uploaded under that address), so nothing is downloaded.
    virtual QCoro::Task<std::optional<QImage>> image(QString source, std::optional<QByteArray> seed = std::nullopt) = 0;
    // The picture of `source` no wider than `maxWidth` pixels, kept in memory under its own key.
    virtual QCoro::Task<std::optional<QImage>> sizedImage(QString source, int maxWidth) = 0;
    // What memory holds for `source`; never loads.
    virtual std::optional<QImage> cachedImage(const QString& source) const = 0;
    virtual std::optional<QImage> cachedSizedImage(const QString& source, int maxWidth) const = 0;
    // The shared pictures' picture of the line, when it is in memory.
    static std::optional<QImage> cachedImage(const model::CreditLine& line);

    // Stops the running load of `source` (a gallery tile scrolled away); its callers get nothing.
    virtual void cancel(const QString& source) = 0;

Q_SIGNALS:
    // A picture arrived in memory (views that drew their fallback repaint).
    void imageReady(const QString& memoryKey);
};

}  // namespace pennrook::app
