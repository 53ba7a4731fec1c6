# Run by `cmake --install` (and by cpack): writes the menu entry from its template with the
# prefix of this install, so that Exec and Path name the installed program and the folder of
# its documents (Theory.pdf) whatever --prefix, CMAKE_INSTALL_PREFIX or DESTDIR the install was given.
# Expects LORENTZ_DESKTOP_TEMPLATE, LORENTZ_BINDIR and LORENTZ_DATADIR (relative to the prefix).

set(LORENTZ_EXEC "${CMAKE_INSTALL_PREFIX}/${LORENTZ_BINDIR}/lorentz-gas")
set(LORENTZ_PATH "${CMAKE_INSTALL_PREFIX}/${LORENTZ_DATADIR}/doc/lorentz-gas")
file(READ "${LORENTZ_DESKTOP_TEMPLATE}" template)
string(CONFIGURE "${template}" entry @ONLY)

set(destination "${CMAKE_INSTALL_PREFIX}/${LORENTZ_DATADIR}/applications/lorentz-gas.desktop")
message(STATUS "Installing: $ENV{DESTDIR}${destination}")
file(WRITE "$ENV{DESTDIR}${destination}" "${entry}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${destination}")
