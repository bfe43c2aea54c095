# The desktop's recent-files list: its writer (entries the application adds) and its reader (the
# writer's recently used documents the companion lists). A library of its own beside vorn_linux, so
# that the workspace reads the list without the platform layer.
file(GLOB recent_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/recent/*.cpp)
orlith_library(vorn_linux_recent SOURCES ${recent_sources} DEPENDS util vorn vorn_linux_desktop_files fmt::fmt)
# Its peer tests read and write lists with GLib, the reader and writer GTK applications and file
# choosers use.
pkg_check_modules(VORN_LINUX_GLIB REQUIRED IMPORTED_TARGET glib-2.0)
orlith_tests(vorn_linux KIND peer DEPENDS PkgConfig::VORN_LINUX_GLIB)
