# The desktop program as the user waits for it; needs Qt, so only in builds
# with the program.
if(VELMORA_BUILD_GUI AND TARGET Qt6::Widgets)
  velmora_add_benchmark(bench_desktop SOURCES BenchDesktop.cpp BenchRawCodecs.cpp
    LIBS velmora_app JPEG::JPEG TIFF::TIFF)
  add_dependencies(bench_desktop velmora_tiffmodule)
endif()
