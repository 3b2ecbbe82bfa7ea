velmora_add_benchmark(bench_control
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/BenchOperations.cpp
  LIBS velmora_control)
