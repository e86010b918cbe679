// Many games saving into one top-list file at the same time, through the closing window's save:
//
//   hardening_shared_save_stress [--processes N] [--saves M] [--seed S]
//                                [--other-computer | --same-host-name] [DIR...]
//
// N processes (default 8) each save M distinct totals (default 100) in a random order, the way a
// closing window does: read the list, rank the total and put a name on its place, wait a moment
// as a player typing would, then save. Process i saves into DIR number i modulo the count of
// DIRs, so two mounts of one network folder can share the work; without a DIR, a new temporary
// folder holds the list. The processes of every DIR but the first can run as another computer
// (root only): with --other-computer under another computer name (a UTS namespace); with
// --same-host-name under this computer's name, but in a process namespace of their own, where
// the process numbers of this computer's games do not exist, as on a cloned computer. Afterwards
// the list must hold exactly the five highest totals with their names, and the first DIR nothing
// but the list. Prints its seed; --seed replays the same totals and pauses.

#include "toplist/EntrySave.h"
#include "toplist/Ranking.h"
#include "toplist/TopListFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace vurmalo;

struct Options {
    int processes = 8;
    int saves = 100;
    unsigned seed = std::random_device{}();
    bool otherComputer = false;
    bool sameHostName = false;
    // Set in a process started anew in another process namespace: the index of the DIR whose
    // games it runs, and nothing else.
    std::optional<int> gamesOf;
    std::vector<QDir> dirs;
};

[[nodiscard]] bool parse(int argc, char* argv[], Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--processes" && hasValue) {
            options.processes = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--saves" && hasValue) {
            options.saves = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--seed" && hasValue) {
            options.seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--other-computer") {
            options.otherComputer = true;
        } else if (arg == "--same-host-name") {
            options.sameHostName = true;
        } else if (arg == "--games-of" && hasValue) {
            options.gamesOf = std::atoi(argv[++i]);
        } else if (arg.starts_with("--")) {
            return false;
        } else {
            options.dirs.emplace_back(QString::fromLocal8Bit(argv[i]));
        }
    }
    return true;
}

// The totals are distinct across all processes and far above the default list's scores.
[[nodiscard]] int totalOf(int process, int save, int processes) {
    return 1000 + save * processes + process;
}

[[nodiscard]] QString nameOf(int process, int total) {
    return QStringLiteral("Gép%1 %2").arg(process).arg(total);
}

// How long a game's process may run before its watchdog ends it, so that a hang fails the run
// instead of stopping it: well within the test's own time limit.
constexpr unsigned watchdogSeconds = 240;

// One game's run of saves; the exit status of its process.
[[nodiscard]] int saveMany(const Options& options, int process) {
    alarm(watchdogSeconds);
    const QDir& dir = options.dirs[static_cast<std::size_t>(process) % options.dirs.size()];
    std::mt19937 random(options.seed + static_cast<unsigned>(process));
    std::vector<int> totals;
    for (int save = 0; save < options.saves; ++save) {
        totals.push_back(totalOf(process, save, options.processes));
    }
    std::shuffle(totals.begin(), totals.end(), random);
    std::uniform_int_distribution<int> typing(0, 3000);
    for (const int total : totals) {
        const TopListRead read = TopListaBeolvasas(dir);
        if (read.error) {
            std::fprintf(stderr, "process %d: %s\n", process, qPrintable(read.error->message));
            return 2;
        }
        ClosingEntry entry{read.list, QString::number(total), std::nullopt, read.list};
        entry.place = TopListaBeszuras(entry.shown, entry.total);
        if (entry.place) {
            entry.shown[static_cast<std::size_t>(*entry.place - 1)].name = nameOf(process, total);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(typing(random)));
        if (const std::optional<FileError> error = saveEntry(dir, entry)) {
            std::fprintf(stderr, "process %d: %s\n", process, qPrintable(error->message));
            return 3;
        }
    }
    return 0;
}

// Puts the process under a computer name of its own, seen by no other process.
[[nodiscard]] bool becomeAnotherComputer(int dirIndex) {
    const std::string name = "vurmalo-other-" + std::to_string(dirIndex);
    return unshare(CLONE_NEWUTS) == 0 && sethostname(name.c_str(), name.size()) == 0;
}

// Runs the games that save into the DIR of the index, each in a process of its own, and waits
// for them; 0 when every one saved all its totals.
[[nodiscard]] int runGamesOf(const Options& options, int dirIndex) {
    std::vector<pid_t> games;
    for (int process = dirIndex; process < options.processes;
         process += static_cast<int>(options.dirs.size())) {
        const pid_t game = fork();
        if (game < 0) {
            std::perror("fork");
            return 1;
        }
        if (game == 0) {
            _exit(saveMany(options, process));
        }
        games.push_back(game);
    }
    int failed = 0;
    for (const pid_t game : games) {
        int status = 0;
        if (waitpid(game, &status, 0) != game || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "a saving process failed (status %d)\n", status);
            failed = 1;
        }
    }
    return failed;
}

// Starts the games of the DIR as another computer of the same name: a process namespace of their
// own, whose first process is this program started anew. A forked copy would inherit what this
// process has learnt of its own system; a program started there learns its own, as a game that
// a player starts on that computer does. Gives the process to wait for.
[[nodiscard]] pid_t startComputerOfTheSameName(const Options& options, int argc, char* argv[],
                                               int dirIndex) {
    const pid_t computer = fork();
    if (computer != 0) {
        return computer;
    }
    // The process itself stays where it is; its first child is the first of the new namespace.
    if (unshare(CLONE_NEWPID) != 0) {
        std::perror("a process namespace of its own");
        _exit(4);
    }
    const pid_t first = fork();
    if (first == 0) {
        static char seedOption[] = "--seed";
        static char gamesOption[] = "--games-of";
        std::string seed = std::to_string(options.seed);
        std::string index = std::to_string(dirIndex);
        std::vector<char*> args(argv, argv + argc);
        args.insert(args.end(), {seedOption, seed.data(), gamesOption, index.data(), nullptr});
        execv("/proc/self/exe", args.data());
        std::perror("this program started anew");
        _exit(127);
    }
    int status = 0;
    if (first < 0 || waitpid(first, &status, 0) != first || !WIFEXITED(status)) {
        _exit(1);
    }
    _exit(WEXITSTATUS(status));
}

// How the run's summary line names the computers the folders are saved from.
[[nodiscard]] const char* computersOf(const Options& options) {
    if (options.otherComputer) {
        return ", each but the first as another computer";
    }
    if (options.sameHostName) {
        return ", each but the first as another computer of the same name";
    }
    return "";
}

[[nodiscard]] TopList expectedList(const Options& options) {
    std::vector<std::pair<int, int>> all;  // total, process
    for (int process = 0; process < options.processes; ++process) {
        for (int save = 0; save < options.saves; ++save) {
            all.emplace_back(totalOf(process, save, options.processes), process);
        }
    }
    std::sort(all.rbegin(), all.rend());
    TopList list;
    for (std::size_t place = 0; place < list.size(); ++place) {
        const auto [total, process] = place < all.size() ? all[place] : std::pair{0, 0};
        list[place] = {nameOf(process, total), QString::number(total)};
    }
    return list;
}

// What the folder holds besides the list once the file system's own hidden files are gone. A
// network file system keeps a file that was replaced while one of its processes still had it open
// under a hidden name (".fuse_hidden…" with FUSE, ".nfs…" with NFS) until that handle's release
// reaches it, and the release can arrive after the process has ended: those are waited for, a
// few seconds at the most, and counted as left over if they stay.
QStringList leftBesidesTheList(const QDir& dir) {
    const auto left = [&dir] {
        QStringList entries =
            dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        entries.removeOne(QStringLiteral("vurmalo.pont"));
        return entries;
    };
    const auto heldByTheFileSystem = [](const QString& name) {
        return name.startsWith(QStringLiteral(".fuse_hidden")) ||
               name.startsWith(QStringLiteral(".nfs"));
    };
    QElapsedTimer waited;
    waited.start();
    QStringList entries = left();
    while (!entries.isEmpty() &&
           std::all_of(entries.cbegin(), entries.cend(), heldByTheFileSystem) &&
           waited.elapsed() < 5000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        entries = left();
    }
    return entries;
}

void printList(const char* what, const TopList& list) {
    std::fprintf(stderr, "%s:", what);
    for (const TopListEntry& entry : list) {
        std::fprintf(stderr, " [%s %s]", qPrintable(entry.name), qPrintable(entry.score));
    }
    std::fprintf(stderr, "\n");
}

}  // namespace

int main(int argc, char* argv[]) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fputs(
            "usage: hardening_shared_save_stress [--processes N] [--saves M] [--seed S] "
            "[--other-computer | --same-host-name] [DIR...]\n",
            stderr);
        return 2;
    }
    if (options.gamesOf) {
        return options.dirs.empty() ? 2 : runGamesOf(options, *options.gamesOf);
    }
    if (options.otherComputer && options.sameHostName) {
        std::fputs("--other-computer and --same-host-name exclude each other\n", stderr);
        return 2;
    }
    const QTemporaryDir temporary;
    if (options.dirs.empty()) {
        if (!temporary.isValid()) {
            std::fputs("no temporary folder\n", stderr);
            return 1;
        }
        options.dirs.emplace_back(temporary.path());
    }
    if (options.processes * options.saves < placeCount) {
        std::fputs("too few saves to fill the list\n", stderr);
        return 2;
    }
    std::printf("seed %u: %d processes, %d saves each, %zu folders%s\n", options.seed,
                options.processes, options.saves, options.dirs.size(), computersOf(options));
    std::fflush(stdout);
    if (const std::optional<FileError> error = AlapTopListaKiiras(options.dirs.front())) {
        std::fprintf(stderr, "%s\n", qPrintable(error->message));
        return 1;
    }

    QElapsedTimer timer;
    timer.start();
    std::vector<pid_t> children;
    const int dirCount = static_cast<int>(options.dirs.size());
    if (options.sameHostName) {
        for (int dirIndex = 1; dirIndex < dirCount; ++dirIndex) {
            const pid_t computer = startComputerOfTheSameName(options, argc, argv, dirIndex);
            if (computer < 0) {
                std::perror("fork");
                return 1;
            }
            children.push_back(computer);
        }
    }
    for (int process = 0; process < options.processes; ++process) {
        const int dirIndex = process % dirCount;
        if (options.sameHostName && dirIndex > 0) {
            continue;
        }
        const pid_t child = fork();
        if (child < 0) {
            std::perror("fork");
            return 1;
        }
        if (child == 0) {
            if (options.otherComputer && dirIndex > 0 && !becomeAnotherComputer(dirIndex)) {
                std::perror("another computer name");
                _exit(4);
            }
            _exit(saveMany(options, process));
        }
        children.push_back(child);
    }
    bool allSaved = true;
    for (const pid_t child : children) {
        int status = 0;
        if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "a saving process failed (status %d)\n", status);
            allSaved = false;
        }
    }
    const double seconds = static_cast<double>(timer.elapsed()) / 1000.0;
    if (!allSaved) {
        return 1;
    }

    bool ok = true;
    const TopList expected = expectedList(options);
    for (const QDir& dir : options.dirs) {
        const TopListRead read = TopListaBeolvasas(dir);
        if (read.error || read.list != expected) {
            std::fprintf(stderr, "the list in %s is wrong\n", qPrintable(dir.path()));
            if (read.error) {
                std::fprintf(stderr, "%s\n", qPrintable(read.error->message));
            }
            printList("expected", expected);
            printList("found   ", read.list);
            ok = false;
        }
    }
    if (const QStringList left = leftBesidesTheList(options.dirs.front()); !left.isEmpty()) {
        std::fprintf(stderr, "the folder holds more than the list: %s\n",
                     qPrintable(left.join(QStringLiteral(", "))));
        ok = false;
    }
    std::printf("%d saves in %.1f s (%.1f ms a save); the list holds the five highest totals: %s\n",
                options.processes * options.saves, seconds,
                1000.0 * seconds / (options.processes * options.saves), ok ? "yes" : "no");
    return ok ? 0 : 1;
}
