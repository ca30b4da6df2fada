#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>

#include <vector>

namespace pennrook::model {

// A JSON text as the pieces it was put together from, in order. Texts kept elsewhere (a card
// written before, a member of the document) stand in it shared, not copied; the short runs between
// them (braces, commas, keys) are gathered into pieces of its own. A file takes the pieces as they
// are; whatever needs the text in one place (a request's body) joins it there.
class EncodedText {
public:
    EncodedText() = default;
    // The whole text in one piece.
    explicit EncodedText(QByteArray whole);

    // `text` as it stands, shared with whoever else holds it.
    void appendShared(const QByteArray& text);
    // `text` copied, onto the run of short pieces at the end.
    void appendCopy(QByteArrayView text);

    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    const std::vector<QByteArray>& pieces() const { return m_pieces; }

    // The pieces one after the other at the end of `out`.
    void appendTo(QByteArray& out) const;
    QByteArray joined() const;

private:
    std::vector<QByteArray> m_pieces;
    qsizetype m_size = 0;
    // Whether the last piece is a run of this text's own, which the next copy goes onto.
    bool m_ownsLast = false;
};

}  // namespace pennrook::model
