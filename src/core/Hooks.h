#pragma once

#include <QtGlobal>

#include <functional>
#include <utility>
#include <vector>

// Calls from one part of the program into features that may or may not be there. Two shapes, so that a second
// feature never silently replaces the first:
//   HookList<void(Args...)>  every handler runs, in the order the features added them (shutdown, saving,
//                            refreshing: music and spelling may both want the same moment);
//   HookSlot<R(Args...)>     one handler gives the single answer; a second one is refused loudly.

template <typename Signature>
class HookList;

template <typename... Args>
class HookList<void(Args...)> {
public:
    using Handler = std::function<void(Args...)>;

    void add(Handler handler)
    {
        if (handler)
            handlers_.push_back(std::move(handler));
    }
    HookList& operator+=(Handler handler)
    {
        add(std::move(handler));
        return *this;
    }
    // Runs every handler, first added first. A handler added while the list runs waits for the next call.
    void operator()(Args... args) const
    {
        const std::size_t count = handlers_.size();
        for (std::size_t i = 0; i < count && i < handlers_.size(); ++i)
            handlers_[i](args...);
    }
    bool empty() const { return handlers_.empty(); }
    std::size_t size() const { return handlers_.size(); }
    void clear() { handlers_.clear(); }

private:
    std::vector<Handler> handlers_;
};

template <typename Signature>
class HookSlot;

template <typename R, typename... Args>
class HookSlot<R(Args...)> {
public:
    using Handler = std::function<R(Args...)>;

    // Takes the handler when the slot is free. A second handler is a wiring fault: debug builds stop here,
    // other builds keep the first, log the fault and answer false.
    bool set(Handler handler)
    {
        if (handler_) {
            Q_ASSERT_X(false, "HookSlot::set", "a second handler for a hook that takes one");
            qCritical("A second handler was refused for a hook that takes one; the first stays.");
            return false;
        }
        handler_ = std::move(handler);
        return true;
    }
    void reset() { handler_ = nullptr; }
    explicit operator bool() const { return bool(handler_); }
    // The handler's answer, or a default-made value while no feature answers.
    R operator()(Args... args) const
    {
        if (handler_)
            return handler_(args...);
        if constexpr (!std::is_void_v<R>)
            return R{};
    }

private:
    Handler handler_;
};
