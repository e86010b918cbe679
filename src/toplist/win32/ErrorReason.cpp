/*
 * Turns a Win32 error code into a fixed Hungarian phrase by searching a constant table of code and
 * text rows in order and returning the first row whose code matches. A compile-time check over
 * every pair of rows rejects any table where a code appears twice, so the match found is the only
 * one. Several codes may share the same words, such as the two disk-full codes. A code with no row
 * goes to unknownErrorReason as a signed 64-bit number.
 */
#include "toplist/win32/ErrorReason.h"

#include "toplist/TopListErrors.h"

#include <windows.h>

#include <cstddef>
#include <iterator>

namespace vurmalo {

namespace {

// Windows' code for a full disk quota, which MinGW's headers lack.
constexpr DWORD diskQuotaExceeded = 1295;

// One table row: the Win32 code and its phrase as a string literal, so the pointer stays valid for
// the whole run and the table can be constexpr.
struct Reason {
    DWORD error;
    const char* words;
};

// What opening, reading, writing, flushing, locking, closing and replacing a file in a folder of a
// local disk, a removable one or a network share can answer. FormatMessage's text would be in the
// language of Windows, so the game says it in its own words.
constexpr Reason reasons[] = {
    // Room and size.
    {ERROR_DISK_FULL, "nincs több hely a lemezen"},
    {ERROR_HANDLE_DISK_FULL, "nincs több hely a lemezen"},
    {diskQuotaExceeded, "betelt a lemezkvóta"},
    {ERROR_NOT_ENOUGH_QUOTA, "nincs elég kvóta a művelethez"},
    {ERROR_FILE_TOO_LARGE, "túl nagy a fájl"},
    // Rights.
    {ERROR_ACCESS_DENIED, "nincs hozzá jogosultság"},
    {ERROR_PRIVILEGE_NOT_HELD, "a művelet nem engedélyezett"},
    {ERROR_WRITE_PROTECT, "a lemez írásvédett"},
    {ERROR_NETWORK_ACCESS_DENIED, "nincs hozzáférés a hálózati mappához"},
    {ERROR_LOGON_FAILURE, "a hálózati bejelentkezés nem sikerült"},
    // Names and folders.
    {ERROR_FILE_NOT_FOUND, "nincs ilyen fájl"},
    {ERROR_PATH_NOT_FOUND, "nincs ilyen mappa"},
    {ERROR_INVALID_DRIVE, "nincs ilyen meghajtó"},
    {ERROR_INVALID_NAME, "a név érvénytelen"},
    {ERROR_DIRECTORY, "a mappa neve érvénytelen"},
    {ERROR_FILENAME_EXCED_RANGE, "túl hosszú a név"},
    {ERROR_FILE_EXISTS, "már van ilyen nevű fájl"},
    {ERROR_ALREADY_EXISTS, "már van ilyen nevű fájl"},
    {ERROR_DIR_NOT_EMPTY, "a mappa nem üres"},
    {ERROR_CANNOT_MAKE, "a fájl nem hozható létre"},
    {ERROR_NOT_SAME_DEVICE, "a két név nem ugyanazon a meghajtón van"},
    {ERROR_CANT_RESOLVE_FILENAME, "túl sok egymásra mutató hivatkozás"},
    {ERROR_CANT_ACCESS_FILE, "a fájl nem érhető el"},
    {ERROR_DELETE_PENDING, "a fájl törlése folyamatban van"},
    // The file in use by another program.
    {ERROR_SHARING_VIOLATION, "egy másik program használja"},
    {ERROR_LOCK_VIOLATION, "egy másik program zárolja"},
    {ERROR_USER_MAPPED_FILE, "egy másik program a memóriába képezte"},
    {ERROR_BUSY, "az erőforrás foglalt"},
    // The replacement of the list by the new file.
    {ERROR_UNABLE_TO_REMOVE_REPLACED, "a régi fájl nem cserélhető le"},
    {ERROR_UNABLE_TO_MOVE_REPLACEMENT, "az új fájl nem kaphatja meg a nevét"},
    {ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, "az új fájl nem kaphatja meg a nevét"},
    // The disk or the device.
    {ERROR_NOT_READY, "az eszköz nem áll készen"},
    {ERROR_NO_MEDIA_IN_DRIVE, "nincs adathordozó a meghajtóban"},
    {ERROR_DEVICE_NOT_CONNECTED, "az eszköz nincs csatlakoztatva"},
    {ERROR_DEV_NOT_EXIST, "az eszköz vagy a hálózati erőforrás már nem érhető el"},
    {ERROR_CRC, "adathiba a lemezen"},
    {ERROR_WRITE_FAULT, "írási hiba az eszközön"},
    {ERROR_READ_FAULT, "olvasási hiba az eszközön"},
    {ERROR_GEN_FAILURE, "az eszköz nem működik"},
    {ERROR_IO_DEVICE, "bemeneti/kimeneti hiba"},
    {ERROR_FILE_INVALID, "a fájl kötete megváltozott"},
    {ERROR_FILE_CORRUPT, "a fájl sérült"},
    {ERROR_DISK_CORRUPT, "a lemez szerkezete sérült"},
    {ERROR_NOT_SUPPORTED, "a fájlrendszer nem támogatja ezt a műveletet"},
    {ERROR_INVALID_FUNCTION, "a rendszer nem ismeri ezt a műveletet"},
    {ERROR_INVALID_PARAMETER, "érvénytelen paraméter"},
    {ERROR_INVALID_HANDLE, "érvénytelen fájlleíró"},
    // The system's limits.
    {ERROR_TOO_MANY_OPEN_FILES, "túl sok a megnyitott fájl"},
    {ERROR_NOT_ENOUGH_MEMORY, "nincs elég memória"},
    {ERROR_OUTOFMEMORY, "nincs elég memória"},
    {ERROR_OPERATION_ABORTED, "a művelet megszakadt"},
    // Network folders.
    {ERROR_BAD_NETPATH, "nem található a hálózati útvonal"},
    {ERROR_BAD_NET_NAME, "nem található a hálózati megosztás"},
    {ERROR_REM_NOT_LIST, "a hálózati számítógép nem érhető el"},
    {ERROR_NETNAME_DELETED, "a hálózati név már nem érhető el"},
    {ERROR_NETWORK_BUSY, "a hálózat foglalt"},
    {ERROR_UNEXP_NET_ERR, "váratlan hálózati hiba"},
    {ERROR_SEM_TIMEOUT, "a kiszolgáló nem válaszolt időben"},
    {ERROR_NO_NETWORK, "nincs hálózat"},
    {ERROR_NETWORK_UNREACHABLE, "a hálózat nem érhető el"},
    {ERROR_HOST_UNREACHABLE, "a kiszolgáló nem érhető el"},
    {ERROR_CONNECTION_REFUSED, "a kiszolgáló visszautasította a kapcsolatot"},
    {ERROR_CONNECTION_ABORTED, "a kapcsolat megszakadt"},
    {ERROR_VC_DISCONNECTED, "a kapcsolat megszakadt"},
    {ERROR_NOT_CONNECTED, "a hálózati mappa nincs csatlakoztatva"},
};

// Compares each row with every later row, i from the first and j from i + 1, and stops with false
// at the first equal pair; for n rows that is n(n−1)/2 comparisons, all done by the compiler.
[[nodiscard]] constexpr bool eachErrorOnce() {
    for (std::size_t i = 0; i < std::size(reasons); ++i) {
        for (std::size_t j = i + 1; j < std::size(reasons); ++j) {
            if (reasons[i].error == reasons[j].error) {
                return false;
            }
        }
    }
    return true;
}
// A row added for a code already present stops the build rather than leaving one of its two texts
// unreachable. This includes the raw quota number, should a header also define that value.
static_assert(eachErrorOnce(), "an error has two texts");

}  // namespace

// The parameter has DWORD's width on Windows, so GetLastError's result passes as it is. The search
// is linear over the short table.
QString errorReason(unsigned long error) {
    for (const Reason& reason : reasons) {
        if (reason.error == error) {
            // The phrases hold accented letters, so the bytes are read as UTF-8, not Latin-1.
            return QString::fromUtf8(reason.words);
        }
    }
    // Widening to qint64 keeps every 32-bit code non-negative: 0xFFFFFFFF becomes 4294967295, not
    // −1.
    return unknownErrorReason(static_cast<qint64>(error));
}

}  // namespace vurmalo
