#include "settings/Captions.h"

#include "core/Language.h"

#include <algorithm>

void CaptionRegistry::add(const void* owner, int line, const QString& suffix, Setter apply)
{
    entries_.push_back({owner, line, suffix, std::move(apply)});
}

void CaptionRegistry::removeOwner(const void* owner)
{
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [owner](const Entry& e) { return e.owner == owner; }),
        entries_.end());
}

int CaptionRegistry::applyAll(const LanguageText& language) const
{
    int applied = 0;
    for (const Entry& e : entries_) {
        // A line the file lacks (a damaged or short file) leaves the caption as it is rather than blank.
        if (e.line < 0 || !e.apply || !language.has(e.line))
            continue;
        e.apply(language.GetLangString(e.line) + e.suffix);
        ++applied;
    }
    return applied;
}
