# A Debian package of everything the build installs: `cpack -G DEB` in the build folder.
# Its runtime dependencies are computed from the installed binaries by dpkg-shlibdeps.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lorentz-gas)
# The version tells builds of two commits apart (cmake/BuildVersion.cmake); the maintainer is
# set at configure time (-DLORENTZ_PACKAGE_MAINTAINER="Name <address>").
set(CPACK_PACKAGE_VERSION ${LORENTZ_VERSION})
set(CPACK_PACKAGE_CONTACT ${LORENTZ_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Interactive demonstration of the two-dimensional Lorentz gas")
# Lines of at most 80 characters, as Debian's tools show them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "A teaching demonstration for a course in statistical physics: point electrons\n"
    "fly in a box and scatter at a grid of force centres whose radii pulsate in\n"
    "time, so that their speeds, equal at the start, spread out. An OpenGL view\n"
    "animates the gas; live plots show the band of speeds over time and a histogram\n"
    "of the current speeds. Russian interface, full screen, with a menu entry and\n"
    "the theory behind it as a PDF document; lorentz-gas-batch runs the gas without\n"
    "a window.")

# The install runs with prefix /usr into a staging folder (DESTDIR), as a system install
# would, so the menu entry written at install time names /usr.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The faces that the program names (DejaVu Sans, and Liberation Sans for the forms' "Arial")
# and Qt's translations for its own dialogs in Russian, which no linked library brings; and
# what the theory button wants, an opener and a viewer, with a session bus for qpdfview where
# the X session has none.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-liberation, qttranslations5-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qpdfview | pdf-viewer, dbus-x11")

# The package's files and its archives dated from the commit, whenever cpack runs.
configure_file(${PROJECT_SOURCE_DIR}/packaging/CPackProjectConfig.cmake.in
               ${CMAKE_BINARY_DIR}/CPackProjectConfig.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackProjectConfig.cmake)

include(CPack)
