# Painting of the image window; needs Qt, so only in builds with the program.
if(VELMORA_BUILD_GUI AND TARGET Qt6::Widgets)
  velmora_add_benchmark(bench_windows SOURCES BenchWindows.cpp LIBS velmora_windows)
endif()
