# Compiled shaders of the GPU engine: a small tool built with the 64-bit cross compiler (the build
# machine runs only 64-bit Windows programs, also for the 32-bit target) compiles the HLSL files
# under Wine; the blobs become RCDATA resources linked into every program that uses quorvel_imaging.
set(shader_source ${CMAKE_CURRENT_SOURCE_DIR}/shaders)
set(shader_output ${CMAKE_CURRENT_BINARY_DIR}/shaders)
find_program(QUORVEL_HOST64_CXX NAMES x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-g++ REQUIRED)
file(GLOB shader_sources CONFIGURE_DEPENDS ${shader_source}/*.hlsl)

add_custom_command(
  OUTPUT ${shader_output}/ShaderBlobCompiler.exe
  COMMAND ${CMAKE_COMMAND} -E make_directory ${shader_output}
  COMMAND ${QUORVEL_HOST64_CXX} -O1 -static -s -o ${shader_output}/ShaderBlobCompiler.exe
          ${shader_source}/ShaderBlobCompiler.cpp
  DEPENDS ${shader_source}/ShaderBlobCompiler.cpp
  VERBATIM)

add_custom_command(
  OUTPUT ${shader_output}/Shaders.rc
  COMMAND ${shader_source}/CompileShaders.sh ${shader_output}/ShaderBlobCompiler.exe
          ${shader_source}/ShaderList.txt ${shader_output} ${shader_output}/Shaders.rc
  DEPENDS ${shader_output}/ShaderBlobCompiler.exe ${shader_source}/ShaderList.txt ${shader_sources}
          ${shader_source}/CompileShaders.sh
  COMMENT "Compiling the GPU shaders under Wine"
  VERBATIM)

add_library(quorvel_imaging_shaders OBJECT ${shader_output}/Shaders.rc)
target_link_libraries(quorvel_imaging INTERFACE $<TARGET_OBJECTS:quorvel_imaging_shaders>)
add_dependencies(quorvel_imaging quorvel_imaging_shaders)
