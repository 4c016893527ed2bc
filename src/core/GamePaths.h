#pragma once

#include <QString>

// Game folders are written the Windows way ("_work\Data\Scripts") and matched without regard to letter
// case, because an installation copied to a case-sensitive file system keeps whatever case its files had.
namespace GamePaths {

// The real path of `relative` (separators "\" or "/") under `base`: each existing component is matched
// case-insensitively (an exact match wins); from the first component that does not exist on, the given
// spelling is kept. A relative path that climbs out of `base` ("..") is refused: the result is empty.
QString resolve(const QString& base, const QString& relative);

// True when the resolved path exists.
bool exists(const QString& base, const QString& relative);

}  // namespace GamePaths
