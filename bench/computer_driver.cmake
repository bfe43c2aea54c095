# The computer-use driver's picture of a 1920x1080 desktop, taken from an X server of the
# benchmark's own, scaled for the companion and made a PNG; and a GTK window's whole accessibility
# tree read.
pkg_check_modules(BENCH_DRIVER_X REQUIRED IMPORTED_TARGET xcb)
orlith_benchmark(computer_driver_bench SOURCES computer_driver_bench.cpp ${CMAKE_SOURCE_DIR}/vorn_linux/tests/x11/private_x_server.cpp
                 DEPENDS computer_driver PkgConfig::BENCH_DRIVER_X)
