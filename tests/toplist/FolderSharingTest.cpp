#include "toplist/FolderSharing.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

namespace vurmalo {
namespace {

constexpr gid_t players = 1500;

struct SharingCase {
    const char* what;
    mode_t folder;
    mode_t created;
    mode_t list;
    std::optional<gid_t> listGroup;
    mode_t lock;
    std::optional<gid_t> lockGroup;
};

// A new list is read by all and written by whoever may write its folder; a lock file is read by
// them and written by its owner alone; a private folder keeps what the umask made.
TEST(FolderSharingTest, NewFilesAreSharedAsTheirFolder) {
    const SharingCase cases[] = {
        {"own folder, umask 022", 0755, 0644, 0644, std::nullopt, 0644, std::nullopt},
        {"own folder, umask 077", 0700, 0600, 0600, std::nullopt, 0600, std::nullopt},
        {"own folder, umask 002", 0775 & ~S_IWGRP, 0664, 0664, std::nullopt, 0644, std::nullopt},
        {"group folder, umask 022", 0775, 0644, 0664, players, 0644, players},
        {"group folder with setgid, umask 077", 02775, 0600, 0664, players, 0644, players},
        {"group folder closed to others, umask 022", 02770, 0644, 0664, players, 0644, players},
        {"everyone's sticky folder, umask 022", 01777, 0644, 0666, std::nullopt, 0644,
         std::nullopt},
        {"everyone's sticky folder, umask 077", 01777, 0600, 0666, std::nullopt, 0644,
         std::nullopt},
        {"everyone's folder, umask 000", 0777, 0666, 0666, std::nullopt, 0644, std::nullopt},
    };
    for (const SharingCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Sharing list = listSharing(S_IFDIR | c.folder, players, S_IFREG | c.created);
        EXPECT_EQ(list.mode, c.list) << std::oct << list.mode;
        EXPECT_EQ(list.group, c.listGroup);
        const Sharing lock = lockSharing(S_IFDIR | c.folder, players, S_IFREG | c.created);
        EXPECT_EQ(lock.mode, c.lock) << std::oct << lock.mode;
        EXPECT_EQ(lock.group, c.lockGroup);
    }
}

struct RightsCase {
    const char* what;
    FileRights old;
    FileRights replacement;
    bool othersLose;
};

// A replacement that cannot keep the group or mode through which others write the list: those
// others would lose their right to save, and the list is written in place instead.
TEST(FolderSharingTest, AReplacementMustKeepTheOthersRights) {
    constexpr gid_t saversGroup = 1001;
    const RightsCase cases[] = {
        {"group and mode kept", {players, 0664}, {players, 0664}, false},
        {"the group could not be kept", {players, 0664}, {saversGroup, 0664}, true},
        {"the group's write bit could not be kept", {players, 0664}, {players, 0644}, true},
        {"everyone's write bit could not be kept", {players, 0666}, {players, 0664}, true},
        {"everyone's list, the group not kept", {players, 0666}, {saversGroup, 0666}, false},
        {"a private list, the group not kept", {players, 0644}, {saversGroup, 0644}, false},
        {"a private list made less private", {players, 0600}, {saversGroup, 0644}, false},
    };
    for (const RightsCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(othersLoseTheirRight(c.old, c.replacement), c.othersLose);
    }
}

}  // namespace
}  // namespace vurmalo
