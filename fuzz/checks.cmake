# The offsets of the checks service's issues, placed over random pages.
orlith_fuzzer(fuzz_checks_placement
  SOURCES checks_placement_fuzz.cpp ${CMAKE_SOURCE_DIR}/assist/checks/extraction/extraction.cpp
          ${CMAKE_SOURCE_DIR}/assist/checks/issues.cpp ${CMAKE_SOURCE_DIR}/assist/checks/catalog.cpp
          $<TARGET_OBJECTS:fuzz_editor_pages>
  DEPENDS editor api)
