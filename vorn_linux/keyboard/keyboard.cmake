# The keyboard and input methods of vorn_linux: xkbcommon (with its X11 part and compose tables) and
# XIM through xcb-imdkit. The x11 tests press keys through XTEST.
pkg_check_modules(VORN_LINUX_KEYBOARD_DEPS REQUIRED IMPORTED_TARGET xkbcommon xkbcommon-x11 xcb-imdkit)
target_link_libraries(vorn_linux PRIVATE PkgConfig::VORN_LINUX_KEYBOARD_DEPS)
if(TARGET vorn_linux_x11_tests)
  pkg_check_modules(VORN_LINUX_KEYBOARD_TEST_DEPS REQUIRED IMPORTED_TARGET xcb-xtest xcb-xkb xkbcommon)
  target_link_libraries(vorn_linux_x11_tests PRIVATE PkgConfig::VORN_LINUX_KEYBOARD_TEST_DEPS)
endif()
if(TARGET vorn_linux_tests)
  target_link_libraries(vorn_linux_tests PRIVATE PkgConfig::VORN_LINUX_KEYBOARD_DEPS)
endif()
