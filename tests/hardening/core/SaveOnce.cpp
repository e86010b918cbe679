// One save of the top list through the real core, for tests that run it under conditions a test
// process cannot set up for itself (another user, a library in front of the C library):
//
//   hardening_save_once AlapTopListaKiiras DIR
//   hardening_save_once TopListaFileKiiras DIR TOTAL NAME
//   hardening_save_once saveEntry DIR TOTAL NAME
//
// The reset writes the default list. The other two do what the closing window does: read the
// list, rank the total into it and put the name on the place it took; then TopListaFileKiiras
// writes that list, and saveEntry saves it as the closing window's save does. Prints "ok" and
// exits 0 when the save succeeded; prints the error message and exits 1 when it failed; exits 2
// on a wrong command line.

#include "toplist/EntrySave.h"
#include "toplist/Ranking.h"
#include "toplist/TopListFile.h"

#include <QDir>
#include <QString>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

using namespace vurmalo;

[[nodiscard]] int report(const std::optional<FileError>& error) {
    std::printf("%s\n", error ? qPrintable(error->message) : "ok");
    return error ? 1 : 0;
}

// The closing window's entry: the list read, the total ranked into it and the name on its place.
[[nodiscard]] std::optional<ClosingEntry> rankedEntry(const QDir& dir, const char* total,
                                                      const char* name,
                                                      std::optional<FileError>& error) {
    const TopListRead read = TopListaBeolvasas(dir);
    if (read.error) {
        error = read.error;
        return std::nullopt;
    }
    ClosingEntry entry{read.list, QString::fromLocal8Bit(total), std::nullopt, read.list};
    entry.place = TopListaBeszuras(entry.shown, entry.total);
    if (entry.place) {
        entry.shown[static_cast<std::size_t>(*entry.place - 1)].name = QString::fromLocal8Bit(name);
    }
    return entry;
}

}  // namespace

int main(int argc, char* argv[]) {
    // The locale of the environment, which the game takes as it starts.
    std::setlocale(LC_ALL, "");
    if (argc == 3 && std::strcmp(argv[1], "AlapTopListaKiiras") == 0) {
        return report(AlapTopListaKiiras(QDir(QString::fromLocal8Bit(argv[2]))));
    }
    const bool fileWrite = argc == 5 && std::strcmp(argv[1], "TopListaFileKiiras") == 0;
    const bool entrySave = argc == 5 && std::strcmp(argv[1], "saveEntry") == 0;
    if (!fileWrite && !entrySave) {
        std::fputs(
            "usage: hardening_save_once AlapTopListaKiiras DIR\n"
            "       hardening_save_once TopListaFileKiiras|saveEntry DIR TOTAL NAME\n",
            stderr);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[2]));
    std::optional<FileError> error;
    std::optional<ClosingEntry> entry = rankedEntry(dir, argv[3], argv[4], error);
    if (!entry) {
        return report(error);
    }
    return report(fileWrite ? TopListaFileKiiras(dir, entry->shown) : saveEntry(dir, *entry));
}
