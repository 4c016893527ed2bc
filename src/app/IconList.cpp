#include "app/IconList.h"

#include "app/MenuTable.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include <memory>
#include <optional>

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
    f.setPixelSize(std::max(1, glyph.size() <= 1 ? size * 9 / 16 : glyph.size() == 2 ? size * 7 / 16 : size * 5 / 16));
    p.setFont(f);
    p.setPen(base.lightness() > 150 ? QColor(30, 30, 30) : QColor(250, 250, 245));
    p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, glyph);
    return pm;
}

// A tile drawn when it is first shown at a size: most of the list's pictures sit in menus that are never
// opened, and drawing them all at start costs more than the rest of the icons.
class TileEngine : public QIconEngine {
public:
    explicit TileEngine(const IconDef& def) : def_(def) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        Q_UNUSED(state);
        const int side = std::max(1, std::min(size.width(), size.height()));
        const quint64 key = (quint64(side) << 8) | quint64(mode);
        if (const auto found = cache_.constFind(key); found != cache_.cend())
            return *found;
        QPixmap pm = drawTile(def_, side);
        if (mode != QIcon::Normal && qobject_cast<QApplication*>(QCoreApplication::instance())) {
            QStyleOption option;
            option.palette = QApplication::palette();
            const QPixmap generated = QApplication::style()->generatedIconPixmap(mode, pm, &option);
            if (!generated.isNull())
                pm = generated;
        }
        cache_.insert(key, pm);
        return pm;
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::min(size.width(), size.height());
        return {side, side};
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {{16, 16}, {24, 24}, {32, 32}}; }
    QIconEngine* clone() const override { return new TileEngine(*this); }
    QString key() const override { return QStringLiteral("MervalindTile"); }

private:
    IconDef def_;
    QHash<quint64, QPixmap> cache_;
};

// A picture from the desktop's icon theme or from the program's drawn pictures, looked up and read when it is
// first shown; where it cannot be drawn (no such theme icon, no picture engine for SVG), the tile stands in, or
// nothing for a position without one. Reading and checking every picture at start cost more than building the
// rest of the window.
class PictureOrTileEngine : public QIconEngine {
public:
    PictureOrTileEngine(QString themeName, QString file, std::optional<IconDef> tile)
        : themeName_(std::move(themeName)), file_(std::move(file)), tile_(std::move(tile))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QPixmap pm = pixmap(rect.size() * ratio, mode, state);
        if (pm.isNull())
            return;
        QSize shown = pm.size() / ratio;
        shown.scale(rect.size(), Qt::KeepAspectRatio);
        painter->drawPixmap(
            QRect(rect.topLeft() + QPoint((rect.width() - shown.width()) / 2, (rect.height() - shown.height()) / 2),
                  shown),
            pm);
    }
    // `size` in device pixels, as QIconEngine has it; the picture is asked at ratio 1 so that it does not scale
    // by the screens' ratio a second time.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        const QPixmap pm = picture().pixmap(size / scale, scale, mode, state);
        if (!pm.isNull() || !tile_)
            return pm;
        return tileEngine().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        if (!picture().isNull()) {
            const QSize found = picture().actualSize(size, mode, state);
            if (found.isValid() && !found.isEmpty())
                return found;
        }
        return tile_ ? tileEngine().actualSize(size, mode, state) : QSize();
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        const QList<QSize> sizes = picture().availableSizes(mode, state);
        if (!sizes.isEmpty() || !tile_)
            return sizes;
        return tileEngine().availableSizes(mode, state);
    }
    QIconEngine* clone() const override { return new PictureOrTileEngine(themeName_, file_, tile_); }
    QString key() const override { return QStringLiteral("MervalindPictureOrTile"); }

private:
    const QIcon& picture()
    {
        if (!lookedUp_) {
            lookedUp_ = true;
            picture_ = themeName_.isEmpty() ? QIcon(file_) : QIcon::fromTheme(themeName_);
        }
        return picture_;
    }
    TileEngine& tileEngine()
    {
        if (!tileEngine_)
            tileEngine_ = std::make_unique<TileEngine>(*tile_);
        return *tileEngine_;
    }

    QString themeName_;
    QString file_;
    std::optional<IconDef> tile_;
    bool lookedUp_ = false;
    QIcon picture_;
    std::unique_ptr<TileEngine> tileEngine_;
};

// The common commands in the desktop's icon theme (freedesktop names), so they look as in every other program;
// the game-specific ones keep the program's own tiles.
// clang-format off
const struct {
    int index;
    const char* name;
} kThemeIcons[] = {
    {5, "folder"},             {23, "document-new"},     {24, "document-open"},     {25, "document-save"},
    {27, "document-save-as"},  {28, "window-close"},     {29, "view-refresh"},      {30, "edit-undo"},
    {31, "edit-redo"},         {32, "edit-cut"},         {33, "edit-copy"},         {34, "edit-paste"},
    {35, "edit-select-all"},   {36, "edit-find-replace"}, {37, "go-jump"},          {41, "tools-check-spelling"},
    {70, "application-exit"},  {81, "preferences-desktop-font"}, {82, "preferences-system"},
    {99, "help-contents"},     {21, "media-playback-start"}, {74, "audio-speakers"},
};
// clang-format on

// Without a desktop that names one (a bare X server, a window manager of its own), Qt looks in no theme at all;
// the freedesktop default theme shipped with the system is taken then.
void chooseIconTheme()
{
    if (!QIcon::themeName().isEmpty() && QIcon::themeName() != QLatin1String("hicolor"))
        return;
    for (const QString& folder : QIcon::themeSearchPaths()) {
        for (const char* theme : {"Adwaita", "breeze", "Tango", "oxygen"}) {
            if (QFileInfo::exists(folder + u'/' + QLatin1String(theme) + QStringLiteral("/index.theme"))) {
                QIcon::setThemeName(QLatin1String(theme));
                return;
            }
        }
    }
}

std::optional<IconDef> tileOf(int index)
{
    for (std::size_t i = 0; i < kIconCount; ++i) {
        if (kIcons[i].index == index)
            return kIcons[i];
    }
    return std::nullopt;
}

}  // namespace

QIcon tileIcon(int index)
{
    const std::optional<IconDef> tile = tileOf(index);
    return tile ? QIcon(new TileEngine(*tile)) : QIcon();
}

QIcon pictureOrTileIcon(const QString& themeName, const QString& file, int index)
{
    return QIcon(new PictureOrTileEngine(themeName, file, tileOf(index)));
}

IconList::IconList()
{
    // The drawn command icons live in this library's resources; a static library's resources are not
    // registered unless something asks for them.
    Q_INIT_RESOURCE(command_icons);
    chooseIconTheme();
    for (std::size_t i = 0; i < kIconCount; ++i)
        icons_.insert(kIcons[i].index, QIcon(new TileEngine(kIcons[i])));
    for (const auto& themed : kThemeIcons)
        icons_.insert(themed.index, pictureOrTileIcon(QLatin1String(themed.name), {}, themed.index));
    // The game-specific commands: pictures of our own (tools/make-command-icons.py), one SVG per list position.
    const QDir drawn(QStringLiteral(":/icons/commands"));
    for (const QString& name : drawn.entryList({QStringLiteral("*.svg")}, QDir::Files)) {
        bool ok = false;
        const int index = QFileInfo(name).completeBaseName().toInt(&ok);
        if (ok)
            icons_.insert(index, pictureOrTileIcon({}, drawn.filePath(name), index));
    }
}
