# Compiler launcher, linker, warnings and sanitizers shared by every target.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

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

if(ORLITH_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(ORLITH_FUZZ)
  # Coverage instrumentation for every library a fuzz target links; the targets add the driver.
  # Undefined behaviour stops the run at its first report, as a crash does, so that no report
  # scrolls past a fuzzing run that then counts as passed.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
