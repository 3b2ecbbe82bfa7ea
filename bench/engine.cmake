velmora_add_benchmark(bench_engine
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/BenchCorrection.cpp
          ${CMAKE_CURRENT_LIST_DIR}/BenchAnalysis.cpp
          ${CMAKE_CURRENT_LIST_DIR}/BenchLayers.cpp
          ${CMAKE_CURRENT_LIST_DIR}/BenchGeometry.cpp
  LIBS velmora_engine)
