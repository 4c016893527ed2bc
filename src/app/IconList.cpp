#include "app/IconList.h"

#include "app/MenuTable.h"

#include <QDir>
#include <QFileInfo>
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

}  // namespace

IconList::IconList()
{
    // The drawn command icons live in this library's resources; a static library's resources are not
    // registered unless something asks for them.
    Q_INIT_RESOURCE(command_icons);
    chooseIconTheme();
    for (std::size_t i = 0; i < kIconCount; ++i) {
        QIcon icon;
        for (int size : {16, 24, 32})
            icon.addPixmap(drawTile(kIcons[i], size));
        icons_.insert(kIcons[i].index, icon);
    }
    for (const auto& themed : kThemeIcons) {
        const QIcon icon = QIcon::fromTheme(QLatin1String(themed.name));
        if (!icon.isNull() && !icon.pixmap(16).isNull())
            icons_.insert(themed.index, icon);
    }
    // The game-specific commands: pictures of our own (tools/make-command-icons.py), one SVG per list position.
    // Where the SVG icon engine is missing, the tile stays.
    const QDir drawn(QStringLiteral(":/icons/commands"));
    for (const QString& name : drawn.entryList({QStringLiteral("*.svg")}, QDir::Files)) {
        bool ok = false;
        const int index = QFileInfo(name).completeBaseName().toInt(&ok);
        const QIcon icon(drawn.filePath(name));
        if (ok && !icon.pixmap(16).isNull())
            icons_.insert(index, icon);
    }
}
