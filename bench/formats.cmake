# PNG, WebP and HEIC reading beside the bare libraries.
velmora_add_benchmark(bench_formats SOURCES BenchFormats.cpp
  LIBS velmora_imaging PNG::PNG PkgConfig::WEBP PkgConfig::HEIF)
