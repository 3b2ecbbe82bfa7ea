# Gluing and painting of the panorama dialog; needs Qt, so only in builds
# with the program.
if(VELMORA_BUILD_GUI AND TARGET Qt6::Widgets)
  velmora_add_benchmark(bench_panorama SOURCES BenchPanorama.cpp LIBS velmora_panorama)
endif()
