#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <memory>

class QSslServer;
class QTcpServer;
class QTcpSocket;

namespace zarnex::test {

// What the server does for one path.
struct Reply {
    enum class Kind {
        Send,        // status, headers and body
        Drop,        // closes the connection once the request is read
        DropMidBody, // announces the full body, sends half of it and closes
    };
    Kind kind = Kind::Send;
    int status = 200;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
};

// One request as the server received it.
struct ReceivedRequest {
    QByteArray method;
    QByteArray path;
    QHash<QByteArray, QByteArray> headers; // names in lower case
};

// A small HTTPS/1.1 server on 127.0.0.1 with the certificate the build made
// (tests/update/make-test-certs.sh), one request per connection. Unknown
// paths get 404. A plain-HTTP listener beside it counts the connections that
// reach it, so a test can show that no redirect led there.
class HttpsTestServer : public QObject {
    Q_OBJECT
public:
    HttpsTestServer();
    ~HttpsTestServer() override;

    // Adds the test authority to the process's default TLS configuration.
    static void trustTestAuthority();

    bool listening() const;
    // "https://127.0.0.1:<port>/zarnex/"
    QString folderUrl() const;
    // "http://127.0.0.1:<port of the plain listener>/zarnex/"
    QString plainFolderUrl() const;
    int plainConnections() const { return m_plainConnections; }

    // Path below the folder, e.g. "update.ini".
    void serve(const QString& name, const Reply& reply);
    const QList<ReceivedRequest>& requests() const { return m_requests; }

private:
    void onEncrypted();
    void onData(QTcpSocket* socket);
    void respond(QTcpSocket* socket, const QByteArray& path);

    std::unique_ptr<QSslServer> m_server;
    std::unique_ptr<QTcpServer> m_plain;
    QHash<QByteArray, Reply> m_replies;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QList<ReceivedRequest> m_requests;
    int m_plainConnections = 0;
};

} // namespace zarnex::test
