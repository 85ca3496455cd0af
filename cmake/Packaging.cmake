# A Debian package: `cpack -G DEB` in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME baroalt)
set(CPACK_PACKAGE_VENDOR "The baroalt developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "altitude and barometric pressure calculator")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The baroalt developers <baroalt@users.noreply.github.com>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION
"A small, exact desktop calculator with a Japanese window (高度・気圧計算) that
converts between altitude above sea level and barometric pressure by the
standard barometric formula, and a command-line companion, baroalt-cli, that
runs the same calculation for scripts.")
# Libraries from the binaries themselves; the font the window is laid out for.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-ipafont-gothic)
include(CPack)
