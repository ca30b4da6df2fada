/*
 * Runs the real development server as a child process and checks over loopback how it starts,
 * which requests it turns away and how it treats its data folder. Tests that need their own
 * arguments, folder or restarts create a server themselves, while the Gate tests get one already
 * running in test mode. Ordinary requests go through the Api helpers; malformed or half-sent ones
 * are built as bytes and written to a socket. A refusal is often followed by a normal request,
 * which shows that nothing was changed or that the server still answers.
 */
#include "DevServerApi.h"
#include "support/TestPaths.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpSocket>
#include <QtTest/QTest>

#include <boost/json/parse.hpp>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace devServerTest {

using devservertest::Api;
using devservertest::Reply;

// The start count doubles as the persistence check: it can read 2 after the restart only if the 1
// from the first run was stored outside the process.
TEST(DevServer, AnswersHealthAndKeepsItsDataAcrossRestarts)
{
    testsupport::DevServerProcess server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    EXPECT_NE(server.port(), 0);
    // Api keeps a reference to the server object, so the server is declared first and outlives it.
    // The same client also serves after the restart.
    Api api(server);

    Reply first = api.get(QStringLiteral("/health"));
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(first.contentType, QByteArray("application/json"));
    // The body is compared byte for byte, so member order and spacing are part of what is pinned
    // here.
    EXPECT_EQ(first.body, QByteArray(R"({"ok":true,"starts":1})"));

    ASSERT_TRUE(server.restart()) << server.error().toStdString();
    Reply second = api.get(QStringLiteral("/health"));
    EXPECT_EQ(second.body, QByteArray(R"({"ok":true,"starts":2})"));
}

TEST(DevServer, UnknownRoutesAndBadTokensGetJsonErrors)
{
    testsupport::DevServerProcess server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    Api api(server);

    Reply missing = api.get(QStringLiteral("/api/nothing-here"));
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.body, QByteArray(R"({"error":"Not found."})"));

    Reply noToken = api.get(QStringLiteral("/health/auth"));
    EXPECT_EQ(noToken.status, 401);
    EXPECT_EQ(noToken.body, QByteArray(R"({"error":"A session is required."})"));
    // A token the server never issued gets the same 401 as a missing one; just the status is
    // checked here.
    Reply badToken = api.get(QStringLiteral("/health/auth"), "00ff");
    EXPECT_EQ(badToken.status, 401);
}

TEST(DevServer, ListensOnLoopbackOnly)
{
    testsupport::DevServerProcess server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    EXPECT_EQ(server.baseUrl().host(), QStringLiteral("127.0.0.1"));
}

// Outside test mode these routes answer 404, the status of an unknown path, so a normal server
// offers no way to move its clock or read its outbox.
TEST(DevServer, TestRoutesExistOnlyInTestMode)
{
    testsupport::DevServerProcess server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    Api api(server);
    EXPECT_EQ(api.get(QStringLiteral("/api/test/outbox")).status, 404);
    EXPECT_EQ(api.post(QStringLiteral("/api/test/clock"), boost::json::object{{"advanceSeconds", 60}}).status, 404);

    // New arguments have no effect on the process already running, hence the restart before the
    // route is tried again.
    server.setExtraArguments({QStringLiteral("--test-mode")});
    ASSERT_TRUE(server.restart()) << server.error().toStdString();
    EXPECT_EQ(api.get(QStringLiteral("/api/test/outbox")).status, 200);
}

namespace {

// Adds nothing to LiveServer; it gives these tests a suite name of their own, with a fresh
// test-mode server and client for each.
class Gate : public devservertest::LiveServer {};

}  // namespace

TEST_F(Gate, RefusesRequestsFromWebPagesAndOtherHosts)
{
    const QString self = QStringLiteral("127.0.0.1:%1").arg(server.port());
    const QByteArray port = QByteArray::number(server.port());
    const QByteArray admin = R"({"email":"ann@example.com","isAdmin":true})";
    // Ann has to exist before the requests below, because her account is where a request that
    // slipped through would show.
    api.registerAccount(QStringLiteral("ann@example.com"), QStringLiteral("ann"));
    struct Case {
        const char* what;
        QList<QByteArray> headers;
        int status;
    };
    // Each would make Ann an administrator if it got through.
    const Case cases[] = {
        {"a page's form post", {"Content-Type: text/plain", "Origin: http://evil.example"}, 403},
        {"a sandboxed page", {"Content-Type: application/json", "Origin: null"}, 403},
        {"another port of this machine", {"Content-Type: application/json", "Origin: http://127.0.0.1:1"}, 403},
        {"a rebound host name", {"Host: evil.example:" + port, "Content-Type: application/json"}, 421},
        {"an outside address", {"Host: 192.0.2.1", "Content-Type: application/json"}, 421},
        {"text without an origin", {"Content-Type: text/plain"}, 415},
        {"a form without an origin", {"Content-Type: application/x-www-form-urlencoded"}, 415},
        {"no content type", {}, 415},
    };
    // rawRequest fills in this server's Host unless the row brings one, so rows without a Host
    // fail for their origin or content type alone. The first row breaks two rules at once, and its
    // 403 instead of 415 shows that the origin is judged before the content type.
    for (const Case& c : cases) {
        const Reply r = api.raw(api.rawRequest("POST", QStringLiteral("/api/test/admin"), admin, c.headers));
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_FALSE(r.error().isEmpty()) << c.what;
    }
    // Written by hand because rawRequest would add the Host that has to be absent here. The length
    // is still correct, so the missing Host is what gets refused.
    EXPECT_EQ(api.raw("POST /api/test/admin HTTP/1.1\r\nContent-Type: application/json\r\nContent-Length: " +
                      QByteArray::number(admin.size()) + "\r\n\r\n" + admin)
                  .status,
              421)
        << "no Host";
    // Error statuses alone would not prove that the refused requests did nothing, so Ann's own
    // status is read as well.
    const QByteArray ann = api.login(QStringLiteral("ann"));
    EXPECT_FALSE(api.get(QStringLiteral("/api/auth/status"), ann).boolean("isAdmin"));

    // The app's own requests, and the loopback names and origins of this server, get through.
    for (const QList<QByteArray>& headers :
         {QList<QByteArray>{"Content-Type: application/json"},
          QList<QByteArray>{"Host: localhost:" + port, "Content-Type: application/json; charset=utf-8"},
          QList<QByteArray>{"Content-Type: application/json", "Origin: http://" + self.toUtf8()}})
        EXPECT_EQ(api.raw(api.rawRequest("POST", QStringLiteral("/api/test/admin"), admin, headers)).status, 200)
            << headers.join(", ").constData();
    // The session opened before the change sees it too, so the flag is not fixed at log-in. It
    // also proves that the earlier false came from the refusals and not from a route that never
    // works.
    EXPECT_TRUE(api.get(QStringLiteral("/api/auth/status"), ann).boolean("isAdmin"));
}

TEST_F(Gate, RefusesBodiesByTheirAnnouncedLengthBeforeReadingThem)
{
    // Only heads are sent: a server that waited for the bodies would never answer.
    struct Case {
        const char* what;
        QByteArray head;
        int status;
    };
    // Every head carries a valid Host, and the POST and PUT heads a JSON content type, because
    // otherwise the 421 or 415 of the previous test could hide the answer wanted here.
    const QByteArray host = "Host: 127.0.0.1:" + QByteArray::number(server.port()) + "\r\n";
    const QByteArray json = "Content-Type: application/json\r\n";
    // 65537 is one byte more than 64 KiB. The twenty-digit length does not fit in 64 bits, so it
    // is answered as malformed (400) and not as too large (413). Two differing lengths are
    // malformed as well, and a chunked body, which announces no length, gets 411.
    const Case cases[] = {
        {"a document beyond the sync limit", "PUT /api/sync HTTP/1.1\r\n" + host + json + "Content-Length: 90000000\r\n\r\n", 413},
        {"a log-in beyond the general limit", "POST /api/auth/login HTTP/1.1\r\n" + host + json + "Content-Length: 70000\r\n\r\n", 413},
        {"a report beyond its limit", "POST /api/errors HTTP/1.1\r\n" + host + json + "Content-Length: 65537\r\n\r\n", 413},
        {"an endless length", "POST /api/errors HTTP/1.1\r\n" + host + json + "Content-Length: 99999999999999999999\r\n\r\n", 400},
        {"two lengths", "POST /api/errors HTTP/1.1\r\n" + host + json + "Content-Length: 1\r\nContent-Length: 2\r\n\r\n", 400},
        {"no length at all", "POST /api/errors HTTP/1.1\r\n" + host + json + "Transfer-Encoding: chunked\r\n\r\n", 411},
        {"an endless head", "GET /health HTTP/1.1\r\n" + host + "X-Filler: " + QByteArray(70 * 1024, 'a') + "\r\n\r\n", 431},
    };
    for (const Case& c : cases) {
        const Reply r = api.raw(c.head);
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_FALSE(r.error().isEmpty()) << c.what;
    }
    // The same routes take what fits.
    const QByteArray report = R"({"source":"s","message":"m"})";
    // The json constant ends in a line break for the hand-built heads, while rawRequest takes bare
    // "Name: value" entries, so the break is trimmed off.
    EXPECT_EQ(api.raw(api.rawRequest("POST", QStringLiteral("/api/errors"), report, {json.trimmed()})).status, 200);
    EXPECT_EQ(api.get(QStringLiteral("/health")).status, 200);
}

// A large body may come in pieces with pauses between them; it is answered once whole, and the
// connection then takes a request smaller than the last piece was.
TEST_F(Gate, AnswersALargeBodyArrivingInPiecesAndTheRequestAfterIt)
{
    // The sync routes work on the token's account, so the upload and the later pull both carry
    // this token.
    const QByteArray token = api.registerAccount(QStringLiteral("ann@example.com"), QStringLiteral("ann"));
    const QByteArray note(1'700'000, 'n');
    const QByteArray body = R"({"state":{"baseCurrency":"IDR","note":")" + note + R"("}})";
    const QList<QByteArray> headers{"Content-Type: application/json", "Authorization: Bearer " + token};
    const QByteArray put = api.rawRequest("PUT", QStringLiteral("/api/sync"), body, headers);

    // The test holds its own socket because it must choose where the request is cut, pause in
    // between, and send a second request on the same connection.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress(QHostAddress::LocalHost), server.port());
    ASSERT_TRUE(QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 20000));
    QByteArray data;
    // Adds whatever has arrived to the buffer and parses it again until a whole reply is there or
    // 20 seconds pass, in which case the result is empty. Clearing the buffer lets the next call
    // start at the next reply; nothing is lost, since the second request is sent only after the
    // first reply was read.
    const auto reply = [&] {
        std::optional<Reply> r;
        (void)QTest::qWaitFor([&] { return bool(r = devservertest::parseResponse(data += socket.readAll())); }, 20000);
        data.clear();
        return r;
    };
    // Size of the request line and headers together. The body is 1,700,042 bytes (39 before the
    // note, 3 after it), so the pieces are the head with 900,000 body bytes, then 200,000, then
    // the remaining 600,042.
    const qsizetype head = put.size() - body.size();
    for (const auto& [from, length] : {std::pair{qsizetype(0), head + 900'000}, std::pair{head + 900'000, qsizetype(200'000)},
                                       std::pair{head + 1'100'000, put.size() - head - 1'100'000}}) {
        socket.write(put.mid(from, length));
        ASSERT_TRUE(socket.waitForBytesWritten(5000));
        // Without the pause the pieces could reach the server as one stretch of data, and the
        // waiting between them would go untested.
        QTest::qWait(100);
    }
    const auto stored = reply();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->status, 200) << stored->body.left(200).constData();

    // A request of a few hundred bytes right after a piece of 600,042: anything the server still
    // remembered about the earlier size would keep it waiting here.
    socket.write(api.rawRequest("GET", QStringLiteral("/api/sync"), {}, headers));
    const auto pulled = reply();
    ASSERT_TRUE(pulled) << "no answer after the large body";
    ASSERT_EQ(pulled->status, 200);
    // Comparing the whole note shows that no piece was lost, repeated or put out of order.
    EXPECT_EQ(pulled->member("state")->as_object().at("note").as_string(), note.constData());
}

// 1e400 is well-formed JSON but lies above the largest double, about 1.8e308. The bodies are
// otherwise plausible, the log-in even has the right password, so the number is what earns the
// 400.
TEST_F(Gate, RefusesNumbersBeyondTheRangeOfADoubleInEveryBody)
{
    const QByteArray token = api.registerAccount(QStringLiteral("ann@example.com"), QStringLiteral("ann"));
    struct Case {
        const char* what;
        QByteArray method;
        const char* path;
        QByteArray body;
    };
    const Case cases[] = {
        {"a pushed document", "PUT", "/api/sync", R"({"state":{"baseCurrency":"IDR","bills":[{"id":"b","amount":1e400}]}})"},
        {"a base document", "PUT", "/api/sync", R"({"state":{"baseCurrency":"IDR"},"baseState":{"x":-1e400}})"},
        {"a log-in", "POST", "/api/auth/login", R"({"email":"ann","password":"correct horse battery","n":1e999})"},
        {"a clock move", "POST", "/api/test/clock", R"({"advanceSeconds":1e400})"},
    };
    for (const Case& c : cases) {
        const Reply r = api.send(c.method, QString::fromLatin1(c.path), c.body, token);
        EXPECT_EQ(r.status, 400) << c.what;
        EXPECT_EQ(r.error(), QStringLiteral("Invalid JSON")) << c.what;
    }
    // Nothing was stored, so the next pull is not left without a document it cannot read.
    EXPECT_EQ(api.get(QStringLiteral("/api/sync"), token).json, boost::json::parse(R"({"revisions":{},"paired":false})"));
}

TEST(DevServer, DataFolderOthersCanWriteIsRefusedAndAnExistingOneKeepsItsMode)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // Returns the permission bits with the sticky, set-user and set-group bits, or -1 when the
    // path cannot be read, which equals none of the expected modes.
    const auto mode = [](const QString& path) {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
    };
    struct Case {
        const char* name;
        int mode;
        bool starts;
    };
    // The sticky bit in 01777 does not excuse a folder that others can write to, and write access
    // for the group is enough to be refused. Being readable by others is accepted.
    const Case cases[] = {
        {"world-writable", 0777, false},
        {"shared-temporary", 01777, false},
        {"group-writable", 0770, false},
        {"readable-by-others", 0755, true},
    };
    for (const Case& c : cases) {
        const QString dir = root.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(QDir().mkdir(dir));
        // mkdir applies the umask of the test run, so the exact mode is set afterwards.
        ASSERT_EQ(::chmod(QFile::encodeName(dir).constData(), mode_t(c.mode)), 0);
        testsupport::DevServerProcess server(dir);
        EXPECT_EQ(server.start(), c.starts) << c.name;
        if (!c.starts) {
            EXPECT_TRUE(server.error().contains(QStringLiteral("can be written by other users"))) << c.name;
        }
        server.stop();
        // Looked at after the server has stopped: whether it started or refused, it must not have
        // changed the mode of a folder it did not create.
        EXPECT_EQ(mode(dir), c.mode) << c.name;
    }

    // Folders the server makes itself are its own, and so is its database.
    const QString fresh = root.filePath(QStringLiteral("new/nested"));
    testsupport::DevServerProcess server(fresh);
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    // Neither "new" nor "nested" existed, so both levels must come out private, not just the
    // innermost one.
    EXPECT_EQ(mode(fresh), 0700);
    EXPECT_EQ(mode(root.filePath(QStringLiteral("new"))), 0700);
    EXPECT_EQ(mode(QDir(fresh).filePath(QStringLiteral("devserver.sqlite"))), 0600);
}

TEST(DevServer, TheLogShowsControlCharactersEscaped)
{
    // The command line is one way text reaches the log; requests are refused before they could.
    QProcess process;
    // The text is no valid port number, so the server reports it and exits by itself. It is run
    // directly through QProcess to get at its exit code and its unprocessed error output.
    process.start(testsupport::devServerPath(), {QStringLiteral("--port"), QStringLiteral("1\x1b[2J\x01")});
    ASSERT_TRUE(process.waitForFinished(20000));
    const QByteArray log = process.readAllStandardError();
    EXPECT_NE(process.exitCode(), 0);
    EXPECT_FALSE(log.contains('\x1b'));
    EXPECT_FALSE(log.contains('\x01'));
    // The raw string holds real backslashes: the single escape byte must appear as the four
    // characters \x1b, while the printable "[2J" after it stays as it was.
    EXPECT_TRUE(log.contains(R"(1\x1b[2J\x01)")) << log.constData();
}

}  // namespace devServerTest
