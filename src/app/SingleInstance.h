#pragma once

#include <QLockFile>
#include <QObject>
#include <QStringList>

#include <memory>

class QLocalServer;

// One running instance per installation. The first start owns a lock file and serves a local socket;
// a later start hands its arguments over the socket (each followed by "|") and ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `channelName` is "tuniqueinstance_" + the executable's file name; `folder` holds the socket and lock.
    SingleInstance(const QString& channelName, const QString& folder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is now the running instance and listens for later starts.
    bool becomePrimary();
    // Sends the arguments to the running instance; false when none answered.
    bool sendToPrimary(const QStringList& args, int timeoutMs = 3000) const;

    QString serverName() const { return serverName_; }

    static QStringList decodeMessage(const QByteArray& message);
    static QByteArray encodeMessage(const QStringList& args);

signals:
    void argumentsReceived(const QStringList& args);

private:
    void acceptConnection();

    QString serverName_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};

// The default folder for the instance channel: the user's runtime folder (private to the user).
QString defaultInstanceFolder();
