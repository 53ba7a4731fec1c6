# The manual pages of both programs, in Russian, made by help2man from their --help and --version
# and the sections in packaging/<program>.h2m (name, files, examples, see also), and the
# package's documents in share/doc/lorentz-gas: the licence (copyright) and the changelog
# (Theory.pdf is the resources' own).
# The texts are Russian, in UTF-8. Pages and changelog are compressed as Debian wants them (gzip -9n: no name, no time).
include(GNUInstallDirs)
find_program(HELP2MAN help2man REQUIRED)
find_program(GZIP gzip REQUIRED)

set(LORENTZ_PACKAGE_MAINTAINER "Lorentz gas maintainers <lorentz-gas@example.org>"
    CACHE STRING "The package's maintainer, \"Name <address>\"")

set(manual_pages "")
function(lorentz_manual_page program)
    set(page ${CMAKE_BINARY_DIR}/man/${program}.1)
    set(sections ${PROJECT_SOURCE_DIR}/packaging/${program}.h2m)
    set(russian ${PROJECT_SOURCE_DIR}/cmake/RussianManualPage.cmake)
    add_custom_command(OUTPUT ${page}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
        COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${LORENTZ_SOURCE_DATE_EPOCH} ${LORENTZ_SANITIZER_ENVIRONMENT}
                ${HELP2MAN} --no-info --locale=C.UTF-8 --section=1 "--source=lorentz-gas ${LORENTZ_VERSION}"
                --include=${sections} --output=${page}.help2man $<TARGET_FILE:${program}>
        COMMAND ${CMAKE_COMMAND} -DPAGE=${page}.help2man -DOUTPUT=${page} -DEPOCH=${LORENTZ_SOURCE_DATE_EPOCH}
                -P ${russian}
        COMMAND ${GZIP} -9nf ${page}
        DEPENDS ${program} ${sections} ${russian}
        COMMENT "Writing the manual page of ${program}"
        VERBATIM)
    set(manual_pages ${manual_pages} ${page}.gz PARENT_SCOPE)
endfunction()
lorentz_manual_page(lorentz-gas)
lorentz_manual_page(lorentz-gas-batch)

set(changelog ${CMAKE_BINARY_DIR}/doc/changelog)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${changelog} @ONLY)
add_custom_command(OUTPUT ${changelog}.gz
    COMMAND ${GZIP} -9nkf ${changelog}
    DEPENDS ${changelog}
    VERBATIM)
add_custom_target(documentation ALL DEPENDS ${manual_pages} ${changelog}.gz)

install(FILES ${manual_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${changelog}.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lorentz-gas)
# Theory.pdf registered with the system's catalogue of documents (doc-base).
install(FILES ${PROJECT_SOURCE_DIR}/packaging/doc-base DESTINATION ${CMAKE_INSTALL_DATADIR}/doc-base
        RENAME lorentz-gas)
