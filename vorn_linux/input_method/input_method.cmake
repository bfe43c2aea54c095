# The input method tests run an XIM server of their own through xcb-imdkit's server side.
if(TARGET vorn_linux_x11_tests)
  pkg_check_modules(VORN_LINUX_INPUT_METHOD_TEST_DEPS REQUIRED IMPORTED_TARGET xcb-imdkit)
  target_link_libraries(vorn_linux_x11_tests PRIVATE PkgConfig::VORN_LINUX_INPUT_METHOD_TEST_DEPS)
endif()
