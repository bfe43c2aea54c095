# The card canvas's per-frame geometry over 1,000 cards and 1,500 relations with the view fitted to
# all of them: the relation lines of a frame (also while a drag moves the selection), the cards the
# drawn area keeps, and the spot search of one tray press.
orlith_benchmark(canvas_bench
  SOURCES canvas_bench.cpp
          ${CMAKE_SOURCE_DIR}/workspace/canvas/camera.cpp
          ${CMAKE_SOURCE_DIR}/workspace/canvas/gesture.cpp
          ${CMAKE_SOURCE_DIR}/workspace/canvas/relations.cpp
          ${CMAKE_SOURCE_DIR}/workspace/canvas/selection.cpp
  DEPENDS api)
target_include_directories(canvas_bench PRIVATE ${CMAKE_SOURCE_DIR})
