orlith_fuzzer(fuzz_vael_memories SOURCES vael_memories_fuzz.cpp DEPENDS api)
orlith_fuzzer(fuzz_vael_context
  SOURCES vael_context_fuzz.cpp ${CMAKE_SOURCE_DIR}/document/tests/random_documents.cpp
  DEPENDS api)
# A run's deliveries through the followed turn: actions unique and in step order, each handed out
# once, the streamed answer bounded and whole characters.
orlith_fuzzer(fuzz_vael_turn
  SOURCES vael_turn_fuzz.cpp ${CMAKE_SOURCE_DIR}/companion/turn/turn.cpp
  DEPENDS api util)
target_include_directories(fuzz_vael_turn PRIVATE ${CMAKE_SOURCE_DIR})
# The companion's computer-use policy over any tool and arguments: what passes is an object,
# bounded at 1280 wherever a screenshot is taken, and asks the driver to write no file.
orlith_fuzzer(fuzz_vael_tool_checks
  SOURCES vael_tool_checks_fuzz.cpp ${CMAKE_SOURCE_DIR}/workspace/vael/actions/tool_checks.cpp
          ${CMAKE_SOURCE_DIR}/companion/host/refused.cpp
  DEPENDS api util nlohmann_json::nlohmann_json)
target_include_directories(fuzz_vael_tool_checks PRIVATE ${CMAKE_SOURCE_DIR})
# Where a decoded navigation takes the window and the control shown on the way (never one only the
# writer may press), and a project deletion's caption. These are worked out in the workspace's own
# files, beside calls that need a whole workspace, so the library is linked uninstrumented; the
# decoding that feeds them is api's, which is instrumented.
orlith_fuzzer(fuzz_vael_places SOURCES vael_places_fuzz.cpp DEPENDS api util LINKS workspace)
# Where a quote stands in any texts, and the word count: ranges ordered, inside their block and on
# UTF-16 boundaries; never a crash.
find_package(ICU REQUIRED COMPONENTS uc)
orlith_fuzzer(fuzz_vael_reading
  SOURCES vael_reading_fuzz.cpp ${CMAKE_SOURCE_DIR}/companion/follow/page.cpp ${CMAKE_SOURCE_DIR}/companion/milestones/milestones.cpp
  DEPENDS api document util ICU::uc)
target_include_directories(fuzz_vael_reading PRIVATE ${CMAKE_SOURCE_DIR})
# Where the margin's marks stand for any comments and lines: inside the frame, beside the column,
# each comment on one mark with notes first.
orlith_fuzzer(fuzz_vael_margin
  SOURCES vael_margin_fuzz.cpp ${CMAKE_SOURCE_DIR}/companion/margin/placing.cpp
  DEPENDS api util)
target_include_directories(fuzz_vael_margin PRIVATE ${CMAKE_SOURCE_DIR})
# Any story-notes answer and kept-notes listing through the timeline's grouping: every note on one
# row once, days newest first and distinct, each row on its own local day, rows newest first.
orlith_fuzzer(fuzz_vael_timeline
  SOURCES vael_timeline_fuzz.cpp ${CMAKE_SOURCE_DIR}/workspace/settings/vael/remembered.cpp
          $<TARGET_OBJECTS:fuzz_realtime_readers>
  DEPENDS api util)
target_include_directories(fuzz_vael_timeline PRIVATE ${CMAKE_SOURCE_DIR})

# Any kept text read back as the companion's last visits and kept again, and any page's tail for a
# recap: what is written reads back, at most 200 projects; the tail is whole characters of the end.
orlith_fuzzer(fuzz_vael_recap
  SOURCES vael_recap_fuzz.cpp ${CMAKE_SOURCE_DIR}/companion/recap/visits.cpp
  DEPENDS api util)
target_include_directories(fuzz_vael_recap PRIVATE ${CMAKE_SOURCE_DIR})

# The snapshots remembered from any structured answer of the computer-use driver.
orlith_fuzzer(fuzz_vael_snapshots
  SOURCES vael_snapshots_fuzz.cpp ${CMAKE_SOURCE_DIR}/workspace/vael/apps/subjects.cpp
          ${CMAKE_SOURCE_DIR}/companion/host/refused.cpp
  DEPENDS api util nlohmann_json::nlohmann_json LINKS computer_desktop)
target_include_directories(fuzz_vael_snapshots PRIVATE ${CMAKE_SOURCE_DIR})
