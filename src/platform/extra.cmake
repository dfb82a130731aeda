# Platform libraries beyond SDL: libpng writes screenshots and picture dumps.
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
target_link_libraries(dm_platform PRIVATE PkgConfig::PNG)
# The rasterizer is the game's whole drawing path: let the compiler unroll and vectorise it.
set_source_files_properties(
  ${CMAKE_SOURCE_DIR}/src/platform/device.cpp ${CMAKE_SOURCE_DIR}/src/platform/raster_scalar.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/raster_sse2.cpp PROPERTIES COMPILE_OPTIONS -O3)
# The AVX2 span routines alone are built for AVX2 processors; the device picks them at start-up
# only where the processor has AVX2, so the program still runs on any x86-64.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64")
  set_source_files_properties(${CMAKE_SOURCE_DIR}/src/platform/raster_avx2.cpp PROPERTIES COMPILE_OPTIONS "-O3;-mavx2")
endif()
