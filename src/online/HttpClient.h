#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;

// What one GET ended with. `ok` is true when an answer with a status code arrived (whatever the code);
// a refused or dropped connection, a timeout or a malformed answer leave it false with the reason in `error`.
struct HttpResponse {
    bool ok = false;
    int status = 0;
    QByteArray body;
    QString error;
    int attempts = 0;  // how many requests were sent for it
};

// The one way the program talks HTTP. Requests never block: `done` is called exactly once, later, from the
// event loop of the thread that asked.
class HttpClient {
public:
    using Done = std::function<void(const HttpResponse&)>;
    virtual ~HttpClient() = default;
    virtual void get(const QUrl& url, Done done) = 0;
};

// Qt Network: each request has a time limit, and a request that brings no answer is sent again, three
// attempts in all. An answer with a status code is final, whatever the code.
class QtHttpClient : public QObject, public HttpClient {
public:
    explicit QtHttpClient(QObject* parent = nullptr);
    ~QtHttpClient() override;

    void get(const QUrl& url, Done done) override;

    int timeoutMs = 4000;
    int attempts = 3;

private:
    void attempt(const QUrl& url, Done done, int number);
    QNetworkAccessManager* manager_;
};

// Waits for one answer in a local event loop; for the command line, never for the interface.
HttpResponse fetchAndWait(HttpClient& client, const QUrl& url);
