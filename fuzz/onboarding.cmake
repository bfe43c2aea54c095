# Text the writer pastes into the sign-in and set-up fields, and the locale the environment names.
orlith_fuzzer(fuzz_onboarding_typing SOURCES onboarding_typing_fuzz.cpp DEPENDS onboarding)
orlith_fuzzer(fuzz_onboarding_locale SOURCES onboarding_locale_fuzz.cpp DEPENDS onboarding)
