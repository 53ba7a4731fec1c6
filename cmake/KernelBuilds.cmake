# The model built apart from the rest of the program by the project in tests/kernel, which sees
# only model/: natively, single-threaded, where no Qt can be found (build/kernel-alone), and
# for WebAssembly with Debian's Emscripten, run by node (build/wasm-kernel). Another project
# over model/ (the web page's) builds for WebAssembly the same way, with lorentz_wasm_project().
include(ExternalProject)

# Configures the CMake project in source_dir into build/<name> with the configure command
# after ENVIRONMENT's variables and builds it with every build of this tree; the target <name>
# stands for it.
function(lorentz_kernel_project name source_dir)
    cmake_parse_arguments(PROJECT "" "" "ENVIRONMENT;CONFIGURE" ${ARGN})
    set(environment ${CMAKE_COMMAND} -E env ${PROJECT_ENVIRONMENT})
    # Under make the project's build shares the jobs of this one.
    if(CMAKE_GENERATOR MATCHES "Makefiles")
        set(build_command ${environment} $(MAKE) -C <BINARY_DIR>)
    else()
        set(build_command ${environment} ${CMAKE_COMMAND} --build <BINARY_DIR>)
    endif()
    ExternalProject_Add(${name}
        SOURCE_DIR ${source_dir}
        BINARY_DIR ${CMAKE_BINARY_DIR}/${name}
        PREFIX ${CMAKE_BINARY_DIR}/kernel-projects/${name}
        CONFIGURE_COMMAND ${environment} ${PROJECT_CONFIGURE} -S <SOURCE_DIR> -B <BINARY_DIR>
                          -G ${CMAKE_GENERATOR} -DCMAKE_BUILD_TYPE=Release
        BUILD_COMMAND ${build_command}
        INSTALL_COMMAND ""
        BUILD_ALWAYS TRUE)
endfunction()

lorentz_kernel_project(kernel-alone ${PROJECT_SOURCE_DIR}/tests/kernel
    CONFIGURE ${CMAKE_COMMAND} -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER} -DLORENTZ_THREADS=OFF)

# Debian's Emscripten works offline from its packaged cache; its tools run under node and need
# Debian's node modules (acorn) on NODE_PATH. The kernel has no threads there, and the step's
# screen runs on 128-bit vectors (WebAssembly SIMD: node, Chromium from version 91).
option(LORENTZ_WASM "Build the model for WebAssembly too (Emscripten), and test it under node" ON)
if(LORENTZ_WASM)
    find_program(LORENTZ_EMCMAKE emcmake REQUIRED)
    find_program(LORENTZ_NODE NAMES node nodejs REQUIRED)
    set(LORENTZ_WASM_ENVIRONMENT NODE_PATH=/usr/share/nodejs)

    # Builds the CMake project in source_dir for WebAssembly into build/<name>.
    function(lorentz_wasm_project name source_dir)
        lorentz_kernel_project(${name} ${source_dir} ENVIRONMENT ${LORENTZ_WASM_ENVIRONMENT}
            CONFIGURE ${LORENTZ_EMCMAKE} ${CMAKE_COMMAND} -DLORENTZ_THREADS=OFF -DCMAKE_CXX_FLAGS=-msimd128 ${ARGN})
    endfunction()

    lorentz_wasm_project(wasm-kernel ${PROJECT_SOURCE_DIR}/tests/kernel)
endif()
