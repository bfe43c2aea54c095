# The caret's place and the context sent with a continuation, over random pages and carets.
find_package(ICU REQUIRED COMPONENTS uc i18n)
orlith_fuzzer(fuzz_caret_context
  SOURCES caret_context_fuzz.cpp ${CMAKE_SOURCE_DIR}/assist/caret/pattern.cpp ${CMAKE_SOURCE_DIR}/assist/caret/analysis/units.cpp
          ${CMAKE_SOURCE_DIR}/assist/caret/analysis/text.cpp ${CMAKE_SOURCE_DIR}/assist/caret/analysis/dialogue.cpp
          ${CMAKE_SOURCE_DIR}/assist/caret/analysis/reader.cpp ${CMAKE_SOURCE_DIR}/assist/caret/analysis/place.cpp
          ${CMAKE_SOURCE_DIR}/assist/caret/analysis/cursor.cpp ${CMAKE_SOURCE_DIR}/assist/caret/scene_context.cpp
          ${CMAKE_SOURCE_DIR}/assist/caret/generation.cpp
          $<TARGET_OBJECTS:fuzz_editor_pages>
  DEPENDS editor api ICU::uc ICU::i18n nlohmann_json::nlohmann_json)
