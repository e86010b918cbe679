#include "toplist/win32/ErrorReason.h"

#include "TestPrinters.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace vurmalo {
namespace {

struct ReasonCase {
    unsigned long error;
    const char* words;
};

// What a failed save on a local disk, a removable one and a network folder says, in Hungarian
// whatever the language of Windows; an error without words is named by its number.
TEST(Win32ErrorReasonTest, SaysWhyInHungarian) {
    const ReasonCase cases[] = {
        {ERROR_ACCESS_DENIED, "nincs hozzá jogosultság"},
        {ERROR_SHARING_VIOLATION, "egy másik program használja"},
        {ERROR_LOCK_VIOLATION, "egy másik program zárolja"},
        {ERROR_DISK_FULL, "nincs több hely a lemezen"},
        {ERROR_HANDLE_DISK_FULL, "nincs több hely a lemezen"},
        {1295, "betelt a lemezkvóta"},
        {ERROR_WRITE_PROTECT, "a lemez írásvédett"},
        {ERROR_FILE_NOT_FOUND, "nincs ilyen fájl"},
        {ERROR_PATH_NOT_FOUND, "nincs ilyen mappa"},
        {ERROR_INVALID_NAME, "a név érvénytelen"},
        {ERROR_FILENAME_EXCED_RANGE, "túl hosszú a név"},
        {ERROR_BAD_NETPATH, "nem található a hálózati útvonal"},
        {ERROR_NETNAME_DELETED, "a hálózati név már nem érhető el"},
        {ERROR_UNABLE_TO_MOVE_REPLACEMENT, "az új fájl nem kaphatja meg a nevét"},
        {4242, "ismeretlen hiba, száma: 4242"},
    };
    for (const ReasonCase& c : cases) {
        EXPECT_EQ(errorReason(c.error), QString::fromUtf8(c.words)) << c.error;
    }
}

}  // namespace
}  // namespace vurmalo
