# What the account session reads from outside: the identity service's refusals and lifetimes, the
# stored session from the keychain; and the access proxy's metadata, the sealed pass's content and
# the pass's claims.
find_package(nlohmann_json REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc)
pkg_check_modules(FUZZ_SODIUM REQUIRED IMPORTED_TARGET libsodium)
orlith_fuzzer(fuzz_auth
  SOURCES auth_fuzz.cpp
          ${CMAKE_SOURCE_DIR}/auth/error.cpp
          ${CMAKE_SOURCE_DIR}/auth/password_policy.cpp
          ${CMAKE_SOURCE_DIR}/auth/session.cpp
          ${CMAKE_SOURCE_DIR}/auth/text.cpp
  DEPENDS api nlohmann_json::nlohmann_json ICU::uc)
target_include_directories(fuzz_auth PRIVATE ${CMAKE_SOURCE_DIR})

orlith_fuzzer(fuzz_access_pass
  SOURCES auth_access_pass_fuzz.cpp
          ${CMAKE_SOURCE_DIR}/access/pass.cpp
          ${CMAKE_SOURCE_DIR}/access/sign_in.cpp
          ${CMAKE_SOURCE_DIR}/access/time_limit.cpp
          ${CMAKE_SOURCE_DIR}/access/gate.cpp
  DEPENDS api nlohmann_json::nlohmann_json PkgConfig::FUZZ_SODIUM)
target_include_directories(fuzz_access_pass PRIVATE ${CMAKE_SOURCE_DIR})
