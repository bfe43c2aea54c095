# The desktop's recent-files list. Its peer tests read and write lists with GLib, the reader and
# writer GTK applications and file choosers use.
pkg_check_modules(VORN_LINUX_GLIB REQUIRED IMPORTED_TARGET glib-2.0)
orlith_tests(vorn_linux KIND peer DEPENDS PkgConfig::VORN_LINUX_GLIB)
