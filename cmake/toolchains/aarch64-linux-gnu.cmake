# SPDX-License-Identifier: MIT
# 64-bit ARM (Debian arm64): long double is IEEE quad precision.
set(triplet aarch64-linux-gnu)
set(processor aarch64)
set(qemu_cpu aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
