# The card canvas's geometry over any cards, relations and viewport the service may send.
orlith_fuzzer(fuzz_canvas_geometry
  SOURCES canvas_geometry_fuzz.cpp
          ${CMAKE_SOURCE_DIR}/workspace/canvas/camera.cpp
          ${CMAKE_SOURCE_DIR}/workspace/canvas/gesture.cpp
          ${CMAKE_SOURCE_DIR}/workspace/canvas/relations.cpp
          ${CMAKE_SOURCE_DIR}/workspace/canvas/selection.cpp
  DEPENDS api)
target_include_directories(fuzz_canvas_geometry PRIVATE ${CMAKE_SOURCE_DIR})

# The cut titles and bodies of the cards the companion is shown, over any text and limit.
orlith_fuzzer(fuzz_canvas_context
  SOURCES canvas_context_fuzz.cpp
          ${CMAKE_SOURCE_DIR}/workspace/canvas/writing.cpp
  DEPENDS api)
target_include_directories(fuzz_canvas_context PRIVATE ${CMAKE_SOURCE_DIR})

# A streamed card proposal of any JSON through the chat's reader, the usable rule, the canvas
# chat's aim and the writing of its body.
orlith_fuzzer(fuzz_canvas_proposal
  SOURCES canvas_proposal_fuzz.cpp
          $<TARGET_OBJECTS:fuzz_realtime_readers>
          ${CMAKE_SOURCE_DIR}/workspace/canvas/chat_aim.cpp
          ${CMAKE_SOURCE_DIR}/workspace/canvas/writing.cpp
  DEPENDS api)
target_include_directories(fuzz_canvas_proposal PRIVATE ${CMAKE_SOURCE_DIR})
