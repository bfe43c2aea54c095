# Pasted text and the clipboard entry are other programs' input; typed and composed text reaches
# the input rules in any order.
orlith_fuzzer(fuzz_markdown_paste SOURCES markdown_paste_fuzz.cpp paste_check.cpp
  $<TARGET_OBJECTS:fuzz_editor_pages> DEPENDS editor)
orlith_fuzzer(fuzz_editor_clipboard SOURCES editor_clipboard_fuzz.cpp paste_check.cpp
  $<TARGET_OBJECTS:fuzz_editor_pages> DEPENDS editor)
orlith_fuzzer(fuzz_input_rules SOURCES input_rules_fuzz.cpp
  $<TARGET_OBJECTS:fuzz_editor_pages> DEPENDS editor)
