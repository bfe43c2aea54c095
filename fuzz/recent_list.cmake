# The desktop's recent-files list, which any program of the writer's desktop may have written:
# reading its entries, and adding a document to it.
orlith_fuzzer(fuzz_recent_list
  SOURCES recent_list_fuzz.cpp
          ${CMAKE_SOURCE_DIR}/vorn_linux/recent/xml_elements.cpp
          ${CMAKE_SOURCE_DIR}/vorn_linux/recent/recent_list.cpp
          ${CMAKE_SOURCE_DIR}/vorn_linux/recent/recent_time.cpp
          ${CMAKE_SOURCE_DIR}/vorn_linux/recent/recent_entries.cpp
          ${CMAKE_SOURCE_DIR}/vorn/clipboard/uri_list.cpp
  DEPENDS util
  LINKS vorn_linux_desktop_files)
target_include_directories(fuzz_recent_list PRIVATE ${CMAKE_SOURCE_DIR})
