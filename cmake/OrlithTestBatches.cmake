# Run by ctest (cmake -P) when a test binary is newer than its list: asks the binary for its tests
# and writes OUTPUT, the ctest entries that run them in batches (cmake/test_batch.py).
#
# Each batch is a test of its own, the fixture that its tests require; each test is an entry that
# reads the result its batch wrote, so that it is reported, selected (-R, -L) and labelled by its
# own name as before. Selecting one test runs its whole batch.
#
# Inputs (-D): BINARY, WORKING_DIRECTORY, OUTPUT, RESULTS, PYTHON, RUNNER, READER, TIMEOUT,
# LABELS and ENVIRONMENT (lists joined with "|"), BATCH_SIZE.

function(orlith_bracket out value)
  set(${out} "[==[${value}]==]" PARENT_SCOPE)
endfunction()

get_filename_component(binary_name "${BINARY}" NAME)
execute_process(
  COMMAND "${BINARY}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIRECTORY}"
  TIMEOUT 120
  OUTPUT_VARIABLE listed
  ERROR_VARIABLE listed_errors
  RESULT_VARIABLE listed_status)
if(NOT listed_status EQUAL 0)
  message(FATAL_ERROR "${binary_name} could not list its tests (${listed_status}):\n${listed}${listed_errors}")
endif()

# The listing: a suite per line ending in "." (a "# TypeParam" note may follow), its tests below
# it indented by two spaces (a "# GetParam()" note may follow).
string(REPLACE ";" "\\;" listed "${listed}")
string(REPLACE "\n" ";" lines "${listed}")
set(names "")
set(suite "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "  #.*" "" line "${line}")
  if(line MATCHES "^  ([^ ]+)")
    list(APPEND names "${suite}${CMAKE_MATCH_1}")
  elseif(line MATCHES "^([^ ]+\\.)$")
    set(suite "${CMAKE_MATCH_1}")
  endif()
endforeach()

string(REPLACE "|" ";" labels "${LABELS}")
string(REPLACE "|" ";" environment "${ENVIRONMENT}")
orlith_bracket(labels_argument "${labels}")
orlith_bracket(environment_argument "${environment}")

list(LENGTH names count)
set(script "")
if(count EQUAL 0)
  file(WRITE "${OUTPUT}" "")
  return()
endif()
# Batches of at most BATCH_SIZE, as even as that allows.
math(EXPR batches "(${count} + ${BATCH_SIZE} - 1) / ${BATCH_SIZE}")
math(EXPR size "(${count} + ${batches} - 1) / ${batches}")
math(EXPR last_batch "${batches} - 1")
foreach(batch RANGE ${last_batch})
  math(EXPR first "${batch} * ${size}")
  list(SUBLIST names ${first} ${size} members)
  list(LENGTH members member_count)
  set(batch_name "${binary_name}.batch.${batch}")
  orlith_bracket(batch_argument "${batch_name}")
  # Its own tests' time-outs are kept by the runner; this one only guards the runner itself.
  math(EXPR batch_timeout "${TIMEOUT} * (2 * ${member_count} + 1)")
  set(arguments "")
  foreach(name IN LISTS members)
    string(APPEND arguments " [==[${name}]==]")
  endforeach()
  string(APPEND script
    "add_test(${batch_argument} [==[${PYTHON}]==] [==[${RUNNER}]==] --binary [==[${BINARY}]==]"
    " --results [==[${RESULTS}]==] --timeout ${TIMEOUT}${arguments})\n"
    "set_tests_properties(${batch_argument} PROPERTIES FIXTURES_SETUP ${batch_argument}"
    " WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==] LABELS ${labels_argument}"
    " ENVIRONMENT ${environment_argument} TIMEOUT ${batch_timeout})\n")
  foreach(name IN LISTS members)
    string(REPLACE "/" "~" file_name "${name}")
    orlith_bracket(name_argument "${name}")
    string(APPEND script
      "add_test(${name_argument} [==[${READER}]==] [==[${RESULTS}/${file_name}.result]==])\n"
      "set_tests_properties(${name_argument} PROPERTIES FIXTURES_REQUIRED ${batch_argument}"
      " LABELS ${labels_argument} TIMEOUT 60"
      " PASS_REGULAR_EXPRESSION [==[orlith-batch: passed]==]"
      " SKIP_REGULAR_EXPRESSION [==[orlith-batch: skipped]==])\n")
  endforeach()
endforeach()
file(WRITE "${OUTPUT}" "${script}")
