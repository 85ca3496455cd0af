# SPDX-License-Identifier: MIT
# A Debian package: `cpack -G DEB` in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME baroalt)
set(CPACK_PACKAGE_VENDOR "The baroalt developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "altitude and barometric pressure calculator")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${BAROALT_DEBIAN_REVISION})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The baroalt developers <baroalt@users.noreply.github.com>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
set(CPACK_PACKAGE_DESCRIPTION
"A small, exact desktop calculator with a Japanese window that converts
between altitude above sea level and barometric pressure by the standard
barometric formula (temperature gradient 0.0065 K/m; 15 °C and 1013.25 hPa
at sea level unless given), and a command-line companion, baroalt-cli,
that runs the same calculation for scripts.")
# Libraries from the binaries themselves; the font the window is laid out
# for; Qt's own texts in Japanese.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, qt6-translations-l10n")
# Read when cpack runs: the package's time stamps come from the last commit.
set(BAROALT_SOURCE_DIR ${PROJECT_SOURCE_DIR})
configure_file(${CMAKE_CURRENT_LIST_DIR}/PackageTime.cmake.in ${PROJECT_BINARY_DIR}/PackageTime.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/PackageTime.cmake)
include(CPack)
