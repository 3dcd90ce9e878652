/*
 * Serves canned HTTP/1.1 replies over TLS on one local port, and counts connections on a second,
 * plain TCP port that answers none of them. onEncrypted connects readyRead on each accepted TLS
 * socket to onData. onData gathers bytes per socket in m_buffers until the blank line that ends
 * the head, records the parsed request in m_requests, and hands the path to respond. respond looks
 * the path up in the replies that serve stored. Every reply ends the connection, by close or by
 * abort.
 */
#include "update/https_test_server.h"

#include <QFile>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>

namespace zarnex::test {

namespace {

QByteArray ReadCertFile(const char* name) {
    // A missing file gives an empty array, so the certificate, key or authority list built from it
    // is left empty instead of the test stopping here.
    QFile f(QStringLiteral(ZARNEX_TEST_CERT_DIR "/") + QString::fromLatin1(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray ReasonOf(int status) {
    // This gives only the phrase of the status line. Any other status, such as 500, is sent as
    // "HTTP/1.1 500 Status".
    switch (status) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    default:
        return "Status";
    }
}

} // namespace

void HttpsTestServer::trustTestAuthority() {
    // This changes the process-wide default for every TLS connection set up afterwards. A server
    // constructed afterwards starts from it too.
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.addCaCertificates(QSslCertificate::fromData(ReadCertFile("ca.pem"), QSsl::Pem));
    QSslConfiguration::setDefaultConfiguration(config);
}

HttpsTestServer::HttpsTestServer()
    : m_server(std::make_unique<QSslServer>())
    , m_plain(std::make_unique<QTcpServer>()) {
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(QSslCertificate(ReadCertFile("server.pem"), QSsl::Pem));
    config.setPrivateKey(QSslKey(ReadCertFile("server.key"), QSsl::Ec, QSsl::Pem));
    // On the server side this means no client certificate is asked for.
    config.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_server->setSslConfiguration(config);
    // QSslServer emits pendingConnectionAvailable only after the TLS handshake has finished, so
    // onEncrypted receives only encrypted sockets.
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this,
            &HttpsTestServer::onEncrypted);
    // Port 0 lets the system pick a free port, which folderUrl reads back. A failed listen shows
    // only through listening().
    m_server->listen(QHostAddress::LocalHost, 0);

    // The plain listener never answers. It counts and aborts each connection, so a client sent
    // here fails, and the count shows that it came.
    connect(m_plain.get(), &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = m_plain->nextPendingConnection()) {
            ++m_plainConnections;
            s->abort();
            s->deleteLater();
        }
    });
    m_plain->listen(QHostAddress::LocalHost, 0);
}

HttpsTestServer::~HttpsTestServer() = default;

bool HttpsTestServer::listening() const {
    return m_server->isListening() && m_plain->isListening();
}

QString HttpsTestServer::folderUrl() const {
    return QStringLiteral("https://127.0.0.1:%1/zarnex/").arg(m_server->serverPort());
}

QString HttpsTestServer::plainFolderUrl() const {
    return QStringLiteral("http://127.0.0.1:%1/zarnex/").arg(m_plain->serverPort());
}

void HttpsTestServer::serve(const QString& name, const Reply& reply) {
    m_replies.insert("/zarnex/" + name.toUtf8(), reply);
}

void HttpsTestServer::onEncrypted() {
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onData(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // This first call handles bytes that may already be waiting before the readyRead
        // connection has any chance to fire.
        onData(socket);
    }
}

void HttpsTestServer::onData(QTcpSocket* socket) {
    // operator[] makes an empty buffer on a socket's first call. Until "\r\n\r\n" arrives, bytes
    // only accumulate and nothing is answered.
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    // Splitting on '\n' leaves each '\r', which trimmed() removes. Any body bytes after the head
    // are discarded with the buffer.
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    m_buffers.remove(socket);
    ReceivedRequest request;
    // "GET /zarnex/update.ini HTTP/1.1" gives method GET and path /zarnex/update.ini. A query
    // string stays part of the path, and value() yields empty arrays for missing parts.
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.path = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // colon > 0 skips lines with no name. A repeated header keeps only its last value.
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                   lines[i].mid(colon + 1).trimmed());
    }
    m_requests.append(request);
    respond(socket, request.path);
}

void HttpsTestServer::respond(QTcpSocket* socket, const QByteArray& path) {
    const auto found = m_replies.constFind(path);
    Reply reply;
    // An unknown path gets a default Reply: status 404 with an empty body.
    if (found == m_replies.cend())
        reply.status = 404;
    else
        reply = *found;

    if (reply.kind == Reply::Kind::Drop) {
        // Drop writes no byte of the head at all.
        socket->abort();
        return;
    }
    // Content-Length always announces the whole body, DropMidBody included.
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' +
                      ReasonOf(reply.status) +
                      "\r\nContent-Length: " + QByteArray::number(reply.body.size()) +
                      "\r\nConnection: close\r\n";
    for (const auto& h : std::as_const(reply.headers))
        head += h.first + ": " + h.second + "\r\n";
    head += "\r\n";
    socket->write(head);
    // The half rounds down. A 9-byte body is announced as 9, and 4 bytes follow.
    if (reply.kind == Reply::Kind::DropMidBody) {
        // A graceful close after half the body: the client sees the
        // connection end before the announced length.
        socket->write(reply.body.left(reply.body.size() / 2));
        socket->disconnectFromHost();
        return;
    }
    socket->write(reply.body);
    // Unlike abort, disconnectFromHost waits until the written bytes have been sent before it
    // closes.
    socket->disconnectFromHost();
}

} // namespace zarnex::test
