# The archive walk over libarchive, the unpacking of an update, and release
# signatures (libsodium Ed25519): used by upgrade and by dayloom-release.
find_package(ZLIB REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
add_library(dayloom_archive STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ArchiveWalk.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ArchiveIndex.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Blake2sp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Crc32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReleaseInstaller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Rar5Writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Unpack.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReleaseSignature.cpp
)
target_include_directories(dayloom_archive PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(dayloom_archive
  PUBLIC dayloom_data Qt6::Core
  PRIVATE PkgConfig::LIBARCHIVE PkgConfig::SODIUM ZLIB::ZLIB OpenSSL::Crypto)
target_link_libraries(dayloom_archive PRIVATE dayloom_warnings)
