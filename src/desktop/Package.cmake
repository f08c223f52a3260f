# The Debian package (cpack -G DEB, or scripts/package): what cmake --install
# puts in place, under /usr. dpkg-shlibdeps declares the libraries the two
# programs link; the X platform plugin is loaded at run time, so it is named.
set(CPACK_PACKAGE_NAME keyfold)
set(CPACK_PACKAGE_VENDOR "Korvane Software")
set(CPACK_PACKAGE_CONTACT "Korvane Software <contact@korvane.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "credential vault for the desktop, with a command-line companion")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Korvane Keyfold keeps user names, passwords, web addresses and notes in a tree of folders and key files, "
    "every name and field enciphered under a key that only the account's password opens. keyfold-cli lists, "
    "finds, exports, imports and adds credentials from a terminal or a script.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://korvane.example/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
include(CPack)
