# Pasted text and the clipboard entry are other programs' input; typed and composed text reaches
# the input rules in any order.
orlith_fuzzer(fuzz_markdown_paste SOURCES markdown_paste_fuzz.cpp paste_check.cpp
  ${CMAKE_SOURCE_DIR}/editor/tests/notation.cpp DEPENDS editor)
orlith_fuzzer(fuzz_editor_clipboard SOURCES editor_clipboard_fuzz.cpp paste_check.cpp
  ${CMAKE_SOURCE_DIR}/editor/tests/notation.cpp DEPENDS editor)
orlith_fuzzer(fuzz_input_rules SOURCES input_rules_fuzz.cpp
  ${CMAKE_SOURCE_DIR}/editor/tests/random_page.cpp ${CMAKE_SOURCE_DIR}/editor/tests/notation.cpp DEPENDS editor)
