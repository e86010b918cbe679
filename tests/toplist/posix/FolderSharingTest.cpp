#include "toplist/posix/FolderSharing.h"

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
    bool writersChange;
};

// A replacement that cannot keep the owner, the group, the mode or the ACL of the list would change
// who may write it (the teacher who owns the list outside its group, a named user of the ACL), so
// the list is written in place instead. Only a replacement that keeps all of them may go ahead.
TEST(FolderSharingTest, AReplacementMustKeepWhoMayWrite) {
    constexpr uid_t anna = 1001;
    constexpr uid_t bela = 1002;
    constexpr gid_t saversGroup = 1001;
    const QByteArray carlMayWrite("user::rw-,user:1003:rw-,group::r--,mask::rw-,other::r--");
    const QByteArray carlMayRead("user::rw-,user:1003:r--,group::r--,mask::r--,other::r--");
    const RightsCase cases[] = {
        {"owner, group and mode kept", {anna, players, 0664}, {anna, players, 0664}, false},
        {"a private list kept", {anna, anna, 0600}, {anna, anna, 0600}, false},
        {"the group could not be kept", {anna, players, 0664}, {anna, saversGroup, 0664}, true},
        {"the group's write bit could not be kept",
         {anna, players, 0664},
         {anna, players, 0644},
         true},
        {"everyone's write bit could not be kept",
         {anna, players, 0666},
         {anna, players, 0664},
         true},
        {"everyone's list, the group not kept",
         {anna, players, 0666},
         {anna, saversGroup, 0666},
         true},
        {"a private list, the group not kept",
         {anna, players, 0644},
         {anna, saversGroup, 0644},
         true},
        {"a private list made less private", {anna, players, 0600}, {anna, players, 0644}, true},
        {"the owner outside the group, a pupil's replacement",
         {anna, players, 0664},
         {bela, players, 0664},
         true},
        {"everyone's list, another owner", {anna, players, 0666}, {bela, players, 0666}, true},
        {"a named user's ACL kept",
         {anna, players, 0664, carlMayWrite},
         {anna, players, 0664, carlMayWrite},
         false},
        {"a named user's ACL lost",
         {anna, players, 0664, carlMayWrite},
         {anna, players, 0664},
         true},
        {"a named user's right to write lost",
         {anna, players, 0644, carlMayWrite},
         {anna, players, 0644, carlMayRead},
         true},
        {"an ACL the replacement did not have before",
         {anna, players, 0664},
         {anna, players, 0664, carlMayWrite},
         true},
        {"the old ACL could not be read",
         {anna, players, 0664, std::nullopt},
         {anna, players, 0664},
         true},
        {"the new ACL could not be read",
         {anna, players, 0664},
         {anna, players, 0664, std::nullopt},
         true},
    };
    for (const RightsCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(writersChange(c.old, c.replacement), c.writersChange);
    }
}

}  // namespace
}  // namespace vurmalo
