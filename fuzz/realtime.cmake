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

# The readers of the streamed features, each family a target of its own over one build of their
# sources (with the envelope every frame is read from first).
orlith_fuzz_objects(fuzz_realtime_readers
  SOURCES
  ${CMAKE_SOURCE_DIR}/realtime/link/envelope.cpp
  ${CMAKE_SOURCE_DIR}/realtime/error.cpp
  ${CMAKE_SOURCE_DIR}/realtime/frame_reading.cpp
  ${CMAKE_SOURCE_DIR}/realtime/chat/event.cpp
  ${CMAKE_SOURCE_DIR}/realtime/text_generation/event.cpp
  ${CMAKE_SOURCE_DIR}/realtime/checks/decode.cpp
  ${CMAKE_SOURCE_DIR}/realtime/prompt_suggestions/decode.cpp
  ${CMAKE_SOURCE_DIR}/realtime/tessaline/frame.cpp
  ${CMAKE_SOURCE_DIR}/realtime/tessaline/session.cpp
  ${CMAKE_SOURCE_DIR}/realtime/vael/reading/answers.cpp
  DEPENDS api)
foreach(family chat text_generation checks prompt_suggestions tessaline reading)
  orlith_fuzzer(fuzz_realtime_${family}
    SOURCES realtime_${family}_fuzz.cpp
            $<TARGET_OBJECTS:fuzz_realtime_readers>
    DEPENDS api)
  target_include_directories(fuzz_realtime_${family} PRIVATE ${CMAKE_SOURCE_DIR})
endforeach()
