# Compiles every file under a folder into a static library as byte arrays,
# reachable through assets::Find("relative/path").
function(carpark_embed_assets target dir)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${dir}/*)
  list(FILTER files EXCLUDE REGEX "/(README\\.md|\\.gitkeep)$")
  set(gen ${CMAKE_BINARY_DIR}/generated/${target}.cpp)
  add_custom_command(
    OUTPUT ${gen}
    COMMAND ${CMAKE_COMMAND} -DDIR=${dir} -DOUT=${gen} -P ${CMAKE_SOURCE_DIR}/cmake/EmbedScript.cmake
    DEPENDS ${files} ${CMAKE_SOURCE_DIR}/cmake/EmbedScript.cmake
    COMMENT "Embedding ${dir}"
    VERBATIM)
  add_library(${target} STATIC ${gen} ${CMAKE_SOURCE_DIR}/platform/files/EmbeddedAssets.h)
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()
