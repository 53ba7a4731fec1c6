# The model built apart from the rest of the program by the project in tests/kernel, which sees
# only model/: natively, single-threaded, where no Qt can be found (build/kernel-alone), and
# for WebAssembly with Emscripten, run by node (build/wasm-kernel). Another project over
# model/ (the web page's) builds for WebAssembly the same way: lorentz_wasm_project().
include(ExternalProject)

# Configures the CMake project in source_dir into build/<name> with the arguments after it and
# builds it with every build of this tree; the target <name> stands for it.
function(lorentz_kernel_project name source_dir)
    # Under make the projects' builds share the jobs of this one.
    if(CMAKE_GENERATOR MATCHES "Makefiles")
        set(build_command $(MAKE) -C <BINARY_DIR>)
    else()
        set(build_command ${CMAKE_COMMAND} --build <BINARY_DIR>)
    endif()
    ExternalProject_Add(${name}
        SOURCE_DIR ${source_dir}
        BINARY_DIR ${CMAKE_BINARY_DIR}/${name}
        PREFIX ${CMAKE_BINARY_DIR}/kernel-projects/${name}
        CONFIGURE_COMMAND ${ARGN} -S <SOURCE_DIR> -B <BINARY_DIR> -G ${CMAKE_GENERATOR} -DCMAKE_BUILD_TYPE=Release
        BUILD_COMMAND ${build_command}
        INSTALL_COMMAND ""
        BUILD_ALWAYS TRUE)
endfunction()

lorentz_kernel_project(kernel-alone ${PROJECT_SOURCE_DIR}/tests/kernel
    ${CMAKE_COMMAND} -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER} -DLORENTZ_THREADS=OFF)
