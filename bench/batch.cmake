velmora_add_benchmark(bench_batch
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/BenchBatch.cpp
  LIBS velmora_imaging velmora_platform)
# Times the tool itself, which lives beside the benchmark.
add_dependencies(bench_batch velmora-batch)
