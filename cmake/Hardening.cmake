# Debian's usual hardening: a relocation table read-only after start-up and every symbol bound
# at start (full RELRO) in every build; fortified functions (which need the optimizer) and a
# stack protector in every build but the sanitized one, whose checks are the sanitizers'.
# Debian's compiler makes position-independent programs by default. The build's folders are mapped away in what the compiler writes, so that builds of
# one commit in two folders give the same bytes.
if(NOT LORENTZ_SANITIZE)
    add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security
                        $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
endif()
add_link_options(-Wl,-z,relro -Wl,-z,now)
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=/usr/src/lorentz-gas
                    -ffile-prefix-map=${CMAKE_BINARY_DIR}=/usr/src/lorentz-gas/build)

# The compiler's name and version, which every object file carries in a .comment section,
# taken out of a program once it is linked: it is of no use to the program.
function(lorentz_without_comment target)
    if(CMAKE_OBJCOPY)
        add_custom_command(TARGET ${target} POST_BUILD
            COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment $<TARGET_FILE:${target}>
            VERBATIM)
    endif()
endfunction()
