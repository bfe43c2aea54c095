# The card canvas's per-frame geometry over 1,000 cards and 1,500 relations with the view fitted to
# all of them: the relation lines of a frame (also while a drag moves the selection), the cards the
# drawn area keeps, the spot search of one tray press, and the action rail's placing and connect
# search of one frame (ICU lower-cases the cards' names); a tick of writing a proposed card in and
# the cut cards of a request on twelve long cards.
orlith_benchmark(canvas_bench SOURCES canvas_bench.cpp DEPENDS workspace)

# The whole canvas drawn in a headless window, its 1,000 cards and 1,500 relations read from the
# stand-in: a frame at rest, a pan, a wheel step, a drag, the rail's connect panel, and a tick of
# writing a card in with the frame after it.
find_package(nlohmann_json REQUIRED)
find_package(ZLIB REQUIRED)
orlith_benchmark(canvas_frame_bench SOURCES canvas_frame_bench.cpp
  DEPENDS workspace vorn_linux standin api nlohmann_json::nlohmann_json ZLIB::ZLIB)
