# The sanitized build: every target with AddressSanitizer and UndefinedBehaviorSanitizer, and
# every program that the build or CTest runs with the sanitizers' settings below, so that
# `ctest` in such a build needs nothing more.
option(LORENTZ_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

set(LORENTZ_SANITIZER_ENVIRONMENT "")
set(LORENTZ_GUI_SANITIZER_ENVIRONMENT "")
if(LORENTZ_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)

    # Any finding ends the program. Leaks that system libraries keep are listed, library by
    # library, in leak-suppressions.txt.
    set(LORENTZ_SANITIZER_ENVIRONMENT
        "ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0"
        "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/scripts/leak-suppressions.txt"
        "UBSAN_OPTIONS=print_stacktrace=1")

    # Mesa loads its software driver with the first OpenGL context and unloads it when the X
    # connection closes; what the driver's globals held would then be reported as leaked by a
    # library that no longer has a name. Preloaded into the GUI tests, it stays to the end.
    find_file(MESA_SOFTWARE_DRIVER swrast_dri.so
              PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/dri /usr/lib/dri NO_DEFAULT_PATH)
    if(MESA_SOFTWARE_DRIVER)
        set(LORENTZ_GUI_SANITIZER_ENVIRONMENT "LD_PRELOAD=${MESA_SOFTWARE_DRIVER}")
    endif()
endif()
