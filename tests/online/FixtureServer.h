/*
 * Serves scripted HTTP answers on localhost for the online tests. Paths get their answers from
 * serve, status, slow or drop. accept() gives each connection its own buffer, and once a full
 * header block has arrived, answer() counts the hit and replies by the route's kind. Every reply
 * closes the connection. The server only handles requests while the event loop runs, which
 * waitUntil provides.
 */
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

// A small HTTP server on 127.0.0.1 with an ephemeral port for the online tests. Each path answers in one of
// a few ways; unknown paths get 404.
class FixtureServer : public QObject {
public:
    // Body and Status are answered the same way; they differ only in the status and body their
    // setters store.
    enum class Kind { Body, Status, Slow, Drop };
    struct Route {
        Kind kind = Kind::Body;
        int status = 200;
        QByteArray body;
        int delayMs = 0;
    };

    FixtureServer()
    {
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] { accept(); });
        // Port 0 lets the system choose a free port, which base() reads back; the listen result is
        // not checked.
        server_.listen(QHostAddress::LocalHost, 0);
    }

    QString base() const { return QStringLiteral("http://127.0.0.1:%1/").arg(server_.serverPort()); }
    void serve(const QByteArray& path, const QByteArray& body) { routes_[path] = Route{Kind::Body, 200, body, 0}; }
    void status(const QByteArray& path, int code) { routes_[path] = Route{Kind::Status, code, "nothing here", 0}; }
    void slow(const QByteArray& path, const QByteArray& body, int delayMs)
    {
        routes_[path] = Route{Kind::Slow, 200, body, delayMs};
    }
    void drop(const QByteArray& path) { routes_[path] = Route{Kind::Drop, 0, {}, 0}; }

    // Requests seen, by path.
    QHash<QByteArray, int> hits;
    int totalHits() const
    {
        int n = 0;
        for (int v : hits)
            n += v;
        return n;
    }

private:
    void accept()
    {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            // Parenting to the server frees any socket still open when the server is destroyed.
            socket->setParent(this);
            // The buffer is shared by copies of the lambda and lives as long as the connection's
            // slot.
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
                buffer->append(socket->readAll());
                // A request may arrive in pieces, so nothing is answered until the blank line that
                // ends the headers; any body is ignored.
                if (!buffer->contains("\r\n\r\n"))
                    return;
                const QByteArray line = buffer->left(buffer->indexOf("\r\n"));
                const QList<QByteArray> parts = line.split(' ');
                // From "GET /a?b HTTP/1.1" the path is "/a?b", query included; a request line with
                // no space gives an empty path.
                const QByteArray path = parts.size() > 1 ? parts[1] : QByteArray();
                buffer->clear();
                answer(socket, path);
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void answer(QTcpSocket* socket, const QByteArray& path)
    {
        // Unknown paths are counted too, so a 404 still shows in hits.
        hits[path] += 1;
        if (!routes_.contains(path)) {
            write(socket, 404, "not found");
            return;
        }
        // A copy, so the delayed reply keeps its body even if the route is replaced meanwhile.
        const Route route = routes_.value(path);
        switch (route.kind) {
        case Kind::Body:
        case Kind::Status: write(socket, route.status, route.body); break;
        case Kind::Slow: {
            // The QPointer becomes null if the client disconnects and the socket is deleted before
            // the delay ends.
            QPointer<QTcpSocket> s(socket);
            QTimer::singleShot(route.delayMs, this, [this, s, route] {
                if (s && s->state() == QAbstractSocket::ConnectedState)
                    write(s, 200, route.body);
            });
            break;
        }
        // Abort closes the connection without sending any response.
        case Kind::Drop: socket->abort(); break;
        }
    }

    static void write(QTcpSocket* socket, int status, const QByteArray& body)
    {
        // Any status below 300 gets " OK" and any other gets " Error", e.g. 404 gives "HTTP/1.1
        // 404 Error".
        QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + (status < 300 ? " OK" : " Error") +
                          "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size()) +
                          "\r\nConnection: close\r\n\r\n";
        socket->write(head + body);
        // Closes after the written bytes are sent, matching "Connection: close".
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    QHash<QByteArray, Route> routes_;
};

inline QCoreApplication& testApp()
{
    static int argc = 1;
    static char name[] = "online_tests";
    static char* argv[] = {name, nullptr};
    // The static is set up only once and creates an application only if none exists yet.
    static QCoreApplication* instance = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    Q_UNUSED(instance);
    return *QCoreApplication::instance();
}

// Runs the event loop until `done` is true or a generous limit passes (a safety net, not an assertion).
template <typename F>
void waitUntil(F done, int limitMs = 20000)
{
    QElapsedTimer t;
    t.start();
    // Each pass handles events for up to 20 ms; the loop returns whether or not done became true,
    // so callers must check again.
    while (!done() && t.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}
