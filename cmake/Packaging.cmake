# cpack -G DEB: a Debian package of the window, the command line, the
# language files and the desktop integration, installed under /usr.
set(CPACK_PACKAGE_NAME zarnex)
set(CPACK_PACKAGE_VENDOR "Brisko Software")
set(CPACK_PACKAGE_CONTACT "Brisko Software <support@brisko.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Batch file renamer")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# Loaded at run time, so the library scan cannot see them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-image-formats-plugins, libmediainfo0v5")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Batch file renamer\n Renames many files at once by number, date, ID3 tags or a template.")
include(CPack)
