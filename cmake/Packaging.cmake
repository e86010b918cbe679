# The Debian package of the game. `cpack` in a build folder writes vurmalo_<version>_<arch>.deb,
# which `apt install ./vurmalo_*.deb` installs with everything it needs at run time.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vurmalo)
set(CPACK_PACKAGE_VENDOR "Vurmalo")
set(CPACK_PACKAGE_CONTACT "${VURMALO_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Hungarian word-guessing game of the hangman kind")
# Debian wants the long description in lines of under 80 columns.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Pick a category, then guess the hidden puzzle letter by letter or all at"
    "once. Every wrong guess costs points and adds a stroke to the gallows."
    "Points add up across rounds, and the five best totals are kept in a top"
    "list: started from the menu, the player's own or one that the players of"
    "the machine share; started from a terminal, the one in the folder it is"
    "started in. The interface is in Hungarian."
)
# The installed binary carries no debugging information.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries (Qt 6 Widgets, Gui, Core, the C++ run time) are found by dpkg-shlibdeps.
# Qt loads its X11 platform plugin and its own translations at run time, which no linker records,
# so those two packages are named here. The game's face is built into the program from EB
# Garamond, which is needed to build the package, not to run it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n")

include(CPack)
