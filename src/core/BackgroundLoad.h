#pragma once

#include <QObject>
#include <QThread>

#include <functional>
#include <memory>
#include <optional>

// Something read on a thread of its own for the thread that started it (a dictionary, a database at start):
// `arrived` runs on the starting thread once the work has ended, unless its result was taken before by waiting
// for it (`take`). A load started anew, dropped or destroyed never calls its old `arrived`. T is made empty
// first and filled by the work.
template <typename T>
class BackgroundLoad {
public:
    BackgroundLoad() = default;
    BackgroundLoad(const BackgroundLoad&) = delete;
    BackgroundLoad& operator=(const BackgroundLoad&) = delete;
    ~BackgroundLoad() { drop(); }

    void start(std::function<T()> work, std::function<void()> arrived)
    {
        drop();
        auto result = std::make_shared<T>();
        thread_ = QThread::create([work = std::move(work), result] { *result = work(); });
        result_ = result;
        // Told by number, not by thread: a new thread may take the address of one deleted before.
        QObject::connect(thread_, &QThread::finished, &receiver_,
                         [this, number = ++number_, arrived = std::move(arrived)] {
                             if (thread_ && number_ == number)
                                 arrived();
                         });
        thread_->start();
    }

    bool running() const { return thread_ != nullptr; }

    // Waits for the work and hands its result over; nothing when no load is under way.
    std::optional<T> take()
    {
        if (!thread_)
            return std::nullopt;
        thread_->wait();
        thread_->deleteLater();
        thread_ = nullptr;
        const std::shared_ptr<T> result = std::move(result_);
        return std::move(*result);
    }

    // Waits for the work and forgets it (the program closes).
    void drop()
    {
        if (!thread_)
            return;
        thread_->wait();
        delete thread_;
        thread_ = nullptr;
        result_.reset();
    }

private:
    QObject receiver_;  // the end's news goes through this object's events, and goes with it
    QThread* thread_ = nullptr;
    std::shared_ptr<T> result_;  // filled by the work
    quint64 number_ = 0;         // of the load started last
};
