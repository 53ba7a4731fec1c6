# The sanitized build: every target with AddressSanitizer and UndefinedBehaviorSanitizer.
# Run its tests with the environment that scripts/test.sh sets (leak suppressions for system
# libraries).
option(LORENTZ_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(LORENTZ_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()
