# Install locations shared by the areas: GNUInstallDirs plus the utility's own folders.
include(GNUInstallDirs)

# The utility's data folder: language files, the header picture and the icon.
set(VARNHOLT_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/varnholt-reza)
# The printer library's CMake package files (find_package(VarnholtPrinters)).
set(VARNHOLT_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/VarnholtPrinters)
set(VARNHOLT_UDEV_RULES_DIR "lib/udev/rules.d" CACHE STRING
    "Where the udev rule is installed (relative to the install prefix, or absolute)")
