# Compiler launcher, linker, warnings and sanitizers shared by every target.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

# Thin static archives: a library names its objects instead of holding a second copy of them, which
# halves the build folder and the bytes written per build. The linker reads them the same way.
foreach(language C CXX)
  set(CMAKE_${language}_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_${language}_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
endforeach()

find_program(MOLD_PROGRAM mold)
if(MOLD_PROGRAM)
  add_link_options(-fuse-ld=mold)
endif()

if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # libstdc++ 12 hides <expected> unless the compiler announces C++20 concepts in full. Clang 16
  # implements what <expected> needs but still reports the older value, so announce it ourselves.
  add_compile_options(-U__cpp_concepts -D__cpp_concepts=202002L -Wno-builtin-macro-redefined)
  # Sources quiet GCC-only warnings by name (maybe-uninitialized); clang need not report the names
  # it does not know.
  add_compile_options(-Wno-unknown-warning-option)
endif()

# Warnings apply to our own targets only (see orlith_warnings), not to third-party headers.
set(ORLITH_WARNING_FLAGS -Wall -Wextra -Wno-missing-field-initializers)
# The dev preset (what the tests and CI build) turns our own warnings into errors, so a dropped
# result or a read of an unset value stops the build instead of scrolling past.
option(ORLITH_WERROR "Treat warnings in our own targets as errors" OFF)
if(ORLITH_WERROR)
  list(APPEND ORLITH_WARNING_FLAGS -Werror)
endif()

# The dev preset compiles everything with the sanitizers; the fuzz preset adds libFuzzer's coverage
# instrumentation to every library it builds for the fuzz targets. Undefined behaviour stops at its
# first report, as a crash does, so that no report scrolls past a run that then counts as passed.
if(ORLITH_SANITIZE OR ORLITH_FUZZ)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(ORLITH_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzz targets need clang's libFuzzer: configure with clang++-16 (the dev and fuzz presets do)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
