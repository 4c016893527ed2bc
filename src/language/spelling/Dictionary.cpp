/*
 * Wraps one Hunspell dictionary for Qt strings. load checks both files and opens Hunspell; when
 * the dictionary's encoding is not UTF-8, it also opens an iconv pair that encode and decode use
 * around every Hunspell call. isKnown answers from the personal and ignored sets first, then from
 * a per-word cache, and only then asks Hunspell. The personal set is filled by addWord and
 * loadPersonal and written back sorted by savePersonal.
 */
#include "language/spelling/Dictionary.h"

#include "core/TextFile.h"

#include <QFile>
#include <QFileInfo>

#include <iconv.h>
#include <hunspell.hxx>

#include <algorithm>

// Holds the two iconv descriptors, UTF-8 to the dictionary's encoding and back. The value
// (iconv_t)-1 marks one that is not open, so the destructor closes only those iconv_open succeeded
// with.
struct Dictionary::Converter {
    iconv_t to = reinterpret_cast<iconv_t>(-1);
    iconv_t from = reinterpret_cast<iconv_t>(-1);
    ~Converter()
    {
        if (to != reinterpret_cast<iconv_t>(-1))
            iconv_close(to);
        if (from != reinterpret_cast<iconv_t>(-1))
            iconv_close(from);
    }

    static bool run(iconv_t cd, const QByteArray& in, QByteArray& out)
    {
        // Calling iconv with null buffers resets the descriptor's shift state, so nothing carries
        // over from the previous word.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // The buffer is sized at four bytes per input byte plus 16, and the whole input is
        // converted in one call.
        out.resize(in.size() * 4 + 16);
        char* src = const_cast<char*>(in.constData());
        size_t srcLeft = size_t(in.size());
        char* dst = out.data();
        size_t dstLeft = size_t(out.size());
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == size_t(-1))
            return false;
        // The buffer is cut back to what was written: 10 input bytes give 56, and if 8 were
        // written dstLeft is 48 and out ends at 8 bytes.
        out.resize(out.size() - qsizetype(dstLeft));
        return true;
    }
};

namespace {

// Hunspell's names for encodings, in the spelling iconv knows.
QByteArray iconvEncoding(const std::string& name)
{
    QByteArray n = QByteArray::fromStdString(name).trimmed().toUpper();
    // Example: " iso8859-2" becomes "ISO8859-2" above, and mid(7) keeps "-2", giving "ISO-8859-2".
    if (n.startsWith("ISO8859"))
        n = "ISO-8859" + n.mid(7);
    if (n == "MICROSOFT-CP1251")
        n = "CP1251";
    return n;
}

// Tests that the file can actually be opened for reading, which QFileInfo::isFile alone does not
// show.
bool readable(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly);
}

}  // namespace

Dictionary::Dictionary() = default;
Dictionary::~Dictionary() = default;

std::unique_ptr<Dictionary> Dictionary::load(const QString& affPath, const QString& dicPath, QString* error)
{
    // The .aff path is checked before the .dic path. The error names the first one that fails, or
    // "(none)" when it is empty.
    for (const QString& path : {affPath, dicPath}) {
        if (path.isEmpty() || !QFileInfo(path).isFile() || !readable(path)) {
            if (error)
                *error = QStringLiteral("Cannot read the dictionary file %1.")
                             .arg(path.isEmpty() ? QStringLiteral("(none)") : path);
            return nullptr;
        }
    }
    auto d = std::unique_ptr<Dictionary>(new Dictionary);
    d->hunspell_ =
        std::make_unique<Hunspell>(QFile::encodeName(affPath).constData(), QFile::encodeName(dicPath).constData());
    d->encoding_ = QString::fromStdString(d->hunspell_->get_dict_encoding());
    const QByteArray enc = iconvEncoding(d->hunspell_->get_dict_encoding());
    // A UTF-8 dictionary gets no converter, and encode and decode then pass bytes straight
    // through. Any other encoding needs both directions to open, or loading fails with the
    // encoding named.
    if (enc != "UTF-8") {
        d->converter_ = std::make_unique<Converter>();
        d->converter_->to = iconv_open(enc.constData(), "UTF-8");
        d->converter_->from = iconv_open("UTF-8", enc.constData());
        if (d->converter_->to == reinterpret_cast<iconv_t>(-1) ||
            d->converter_->from == reinterpret_cast<iconv_t>(-1)) {
            if (error)
                *error = QStringLiteral("The dictionary %1 uses the encoding %2, which this system cannot convert.")
                             .arg(dicPath, d->encoding_);
            return nullptr;
        }
    }
    return d;
}

bool Dictionary::encode(const QString& word, std::string& out) const
{
    const QByteArray utf8 = word.toUtf8();
    if (!converter_) {
        out = utf8.toStdString();
        return true;
    }
    QByteArray bytes;
    // A word that iconv cannot convert makes encode return false, and isKnown then counts it as
    // unknown.
    if (!Converter::run(converter_->to, utf8, bytes))
        return false;
    out = bytes.toStdString();
    return true;
}

QString Dictionary::decode(const std::string& bytes) const
{
    const QByteArray in = QByteArray::fromStdString(bytes);
    if (!converter_)
        return QString::fromUtf8(in);
    QByteArray utf8;
    return Converter::run(converter_->from, in, utf8) ? QString::fromUtf8(utf8) : QString();
}

bool Dictionary::isKnown(const QString& word)
{
    // The personal and ignored sets are checked before the cache, so a word cached as unknown
    // counts as known at once after addWord.
    if (personal_.contains(word) || ignored_.contains(word))
        return true;
    auto it = cache_.constFind(word);
    if (it != cache_.constEnd())
        return *it;
    std::string encoded;
    // A word the dictionary's letters cannot even write is not one of its words.
    const bool known = encode(word, encoded) && hunspell_->spell(encoded);
    // Both answers are cached, keyed by the exact string, so case variants are looked up
    // separately.
    cache_.insert(word, known);
    return known;
}

QStringList Dictionary::suggest(const QString& word)
{
    std::string encoded;
    if (!encode(word, encoded))
        return {};
    QStringList list;
    // Hunspell's order is kept. Suggestions that decode to an empty string, or repeat an earlier
    // one, are skipped.
    for (const std::string& s : hunspell_->suggest(encoded)) {
        const QString w = decode(s);
        if (!w.isEmpty() && !list.contains(w))
            list << w;
    }
    return list;
}

void Dictionary::addWord(const QString& word)
{
    if (!word.isEmpty())
        personal_.insert(word);
}

void Dictionary::ignoreWord(const QString& word)
{
    if (!word.isEmpty())
        ignored_.insert(word);
}

QStringList Dictionary::personalWords() const
{
    QStringList list(personal_.begin(), personal_.end());
    std::sort(list.begin(), list.end());
    return list;
}

// Adds to the words already in the set rather than replacing them. A missing file is not an error
// and adds nothing.
bool Dictionary::loadPersonal(const QString& path, QString* error)
{
    if (!QFileInfo::exists(path))
        return true;
    const auto bytes = TextFile::readBytes(path);
    if (!bytes.ok()) {
        if (error)
            *error = bytes.error;
        return false;
    }
    // Lines are trimmed and blank ones skipped, so the final newline savePersonal writes adds no
    // empty word.
    for (const QString& line : TextFile::splitLines(QString::fromUtf8(bytes.value))) {
        const QString w = line.trimmed();
        if (!w.isEmpty())
            personal_.insert(w);
    }
    return true;
}

QString Dictionary::savePersonal(const QString& path) const
{
    QString text;
    for (const QString& w : personalWords())
        text += w + QLatin1Char('\n');
    // Words are written sorted, one per line. The returned text comes from TextFile::writeBytes
    // and is empty on success.
    return TextFile::writeBytes(path, text.toUtf8());
}
