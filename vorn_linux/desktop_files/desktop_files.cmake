# The desktop's files for the application: its desktop entry, the default handlers of its link
# schemes, the whole-file writes they share, and the one way its programs are started. A library of its own beside vorn_linux, on util
# alone, so that orlith-desktop-entry (which scripts/install-desktop-entry runs) builds in seconds.
# The user's base folders and whole-file writes (xdg/) are shared with the recent-files list.
file(GLOB desktop_files_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/desktop_files/*.cpp
     ${CMAKE_CURRENT_SOURCE_DIR}/xdg/*.cpp)
orlith_library(vorn_linux_desktop_files
  SOURCES ${desktop_files_sources}
  DEPENDS util fmt::fmt)

add_executable(orlith_desktop_entry desktop_files/tool/orlith_desktop_entry.cpp)
set_target_properties(orlith_desktop_entry PROPERTIES OUTPUT_NAME orlith-desktop-entry)
target_link_libraries(orlith_desktop_entry PRIVATE vorn_linux_desktop_files)
orlith_warnings(orlith_desktop_entry)
