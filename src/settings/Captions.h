#pragma once

#include <QString>

#include <functional>
#include <vector>

class LanguageText;

// Every caption, hint, title and list entry that comes from a language line, registered by the window
// that owns it. Changing the language walks the list; a new window only adds its entries.
class CaptionRegistry {
public:
    using Setter = std::function<void(const QString&)>;

    // `owner` groups entries so a window can drop its own when it goes away.
    void add(const void* owner, int line, const QString& suffix, Setter apply);
    void add(const void* owner, int line, Setter apply) { add(owner, line, QString(), std::move(apply)); }
    void removeOwner(const void* owner);

    // Applies every entry from the language; returns how many were applied.
    int applyAll(const LanguageText& language) const;
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        const void* owner;
        int line;
        QString suffix;
        Setter apply;
    };
    std::vector<Entry> entries_;
};
