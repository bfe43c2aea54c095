# The computer-use driver's picture of a 1920x1080 desktop, taken from an X server of the
# benchmark's own, scaled for the companion and made a PNG; and whole accessibility trees read
# through the client's driver service and the built driver: our chapter list and UI kit gallery,
# and GTK's widget factory.
pkg_check_modules(BENCH_DRIVER_X REQUIRED IMPORTED_TARGET xcb)
orlith_benchmark(computer_driver_bench SOURCES computer_driver_bench.cpp ${CMAKE_SOURCE_DIR}/vorn_linux/tests/x11/private_x_server.cpp
                 DEPENDS computer_driver computer PkgConfig::BENCH_DRIVER_X)
add_dependencies(computer_driver_bench cua_driver chapter_list ui_gallery)
orlith_path_definitions(FILES computer_driver_bench.cpp
                        PATHS CUA_DRIVER $<TARGET_FILE:cua_driver> CHAPTER_LIST $<TARGET_FILE:chapter_list> UI_GALLERY $<TARGET_FILE:ui_gallery>
                        ABSOLUTE)
