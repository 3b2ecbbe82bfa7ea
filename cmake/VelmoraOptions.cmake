# Compile options shared by every target of the project.
add_library(velmora_options INTERFACE)
target_compile_options(velmora_options INTERFACE
  -Wall -Wextra -Wpedantic
  # The engine's arithmetic is fixed to the last bit: no contraction into
  # fused multiply-adds, no fast-math reassociation.
  -ffp-contract=off)

if(VELMORA_SANITIZE)
  target_compile_options(velmora_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer)
  target_link_options(velmora_options INTERFACE -fsanitize=address,undefined)
endif()

if(VELMORA_BUILD_FUZZ)
  # Coverage instrumentation for every library the fuzz targets reach.
  target_compile_options(velmora_options INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  target_link_options(velmora_options INTERFACE -fsanitize=address,undefined)
endif()

# Linking a hundred test programs against Qt dominates a rebuild; mold does
# it several times faster than the default linker when it is installed.
find_program(VELMORA_MOLD mold)
if(VELMORA_MOLD)
  add_link_options(-fuse-ld=mold)
endif()
