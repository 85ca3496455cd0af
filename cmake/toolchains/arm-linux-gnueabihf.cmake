# SPDX-License-Identifier: MIT
# 32-bit ARM with hardware floating point (Debian armhf): long double is double,
# and there are no 128-bit integers.
set(triplet arm-linux-gnueabihf)
set(processor armv7l)
set(qemu_cpu arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
