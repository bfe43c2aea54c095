# Compiler launcher, linker, warnings and sanitizers shared by every target.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # The cache for every unit but a precompiled header, which is made in each clone (the launcher
  # says why).
  set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_SOURCE_DIR}/cmake/compile_launcher.sh ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_SOURCE_DIR}/cmake/compile_launcher.sh ${CCACHE_PROGRAM})
endif()

# Precompiled headers for the folders whose units spend most of their time reading the same headers
# (orlith_precompile). Clang only: the options below are its own. A unit is given the header with
# the driver's -include and -include-pch rather than through -Xclang, so that the compiler cache
# sees their paths and writes them relative to the checkout. The file's extension is not .pch,
# which the driver would pick up by itself beside an -include'd header, also while the header is
# being precompiled again. -fno-pch-timestamp, which the compiler cache asks of clang's precompiled
# headers, leaves the files' times out of it.
option(ORLITH_PCH "Precompile the heavy folders' common headers (clang)" OFF)
if(ORLITH_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(CMAKE_PCH_EXTENSION .ast)
  # Our own headers in it keep their warnings, which CMake's prologue would make a system header's.
  set(CMAKE_PCH_PROLOGUE "")
  set(CMAKE_CXX_COMPILE_OPTIONS_CREATE_PCH -Xclang -emit-pch -Xclang -fno-pch-timestamp -include <PCH_HEADER> -x c++-header)
  set(CMAKE_CXX_COMPILE_OPTIONS_USE_PCH -include-pch <PCH_FILE> -include <PCH_HEADER>)
else()
  set(ORLITH_PCH OFF)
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

# The release build links lean, for the memory a running program holds. Each function and variable
# is compiled into a section of its own, so that the link keeps only what its program reaches and
# folds functions of the same code into one: the safe kind of folding, where a function whose
# address the program takes (compared, or used as a key) keeps its own, as clang's
# address-significance tables tell the linker. The application's own link also packs the
# functions a session runs together and its relocations (orlith/CMakeLists.txt).
option(ORLITH_LEAN_LINK "Link executables lean: unreached code dropped, identical code folded" OFF)
if(ORLITH_LEAN_LINK)
  add_compile_options(-ffunction-sections -fdata-sections)
  add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:LINKER:--gc-sections,--icf=safe>)
endif()
# A build that writes down which functions a session runs, in the order they first run, for the
# application's link order (scripts/code-order makes it; nothing else needs it): every function
# calls the recorder at its entry.
option(ORLITH_CODE_ORDER_TRACE "Record each function's first entry (scripts/code-order)" OFF)
if(ORLITH_CODE_ORDER_TRACE)
  add_compile_options(-fsanitize-coverage=func,trace-pc-guard)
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

# The dev preset compiles everything with the sanitizers, with clang, so that the same library
# objects serve the tests and the fuzz targets: one build of the tree instead of two. Undefined
# behaviour stops at its first report, as a crash does, so that no report scrolls past a run that
# then counts as passed.
if(ORLITH_SANITIZE OR ORLITH_FUZZ)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # A sanitized binary's data is mostly the checks' own records, each pointing at its file name and
  # type, and a position-independent executable relocates every one of them at start: a test binary
  # spent half a second starting, and ctest starts one per test. Linked at a fixed address, those
  # pointers are settled by the linker.
  add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>)
endif()
# libFuzzer's coverage instrumentation goes on the libraries a fuzz target names
# (orlith_coverage_finish) and on the fuzz targets' own sources (orlith_fuzzer), not on the test
# binaries or the other libraries, which only pay for it in size and time.
set(ORLITH_COVERAGE_FLAGS "")
if(ORLITH_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzz targets need clang's libFuzzer: configure with clang++-16 (the dev and fuzz presets do)")
  endif()
  set(ORLITH_COVERAGE_FLAGS -fsanitize=fuzzer-no-link)
endif()

# Areas where the tests spend their time (drawing, layout, text, the page and its document) are
# optimised a little even in the dev build: -O1 keeps every sanitizer check and line, and the
# drawing tests and journeys run through this code in every frame they draw. An entry is a
# library, or a folder of one whose CMakeLists.txt optimises those files alone.
set(ORLITH_OPTIMISED_AREAS "" CACHE STRING "Libraries (or folders of one) compiled with -O1 in a Debug build")

# The tree hands work to executors as `co_await in_background(executor, [copy] { ... })`: a closure
# or an aggregate passed by value to a coroutine call inside co_await. A compiler that destroys such
# a temporary twice (GCC 12 does, at every optimisation level) corrupts the heap far from the cause,
# as a release build once did at the first workspace. The check runs that form once at configure
# time and refuses the compiler; docs/coroutines.md has the rule.
try_run(orlith_co_await_run orlith_co_await_compiled
        SOURCES ${CMAKE_SOURCE_DIR}/cmake/checks/co_await_temporaries.cpp
        CMAKE_FLAGS -DCMAKE_CXX_STANDARD=23 -DCMAKE_CXX_STANDARD_REQUIRED=ON
        COMPILE_OUTPUT_VARIABLE orlith_co_await_output)
if(NOT orlith_co_await_compiled)
  message(FATAL_ERROR "The coroutine check did not compile with ${CMAKE_CXX_COMPILER}:\n${orlith_co_await_output}")
endif()
if(NOT orlith_co_await_run EQUAL 0)
  message(FATAL_ERROR "${CMAKE_CXX_COMPILER} (${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}) destroys a temporary "
                      "of a co_await's operand twice (cmake/checks/co_await_temporaries.cpp), which corrupts the heap "
                      "of the application: configure with clang++-16, as every preset does.")
endif()
