#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QIODevice>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtCore/QVariant>
#include <QtNetwork/QNetworkReply>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace pennrook::server {

// A request body sent from its pieces as they stand, without joining them: random access, so that
// the network layer reads it as it sends (and again from the start if it must send it again) rather
// than buffering a copy of all of it first.
class BodyPieces final : public QIODevice {
public:
    explicit BodyPieces(std::vector<QByteArray> pieces) : m_pieces(std::move(pieces))
    {
        m_starts.reserve(m_pieces.size());
        for (const QByteArray& piece : m_pieces) {
            m_starts.push_back(m_size);
            m_size += piece.size();
        }
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_size; }
    bool seek(qint64 position) override
    {
        if (!QIODevice::seek(position)) return false;
        m_at = position;
        return true;
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (m_at >= m_size || maxSize <= 0) return 0;
        // The piece that holds the position: the last one starting at or before it.
        auto piece = std::size_t(std::upper_bound(m_starts.begin(), m_starts.end(), m_at) - m_starts.begin()) - 1;
        qint64 done = 0;
        while (done < maxSize && piece < m_pieces.size()) {
            const QByteArray& bytes = m_pieces[piece];
            const qint64 offset = m_at - m_starts[piece];
            const qint64 n = std::min(maxSize - done, qint64(bytes.size()) - offset);
            if (n > 0) {
                std::memcpy(data + done, bytes.constData() + offset, std::size_t(n));
                done += n;
                m_at += n;
            }
            if (m_at >= m_starts[piece] + bytes.size()) ++piece;
        }
        return done;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::vector<QByteArray> m_pieces;
    std::vector<qint64> m_starts;  // where each piece begins in the body
    qint64 m_size = 0;
    qint64 m_at = 0;
};

// A reply's body taken out as it arrives, into storage of the length the server announced. Read
// whole at its end instead, a document of several megabytes would be held twice at that moment (the
// reply's buffer and the copy) and the copy would sit in storage grown to the next power of two.
class ArrivingBody {
public:
    explicit ArrivingBody(QNetworkReply* reply) : m_reply(reply)
    {
        m_connection = QObject::connect(reply, &QIODevice::readyRead, reply, [this] { take(); });
    }
    ~ArrivingBody() { QObject::disconnect(m_connection); }
    ArrivingBody(const ArrivingBody&) = delete;
    ArrivingBody& operator=(const ArrivingBody&) = delete;

    // What arrived, the rest that is still in the reply taken too.
    QByteArray finish()
    {
        QObject::disconnect(m_connection);
        take();
        return std::exchange(m_bytes, QByteArray());
    }

private:
    void take()
    {
        if (!m_reply) return;
        const qint64 available = m_reply->bytesAvailable();
        if (available <= 0) return;
        if (m_bytes.capacity() == 0) reserveAnnounced();
        const qsizetype had = m_bytes.size();
        m_bytes.resize(had + qsizetype(available));
        const qint64 read = m_reply->read(m_bytes.data() + had, available);
        m_bytes.resize(had + qsizetype(std::max<qint64>(read, 0)));
    }
    void reserveAnnounced()
    {
        // A compressed body arrives longer than announced; a length beyond any reply of ours is
        // not believed ahead of the bytes.
        constexpr qint64 kLargestReserved = qint64(256) << 20;
        if (!m_reply->rawHeader("Content-Encoding").isEmpty()) return;
        bool known = false;
        const qint64 announced = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && announced > 0 && announced <= kLargestReserved) m_bytes.reserve(qsizetype(announced));
    }

    QPointer<QNetworkReply> m_reply;
    QMetaObject::Connection m_connection;
    QByteArray m_bytes;
};

// What became of one request, as its reply finished: all that the client reads of a reply.
struct Exchanged {
    bool abandoned = false;  // the reply went before it finished (its manager was ended)
    bool abortedByCaller = false;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorString;
    QUrl url;
    QVariant status;  // the HTTP status attribute
    QByteArray body;

    static Exchanged abandonedOne()
    {
        Exchanged out;
        out.abandoned = true;
        return out;
    }
};

// The outcome of a finished reply, its body taken whole.
inline Exchanged exchangedOf(QNetworkReply& reply, ArrivingBody& arriving, bool abortedByCaller)
{
    Exchanged out;
    out.abortedByCaller = abortedByCaller;
    out.error = reply.error();
    out.errorString = reply.errorString();
    out.url = reply.url();
    out.status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    out.body = arriving.finish();
    return out;
}

}  // namespace pennrook::server
