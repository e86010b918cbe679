// The folder the game runs in after it starts: the folder it was started in, unless the Start
// menu's shortcut started it (--start-menu); then the shared list folder that the installer
// recorded in the registry's 64-bit view, where the player may write, or else %APPDATA%\Vurmalo.

#include "app/ListPlace.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <windows.h>

#include <string>

namespace vurmalo {
namespace {

// Where the game is to run afterwards.
enum class Place { StartFolder, SharedFolder, OwnDataFolder };

// Where the installer recorded the shared folder: nowhere, in the registry's 64-bit view that the
// game reads, or in the 32-bit view that it does not read.
constexpr REGSAM notRecorded = 0;

struct PlaceCase {
    const char* name;
    bool startMenu;
    // Whether the shared folder, with an accented and a Greek name, exists.
    bool sharedFolderMade;
    REGSAM recordedIn;
    Place expected;
};

const wchar_t* const installerKey = L"Software\\Vurmalo";
const wchar_t* const sharedFolderValue = L"SharedListFolder";

[[nodiscard]] const wchar_t* wide(const QString& text) {
    return reinterpret_cast<const wchar_t*>(text.utf16());
}

// Records the folder as the installer does: REG_SZ under HKEY_LOCAL_MACHINE in a view.
[[nodiscard]] bool recordSharedFolder(const QString& folder, REGSAM view) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, installerKey, 0, nullptr, 0, KEY_SET_VALUE | view,
                        nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    const QString value = QDir::toNativeSeparators(folder);
    const auto bytes = static_cast<DWORD>((value.size() + 1) * qsizetype{sizeof(wchar_t)});
    const LSTATUS status = RegSetValueExW(key, sharedFolderValue, 0, REG_SZ,
                                          reinterpret_cast<const BYTE*>(wide(value)), bytes);
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

void forgetSharedFolder(REGSAM view) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, installerKey, 0, KEY_SET_VALUE | view, &key) ==
        ERROR_SUCCESS) {
        RegDeleteValueW(key, sharedFolderValue);
        RegCloseKey(key);
    }
}

// The same folder, whatever the separators, case or links of the names.
[[nodiscard]] std::string canonical(const QString& folder) {
    return QFileInfo(folder).canonicalFilePath().toLower().toStdString();
}

// The place of one case: a start folder and a shared folder in a temporary folder of their own,
// no shared folder recorded, and the folder the test ran in and the player's data folder as they
// were, afterwards.
class CaseFolders {
public:
    CaseFolders() {
        previous_ = QDir::currentPath();
        forgetSharedFolder(KEY_WOW64_64KEY);
        forgetSharedFolder(KEY_WOW64_32KEY);
        ownFolderWasThere_ = QFileInfo::exists(ownFolder());
    }
    ~CaseFolders() {
        QDir::setCurrent(previous_);
        forgetSharedFolder(KEY_WOW64_64KEY);
        forgetSharedFolder(KEY_WOW64_32KEY);
        if (!ownFolderWasThere_) {
            QDir().rmdir(ownFolder());
        }
    }
    CaseFolders(const CaseFolders&) = delete;
    CaseFolders& operator=(const CaseFolders&) = delete;

    [[nodiscard]] bool isValid() const { return temp_.isValid(); }
    [[nodiscard]] QString startFolder() const {
        return QDir(temp_.path()).filePath(QStringLiteral("Indító"));
    }
    [[nodiscard]] QString sharedFolder() const {
        return QDir(temp_.path()).filePath(QStringLiteral("Közös lista Ωμέγα"));
    }
    // %APPDATA%\Vurmalo, from the variable Windows sets for the player: outside the code under
    // test.
    [[nodiscard]] static QString ownFolder() {
        return QDir(qEnvironmentVariable("APPDATA")).filePath(QStringLiteral("Vurmalo"));
    }

private:
    QTemporaryDir temp_;
    QString previous_;
    bool ownFolderWasThere_ = false;
};

const PlaceCase placeCases[] = {
    {"from a folder", false, false, notRecorded, Place::StartFolder},
    {"from a folder with a shared list", false, true, KEY_WOW64_64KEY, Place::StartFolder},
    {"Start menu", true, false, notRecorded, Place::OwnDataFolder},
    {"Start menu with a shared list", true, true, KEY_WOW64_64KEY, Place::SharedFolder},
    {"Start menu with a missing shared folder", true, false, KEY_WOW64_64KEY, Place::OwnDataFolder},
    {"Start menu with a shared list in the 32-bit view", true, true, KEY_WOW64_32KEY,
     Place::OwnDataFolder},
};

// One test over the table, case after case, since the cases share the machine's registry key.
TEST(ListPlaceTest, EntersTheFolderOfTheList) {
    ASSERT_FALSE(qEnvironmentVariable("APPDATA").isEmpty());
    for (const PlaceCase& c : placeCases) {
        SCOPED_TRACE(c.name);
        const CaseFolders folders;
        ASSERT_TRUE(folders.isValid());
        ASSERT_TRUE(QDir().mkpath(folders.startFolder()));
        ASSERT_TRUE(QDir::setCurrent(folders.startFolder()));
        if (c.sharedFolderMade) {
            ASSERT_TRUE(QDir().mkpath(folders.sharedFolder()));
        }
        if (c.recordedIn != notRecorded) {
            ASSERT_TRUE(recordSharedFolder(folders.sharedFolder(), c.recordedIn));
        }
        QStringList arguments{QStringLiteral("vurmalo.exe")};
        if (c.startMenu) {
            arguments << QStringLiteral("--start-menu");
        }

        enterListPlace(arguments);

        const QString expected = c.expected == Place::StartFolder    ? folders.startFolder()
                                 : c.expected == Place::SharedFolder ? folders.sharedFolder()
                                                                     : CaseFolders::ownFolder();
        EXPECT_EQ(canonical(QDir::currentPath()), canonical(expected));
        // The probe of the shared folder leaves nothing behind.
        if (QFileInfo::exists(folders.sharedFolder())) {
            const QStringList left = QDir(folders.sharedFolder())
                                         .entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                    QDir::NoDotAndDotDot);
            EXPECT_EQ(left.join(u'|').toStdString(), "");
        }
    }
}

}  // namespace
}  // namespace vurmalo
