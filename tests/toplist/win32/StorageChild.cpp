// Another game for the tests of the list's storage on Windows, started by them in the folder of
// the list, which it names as the game does, QDir():
//   count PLACE TIMES  changes the list TIMES times, each time adding one to the score of PLACE
//                      and naming the place after the game; exit code 0 when every save succeeded
//   hold               takes the list's lock, makes the file "held" and waits to be killed
//   churn              saves two lists by turns without end, until it is killed

#include "toplist/TopList.h"
#include "toplist/TopListFile.h"
#include "toplist/TopListStorage.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

using namespace vurmalo;

// The names the counting games give their places.
const char* const placeNames[] = {"Őrző Ödön", "Álmos Ágnes"};

int count(int place, int times) {
    const auto index = static_cast<std::size_t>(place - 1);
    const QString name = QString::fromUtf8(placeNames[index]);
    const TopListChange addOne = [&](const TopList& now) {
        TopList changed = now;
        changed[index] = {name, QString::number(now[index].score.toInt() + 1)};
        return std::optional<TopList>(changed);
    };
    for (int time = 0; time < times; ++time) {
        if (const std::optional<FileError> error = changeTopList(QDir(), addOne)) {
            std::fprintf(stderr, "%s\n", error->message.toUtf8().constData());
            return 1;
        }
    }
    return 0;
}

int hold() {
    StorageLock lock{QDir()};
    if (const std::optional<QString> held = lock.lock()) {
        std::fprintf(stderr, "%s\n", held->toUtf8().constData());
        return 1;
    }
    QFile marker(QStringLiteral("held"));
    if (!marker.open(QIODevice::WriteOnly)) {
        return 1;
    }
    marker.close();
    Sleep(INFINITE);
    return 0;
}

int churn() {
    TopList other = defaultTopList();
    other[0] = {QString::fromUtf8(placeNames[0]), QStringLiteral("99")};
    for (bool first = true;; first = !first) {
        (void)TopListaFileKiiras(QDir(), first ? defaultTopList() : other);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "count") == 0) {
        return count(std::atoi(argv[2]), std::atoi(argv[3]));
    }
    if (argc == 2 && std::strcmp(argv[1], "hold") == 0) {
        return hold();
    }
    if (argc == 2 && std::strcmp(argv[1], "churn") == 0) {
        return churn();
    }
    std::fprintf(stderr, "usage: count PLACE TIMES | hold | churn\n");
    return 2;
}
