# The writing view's weighing of a page read from the service against the draft kept on this
# computer; the decision and the local store's handle alone, without the view.
orlith_fuzzer(fuzz_writing_view_decide
  SOURCES writing_view_decide_fuzz.cpp
          ${CMAKE_SOURCE_DIR}/workspace/writing_view/loading.cpp
          ${CMAKE_SOURCE_DIR}/workspace/local/local_store.cpp
  DEPENDS util api auth collab document storage fmt::fmt)
target_include_directories(fuzz_writing_view_decide PRIVATE ${CMAKE_SOURCE_DIR})

# A project's cover address and the bytes its host answers: the choice of what to fetch, the
# parsing, the recognising of the picture and the framework's decoders behind it.
orlith_fuzzer(fuzz_workspace_covers
  SOURCES workspace_covers_fuzz.cpp
          ${CMAKE_SOURCE_DIR}/workspace/covers/covers.cpp
          ${CMAKE_SOURCE_DIR}/workspace/covers/decode.cpp
  DEPENDS fuzz_image_decoders api runtime fmt::fmt)
target_include_directories(fuzz_workspace_covers PRIVATE ${CMAKE_SOURCE_DIR})

# The service's replies to a pin change and to a deletion, read as the project and page commands
# read them, and held against an independent JSON reading.
find_package(nlohmann_json REQUIRED)
orlith_fuzzer(fuzz_command_replies
  SOURCES command_replies_fuzz.cpp
  DEPENDS api nlohmann_json::nlohmann_json)

# A card preview kept on this computer, read back from the local store and written again.
orlith_fuzzer(fuzz_workspace_kept
  SOURCES workspace_kept_fuzz.cpp ${CMAKE_SOURCE_DIR}/workspace/previews/kept.cpp
  DEPENDS api)
target_include_directories(fuzz_workspace_kept PRIVATE ${CMAKE_SOURCE_DIR})

# A search hit made ready for its palette row: the title's highlights and the snippet's ranges.
# The framework is only linked, for the styled text the row is handed as.
find_package(ICU REQUIRED COMPONENTS uc)
orlith_fuzzer(fuzz_workspace_search_listed
  SOURCES workspace_search_listed_fuzz.cpp ${CMAKE_SOURCE_DIR}/workspace/search/hit_row.cpp
  DEPENDS api ICU::uc fmt::fmt LINKS vorn)
target_include_directories(fuzz_workspace_search_listed PRIVATE ${CMAKE_SOURCE_DIR})

# A share link's public URL from any token: one segment under "/shared/" that parses back.
orlith_fuzzer(fuzz_share_url
  SOURCES share_url_fuzz.cpp ${CMAKE_SOURCE_DIR}/workspace/sharing/public_url.cpp
  DEPENDS util api)
target_include_directories(fuzz_share_url PRIVATE ${CMAKE_SOURCE_DIR})

# The settings' readers of outside text: the in-app notices' stored value, and a display name as
# typed or pasted, normalised and checked.
find_package(ICU REQUIRED COMPONENTS uc)
orlith_fuzzer(fuzz_settings
  SOURCES settings_fuzz.cpp
          ${CMAKE_SOURCE_DIR}/workspace/settings/notifications/in_app.cpp
          ${CMAKE_SOURCE_DIR}/workspace/settings/profile/display_name.cpp
          ${CMAKE_SOURCE_DIR}/workspace/account/names.cpp
  DEPENDS util auth ICU::uc fmt::fmt)
target_include_directories(fuzz_settings PRIVATE ${CMAKE_SOURCE_DIR})

# An answer's Markdown, complete or streaming, read into blocks, then their plain text, the
# read-aloud sentences and the runs they are drawn with.
pkg_check_modules(FUZZ_MD4C REQUIRED IMPORTED_TARGET md4c)
orlith_fuzzer(fuzz_chat_markdown
  SOURCES chat_markdown_fuzz.cpp
          ${CMAKE_SOURCE_DIR}/workspace/chat/markdown/blocks.cpp
          ${CMAKE_SOURCE_DIR}/workspace/chat/markdown/events.cpp
          ${CMAKE_SOURCE_DIR}/workspace/chat/markdown/passages.cpp
          ${CMAKE_SOURCE_DIR}/workspace/chat/markdown/runs.cpp
          ${CMAKE_SOURCE_DIR}/workspace/chat/markdown/speak.cpp
          ${CMAKE_SOURCE_DIR}/editor/markdown/references.cpp
  DEPENDS util theme PkgConfig::FUZZ_MD4C fmt::fmt)
target_include_directories(fuzz_chat_markdown PRIVATE ${CMAKE_SOURCE_DIR})

# A reasoning summary as a model writes it, cleaned and split into the trace's sections.
orlith_fuzzer(fuzz_chat_reasoning
  SOURCES chat_reasoning_fuzz.cpp ${CMAKE_SOURCE_DIR}/workspace/chat/reasoning/sections.cpp
  DEPENDS util)
target_include_directories(fuzz_chat_reasoning PRIVATE ${CMAKE_SOURCE_DIR})

# The writing settings stored under "aiSettings": read whole or refused, and what reads is written
# back in the one form and reads the same.
orlith_fuzzer(fuzz_ai_settings
  SOURCES ai_settings_fuzz.cpp
          ${CMAKE_SOURCE_DIR}/workspace/ai_settings/ai_settings.cpp
  DEPENDS util api fmt::fmt)
target_include_directories(fuzz_ai_settings PRIVATE ${CMAKE_SOURCE_DIR})

# The local store's key of a recovery copy of the instructions, over any user id.
orlith_fuzzer(fuzz_recovery_key
  SOURCES recovery_key_fuzz.cpp
          ${CMAKE_SOURCE_DIR}/workspace/settings/voice/recovery/key.cpp
          ${CMAKE_SOURCE_DIR}/workspace/ai_settings/ai_settings.cpp
  DEPENDS util api fmt::fmt)
target_include_directories(fuzz_recovery_key PRIVATE ${CMAKE_SOURCE_DIR})

# A chat attachment: any bytes under each listed extension, read, checked and previewed.
pkg_check_modules(FUZZ_ATTACHMENTS_ICU REQUIRED IMPORTED_TARGET icu-uc)
orlith_fuzzer(fuzz_chat_attachments
  SOURCES chat_attachments_fuzz.cpp
          ${CMAKE_SOURCE_DIR}/workspace/chat/attachments/file_types.cpp
          ${CMAKE_SOURCE_DIR}/workspace/chat/attachments/read_file.cpp
          ${CMAKE_SOURCE_DIR}/workspace/chat/attachments/thumbnail.cpp
          ${CMAKE_SOURCE_DIR}/workspace/account/names.cpp
          ${CMAKE_SOURCE_DIR}/auth/text.cpp
          ${CMAKE_SOURCE_DIR}/vorn/assets/image_bytes.cpp
          ${CMAKE_SOURCE_DIR}/vorn/assets/image_cache_error.cpp
  DEPENDS fuzz_image_decoders PkgConfig::FUZZ_ATTACHMENTS_ICU fmt::fmt)
target_include_directories(fuzz_chat_attachments PRIVATE ${CMAKE_SOURCE_DIR})

# An answer's text copied for the clipboard and read aloud as plain text, cut short for the page
# snapshot, and hashed as the key of the empty chat's prompts.
orlith_fuzzer(fuzz_chat_copy
  SOURCES chat_copy_fuzz.cpp
          ${CMAKE_SOURCE_DIR}/workspace/chat/answer_actions.cpp
          ${CMAKE_SOURCE_DIR}/workspace/chat/editor_snapshot.cpp
          ${CMAKE_SOURCE_DIR}/workspace/chat/suggestions.cpp
          ${CMAKE_SOURCE_DIR}/workspace/chat/markdown/blocks.cpp
          ${CMAKE_SOURCE_DIR}/workspace/chat/markdown/events.cpp
          ${CMAKE_SOURCE_DIR}/workspace/chat/markdown/passages.cpp
          ${CMAKE_SOURCE_DIR}/editor/markdown/references.cpp
  DEPENDS util document realtime PkgConfig::FUZZ_MD4C fmt::fmt)
target_include_directories(fuzz_chat_copy PRIVATE ${CMAKE_SOURCE_DIR})

# A quoted passage found again in any page, the quote often cut from the page's own text.
orlith_fuzzer(fuzz_chat_target
  SOURCES chat_target_fuzz.cpp
          ${CMAKE_SOURCE_DIR}/workspace/chat/target_preview/page_text.cpp
          ${CMAKE_SOURCE_DIR}/workspace/chat/target_preview/pointer.cpp
          ${CMAKE_SOURCE_DIR}/workspace/chat/reader_markers/markers.cpp
          $<TARGET_OBJECTS:fuzz_editor_pages>
  DEPENDS editor api fmt::fmt)
target_include_directories(fuzz_chat_target PRIVATE ${CMAKE_SOURCE_DIR})

# The outline's values kept on this computer: the generation settings and the kept planning run.
orlith_fuzzer(fuzz_outline_kept
  SOURCES outline_kept_fuzz.cpp
          ${CMAKE_SOURCE_DIR}/workspace/outline/settings.cpp
          ${CMAKE_SOURCE_DIR}/workspace/outline/planning/recovery.cpp
          ${CMAKE_SOURCE_DIR}/workspace/local/local_store.cpp
  DEPENDS util runtime realtime storage api fmt::fmt)
target_include_directories(fuzz_outline_kept PRIVATE ${CMAKE_SOURCE_DIR})

# The companion's paths handed to the import dialog: any path names, against one import's scratch
# folder with a link inside it that points out.
orlith_fuzzer(fuzz_import_scratch
  SOURCES import_scratch_fuzz.cpp ${CMAKE_SOURCE_DIR}/workspace/transfers/import/scratch.cpp
  DEPENDS util fmt::fmt)
target_include_directories(fuzz_import_scratch PRIVATE ${CMAKE_SOURCE_DIR})
