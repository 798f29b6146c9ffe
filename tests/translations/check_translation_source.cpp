/*
 * Reads both named files whole into memory, passes them to translationSourceProblems and prints
 * each line it returns to stderr, prefixed with the name of the checked file.
 */
#include "translation_source_check.h"

#include <QFile>

#include <cstdio>

// check_translation_source CHECKED UPDATED: lists what keeps CHECKED from being complete, given
// UPDATED, the same file after lupdate; exit status 1 when anything does.
int main(int argc, char **argv) {
    if (argc != 3) {
        std::fputs("usage: check_translation_source CHECKED.ts UPDATED.ts\n", stderr);
        // Status 2 means a wrong call or a file that could not be opened. A file that opens but
        // does not parse comes back as a problem line and so gives 1.
        return 2;
    }
    QByteArray contents[2];
    for (int i = 0; i < 2; ++i) {
        // Index i + 1 skips the program name.
        QFile file(QFile::decodeName(argv[i + 1]));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s: %s\n", argv[i + 1],
                         qPrintable(file.errorString()));
            return 2;
        }
        contents[i] = file.readAll();
    }
    const QStringList problems = velmora::translationSourceProblems(contents[0], contents[1]);
    for (const QString &problem : problems)
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(problem));
    if (!problems.isEmpty())
        std::fprintf(stderr,
                     "%lld problem(s); bring the file up to date with the code by building "
                     "the target update_translations, then translate what it marks "
                     "unfinished\n",
                     static_cast<long long>(problems.size()));
    return problems.isEmpty() ? 0 : 1;
}
