# Helpers that give every area the same shape:
#
#   orlith_library(document DEPENDS util)   # document/*.cpp (tests excluded) as library `document`
#   orlith_tests(document)                  # document/tests/*.cpp as `document_tests`, label document;unit
#
# Tests that need something beyond the compiler go in tests/<kind>/ and get their own binary:
#   orlith_tests(vorn KIND gl)              # vorn/**/tests/gl/*.cpp as `vorn_gl_tests`, label vorn;gl

set(ORLITH_TEST_KINDS gl x11 peer slow)

function(orlith_warnings target)
  target_compile_options(${target} PRIVATE ${ORLITH_WARNING_FLAGS})
endfunction()

function(orlith_library name)
  cmake_parse_arguments(arg "" "" "DEPENDS;PRIVATE_DEPENDS;SOURCES;EXCLUDE" ${ARGN})
  if(NOT arg_SOURCES)
    file(GLOB_RECURSE arg_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(FILTER arg_SOURCES EXCLUDE REGEX "/tests/")
  endif()
  foreach(pattern IN LISTS arg_EXCLUDE)
    list(FILTER arg_SOURCES EXCLUDE REGEX "${pattern}")
  endforeach()
  if(NOT arg_SOURCES)
    # A folder whose first sources are still to come (or that is headers only).
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${arg_DEPENDS} ${arg_PRIVATE_DEPENDS})
    return()
  endif()
  add_library(${name} STATIC ${arg_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${arg_DEPENDS} PRIVATE ${arg_PRIVATE_DEPENDS})
  set_property(GLOBAL APPEND PROPERTY ORLITH_LIBRARIES ${name})
  if(name IN_LIST ORLITH_OPTIMISED_AREAS)
    target_compile_options(${name} PRIVATE $<$<CONFIG:Debug>:-O1>)
  endif()
  orlith_warnings(${name})
  orlith_unity(${name})
endfunction()

# orlith_module(name SOURCES ... [DEPENDS ...] [HOST library ...] [FOR target ...]): a module loaded
# on first use (util/module.h), built as liborlith_<name>.so. It links no library of the tree: its
# DEPENDS are the system libraries it keeps out of the program. A module with a HOST, a library
# that loads it, ships beside the application; every executable that links a host gets it beside
# itself too (orlith_modules_finish), since a module is looked for nowhere else. FOR names
# executables that load it without a host (a test's own module), built in their folder.
function(orlith_module name)
  cmake_parse_arguments(arg "" "" "SOURCES;DEPENDS;FOR;HOST" ${ARGN})
  set(module orlith_${name}_module)
  add_library(${module} MODULE ${arg_SOURCES})
  # Only the table's symbol is exported: the module's own functions are neither looked up by the
  # loader at start nor kept for another object to call.
  set_target_properties(${module} PROPERTIES OUTPUT_NAME orlith_${name} CXX_VISIBILITY_PRESET hidden
                        VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${module} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${module} PRIVATE ${arg_DEPENDS})
  if(ORLITH_LEAN_LINK)
    target_link_options(${module} PRIVATE LINKER:--gc-sections,--icf=safe)
  endif()
  # The code-order recorder is the program's (util), which a module does not link, and a module's
  # functions are not placed in the program's code.
  if(ORLITH_CODE_ORDER_TRACE)
    target_compile_options(${module} PRIVATE -fno-sanitize-coverage=func,trace-pc-guard)
  endif()
  orlith_warnings(${module})
  if(arg_HOST)
    set_target_properties(${module} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/orlith)
    foreach(host IN LISTS arg_HOST)
      set_property(GLOBAL APPEND PROPERTY ORLITH_MODULES "${module}=${host}")
    endforeach()
  else()
    set_target_properties(${module} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  foreach(consumer IN LISTS arg_FOR)
    orlith_module_beside(${consumer} ${module})
  endforeach()
endfunction()

# orlith_output_folder(executable result): the folder an executable is built in, also where it is
# given as another executable's ($<TARGET_FILE_DIR:other>, a program built beside another).
function(orlith_output_folder executable result)
  get_target_property(folder ${executable} RUNTIME_OUTPUT_DIRECTORY)
  if(folder MATCHES "^\\$<TARGET_FILE_DIR:([^>]+)>$")
    orlith_output_folder(${CMAKE_MATCH_1} folder)
  elseif(NOT folder)
    get_target_property(folder ${executable} BINARY_DIR)
  endif()
  set(${result} ${folder} PARENT_SCOPE)
endfunction()

# orlith_module_beside(executable module): builds the module with the executable and links it in
# beside the executable when that is built elsewhere: a symbolic link, which a module rebuilt
# without its executable never leaves stale. Made once for each folder, by a target of the
# top folder, where every executable's folder is known.
function(orlith_module_beside executable module)
  get_target_property(module_folder ${module} LIBRARY_OUTPUT_DIRECTORY)
  orlith_output_folder(${executable} folder)
  if(folder STREQUAL module_folder)
    add_dependencies(${executable} ${module})
    return()
  endif()
  file(RELATIVE_PATH place ${CMAKE_BINARY_DIR} ${folder})
  string(MAKE_C_IDENTIFIER "${module}_in_${place}" link)
  if(NOT TARGET ${link})
    get_target_property(file_name ${module} OUTPUT_NAME)
    set(linked ${folder}/lib${file_name}.so)
    add_custom_command(OUTPUT ${linked} COMMAND ${CMAKE_COMMAND} -E create_symlink $<TARGET_FILE:${module}> ${linked}
                       DEPENDS ${module} VERBATIM)
    add_custom_target(${link} DEPENDS ${linked})
  endif()
  add_dependencies(${executable} ${link})
endfunction()

# orlith_modules_finish(): every executable of the tree that links a module's host library gets the
# module. Runs once at the end of configuring, when every target and link is known.
function(orlith_executables folder result)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  set(found "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(folders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS folders)
    orlith_executables(${sub} below)
    list(APPEND found ${below})
  endforeach()
  set(${result} ${found} PARENT_SCOPE)
endfunction()
function(orlith_modules_finish)
  get_property(modules GLOBAL PROPERTY ORLITH_MODULES)
  if(NOT modules)
    return()
  endif()
  orlith_executables(${CMAKE_SOURCE_DIR} executables)
  set(given "")
  foreach(entry IN LISTS modules)
    string(REPLACE "=" ";" pair "${entry}")
    list(GET pair 0 module)
    list(GET pair 1 host)
    foreach(executable IN LISTS executables)
      if("${executable}=${module}" IN_LIST given)
        continue()
      endif()
      orlith_links_library(${executable} ${host} links)
      if(links)
        orlith_module_beside(${executable} ${module})
        list(APPEND given "${executable}=${module}")
      endif()
    endforeach()
  endforeach()
endfunction()

# orlith_tests(area [KIND kind] [SOURCES ...] [DEPENDS ...] [ENVIRONMENT ...] [NO_MAIN] [TIMEOUT s]
#              [ALONE WHY reason]): ALONE runs each test in a process of its own, for a binary whose
#              tests are not yet independent of what an earlier test of their process left.
function(orlith_tests area)
  if(NOT ORLITH_TESTS)
    return()
  endif()
  cmake_parse_arguments(arg "NO_MAIN;ALONE" "KIND;TIMEOUT;WHY" "SOURCES;DEPENDS;ENVIRONMENT" ${ARGN})
  if(arg_ALONE AND NOT arg_WHY)
    message(FATAL_ERROR "orlith_tests(${area} ALONE) needs WHY: the reason its tests cannot share a process")
  endif()
  if(NOT arg_KIND)
    set(arg_KIND unit)
  endif()
  if(NOT arg_SOURCES)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(FILTER found INCLUDE REGEX "/tests/")
    if(arg_KIND STREQUAL "unit")
      foreach(kind IN LISTS ORLITH_TEST_KINDS)
        list(FILTER found EXCLUDE REGEX "/tests/${kind}/")
      endforeach()
    else()
      list(FILTER found INCLUDE REGEX "/tests/${arg_KIND}/")
    endif()
    set(arg_SOURCES ${found})
  endif()
  if(NOT arg_SOURCES)
    return()
  endif()
  if(arg_KIND STREQUAL "unit")
    set(binary ${area}_tests)
  else()
    set(binary ${area}_${arg_KIND}_tests)
  endif()
  add_executable(${binary} ${arg_SOURCES})
  target_link_libraries(${binary} PRIVATE ${area} ${arg_DEPENDS} GTest::gtest GTest::gmock)
  # Every test runs with the logger built from ORLITH_LOG and captured at trace level
  # (testing/log); a binary with its own main calls test_log::start() itself.
  if(arg_NO_MAIN)
    target_link_libraries(${binary} PRIVATE test_log)
  else()
    target_link_libraries(${binary} PRIVATE test_log_main)
  endif()
  orlith_warnings(${binary})
  orlith_unity(${binary})
  set_property(GLOBAL APPEND PROPERTY ORLITH_TEST_BINARIES ${binary})
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 300)
  endif()
  # The leaks of the libraries that keep process-wide caches are not counted (testing/lsan.supp).
  list(APPEND arg_ENVIRONMENT LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/testing/lsan.supp:print_suppressions=0)
  set(batch_size ${ORLITH_TEST_BATCH_SIZE})
  if(arg_ALONE)
    set(batch_size 1)
  endif()
  orlith_test_batches(${binary} "${area}|${arg_KIND}" "${arg_ENVIRONMENT}" ${arg_TIMEOUT} ${batch_size})
endfunction()

# orlith_test_batches(binary labels environment timeout batch_size): the binary's GoogleTest tests as ctest
# entries, each read from a result its batch wrote (cmake/OrlithTestBatches.cmake). Listed at test
# time, not at build time: test binaries that need a display or a peer are never run while building.
set(ORLITH_TEST_BATCH_SIZE 24)
# A test's own entry only prints what its batch wrote for it: cat starts in a tenth of the time
# `cmake -E cat` takes, which over the tree's thousands of entries was a minute of CPU a run.
find_program(ORLITH_CAT cat REQUIRED)
function(orlith_test_batches binary labels environment timeout batch_size)
  string(REPLACE ";" "|" environment "${environment}")
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${binary}_batches.cmake)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${binary}_include.cmake)
  set(script ${CMAKE_SOURCE_DIR}/cmake/OrlithTestBatches.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(binary [==[$<TARGET_FILE:${binary}>]==])
set(list_file [==[${list_file}]==])
if(NOT EXISTS \"\${binary}\")
  add_test([==[${binary}_NOT_BUILT]==] [==[${binary}_NOT_BUILT]==])
  return()
endif()
if(NOT EXISTS \"\${list_file}\" OR \"\${binary}\" IS_NEWER_THAN \"\${list_file}\" OR [==[${script}]==] IS_NEWER_THAN \"\${list_file}\"
   OR [==[${include_file}]==] IS_NEWER_THAN \"\${list_file}\")
  execute_process(COMMAND [==[${CMAKE_COMMAND}]==]
    \"-DBINARY=\${binary}\"
    [==[-DWORKING_DIRECTORY=${CMAKE_CURRENT_SOURCE_DIR}]==]
    \"-DOUTPUT=\${list_file}\"
    [==[-DRESULTS=${CMAKE_CURRENT_BINARY_DIR}/${binary}_results]==]
    [==[-DPYTHON=${Python3_EXECUTABLE}]==]
    [==[-DRUNNER=${CMAKE_SOURCE_DIR}/cmake/test_batch.py]==]
    [==[-DREADER=${ORLITH_CAT}]==]
    [==[-DTIMEOUT=${timeout}]==]
    [==[-DLABELS=${labels}]==]
    [==[-DENVIRONMENT=${environment}]==]
    [==[-DBATCH_SIZE=${batch_size}]==]
    -P [==[${script}]==]
    RESULT_VARIABLE listed)
  if(NOT listed EQUAL 0)
    file(REMOVE \"\${list_file}\")
    add_test([==[${binary}_NOT_LISTED]==] [==[${binary}_NOT_LISTED]==])
    return()
  endif()
endif()
include(\"\${list_file}\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# orlith_path_definitions(FILES f.cpp ... PATHS NAME path [NAME path ...] [ABSOLUTE]): definitions
# that name a path of this checkout or its build (a generator expression may give it), given only to
# the files that read them, as string literals. A test's path is relative to the folder its tests
# run in, their source folder (orlith_tests), so that a clone elsewhere compiles the same text and
# shares the compiler cache; the test makes it absolute with test_paths::checkout_path before use.
# ABSOLUTE is for programs started from any folder (the fuzz targets, the benchmarks' paths.cpp):
# only their files are compiled again in another clone.
function(orlith_path_definitions)
  cmake_parse_arguments(arg "ABSOLUTE" "" "FILES;PATHS" ${ARGN})
  set(definitions "")
  while(arg_PATHS)
    list(POP_FRONT arg_PATHS name path)
    if(NOT arg_ABSOLUTE)
      set(path "$<PATH:RELATIVE_PATH,${path},${CMAKE_CURRENT_SOURCE_DIR}>")
    endif()
    list(APPEND definitions "${name}=\"${path}\"")
  endwhile()
  set_property(SOURCE ${arg_FILES} APPEND PROPERTY COMPILE_DEFINITIONS ${definitions})
endfunction()

# orlith_benchmark(name SOURCES ... DEPENDS ...): a Google Benchmark program in bench/. It links the
# libraries whose code it measures (DEPENDS) rather than compiling their files again: the release
# build has them already, optimised as they ship, and a file compiled into a program costs a
# second optimised compile of the same code.
function(orlith_benchmark name)
  cmake_parse_arguments(arg "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_DEPENDS} bench_paths benchmark::benchmark benchmark::benchmark_main)
  orlith_warnings(${name})
  orlith_precompiled_from(${name} bench_headers)
endfunction()

# orlith_fuzzer(name SOURCES ... DEPENDS ... [LINKS ...]): a libFuzzer target in fuzz/. Its sources
# (the target's own file and the library files it takes without their library) are compiled in
# unity batches too. DEPENDS are the libraries whose code it checks, compiled with coverage
# instrumentation (orlith_coverage_finish); LINKS are only linked, for what those need.
function(orlith_fuzzer name)
  cmake_parse_arguments(arg "" "" "SOURCES;DEPENDS;LINKS" ${ARGN})
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_DEPENDS} ${arg_LINKS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  orlith_warnings(${name})
  orlith_unity(${name})
  orlith_precompiled_from(${name} fuzz_headers)
  set_property(GLOBAL APPEND PROPERTY ORLITH_FUZZERS ${name})
  set_property(GLOBAL APPEND PROPERTY ORLITH_FUZZED ${arg_DEPENDS})
endfunction()

# orlith_fuzz_objects(name SOURCES ... DEPENDS ...): library files that several fuzz targets take
# without their library, compiled once for all of them as a target's own files are (coverage
# instrumentation, unity batches, the targets' precompiled headers); a target lists
# $<TARGET_OBJECTS:name> among its SOURCES. DEPENDS give the include paths and definitions.
function(orlith_fuzz_objects name)
  cmake_parse_arguments(arg "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} OBJECT ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_DEPENDS})
  # At compile time this is the coverage instrumentation alone, and the flag the precompiled
  # headers were made with.
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  orlith_warnings(${name})
  orlith_unity(${name})
  orlith_precompiled_from(${name} fuzz_headers)
endfunction()

# orlith_coverage_finish(): libFuzzer's coverage instrumentation on the libraries a fuzz target
# names in its DEPENDS, the code it checks, and on no other. It costs a library a third more
# compile time and size (a batch of the workspace: 47 s instead of 34), and every test and journey
# that runs the library's code pays for its counters and comparison hooks. Libraries a fuzz target
# only links through another (the workspace under the start-up readers' `orlith`) and those no
# fuzz target links (the stand-in) go without; workspace files a fuzz target checks are compiled
# into that target with its own flags.
function(orlith_coverage_finish)
  if(NOT ORLITH_COVERAGE_FLAGS)
    return()
  endif()
  get_property(libraries GLOBAL PROPERTY ORLITH_LIBRARIES)
  get_property(fuzzed GLOBAL PROPERTY ORLITH_FUZZED)
  foreach(library IN LISTS libraries)
    if(library IN_LIST fuzzed)
      target_compile_options(${library} PRIVATE ${ORLITH_COVERAGE_FLAGS})
    endif()
  endforeach()
endfunction()

# orlith_incbin(PREFIX DECLARATIONS ROWS [ALIGN BYTES] ENTRY...): embeds files into a generated C++
# source with .incbin. Each ENTRY is "asset-path=file"; the file's bytes go under the symbols
# PREFIX_<n> and PREFIX_<n>_end, each file's start aligned to BYTES (16 by default). Sets
# DECLARATIONS to the assembly and extern declarations, and ROWS to one line
# {"asset-path", {begin, end}}, per entry, for the caller's table.
function(orlith_incbin prefix declarations_var rows_var)
  cmake_parse_arguments(PARSE_ARGV 3 incbin "" "ALIGN" "")
  if(NOT incbin_ALIGN)
    set(incbin_ALIGN 16)
  endif()
  set(declarations "")
  set(rows "")
  set(i 0)
  foreach(entry IN LISTS incbin_UNPARSED_ARGUMENTS)
    string(REPLACE "=" ";" parts "${entry}")
    list(GET parts 0 asset)
    list(GET parts 1 file)
    # The compiler cache keeps no unit with .incbin, so the generated source is a unit of its own
    # (orlith_own_unit) and a changed file is compiled again through OBJECT_DEPENDS. A file of the
    # checkout is named from the build folder, where the compiler runs, so that the generated
    # source names no path of this clone.
    cmake_path(IS_PREFIX CMAKE_SOURCE_DIR ${file} NORMALIZE in_checkout)
    if(in_checkout)
      file(RELATIVE_PATH file ${CMAKE_BINARY_DIR} ${file})
    endif()
    set(name ${prefix}_${i})
    string(APPEND declarations "asm(\".section .rodata\\n.balign ${incbin_ALIGN}\\n.globl ${name}\\n.hidden ${name}\\n${name}:\\n"
                               ".incbin \\\"${file}\\\"\\n.globl ${name}_end\\n.hidden ${name}_end\\n${name}_end:\\n.previous\\n\");\n"
                               "extern \"C\" std::uint8_t const ${name}[];\nextern \"C\" std::uint8_t const ${name}_end[];\n")
    string(APPEND rows "    {\"${asset}\", {${name}, ${name}_end}},\n")
    math(EXPR i "${i} + 1")
  endforeach()
  set(${declarations_var} "${declarations}" PARENT_SCOPE)
  set(${rows_var} "${rows}" PARENT_SCOPE)
endfunction()

# orlith_precompile(target HEADERS header ...): the target's units read these headers from one
# precompiled file (ORLITH_PCH). Only headers that nearly every unit of the target includes and that
# change seldom belong here: a change to one compiles the header and then every unit of the target
# again. Headers are named as an include with angle brackets names them (vector, fmt/format.h), so
# that the generated file names no path of this checkout. A file that forgets an include still
# compiles here; the fuzz preset, which precompiles nothing, finds it. Libraries do not share one
# file (REUSE_FROM): that makes one wait until the other is linked; programs may
# (orlith_precompiled_from).
function(orlith_precompile target)
  cmake_parse_arguments(arg "" "" "HEADERS" ${ARGN})
  if(NOT ORLITH_PCH OR NOT TARGET ${target})
    return()
  endif()
  list(TRANSFORM arg_HEADERS PREPEND "$<$<COMPILE_LANGUAGE:CXX>:<")
  list(TRANSFORM arg_HEADERS APPEND "$<ANGLE-R>>")
  target_precompile_headers(${target} PRIVATE ${arg_HEADERS})
endfunction()

# orlith_precompiled_headers(target SOURCE file HEADERS header ... [OPTIONS option ...] DEPENDS
# library ...): a target of one empty unit that only makes a precompiled file, for many small
# programs (the benchmarks, the fuzz targets) that each include the same heavy headers and would
# otherwise read them once a program. DEPENDS gives it the include paths and definitions of the
# programs; OPTIONS the compile options they all have, which the file must be made with.
function(orlith_precompiled_headers target)
  cmake_parse_arguments(arg "" "SOURCE" "HEADERS;OPTIONS;DEPENDS" ${ARGN})
  if(NOT ORLITH_PCH)
    return()
  endif()
  add_library(${target} OBJECT ${arg_SOURCE})
  target_link_libraries(${target} PRIVATE ${arg_DEPENDS})
  target_compile_options(${target} PRIVATE ${arg_OPTIONS} -pthread)
  orlith_warnings(${target})
  orlith_precompile(${target} HEADERS ${arg_HEADERS})
endfunction()

# orlith_precompiled_from(target donor): the target's units read the donor's precompiled file, when
# there is one (orlith_precompiled_headers). Definitions the target has beside the donor's may
# differ, as long as no header in the file reads them. Some packages' flags add -pthread, which
# must be the same in the file and its readers: both have it.
function(orlith_precompiled_from target donor)
  if(TARGET ${donor})
    target_precompile_headers(${target} REUSE_FROM ${donor})
    target_compile_options(${target} PRIVATE -pthread)
  endif()
endfunction()

# Unity builds: the sources of each library and test binary are compiled in batches of
# ORLITH_UNITY_BATCH files, one translation unit a batch, so that the standard library, fmt and the
# tree's own headers are read and their templates instantiated once a batch instead of once a file
# (most of a file's compile time here). Sixteen files a batch cost the framework's library a fifth
# less CPU than eight, the UI kit a quarter, their tests a third and the suggestions two fifths;
# thirty-two cost the optimised build a sixth less than sixteen and the sanitized one a fifth, at
# under 2 GB of memory a batch. A batch is what a one-file change recompiles, and
# `-DORLITH_UNITY_BATCH=8` cuts that for a long editing session. Files of one target must not share
# a file-local name (an anonymous namespace's, or a using-declaration at namespace scope), since a
# batch makes them one unit. The batch sources name their files relative to the top of the checkout, so that
# clones elsewhere share the compiler cache. A file is compiled alone when it has definitions or
# options of its own, or when orlith_own_unit() says why it must be.
option(ORLITH_UNITY "Compile each target's sources in batches (unity builds)" OFF)
set(ORLITH_UNITY_BATCH 32 CACHE STRING "Files in one unity batch")

# orlith_own_unit(FILES f.cpp ... WHY "reason"): these files are compiled alone.
function(orlith_own_unit)
  cmake_parse_arguments(arg "" "WHY" "FILES" ${ARGN})
  if(NOT arg_WHY)
    message(FATAL_ERROR "orlith_own_unit: say WHY the files need a translation unit of their own")
  endif()
  set_property(SOURCE ${arg_FILES} PROPERTY ORLITH_OWN_UNIT "${arg_WHY}")
endfunction()

# orlith_shared_unit(NAME name FILES f.cpp ... WHY "reason"): these files of one target are compiled
# together in a unit of their own, whatever batches the names around them fall into: files that
# instantiate the same heavy templates (the same streams' operations) then generate their code once.
function(orlith_shared_unit)
  cmake_parse_arguments(arg "" "NAME;WHY" "FILES" ${ARGN})
  if(NOT arg_NAME OR NOT arg_WHY)
    message(FATAL_ERROR "orlith_shared_unit: give the unit a NAME and say WHY its files belong together")
  endif()
  set_property(SOURCE ${arg_FILES} PROPERTY ORLITH_SHARED_UNIT ${arg_NAME})
endfunction()

function(orlith_unity target)
  if(ORLITH_UNITY)
    set_property(GLOBAL APPEND PROPERTY ORLITH_UNITY_TARGETS ${target})
  endif()
endfunction()

# orlith_test_headers_finish(): the test binaries' batches each read GoogleTest's, the standard
# library's and, above the framework, the framework's headers from source before their first test
# (a batch of the kit's tests: 11 of its 48 s). One precompiled file of them is made for the
# binaries that link the framework and one of GoogleTest and the standard library for the others,
# so that a lower layer's tests see no name of the framework. A binary that precompiles headers of
# its own (orlith_precompile) keeps them. Runs once at the end of configuring, when every link is
# known.
set(ORLITH_TEST_PRECOMPILED
    algorithm array chrono cstdint expected functional map memory optional span string string_view
    unordered_map utility variant vector fmt/format.h gtest/gtest.h gmock/gmock.h)
set(ORLITH_TEST_FRAMEWORK_PRECOMPILED
    util/log.h vorn/app/app.h vorn/application/test_app_context.h vorn/application/test_platform_window.h
    vorn/elements/div.h vorn/elements/text.h vorn/window/window.h)
function(orlith_links_library target library result)
  set(seen "")
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending current)
    if(current STREQUAL library)
      set(${result} TRUE PARENT_SCOPE)
      return()
    endif()
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(type ${current} TYPE)
    set(links "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(link IN LISTS links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(TARGET ${link})
        list(APPEND pending ${link})
      endif()
    endforeach()
  endwhile()
  set(${result} FALSE PARENT_SCOPE)
endfunction()
function(orlith_test_headers_finish)
  get_property(binaries GLOBAL PROPERTY ORLITH_TEST_BINARIES)
  if(NOT ORLITH_PCH OR NOT binaries)
    return()
  endif()
  orlith_precompiled_headers(test_headers SOURCE ${CMAKE_SOURCE_DIR}/cmake/test_headers.cpp
                             HEADERS ${ORLITH_TEST_PRECOMPILED} DEPENDS util GTest::gtest GTest::gmock)
  orlith_precompiled_headers(test_framework_headers SOURCE ${CMAKE_SOURCE_DIR}/cmake/test_headers.cpp
                             HEADERS ${ORLITH_TEST_PRECOMPILED} ${ORLITH_TEST_FRAMEWORK_PRECOMPILED}
                             DEPENDS vorn GTest::gtest GTest::gmock)
  foreach(binary IN LISTS binaries)
    get_target_property(own ${binary} PRECOMPILE_HEADERS)
    if(own)
      continue()
    endif()
    orlith_links_library(${binary} vorn framework)
    if(framework)
      orlith_precompiled_from(${binary} test_framework_headers)
    else()
      orlith_precompiled_from(${binary} test_headers)
    endif()
  endforeach()
endfunction()

# Runs once at the end of configuring, when every file's own properties are known.
function(orlith_unity_finish)
  get_property(targets GLOBAL PROPERTY ORLITH_UNITY_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(sources ${target} SOURCES)
    get_target_property(folder ${target} SOURCE_DIR)
    get_target_property(binary_folder ${target} BINARY_DIR)
    set(batched "")
    foreach(source IN LISTS sources)
      # Relative names are the target folder's; this runs from the top folder.
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${folder} NORMALIZE OUTPUT_VARIABLE path)
      if(NOT path MATCHES "\\.cpp$")
        continue()
      endif()
      cmake_path(IS_PREFIX CMAKE_SOURCE_DIR "${path}" NORMALIZE inside)
      if(NOT inside)
        continue()
      endif()
      get_source_file_property(own ${path} TARGET_DIRECTORY ${target} ORLITH_OWN_UNIT)
      get_source_file_property(definitions ${path} TARGET_DIRECTORY ${target} COMPILE_DEFINITIONS)
      get_source_file_property(options ${path} TARGET_DIRECTORY ${target} COMPILE_OPTIONS)
      if(own OR definitions OR options)
        continue()
      endif()
      get_source_file_property(shared ${path} TARGET_DIRECTORY ${target} ORLITH_SHARED_UNIT)
      if(shared)
        list(APPEND shared_units ${shared})
        list(APPEND shared_${shared} ${path})
        continue()
      endif()
      list(APPEND batched ${path})
    endforeach()
    set(units "")
    set(shared_files "")
    if(shared_units)
      list(REMOVE_DUPLICATES shared_units)
    endif()
    foreach(shared IN LISTS shared_units)
      set(content "")
      foreach(path IN LISTS shared_${shared})
        cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE relative)
        string(APPEND content "#include \"${relative}\"\n")
      endforeach()
      list(APPEND units ${binary_folder}/unity/${target}_${shared}.cpp)
      file(CONFIGURE OUTPUT ${binary_folder}/unity/${target}_${shared}.cpp CONTENT "${content}")
      list(APPEND shared_files ${shared_${shared}})
      unset(shared_${shared})
    endforeach()
    unset(shared_units)
    list(LENGTH batched count)
    if(count LESS 2)
      set(batched "")
    endif()
    list(SORT batched)
    set(batch_size ${ORLITH_UNITY_BATCH})
    set(index 0)
    set(in_batch 0)
    set(content "")
    foreach(path IN LISTS batched)
      cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE relative)
      string(APPEND content "#include \"${relative}\"\n")
      math(EXPR in_batch "${in_batch} + 1")
      if(in_batch EQUAL batch_size)
        list(APPEND units ${binary_folder}/unity/${target}_${index}.cpp)
        file(CONFIGURE OUTPUT ${binary_folder}/unity/${target}_${index}.cpp CONTENT "${content}")
        math(EXPR index "${index} + 1")
        set(in_batch 0)
        set(content "")
      endif()
    endforeach()
    if(in_batch GREATER 0)
      list(APPEND units ${binary_folder}/unity/${target}_${index}.cpp)
      file(CONFIGURE OUTPUT ${binary_folder}/unity/${target}_${index}.cpp CONTENT "${content}")
    endif()
    if(NOT units)
      continue()
    endif()
    set_source_files_properties(${batched} ${shared_files} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
    target_sources(${target} PRIVATE ${units})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # GCC warns about a class with a member of an anonymous namespace's type only outside the
      # main file, where it would be a header's fault; in a batch every file is outside it. Its
      # maybe-uninitialized analysis follows what gets inlined, which a batch changes, and there it
      # reports the insides of std::optional and std::variant moves that read nothing unset; a
      # value read before it is set is still an error (-Wuninitialized), and clang's fuzz build
      # checks the same paths.
      set_source_files_properties(${units} TARGET_DIRECTORY ${target} PROPERTIES
                                  COMPILE_OPTIONS "-Wno-subobject-linkage;-Wno-maybe-uninitialized")
    endif()
  endforeach()
endfunction()
