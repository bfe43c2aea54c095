# A rewrite's version is the service's text, compared against any passage the writer selected. The
# comparison stands on util alone, so the target builds it rather than the whole assist library
# with the editor and the UI kit it links.
orlith_fuzzer(fuzz_text_changes SOURCES text_changes_fuzz.cpp ${CMAKE_SOURCE_DIR}/assist/text_changes/text_changes.cpp
  DEPENDS util)
# An Ask answer is the service's Markdown; its reader stands on md4c and util alone.
pkg_check_modules(FUZZ_MD4C REQUIRED IMPORTED_TARGET md4c)
orlith_fuzzer(fuzz_ask_answer SOURCES ask_answer_fuzz.cpp ${CMAKE_SOURCE_DIR}/assist/ask/answer_reading.cpp
  DEPENDS util fmt::fmt PkgConfig::FUZZ_MD4C)
# The suggested prompts read any text the writer selects; they stand on the rewrite suggestions,
# util and ICU.
find_package(ICU REQUIRED COMPONENTS uc)
orlith_fuzzer(fuzz_rule_prompts SOURCES rule_prompts_fuzz.cpp ${CMAKE_SOURCE_DIR}/assist/prompts/rule_prompts.cpp
  ${CMAKE_SOURCE_DIR}/assist/rewrite/rewrite.cpp ${CMAKE_SOURCE_DIR}/assist/rewrite/suggestions.cpp
  DEPENDS util fmt::fmt ICU::uc)
# The prompt request reads any stored page between any two positions.
orlith_fuzzer(fuzz_prompts_request SOURCES prompts_request_fuzz.cpp ${CMAKE_SOURCE_DIR}/assist/prompts/request.cpp
  ${CMAKE_SOURCE_DIR}/assist/prompts/paragraph_around.cpp ${CMAKE_SOURCE_DIR}/realtime/prompt_suggestions/request.cpp
  DEPENDS document api util fmt::fmt)
