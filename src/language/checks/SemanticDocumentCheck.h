#pragma once

#include <QString>

class LanguageText;
class SyntaxResults;

// The semantic check of one open document, for the check result panel: the ".src" list above the file that
// compiles it is found (the nearest folder upwards with such a list; "Gothic.src" first), the whole project is
// read with the document's current text in place of the file, and the document's own findings are written to
// the panel, each leading to its line. Without a list the document is checked alone (its syntax, and names
// as far as the file itself declares them). Returns the number of errors.
struct SemanticDocumentReport {
    int errors = 0;
    int warnings = 0;
    QString project;  // the list that was used, empty when the document was checked alone
};

SemanticDocumentReport SemanticCheckDocument(const QString& text, const QString& path, SyntaxResults& results,
                                             const LanguageText& lang);

// The ".src" list that compiles `path`, looked for in its folder and the folders above it; empty if none does.
QString FindProjectListOf(const QString& path);
