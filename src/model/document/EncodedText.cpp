/*
 * Puts a text together from byte arrays, sharing the long ones and gathering short copies into
 * pieces of its own, with a running size so that joining reserves once.
 */
#include "model/document/EncodedText.h"

#include <utility>

namespace pennrook::model {

EncodedText::EncodedText(QByteArray whole)
{
    appendShared(whole);
}

void EncodedText::appendShared(const QByteArray& text)
{
    if (text.isEmpty()) return;
    m_pieces.push_back(text);
    m_size += text.size();
    // The next copy must open a new piece: appending to this one would detach it and copy the
    // whole shared text.
    m_ownsLast = false;
}

void EncodedText::appendCopy(QByteArrayView text)
{
    if (text.isEmpty()) return;
    if (!m_ownsLast) {
        m_pieces.emplace_back();
        m_pieces.back().reserve(64);
        m_ownsLast = true;
    }
    m_pieces.back().append(text);
    m_size += text.size();
}

void EncodedText::appendTo(QByteArray& out) const
{
    out.reserve(out.size() + m_size);
    for (const QByteArray& piece : m_pieces) out.append(piece);
}

QByteArray EncodedText::joined() const
{
    // One piece is the text itself: shared, as a copy of it would be.
    if (m_pieces.size() == 1) return m_pieces.front();
    QByteArray out;
    appendTo(out);
    return out;
}

}  // namespace pennrook::model
