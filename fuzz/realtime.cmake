# The first reading of every frame the realtime socket receives, and the readers it selects; the
# readers alone, without the connection task and the framework it runs on.
find_package(nlohmann_json REQUIRED)
orlith_fuzzer(fuzz_realtime_envelope
  SOURCES realtime_envelope_fuzz.cpp
          ${CMAKE_SOURCE_DIR}/realtime/link/envelope.cpp
          ${CMAKE_SOURCE_DIR}/realtime/vael/incoming.cpp
          ${CMAKE_SOURCE_DIR}/realtime/error.cpp
  DEPENDS api nlohmann_json::nlohmann_json)
target_include_directories(fuzz_realtime_envelope PRIVATE ${CMAKE_SOURCE_DIR})
