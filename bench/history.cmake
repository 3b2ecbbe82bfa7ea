velmora_add_benchmark(bench_history
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/BenchHistory.cpp
  LIBS velmora_control)
