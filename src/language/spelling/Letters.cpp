#include "language/spelling/Letters.h"

namespace {

struct Pair {
    char16_t czech;
    char16_t pseudo;
};

// clang-format off
constexpr Pair Table[] = {
    {u'\u011B', u'\u0119'}, {u'\u011A', u'\u0118'},  // ě ę, Ě Ę
    {u'\u0148', u'\u0155'}, {u'\u0147', u'\u0154'},  // ň ŕ, Ň Ŕ
    {u'\u0159', u'\u00E2'}, {u'\u0158', u'\u00C2'},  // ř â, Ř Â
    {u'\u0165', u'\u0103'}, {u'\u0164', u'\u0102'},  // ť ă, Ť Ă
    {u'\u010F', u'\u00EB'}, {u'\u010E', u'\u00CB'},  // ď ë, Ď Ë
};
// clang-format on

}  // namespace

QString RuneshiftConvertTo(const QString& text, bool toPseudo)
{
    QString out = text;
    for (QChar& c : out) {
        for (const Pair& p : Table) {
            if (c.unicode() == (toPseudo ? p.czech : p.pseudo)) {
                c = QChar(toPseudo ? p.pseudo : p.czech);
                break;
            }
        }
    }
    return out;
}
