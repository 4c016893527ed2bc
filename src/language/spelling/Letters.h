#pragma once

#include <QString>

// The built-in letter mapping between the ten Czech letters and the substitute letters some game texts are
// written with (`RuneshiftConvertTo`). To pseudo: ě ň ř ť ď (and capitals) become ę ŕ â ă ë; back: the
// reverse. Every other character is copied unchanged.
QString RuneshiftConvertTo(const QString& text, bool toPseudo);
