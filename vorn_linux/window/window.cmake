# The X11 windows of vorn_linux: mouse input through XInput 2, and the frames of a software renderer
# presented through shared memory (MIT-SHM). Their x11 tests drive the windows with synthetic input
# through XTEST.
pkg_check_modules(VORN_LINUX_WINDOW_DEPS REQUIRED IMPORTED_TARGET xcb-xinput xcb-shm)
target_link_libraries(vorn_linux PRIVATE PkgConfig::VORN_LINUX_WINDOW_DEPS)
if(TARGET vorn_linux_x11_tests)
  pkg_check_modules(VORN_LINUX_WINDOW_TEST_DEPS REQUIRED IMPORTED_TARGET xcb-xtest xcb-xinput)
  target_link_libraries(vorn_linux_x11_tests PRIVATE PkgConfig::VORN_LINUX_WINDOW_TEST_DEPS)
endif()
