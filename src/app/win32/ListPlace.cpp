// Where the list lives on Windows. The installer's Start-menu shortcut starts the game with
// --start-menu; a game started any other way (from the portable zip's folder) keeps the folder it
// runs in, as on Linux. The installer records a list folder for every account of the PC as the
// REG_SZ value "SharedListFolder" of HKEY_LOCAL_MACHINE\Software\Vurmalo, in the registry's
// 64-bit view.

#include "app/ListPlace.h"

#include <QDir>
#include <QString>

// windows.h first: the other two build on it.
#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <string>

namespace vurmalo {

namespace {

const QString startMenuArgument = QStringLiteral("--start-menu");
const wchar_t* const installerKey = L"Software\\Vurmalo";
const wchar_t* const sharedFolderValue = L"SharedListFolder";
const QString ownFolderName = QStringLiteral("Vurmalo");

[[nodiscard]] const wchar_t* wide(const QString& text) {
    return reinterpret_cast<const wchar_t*>(text.utf16());
}

// The list folder for every account that the installer recorded, or an empty text.
[[nodiscard]] QString sharedListFolder() {
    DWORD bytes = 0;
    constexpr DWORD flags = RRF_RT_REG_SZ | RRF_SUBKEY_WOW6464KEY;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, installerKey, sharedFolderValue, flags, nullptr, nullptr,
                     &bytes) != ERROR_SUCCESS) {
        return {};
    }
    std::wstring value(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    if (RegGetValueW(HKEY_LOCAL_MACHINE, installerKey, sharedFolderValue, flags, nullptr,
                     value.data(), &bytes) != ERROR_SUCCESS) {
        return {};
    }
    // The value's text ends at its terminating null, which the registry counts in its size.
    return QString::fromWCharArray(value.c_str());
}

// Whether the player may make files in the folder: a file made there with a name of its own,
// which Windows removes again as it is closed. Asking the folder's ACL would miss a read-only
// share or medium.
[[nodiscard]] bool playerMayWrite(const QString& folder) {
    const QString probe = QDir::toNativeSeparators(
        QDir(folder).filePath(QStringLiteral(".vurmalo-%1.tmp").arg(GetCurrentProcessId())));
    constexpr DWORD flags =
        FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE;
    const HANDLE file =
        CreateFileW(wide(probe), GENERIC_WRITE, 0, nullptr, CREATE_NEW, flags, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    CloseHandle(file);
    return true;
}

// The player's roaming application-data folder (%APPDATA%), or an empty text.
[[nodiscard]] QString roamingAppData() {
    PWSTR path = nullptr;
    const HRESULT result = SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &path);
    QString folder;
    if (SUCCEEDED(result)) {
        folder = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    }
    CoTaskMemFree(path);
    return folder;
}

// Enters the player's own list folder, made if missing.
[[nodiscard]] bool enterOwnFolder() {
    const QString appData = roamingAppData();
    if (appData.isEmpty()) {
        return false;
    }
    const QString folder = QDir(appData).filePath(ownFolderName);
    return QDir().mkpath(folder) && QDir::setCurrent(folder);
}

}  // namespace

void enterListPlace(const QStringList& arguments) {
    if (!arguments.mid(1).contains(startMenuArgument)) {
        return;
    }
    const QString shared = sharedListFolder();
    if (!shared.isEmpty() && QDir(shared).exists() && playerMayWrite(shared) &&
        QDir::setCurrent(shared)) {
        return;
    }
    // Where no data folder can be had, the game still runs, with its list in the folder the
    // shortcut started it in.
    static_cast<void>(enterOwnFolder());
}

}  // namespace vurmalo
