/*
 * A `HttpClient` over Qt Network. `attempt` sends one GET with the time limit and safe redirects.
 * When the reply has no status code, or was cancelled or timed out, it sends again until
 * `attempts` requests have been made. `fetchAndWait` turns the callback into a blocking call with
 * a local event loop.
 */
#include "online/HttpClient.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

QtHttpClient::QtHttpClient(QObject* parent) : QObject(parent), manager_(new QNetworkAccessManager(this)) {}

QtHttpClient::~QtHttpClient() = default;

void QtHttpClient::get(const QUrl& url, Done done)
{
    attempt(url, std::move(done), 1);
}

void QtHttpClient::attempt(const QUrl& url, Done done, int number)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = manager_->get(request);
    // `done` is moved into the lambda and, on a retry, on into the next attempt, so only one
    // attempt ever holds it and calls it.
    connect(reply, &QNetworkReply::finished, this, [this, reply, url, done = std::move(done), number]() mutable {
        reply->deleteLater();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        HttpResponse response;
        response.attempts = number;
        // A status code counts as an answer even when the transfer was then cancelled or timed
        // out; those two cases are retried.
        if (status.isValid() && reply->error() != QNetworkReply::OperationCanceledError &&
            reply->error() != QNetworkReply::TimeoutError) {
            response.ok = true;
            response.status = status.toInt();
            response.body = reply->readAll();
        } else {
            response.error = reply->errorString();
            // With `attempts` at 3, attempt numbers 1 and 2 retry; attempt 3 reports its error.
            if (number < attempts) {
                attempt(url, std::move(done), number + 1);
                return;
            }
        }
        done(response);
    });
}

HttpResponse fetchAndWait(HttpClient& client, const QUrl& url)
{
    QEventLoop loop;
    auto result = std::make_shared<HttpResponse>();
    // The flag is shared with the callback so that a client calling `done` before `get` returns
    // does not leave `exec` waiting forever.
    auto finished = std::make_shared<bool>(false);
    client.get(url, [result, finished, &loop](const HttpResponse& r) {
        *result = r;
        *finished = true;
        loop.quit();
    });
    if (!*finished)
        loop.exec();
    return *result;
}
