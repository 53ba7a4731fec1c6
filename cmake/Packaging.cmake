# A Debian package of everything the build installs: `cpack -G DEB` in the build folder.
# Its runtime dependencies are computed from the installed binaries by dpkg-shlibdeps.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lorentz-gas)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Lorentz gas developers <lorentz-gas@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Interactive demonstration of the two-dimensional Lorentz gas")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "A teaching demonstration for a course in statistical physics: point electrons fly in a box\n"
    "and scatter at a grid of force centres whose radii pulsate in time, so that their speeds,\n"
    "equal at the start, spread out. An OpenGL view animates the gas; live plots show the band\n"
    "of speeds over time and a histogram of the current speeds. Russian interface, full screen,\n"
    "with a menu entry and the theory behind it as a PDF document.")

# The install runs with prefix /usr into a staging folder (DESTDIR), as a system install
# would, so the menu entry written at install time names /usr.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own dialogs in Russian: Qt's translations, which no linked library brings.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qttranslations5-l10n")
# What the theory button and the forms' "Arial" want beyond the linked libraries: an opener
# and a PDF viewer for the document, and the metric-compatible fonts.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qpdfview | pdf-viewer, fonts-liberation")

include(CPack)
