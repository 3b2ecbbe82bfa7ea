# Picture files: our JPEG and TIFF layers beside the bare libraries.
velmora_add_benchmark(bench_imaging SOURCES BenchImaging.cpp BenchRawCodecs.cpp
  LIBS velmora_imaging JPEG::JPEG TIFF::TIFF)
