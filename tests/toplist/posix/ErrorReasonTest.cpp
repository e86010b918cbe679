/*
 * Checks that errorReason turns an errno value into the Hungarian words shown in brackets after a
 * file's name. Each row of the table becomes its own parameterised test, named after the row's
 * name with blanks replaced by underscores. Rows for numbers without words of their own expect a
 * fallback that quotes the number. A second test sweeps error numbers 0 to 199 under two C
 * locales. It checks that no reason equals the C library's strerror text, and that each reason is
 * non-empty and starts with a lower-case letter.
 */
#include "toplist/posix/ErrorReason.h"

#include "TestPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <ostream>
#include <string>

namespace vurmalo {
namespace {

// One table row: the name used for the test's name and its printout, the errno value passed in,
// and the exact UTF-8 text expected back.
struct Words {
    const char* name;
    int error;
    const char* words;
};

// googletest calls this to print a parameter in failure messages, so a failing row is shown by its
// name rather than by the struct's raw bytes.
void PrintTo(const Words& row, std::ostream* out) {
    *out << row.name;
}

// The words a player reads in brackets after the file's name, written out here.
const Words words[] = {
    {"ENOSPC", ENOSPC, "nincs több hely a lemezen"},
    {"EDQUOT", EDQUOT, "betelt a lemezkvóta"},
    {"EROFS", EROFS, "a fájlrendszer csak olvasható"},
    {"EACCES", EACCES, "nincs hozzá jogosultság"},
    {"EPERM", EPERM, "a művelet nem engedélyezett"},
    {"ENOENT", ENOENT, "nincs ilyen fájl vagy mappa"},
    {"EISDIR", EISDIR, "ezen a néven egy mappa áll"},
    {"ENOTDIR", ENOTDIR, "az útvonal egyik tagja nem mappa"},
    {"EIO", EIO, "bemeneti/kimeneti hiba"},
    {"ENAMETOOLONG", ENAMETOOLONG, "túl hosszú a név"},
    {"ELOOP", ELOOP, "túl sok egymásra mutató hivatkozás"},
    {"EMLINK", EMLINK, "túl sok hivatkozás mutat rá"},
    {"EFBIG", EFBIG, "túl nagy a fájl"},
    {"ETXTBSY", ETXTBSY, "a fájl egy futó program része"},
    {"EBUSY", EBUSY, "a fájl vagy az eszköz foglalt"},
    {"ESTALE", ESTALE, "elavult a hálózati fájl azonosítója"},
    {"ENXIO", ENXIO, "nincs ilyen eszköz vagy cím"},
    {"EINTR", EINTR, "a műveletet egy jelzés megszakította"},
    {"EAGAIN", EAGAIN, "az erőforrás átmenetileg nem érhető el"},
    {"EWOULDBLOCK", EWOULDBLOCK, "az erőforrás átmenetileg nem érhető el"},
    {"ENOMEM", ENOMEM, "nincs elég memória"},
    {"EMFILE", EMFILE, "túl sok a megnyitott fájl"},
    {"ENFILE", ENFILE, "túl sok a megnyitott fájl a rendszerben"},
    {"EXDEV", EXDEV, "a két név nem ugyanazon a fájlrendszeren van"},
    {"ENOTSUP", ENOTSUP, "a fájlrendszer nem támogatja ezt a műveletet"},
    {"EOPNOTSUPP", EOPNOTSUPP, "a fájlrendszer nem támogatja ezt a műveletet"},
    {"ENOTCONN", ENOTCONN, "a hálózati mappa nincs csatlakoztatva"},
    {"ETIMEDOUT", ETIMEDOUT, "a kiszolgáló nem válaszolt időben"},
    {"EHOSTDOWN", EHOSTDOWN, "a kiszolgáló nem működik"},
    {"EUCLEAN", EUCLEAN, "a fájlrendszer sérült, javításra szorul"},
    // Errors without words of their own are named by their number.
    {"EDOM", EDOM, "ismeretlen hiba, száma: 33"},
    {"none", 0, "ismeretlen hiba, száma: 0"},
    {"beyond every errno", 4321, "ismeretlen hiba, száma: 4321"},
    {"negative", -5, "ismeretlen hiba, száma: -5"},
};

// The fixture adds nothing of its own; it only binds the Words rows as parameters for TEST_P.
class ErrorReasonTest : public testing::TestWithParam<Words> {};

TEST_P(ErrorReasonTest, NamesTheErrorInHungarian) {
    const Words& row = GetParam();
    EXPECT_EQ(errorReason(row.error), QString::fromUtf8(row.words));
}

// Test names may hold only letters, digits and underscores, so blanks are replaced: "beyond every
// errno" becomes "beyond_every_errno". The row names must also stay unique, which is why EAGAIN
// and EWOULDBLOCK are separate rows even where both have the same number.
INSTANTIATE_TEST_SUITE_P(Errors, ErrorReasonTest, testing::ValuesIn(words),
                         [](const testing::TestParamInfo<Words>& row) {
                             std::string name = row.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// No error number, whatever the locale says, ever shows the C library's own text, and every
// reason reads as the inside of a bracket: it begins with a lower-case letter.
TEST(ErrorReason, NeverTheCLibrarysTextAndAlwaysLowerCase) {
    // strerror's text can depend on the locale, so the comparison is repeated under the plain C
    // locale and a UTF-8 one.
    for (const char* locale : {"C", "C.UTF-8"}) {
        ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr) << locale;
        for (int error = 0; error < 200; ++error) {
            const QString reason = errorReason(error);
            // fromLocal8Bit reads strerror's bytes in the encoding of the locale just set.
            EXPECT_NE(reason, QString::fromLocal8Bit(std::strerror(error)))
                << locale << ' ' << error;
            // ASSERT rather than EXPECT, because front() on an empty QString must not be reached.
            ASSERT_FALSE(reason.isEmpty()) << error;
            EXPECT_TRUE(reason.front().isLower()) << reason.toStdString();
        }
    }
    // Puts back the C locale, which every C program starts in, so later tests in this process do
    // not run under C.UTF-8.
    std::setlocale(LC_ALL, "C");
}

}  // namespace
}  // namespace vurmalo
