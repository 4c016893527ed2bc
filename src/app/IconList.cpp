#include "app/IconList.h"

#include "app/MenuTable.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace {

QPixmap drawTile(const IconDef& def, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor base(QRgb(def.rgb));
    QLinearGradient g(0, 0, 0, size);
    g.setColorAt(0, base.lighter(130));
    g.setColorAt(1, base.darker(120));
    p.setPen(QPen(base.darker(170), size / 16.0));
    p.setBrush(g);
    const qreal m = size / 16.0;
    p.drawRoundedRect(QRectF(m, m, size - 2 * m, size - 2 * m), size / 5.0, size / 5.0);
    const QString glyph = QString::fromUtf8(def.glyph);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(glyph.size() <= 1 ? size * 9 / 16 : glyph.size() == 2 ? size * 7 / 16 : size * 5 / 16);
    p.setFont(f);
    p.setPen(base.lightness() > 150 ? QColor(30, 30, 30) : QColor(250, 250, 245));
    p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, glyph);
    return pm;
}

}  // namespace

IconList::IconList()
{
    for (std::size_t i = 0; i < kIconCount; ++i) {
        QIcon icon;
        for (int size : {16, 24, 32})
            icon.addPixmap(drawTile(kIcons[i], size));
        icons_.insert(kIcons[i].index, icon);
    }
}
