# The credential store of vorn_linux: the Secret Service through libsecret. Its tests start their
# own D-Bus session bus and GNOME Keyring (kind slow).
pkg_check_modules(VORN_LINUX_SECRET REQUIRED IMPORTED_TARGET libsecret-1)
target_link_libraries(vorn_linux PRIVATE PkgConfig::VORN_LINUX_SECRET)
orlith_tests(vorn_linux KIND slow DEPENDS PkgConfig::VORN_LINUX_SECRET)
