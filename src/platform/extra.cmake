# Platform libraries beyond SDL: libpng writes screenshots and picture dumps.
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
target_link_libraries(dm_platform PRIVATE PkgConfig::PNG)
