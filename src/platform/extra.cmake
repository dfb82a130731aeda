# Platform libraries beyond SDL: libpng writes screenshots and picture dumps.
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
target_link_libraries(dm_platform PRIVATE PkgConfig::PNG)
# The rasterizer is the game's whole drawing path: let the compiler unroll and vectorise it.
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/platform/device.cpp PROPERTIES COMPILE_OPTIONS -O3)
