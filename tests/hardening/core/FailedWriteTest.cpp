// Saves whose write, fsync or close fails, made to fail by a library put in front of the C
// library (FailingWrites.cpp) in a program that saves once through the real core (SaveOnce.cpp):
// a failed call is a failed save that keeps the old list, whether the list is replaced through a
// temporary file or written in place; only an fsync that the file system does not support at all
// lets the save go on. The message names the reason in Hungarian under an English and under a
// Hungarian locale alike.

#include "Nobody.h"
#include "TopListFileBytes.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

extern char** environ;

namespace vurmalo {
namespace {

// One failure of one call, and the reason the player reads for it, or none where the save must
// still succeed.
struct Fault {
    const char* call;
    const char* error;
    const char* reason;
};

const Fault faults[] = {
    {"write", "EIO", "bemeneti/kimeneti hiba"},
    {"write", "EDQUOT", "betelt a lemezkvóta"},
    {"write", "ENOSPC", "nincs több hely a lemezen"},
    {"fsync", "EIO", "bemeneti/kimeneti hiba"},
    {"fsync", "EDQUOT", "betelt a lemezkvóta"},
    {"fsync", "ENOSPC", "nincs több hely a lemezen"},
    {"close", "EIO", "bemeneti/kimeneti hiba"},
    {"close", "EDQUOT", "betelt a lemezkvóta"},
    {"close", "ENOSPC", "nincs több hely a lemezen"},
    {"fsync", "EINVAL", nullptr},
    {"fsync", "ENOTSUP", nullptr},
};

void PrintTo(const Fault& fault, std::ostream* out) {
    *out << fault.call << ' ' << fault.error;
}

// Where the list stands, and so which way the save writes it.
struct Folder {
    const char* name;
    mode_t folderMode;
    // The saver is another user than the test's (nobody, where the test runs as root).
    bool anotherSaver;
    // The list belongs to the test's user and everyone may write it; otherwise it belongs to the
    // saver.
    bool someoneElsesList;
};

const Folder folders[] = {
    // The saver's own folder: the list is replaced through a temporary file.
    {"OwnFolder", 0700, false, false},
    // A folder that takes no new file: the list is written in place from the start.
    {"ReadOnlyFolder", 0555, true, false},
    // A sticky folder where the list is another user's: the replacement is refused at its last
    // step, and the list is written in place after all.
    {"StickyFolderSomeoneElsesList", 01777, true, true},
};

void PrintTo(const Folder& where, std::ostream* out) {
    *out << where.name;
}

// The locale the saver runs under: the messages are the game's own, whatever it names.
const char* const locales[] = {"C.UTF-8", "hu_HU.UTF-8"};

// The writers as the program knows them, the total and name it ranks into the list.
const char* const writerNames[] = {"AlapTopListaKiiras", "TopListaFileKiiras", "saveEntry"};
constexpr char total[] = "2000";
constexpr char typedName[] = "Ödön";

// The list in the folder before each save, in Windows-1250: names longer than any a writer
// writes, so that a file written in place without being cut to its new length shows the old tail.
constexpr char oldListBytes[] =
    "\"Egy igen hossz\xFA n\xE9v, 1. hely\",\"1000\","
    "\"Egy igen hossz\xFA n\xE9v, 2. hely\",\"999\","
    "\"Egy igen hossz\xFA n\xE9v, 3. hely\",\"998\","
    "\"Egy igen hossz\xFA n\xE9v, 4. hely\",\"997\","
    "\"Egy igen hossz\xFA n\xE9v, 5. hely\",\"996\"\r\n";
// The same with 2000 ranked first under the typed name, the last place dropped.
constexpr char rankedListBytes[] =
    "\"\xD6"
    "d\xF6n\",\"2000\","
    "\"Egy igen hossz\xFA n\xE9v, 1. hely\",\"1000\","
    "\"Egy igen hossz\xFA n\xE9v, 2. hely\",\"999\","
    "\"Egy igen hossz\xFA n\xE9v, 3. hely\",\"998\","
    "\"Egy igen hossz\xFA n\xE9v, 4. hely\",\"997\"\r\n";

// What a writer's successful save leaves in the file: the reset the default list.
[[nodiscard]] QByteArray savedBytes(const std::string& writer) {
    return writer == "AlapTopListaKiiras" ? QByteArray(defaultFormBytes)
                                          : QByteArray(rankedListBytes);
}

// The saving program and the failing library, copied where any user may run them: the build
// folder may lie in a home folder that another user cannot enter. Both link only the system's
// libraries.
struct Programs {
    std::string saver;
    std::string library;
};

[[nodiscard]] const std::optional<Programs>& programsForAnyone() {
    static const QTemporaryDir folder;
    static const std::optional<Programs> programs = []() -> std::optional<Programs> {
        const QFileDevice::Permissions anyoneRuns =
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
            QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
            QFileDevice::ExeOther;
        if (!folder.isValid() || !QFile::setPermissions(folder.path(), anyoneRuns)) {
            return std::nullopt;
        }
        Programs copies;
        for (auto [from, to] : {std::pair{VURMALO_SAVE_ONCE, &copies.saver},
                                std::pair{VURMALO_FAILING_WRITES, &copies.library}}) {
            const QString source = QString::fromUtf8(from);
            const QString copy = folder.filePath(QFileInfo(source).fileName());
            if (!QFile::copy(source, copy) || !QFile::setPermissions(copy, anyoneRuns)) {
                return std::nullopt;
            }
            *to = copy.toStdString();
        }
        return copies;
    }();
    return programs;
}

// Where the C library finds hu_HU.UTF-8 (LOCPATH), since the system need not have generated it:
// the locale that the build made with localedef, copied where any user may read it. Nothing where
// it cannot be copied.
[[nodiscard]] const std::optional<std::string>& hungarianLocaleFolder() {
    static const QTemporaryDir folder;
    static const std::optional<std::string> copied = []() -> std::optional<std::string> {
        if (!folder.isValid() || chmod(QFile::encodeName(folder.path()).constData(), 0755) != 0) {
            return std::nullopt;
        }
        const QDir made(QString::fromUtf8(VURMALO_HUNGARIAN_LOCALE));
        const QString copy = folder.filePath(made.dirName());
        QDirIterator files(made.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            const QString to = copy + QLatin1Char('/') + made.relativeFilePath(file);
            if (!QDir().mkpath(QFileInfo(to).path()) || !QFile::copy(file, to)) {
                return std::nullopt;
            }
        }
        for (QDirIterator all(copy, QDir::AllEntries | QDir::NoDotAndDotDot,
                              QDirIterator::Subdirectories);
             all.hasNext();) {
            const QString entry = all.next();
            chmod(QFile::encodeName(entry).constData(), QFileInfo(entry).isDir() ? 0755 : 0644);
        }
        chmod(QFile::encodeName(copy).constData(), 0755);
        return folder.path().toStdString();
    }();
    return copied;
}

// Whether the C library takes the locale when LOCPATH names the folder. Asked in a child process:
// the C library keeps the folder list it makes of LOCPATH for the life of the process, which the
// sanitizer build's leak check would report at the end of the test.
[[nodiscard]] bool localeLoads(const char* name, const std::string& folder) {
    const pid_t child = fork();
    if (child == 0) {
        setenv("LOCPATH", folder.c_str(), 1);
        _exit(newlocale(LC_ALL_MASK, name, nullptr) != nullptr ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// What one run of the saving program gave.
struct SaveRun {
    int status = -1;
    QByteArray output;
    // One line for each call that the library made fail: the function and the file.
    QList<QByteArray> failures;
};

[[nodiscard]] QByteArray readAll(int fd) {
    QByteArray bytes;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) {
        bytes.append(buffer, got);
    }
    close(fd);
    return bytes;
}

using Params = std::tuple<Fault, Folder, const char*>;

class FailedWriteTest : public testing::TestWithParam<Params> {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.isValid());
        ASSERT_TRUE(programsForAnyone().has_value())
            << "the saving program and the failing library could not be copied";
        const Folder& where = std::get<1>(GetParam());
        locale_ = std::get<2>(GetParam());
        if (std::string_view(locale_) == "hu_HU.UTF-8") {
            const std::optional<std::string>& made = hungarianLocaleFolder();
            ASSERT_TRUE(made.has_value()) << "the locale hu_HU.UTF-8 could not be copied";
            ASSERT_TRUE(localeLoads(locale_, *made)) << "hu_HU.UTF-8 was made but does not load";
            localeFolder_ = *made;
        }
        if (where.anotherSaver && geteuid() == 0) {
            saver_ = test::nobodyIds();
            if (!saver_) {
                GTEST_SKIP() << "there is no user nobody to save as";
            }
        } else if (where.someoneElsesList) {
            GTEST_SKIP() << "a list of another user in a sticky folder needs root to make and a "
                            "user id to save as";
        }
    }

    void TearDown() override { chmod(folder().constData(), 0700); }

    // The folder as the kernel names its files: no link on the way.
    [[nodiscard]] QByteArray folder() const {
        return QFile::encodeName(QFileInfo(temp_.path()).canonicalFilePath());
    }
    [[nodiscard]] QByteArray list() const { return folder() + "/vurmalo.pont"; }

    [[nodiscard]] QByteArray listBytes() const {
        QFile file(QFile::decodeName(list()));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    [[nodiscard]] QStringList strays() const {
        QStringList names =
            QDir(temp_.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        names.removeAll(QStringLiteral("vurmalo.pont"));
        return names;
    }

    // The old list in the folder, owned and shared as the case says.
    void putOldList(const Folder& where) const {
        ASSERT_EQ(chmod(folder().constData(), 0700), 0);
        chmod(list().constData(), 0600);
        {
            QFile file(QFile::decodeName(list()));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            const QByteArray old = oldListBytes;
            ASSERT_EQ(file.write(old), old.size());
        }
        if (saver_ && !where.someoneElsesList) {
            ASSERT_EQ(chown(list().constData(), saver_->user, saver_->group), 0);
        }
        ASSERT_EQ(chmod(list().constData(), where.someoneElsesList ? 0666 : 0644), 0);
        ASSERT_EQ(chmod(folder().constData(), where.folderMode), 0);
    }

    // Runs the saving program with the failing library in front of the C library, as the saver,
    // under a watchdog: a save that hangs is killed and fails the case.
    [[nodiscard]] SaveRun save(const Fault& fault, const std::string& writer) const {
        const Programs& programs = *programsForAnyone();
        std::vector<std::string> args = {programs.saver, writer, temp_.path().toStdString()};
        if (writer != "AlapTopListaKiiras") {
            args.insert(args.end(), {total, typedName});
        }
        int output[2];
        int log[2];
        if (pipe(output) != 0 || pipe(log) != 0) {
            ADD_FAILURE() << "no pipe: " << std::strerror(errno);
            return {};
        }
        std::vector<std::string> env;
        for (char** variable = environ; *variable != nullptr; ++variable) {
            const std::string_view text(*variable);
            if (!text.starts_with("LD_PRELOAD=") && !text.starts_with("ASAN_OPTIONS=") &&
                !text.starts_with("VURMALO_FAIL_") && !text.starts_with("LANG") &&
                !text.starts_with("LC_") && !text.starts_with("LOCPATH=")) {
                env.emplace_back(text);
            }
        }
        // A sanitized program wants its run-time library loaded first; the failing library
        // comes first here on purpose, and passes every call on to it.
        const char* asan = std::getenv("ASAN_OPTIONS");
        env.push_back(std::string("ASAN_OPTIONS=") + (asan != nullptr ? asan : "") +
                      (asan != nullptr && *asan != '\0' ? ":" : "") + "verify_asan_link_order=0");
        env.push_back("LD_PRELOAD=" + programs.library);
        env.push_back(std::string("VURMALO_FAIL_CALL=") + fault.call);
        env.push_back(std::string("VURMALO_FAIL_ERROR=") + fault.error);
        env.push_back("VURMALO_FAIL_FOLDER=" + temp_.path().toStdString());
        env.push_back("VURMALO_FAIL_LOG_FD=" + std::to_string(log[1]));
        env.push_back(std::string("LANG=") + locale_);
        if (!localeFolder_.empty()) {
            env.push_back("LOCPATH=" + localeFolder_);
        }
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& variable : env) {
            envp.push_back(variable.data());
        }
        envp.push_back(nullptr);

        const pid_t child = fork();
        if (child == 0) {
            close(output[0]);
            close(log[0]);
            dup2(output[1], STDOUT_FILENO);
            if (saver_ && !test::becomeNobody(*saver_)) {
                _exit(126);
            }
            constexpr unsigned watchdogSeconds = 60;
            alarm(watchdogSeconds);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        close(output[1]);
        close(log[1]);
        SaveRun run;
        if (child < 0) {
            ADD_FAILURE() << "fork failed: " << std::strerror(errno);
            close(output[0]);
            close(log[0]);
            return run;
        }
        run.output = readAll(output[0]).trimmed();
        run.failures = readAll(log[0]).split('\n');
        run.failures.removeAll(QByteArray());
        int status = 0;
        if (waitpid(child, &status, 0) == child) {
            run.status = status;
        }
        return run;
    }

private:
    QTemporaryDir temp_;
    // Whom the save runs as where not the test's user.
    std::optional<test::NobodyIds> saver_;
    const char* locale_ = "C.UTF-8";
    // Where the locale was made, if not in the system's place.
    std::string localeFolder_;
};

TEST_P(FailedWriteTest, AFailedCallFailsTheSaveAndKeepsTheOldList) {
    const auto& [fault, where, locale] = GetParam();
    const QByteArray old = oldListBytes;
    for (const char* writerName : writerNames) {
        const std::string writer = writerName;
        SCOPED_TRACE(writer);
        putOldList(where);
        struct stat before = {};
        ASSERT_EQ(stat(list().constData(), &before), 0);

        const SaveRun run = save(fault, writer);
        ASSERT_EQ(chmod(folder().constData(), 0700), 0);
        ASSERT_TRUE(WIFEXITED(run.status))
            << "the saving program did not end by itself (status " << run.status << ")";
        // The failure was made, and only for the list's own files.
        ASSERT_FALSE(run.failures.isEmpty()) << "no call failed: " << run.output.toStdString();
        for (const QByteArray& failure : run.failures) {
            const QList<QByteArray> words = failure.split(' ');
            ASSERT_EQ(words.size(), 3) << failure.toStdString();
            EXPECT_EQ(words[0], fault.call) << failure.toStdString();
            // The list, its temporary file, or a temporary file without a name yet.
            EXPECT_TRUE(words[2].startsWith(folder() + "/vurmalo.pont") ||
                        words[2].startsWith(folder() + "/#"))
                << failure.toStdString();
        }
        if (fault.reason == nullptr) {
            EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.output.toStdString();
            EXPECT_EQ(run.output, "ok");
            EXPECT_EQ(listBytes().toStdString(), savedBytes(writer).toStdString());
        } else {
            EXPECT_EQ(WEXITSTATUS(run.status), 1) << run.output.toStdString();
            EXPECT_EQ(run.output.toStdString(),
                      std::string("A(z) vurmalo.pont fájl nem írható: az írás nem sikerült (") +
                          fault.reason + ").");
            EXPECT_EQ(listBytes().toStdString(), old.toStdString());
        }
        struct stat after = {};
        ASSERT_EQ(stat(list().constData(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(strays().join(QStringLiteral(", ")).toStdString(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Calls, FailedWriteTest,
                         testing::Combine(testing::ValuesIn(faults), testing::ValuesIn(folders),
                                          testing::ValuesIn(locales)),
                         [](const testing::TestParamInfo<Params>& row) {
                             const Fault& fault = std::get<0>(row.param);
                             std::string locale = std::get<2>(row.param);
                             std::replace_if(
                                 locale.begin(), locale.end(),
                                 [](char c) { return c == '.' || c == '-'; }, '_');
                             return std::string(fault.call) + '_' + fault.error + '_' +
                                    std::get<1>(row.param).name + '_' + locale;
                         });

}  // namespace
}  // namespace vurmalo
