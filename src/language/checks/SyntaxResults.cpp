/*
 * Keeps the result panel's text lines and, at the same index, the item saying where each leads,
 * and builds the localized header, start and summary lines that the checks write.
 * Syntax_AddFileName writes the two header lines at most once until clear() resets its flag, so a
 * file with several findings gets one header.
 */
#include "language/checks/SyntaxResults.h"

#include "core/Language.h"
#include "language/checks/CheckLines.h"

#include <QDir>

namespace {

constexpr QChar kQuote = u'"';

QString lang(const LanguageText& l, int n)
{
    return l.GetLangString(n);
}

}  // namespace

void SyntaxResults::clear()
{
    lines.clear();
    items.clear();
    FILENAMEADDED = false;
}

// The -1 line makes target() return nothing for this line; the returned index is also its panel
// line, since lines and items always grow together.
int SyntaxResults::Syntax_AddVoid(const QString& text)
{
    lines.append(text);
    items.push_back({QString(), -1});
    return int(items.size()) - 1;
}

// Both overloads push one line and one item, keeping lines and items the same length, which
// target() relies on.
void SyntaxResults::Syntax_AddLine(const QString& text, int line, const QString& path)
{
    lines.append(text);
    items.push_back({path, line});
}

void SyntaxResults::Syntax_AddLine(QString&& text, int line, const QString& path)
{
    lines.append(std::move(text));
    items.push_back({path, line});
}

void SyntaxResults::Syntax_AddFileName(const QString& path, const LanguageText& l)
{
    if (FILENAMEADDED)
        return;
    Syntax_AddVoid(FileHeaderLine(path, l));
    Syntax_AddVoid(FolderHeaderLine(path, l));
    FILENAMEADDED = true;
}

// Rejects indexes outside the items and lines that lead nowhere, e.g. a double-click on a header
// line or in an empty panel.
std::optional<TSyntaxItem> SyntaxResults::target(int panelLine) const
{
    if (panelLine < 0 || size_t(panelLine) >= items.size() || items[size_t(panelLine)].LINE == -1)
        return std::nullopt;
    return items[size_t(panelLine)];
}

QString SyntaxResults::text() const
{
    return lines.join(u'\n');
}

// lastIndexOf gives -1 when there is no separator, so mid(0) returns the whole path:
// "C:\scripts\a.d" gives "a.d", and "a.d" stays "a.d".
QString FileNameOf(const QString& path)
{
    const QString native = QDir::fromNativeSeparators(path);
    return native.mid(native.lastIndexOf(u'/') + 1);
}

// With no separator left(0) gives an empty folder; otherwise the folder keeps its trailing
// separator.
QString FolderOf(const QString& path)
{
    const QString native = QDir::fromNativeSeparators(path);
    return QDir::toNativeSeparators(native.left(native.lastIndexOf(u'/') + 1));
}

QString FileHeaderLine(const QString& path, const LanguageText& l)
{
    return lang(l, CheckLine::File) + QStringLiteral(": ") + kQuote + FileNameOf(path) + kQuote + u'.';
}

QString FolderHeaderLine(const QString& path, const LanguageText& l)
{
    return lang(l, CheckLine::Folder) + QStringLiteral(": ") + kQuote + FolderOf(path) + kQuote + u'.';
}

QString CheckStartedText(const QString& path, const LanguageText& l)
{
    return lang(l, CheckLine::CheckingFile) + QStringLiteral(": ") + kQuote + QDir::toNativeSeparators(path) + kQuote +
           QStringLiteral(" ... ") + lang(l, CheckLine::PleaseWait) + u'.';
}

// The error half and the warning half are chosen separately: 2 errors and 0 warnings give
// FinishedWithErrors, Found, 2, ErrorsUnit, then NoWarnings.
QString CheckSummaryText(int errors, int warnings, const LanguageText& l)
{
    QString s;
    if (errors > 0)
        s = lang(l, CheckLine::FinishedWithErrors) + u' ' + lang(l, CheckLine::Found) + u' ' + QString::number(errors) +
            u' ' + lang(l, CheckLine::ErrorsUnit) + u'.';
    else
        s = lang(l, CheckLine::FinishedNoErrors) + u' ' + lang(l, CheckLine::NoErrors);
    if (warnings > 0)
        s += u' ' + lang(l, CheckLine::Found) + u' ' + QString::number(warnings) + u' ' +
             lang(l, CheckLine::WarningsUnit) + u'.';
    else
        s += u' ' + lang(l, CheckLine::NoWarnings);
    return s;
}
