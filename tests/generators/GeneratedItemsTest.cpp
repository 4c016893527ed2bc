// The kept script of every item and animal, and the game's own class declarations: every field an item or a
// monster sets must exist in its class, and every fixed array index must lie inside the array.

#include "EveryItemAndAnimal.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(GeneratedItems, EveryItemAndAnimalMatchesTheKeptScript)
{
    const QString text = everyItemAndAnimal();
    const QString path = QStringLiteral(MERVALIND_TEST_FIXTURES "/every_item_and_animal.d");
    if (qEnvironmentVariableIsSet("MERVALIND_WRITE_FIXTURES")) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text.toUtf8());
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_EQ(text, QString::fromUtf8(in.readAll()));
}

// Field name (lower case) → the array size when the declaration gives it as a number, 0 for a plain field
// or a size given by a constant.
using ClassFields = QHash<QString, int>;

// The classes of Classes.d in the shared script corpus; empty when the corpus is not there.
QHash<QString, ClassFields> gameClasses()
{
    QString root = qEnvironmentVariable("MERVALIND_CORPUS");
    if (root.isEmpty())
        root = QStringLiteral(MERVALIND_CORPUS_DIR);
    QHash<QString, ClassFields> classes;
    QDirIterator it(root + QStringLiteral("/gothic2"), QDir::Files, QDirIterator::Subdirectories);
    QString file;
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QStringLiteral("/_intern/classes.d"), Qt::CaseInsensitive)) {
            file = path;
            break;
        }
    }
    QFile f(file);
    if (file.isEmpty() || !f.open(QIODevice::ReadOnly))
        return classes;
    QString text = QString::fromLatin1(f.readAll());
    text.remove(QRegularExpression(QStringLiteral("//[^\n]*")));
    const QRegularExpression classBlock(
        QStringLiteral("class\\s+(\\w+)\\s*\\{(.*?)\\}\\s*;"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression declaration(QStringLiteral("var\\s+\\w+\\s+([^;]+);"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression name(QStringLiteral("(\\w+)\\s*(?:\\[\\s*(\\w+)\\s*\\])?"));
    for (auto m = classBlock.globalMatch(text); m.hasNext();) {
        const auto c = m.next();
        ClassFields& fields = classes[c.captured(1).toLower()];
        for (auto d = declaration.globalMatch(c.captured(2)); d.hasNext();) {
            for (const QString& part : d.next().captured(1).split(QLatin1Char(','))) {
                const auto n = name.match(part.trimmed());
                if (n.hasMatch())
                    fields.insert(n.captured(1).toLower(), n.captured(2).toInt());
            }
        }
    }
    return classes;
}

TEST(GeneratedItems, EveryFieldExistsInTheGamesClasses)
{
    QHash<QString, ClassFields> classes = gameClasses();
    if (!classes.contains(QStringLiteral("c_item")) || !classes.contains(QStringLiteral("c_npc")))
        GTEST_SKIP() << "the game's Classes.d is not in the shared corpus (set MERVALIND_CORPUS to its folder)";

    const QRegularExpression header(QStringLiteral("^(instance|prototype)\\s+\\w+\\s*\\((\\w+)\\)"),
                                    QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression assignment(QStringLiteral("^\\s*(\\w+)\\s*(?:\\[\\s*(\\w+)\\s*\\])?\\s*="));
    const QStringList lines = everyItemAndAnimal().split(QStringLiteral("\r\n"));
    const ClassFields* fields = nullptr;
    const ClassFields& itemFields = classes[QStringLiteral("c_item")];
    const ClassFields& npcFields = classes[QStringLiteral("c_npc")];
    int checked = 0;
    for (const QString& line : lines) {
        if (const auto h = header.match(line); h.hasMatch()) {
            // Monster instances derive from their prototype, which is a C_Npc.
            const QString parent = h.captured(2).toLower();
            fields = parent == QLatin1String("c_item") ? &itemFields : &npcFields;
            continue;
        }
        if (line.startsWith(QLatin1String("};"))) {
            fields = nullptr;
            continue;
        }
        const auto a = assignment.match(line);
        if (!fields || !a.hasMatch())
            continue;
        const QString field = a.captured(1).toLower();
        ASSERT_TRUE(fields->contains(field)) << line.toStdString();
        bool numeric = false;
        const int index = a.captured(2).toInt(&numeric);
        const int size = fields->value(field);
        if (numeric && size > 0) {
            EXPECT_LT(index, size) << line.toStdString();
        }
        ++checked;
    }
    EXPECT_GT(checked, 2000);  // the script was read: every item category, every species and more
}

}  // namespace
