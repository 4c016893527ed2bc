// mervalind-letters: the letter converter that ships with the program.
//   mervalind-letters 1 <answer file>                writes the version answer
//   mervalind-letters 2 <file> 0|1 <answer file>     converts the file in place (0: Czech to substitute
//                                                    letters, 1: back) and writes the version answer
// The file keeps its encoding: UTF-8 (with or without its mark) stays UTF-8, anything else is read and
// written in the ANSI code page (MERVALIND_ANSI_CODEPAGE, else the user's locale).
#include "core/CodePage.h"
#include "core/TextFile.h"
#include "language/spelling/Letters.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

constexpr int kMajor = 1;
constexpr int kMinor = 0;

bool writeAnswer(const QString& path)
{
    const QByteArray answer = QByteArray::number(kMajor) + "\r\n" + QByteArray::number(kMinor) + "\r\n" +
                              QByteArray::number(int(sizeof(void*) * 8)) + "\r\n";
    return TextFile::writeBytes(path, answer).isEmpty();
}

int fail(const QString& message)
{
    QTextStream(stderr) << "mervalind-letters: " << message << '\n';
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == u"1")
        return writeAnswer(args[1]) ? 0 : fail(QStringLiteral("cannot write ") + args[1]);
    if (args.size() != 4 || args[0] != u"2" || (args[2] != u"0" && args[2] != u"1"))
        return fail(QStringLiteral("usage: 1 <answer file> | 2 <file> 0|1 <answer file>"));
    const auto bytes = TextFile::readBytes(args[1]);
    if (!bytes.ok())
        return fail(bytes.error);
    const int ansi = CodePage::systemAnsiCodePage();
    const TextFile::Decoded decoded = TextFile::decode(bytes.value, ansi);
    const QString converted = RuneshiftConvertTo(decoded.text, args[2] == u"0");
    QByteArray out;
    switch (decoded.encoding) {
    case TextFile::Encoding::Utf8: out = converted.toUtf8(); break;
    case TextFile::Encoding::Utf8Bom: out = "\xEF\xBB\xBF" + converted.toUtf8(); break;
    case TextFile::Encoding::Ansi: {
        int replaced = 0;
        out = CodePage::fromUnicode(converted, ansi, &replaced);
        if (replaced > 0)  // the page lacks the letters: keep them all, as UTF-8 with its mark
            out = "\xEF\xBB\xBF" + converted.toUtf8();
        break;
    }
    default: return fail(QStringLiteral("UTF-16 and UTF-32 files are not converted"));
    }
    const QString error = TextFile::writeBytes(args[1], out);
    if (!error.isEmpty())
        return fail(error);
    return writeAnswer(args[3]) ? 0 : fail(QStringLiteral("cannot write ") + args[3]);
}
