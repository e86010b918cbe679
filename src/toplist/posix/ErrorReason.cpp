#include "toplist/posix/ErrorReason.h"

#include "toplist/TopListErrors.h"

#include <cerrno>
#include <cstddef>
#include <iterator>

namespace vurmalo {

namespace {

struct Reason {
    int error;
    const char* words;
};

// What opening, reading, writing, syncing, closing and renaming a file in a folder of a local
// disk, a removable one or a network share can answer. EAGAIN stands also for EWOULDBLOCK and
// ENOTSUP for EOPNOTSUPP, which are the same numbers on Linux.
constexpr Reason reasons[] = {
    // Room and size.
    {ENOSPC, "nincs több hely a lemezen"},
    {EDQUOT, "betelt a lemezkvóta"},
    {EFBIG, "túl nagy a fájl"},
    {EOVERFLOW, "túl nagy a fájl mérete"},
    // Rights.
    {EACCES, "nincs hozzá jogosultság"},
    {EPERM, "a művelet nem engedélyezett"},
    {EROFS, "a fájlrendszer csak olvasható"},
    // Names and folders.
    {ENOENT, "nincs ilyen fájl vagy mappa"},
    {EISDIR, "ezen a néven egy mappa áll"},
    {ENOTDIR, "az útvonal egyik tagja nem mappa"},
    {ENOTEMPTY, "a mappa nem üres"},
    {EEXIST, "már van ilyen nevű fájl"},
    {ENAMETOOLONG, "túl hosszú a név"},
    {EILSEQ, "a név érvénytelen karaktert tartalmaz"},
    {ELOOP, "túl sok egymásra mutató hivatkozás"},
    {EMLINK, "túl sok hivatkozás mutat rá"},
    {EXDEV, "a két név nem ugyanazon a fájlrendszeren van"},
    // The file or the device in use, or gone.
    {ETXTBSY, "a fájl egy futó program része"},
    {EBUSY, "a fájl vagy az eszköz foglalt"},
    {ENXIO, "nincs ilyen eszköz vagy cím"},
    {ENODEV, "nincs ilyen eszköz"},
    {ENOMEDIUM, "nincs adathordozó a meghajtóban"},
    {EIO, "bemeneti/kimeneti hiba"},
    {EREMOTEIO, "távoli bemeneti/kimeneti hiba"},
    {EUCLEAN, "a fájlrendszer sérült, javításra szorul"},
    {ENOKEY, "nem érhető el a titkosított mappa kulcsa"},
    {EBADF, "érvénytelen fájlleíró"},
    {EINVAL, "érvénytelen paraméter"},
    {ENOTSUP, "a fájlrendszer nem támogatja ezt a műveletet"},
    {ENOSYS, "a rendszer nem ismeri ezt a műveletet"},
    {ENOLCK, "nem áll rendelkezésre zárolás"},
    // The system's limits.
    {EINTR, "a műveletet egy jelzés megszakította"},
    {EAGAIN, "az erőforrás átmenetileg nem érhető el"},
    {ENOMEM, "nincs elég memória"},
    {EMFILE, "túl sok a megnyitott fájl"},
    {ENFILE, "túl sok a megnyitott fájl a rendszerben"},
    // Network folders.
    {ESTALE, "elavult a hálózati fájl azonosítója"},
    {ENOTCONN, "a hálózati mappa nincs csatlakoztatva"},
    {ETIMEDOUT, "a kiszolgáló nem válaszolt időben"},
    {EHOSTDOWN, "a kiszolgáló nem működik"},
    {EHOSTUNREACH, "a kiszolgáló nem érhető el"},
    {ENETDOWN, "a hálózat nem működik"},
    {ENETUNREACH, "a hálózat nem érhető el"},
    {ENETRESET, "a hálózat bontotta a kapcsolatot"},
    {ECONNREFUSED, "a kiszolgáló visszautasította a kapcsolatot"},
    {ECONNRESET, "a kiszolgáló bontotta a kapcsolatot"},
    {ECONNABORTED, "a kapcsolat megszakadt"},
    {ENOLINK, "a kapcsolat megszakadt"},
    {ECOMM, "hiba a hálózati kapcsolatban"},
};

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
static_assert(eachErrorOnce(), "an error has two texts");

}  // namespace

QString errorReason(int error) {
    for (const Reason& reason : reasons) {
        if (reason.error == error) {
            return QString::fromUtf8(reason.words);
        }
    }
    return unknownErrorReason(static_cast<qint64>(error));
}

}  // namespace vurmalo
